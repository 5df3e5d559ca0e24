// Where the compare command's dialog plugs in: the dialog is built with the other dialogs, and
// until it is there Compare beeps.
#pragma once

#include <functional>

#include "editor/foundation/settings/share_data.h"
#include "platform/core/win_types.h"

class CEditDoc;

// What the dialog chose: the other edit window, and whether the two windows are tiled side by side
// afterwards (bCompareAndTileHorz: the dialog gets the stored value and the command stores what
// it gives back).
struct CompareDialogChoice {
  EditWindowId otherWindow = 0;
  bool tileSideBySide = false;
};

// Runs the dialog over the document; false when cancelled or no window was chosen.
using CompareDialogRunner = std::function<bool(HWND owner, CEditDoc& doc, CompareDialogChoice* choice)>;

// Installs the dialog (an empty one takes it out) and gives back the one it replaced.
CompareDialogRunner SetCompareDialogRunner(CompareDialogRunner runner);
const CompareDialogRunner& GetCompareDialogRunner();
