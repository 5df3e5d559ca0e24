// The message pumps of long jobs beside PumpPendingMessages (system_utils.h): one that keeps some
// messages for the job, and one that leaves the user's input for after the job.
#pragma once

#include <functional>

#include "platform/window/window.h"

// Removes and dispatches every waiting message, one meant for the dialog (null for none) through
// that dialog first; a message for which takeAside answers true is removed and not dispatched. True
// once the queue is empty; a quit request ends the pump with false and is posted again.
bool PumpPendingMessagesTakingAside(HWND hwndDlgCancel, const std::function<bool(const MSG&)>& takeAside);

// The pump of the document's own jobs (loading, saving, cutting into display lines, a large
// replace), whose text is half made while they run: as PumpPendingMessages without a dialog, except
// that the user's input (keys, characters, the mouse, the input method, menu commands) is not
// taken. It waits in the queue, in its order, for the loop around the job: a key typed while a file
// loads would otherwise edit the half-read text.
bool PumpMessagesHoldingInput();
