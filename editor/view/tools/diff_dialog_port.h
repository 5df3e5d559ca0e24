// Where the diff command's dialog plugs in: the dialog is built with the other dialogs, and until
// it is there the command that opens it beeps. Diff itself and macros need no dialog.
#pragma once

#include <functional>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "platform/core/win_types.h"

class CEditDoc;

// What the dialog chose: another file by its path, or another edit window (then the path is
// unused), with the option bits (nDiffFlgOpt's, which the dialog also stores).
struct DiffDialogChoice {
  std::string otherPath;
  EditWindowId otherWindow = 0;
  int options = 0;
};

// Runs the dialog over the document; false when cancelled or nothing usable was chosen.
using DiffDialogRunner = std::function<bool(HWND owner, CEditDoc& doc, DiffDialogChoice* choice)>;

// Installs the dialog (an empty one takes it out) and gives back the one it replaced.
DiffDialogRunner SetDiffDialogRunner(DiffDialogRunner runner);
const DiffDialogRunner& GetDiffDialogRunner();
