// Inside the platform layer only: the text a key typed, carried by its WM_KEYDOWN in the queue and
// handed out with it, until the pump's TranslateMessage turns it into WM_CHAR messages (window.h).
#pragma once

#include <string>

#include "platform/core/win_types.h"
#include "platform/window/window.h"

namespace platform {

// The message just taken from the queue and, for a key-down, the Shift-JIS text it typed (empty for
// none): what TranslateMessage of that message types. Taking the next message replaces it.
void HandOutKeyText(const MSG& msg, std::string sjis);

}  // namespace platform
