// Where the history and favourites dialog plugs in: the dialog is built with the shell's dialogs,
// and until one is installed the command that opens it beeps.
#pragma once

#include <functional>

#include "platform/core/win_types.h"

// Runs the dialog modally over the owner.
using HistoryDialogRunner = std::function<void(HWND owner)>;

// Installs the dialog (an empty one takes it out) and gives back the one it replaced.
HistoryDialogRunner SetHistoryDialogRunner(HistoryDialogRunner runner);
const HistoryDialogRunner& GetHistoryDialogRunner();
