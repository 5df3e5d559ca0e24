// Draws the pages of a print layout through a QPainter, on any device: the preview's image or a
// printer. Every byte is one cell nFontWidth wide; single-byte text takes the half-width face,
// double-byte text the full-width face, both one line high; each glyph sits in its cell, with its
// baseline nFontHeight below the line's top. The paper's 0.1 mm (y upward) map to device pixels
// through a PageMapping.
#pragma once

#include <QRawFont>
#include <QString>
#include <functional>
#include <string_view>

#include "editor/shell/print/print_layout.h"

class QPainter;

// Paper point (x, y) in 0.1 mm lands on device pixel (x0 + x * scale, y0 - y * scale).
struct PageMapping {
  double scale = 1.0;
  double x0 = 0.0;
  double y0 = 0.0;
  int X(int x) const;
  int Y(int y) const;
};

// One display line of the print layout.
struct PrintLine {
  std::string_view text;  // with its line end, if any
  int docLine = 0;        // index of its document line
  bool firstPiece = true; // the first display line of its document line
};
// Fills the line of that index; false when there is none.
using PrintLineSource = std::function<bool(int index, PrintLine* line)>;

// How line numbers read (from the file type).
struct LineNumberStyle {
  bool countDocumentLines = true;
  int separator = 0;  // 1 a vertical line, 2 the terminator character, else a blank
  char terminator = ':';
};

class CPageRenderer {
 public:
  // The layout is copied; the tab width is the document's.
  CPageRenderer(const PrintLayout& layout, int tabWidth);

  // Realises both faces at the mapping's scale (a face that is not installed keeps its name and
  // size, and the toolkit's substitute draws it).
  void Prepare(double scale);

  // The white paper with its black edge and the grey margin frame.
  void DrawPaper(QPainter& painter, const PageMapping& map) const;
  // The three header or footer templates, already expanded.
  void DrawHeader(QPainter& painter, const PageMapping& map, const std::string_view (&texts)[3]) const;
  void DrawFooter(QPainter& painter, const PageMapping& map, const std::string_view (&texts)[3]) const;
  // The body of page p. The pump runs before each line and stops the page when it says false.
  void DrawBody(QPainter& painter, const PageMapping& map, int page, const PrintLineSource& lines,
                const LineNumberStyle& numbers, const std::function<bool()>& pump = {}) const;
  // A run of Shift-JIS text whose first cell starts at x, on the line whose top is lineTop.
  void DrawTextRun(QPainter& painter, const PageMapping& map, int x, int lineTop, std::string_view text) const;

  const PrintLayout& Layout() const { return m_layout; }

 private:
  void DrawBand(QPainter& painter, const PageMapping& map, int lineTop, const std::string_view (&texts)[3]) const;

  PrintLayout m_layout;
  int m_tabWidth;
  // The families that draw the two faces, found once; the fonts are made again only for another
  // scale.
  QString m_halfFamily;
  QString m_fullFamily;
  double m_scale = 0.0;
  QRawFont m_half;
  QRawFont m_full;
};
