// The toolkit's image reader for the layer's own pictures, set to the kind of image file the
// first bytes tell (image_file_kind.h): it then opens only the plug-in of that kind, if the kind
// needs one, where a reader left to tell the kind itself opens each plug-in in turn to ask it. For
// bytes of no kind known there the reader tells the kind as before.
#pragma once

#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <span>

namespace platform {

// Sets the reader to the kind the head (the file's first bytes) tells, when it tells one.
void UseReaderOfKind(QImageReader& reader, std::span<const uint8_t> head);

// The picture the bytes of an image file hold; a null image when they hold none.
QImage ReadImageBytes(std::span<const uint8_t> bytes);

}  // namespace platform
