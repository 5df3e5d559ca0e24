// A modeless dialog laid into another window's client area, as a dialog template made with the
// child style would be: a bar of controls over a window's picture.
//
// Contract: EmbedDialog makes a dialog from CreateDialogParam a child of the window's client area.
// From then on MoveWindow and the dialog's window rectangle are in that window's client
// coordinates, and MoveWindow gives it any size, larger or smaller than its controls need (its
// background fills it, its controls keep their places); the dialog shows and hides with it, and a
// disabled window disables it too. The dialog keeps its handle, its procedure and its controls
// (platform/dialog/dialog_test.h drives them as before). False, with nothing changed, for a handle that is
// not a dialog or a window of this layer. GUI thread only.
#pragma once

#include "platform/core/win_types.h"

namespace platform {

bool EmbedDialog(HWND dialog, HWND parent);

}  // namespace platform
