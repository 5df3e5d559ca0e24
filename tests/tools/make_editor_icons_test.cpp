// Runs the built icon-strip tool: the commands with a standard icon name show the icon theme's
// pictures in their cells, the other commands keep the strip's own drawing, and the strip keeps its
// size, order and key colour.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "editor/shell/commands/icon_commands.h"
#include "scoped_temp_dir.h"
#include "test_paths.h"
#include "tools/make_editor_icons/standard_icon_names.h"

namespace {

constexpr uint32_t kKey = 0xFF00FF;

struct Strip {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top row first, 0xRRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A 24-bit bottom-up BMP as the tool writes it; an empty strip for anything else.
Strip ReadBmp(const std::string& bytes) {
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
  };
  Strip strip;
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || le(28, 2) != 24) return strip;
  strip.width = static_cast<int>(le(18, 4));
  strip.height = static_cast<int>(le(22, 4));
  const size_t offset = le(10, 4);
  const size_t stride = (static_cast<size_t>(strip.width) * 3 + 3) & ~size_t{3};
  if (bytes.size() < offset + stride * static_cast<size_t>(strip.height)) return Strip{};
  for (int y = 0; y < strip.height; ++y) {
    const size_t row = offset + stride * static_cast<size_t>(strip.height - 1 - y);
    for (int x = 0; x < strip.width; ++x) strip.pixels.push_back(le(row + static_cast<size_t>(x) * 3, 3));
  }
  return strip;
}

// What a theme picture's pixel becomes in the strip: clear below a quarter of opacity, else laid on
// the bars' grey.
uint32_t Expected(QRgb p) {
  const int a = qAlpha(p);
  if (a < 0x40) return kKey;
  auto mix = [a](int c) { return static_cast<uint32_t>((c * a + 0xEF * (255 - a) + 127) / 255); };
  return mix(qRed(p)) << 16 | mix(qGreen(p)) << 8 | mix(qBlue(p));
}

QImage ThemePicture(const char* name) {
  for (const char* folder : kStandardIconFolders) {
    const QImage image(
        QString::fromStdString(std::string(VREL_ICON_THEME_DIR) + "/16x16/" + folder + "/" + name + ".png"));
    if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32);
  }
  return {};
}

bool HasThemePicture(int icon) {
  if (icon == kOutlineIcon) return true;
  for (const StandardIcon& standard : kStandardIcons)
    if (standard.icon == icon) return true;
  for (const ComposedIcon& composed : kComposedIcons)
    if (composed.icon == icon) return true;
  return false;
}

class MakeEditorIcons : public testing::Test {
 protected:
  void SetUp() override {
    const std::string tool = TestBinaryDir() + "/tools/make_editor_icons";
    ASSERT_TRUE(std::filesystem::exists(tool)) << "build the make_editor_icons tool first";
    const std::string command = tool + " " + folder.File("my_icons.bmp") + " " + folder.File("strip.cpp") + " " +
                                VREL_ICON_THEME_DIR + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    strip = ReadBmp(folder.Read("my_icons.bmp"));
  }
  ScopedTempDir folder;
  Strip strip;
};

TEST_F(MakeEditorIcons, TheStripKeepsItsSizeAndItsKeyColour) {
  ASSERT_EQ(strip.width, 512);
  ASSERT_EQ(strip.height, 192);
  EXPECT_EQ(strip.At(0, 0), kKey);
  // A cell without a command is blank.
  ASSERT_EQ(kIconCommands[28], 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(strip.At(28 * 16 + x, y), kKey);
}

TEST_F(MakeEditorIcons, CommandsWithAStandardNameShowTheThemesPicture) {
  ASSERT_EQ(strip.width, 512);
  for (const StandardIcon& standard : kStandardIcons) {
    SCOPED_TRACE(standard.name);
    ASSERT_NE(kIconCommands[standard.icon], 0) << "an icon without a command needs no picture";
    const QImage picture = ThemePicture(standard.name);
    ASSERT_FALSE(picture.isNull());
    const int x0 = (standard.icon % 32) * 16, y0 = (standard.icon / 32) * 16;
    int differing = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // The strip's first pixel is its key colour, whatever the first picture has there.
        const uint32_t expected = x0 + x == 0 && y0 + y == 0 ? kKey : Expected(picture.pixel(x, y));
        differing += strip.At(x0 + x, y0 + y) != expected;
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(MakeEditorIcons, OtherCommandsKeepTheStripsOwnDrawing) {
  ASSERT_EQ(strip.width, 512);
  // Every command without a picture of the theme keeps its own frame around the blocks of its number.
  int drawn = 0;
  for (int icon = 0; icon < kIconCount; ++icon) {
    if (kIconCommands[icon] == 0 || HasThemePicture(icon)) continue;
    SCOPED_TRACE(icon);
    const int x0 = (icon % 32) * 16, y0 = (icon / 32) * 16;
    EXPECT_EQ(strip.At(x0 + 1, y0 + 1), 0x000000u);
    EXPECT_EQ(strip.At(x0 + 14, y0 + 14), 0x000000u);
    EXPECT_EQ(strip.At(x0 + 15, y0 + 15), kKey);
    ++drawn;
  }
  EXPECT_GT(drawn, 0);
  // No two commands look alike: each standard name is given once, each icon takes one.
  for (size_t i = 0; i < std::size(kStandardIcons); ++i)
    for (size_t j = i + 1; j < std::size(kStandardIcons); ++j) {
      EXPECT_NE(std::string(kStandardIcons[i].name), kStandardIcons[j].name);
      EXPECT_NE(kStandardIcons[i].icon, kStandardIcons[j].icon);
    }
}

// The pictures drawn from several of the theme's: each replaces a stand-in, and no icon takes two
// pictures (the menu drawer's tests see that no two cells look alike).
TEST_F(MakeEditorIcons, ComposedPicturesReplaceTheStandIn) {
  ASSERT_EQ(strip.width, 512);
  std::vector<int> pictured = {kOutlineIcon};
  for (const StandardIcon& standard : kStandardIcons) pictured.push_back(standard.icon);
  for (const ComposedIcon& composed : kComposedIcons) {
    SCOPED_TRACE(composed.icon);
    ASSERT_NE(kIconCommands[composed.icon], 0) << "an icon without a command needs no picture";
    const int x0 = (composed.icon % 32) * 16, y0 = (composed.icon / 32) * 16;
    EXPECT_FALSE(strip.At(x0 + 1, y0 + 1) == 0x000000u && strip.At(x0 + 14, y0 + 14) == 0x000000u);
    EXPECT_EQ(std::count(pictured.begin(), pictured.end(), composed.icon), 0);
    pictured.push_back(composed.icon);
  }
}

}  // namespace
