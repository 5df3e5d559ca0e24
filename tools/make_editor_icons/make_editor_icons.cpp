// Draws the editor's icon strip: 512 x 192 pixels, 16 x 16 cells, 32 to a row, the top-left pixel
// the key colour. The commands with a standard icon name (standard_icon_names.h) show the icon
// theme's 16-pixel picture of it, its translucent edge laid on the bars' grey and its clear pixels
// the key colour; a command that no one picture shows is drawn from several of the theme's pictures
// (the search's next hit: its find picture with a down arrow), or in the theme's colours where it
// has nothing fitting (the outline's tree); every other icon with a command gets a stand-in (a frame
// in its row's colour and the icon's number as a pattern of blocks); the other cells stay blank. Writes the strip as a
// 24-bit BMP and as a source file that registers it as bitmap resource 200, together with the
// application's icon (a written page with a pen, 32 pixels, as its pixels; smaller sizes are scaled
// from it) as icon resource 230, and the grep window's icon (that page under a magnifying glass) as
// icon resource 240. Given an icon folder, also writes the application's icon there for the desktop's
// menus, drawn at each size of the freedesktop.org icon theme's folders (<N>x<N>/apps/tovara.png).
//
// make_editor_icons <out.bmp> <out.cpp> <icon theme folder> [<desktop icon folder>]
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <vector>

#include "editor/shell/commands/icon_commands.h"
#include "tools/make_editor_icons/standard_icon_names.h"

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 192;
constexpr uint32_t kKey = 0xFF00FF;
constexpr int kIconSize = 32;
// What the bars and menus lie on, for the theme pictures' translucent edges.
constexpr uint32_t kBarGrey = 0xEFEFEF;
// Less opaque than this is the background.
constexpr int kClearBelow = 0x40;
constexpr uint32_t kRowColours[] = {0x3070C0, 0xC05030, 0x30A050, 0x806020, 0x7040A0, 0x208080,
                                    0xA03070, 0x506070, 0x909020, 0x2050A0, 0xB07030, 0x408040};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The application's icon at a size: a page with a folded corner, lines of text and a pen across
// it. 0 is transparent; other pixels are 0xAARRGGBB.
std::vector<uint32_t> AppIcon(int size) {
  std::vector<uint32_t> px(static_cast<size_t>(size * size), 0);
  auto set = [&](int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < size && y < size) px[static_cast<size_t>(y * size + x)] = c;
  };
  const int s = size;
  const int left = s * 3 / 16, right = s * 13 / 16, top = s / 16, bottom = s - s / 16 - 1, fold = s / 4;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      if (x > right - fold + (y - top)) continue;  // the folded corner is cut off
      const bool edge = x == left || y == top || y == bottom || x == right || x == right - fold + (y - top);
      set(x, y, edge ? 0xFF404040 : 0xFFFFFFFF);
    }
  for (int i = 0; i < fold; ++i) set(right - fold + i, top + i, 0xFF404040);
  for (int y = top + 1; y <= top + fold; ++y) set(right - fold, y, 0xFF808080);
  for (int x = right - fold; x <= right; ++x) set(x, top + fold, 0xFF808080);
  // Lines of text, a blue one every few rows.
  const int step = std::max(2, s / 8);
  for (int y = top + fold + step; y < bottom - 1; y += step)
    for (int x = left + 2; x < right - 1 - (y % (3 * step) == 0 ? s / 6 : 0); ++x) set(x, y, 0xFF2050C0);
  // The pen: a red diagonal with a dark tip.
  const int width = std::max(1, s / 12);
  for (int i = 0; i < s / 2; ++i)
    for (int w = 0; w < width + 1; ++w) set(s / 2 + i - w, s - 2 - i - s / 8, i < width ? 0xFF202020 : 0xFFC03030);
  return px;
}

// The grep icon at a size: the application's page with a magnifying glass over its lower left.
std::vector<uint32_t> GrepIcon(int size) {
  std::vector<uint32_t> px = AppIcon(size);
  auto set = [&](int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < size && y < size) px[static_cast<size_t>(y * size + x)] = c;
  };
  const int s = size;
  const int cx = s * 7 / 16, cy = s * 9 / 16, r = s / 4;
  const int ring = std::max(1, s / 16);
  for (int y = cy - r - ring; y <= cy + r + ring; ++y)
    for (int x = cx - r - ring; x <= cx + r + ring; ++x) {
      const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d2 <= r * r) {
        set(x, y, 0xFFD8ECFF);  // the lens
      } else if (d2 <= (r + ring) * (r + ring)) {
        set(x, y, 0xFF303030);  // its rim
      }
    }
  // The handle, down to the right.
  const int width = std::max(1, s / 10);
  for (int i = 0; i < s / 4; ++i)
    for (int w = 0; w < width + 1; ++w) set(cx + r * 3 / 4 + i + w, cy + r * 3 / 4 + i, 0xFF604020);
  return px;
}

