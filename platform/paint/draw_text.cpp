// Text laid out in a rectangle: lines at line breaks and, when asked, at the rectangle's right edge.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/paint/dc_text.h"
#include "platform/draw/text_out.h"

namespace platform {
namespace {

// One laid-out line: the byte range [begin, end) into the text, without its line break or the
// spaces at a wrap, and its width in pixels from the line's left edge.
struct Line {
  size_t begin;
  size_t end;
  int width;
};

// Splits the text into Lines and draws them. It keeps a reference to the font and a view of the
// text, so both must outlive it, and every Line indexes into that same text.
class Layout {
 public:
  Layout(const Font& font, std::string_view text, UINT format) : m_font(font), m_text(text), m_format(format) {
    // A tab stop is eight widths of "x"; for example, an "x" 7 pixels wide gives stops every 56
    // pixels.
    m_tabWidth = 8 * MeasureTextLine(font, "x").cx;
    // When "x" measures 0 or less, eight times half the cell height (at least 1) is used, so the
    // division in advance never sees zero.
    if (m_tabWidth <= 0) m_tabWidth = 8 * std::max(1, font.Metrics().cell.height / 2);
  }

  size_t charSize(size_t i) const {
    // A lead byte as the very last byte has no trail byte, so it counts as one byte and the
    // scanning loops still end.
    if (IsSjisLead(static_cast<unsigned char>(m_text[i]))) return i + 1 < m_text.size() ? 2 : 1;
    return 1;
  }
  bool expandsTab(size_t i) const { return (m_format & DT_EXPANDTABS) && m_text[i] == '\t'; }
  // Where the pen stands after the character at i, from pen.
  int advance(size_t i, size_t size, int pen) const {
    // With stops of 56, a pen at 60 goes to (60/56+1)*56 = 112, and a pen already on a stop, 56,
    // also moves on to 112.
    if (expandsTab(i)) return (pen / m_tabWidth + 1) * m_tabWidth;
    // A lead byte alone at the end is no character.
    if (size == 1 && IsSjisLead(static_cast<unsigned char>(m_text[i]))) return pen;
    return pen + MeasureTextLine(m_font, m_text.substr(i, size)).cx;
  }

