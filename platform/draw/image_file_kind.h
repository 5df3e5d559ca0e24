// The kind of an image file, told by its first bytes, under the name the toolkit's image readers
// go by. Reading with the name picks the reader at once; without it the toolkit loads every image
// plug-in it has to ask each whether it reads the bytes, which at start-up costs more than the
// decoding itself.
//
// Contract: "BMP", "PNG", "ICO" (icons and cursors), "GIF" or "JPEG" for bytes that begin as those
// files do; nullptr for any other bytes (the toolkit then tells the kind itself).
#pragma once

#include <cstdint>
#include <span>

namespace platform {

const char* ImageFileKind(std::span<const uint8_t> bytes);

}  // namespace platform
