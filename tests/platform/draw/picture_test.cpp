/*
 * Tests that Picture::Load turns JPEG data (colour, grey and CMYK) and GIF data into Width by
 * Height packed pixels, with alpha in the top byte and red above blue, and that Render copies them
 * one to one into a memory DC's 32-bit DIB section, clipping at its edges. It also checks that
 * empty, cut, mislabelled, oversized or randomly corrupted data is either refused or yields a
 * picture whose size and pixel count agree. Fixtures come from WriteJpeg and WriteGif, and Target
 * provides the surface to draw on. ImageFileKind is checked against the leading bytes of several
 * formats.
 */
#include "platform/draw/picture.h"
#include "platform/draw/image_file_kind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string_view>
#include <random>

#include "tests/platform/picture_writers.h"

namespace {

// A 32 x 16 picture: left half red, right half blue, as RGB rows.
std::vector<uint8_t> TwoHalves() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) px.insert(px.end(), {static_cast<uint8_t>(x < 16 ? 255 : 0), 0, static_cast<uint8_t>(x < 16 ? 0 : 255)});
  return px;
}

// Compares each of the four bytes of the two packed values on its own, allowing a difference of 4,
// since lossy JPEG decoding seldom gives exact values; the message shows both whole values in hex.
void ExpectNear(uint32_t got, uint32_t want, const char* what) {
  for (int shift : {0, 8, 16, 24}) {
    const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    EXPECT_NEAR(g, w, 4) << what << std::hex << " got " << got << " want " << want;
  }
}

// A w by h 32-bit DIB section selected into a memory DC and filled with one colour, so a test can
// tell which pixels Render changed.
struct Target {
  std::unique_ptr<platform::Bitmap> bitmap;
  platform::MemDC dc;
  Target(int w, int h, uint32_t fill) {
    // 40 header bytes plus 4 more, so the buffer spans a BITMAPINFO together with its one-entry
    // colour table.
    std::vector<uint8_t> info(40 + 4, 0);
    BITMAPINFOHEADER hdr;
    hdr.biSize = 40;
    hdr.biWidth = w;
    // A negative height makes the rows run top down, so Row(y) and At(x, y) use the same y as the
    // picture.
    hdr.biHeight = -h;
    hdr.biPlanes = 1;
    hdr.biBitCount = 32;
    std::memcpy(info.data(), &hdr, 40);
    bitmap = platform::CreateDIBSection(reinterpret_cast<BITMAPINFO*>(info.data()));
    dc.SelectBitmap(bitmap.get());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) std::memcpy(bitmap->Row(y) + 4 * x, &fill, 4);
  }
  uint32_t At(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, bitmap->Row(y) + 4 * x, 4);
    return v;
  }
};

TEST(Picture, JpegInColourGreyAndCmyk) {
  const auto colour = WriteJpeg(32, 16, 3, TwoHalves());
  auto pic = platform::Picture::Load(colour);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 32);
  EXPECT_EQ(pic->Height(), 16);
  // Index y * 32 + x: (4, 4) lies in the red half and (28, 12) in the blue half.
  ExpectNear(pic->Pixels()[4 * 32 + 4], 0xFFFF0000, "red half");
  ExpectNear(pic->Pixels()[12 * 32 + 28], 0xFF0000FF, "blue half");

  std::vector<uint8_t> grey(8 * 8);
  // Indices below 32 are the top four rows of the 8 x 8 picture: 40 (0x28) there and 200 (0xC8)
  // below, so pixel 1 is dark and pixel 60 is light.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = i < 32 ? 40 : 200;
  pic = platform::Picture::Load(WriteJpeg(8, 8, 1, grey));
  ASSERT_TRUE(pic);
  ExpectNear(pic->Pixels()[1], 0xFF282828, "dark grey");
  ExpectNear(pic->Pixels()[60], 0xFFC8C8C8, "light grey");

  // Stored inverted: red is no cyan ink (255), full magenta and yellow (0), no black (255).
  std::vector<uint8_t> cmyk;
  for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  pic = platform::Picture::Load(WriteJpeg(8, 8, 4, cmyk));
  ASSERT_TRUE(pic);
  // Index 9 is (1, 1), well inside the picture.
  ExpectNear(pic->Pixels()[9], 0xFFFF0000, "cmyk red");
}

