#pragma once
// The keyboard macro: recorded commands with their arguments, kept as a ".mac" text file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/view/macros/key_macro_file.h"
#include "editor/view/macros/macro_manager_base.h"

class CKeyMacroMgr : public CMacroManagerBase {
 public:
  // One recorded command; numbers are kept as their decimal text.
  using CMacro = KeyMacroCommand;

  void Clear();
  // Records a command: its arguments are captured from the pane and the shared settings. A text
  // typed or dropped with line breaks is recorded as its pieces between the breaks and a Char 13
  // for each break, so that the file keeps one line per command (RecordKeyMacroCommand). A command
  // whose text no line of the file can carry is not recorded, and the user is told.
  void Append(int nFuncID, LPARAM lParam1, CEditView* pcEditView);
  // Runs the commands in order through the command executor, each with its first four arguments.
  void Execute(CEditView* pcEditView) override;
  // Writes the file; false (and the old file whole) when it could not be written.
  bool SaveFile(HINSTANCE hInstance, const char* pszPath) const;
  // Reads the file at its exact path; a fault is told in a box and leaves the engine not ready.
  bool LoadFile(HINSTANCE hInstance, const char* pszPath) override;

  const std::vector<CMacro>& Commands() const { return m_macros; }

 private:
  std::vector<CMacro> m_macros;
};

// The factory's creator: a keyboard macro for "mac", null for any other extension.
std::unique_ptr<CMacroManagerBase> CreateKeyMacroManager(std::string_view extension);
