// Where the input dialog plugs into the settings pages: it is built with the other small dialogs,
// and until it is installed the buttons that ask for a text beep.
#pragma once

#include <functional>

#include "platform/core/win_types.h"

// The dialog's run: caption, prompt, the most bytes the text may have, and the text (in: what the
// edit starts with; out: what it holds at the end; the buffer holds maxBytes + 1). True after OK.
using InputDialogRunner =
    std::function<bool(HWND owner, const char* caption, const char* prompt, int maxBytes, char* text)>;

// Installs the dialog (an empty one takes it out) and gives back the one it replaced.
InputDialogRunner SetInputDialogRunner(InputDialogRunner runner);
// Runs it; false (and a beep when none is installed) when the user did not choose OK.
bool RunInputDialog(HWND owner, const char* caption, const char* prompt, int maxBytes, char* text);
