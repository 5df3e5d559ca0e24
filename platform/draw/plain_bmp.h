// Uncompressed 24- and 32-bit BMP files, the kind the editor's icon strip is and most programs
// write, decoded straight into a 32-bit DIB section a row at a time from wherever their bytes lie.
// The toolkit's reader would hold the whole file, a picture of its own and a converted copy: in a
// fresh process every one of those pays the first touch of each of its pages, which is most of
// what a picture of a few hundred kilobytes costs.
//
// Contract: ReadPlainBmpLayout looks at the first bytes of a file of fileSize bytes (at least
// kPlainBmpHeadBytes of them, else it answers nothing) and answers only for a plainly valid file of
// this kind: the "BM" signature, the 40-byte information header, one plane, 24 or 32 bits without
// compression and without a colour table, a width and height whose 32-bit picture the DIB section
// limit allows, and every row inside the file after the headers. For anything else nullopt: the
// caller decodes it another way. DecodePlainBmp reads the rows through readAt, in file order, and
// gives a top-down bitmap of 0x00RRGGBB pixels, the same the toolkit's reader gives; null when a
// read fails or the section cannot be made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/draw/mem_dc.h"

namespace platform {

inline constexpr size_t kPlainBmpHeadBytes = 54;

struct PlainBmpLayout {
  uint64_t pixelOffset = 0;  // of the first row stored
  int width = 0;
  int height = 0;
  bool bottomUp = true;  // rows stored from the bottom of the picture up
  int bitCount = 24;
  uint32_t stride = 0;  // bytes of a stored row, padded to four
};

std::optional<PlainBmpLayout> ReadPlainBmpLayout(std::span<const uint8_t> head, uint64_t fileSize);

// Fills out with the bytes at offset; false when they cannot be read.
using ReadBytesAt = std::function<bool(uint64_t offset, std::span<uint8_t> out)>;

std::unique_ptr<Bitmap> DecodePlainBmp(const PlainBmpLayout& layout, const ReadBytesAt& readAt);

}  // namespace platform
