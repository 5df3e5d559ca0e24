// The largest picture the program makes: every memory surface, and every picture a loader decodes
// (BMP, PNG, TGA, "bma", JPEG, GIF), whatever its file claims. A loader checks the size its header
// gives before it allocates or decodes anything, so that a few bytes claiming a huge picture cost
// nothing; the limits also keep every size product far inside 32 and 64 bits.
#pragma once

#include <cstdint>

namespace platform {

// 16 Mi pixels (4096 x 4096, a 64 MiB 32-bit surface), and at most 2^20 pixels on either side. The
// game's screens are a few hundred thousand pixels; a picture many times larger is only a cost (a
// JPEG of a few hundred bytes that claims 8192 x 8192 decodes, as blank blocks, into 256 MiB).
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 24;
inline constexpr int64_t kMaxImageSide = int64_t{1} << 20;

// True for a picture of at least one pixel within the limits. Takes any sizes a file may hold.
constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

}  // namespace platform