TEST(Picture, RenderDrawsOneToOneAndClips) {
  auto pic = platform::Picture::Load(WriteJpeg(32, 16, 3, TwoHalves()));
  ASSERT_TRUE(pic);
  // The 32 x 16 picture placed at (4, 2) on a 20 x 10 target covers only x 4 to 19 and y 2 to 9;
  // the rest of the picture falls outside.
  Target t(20, 10, 0xFF123456);
  EXPECT_TRUE(pic->Render(&t.dc, 4, 2));
  EXPECT_EQ(t.At(3, 5), 0xFF123456u);  // left of the picture
  EXPECT_EQ(t.At(10, 1), 0xFF123456u);  // above it
  // Target (5, 5) is picture (1, 3), red; the expected alpha byte there is 0, not the picture's
  // 0xFF.
  ExpectNear(t.At(5, 5), 0x00FF0000, "drawn, alpha 0");
  // Target (19, 9) is picture (15, 7), the last red column; the blue columns from 16 on are
  // clipped off.
  ExpectNear(t.At(19, 9), 0x00FF0000, "picture column 15");
  // A memory DC with no bitmap selected gives Render nothing to draw on, and it must report false.
  platform::MemDC none;
  EXPECT_FALSE(pic->Render(&none, 0, 0));
}

GifFixture FourColours() {
  GifFixture s;
  s.screenWidth = 4;
  s.screenHeight = 3;
  s.width = 4;
  s.height = 3;
  s.colors = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
  // Rows 0 1 2 3, 3 2 1 0 and 1 1 3 3, indexing the four colours above.
  s.indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 3, 3};
  return s;
}

TEST(Picture, GifPixelsTransparencyOffsetsAndInterlace) {
  GifFixture s = FourColours();
  s.transparent = 3;
  auto pic = platform::Picture::Load(WriteGif(s));
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 4);
  EXPECT_EQ(pic->Height(), 3);
  EXPECT_EQ(pic->Pixels()[1], 0xFFFF0000u);
  EXPECT_EQ(pic->Pixels()[2], 0xFF00FF00u);
  // Index 3 at (3, 0) decodes to all four bytes zero, alpha included.
  EXPECT_EQ(pic->Pixels()[3], 0u);  // transparent

  Target t(4, 3, 0xFFABCDEF);
  ASSERT_TRUE(pic->Render(&t.dc, 0, 0));
  // (0, 0) is index 0, opaque black, and like the JPEG it arrives with alpha 0.
  EXPECT_EQ(t.At(0, 0), 0x00000000u);
  EXPECT_EQ(t.At(3, 0), 0xFFABCDEFu);  // the target shows through
  EXPECT_EQ(t.At(0, 1), 0xFFABCDEFu);
  // (1, 1) is index 2, green.
  EXPECT_EQ(t.At(1, 1), 0x0000FF00u);

  // An image smaller than its screen: what it does not cover is transparent.
  s.transparent = -1;
  s.screenWidth = 6;
  s.screenHeight = 5;
  s.left = 1;
  s.top = 2;
  pic = platform::Picture::Load(WriteGif(s));
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 6);
  EXPECT_EQ(pic->Pixels()[0], 0u);
  // Image pixel (x, y) lands at screen (x + 1, y + 2), so screen (2, 2) is image (1, 0), index 1,
  // red.
  EXPECT_EQ(pic->Pixels()[2 * 6 + 2], 0xFFFF0000u);
  // Screen (4, 4) is image (3, 2), index 3, colour (10, 20, 30).
  EXPECT_EQ(pic->Pixels()[4 * 6 + 4], 0xFF0A141Eu);

  // An interlaced GIF stores its rows pass by pass; giving row y colour index y lets the check see
  // each row back at its own y, and 11 rows reach every pass.
  GifFixture tall;
  tall.screenWidth = tall.width = 1;
  tall.screenHeight = tall.height = 11;
  tall.interlaced = true;
  tall.colors.resize(16);
  for (int i = 0; i < 16; ++i) tall.colors[i] = {static_cast<GifByteType>(i * 16), 0, 0};
  for (int y = 0; y < 11; ++y) tall.indices.push_back(static_cast<uint8_t>(y));
  pic = platform::Picture::Load(WriteGif(tall));
  ASSERT_TRUE(pic);
  // Row y is opaque with red y * 16; for y = 10 that is 0xFFA00000.
  for (int y = 0; y < 11; ++y) EXPECT_EQ(pic->Pixels()[y], 0xFF000000u | (uint32_t(y) * 16) << 16) << y;
}

