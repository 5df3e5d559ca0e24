// The page layout's numbers: characters per line and lines per column, the page count at its
// boundary, the clamps of numbers from a file, and the layouts that have no pages.
#include "editor/shell/print/print_layout.h"

#include <gtest/gtest.h>

#include "editor/foundation/settings/share_data.h"

namespace {

// Builds a whole default settings record and returns a copy of its first slot, so each test can
// change its own copy without touching any other.
PrintSettings Defaults() {
  auto record = std::make_unique<SharedSettings>();
  CShareData::SetDefaultPrintSettings(*record);
  return record->PrintSettingList[0];
}

TEST(PrintLayoutTest, TheNumbersOfAnA4Page) {
  struct Case {
    const char* name;
    int columns;
    int lineNumberCells;
    int chars;
    int lines;
  } cases[] = {
      {"one column", 1, 0, 150, 82},
      {"two columns, 7 mm gap, 4 line-number cells", 2, 4, 68, 82},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintSettings s = Defaults();
    s.nColumns = c.columns;
    // Paper sizes are in tenths of a millimetre, so 2100 × 2970 is A4. For two columns, the
    // frame's 1800 minus a 70 gap leaves 865 per column; at the default font width of 12 that is
    // 72 cells, and 4 of them go to line numbers, leaving 68.
    const PrintLayout layout = MakePrintLayout(s, 2100, 2970, c.lineNumberCells);
    EXPECT_EQ(layout.charsPerLine, c.chars);
    EXPECT_EQ(layout.linesPerColumn, c.lines);
    EXPECT_TRUE(layout.Fits());
  }
  // The figures for one column agree with the layout's 150 and 82.
  const PrintFigures figures = ComputePrintFigures(Defaults(), 2100, 2970);
  EXPECT_EQ(figures.charsPerLine, 150);
  EXPECT_EQ(figures.linesPerPage, 82);
}

TEST(PrintLayoutTest, PageCountAtTheBoundary) {
  const PrintLayout layout = MakePrintLayout(Defaults(), 2100, 2970, 0);
  EXPECT_EQ(layout.PageCount(0), 0);
  EXPECT_EQ(layout.PageCount(1), 1);
  // With one column a page holds exactly linesPerColumn (82) lines, so 82 lines make one page and
  // the 83rd starts a second.
  EXPECT_EQ(layout.PageCount(82), 1);
  EXPECT_EQ(layout.PageCount(83), 2);
  EXPECT_EQ(layout.PageCount(5 * 82), 5);
  PrintSettings two = Defaults();
  two.nColumns = 2;
  const PrintLayout columns = MakePrintLayout(two, 2100, 2970, 0);
  // Two columns double a page's capacity to 2 × 82 = 164 lines.
  EXPECT_EQ(columns.PageCount(164), 1);
  EXPECT_EQ(columns.PageCount(165), 2);
}

TEST(PrintLayoutTest, NumbersFromAFileAreClampedBeforeAnyDivision) {
  PrintSettings s = Defaults();
  s.nFontWidth = 0;
  s.nFontHeight = 0;
  s.nColumns = 0;
  s.nColumnGap = -5;
  s.nLineSpacing = 1000;
  s.nMarginTop = -1;
  s.nMarginBottom = 9999;
  s.nMarginLeft = 600;
  s.nMarginRight = -600;
  // Each field is held to its own range: width 7 to 100, columns 1 to 4, gap at least 0, spacing
  // at most 150, and margins 0 to 500.
  const PrintSettings c = ClampPrintSetting(s);
  EXPECT_EQ(c.nFontWidth, 7);
  EXPECT_EQ(c.nFontHeight, 14);
  EXPECT_EQ(c.nColumns, 1);
  EXPECT_EQ(c.nColumnGap, 0);
  EXPECT_EQ(c.nLineSpacing, 150);
  EXPECT_EQ(c.nMarginTop, 0);
  // A height is not clamped on its own; it becomes twice the clamped width, so a width of 0 gives
  // 7 and a height of 14.
  EXPECT_EQ(c.nMarginBottom, 500);
  EXPECT_EQ(c.nMarginLeft, 500);
  EXPECT_EQ(c.nMarginRight, 0);
  s.nColumns = 9;
  s.nFontWidth = 1000;
  s.nFontHeight = 1000;
  EXPECT_EQ(ClampPrintSetting(s).nColumns, 4);
  EXPECT_EQ(ClampPrintSetting(s).nFontWidth, 100);
  // The height of 1000 gives 200, twice the width once that width is capped at 100.
  EXPECT_EQ(ClampPrintSetting(s).nFontHeight, 200);
  // The layout itself never divides by what the file held.
  const PrintLayout layout = MakePrintLayout(s, 2100, 2970, 0);
  // The settings passed in still hold 9 columns, so the 4 shows that MakePrintLayout clamps its
  // own copy.
  EXPECT_EQ(layout.setting.nColumns, 4);
}

TEST(PrintLayoutTest, LayoutsWithoutRoomHaveNoPages) {
  struct Case {
    const char* name;
    int paperWidth, paperHeight;
    int fontWidth, margins, columns;
  } cases[] = {
      // C6 paper, 50 mm margins, a 10 mm font: characters and lines go below zero.
      {"C6, 50 mm margins, 10 mm font", 1140, 1620, 100, 500, 1},
      {"fewer than 10 characters a line", 1140, 1620, 100, 100, 1},
      {"four columns of a wide font", 2100, 2970, 100, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintSettings s = Defaults();
    s.nFontWidth = c.fontWidth;
    // The height is kept at twice the width, the same ratio the clamp enforces.
    s.nFontHeight = 2 * c.fontWidth;
    s.nMarginTop = s.nMarginBottom = s.nMarginLeft = s.nMarginRight = c.margins;
    s.nColumns = c.columns;
    const PrintLayout layout = MakePrintLayout(s, c.paperWidth, c.paperHeight, 0);
    EXPECT_FALSE(layout.Fits());
    // A layout that does not fit reports no pages at all, however many lines the document has.
    EXPECT_EQ(layout.PageCount(1000), 0);
  }
}

TEST(PrintLayoutTest, GeometryOfTheFrameAndTheBody) {
  const PrintLayout layout = MakePrintLayout(Defaults(), 2100, 2970, 0);
  EXPECT_EQ(layout.FrameLeft(), 200);
  // The y coordinate grows negative downwards from the paper's top edge, so −100 puts the frame
  // 100 below it. With FrameLeft at 200 and FrameRight at 2000, the horizontal margins are 200 and
  // 100.
  EXPECT_EQ(layout.FrameTop(), -100);
  EXPECT_EQ(layout.FrameRight(), 2000);
  EXPECT_EQ(layout.FrameBottom(), -2770);
  EXPECT_EQ(layout.LineHeight(), 31);
  // The text body begins two line heights below the frame top: −100 − 2 × 31 = −162.
  EXPECT_EQ(layout.BodyTop(), -162);
  EXPECT_EQ(layout.LineTop(3), -162 - 93);
  EXPECT_EQ(layout.ColumnLeft(0), 200);
}

}  // namespace
