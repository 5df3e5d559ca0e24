/*
 * Loads a .ppa program as text and runs it through the process's PPA library, setting the shared
 * run state the callbacks read before each run.
 */
#include "editor/shell/macros/ppa_macro_mgr.h"

#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/macros/ppa_callbacks.h"
#include "editor/shell/macros/ppa_dll.h"
#include "platform/system/file.h"

namespace {

constexpr size_t kPieceSize = 10239;  // the interpreter's source is read in pieces of this size

}  // namespace

bool CPpaMacroManager::LoadFile(HINSTANCE, const char* pszPath) {
  // Cleared first so a failed load leaves an empty source that is not ready.
  m_nReady = false;
  m_cBuffer.clear();
  platform::ReadOnlyFile file;
  if (!pszPath || !file.Open(pszPath, platform::PathMode::kExact)) return false;
  std::vector<unsigned char> piece(kPieceSize);
  std::string text;
  for (;;) {
    // Each read starts at the offset already gathered; a negative count fails the load and zero
    // ends it.
    const int64_t n = file.ReadSome(text.size(), piece);
    if (n < 0) return false;
    if (n == 0) break;
    text.append(reinterpret_cast<const char*>(piece.data()), static_cast<size_t>(n));
  }
  // Read as text: a CR LF becomes one LF, as the interpreter expects of a text file.
  m_cBuffer.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR followed by LF loses its CR; a lone CR stays in the text.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    m_cBuffer += text[i];
  }
  m_nReady = true;
  return true;
}

void CPpaMacroManager::Execute(CEditView* pcEditView) {
  CPpaDll& dll = GetPpaDll();
  dll.SetSource(m_cBuffer.c_str());
  PpaRunState& run = GetPpaRunState();
  run.pane = pcEditView;
  const CShareData* share = CShareData::GetInstance();
  run.record = share ? share->GetShareData() : nullptr;
  // Reset for each run so that one error can be shown per run.
  run.errorShown = false;
  run.userErrorMes.clear();
  dll.Execute();
}

std::unique_ptr<CMacroManagerBase> CreatePpaMacroManager(std::string_view extension) {
  // An exact, case-sensitive match.
  if (extension != "ppa") return nullptr;
  return std::make_unique<CPpaMacroManager>();
}

MacroCreator PpaMacroEngine() { return GetPpaDll().Load() == 0 ? &CreatePpaMacroManager : nullptr; }
