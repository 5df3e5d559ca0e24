/*
 * Tests the fast BMP path: ReadPlainBmpLayout reads the layout from a file's first
 * kPlainBmpHeadBytes and its total size, and DecodePlainBmp then fetches the rows through a read
 * callback into a 32-bit Bitmap. MakeBmp writes files from BmpFields, colouring each pixel with
 * ColourAt, so decoded rows can be checked against that formula and against the toolkit's reader.
 * The tests cover the files the layout reader must refuse, a reader callback that fails, and
 * whether the file loader and the registered resources give the same picture.
 */
#include "platform/draw/plain_bmp.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/draw/bitmap_resource.h"
#include "platform/draw/image_reader_qt.h"
#include "tests/scoped_temp_dir.h"

namespace {

// The defaults describe a plain file: 3 x 2 pixels, 24 bits, bottom up, no compression, a 40-byte
// information header.
struct BmpFields {
  int32_t width = 3;
  int32_t height = 2;  // negative: rows stored from the top
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;
  uint32_t colorsUsed = 0;
  uint16_t planes = 1;
  uint32_t gap = 0;         // bytes between the headers and the rows
  int64_t offsetShift = 0;  // added to the true pixel offset
  int64_t sizeShift = 0;    // bytes added to (or cut from) the end
};

// Put16 and Put32 write little-endian, as BMP fields are stored.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Pixel (x, y) from the top: a colour of its own in every channel, and a fourth byte that means
// nothing.
uint32_t ColourAt(int x, int y) {
  // Red follows x, green y and blue x + y; sums past 255 carry into the next byte up (x = 7 gives
  // 270 for red), which the writer and the checks both keep only as the low three bytes.
  return static_cast<uint32_t>((x * 37 + 11) << 16 | (y * 53 + 7) << 8 | (x + y) * 19);
}

std::vector<uint8_t> MakeBmp(const BmpFields& f) {
  // With the INT32_MIN height this negation could not be taken, so callers write such heights only
  // after the file is built.
  const int rows = f.height < 0 ? -f.height : f.height;
  // Rows padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12 bytes,
  // 9 of pixels and 3 of padding.
  const size_t stride = (static_cast<size_t>(f.width) * f.bitCount + 31) / 32 * 4;
  // A 14-byte file header, the information header and the gap; 54 with the defaults.
  const size_t offset = 14 + f.infoSize + f.gap;
  std::vector<uint8_t> b(offset + stride * static_cast<size_t>(rows), 0);
  b[0] = 'B';
  b[1] = 'M';
  // Byte 2 holds the file size, byte 10 the offset of the rows, and from byte 14 the information
  // header.
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(static_cast<int64_t>(offset) + f.offsetShift));
  Put32(b, 14, f.infoSize);
  Put32(b, 18, static_cast<uint32_t>(f.width));
  Put32(b, 22, static_cast<uint32_t>(f.height));
  Put16(b, 26, f.planes);
  Put16(b, 28, f.bitCount);
  Put32(b, 30, f.compression);
  Put32(b, 46, f.colorsUsed);
  for (int stored = 0; stored < rows; ++stored) {
    // Bottom-up files store the lowest row first, so stored row 0 is y = rows - 1.
    const int y = f.height > 0 ? rows - 1 - stored : stored;
    uint8_t* row = b.data() + offset + stride * static_cast<size_t>(stored);
    for (int x = 0; x < f.width; ++x) {
      const uint32_t c = ColourAt(x, y);
      // bitCount / 8 bytes per pixel: 1 for 8 bits, 2 for 16, so these depths get only part of the
      // colour.
      uint8_t* p = row + static_cast<size_t>(x) * (f.bitCount / 8);
      // Other depths are written only to be refused: any bytes do.
      for (int k = 0; k < f.bitCount / 8; ++k)
        p[k] = k < 3 ? static_cast<uint8_t>(c >> (8 * k)) : static_cast<uint8_t>(0x5A + x);
    }
    // Padding is 0xEE so a decoder that reads it as pixels shows up.
    for (size_t pad = static_cast<size_t>(f.width) * (f.bitCount / 8); pad < stride; ++pad) row[pad] = 0xEE;
  }
  if (f.sizeShift < 0) b.resize(b.size() - static_cast<size_t>(-f.sizeShift));
  if (f.sizeShift > 0) b.resize(b.size() + static_cast<size_t>(f.sizeShift), 0x77);
  return b;
}

