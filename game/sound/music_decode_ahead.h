// Reading and decoding ahead the music the game starts with, on a helper thread, while the main
// thread is still bringing up the window and the modules: the first frame would otherwise wait for
// the track's file, its decoder and the first blocks its streaming buffer is filled with.
//
// The music channel asks here before it opens a track itself (game/sound/sound_channels): the
// track named ahead comes as an open reader that has decoded its first blocks (waited for while
// the helper still works on it); any other track, or one whose reading failed, is left to the
// caller. The reader is what the caller's own would have been (the same file, the same decoder),
// and plays the same sound. It is handed over once; what nobody took goes when the decoding ahead
// stops.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class COggReader;

// Starts reading the track on a helper thread; stops a decoding ahead still running first. An
// empty name starts nothing. Main thread only, as are the calls below.
void StartDecodingMusicAhead(std::string fileName);

// The track's reader, open and at its start, when fileName is the track named ahead and its
// reading succeeded; else null: the caller opens the track itself.
std::shared_ptr<COggReader> TakeMusicDecodedAhead(std::string_view fileName);

// Waits for the helper and drops a reader nobody took. Nothing happens when none runs.
void StopDecodingMusicAhead();
