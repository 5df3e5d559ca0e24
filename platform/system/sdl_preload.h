// Opening SDL, the library behind the sound card and the joysticks, on a helper thread, so that its
// loading (some thirty libraries) does not stand in the way of a first frame. Without these calls
// the library is opened when the sound card or a joystick is first wanted; with StartOpeningSdl,
// that first use waits for the helper if it is not done yet. Either way it is opened once.
//
// PutOffOpeningSdl says that the opening will be started later: from then until the helper is
// done, what must not wait for it does not. The sound card is asked for at once and opens when the
// library is there (audio_mixer.h); the joysticks read as not known yet (joystick.h).
//
// While the helper loads, the dynamic loader's locks are its own for the whole load: another thread
// that opens a library or makes a thread waits for all of it. Its work also slows every other
// thread of the machine that runs beside it. Start it once the start has made its own threads, or
// after the first frame.
#pragma once

namespace platform {

// Call before anything uses SDL. It does nothing once the opening has begun.
void PutOffOpeningSdl();

// Starts the opening on a helper thread; later calls do nothing.
void StartOpeningSdl();

}  // namespace platform
