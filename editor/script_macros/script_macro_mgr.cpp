/*
 * Maps a macro file's extension to a script language and reads the file into UTF-16 source. On
 * execution it hands the source to a fresh engine client when the language is JavaScript, and
 * shows the missing-engine box otherwise. A failed load leaves the source empty and m_nReady
 * false.
 */
#include "editor/script_macros/script_macro_mgr.h"

#include <vector>

#include "editor/script_macros/script_engine_client.h"
#include "editor/script_macros/script_text.h"
#include "editor/view/pane/edit_view.h"
#include "platform/system/file.h"

namespace {

constexpr char kJavaScript[] = "JavaScript";

struct ScriptLanguage {
  const char* extension;
  const char* engineName;
};

// The languages by extension. VBScript has a name but no engine here.
constexpr ScriptLanguage kLanguages[] = {
    {"js", kJavaScript},
    {"vbs", "VBScript"},
};

// 1 << 28 is 268435456 bytes; the load fails as soon as the gathered bytes pass it.
constexpr int64_t kMaxSourceBytes = int64_t{1} << 28;  // a larger file is no macro we run

}  // namespace

const char* ScriptEngineNameOf(std::string_view extension) {
  for (const ScriptLanguage& language : kLanguages)
    if (extension == language.extension) return language.engineName;
  return nullptr;
}

bool CScriptMacroManager::LoadFile(HINSTANCE, const char* pszPath) {
  m_nReady = false;
  m_source.clear();
  platform::ReadOnlyFile file;
  if (!pszPath || !file.Open(pszPath, platform::PathMode::kExact)) return false;
  std::string bytes;
  std::vector<unsigned char> block(65536);
  for (;;) {
    // A negative count fails the whole load, and zero ends the read.
    const int64_t n = file.ReadSome(bytes.size(), block);
    if (n < 0) return false;
    if (n == 0) break;
    bytes.append(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(n));
    if (static_cast<int64_t>(bytes.size()) > kMaxSourceBytes) return false;
  }
  m_source = SjisToUtf16(bytes);
  const std::string_view path(pszPath);
  // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name;
  // "a/b.js" gives "b.js".
  m_name = path.substr(path.find_last_of('/') + 1);
  m_nReady = true;
  return true;
}

void CScriptMacroManager::Execute(CEditView* pcEditView) {
  // This compares the text, so a VBScript manager always ends here.
  if (m_engineName != kJavaScript) {
    ReportScriptError(pcEditView, kScriptEngineMissing, "WSH");
    return;
  }
  CScriptEngineClient client(pcEditView);
  client.Run(m_source, m_name);
  if (pcEditView) pcEditView->UpdateCaret();
}

std::unique_ptr<CMacroManagerBase> CreateScriptMacroManager(std::string_view extension) {
  const char* engineName = ScriptEngineNameOf(extension);
  if (!engineName) return nullptr;
  return std::make_unique<CScriptMacroManager>(engineName);
}

MacroCreator ScriptMacroEngine() { return &CreateScriptMacroManager; }
