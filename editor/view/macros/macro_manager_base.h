#pragma once
// One macro engine: what a macro slot holds. An engine is made for a file's extension by the
// process's factory, loads that file once and runs it on a pane as often as it is asked to. Whatever
// the engine, the macro reaches the editor only through the command executor and the function
// evaluator (macro_command.h).

#include <memory>
#include <string_view>

#include "platform/core/win_types.h"

class CEditView;

class CMacroManagerBase {
 public:
  CMacroManagerBase() = default;
  CMacroManagerBase(const CMacroManagerBase&) = delete;
  CMacroManagerBase& operator=(const CMacroManagerBase&) = delete;
  virtual ~CMacroManagerBase() = default;

  // Runs the loaded macro on the pane.
  virtual void Execute(CEditView* view) = 0;
  // Reads the macro file; false when it could not be read (the engine is then not ready).
  virtual bool LoadFile(HINSTANCE instance, const char* path) = 0;

  bool IsReady() const { return m_nReady; }

 protected:
  bool m_nReady = false;  // a file was loaded
};

// Makes an engine for a lower-case extension without its dot (possibly empty); null when the
// extension is not this creator's.
using MacroCreator = std::unique_ptr<CMacroManagerBase> (*)(std::string_view extension);