using platform::kPlainBmpHeadBytes;

// The first bytes of a file, as many as the layout is read from (fewer of a shorter file).
std::span<const uint8_t> HeadOf(const std::vector<uint8_t>& bytes) {
  // A file shorter than the head gives all of its bytes.
  return std::span(bytes).first(std::min(bytes.size(), kPlainBmpHeadBytes));
}

struct FieldsCase {
  const char* name;
  BmpFields fields;
};

std::unique_ptr<platform::Bitmap> DecodePlain(const std::vector<uint8_t>& bytes) {
  const auto layout = platform::ReadPlainBmpLayout(HeadOf(bytes), bytes.size());
  if (!layout) return nullptr;
  // The reader serves each request from the vector and always reports success.
  return platform::DecodePlainBmp(*layout, [&bytes](uint64_t offset, std::span<uint8_t> out) {
    std::memcpy(out.data(), bytes.data() + offset, out.size());
    return true;
  });
}

// Every pixel, as the toolkit's reader gives the same bytes.
void ExpectSameAsTheToolkit(const platform::Bitmap& got, const std::vector<uint8_t>& bytes, const char* name) {
  // Converted to RGB32, whose top byte is always 0xFF, so only the low 24 bits are compared.
  const QImage want = platform::ReadImageBytes(bytes).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(want.isNull()) << name;
  ASSERT_EQ(got.Width(), want.width()) << name;
  ASSERT_EQ(got.Height(), want.height()) << name;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      ASSERT_EQ(reinterpret_cast<const uint32_t*>(got.Row(y))[x], want.pixel(x, y) & 0xFFFFFFu)
          << name << " at " << x << "," << y;
}

TEST(PlainBmp, DecodesTheRowsAsTheToolkitDoes) {
  const FieldsCase cases[] = {
      {"24 bits, bottom up, rows padded", {.width = 3, .height = 2}},
      {"24 bits, top down", {.width = 5, .height = -4}},
      {"32 bits, bottom up, a fourth byte set", {.width = 4, .height = 3, .bitCount = 32}},
      {"32 bits, top down", {.width = 1, .height = -1, .bitCount = 32}},
      {"a gap before the rows", {.width = 2, .height = 2, .gap = 16}},
      {"the icon strip's size", {.width = 512, .height = 192}},
  };
  for (const FieldsCase& c : cases) {
    const std::vector<uint8_t> bytes = MakeBmp(c.fields);
    const auto bitmap = DecodePlain(bytes);
    ASSERT_NE(bitmap, nullptr) << c.name;
    // 24-bit files come out as 32-bit bitmaps too.
    EXPECT_EQ(bitmap->BitCount(), 32) << c.name;
    const int rows = c.fields.height < 0 ? -c.fields.height : c.fields.height;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < c.fields.width; ++x)
        ASSERT_EQ(reinterpret_cast<const uint32_t*>(bitmap->Row(y))[x], ColourAt(x, y) & 0xFFFFFF)
            << c.name << " at " << x << "," << y;
    ExpectSameAsTheToolkit(*bitmap, bytes, c.name);
  }
}

