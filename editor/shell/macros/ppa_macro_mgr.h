// The engine of ".ppa" programs: the program's text, run by the PPA interpreter library
// (ppa_dll.h). The kind registers a creator only in a process where that library loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "editor/view/macros/macro_manager_base.h"
#include "editor/view/macros/macro_manager_factory.h"

class CPpaMacroManager : public CMacroManagerBase {
 public:
  // Hands the source to the interpreter and runs it on the pane.
  void Execute(CEditView* pcEditView) override;
  // Reads the whole file as text (a CR LF is read as LF); false when it cannot be read.
  bool LoadFile(HINSTANCE hInstance, const char* pszPath) override;

  const std::string& Source() const { return m_cBuffer; }

 private:
  std::string m_cBuffer;
};

// The factory's creator: a PPA engine for "ppa", null for any other extension.
std::unique_ptr<CMacroManagerBase> CreatePpaMacroManager(std::string_view extension);

// The kind's registrar (InstallMacroEngine): the creator when the library loads, else null.
MacroCreator PpaMacroEngine();
