// Push buttons outside dialogs: children of the class "BUTTON" made by CreateWindowEx with a window
// as parent (the function-key bar's keys).
//
// Contract:
// - The button lies at the rectangle asked, in the parent's client coordinates; MoveWindow places
//   it, SetWindowText sets its Shift-JIS label ("&&" shows one "&"), EnableWindow greys it.
// - With BS_LEFT the label starts at the button's left edge, else it is centred. A label wider than
//   the button has room for ends in an ellipsis ("…"), and the button's tip then shows it whole
//   (without its "&" marks); a label that fits has no tip.
// - A click posts WM_COMMAND to the parent: the button's id in the low word, BN_CLICKED (0) in the
//   high word, the button's handle in lParam. A click on a disabled button does nothing. The
//   button never takes the keyboard.
// - WM_SETFONT: wParam a LOGFONT* of the face and pixel height to draw in, through the same map of
//   face names as every text of the program.
// GUI thread only.
#pragma once

#include "platform/dialog/dialog.h"  // BN_CLICKED
#include "platform/core/win_types.h"

constexpr DWORD BS_LEFT = 0x00000100;
