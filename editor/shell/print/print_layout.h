// The page layout of a print setting, without a window: the setting's numbers brought into the
// dialog's ranges, characters per line and lines per column, the page count, and where the
// margin frame, the header and footer box, the columns and the lines lie on the paper.
//
// Units are 0.1 mm with y growing upward and the paper's top left corner at (0, 0), so points on
// the paper have y <= 0.
#pragma once

#include "editor/foundation/settings/shared_settings.h"

// The wrap manager's least width: a layout of fewer characters a line has no pages.
constexpr int kMinPrintCharsPerLine = 10;

// A copy of the setting with every number within the dialog's ranges: font width 7-100, height
// 14-200, columns 1-4, gap 0-300, margins 0-500, spacing 0-150. A setting read from a file may
// hold anything, and the layout divides by these numbers.
PrintSettings ClampPrintSetting(const PrintSettings& setting);

struct PrintLayout {
  PrintSettings setting{};  // clamped
  int paperWidth = 0;       // as oriented
  int paperHeight = 0;
  int lineNumberCells = 0;
  int charsPerLine = 0;  // of one column
  int linesPerColumn = 0;

  // Whether pages can be laid out at all.
  bool Fits() const { return charsPerLine >= kMinPrintCharsPerLine && linesPerColumn >= 1; }
  int LineHeight() const { return setting.nFontHeight + setting.nFontHeight * setting.nLineSpacing / 100; }
  int LinesPerPage() const { return linesPerColumn * setting.nColumns; }
  // Pages for that many display lines; 0 when the layout does not fit.
  int PageCount(int displayLines) const;

  // The margin frame: left, top, right, bottom.
  int FrameLeft() const { return setting.nMarginLeft; }
  int FrameTop() const { return -setting.nMarginTop; }
  int FrameRight() const { return paperWidth - setting.nMarginRight; }
  int FrameBottom() const { return setting.nMarginBottom - paperHeight; }
  // The top of the body's first line, and each column's left edge.
  int BodyTop() const { return -(setting.nMarginTop + 2 * LineHeight()); }
  int ColumnLeft(int column) const {
    return setting.nMarginLeft +
           column * (setting.nFontWidth * (charsPerLine + lineNumberCells) + setting.nColumnGap);
  }
  int LineTop(int line) const { return BodyTop() - line * LineHeight(); }
};

// Lays the setting out on paper of that size (as oriented) with that many line-number cells.
PrintLayout MakePrintLayout(const PrintSettings& setting, int paperWidth, int paperHeight, int lineNumberCells);

// What the settings dialog shows for a setting on a paper: characters per line and lines per page
// without line numbers.
struct PrintFigures {
  int charsPerLine;
  int linesPerPage;
};
PrintFigures ComputePrintFigures(const PrintSettings& setting, int paperWidth, int paperHeight);
