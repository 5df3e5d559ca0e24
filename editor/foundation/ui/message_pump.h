// The message pump of long jobs beside PumpPendingMessages (system_utils.h): one that leaves the
// user's input for after the job.
#pragma once

#include "platform/window/window.h"

// The pump of the document's own jobs (loading, saving, cutting into display lines, a large
// replace), whose text is half made while they run: as PumpPendingMessages without a dialog, except
// that the user's input (keys, characters, the mouse, the input method, menu commands) is not
// taken. It waits in the queue, in its order, for the loop around the job: a key typed while a file
// loads would otherwise edit the half-read text.
bool PumpMessagesHoldingInput();
