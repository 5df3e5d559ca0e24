// The small dialogs of the editor's commands, as the view's commands reach them: InstallShellDialogs
// puts the diff, control-code, type-list and file-properties dialogs behind the view's ports, and
// registers the about box's text. The compare, external-command and about dialogs are run by the
// functions below.
#pragma once

#include <string>

#include "editor/foundation/settings/share_data.h"
#include "platform/core/win_types.h"

class CEditDoc;

void InstallShellDialogs();

// What the compare dialog chose: the other window, its path as it answered, and whether the two
// windows are to be tiled (also stored as bCompareAndTileHorz).
struct CompareChoice {
  EditWindowId otherWindow = 0;
  std::string otherPath;
  bool tile = false;
};
// False when cancelled, or when the chosen window went away or did not answer.
bool RunCompareDialog(HWND owner, CEditDoc& doc, CompareChoice* choice);

// The command line typed (or taken from the history); bGetStdout is stored from the dialog. False
// when cancelled.
bool RunExecCommandDialog(HWND owner, std::string* command);

void RunAboutDialog(HWND owner);
