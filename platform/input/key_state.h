// Whether the modifier keys are held: GetKeyState for VK_SHIFT, VK_CONTROL and VK_MENU (Alt).
//
// Contract: GetKeyState(vk) has its high bit set (it is negative) while the key is held, and is 0
// otherwise and for every other key. While a key message is processed (from the pump handing it
// out, see platform/window/modifier_keys.h), the keys held are those recorded with that message,
// whatever happened since. Otherwise a key counts as held from the press that reached a window of
// the program (simulated input included) to its release; losing the user's attention to another
// program releases them all. There, where the desktop tells the state itself (not the offscreen
// platform), a key it reports held counts too, and a press that came from the keyboard counts only
// while the desktop reports it held: its release may never reach the program (a shortcut that
// opens a modal dialog has it sent to the window the dialog blocks). On the GUI thread only;
// elsewhere 0.
#pragma once

#include <cstdint>

#include "platform/core/win_types.h"

using SHORT = int16_t;

namespace platform {

SHORT GetKeyState(int virtualKey);

}  // namespace platform
