// Where the external-command dialog plugs in: the dialog is built with the other dialogs, and
// until it is there the command that asks through it beeps (ExecCommand itself needs no dialog).
#pragma once

#include <functional>
#include <string>

#include "platform/core/win_types.h"

class CEditDoc;

// What the dialog chose: the command line as typed (Shift-JIS, its "$" fields not yet expanded)
// and whether its output is captured (bGetStdout: the dialog gets the stored value and the command
// stores what it gives back).
struct ExternalCommandChoice {
  std::string commandLine;
  bool capture = false;
};

// Runs the dialog over the document; false when cancelled.
using ExternalCommandDialogRunner = std::function<bool(HWND owner, CEditDoc& doc, ExternalCommandChoice* choice)>;

// Installs the dialog (an empty one takes it out) and gives back the one it replaced.
ExternalCommandDialogRunner SetExternalCommandDialogRunner(ExternalCommandDialogRunner runner);
const ExternalCommandDialogRunner& GetExternalCommandDialogRunner();