  std::vector<Line> lines(int maxWidth) const {
    std::vector<Line> out;
    size_t start = 0;
    while (start < m_text.size()) {
      size_t end = start;
      while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n') ++end;
      // paragraph runs once for each stretch between breaks, even an empty one, so "a\n\nb" gives
      // three lines.
      paragraph(start, end, maxWidth, out);
      // CR LF counts as one break, and CR or LF alone each end a line. A break at the very end
      // leaves start at the size, so it adds no line.
      if (end < m_text.size() && m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n') ++end;
      start = end + 1;
    }
    return out;
  }

  // Draws a line with its left edge at x: the runs between tabs, each where its pen stands.
  void draw(const PixelBuffer& target, const RECT& clip, const Line& line, int x, int y, const TextColors& colors) const {
    int pen = 0;
    size_t run = line.begin;
    int runPen = 0;
    for (size_t i = line.begin; i < line.end;) {
      const size_t size = charSize(i);
      // A tab ends the current run: the bytes since the last tab are drawn at the pen where they
      // began. The tab itself is never drawn; it only moves the pen to the next stop.
      if (expandsTab(i)) {
        DrawTextLine(target, &clip, m_font, x + runPen, y, m_text.substr(run, i - run), colors);
        pen = advance(i, size, pen);
        run = i + size;
        runPen = pen;
      } else {
        pen = advance(i, size, pen);
      }
      i += size;
    }
    // Draws the last run: everything after the final tab, or the whole line when it holds no tab.
    DrawTextLine(target, &clip, m_font, x + runPen, y, m_text.substr(run, line.end - run), colors);
  }

 private:
  void paragraph(size_t begin, size_t end, int maxWidth, std::vector<Line>& out) const {
    // Without DT_WORDBREAK the wrap test never fires, so each paragraph becomes one Line however
    // wide it is.
    const bool wrap = (m_format & DT_WORDBREAK) != 0;
    size_t lineStart = begin;
    int pen = 0;
    // The last place the line may end, its width there, and where the next line would start.
    size_t breakEnd = begin, resume = begin;
    int breakWidth = 0;
    size_t i = begin;
    while (i < end) {
      const size_t size = charSize(i);
      if (m_text[i] == ' ') {
        // A space at the start of a line gives no break point, so a split never produces an empty
        // line.
        if (i > lineStart) {
          breakEnd = i;
          breakWidth = pen;
        }
        // Spaces never push a line over: they go with the break.
        while (i < end && m_text[i] == ' ') pen = advance(i, 1, pen), ++i;
        // resume points past the whole run of spaces, so the spaces between breakEnd and resume
        // are dropped when the line is split there.
        resume = i;
        continue;
      }
      // The boundary before a double-byte character is a break point, so such text can wrap
      // between any two characters.
      if (size == 2 && i > lineStart) {
        breakEnd = resume = i;
        breakWidth = pen;
      }
      const int next = advance(i, size, pen);
      // A split needs a break point after lineStart. Otherwise the character stays even past the
      // edge. For example, with maxWidth 100 and 20-pixel letters, "aaa bbb" splits at the second
      // b (next 120) into "aaa" of width 60, and "bbb" starts the next line.
      if (wrap && next > maxWidth && breakEnd > lineStart) {
        out.push_back(Line{lineStart, breakEnd, breakWidth});
        lineStart = i = resume;
        while (lineStart < end && m_text[lineStart] == ' ') ++lineStart;
        // Scanning restarts at the new line's first non-space byte with pen and break width reset,
        // so the characters after the break are measured again from the left edge.
        i = breakEnd = resume = lineStart;
        pen = breakWidth = 0;
        continue;
      }
      pen = next;
      i += size;
      // The boundary after a double-byte character is a break point too.
      if (size == 2) {
        breakEnd = resume = i;
        breakWidth = pen;
      }
    }
    // The rest of the paragraph, possibly empty, is always added as the last line.
    out.push_back(Line{lineStart, end, pen});
  }

  const Font& m_font;
  std::string_view m_text;
  UINT m_format;
  int m_tabWidth;
};

}  // namespace

int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  if (!dc || !dc->TextState().font || !text || !rect) return 0;
  // A negative length reads up to the terminating NUL.
  const std::string_view all(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
  const Font& font = *dc->TextState().font;
  const Layout layout(font, all, format);
  // The rectangle's width is the wrap width; with DT_CALCRECT the incoming right edge still
  // decides where lines break.
  const std::vector<Line> lines = layout.lines(rect->right - rect->left);
  const int lineHeight = font.Metrics().cell.height;
  // Every line counts at the cell height, whether it is drawn or cut off.
  const int height = static_cast<int>(lines.size()) * lineHeight;
  // DT_CALCRECT returns before the bitmap is checked, so it works on a dc with no bitmap.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  const Bitmap* bitmap = dc->GetBitmap();
  if (!bitmap || bitmap->BitCount() != 32) return 0;
  const PixelBuffer target{reinterpret_cast<uint32_t*>(bitmap->Row(0)), bitmap->Width(), bitmap->Height(),
                           bitmap->TopDown() ? bitmap->Pitch() : -bitmap->Pitch()};
  RECT clip;
  const RECT output = dc->GetOutputRect();
  // When rect and the output rectangle do not overlap, nothing is drawn, but the text's height is
  // still returned.
  if (!IntersectRect(&clip, rect, &output)) return height;
  const DCTextState& state = dc->TextState();
  const TextColors colors{state.textColor, state.bkColor, state.bkMode == OPAQUE};
  int y = rect->top;
  for (const Line& line : lines) {
    // Lines that start at or below the clip bottom are skipped; a line above clip.top is still
    // passed on and cut by the clip.
    if (y >= clip.bottom) break;
    layout.draw(target, clip, line, rect->left, y, colors);
    y += lineHeight;
  }
  return height;
}

}  // namespace platform
