// The height of a one-line menu bar, told without the toolkit's fonts. The toolkit would load the
// menu face and lay a title out to tell it: the face's file, its glyphs and a font search, some ten
// milliseconds that the first frame of a window with a menu bar would wait for. The face's own line
// metrics give the same height, with the style's room around a title.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/draw/freetype_font_engine.h"
#include "platform/window/gui_app.h"
#include "platform/window/presenter.h"

namespace platform {
namespace {

// A length of font units at a pixel size as the toolkit keeps it: in 64ths of a pixel, rounded.
int64_t Sixtyfourths(int units, double pixelSize, int unitsPerEm) {
  return std::llround(64.0 * units * pixelSize / unitsPerEm);
}

// The height the toolkit gives one line of text in the face at the pixel size: its ascent and
// descent, which come from the OS/2 table's typographic values when the table asks for them, else
// from its values for Windows, else from the horizontal header, added and rounded up.
std::optional<int> LineHeight(const FaceLineMetrics& m, double pixelSize) {
  int ascent = m.ascender, descent = -m.descender;
  if (m.hasOs2 && (m.typoAscender != 0 || m.typoDescender != 0)) {
    if (m.useTypoMetrics) {
      ascent = m.typoAscender;
      descent = -m.typoDescender;
    } else if (m.winAscent != 0 || m.winDescent != 0) {
      ascent = m.winAscent;
      descent = m.winDescent;
    }
  }
  const int64_t sum = Sixtyfourths(ascent, pixelSize, m.unitsPerEm) + Sixtyfourths(descent, pixelSize, m.unitsPerEm);
  if (sum <= 0) return std::nullopt;
  return static_cast<int>((sum + 63) / 64);
}

// The menu face's line height, when the face is one the font engine has a file of.
std::optional<int> MenuLineHeight() {
  const QFont font = QApplication::font("QMenuBar");
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || font.pointSizeF() <= 0) return std::nullopt;
  const std::string family = font.family().toStdString();
  FreeTypeFontEngine& engine = FreeTypeFontEngine::Instance();
  const ResolvedFace face = engine.Resolve(family);
  if (face.family != family) return std::nullopt;
  const std::optional<FaceLineMetrics> metrics = engine.LineMetrics(face);
  if (!metrics) return std::nullopt;
  // A point size becomes whole pixels at the screen's resolution, as the toolkit rounds it.
  const double dpi = std::round(screen->logicalDotsPerInchY());
  const double pixelSize = std::round(std::floor(font.pointSizeF() * dpi / 72 * 100 + 0.5) / 100);
  return LineHeight(*metrics, pixelSize);
}

int Measure() {
  EnsureGuiApp();
  if (const std::optional<int> line = MenuLineHeight()) {
    const QStyle* style = QApplication::style();
    const QStyleOptionMenuItem option;
    const int title = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, QSize(1, *line), nullptr).height();
    const int frame = style->pixelMetric(QStyle::PM_MenuBarPanelWidth) + style->pixelMetric(QStyle::PM_MenuBarVMargin);
    return title + 2 * frame;
  }
  // A face the engine cannot read: the toolkit lays a title out.
  QMenuBar bar;
  bar.addMenu(QStringLiteral("M"));
  return bar.sizeHint().height();
}

}  // namespace

int MenuBarHeight() {
  static const int height = Measure();
  return height;
}

}  // namespace platform
