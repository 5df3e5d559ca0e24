/*
 * Turns a print setting and a paper size into layout numbers. MakePrintLayout clamps the setting
 * first, so that its divisors are never zero. It then derives characters per column line and lines
 * per column, and PageCount works from those two. ComputePrintFigures calls MakePrintLayout with
 * zero number cells.
 */
#include "editor/shell/print/print_layout.h"

#include <algorithm>

PrintSettings ClampPrintSetting(const PrintSettings& setting) {
  PrintSettings s = setting;
  s.nFontWidth = std::clamp(s.nFontWidth, 7, 100);
  s.nFontHeight = std::clamp(s.nFontHeight, 14, 200);
  s.nColumns = std::clamp(s.nColumns, 1, 4);
  s.nColumnGap = std::clamp(s.nColumnGap, 0, 300);
  s.nLineSpacing = std::clamp(s.nLineSpacing, 0, 150);
  s.nMarginTop = std::clamp(s.nMarginTop, 0, 500);
  s.nMarginBottom = std::clamp(s.nMarginBottom, 0, 500);
  s.nMarginLeft = std::clamp(s.nMarginLeft, 0, 500);
  s.nMarginRight = std::clamp(s.nMarginRight, 0, 500);
  return s;
}

int PrintLayout::PageCount(int displayLines) const {
  if (!Fits() || displayLines <= 0) return 0;
  const int perPage = LinesPerPage();
  // Rounds up: 130 lines at 60 a page give 2 + 1 = 3 pages.
  return displayLines / perPage + (displayLines % perPage != 0 ? 1 : 0);
}

PrintLayout MakePrintLayout(const PrintSettings& setting, int paperWidth, int paperHeight, int lineNumberCells) {
  PrintLayout layout;
  layout.setting = ClampPrintSetting(setting);
  layout.paperWidth = paperWidth;
  layout.paperHeight = paperHeight;
  layout.lineNumberCells = std::max(0, lineNumberCells);
  const PrintSettings& s = layout.setting;
  // Width left after margins, column gaps and every column's number cells is split into
  // characters, then into columns; e.g. 2100 wide, margins 100 and 100, font width 10, one column,
  // no cells: (2100 - 200) / 10 / 1 = 190.
  layout.charsPerLine = (paperWidth - (s.nColumns - 1) * s.nColumnGap - s.nFontWidth * s.nColumns * layout.lineNumberCells -
                         s.nMarginRight - s.nMarginLeft) /
                        s.nFontWidth / s.nColumns;
  layout.linesPerColumn = (paperHeight - s.nMarginBottom - s.nMarginTop) / layout.LineHeight() - 4;
  return layout;
}

PrintFigures ComputePrintFigures(const PrintSettings& setting, int paperWidth, int paperHeight) {
  const PrintLayout layout = MakePrintLayout(setting, paperWidth, paperHeight, 0);
  // Zero cells, so the figures leave line numbers out.
  return {layout.charsPerLine, layout.linesPerColumn};
}
