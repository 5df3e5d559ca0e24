/*
 * Tests icon loading: LoadImage from an .ico file built in memory, from a plain PNG file, and by
 * resource name, plus icons registered from raw ARGB pixels. Files go into a temporary directory
 * owned by the fixture, whose setup makes sure a GUI application exists before Qt images are
 * built. Results are checked through GetIconSize and through the colour at the centre of the
 * icon's image. The tests cover choosing or scaling a picture by size, reusing a shared handle,
 * rejecting bad files, types and sizes, and re-registering a name.
 */
#include "platform/paint/icon_file.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <string>

#include "platform/window/gui_app.h"
#include "platform/window/window_qt.h"
#include "tests/platform/png_fixture.h"
#include "scoped_temp_dir.h"

namespace {

using namespace platform;

using platform_test::Png;

// Writes little-endian, low byte first, as the ICO format stores its fields.
void Put16(std::string& s, unsigned v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); }
void Put32(std::string& s, unsigned v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// An icon file holding a picture of each size, stored as PNG.
std::string IconFile(const std::vector<std::pair<int, QColor>>& pictures) {
  std::string head, data;
  Put16(head, 0);
  Put16(head, 1);
  Put16(head, static_cast<unsigned>(pictures.size()));
  unsigned offset = 6 + 16 * static_cast<unsigned>(pictures.size());
  for (const auto& [size, colour] : pictures) {
    const std::string png = Png(size, colour);
    // Width and height each take one byte, so a size of 256 would be stored as 0.
    head += static_cast<char>(size & 0xFF);
    head += static_cast<char>(size & 0xFF);
    // Colour-count and reserved bytes, then planes 1 and 32 bits per pixel.
    head += std::string(2, '\0');
    Put16(head, 1);
    Put16(head, 32);
    Put32(head, static_cast<unsigned>(png.size()));
    Put32(head, offset);
    offset += static_cast<unsigned>(png.size());
    data += png;
  }
  return head + data;
}

QRgb Centre(HICON icon) {
  const QImage image = IconImage(icon);
  // Drops the alpha so only the colour is compared.
  return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

class IconFileTest : public testing::Test {
 protected:
  // Qt images need a GUI application, so it must exist before any test builds one.
  void SetUp() override { EnsureGuiApp(); }
  ScopedTempDir dir;
};

TEST_F(IconFileTest, ThePictureOfTheAskedSizeElseTheLargestScaled) {
  dir.Write("app.ico", IconFile({{16, Qt::red}, {48, Qt::blue}}));
  const std::string path = dir.File("app.ico");
  HICON small = LoadImage(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE | LR_SHARED);
  // No picture is 32 wide, so the larger 48-pixel blue one is scaled down, which is why big's
  // centre is blue.
  HICON big = LoadImage(nullptr, path.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE | LR_SHARED);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  SIZE size;
  ASSERT_TRUE(GetIconSize(small, &size));
  EXPECT_EQ(size.cx, 16);
  EXPECT_EQ(size.cy, 16);
  EXPECT_EQ(Centre(small), 0xFF0000u);
  ASSERT_TRUE(GetIconSize(big, &size));
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(Centre(big), 0x0000FFu);

  // Loaded once: the file may go, the handle stays.
  std::filesystem::remove(path);
  // LR_SHARED returns the handle loaded before, so the deleted file is not read again.
  EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE | LR_SHARED), small);
}

TEST_F(IconFileTest, AnyPictureFileServesAndMissingOrBrokenGivesNull) {
  dir.Write("plain.png", Png(20, Qt::green));
  dir.Write("broken.ico", "not an icon");
  EXPECT_NE(LoadImage(nullptr, dir.File("plain.png").c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImage(nullptr, dir.File("missing.ico").c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImage(nullptr, dir.File("broken.ico").c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE), nullptr);
  // Only IMAGE_ICON is accepted; a zero width on the next line is refused as well.
  EXPECT_EQ(LoadImage(nullptr, dir.File("plain.png").c_str(), IMAGE_ICON + 1, 16, 16, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImage(nullptr, dir.File("plain.png").c_str(), IMAGE_ICON, 0, 16, LR_LOADFROMFILE), nullptr);
}

TEST_F(IconFileTest, WithoutTheFileFlagTheNameIsAResource) {
  const std::string png = Png(32, Qt::yellow);
  ASSERT_TRUE(RegisterIconResource("IconFileTestResource",
                                   std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size())));
  // Without LR_LOADFROMFILE the name looks up a registered resource and yields the same handle as
  // LoadIcon.
  EXPECT_EQ(LoadImage(nullptr, "IconFileTestResource", IMAGE_ICON, 32, 32, 0), LoadIcon(nullptr, "IconFileTestResource"));
  EXPECT_NE(LoadIcon(nullptr, "IconFileTestResource"), nullptr);
}

TEST_F(IconFileTest, AnIconRegisteredFromItsPixelsIsExactlyThem) {
  // 3 x 2: a clear pixel, a half-clear one and opaque colours, row by row from the top.
  const uint32_t pixels[] = {0x00000000u, 0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF123456u};
  ASSERT_TRUE(RegisterIconPixels("IconFileTestPixels", 3, 2, pixels));
  const HICON icon = LoadIcon(nullptr, "IconFileTestPixels");
  ASSERT_NE(icon, nullptr);
  const QImage image = IconImage(icon).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), pixels[y * 3 + x]) << x << "," << y;
  // Registered again, the name keeps its handle and takes the new picture.
  const uint32_t red[] = {0xFFFF0000u};
  ASSERT_TRUE(RegisterIconPixels("IconFileTestPixels", 1, 1, red));
  EXPECT_EQ(LoadIcon(nullptr, "IconFileTestPixels"), icon);
  EXPECT_EQ(IconImage(icon).convertToFormat(QImage::Format_ARGB32).pixel(0, 0), red[0]);
  // Pixels that do not fill the size register nothing.
  EXPECT_FALSE(RegisterIconPixels("IconFileTestShort", 2, 2, red));
  EXPECT_FALSE(RegisterIconPixels("IconFileTestNoSize", 0, 1, std::span<const uint32_t>()));
  EXPECT_EQ(LoadIcon(nullptr, "IconFileTestShort"), nullptr);
}

}  // namespace