TEST(Picture, DataThatIsNotAPictureOrIsBrokenIsRefused) {
  const std::vector<uint8_t> jpeg = WriteJpeg(32, 16, 3, TwoHalves());
  const std::vector<uint8_t> gif = WriteGif(FourColours());
  // cut keeps the first n bytes; set returns a copy with bytes overwritten from at.
  auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + n); };
  auto set = [](std::vector<uint8_t> v, size_t at, std::vector<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), v.begin() + at);
    return v;
  };
  // Screen of 65535 x 65535 and an image of that size.
  std::vector<uint8_t> hugeGif = set(gif, 6, {0xFF, 0xFF, 0xFF, 0xFF});
  // Empty data, a bare two-byte JPEG start, JPEGs cut at half and at 200 bytes, a GIF cut to its
  // six-byte signature or missing its last 4 bytes, an unknown GIF version, 64 identical bytes,
  // and the huge screen.
  const std::vector<std::vector<uint8_t>> refused = {
      {}, {0xFF, 0xD8}, cut(jpeg, jpeg.size() / 2), cut(jpeg, 200), cut(gif, 6), cut(gif, gif.size() - 4),
      set(gif, 0, {'G', 'I', 'F', '8', '8', 'a'}), std::vector<uint8_t>(64, 0x42), hugeGif,
  };
  for (size_t i = 0; i < refused.size(); ++i) EXPECT_FALSE(platform::Picture::Load(refused[i])) << i;
}

// Decoding corrupted data either fails or yields a whole picture; the sanitizer build checks that
// nothing outside the buffers is touched.
TEST(Picture, CorruptedPicturesFailCleanly) {
  // A fixed seed gives the same mutants on every run.
  std::mt19937 random(99);
  GifFixture interlaced = FourColours();
  interlaced.interlaced = true;
  interlaced.transparent = 1;
  const std::vector<std::vector<uint8_t>> sources = {WriteJpeg(32, 16, 3, TwoHalves()), WriteGif(FourColours()),
                                                     WriteGif(interlaced)};
  const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  for (const auto& source : sources) {
    std::vector<std::vector<uint8_t>> mutants;
    // Each of the first 200 bytes, or fewer for a shorter source, set to each of the five values
    // in turn: up to 1000 mutants.
    for (size_t at = 0; at < std::min<size_t>(source.size(), 200); ++at)
      for (uint8_t v : values) {
        mutants.push_back(source);
        mutants.back()[at] = v;
      }
    for (int i = 0; i < 300; ++i) {
      mutants.push_back(source);
      // Mutant i changes 1 + i % 4 random bytes, so 1 to 4 of them.
      for (int k = 0; k < 1 + i % 4; ++k) mutants.back()[random() % source.size()] = static_cast<uint8_t>(random());
    }
    // Prefixes of every fifth length from 0; the full length is never reached.
    for (size_t n = 0; n < source.size(); n += 5) mutants.emplace_back(source.begin(), source.begin() + static_cast<ptrdiff_t>(n));
    for (const auto& m : mutants) {
      auto pic = platform::Picture::Load(m);
      if (!pic) continue;
      ASSERT_GT(pic->Width(), 0);
      ASSERT_GT(pic->Height(), 0);
      // The product is taken in size_t so large sides cannot overflow int.
      ASSERT_EQ(pic->Pixels().size(), static_cast<size_t>(pic->Width()) * static_cast<size_t>(pic->Height()));
      Target t(8, 8, 0);
      // A negative offset makes Render clip on the left and top as well.
      EXPECT_TRUE(pic->Render(&t.dc, -3, -2));
    }
  }
}

}  // namespace

namespace image_file_kind_test {

using namespace std::string_view_literals;

// Views the string's bytes as a uint8_t span for ImageFileKind.
const char* KindOf(std::string_view bytes) {
  return platform::ImageFileKind(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

TEST(ImageFileKind, TellsTheKindByTheFirstBytes) {
  struct Case {
    const char* name;
    std::string_view bytes;
    const char* kind;  // nullptr: left to the toolkit
  };
  const Case cases[] = {
      {"a bitmap", "BM\x36\x00\x00\x00"sv, "BMP"},
      {"a PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv, "PNG"},
      {"an icon", "\0\0\1\0\1\0\x10\x10"sv, "ICO"},
      {"a cursor", "\0\0\2\0\1\0"sv, "ICO"},
      {"a GIF of 1987", "GIF87a\1\0"sv, "GIF"},
      {"a GIF of 1989", "GIF89a\1\0"sv, "GIF"},
      {"a JPEG", "\xff\xd8\xff\xe0\0\x10JFIF"sv, "JPEG"},
      {"no bytes", ""sv, nullptr},
      {"one byte of a bitmap's two", "B"sv, nullptr},
      {"a PNG signature cut short", "\x89PNG\r\n"sv, nullptr},
      {"an icon header of another type", "\0\0\3\0\1\0"sv, nullptr},
      {"a GIF of no known year", "GIF90a"sv, nullptr},
      {"text", "P6 2 2 255\n"sv, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* kind = KindOf(c.bytes);
    if (!c.kind) {
      // On failure the unexpected kind is printed.
      EXPECT_EQ(kind, nullptr) << kind;
    } else {
      // ASSERT ends this case when no kind was found, before the strings are compared.
      ASSERT_NE(kind, nullptr);
      EXPECT_STREQ(kind, c.kind);
    }
  }
}

}  // namespace image_file_kind_test
