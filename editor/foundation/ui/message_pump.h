// The message pump of a long job that keeps some messages for itself: as PumpPendingMessages
// (system_utils.h), except that a message the job's filter takes is not dispatched.
#pragma once

#include <functional>

#include "platform/window/window.h"

// Removes and dispatches every waiting message but the user's input, one meant for the dialog (null
// for none) through that dialog first; a message for which takeAside answers true is removed and
// not dispatched. Input waits in the queue, in its order, until the job is over, except input for
// the dialog or its controls. True once nothing more may be taken; a quit request ends the pump
// with false and is posted again.
bool PumpPendingMessagesTakingAside(HWND hwndDlgCancel, const std::function<bool(const MSG&)>& takeAside);
