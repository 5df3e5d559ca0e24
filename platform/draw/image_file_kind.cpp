/*
 * Tells an image file's kind from its first bytes, sets a Qt image reader to that format, and
 * reads whole images from memory through such a reader. ReadImageBytes wraps the bytes in a
 * QBuffer without copying them and gives the buffer to a QImageReader set up by UseReaderOfKind.
 */
#include "platform/draw/image_file_kind.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/draw/image_reader_qt.h"

namespace platform {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
  // The bytes are compared as unsigned, so signature bytes above 0x7F, such as those of PNG and
  // JPEG, match.
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(),
                                                    [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; });
}

}  // namespace

const char* ImageFileKind(std::span<const uint8_t> bytes) {
  using namespace std::string_view_literals;
  // The sv literals count their embedded zero bytes in their length, which the icon check relies
  // on.
  if (StartsWith(bytes, "BM"sv)) return "BMP";
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n"sv)) return "PNG";
  // Reserved 0, then type 1 (icon) or 2 (cursor).
  if (StartsWith(bytes, "\0\0\1\0"sv) || StartsWith(bytes, "\0\0\2\0"sv)) return "ICO";
  if (StartsWith(bytes, "GIF87a"sv) || StartsWith(bytes, "GIF89a"sv)) return "GIF";
  if (StartsWith(bytes, "\xff\xd8\xff"sv)) return "JPEG";
  return nullptr;
}

void UseReaderOfKind(QImageReader& reader, std::span<const uint8_t> head) {
  if (const char* kind = ImageFileKind(head)) {
    reader.setFormat(kind);
    // With autodetection off, the reader uses the set format alone; bytes of no known kind leave
    // the reader to detect the kind itself.
    reader.setAutoDetectImageFormat(false);
  }
}

QImage ReadImageBytes(std::span<const uint8_t> bytes) {
  // Empty input, or input longer than INT32_MAX bytes, gives a null image.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return {};
  // Read in place: the buffer only looks at the bytes.
  const QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  // fromRawData does not copy, so bytes must stay alive until read() returns, as they do within
  // this call.
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  UseReaderOfKind(reader, bytes);
  return reader.read();
}

}  // namespace platform
