// Decoding ahead the pictures the game is about to ask for, on helper threads, while the main
// thread is still bringing up the window and the modules: at start-up the first frame waits for
// its pictures' decodes, which would otherwise run one after another on the main thread.
//
// The image cache asks here before it decodes a picture itself (game/stage/image_cache): a picture
// on the list that a helper has decoded is handed over; one a helper is decoding is waited for;
// one no helper has begun is left to the caller, as is every other picture, a failed decode and
// any scale but 100 %. A handed-over surface is what the caller's own decode would have made (the
// same loader on the same file), so nothing on the screen depends on who decoded it. Each picture
// is handed over once; what nobody took is dropped when the decoding ahead stops.
//
// Only the pictures whose decoders are the program's own are decoded ahead (png, bmp, tga, bma by
// file name): plug-in loaders are not known to be safe on another thread. Names of in-memory files
// ("!...") are left alone too.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/graphics/mem_plane.h"

// Starts decoding the pictures in list order on helper threads (a name listed twice is decoded
// once). Stops a decoding ahead still running first. Main thread only, as are the calls below.
void StartDecodingAhead(const std::vector<std::string>& fileNames);

// The decoded picture when fileName at scale is on the list and a helper decoded (or is decoding)
// it, else null: the caller decodes it itself.
std::unique_ptr<CMemPlane> TakeDecodedAhead(std::string_view fileName, double scale);

// Keeps a picture on the list from being handed over: its file was replaced.
void ForgetDecodedAhead(std::string_view fileName);

// Lets no further decode start, waits for those under way and drops every picture nobody took.
// Nothing happens when no decoding ahead runs.
void StopDecodingAhead();

// The number of pictures decoded ahead and not yet taken or dropped (tests).
size_t PicturesDecodedAhead();

// Whether the decoding ahead would take a picture of that name (its decoder is the program's own).
bool DecodableAhead(std::string_view fileName);