// The theme's 16-pixel picture of a standard name, from the first folder that has it.
QImage ThemePicture(const std::string& theme, const char* name) {
  for (const char* folder : kStandardIconFolders) {
    const QImage image(QString::fromStdString(theme + "/16x16/" + folder + "/" + name + ".png"));
    if (!image.isNull() && image.width() == 16 && image.height() == 16) return image.convertToFormat(QImage::Format_ARGB32);
  }
  return {};
}

// A standard name's picture at a size: the theme's smallest that is no smaller, shrunk smoothly.
QImage ThemePictureAt(const std::string& theme, const char* name, int size) {
  for (const int drawn : {16, 22, 24, 32}) {
    if (drawn < size) continue;
    for (const char* folder : kStandardIconFolders) {
      const std::string dimensions = std::to_string(drawn) + "x" + std::to_string(drawn);
      const QImage image(QString::fromStdString(theme + "/" + dimensions + "/" + folder + "/" + name + ".png"));
      if (image.isNull() || image.width() != drawn) continue;
      const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      return drawn == size ? argb : argb.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  return {};
}

// A picture made of the theme's pictures, layer over layer; null when the theme lacks one of them.
QImage ComposedPicture(const std::string& theme, const ComposedIcon& composed) {
  QImage cell(16, 16, QImage::Format_ARGB32_Premultiplied);
  cell.fill(Qt::transparent);
  QPainter painter(&cell);
  for (const IconLayer& layer : composed.layers) {
    if (!layer.name) continue;
    const QImage picture = ThemePictureAt(theme, layer.name, layer.size);
    if (picture.isNull()) {
      std::fprintf(stderr, "make_editor_icons: the icon theme in %s has no \"%s\"\n", theme.c_str(), layer.name);
      return {};
    }
    painter.drawImage(layer.x, layer.y, picture);
  }
  painter.end();
  return cell.convertToFormat(QImage::Format_ARGB32);
}

// The outline: a tree of headings, in the theme's colours (sky blue, butter and chameleon, each
// with its darker shade as the rim) on its dark aluminium lines.
QImage OutlinePicture() {
  QImage cell(16, 16, QImage::Format_ARGB32);
  cell.fill(Qt::transparent);
  QPainter painter(&cell);
  const auto node = [&painter](int x, int y, int width, int height, QRgb fill, QRgb rim) {
    painter.fillRect(x, y, width, height, QColor::fromRgb(rim));
    painter.fillRect(x + 1, y + 1, width - 2, height - 2, QColor::fromRgb(fill));
  };
  const QColor line = QColor::fromRgb(0x555753);
  painter.fillRect(3, 5, 1, 9, line);   // the trunk under the root
  painter.fillRect(4, 8, 3, 1, line);   // to the first heading
  painter.fillRect(4, 13, 3, 1, line);  // to the second
  node(0, 0, 9, 5, 0x729FCF, 0x204A87);
  node(7, 6, 9, 5, 0xFCE94F, 0xC4A000);
  node(7, 11, 9, 5, 0x8AE234, 0x4E9A06);
  painter.end();
  return cell;
}

// A theme picture in a cell: clear pixels become the key colour, the others are laid on the grey.
void PutThemePicture(std::vector<uint32_t>& pixels, int icon, const QImage& image) {
  const int x0 = (icon % 32) * 16, y0 = (icon / 32) * 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QRgb p = image.pixel(x, y);
      const int a = qAlpha(p);
      uint32_t out = kKey;
      if (a >= kClearBelow) {
        auto mix = [a](int c, int bg) { return static_cast<uint32_t>((c * a + bg * (255 - a) + 127) / 255); };
        out = mix(qRed(p), (kBarGrey >> 16) & 0xFF) << 16 | mix(qGreen(p), (kBarGrey >> 8) & 0xFF) << 8 |
              mix(qBlue(p), kBarGrey & 0xFF);
        if (out == kKey) out = 0xFE00FF;  // never the clear colour by chance
      }
      pixels[(y0 + y) * kWidth + x0 + x] = out;
    }
}

// The application's icon at the sizes a desktop's menus and file managers ask for, as PNG files in
// the icon theme's layout below folder.
bool WriteDesktopIcons(const std::string& folder) {
  for (const int size : {16, 24, 32, 48, 64, 128}) {
    const std::vector<uint32_t> px = AppIcon(size);
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) image.setPixel(x, y, px[static_cast<size_t>(y * size + x)]);
    const QString dir = QString::fromStdString(folder) + QStringLiteral("/%1x%1/apps").arg(size);
    if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/tovara.png"))) {
      std::fprintf(stderr, "make_editor_icons: cannot write %s/tovara.png\n", dir.toLocal8Bit().constData());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: make_editor_icons <out.bmp> <out.cpp> <icon theme folder> [<desktop icon folder>]\n");
    return 2;
  }
  if (argc == 5 && !WriteDesktopIcons(argv[4])) return 1;
  std::vector<uint32_t> pixels(kWidth * kHeight, kKey);
  std::vector<bool> themed(kIconCount, false);
  for (const StandardIcon& standard : kStandardIcons) {
    const QImage image = ThemePicture(argv[3], standard.name);
    if (image.isNull()) {
      std::fprintf(stderr, "make_editor_icons: the icon theme in %s has no 16-pixel \"%s\"\n", argv[3], standard.name);
      return 1;
    }
    PutThemePicture(pixels, standard.icon, image);
    themed[static_cast<size_t>(standard.icon)] = true;
  }
  for (const ComposedIcon& composed : kComposedIcons) {
    const QImage image = ComposedPicture(argv[3], composed);
    if (image.isNull()) return 1;
    PutThemePicture(pixels, composed.icon, image);
    themed[static_cast<size_t>(composed.icon)] = true;
  }
  PutThemePicture(pixels, kOutlineIcon, OutlinePicture());
  themed[static_cast<size_t>(kOutlineIcon)] = true;
  for (int icon = 0; icon < kIconCount; ++icon) {
    if (kIconCommands[icon] == 0 || themed[static_cast<size_t>(icon)]) continue;
    const int x0 = (icon % 32) * 16, y0 = (icon / 32) * 16;
    const uint32_t colour = kRowColours[icon / 32];
    auto at = [&](int x, int y) -> uint32_t& { return pixels[(y0 + y) * kWidth + x0 + x]; };
    for (int y = 1; y < 15; ++y)
      for (int x = 1; x < 15; ++x) at(x, y) = (x == 1 || y == 1 || x == 14 || y == 14) ? 0x000000 : colour;
    // The icon's number in nine bits, 3 x 3 blocks of 3 x 3 pixels.
    for (int bit = 0; bit < 9; ++bit) {
      const uint32_t c = ((icon >> bit) & 1) ? 0xF8F8F8 : 0x101010;
      const int bx = 3 + (bit % 3) * 3, by = 3 + (bit / 3) * 3;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) at(bx + x, by + y) = c;
    }
  }
  // The program takes the key colour from the strip's first pixel: it stays the key even where the
  // first icon's picture reaches its corner (document-new's folded page does, half opaque).
  pixels[0] = kKey;
  std::vector<uint8_t> bmp;
  const uint32_t stride = kWidth * 3;
  const uint32_t imageSize = stride * kHeight;
  bmp.push_back('B');
  bmp.push_back('M');
  Put32(bmp, 14 + 40 + imageSize);
  Put32(bmp, 0);
  Put32(bmp, 14 + 40);
  Put32(bmp, 40);
  Put32(bmp, kWidth);
  Put32(bmp, kHeight);
  Put16(bmp, 1);
  Put16(bmp, 24);
  Put32(bmp, 0);
  Put32(bmp, imageSize);
  Put32(bmp, 2835);
  Put32(bmp, 2835);
  Put32(bmp, 0);
  Put32(bmp, 0);
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = pixels[y * kWidth + x];
      bmp.push_back(static_cast<uint8_t>(p));
      bmp.push_back(static_cast<uint8_t>(p >> 8));
      bmp.push_back(static_cast<uint8_t>(p >> 16));
    }
  std::ofstream(argv[1], std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  std::ofstream src(argv[2], std::ios::binary);
  // The icons as their pixels, which need no image reader to register.
  const std::vector<uint32_t> icon = AppIcon(kIconSize);
  const std::vector<uint32_t> grepIcon = GrepIcon(kIconSize);
  src << "// Made by tools/make_editor_icons: the icon strip as bitmap resource 200, the application's\n"
         "// icon as icon resource 230 and the grep icon as icon resource 240.\n"
         "#include \"editor/shell/commands/editor_icon_strip.h\"\n\n#include <cstdint>\n#include <mutex>\n\n#include "
         "\"platform/draw/bitmap_resource.h\"\n#include \"platform/window/window.h\"\n\n"
         "namespace {\nconst unsigned char kStrip[] = {";
  for (size_t i = 0; i < bmp.size(); ++i) src << (i % 24 == 0 ? "\n" : "") << static_cast<int>(bmp[i]) << ",";
  const auto writePixels = [&src](const char* name, const std::vector<uint32_t>& pixels) {
    src << "\n};\nconst uint32_t " << name << "[] = {";
    for (size_t i = 0; i < pixels.size(); ++i) src << (i % 8 == 0 ? "\n" : "") << pixels[i] << "u,";
  };
  writePixels("kAppIcon", icon);
  writePixels("kGrepIcon", grepIcon);
  src << "\n};\n}  // namespace\n\nvoid RegisterEditorIconStrip() {\n  static std::once_flag once;\n"
         "  std::call_once(once, [] { platform::RegisterBitmapResource(200, kStrip); });\n}\n\n"
         "void RegisterEditorAppIcon() {\n  static std::once_flag once;\n"
         "  std::call_once(once, [] {\n    platform::RegisterIconPixels(\"#230\", "
      << kIconSize << ", " << kIconSize << ", kAppIcon);\n    platform::RegisterIconPixels(\"#240\", " << kIconSize
      << ", " << kIconSize << ", kGrepIcon);\n  });\n}\n";
  return src ? 0 : 1;
}
