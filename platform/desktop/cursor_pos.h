// Where the mouse cursor is, in the client coordinates of a window: the coordinates of the picture
// the window shows, also when the picture is shown scaled (full screen).
#pragma once

#include "platform/core/win_types.h"

namespace platform {

// False when hwnd is not a live window. Over one of the program's windows the cursor's place is the
// one their mouse events told last; over none, the display server's answer, asked again after 50
// ms at most (and at once after any news of the pointer or a move by SetCursorClientPos).
bool GetCursorClientPos(HWND hwnd, POINT* point);
// Moves the cursor to a client position of the window; false when hwnd is not a live window.
bool SetCursorClientPos(HWND hwnd, int x, int y);

}  // namespace platform
