// Opening SDL, the library behind the sound card and the joysticks, on a helper thread while the
// program starts, so that its loading runs beside the program's own start instead of before the
// first frame. Without the call the library is opened when the sound card or a joystick is first
// wanted; with it, that first use waits for the helper if it is not done yet. Either way it is
// opened once.
//
// While the helper loads, the dynamic loader's locks are its own for the whole load (some thirty
// libraries): another thread that opens a library (the toolkit's platform plug-in) or makes a
// thread waits for all of it. Call it once the start has done both.
#pragma once

namespace platform {

// Call once, before anything else uses SDL.
void StartOpeningSdl();

}  // namespace platform
