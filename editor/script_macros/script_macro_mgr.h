// The engine of script macros: a file whose extension names a script language, run by that
// language's engine. Extensions map to languages through a fixed table: ".js" is JavaScript, run by
// the toolkit's engine (script_engine_client.h); ".vbs" is VBScript, which has no engine here, so
// running one says so. Any other extension has no script language.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "editor/view/macros/macro_manager_base.h"
#include "editor/view/macros/macro_manager_factory.h"

class CScriptMacroManager : public CMacroManagerBase {
 public:
  explicit CScriptMacroManager(std::string engineName) : m_engineName(std::move(engineName)) {}

  // A fresh engine runs the whole source on the pane, then goes.
  void Execute(CEditView* pcEditView) override;
  // Reads the whole file as Shift-JIS; false when it cannot be read.
  bool LoadFile(HINSTANCE hInstance, const char* pszPath) override;

  const std::string& EngineName() const { return m_engineName; }
  const std::u16string& Source() const { return m_source; }

 private:
  std::string m_engineName;  // the language's engine, "JavaScript" or "VBScript"
  std::u16string m_source;
  std::string m_name;  // the file's name, which the cancel dialog shows
};

// The language's engine name of a lower-case extension; null when no language has it.
const char* ScriptEngineNameOf(std::string_view extension);

// The factory's creator: a script engine for an extension the table names, else null.
std::unique_ptr<CMacroManagerBase> CreateScriptMacroManager(std::string_view extension);

// The kind's registrar (InstallMacroEngine).
MacroCreator ScriptMacroEngine();
