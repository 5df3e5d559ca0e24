// Where the window-size dialog plugs into the settings pages: it is built with the other small
// dialogs, and until it is installed the button that opens it beeps.
#pragma once

#include <functional>

#include "platform/win_types.h"

// What the dialog edits: whether size and place are kept, the size type, and the four values as one
// rectangle (left the top edge, top the left edge, right the width, bottom the height).
struct WindowSizeChoice {
  int saveSize = 0;
  int savePosition = 0;
  int sizeType = 0;
  RECT rect{};
};

using WindowSizeDialogRunner = std::function<bool(HWND owner, WindowSizeChoice* choice)>;

// Installs the dialog (an empty one takes it out) and gives back the one it replaced.
WindowSizeDialogRunner SetWindowSizeDialogRunner(WindowSizeDialogRunner runner);
// Runs it; false (and a beep when none is installed) when nothing changed.
bool RunWindowSizeDialog(HWND owner, WindowSizeChoice* choice);
