// Where the about dialog plugs in: the dialog is built with the other dialogs, and until it is
// there About beeps.
#pragma once

#include <functional>

#include "platform/core/win_types.h"

// Shows the dialog, modal over the owner.
using AboutDialogRunner = std::function<void(HWND owner)>;

// Installs the dialog (an empty one takes it out) and gives back the one it replaced.
AboutDialogRunner SetAboutDialogRunner(AboutDialogRunner runner);
const AboutDialogRunner& GetAboutDialogRunner();
