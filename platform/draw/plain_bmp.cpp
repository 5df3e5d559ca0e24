/*
 * Checks the 54 header bytes of a BMP file and decodes its rows into a 32-bit top-down DIB
 * section. ReadPlainBmpLayout reads little-endian fields at fixed offsets and turns away anything
 * but the plain uncompressed 24- or 32-bit kind. It also checks that every row lies inside the
 * file. DecodePlainBmp trusts that layout: it reads one stored row at a time through the caller's
 * reader and writes it to the matching picture row.
 */
#include "platform/draw/plain_bmp.h"

#include <vector>

namespace platform {
namespace {

uint32_t Le16(std::span<const uint8_t> b, size_t at) { return b[at] | static_cast<uint32_t>(b[at + 1]) << 8; }
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return b[at] | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}

constexpr uint32_t kInfoHeaderBytes = 40;

}  // namespace

std::optional<PlainBmpLayout> ReadPlainBmpLayout(std::span<const uint8_t> head, uint64_t fileSize) {
  if (head.size() < kPlainBmpHeadBytes || fileSize < kPlainBmpHeadBytes) return std::nullopt;
  if (head[0] != 'B' || head[1] != 'M') return std::nullopt;
  const uint32_t pixelOffset = Le32(head, 10);
  const uint32_t infoSize = Le32(head, 14);
  const auto width = static_cast<int32_t>(Le32(head, 18));
  const auto height = static_cast<int32_t>(Le32(head, 22));
  const uint32_t planes = Le16(head, 26);
  const uint32_t bitCount = Le16(head, 28);
  const uint32_t compression = Le32(head, 30);
  const uint32_t colorsUsed = Le32(head, 46);
  if (infoSize != kInfoHeaderBytes || planes != 1 || (bitCount != 24 && bitCount != 32) || compression != BI_RGB ||
      colorsUsed != 0)
    return std::nullopt;
  // INT32_MIN is refused before the row count is taken from the height. A negative height marks
  // rows stored top-down.
  if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
  const auto rows = static_cast<uint64_t>(DibRows(height));
  // The limit applies to the 32-bit result, at four bytes a pixel, whatever the file's depth:
  // width 1000 and 300 rows give 1,200,000 bytes.
  if (uint64_t{4} * static_cast<uint64_t>(width) * rows > kMaxDibSectionBytes) return std::nullopt;
  const uint64_t stride = DibStride(width, static_cast<int>(bitCount));
  // pixelOffset is compared with fileSize first so that fileSize - pixelOffset cannot wrap. All
  // rows, padded stride included, must then fit in what remains.
  if (stride == 0 || pixelOffset < kPlainBmpHeadBytes || pixelOffset > fileSize ||
      stride * rows > fileSize - pixelOffset)
    return std::nullopt;
  PlainBmpLayout layout;
  layout.pixelOffset = pixelOffset;
  layout.width = width;
  layout.height = static_cast<int>(rows);
  layout.bottomUp = height > 0;
  layout.bitCount = static_cast<int>(bitCount);
  layout.stride = static_cast<uint32_t>(stride);
  return layout;
}

std::unique_ptr<Bitmap> DecodePlainBmp(const PlainBmpLayout& layout, const ReadBytesAt& readAt) {
  auto bitmap = CreateDIBSection32(layout.width, layout.height);
  if (!bitmap) return nullptr;
  std::vector<uint8_t> row(layout.stride);
  const size_t bytesPerPixel = static_cast<size_t>(layout.bitCount / 8);
  for (int stored = 0; stored < layout.height; ++stored) {
    if (!readAt(layout.pixelOffset + uint64_t{layout.stride} * static_cast<uint64_t>(stored), row)) return nullptr;
    // Stored row 0 of a bottom-up file is the picture's last row, so with height 4 it lands at y =
    // 3.
    const int y = layout.bottomUp ? layout.height - 1 - stored : stored;
    auto* target = reinterpret_cast<uint32_t*>(bitmap->Row(y));
    const uint8_t* source = row.data();
    // Blue, green, red (and a fourth byte no picture of this kind gives a meaning).
    for (int x = 0; x < layout.width; ++x, source += bytesPerPixel)
      target[x] = source[0] | static_cast<uint32_t>(source[1]) << 8 | static_cast<uint32_t>(source[2]) << 16;
  }
  return bitmap;
}

}  // namespace platform
