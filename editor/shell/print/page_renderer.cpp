/*
 * Draws the paper, header, footer and body of a print layout by placing each byte of Shift-JIS
 * text in a cell and drawing glyphs rather than strings. DrawTextRun is the common step: it sorts
 * a run's characters into a half-width and a full-width GlyphBatch, each drawn with the raw font
 * Prepare made for the current scale, so Prepare must run before drawing at a new scale. DrawBand
 * lays out the three header or footer texts, and DrawBody pulls numbered display lines from the
 * caller's source column by column.
 */
#include "editor/shell/print/page_renderer.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "platform/dialog/font_dialog.h"
#include "platform/text/sjis.h"

// Rounded to the nearest pixel with y flipped: with scale 0.5, x0 10 and y0 800, paper (100, 200)
// lands on (60, 700).
int PageMapping::X(int x) const { return static_cast<int>(std::lround(x0 + x * scale)); }
int PageMapping::Y(int y) const { return static_cast<int>(std::lround(y0 - y * scale)); }

namespace {

QString FamilyOf(const char* face, size_t size) {
  // The face field may fill its array with no terminator, so its length is bounded by the array
  // size.
  return QString::fromStdString(platform::FontFamilyOfFace(std::string(face, strnlen(face, size))));
}

QRawFont RawFontOf(const QString& family, double pixelSize) {
  QFont font(family);
  // The toolkit font takes a whole pixel size of at least 1; the raw font then gets the exact
  // fractional size.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setStyleStrategy(QFont::PreferAntialias);
  QRawFont raw = QRawFont::fromFont(font);
  if (raw.isValid()) raw.setPixelSize(pixelSize);
  return raw;
}

// The glyphs of one face on one baseline, drawn in one go.
struct GlyphBatch {
  std::vector<QChar> chars;
  std::vector<QPointF> positions;

  void Add(char32_t cp, QPointF at) {
    // Each glyph is one UTF-16 unit here, so code points beyond 0xFFFF and zero are dropped with
    // their position.
    if (cp > 0xFFFF || cp == 0) return;
    chars.push_back(QChar(static_cast<char16_t>(cp)));
    positions.push_back(at);
  }
  void Draw(QPainter& painter, const QRawFont& font) {
    if (chars.empty() || !font.isValid()) return;
    QList<quint32> glyphs(static_cast<qsizetype>(chars.size()));
    int count = static_cast<int>(glyphs.size());
    if (!font.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &count)) return;
    // The font may map fewer characters than given; only that many glyphs and their first
    // positions are drawn.
    glyphs.resize(count);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(QList<QPointF>(positions.begin(), positions.begin() + count));
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
};

// The text of a display line without its line end (a CR or LF, and one more before it).
std::string_view WithoutLineEnd(std::string_view text) {
  // At most two trailing bytes go, each a CR or LF: "ab" with CR LF gives "ab", as does "ab" with
  // two LFs.
  for (int i = 0; i < 2 && !text.empty() && (text.back() == '\r' || text.back() == '\n'); ++i) text.remove_suffix(1);
  return text;
}

}  // namespace

CPageRenderer::CPageRenderer(const PrintLayout& layout, int tabWidth)
    : m_layout(layout),
      m_tabWidth(tabWidth < 1 ? 1 : tabWidth),
      m_halfFamily(FamilyOf(m_layout.setting.szFF, sizeof m_layout.setting.szFF)),
      m_fullFamily(FamilyOf(m_layout.setting.szFFZ, sizeof m_layout.setting.szFFZ)) {}

void CPageRenderer::Prepare(double scale) {
  // The faces are remade only for a new scale or when either is not valid.
  if (scale == m_scale && m_half.isValid() && m_full.isValid()) return;
  m_scale = scale;
  const double pixels = m_layout.setting.nFontHeight * scale;
  m_half = RawFontOf(m_halfFamily, pixels);
  m_full = RawFontOf(m_fullFamily, pixels);
}

void CPageRenderer::DrawPaper(QPainter& painter, const PageMapping& map) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int left = map.X(0), top = map.Y(0);
  const int right = map.X(m_layout.paperWidth + 1), bottom = map.Y(-(m_layout.paperHeight + 1));
  painter.fillRect(QRect(left, top, right - left, bottom - top), Qt::white);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  const int fl = map.X(m_layout.FrameLeft()), ft = map.Y(m_layout.FrameTop());
  const int fr = map.X(m_layout.FrameRight()), fb = map.Y(m_layout.FrameBottom());
  painter.setPen(QPen(QColor(127, 127, 127), 0));
  painter.drawRect(QRect(fl, ft, fr - fl - 1, fb - ft - 1));
  painter.restore();
}

