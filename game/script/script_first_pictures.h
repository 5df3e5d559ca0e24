// The pictures and the music a script names before it first hands the frame back, read from its
// text without running it: what the start-up decodes ahead (game/stage/picture_decode_ahead,
// game/sound/music_decode_ahead) while the window comes up. A guess, never a promise: the
// statements are read in file order, not followed through jumps, so a name may never be asked for
// and one asked for may be missing; either costs only a decode.
//
// Reading stops at the first statement that waits (WAIT, GETBUTTON, GETSELECT, QUICKLOAD, END,
// QUIT; a line's statements are parted by ':'), at the first message line, or once limit names are
// found. Macro definitions are passed over, since their statements run only where the macro is
// called; comments too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The quoted picture names (png, bmp, tga, bma) of those statements, in order, each once.
std::vector<std::string> PicturesBeforeFirstWait(std::string_view scriptText, size_t limit);

// The quoted name of the first BGM statement among them; empty when there is none.
std::string MusicBeforeFirstWait(std::string_view scriptText);