TEST(PlainBmp, LeavesEveryOtherFileToTheCaller) {
  const FieldsCase cases[] = {
      {"8 bits with a colour table", {.bitCount = 8, .colorsUsed = 256}},
      {"16 bits", {.bitCount = 16}},
      {"bit fields", {.bitCount = 32, .compression = 3}},
      {"a larger information header", {.infoSize = 108}},
      {"a colour table before 24-bit rows", {.colorsUsed = 2}},
      {"two planes", {.planes = 2}},
      {"the last row cut short", {.sizeShift = -1}},
      {"rows said to start inside the headers", {.offsetShift = -1}},
      {"rows said to start past the end", {.offsetShift = 1000}},
      {"no width", {.width = 0}},
      {"no height", {.height = 0}},
      {"a height of no size", {.height = INT32_MIN}},
      {"beyond the DIB section limit", {.width = 1 << 16, .height = 1 << 14, .sizeShift = 0}},
  };
  for (const FieldsCase& c : cases) {
    BmpFields f = c.fields;
    // A height that cannot be written out is only given in the header, over a file said to be
    // large enough.
    const bool described = f.height == INT32_MIN || f.width == (1 << 16);
    if (described) f.height = 1;
    std::vector<uint8_t> bytes = MakeBmp(f);
    // The real height goes back over the 1 at byte 22, after MakeBmp has run.
    if (described) Put32(bytes, 22, static_cast<uint32_t>(c.fields.height));
    // Such files are said to be 2^40 bytes long, so the size alone cannot cause the refusal; 65536
    // x 16384 x 4 bytes would be 2^32.
    EXPECT_FALSE(platform::ReadPlainBmpLayout(HeadOf(bytes), described ? uint64_t{1} << 40 : bytes.size())) << c.name;
  }
  const std::vector<uint8_t> plain = MakeBmp({});
  // One byte short of the head.
  EXPECT_FALSE(platform::ReadPlainBmpLayout(std::span(plain).first(kPlainBmpHeadBytes - 1), plain.size()))
      << "a head too short";
  std::vector<uint8_t> notBmp = plain;
  // "BA" instead of "BM".
  notBmp[1] = 'A';
  EXPECT_FALSE(platform::ReadPlainBmpLayout(HeadOf(notBmp), notBmp.size())) << "no signature";
}

TEST(PlainBmp, AFailedReadGivesNoPicture) {
  const std::vector<uint8_t> bytes = MakeBmp({.width = 4, .height = 4});
  const auto layout = platform::ReadPlainBmpLayout(HeadOf(bytes), bytes.size());
  ASSERT_TRUE(layout);
  int reads = 0;
  // The callback succeeds on calls 1 and 2 and fails on call 3, so any failed read after the first
  // two must give no bitmap.
  EXPECT_EQ(platform::DecodePlainBmp(*layout, [&reads](uint64_t, std::span<uint8_t>) { return ++reads < 3; }), nullptr);
}

// The file, the registered bytes and the toolkit agree, on the fast way and the other.
TEST(PlainBmp, FilesAndResourcesGiveTheSamePicture) {
  ScopedTempDir dir;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // An 8-bit picture with a grey ramp for its table, which lies between the headers and the rows.
  std::vector<uint8_t> palette = MakeBmp({.width = 3, .height = 2, .bitCount = 8, .colorsUsed = 256, .gap = 1024});
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k)
      palette[54 + 4 * static_cast<size_t>(i) + static_cast<size_t>(k)] = static_cast<uint8_t>(i);
  const Case cases[] = {
      {"24 bits", MakeBmp({.width = 7, .height = 5})},
      {"32 bits top down", MakeBmp({.width = 2, .height = -3, .bitCount = 32})},
      {"8 bits through the toolkit", palette},
  };
  // Each case registers a fresh id from 4301 up.
  UINT id = 4300;
  for (const Case& c : cases) {
    const std::string path = dir.File(std::string(c.name) + ".bmp");
    dir.Write(std::string(c.name) + ".bmp",
              std::string_view(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()));
    const auto fromFile = platform::LoadBitmapFile(path);
    ASSERT_NE(fromFile, nullptr) << c.name;
    ExpectSameAsTheToolkit(*fromFile, c.bytes, c.name);
    ASSERT_TRUE(platform::RegisterBitmapResource(++id, c.bytes)) << c.name;
    const auto shared = platform::SharedBitmapResource(id);
    ASSERT_NE(shared, nullptr) << c.name;
    ExpectSameAsTheToolkit(*shared, c.bytes, c.name);
    // Registering the id again leaves the picture a holder has as it was.
    ASSERT_TRUE(platform::RegisterBitmapResource(id, MakeBmp({.width = 1, .height = 1})));
    EXPECT_NE(platform::SharedBitmapResource(id), shared) << c.name;
    ExpectSameAsTheToolkit(*shared, c.bytes, c.name);
  }
  // An id never registered gives null.
  EXPECT_EQ(platform::SharedBitmapResource(99999), nullptr);
}

}  // namespace