void CPageRenderer::DrawTextRun(QPainter& painter, const PageMapping& map, int x, int lineTop,
                                std::string_view text) const {
  const int cell = m_layout.setting.nFontWidth;
  const double baseline = map.y0 - (lineTop - m_layout.setting.nFontHeight) * map.scale;
  GlyphBatch half, full;
  int k = 0;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const double at = map.x0 + (x + k * cell) * map.scale;
    // A lead byte with a byte after it is one double-byte character over two cells; a lead byte
    // ending the run is drawn as a single byte.
    if (platform::IsSjisLead(byte) && i + 1 < text.size()) {
      const uint16_t code = static_cast<uint16_t>(byte << 8 | static_cast<unsigned char>(text[i + 1]));
      full.Add(platform::SjisCodeToUnicode(code), QPointF(at, baseline));
      k += 2;
      i += 2;
      continue;
    }
    if (byte == '\t') {
      // A tab moves to the next multiple of the tab width, always at least one cell: with width 4,
      // cell 5 goes to 8 and cell 8 to 12.
      k = (k / m_tabWidth + 1) * m_tabWidth;
    } else {
      // Blanks and control bytes leave their cell empty.
      if (byte > 0x20 && byte != 0x7F) half.Add(platform::SjisCodeToUnicode(byte), QPointF(at, baseline));
      ++k;
    }
    ++i;
  }
  half.Draw(painter, m_half);
  full.Draw(painter, m_full);
}

void CPageRenderer::DrawBand(QPainter& painter, const PageMapping& map, int lineTop,
                             const std::string_view (&texts)[3]) const {
  const int left = m_layout.FrameLeft() + 5;
  const int right = m_layout.FrameRight() - 5;
  const int cell = m_layout.setting.nFontWidth;
  DrawTextRun(painter, map, left, lineTop, texts[0]);
  // Centred and right-aligned by byte count times cell width: with left 100, right 900 and cell
  // 20, a 10-byte centre text starts at (1000 - 200) / 2 = 400.
  DrawTextRun(painter, map, (left + right - static_cast<int>(texts[1].size()) * cell) / 2, lineTop, texts[1]);
  DrawTextRun(painter, map, right - static_cast<int>(texts[2].size()) * cell, lineTop, texts[2]);
}

void CPageRenderer::DrawHeader(QPainter& painter, const PageMapping& map, const std::string_view (&texts)[3]) const {
  DrawBand(painter, map, m_layout.FrameTop() - 5, texts);
}

void CPageRenderer::DrawFooter(QPainter& painter, const PageMapping& map, const std::string_view (&texts)[3]) const {
  // The line top is nFontHeight above the baseline, so the footer's baseline lands at
  // FrameBottom() + 5.
  DrawBand(painter, map, m_layout.FrameBottom() + 5 + m_layout.setting.nFontHeight, texts);
}

void CPageRenderer::DrawBody(QPainter& painter, const PageMapping& map, int page, const PrintLineSource& lines,
                             const LineNumberStyle& numbers, const std::function<bool()>& pump) const {
  const PrintSettings& s = m_layout.setting;
  const int cells = m_layout.lineNumberCells;
  for (int c = 0; c < s.nColumns; ++c) {
    for (int i = 0; i < m_layout.linesPerColumn; ++i) {
      if (pump && !pump()) return;
      const int n = i + m_layout.linesPerColumn * (c + page * s.nColumns);
      PrintLine line;
      // A missing line ends only this column; the next column tries its own later indexes.
      if (!lines(n, &line)) break;
      const int left = m_layout.ColumnLeft(c);
      const int top = m_layout.LineTop(i);
      if (cells > 0) {
        char number[32];
        if (numbers.countDocumentLines) {
          if (line.firstPiece) {
            std::snprintf(number, sizeof number, "%d", line.docLine + 1);
          } else {
            std::snprintf(number, sizeof number, " ");
          }
        } else {
          std::snprintf(number, sizeof number, "%d", n + 1);
        }
        std::string text = number;
        text += numbers.separator == 2 ? numbers.terminator : ' ';
        // Right-aligned in the number cells: with 5 cells, "12:" starts two cells in.
        DrawTextRun(painter, map, left + s.nFontWidth * (cells - static_cast<int>(text.size())), top, text);
        if (numbers.separator == 1) {
          // The rule sits half a cell left of where the text starts and spans one line height.
          const int x = map.X(left + s.nFontWidth * cells - s.nFontWidth / 2);
          painter.save();
          painter.setRenderHint(QPainter::Antialiasing, false);
          painter.setPen(QPen(Qt::black, 0));
          painter.drawLine(x, map.Y(top), x, map.Y(top - m_layout.LineHeight()));
          painter.restore();
        }
      }
      DrawTextRun(painter, map, left + s.nFontWidth * cells, top, WithoutLineEnd(line.text));
    }
  }
}
