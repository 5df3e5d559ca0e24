// One run of a JavaScript macro: a fresh engine that sees only the object "Editor" (script_methods.h),
// whose methods are also global names (names the script declares come first), and the language's
// built-ins; its errors are told in a box.
//
// The engine lives in a module of its own (script_module_abi.h), loaded beside the executable when
// the first script runs and kept from then on; without it a script says that its engine cannot be
// made.
//
// The script runs on a thread of its own while the GUI thread serves its calls (script_job.h): one
// that runs longer than a second can be stopped from the cancel dialog, and the window stays open.
// A quit signal (SIGINT, SIGTERM) stops it too, and the window's normal close, with its question
// about unsaved text, follows once the loop runs again.
#pragma once

#include <string>
#include <string_view>

class CEditView;

class CScriptEngineClient {
 public:
  explicit CScriptEngineClient(CEditView* pane) : m_pane(pane) {}

  // Runs the whole source, named in the cancel dialog by the name; false when the script ended on
  // an error (told in a box), was interrupted, or its engine could not be made (told too).
  bool Run(std::u16string_view source, std::string_view name);

 private:
  CEditView* m_pane;
};

// Tells a failure of a script run in a box owned by the pane's window: the message, titled with
// the error's name ("WSH" for the host's own failures).
void ReportScriptError(CEditView* pane, std::string_view message, std::string_view source);

// What a script in a language that has no engine here is told.
extern const char* const kScriptEngineMissing;
