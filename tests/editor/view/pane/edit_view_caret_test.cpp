/*
 * Drives a CEditView shown by PaneGridFixture through caret placement by pixel, vertical moves,
 * clamping to the text end, scrolling, partner panes, caret shapes and column/offset conversions,
 * and checks its public members after each call. Show lays the text out with a row count, a column
 * count, a tab width and a wrap width in that order, as the scroll limits below bear out: 20 rows,
 * 30 columns and wrap 200 give a last left column of 200 - 30 = 170. Pixels come from kLeft, kTop,
 * kCell, kRow or from XOf and YOf, so cases are written in columns and lines. The loop tests call
 * Show again in each case, so no case inherits an earlier layout.
 */
#include <ostream>
#include <string>
#include <vector>

#include "pane_grid_fixture.h"
#include "platform/window/scroll_bar.h"
#include "platform/text/sjis_literal.h"

namespace {

using namespace pane_grid;
using CaretTest = PaneGridFixture;

// "abcd" 0-3, a kanji 4-5, "xy" 6-7, a tab 8-11 (tab width 4), "z" 12.
std::string ClickLine() { return std::string("abcd") + "漢"_sj + "xy\tz\r\n"; }

// One click case: x may be negative to land left of the text area or outside the pane, and boxDrag
// turns on both selection flags so the click acts as part of a box drag.
struct PointCase {
  const char* name;
  int x;  // pixels from the text area's left edge
  int line;
  bool freeCursor;
  int wantColumn;
  int wantLine;
  bool boxDrag = false;
};

// Lets gtest name a failing case by its name field alone.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class MoveCursorToPointTest : public CaretTest, public testing::WithParamInterface<PointCase> {};

TEST_P(MoveCursorToPointTest, PutsTheCaretOnTheNearestCharacterEdge) {
  const PointCase& c = GetParam();
  Show(ClickLine() + "short\r\nlast", 20, 60);
  common().bIsFreeCursorMode = c.freeCursor;
  view->m_bBeginSelect = view->m_bBeginBoxSelect = c.boxDrag;
  // The x is shifted by kLeft because the cases measure from the text area, not from the pane.
  view->MoveCursorToPoint(kLeft + c.x, YOf(c.line));
  EXPECT_EQ(view->m_nCaretPosX, c.wantColumn);
  EXPECT_EQ(view->m_nCaretPosY, c.wantLine);
  // The click also stores the preferred column that later vertical moves go back to.
  EXPECT_EQ(view->m_nCaretPosX_Prev, c.wantColumn);
}

// Every x adds kMid so it lands inside a cell: 5 * kCell + kMid is the right half of the kanji at
// 4-5 and goes to 6, while 2 * kCell + kMid stays at 2.
constexpr int kMid = 5;  // the middle of a cell
INSTANTIATE_TEST_SUITE_P(Points, MoveCursorToPointTest,
                         testing::Values(PointCase{"OnASingleByte", 2 * kCell + kMid, 0, false, 2, 0},
                                         PointCase{"LeftHalfOfADoubleByte", 4 * kCell + kMid, 0, false, 4, 0},
                                         PointCase{"RightHalfOfADoubleByte", 5 * kCell + kMid, 0, false, 6, 0},
                                         PointCase{"TabFirstColumn", 8 * kCell + kMid, 0, false, 8, 0},
                                         PointCase{"TabAtNineGoesBefore", 9 * kCell + kMid, 0, false, 8, 0},
                                         PointCase{"TabAtTenGoesAfter", 10 * kCell + kMid, 0, false, 12, 0},
                                         PointCase{"TabLastColumn", 11 * kCell + kMid, 0, false, 12, 0},
                                         PointCase{"LeftOfTheTextArea", -kLeft + 2, 1, false, 0, 1},
                                         PointCase{"FarLeftOfThePane", -500, 1, false, 0, 1},
                                         PointCase{"PastALineEnd", 30 * kCell + kMid, 1, false, 5, 1},
                                         PointCase{"PastALineEndFreeCursor", 30 * kCell + kMid, 1, true, 30, 1},
                                         PointCase{"PastALineEndInABoxDrag", 30 * kCell + kMid, 1, false, 30, 1, true},
                                         PointCase{"PastTheLastLineWithoutEnd", 30 * kCell + kMid, 2, true, 4, 2},
                                         PointCase{"BelowTheText", 3 * kCell + kMid, 9, false, 4, 2}),
                         [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(CaretTest, PointAboveTheTextAreaTakesTheTopLine) {
  Show(ClickLine() + "short\r\n", 20, 60);
  view->MoveCursorToPoint(kLeft + 2 * kCell, kTop - 15);
  EXPECT_EQ(view->m_nCaretPosY, 0);
  EXPECT_EQ(view->m_nCaretPosX, 2);
}

TEST_F(CaretTest, VerticalMovesKeepThePreferredColumn) {
  // Lines are "abcdefgh", "ab", four kanji over columns 0-7 and "abcdefgh" again.
  Show(std::string("abcdefgh\r\nab\r\n") + "漢字漢字"_sj + "\r\nabcdefgh\r\n", 20, 60);
  view->MoveCursorToPoint(XOf(5), YOf(0));
  ASSERT_EQ(view->m_nCaretPosX, 5);
  // From preferred column 5 the caret stops at 2, the end of "ab".
  view->MoveCursorVertically(1, false);
  EXPECT_EQ(view->m_nCaretPosX, 2) << "a short line ends the move at its end";
  EXPECT_EQ(view->m_nCaretPosY, 1);
  // Column 5 is the trail half of the kanji at 4-5, so the caret snaps to 4.
  view->MoveCursorVertically(1, false);
  EXPECT_EQ(view->m_nCaretPosX, 4) << "column 5 is the second half of a kanji: its start";
  view->MoveCursorVertically(1, false);
  EXPECT_EQ(view->m_nCaretPosX, 5) << "back on a long line, the preferred column again";
  EXPECT_EQ(view->m_nCaretPosY, 3);
  EXPECT_EQ(view->m_nCaretPosX_Prev, 5);
  view->MoveCursorVertically(-3, false);
  EXPECT_EQ(view->m_nCaretPosY, 0);
  EXPECT_EQ(view->m_nCaretPosX, 5);
  // At the top line a further move up returns 0 and leaves the caret in place.
  EXPECT_EQ(view->MoveCursorVertically(-1, false), 0);
  EXPECT_EQ(view->m_nCaretPosY, 0);
}

TEST_F(CaretTest, FreeCursorKeepsThePreferredColumnPastTheText) {
  Show("abcdefgh\r\nab\r\nab", 20, 60);
  common().bIsFreeCursorMode = 1;
  view->MoveCursorToPoint(XOf(6), YOf(0));
  view->MoveCursorVertically(1, false);
  EXPECT_EQ(view->m_nCaretPosX, 6);
  view->MoveCursorVertically(1, false);
  EXPECT_EQ(view->m_nCaretPosX, 2) << "a last line without line end stops at its end";
}

TEST_F(CaretTest, DownOnTheLastLine) {
  struct Case {
    const char* name;
    const char* text;
    int wantColumn;
    int wantLine;
  };
  for (const Case& c :
       {Case{"WithLineEndGoesToTheRowBelow", "ab\r\ncd\r\n", 0, 2}, Case{"WithoutLineEndStays", "ab\r\ncd", 1, 1}}) {
    SCOPED_TRACE(c.name);
    Show(c.text, 20, 60);
    view->MoveCursorToPoint(XOf(1), YOf(1));
    view->MoveCursorVertically(1, false);
    EXPECT_EQ(view->m_nCaretPosX, c.wantColumn);
    EXPECT_EQ(view->m_nCaretPosY, c.wantLine);
    // Nothing lies below that.
    EXPECT_EQ(view->MoveCursorVertically(1, false), 0);
    EXPECT_EQ(view->m_nCaretPosX, c.wantColumn);
    EXPECT_EQ(view->m_nCaretPosY, c.wantLine);
  }
}

TEST_F(CaretTest, DownWithSelectGrowsTheSelection) {
  Show("abcd\r\nefgh\r\nijkl\r\n", 20, 60);
  view->MoveCursorToPoint(XOf(2), YOf(0));
  view->MoveCursorVertically(1, true);
  EXPECT_EQ(view->m_sSelect, (SelectRange{0, 2, 1, 2}));
  view->MoveCursorVertically(1, true);
  EXPECT_EQ(view->m_sSelect, (SelectRange{0, 2, 2, 2}));
  // A move without select drops the selection, and the caret reaches row 3, the empty row after
  // the last line end.
  view->MoveCursorVertically(1, false);
  EXPECT_FALSE(view->IsTextSelected());
  EXPECT_EQ(view->m_nCaretPosY, 3);
}

// ClampPositionToEnd returns true only when it moves the position. A line inside the text keeps
// even a column past its end (5 on "ab"). Below the text the position goes to the end of a last
// line without line end, or to column 0 of the row after one. "abcdefghij" fills the wrap width of
// 10, so row 1 exists at column 0.
TEST_F(CaretTest, ClampPositionToEnd) {
  struct Case {
    const char* name;
    const char* text;
    int column, line;
    bool changed;
    int wantColumn, wantLine;
  };
  for (const Case& c : {Case{"InsideTheText", "ab\r\ncd", 5, 0, false, 5, 0},
                        Case{"BelowALastLineWithoutEnd", "ab\r\ncd", 7, 4, true, 2, 1},
                        Case{"BelowALastLineWithEnd", "ab\r\ncd\r\n", 7, 4, true, 0, 2},
                        Case{"OnTheRowBelowTheLastLine", "ab\r\ncd\r\n", 0, 2, false, 0, 2},
                        Case{"EmptyDocument", "", 3, 3, true, 0, 0},
                        Case{"LastLineFillingTheWrapWidth", "abcdefghij", 3, 1, true, 0, 1}}) {
    SCOPED_TRACE(c.name);
    // Tab width 4 and wrap width 10 make the last case's line exactly fill the wrap width.
    Show(c.text, 20, 60, 4, 10);
    int column = c.column;
    int line = c.line;
    EXPECT_EQ(view->ClampPositionToEnd(&column, &line), c.changed);
    EXPECT_EQ(column, c.wantColumn);
    EXPECT_EQ(line, c.wantLine);
  }
}

// Each line ends with LF alone, so count lines make count layout lines plus the empty row after
// the last one.
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line\n";
  return text;
}

// The vertical range counts the lines plus two rows. 65533 lines give 65535 and fit at scale 1,
// one more line needs 2, and 131070 lines give 131072, twice 65536, so they need 3.
TEST_F(CaretTest, ScrollScaleKeepsTheRangeWithin16Bits) {
  struct Case {
    int lines;
    int scale;
  };
  for (const Case& c : {Case{100, 1}, Case{65533, 1}, Case{65534, 2}, Case{70000, 2}, Case{131070, 3}}) {
    SCOPED_TRACE(c.lines);
    Show(Lines(c.lines), 20, 60);
    view->UpdateScrollBars();
    EXPECT_EQ(view->m_nVScrollRate, c.scale);
  }
}

TEST_F(CaretTest, NeverScrollsPastTwoEmptyRows) {
  Show(Lines(99), 20, 60);  // 99 lines and the row after the last line end
  // The empty row after the last LF is not counted as a line.
  ASSERT_EQ(doc->m_cLayoutMgr.GetLineCount(), 99);
  // The top line may reach 99 + 2 - 20 = 81, so at most two empty rows show below the text.
  const int lastTop = 99 + 2 - 20;
  view->PlaceCursor(0, 99, true, 20);
  EXPECT_EQ(view->m_nViewTopLine, lastTop);
  view->ScrollToTopLine(0);
  // A click far below the text scrolls only to the same limit.
  view->MoveCursorToPoint(XOf(0), YOf(500));
  EXPECT_EQ(view->m_nViewTopLine, lastTop);
  view->ScrollToTopLine(0);
  // The return value is the distance scrolled, negative when moving down: 0 to 81 gives -81.
  EXPECT_EQ(view->ScrollToTopLine(1000), -lastTop);
  EXPECT_EQ(view->m_nViewTopLine, lastTop);
  view->OnVScrollBar(SB_PAGEDOWN, 0);
  EXPECT_EQ(view->m_nViewTopLine, lastTop);
  // SB_BOTTOM stops lower than the other moves, at 99 - 20 = 79.
  view->OnVScrollBar(SB_BOTTOM, 0);
  EXPECT_EQ(view->m_nViewTopLine, 99 - 20);
  // A thumb drag sets the top line to the given position as it is.
  view->OnVScrollBar(SB_THUMBTRACK, 40);
  EXPECT_EQ(view->m_nViewTopLine, 40);
  view->OnVScrollBar(SB_TOP, 0);
  EXPECT_EQ(view->m_nViewTopLine, 0);
}

TEST_F(CaretTest, AShortTextInATallPaneStaysAtTheTop) {
  // 50 rows hold the three lines with room to spare, and a wrap width of 40 is narrower than the
  // 60 columns.
  Show("one\r\ntwo\r\nthree", 50, 60, 4, 40);
  view->ScrollToTopLine(10);
  EXPECT_EQ(view->m_nViewTopLine, 0);
  // None of these codes may scroll a text that already fits.
  for (const int code : {SB_BOTTOM, SB_PAGEDOWN, SB_LINEDOWN}) {
    view->OnVScrollBar(code, 0);
    EXPECT_EQ(view->m_nViewTopLine, 0) << code;
  }
  view->OnVScrollBar(SB_THUMBTRACK, 7);
  EXPECT_EQ(view->m_nViewTopLine, 0);
  // A click far below the text goes to the last line without scrolling.
  view->MoveCursorToPoint(XOf(2), YOf(40));
  EXPECT_EQ(view->m_nViewTopLine, 0);
  EXPECT_EQ(view->m_nCaretPosY, 2);
  // The same across: a wrap width narrower than the pane never scrolls it.
  view->ScrollToLeftColumn(30);
  EXPECT_EQ(view->m_nViewLeftCol, 0);
  view->OnHScrollBar(SB_RIGHT, 0);
  EXPECT_EQ(view->m_nViewLeftCol, 0);
}

TEST_F(CaretTest, CaretKeepsItsMarginsFromTheEdges) {
  Show(Lines(200), 20, 30, 4, 200);
  // Keyboard moves keep 20 / 20 = 1 row above and below and two more at the bottom.
  view->PlaceCursor(0, 17, true, 20);
  EXPECT_EQ(view->m_nViewTopLine, 0);
  view->PlaceCursor(0, 18, true, 20);
  EXPECT_EQ(view->m_nViewTopLine, 1);
  view->PlaceCursor(0, 1, true, 20);
  EXPECT_EQ(view->m_nViewTopLine, 0);
  // Four columns on the right, and back on the left.
  view->PlaceCursor(27, 1, true, 20);
  EXPECT_EQ(view->m_nViewLeftCol, 1);
  view->PlaceCursor(2, 1, true, 20);
  EXPECT_EQ(view->m_nViewLeftCol, 0);
  // Without repaint the top line stays; the amount is still told.
  EXPECT_EQ(view->PlaceCursor(0, 100, false, 20), -(100 + 3 - 20));
  EXPECT_EQ(view->m_nViewTopLine, 0);
  EXPECT_EQ(view->m_nCaretPosY, 100);
  EXPECT_EQ(view->m_nCaretPosY_PHY, 100);
}

TEST_F(CaretTest, ScrollBarsStepByTheirCodes) {
  Show(Lines(300), 20, 30, 4, 200);
  // Vertical line steps use this count of lines, which is why SB_LINEDOWN moves by 3.
  common().nRepeatedScrollLineNum = 3;
  struct Step {
    bool vertical;
    int code;
    int position;
    int want;  // top line or left column after the step
  };
  // One after the other, from the top left corner.
  for (const Step& step :
       {Step{true, SB_LINEDOWN, 0, 3}, Step{true, SB_PAGEDOWN, 0, 23}, Step{true, SB_LINEUP, 0, 20},
        Step{true, SB_PAGEUP, 0, 0}, Step{true, SB_PAGEUP, 0, 0}, Step{true, SB_ENDSCROLL, 0, 0},
        Step{false, SB_LINERIGHT, 0, 4}, Step{false, SB_PAGERIGHT, 0, 34}, Step{false, SB_RIGHT, 0, 200 - 30},
        Step{false, SB_THUMBPOSITION, 500, 200 - 30}, Step{false, SB_LINELEFT, 0, 200 - 34},
        Step{false, SB_THUMBTRACK, 7, 7}, Step{false, SB_LEFT, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << (step.vertical ? "vertical " : "horizontal ") << step.code);
    if (step.vertical) {
      view->OnVScrollBar(step.code, step.position);
      EXPECT_EQ(view->m_nViewTopLine, step.want);
    } else {
      view->OnHScrollBar(step.code, step.position);
      EXPECT_EQ(view->m_nViewLeftCol, step.want);
    }
  }
}

// ---- Partner panes -------------------------------------------------------------------------------

class PartnerTest : public CaretTest {
 protected:
  // Three more views on the same document take pane indexes 1-3 and go into the document's ports,
  // so a move in one pane can reach the other three.
  void SetUp() override {
    CaretTest::SetUp();
    DocPorts ports = doc->Ports();
    for (size_t i = 1; i < 4; ++i) {
      panes[i - 1] = std::make_unique<CEditView>();
      panes[i - 1]->SetEditWindow(&editWindow);
      panes[i - 1]->AttachDocument(doc.get(), static_cast<int>(i));
      panes[i - 1]->m_nMyIndex = static_cast<int>(i);
      Bind(*panes[i - 1]);
      ports.panes[i] = panes[i - 1].get();
    }
    doc->SetPorts(ports);
  }
  void TearDown() override {
    // The ports are cleared before the panes are destroyed, so the document holds no pointer to a
    // destroyed view.
    doc->SetPorts(DocPorts{});
    for (auto& pane : panes) pane.reset();
    CaretTest::TearDown();
  }
  // Index 0 is the fixture's own view, and 1-3 are the panes created in SetUp.
  CEditView& Pane(int index) { return index == 0 ? *view : *panes[static_cast<size_t>(index - 1)]; }

  std::array<std::unique_ptr<CEditView>, 3> panes;
};

// Pane 1 follows pane 0's top line only with the vertical setting, pane 2 follows its left column
// only with the horizontal setting, and pane 3 follows neither.
TEST_F(PartnerTest, PartnersFollowBySetting) {
  struct Case {
    bool vertical;
    bool horizontal;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "V " << c.vertical << " H " << c.horizontal);
    Show(Lines(200), 20, 30, 4, 200);
    // Every pane gets the same grid and goes back to the top left corner, so the expectations
    // start from 0.
    for (int i = 0; i < 4; ++i) {
      Grid(Pane(i), 20, 30);
      Pane(i).ScrollToTopLine(0);
      Pane(i).ScrollToLeftColumn(0);
    }
    common().bSplitterWndVScroll = c.vertical;
    common().bSplitterWndHScroll = c.horizontal;
    view->PlaceCursor(60, 100, true, 20);
    const int top = view->m_nViewTopLine;
    const int left = view->m_nViewLeftCol;
    ASSERT_GT(top, 0);
    ASSERT_GT(left, 0);
    EXPECT_EQ(Pane(1).m_nViewTopLine, c.vertical ? top : 0) << "the pane beside follows vertically";
    EXPECT_EQ(Pane(1).m_nViewLeftCol, 0);
    EXPECT_EQ(Pane(2).m_nViewTopLine, 0);
    EXPECT_EQ(Pane(2).m_nViewLeftCol, c.horizontal ? left : 0) << "the pane below follows horizontally";
    EXPECT_EQ(Pane(3).m_nViewTopLine, 0) << "the diagonal pane follows nobody";
    EXPECT_EQ(Pane(3).m_nViewLeftCol, 0);
    // Scroll-bar moves leave the following to the message handler.
    Pane(3).OnVScrollBar(SB_PAGEDOWN, 0);
    EXPECT_EQ(Pane(2).m_nViewTopLine, 0);
  }
}

// ---- Caret shapes --------------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  int caretType;
  bool insert;
  // The column also gives the caret's x: kLeft + column * kCell.
  int column;  // on "a", a kanji, a tab, "b": a 0, kanji 1-2, tab 3, b 4, line end 5
  int wantWidth;
  int wantHeight;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class CaretShapeTest : public CaretTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(CaretShapeTest, ShapeFollowsTypeModeAndCharacter) {
  const ShapeCase& c = GetParam();
  // Tab width 4 lets the tab at column 3 fill only that one column.
  Show(std::string("a") + "漢"_sj + "\tb\r\n", 20, 60, 4);
  common().nCaretType = c.caretType;
  doc->m_bInsMode = c.insert;
  PutCaret(c.column, 0);
  view->UpdateCaret();
  EXPECT_EQ(view->m_nCaretWidth, c.wantWidth);
  EXPECT_EQ(view->m_nCaretHeight, c.wantHeight);
  // An unknown caret type gives no caret, so the position checks have nothing to test.
  if (c.wantWidth == 0) return;
  EXPECT_TRUE(view->m_bCaretShowFlag);
  // On the bottom of the character cell.
  EXPECT_EQ(view->m_ptCaretPixel.x, kLeft + c.column * kCell);
  // The caret sits on the bottom of the cell, so a half-height block fills the lower half.
  EXPECT_EQ(view->m_ptCaretPixel.y, kTop + kRow - c.wantHeight);
  // The input method is told the character cell.
  const RECT ime = view->ImeCompositionRect();
  EXPECT_EQ(ime.left, kLeft + c.column * kCell);
  EXPECT_EQ(ime.top, kTop);
  EXPECT_EQ(ime.bottom, kTop + kRow);
}

// Type 0 is a 2-pixel bar when inserting and as wide as the character when overwriting: two cells
// on the kanji and one on a single byte, on the tab and at the line end. Type 1 is a block, half
// height when inserting. 0x10 acts as type 0, and type 2 shows nothing.
INSTANTIATE_TEST_SUITE_P(Shapes, CaretShapeTest,
                         testing::Values(ShapeCase{"BarInsert", 0, true, 1, 2, kRow},
                                         ShapeCase{"BarOverwriteDoubleByte", 0, false, 1, 2 * kCell, kRow},
                                         ShapeCase{"BarOverwriteSingleByte", 0, false, 0, kCell, kRow},
                                         ShapeCase{"BarOverwriteTab", 0, false, 3, kCell, kRow},
                                         ShapeCase{"BarOverwriteLineEnd", 0, false, 5, kCell, kRow},
                                         ShapeCase{"BlockInsert", 1, true, 1, 2 * kCell, kRow / 2},
                                         ShapeCase{"BlockOverwrite", 1, false, 4, kCell, kRow},
                                         ShapeCase{"HighBitsIgnored", 0x10, true, 0, 2, kRow},
                                         ShapeCase{"UnknownType", 2, true, 0, 0, 0}),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// The caret is 2 pixels wide while the window is active and this pane is the active one, and 0
// once either stops being true.
TEST_F(CaretTest, NoCaretOutsideTheActiveWindowOrPane) {
  Show("abc\r\n", 20, 60);
  view->UpdateCaret();
  ASSERT_EQ(view->m_nCaretWidth, 2);
  editWindow.active = false;
  view->UpdateCaret();
  EXPECT_EQ(view->m_nCaretWidth, 0);
  editWindow.active = true;
  doc->SetActivePane(1);
  view->UpdateCaret();
  EXPECT_EQ(view->m_nCaretWidth, 0);
}

TEST_F(CaretTest, CaretLeftOfTheViewIsNotShown) {
  Show(Lines(5), 20, 30, 4, 200);
  // With left column 20, a caret at column 3 lies 17 columns left of the view: its x is kLeft - 17
  // * kCell and it is not shown.
  view->ScrollToLeftColumn(20);
  PutCaret(3, 1);
  view->HideCaretOnce();
  view->UpdateCaret();
  EXPECT_FALSE(view->m_bCaretShowFlag);
  EXPECT_EQ(view->m_ptCaretPixel.x, kLeft - 17 * kCell);
}

// ---- Columns and offsets -------------------------------------------------------------------------

TEST_F(CaretTest, ColumnConversions) {
  // Document line 0 wraps at 10 columns: "ab\t" (tab 2-3), kanji 4-5, "cdef" 6-9 | "gh" on the
  // next display line.
  Show(std::string("ab\t") + "漢"_sj + "cdefgh\r\nxy", 20, 60, 4, 10);
  ASSERT_EQ(doc->m_cLayoutMgr.GetLineCount(), 3);
  struct Case {
    const char* name;
    int line, column, offset;
  };
  // A column inside the tab maps to the tab's offset 2, the kanji's trail column 5 to its start at
  // 3, a negative column to 0, and any column past a line's text to its length.
  for (const Case& c : {Case{"Start", 0, 0, 0}, Case{"InsideTheTab", 0, 3, 2}, Case{"SecondHalfOfKanji", 0, 5, 3},
                        Case{"AfterKanji", 0, 6, 5}, Case{"LeftOfTheText", 0, -3, 0}, Case{"ContinuationLine", 1, 1, 1},
                        Case{"PastTheText", 1, 9, 2}, Case{"PastLast", 2, 7, 2}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view->LineColumnToOffset(c.line, c.column), c.offset);
  }
  int end = -1;
  // The end out-parameter is 0 when the column lies inside the text and the text's end column when
  // it lies past it.
  EXPECT_EQ(view->LineColumnToOffsetEx(0, 3, &end), 2);
  EXPECT_EQ(end, 0) << "inside the text";
  EXPECT_EQ(view->LineColumnToOffsetEx(1, 9, &end), 2);
  EXPECT_EQ(end, 2) << "the column where the text ends";

  // Both bytes of the kanji, offsets 3 and 4, map to its column 4, and an offset past the text on
  // "gh" maps to column 2.
  for (const Case& c :
       {Case{"Start", 0, 0, 0}, Case{"Tab", 0, 2, 2}, Case{"Kanji", 0, 4, 3}, Case{"KanjiTrailByte", 0, 4, 4},
        Case{"AfterKanji", 0, 6, 5}, Case{"End", 1, 2, 2}, Case{"PastTheEnd", 1, 2, 9}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view->LineOffsetToColumn(c.line, c.offset), c.column);
  }

  // The document line is counted from column 0 across its display lines: "gh" at 10 and 11.
  EXPECT_EQ(view->DocLineColumnToOffset(0, 10), 9);
  EXPECT_EQ(view->DocLineColumnToOffset(0, 5), 3);
  EXPECT_EQ(view->DocLineColumnToOffset(0, 40), 11);
  EXPECT_EQ(view->DocLineOffsetToColumn(0, 10), 11);
  EXPECT_EQ(view->DocLineOffsetToColumn(0, 3), 4);
  EXPECT_EQ(view->DocLineOffsetToColumn(1, 1), 1);
  // A line past the document's end maps every offset to 0.
  EXPECT_EQ(view->DocLineOffsetToColumn(5, 1), 0) << "no such line";
}

}  // namespace
