// The line metrics a TrueType or OpenType font file states in its tables (head, hhea, OS/2), read
// straight from the file: a few hundred bytes where opening the face would read and map much of
// a large file. For telling a line's height before the first frame (platform/menu_bar_height).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace platform {

// What a face's font file says of its lines, in font units: its horizontal header and its OS/2
// table, read without rendering a glyph.
struct FaceLineMetrics {
  int unitsPerEm = 0;
  int ascender = 0, descender = 0, lineGap = 0;  // the horizontal header's (descender below zero)
  bool hasOs2 = false;
  bool useTypoMetrics = false;  // the OS/2 table asks for its typographic values to be used
  int typoAscender = 0, typoDescender = 0, typoLineGap = 0;
  int winAscent = 0, winDescent = 0;  // both counted from the baseline outwards

  bool operator==(const FaceLineMetrics&) const = default;
};

// Fills out with the bytes at offset; false when they are not all there.
using SfntBytes = std::function<bool(uint64_t offset, std::span<unsigned char> out)>;

// The metrics of face faceIndex of the font (0 for a single font; the face within a collection).
// Empty when the bytes are no TrueType or OpenType font or collection, the face is not in it,
// or the head or horizontal header table is missing or short, or its units per em are outside
// 16-16384 (as the renderer refuses them). An OS/2 table that is short for its version counts as
// none.
std::optional<FaceLineMetrics> ReadSfntLineMetrics(const SfntBytes& bytes, uint32_t faceIndex);

// The same from a font file (a path of the system's, UTF-8); empty too when it cannot be read.
std::optional<FaceLineMetrics> ReadSfntLineMetrics(const std::string& path, uint32_t faceIndex);

}  // namespace platform
