/*
 * Drives the view's caret-movement, selection-mode, jump-history, search-start and paging commands
 * through RunCommand, then checks the caret position, the selection range and the history.
 * CursorCommandTest loads an eight-row fixture text. CursorCommandsTest runs each kMoveCases entry
 * in turn: it applies the entry's CommonSettings change, places the caret, runs the steps in order
 * and checks the caret after each one. The standalone tests cover cases that need extra setup or
 * other checks. PageCommandTest swaps in 100 lines so the document is taller than the pane.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "editor/foundation/beep_capture.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/text/sjis_literal.h"

namespace {

constexpr int kUp = 30311;
constexpr int kDown = 30312;
constexpr int kLeft = 30313;
constexpr int kRight = 30314;
constexpr int kRightSel = 30414;
constexpr int kWordLeft = 30320;
constexpr int kWordRight = 30321;
constexpr int kGoLineTop = 30332;
constexpr int kGoLineEnd = 30333;
constexpr int kGoFileTop = 30350;
constexpr int kGoFileEnd = 30351;
constexpr int kNextParagraph = 30382;
constexpr int kPrevParagraph = 30383;
constexpr int kMoveHistPrev = 30370;
constexpr int kMoveHistNext = 30371;
constexpr int kMoveHistSet = 30372;
constexpr int kSelectAll = 30401;
constexpr int kBeginSelect = 30410;
constexpr int kBeginBoxSelect = 30510;
constexpr int kSearchStartPos = 30909;
constexpr int kBracketPair = 30960;
constexpr int kCancelMode = 31099;

// Rows (one per line; the pane is wide enough that nothing wraps):
//   0 "    indented"  four blanks, then text
//   1 "a<TAB>b"
//   2 "あい"           two double-byte characters
//   3 ""               blank
//   4 "para (two)"
//   5 "second"
//   6 ""               blank
//   7 "last"           no line end
std::string FixtureText() {
  // Row 1 holds a tab, row 2 two double-byte characters of two columns each, and the last row ends
  // without a line end.
  return std::string("    indented\r\na\tb\r\n") + "あい"_sj + "\r\n\r\npara (two)\r\nsecond\r\n\r\nlast";
}

struct CursorCommandsCaret {
  int column;
  int row;
  // The defaulted == lets EXPECT_EQ compare carets, and PrintTo below makes a failure print
  // "(column, row)".
  bool operator==(const CursorCommandsCaret&) const = default;
};

void PrintTo(const CursorCommandsCaret& c, std::ostream* os) { *os << "(" << c.column << ", " << c.row << ")"; }

// argument is passed to RunCommand as the LPARAM. GoLineTop with 1 goes straight to the row start
// instead of toggling.
struct Step {
  int command;
  CursorCommandsCaret expected;
  LPARAM argument = 0;
};

struct MoveCase {
  const char* name;
  // Settings may be null, in which case the fixture's settings stand. The case name also becomes
  // the test name.
  std::function<void(CommonSettings&)> settings;
  CursorCommandsCaret start;
  std::vector<Step> steps;
};

class CursorCommandTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    SetText(FixtureText());
  }
  void PlaceAt(CursorCommandsCaret c) {
    view->PlaceCursor(c.column, c.row, true, 20);
    view->m_nCaretPosX_Prev = view->m_nCaretPosX;
  }
  CursorCommandsCaret Where() const { return CursorCommandsCaret{view->m_nCaretPosX, view->m_nCaretPosY}; }
  void Run(int command, LPARAM argument = 0) { view->RunCommand(command, true, argument, 0, 0, 0); }
};

class CursorCommandsTest : public CursorCommandTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(CursorCommandsTest, MovesTheCaret) {
  const MoveCase& c = GetParam();
  // Settings are applied before the caret is placed, since placement can depend on them, such as
  // free cursor mode.
  if (c.settings) c.settings(common());
  PlaceAt(c.start);
  // Steps run in sequence on one caret, so each expectation builds on the one before it.
  for (size_t i = 0; i < c.steps.size(); ++i) {
    Run(c.steps[i].command, c.steps[i].argument);
    EXPECT_EQ(Where(), c.steps[i].expected) << "after step " << i << " (command " << c.steps[i].command << ")";
  }
}

// The tab's end depends on the type's tab width, so that case is written apart.
const MoveCase kMoveCases[] = {
    {"RightAtLineEndWithFreeCursorGoesOneColumnOn",
     [](CommonSettings& s) { s.bIsFreeCursorMode = 1; },
     {12, 0},
     {{kRight, {13, 0}}}},
    {"RightAtLineEndWithoutFreeCursorGoesToTheNextLine",
     [](CommonSettings& s) { s.bIsFreeCursorMode = 0; },
     {12, 0},
     {{kRight, {0, 1}}}},
    {"RightOnTheLastRowWithoutLineEndStays",
     [](CommonSettings& s) { s.bIsFreeCursorMode = 1; },
     {4, 7},
     {{kRight, {4, 7}}}},
    {"LeftAtTheDocumentStartDoesNothing", nullptr, {0, 0}, {{kLeft, {0, 0}}}},
    {"LeftOverADoubleByteCharacterMovesTwoColumns", nullptr, {4, 2}, {{kLeft, {2, 2}}}},
    {"LeftAtARowStartGoesToThePreviousLineEnd", nullptr, {0, 3}, {{kLeft, {4, 2}}}},
    {"LeftBeyondTheTextMovesOneColumn", [](CommonSettings& s) { s.bIsFreeCursorMode = 1; }, {9, 5}, {{kLeft, {8, 5}}}},
    {"GoLineTopTogglesBetweenTextAndRowStart",
     nullptr,
     {8, 0},
     {{kGoLineTop, {4, 0}}, {kGoLineTop, {0, 0}}, {kGoLineTop, {4, 0}}}},
    {"GoLineTopWithBitOneGoesStraightToTheRowStart", nullptr, {8, 0}, {{kGoLineTop, {0, 0}, 1}}},
    {"GoLineEndStopsBeforeTheLineEnd", nullptr, {0, 4}, {{kGoLineEnd, {10, 4}}}},
    {"GoNextParagraphStoppingAtBothEndsLandsOnTheBlankLine",
     [](CommonSettings& s) { s.bStopsBothEndsWhenSearchParagraph = 1; },
     {2, 4},
     {{kNextParagraph, {0, 6}}}},
    {"GoNextParagraphLandsOnTheNextParagraph",
     [](CommonSettings& s) { s.bStopsBothEndsWhenSearchParagraph = 0; },
     {0, 4},
     {{kNextParagraph, {0, 7}}}},
    {"GoPrevParagraphLandsOnThePreviousParagraphStart",
     [](CommonSettings& s) { s.bStopsBothEndsWhenSearchParagraph = 0; },
     {0, 7},
     {{kPrevParagraph, {0, 4}}, {kPrevParagraph, {0, 0}}}},
    {"HeldDownMovesOneRowThenThreeARepeat",
     [](CommonSettings& s) {
       // After the first Down of a run moves one row, each later Down moves three: rows 0, 1, 4,
       // 7.
       s.nRepeatedScrollLineNum = 3;
       s.nRepeatedScroll_Smooth = 0;
     },
     {0, 0},
     {{kDown, {0, 1}}, {kDown, {0, 4}}, {kDown, {0, 7}}}},
    {"HeldDownStepsOneRowAtATimeWhenSmooth",
     [](CommonSettings& s) {
       // The expected rows are 1, then 4, the same as when smooth is off.
       s.nRepeatedScrollLineNum = 3;
       s.nRepeatedScroll_Smooth = 1;
     },
     {0, 0},
     {{kDown, {0, 1}}, {kDown, {0, 4}}}},
    {"HeldUpStopsAtTheFirstRow",
     [](CommonSettings& s) { s.nRepeatedScrollLineNum = 3; },
     {0, 2},
     {{kUp, {0, 1}}, {kUp, {0, 0}}}},
    {"DownKeepsThePreferredColumnAcrossAShortRow",
     [](CommonSettings& s) { s.bIsFreeCursorMode = 0; },
     {8, 4},
     {{kDown, {6, 5}}, {kUp, {8, 4}}}},
    {"GoFileEndThenGoFileTop", nullptr, {3, 2}, {{kGoFileEnd, {4, 7}}, {kGoFileTop, {0, 0}}}},
    {"WordRightSkipsBlanksAndLeavesTheRowWithoutFreeSpace",
     [](CommonSettings& s) { s.bIsFreeCursorMode = 1; },
     {0, 4},
     {{kWordRight, {5, 4}}, {kWordRight, {6, 4}}, {kWordRight, {9, 4}}, {kWordRight, {10, 4}}, {kWordRight, {0, 5}}}},
    {"WordRightStoppingAtBothEndsStopsOnTheBlankAfterAWord",
     [](CommonSettings& s) { s.bStopsBothEndsWhenSearchWord = 1; },
     {0, 4},
     {{kWordRight, {4, 4}}, {kWordRight, {5, 4}}}},
    {"WordLeftAtARowStartGoesToThePreviousRow",
     nullptr,
     {6, 4},
     {{kWordLeft, {5, 4}}, {kWordLeft, {0, 4}}, {kWordLeft, {0, 3}}}},
    {"BracketPairJumpsBothWays", nullptr, {5, 4}, {{kBracketPair, {9, 4}}, {kBracketPair, {5, 4}}}},
};

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Table, CursorCommandsTest, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });


// From column 1, right after "a", Right crosses the tab and lands on the next tab stop, which
// equals the tab width.
TEST_F(CursorCommandTest, RightPastATabLandsOnTheNextTabStop) {
  PlaceAt({1, 1});
  Run(kRight);
  EXPECT_EQ(Where(), (CursorCommandsCaret{view->Layout().GetTabWidth(), 1}));
}

// With both settings of stopping at both ends, WordRight from the end of "ab" skips the two-blank
// indent of the next row and lands on "cd" at (2,1).
TEST_F(CursorCommandTest, WordRightIntoAnIndentedRowPassesItsIndent) {
  for (const int stopBoth : {0, 1}) {
    common().bStopsBothEndsWhenSearchWord = stopBoth;
    SetText("ab\r\n  cd\r\n");
    PlaceAt({2, 0});
    Run(kWordRight);
    EXPECT_EQ(Where(), (CursorCommandsCaret{2, 1})) << "stopping at both ends: " << stopBoth;
  }
}

// GoFileEnd passes the final line end to row 2, column 0.
TEST_F(CursorCommandTest, GoFileEndPassesAFinalLineEndAsDownDoes) {
  SetText("abc\r\nde\r\n");
  PlaceAt({1, 0});
  Run(kGoFileEnd);
  EXPECT_EQ(Where(), (CursorCommandsCaret{0, 2}));
  PlaceAt({1, 0});
  Run(30451);  // GoFileEnd_Sel: the final line end is selected too
  // SelectRange fields run from-line, from-column, to-line, to-column, so this is (1,0) to (0,2).
  EXPECT_EQ(view->m_sSelect, (SelectRange{0, 1, 2, 0}));
}

// In select mode the jumps without a _Sel twin extend the selection as the plain moves do.
TEST_F(CursorCommandTest, BracketPairAndHistoryJumpsExtendInSelectMode) {
  // The history entry is (2,5), and select mode starts at (5,4). BracketPair then selects up to
  // (9,4), and the history jump extends the same selection to (2,5), with select mode still on.
  PlaceAt({2, 5});
  Run(kMoveHistSet);
  PlaceAt({5, 4});
  Run(kBeginSelect);
  Run(kBracketPair);
  EXPECT_EQ(Where(), (CursorCommandsCaret{9, 4}));
  EXPECT_EQ(view->m_sSelect, (SelectRange{4, 5, 4, 9}));
  Run(kMoveHistPrev);
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 5}));
  EXPECT_EQ(view->m_sSelect, (SelectRange{4, 5, 5, 2}));
  EXPECT_TRUE(view->m_bSelectingLock);
}

TEST_F(CursorCommandTest, GoFileTopInABoxKeepsItsColumn) {
  // Box selection needs a fixed-pitch font. GoFileTop keeps column 3, so the box runs from (3,5)
  // up to (3,0).
  common().bFontIs_FIXED_PITCH = 1;
  PlaceAt({3, 5});
  Run(kBeginBoxSelect);
  Run(kGoFileTop);
  EXPECT_EQ(Where(), (CursorCommandsCaret{3, 0}));
  EXPECT_TRUE(view->m_bBeginBoxSelect);
  EXPECT_EQ(view->m_sSelect, (SelectRange{0, 3, 5, 3}));
}

// With a proportional font, BeginBoxSelect leaves no selection, no box and no select mode.
TEST_F(CursorCommandTest, BeginBoxSelectWithAProportionalFontDoesNothing) {
  common().bFontIs_FIXED_PITCH = 0;
  PlaceAt({3, 5});
  Run(kBeginBoxSelect);
  EXPECT_FALSE(view->IsTextSelected());
  EXPECT_FALSE(view->m_bBeginBoxSelect);
  EXPECT_FALSE(view->m_bSelectingLock);
}

// In select mode, Down from (0,4) and then Right make the range (0,4) to (1,5). CancelMode ends
// the selection and the mode. RightSel then selects (1,5) to (2,5), and a plain Left drops it,
// leaving the caret at its start.
TEST_F(CursorCommandTest, SelectModeMakesPlainMovesExtendUntilCancelled) {
  PlaceAt({0, 4});
  Run(kBeginSelect);
  Run(kDown);
  Run(kRight);
  EXPECT_EQ(view->m_sSelect, (SelectRange{4, 0, 5, 1}));
  Run(kCancelMode);
  EXPECT_FALSE(view->IsTextSelected());
  EXPECT_FALSE(view->m_bSelectingLock);
  Run(kRightSel);
  Run(kLeft);  // without select: the selection goes and the caret stands at its start
  EXPECT_FALSE(view->IsTextSelected());
  EXPECT_EQ(Where(), (CursorCommandsCaret{1, 5}));
}

// The selection ends at row GetLineCount(), column 0, which is past the final line end. The caret
// stays put and one history entry is recorded.
TEST_F(CursorCommandTest, SelectAllCoversEveryRowAndKeepsTheCaret) {
  PlaceAt({2, 5});
  Run(kSelectAll);
  EXPECT_EQ(view->m_sSelect, (SelectRange{0, 0, view->Layout().GetLineCount(), 0}));
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 5}));
  EXPECT_EQ(view->m_cHistory.GetCount(), 1);
}

TEST_F(CursorCommandTest, HistoryGoesBackAndForth) {
  PlaceAt({2, 5});
  Run(kMoveHistSet);
  PlaceAt({2, 2});
  Run(kMoveHistPrev);
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 5}));
  Run(kMoveHistNext);
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 2}));
  // Nothing newer remains after the first HistNext, so the second one leaves the caret where it
  // is.
  Run(kMoveHistNext);  // nothing newer
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 2}));
}

// The saved entry (3,7) lies beyond the new three-row text, so the jump clamps to the end of "ef",
// at (2,2) in both layout and physical terms.
TEST_F(CursorCommandTest, HistoryEntryBeyondAShortenedDocumentLandsAtItsEnd) {
  PlaceAt({3, 7});
  Run(kMoveHistSet);
  PlaceAt({0, 0});
  SetText("ab\r\ncd\r\nef");
  Run(kMoveHistPrev);
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 2}));
  EXPECT_EQ(view->m_nCaretPosY_PHY, 2);
  EXPECT_EQ(view->m_nCaretPosX_PHY, 2);
}

// With free cursor off, the entry at column 10 of row 0 clamps to the end of "ab", column 2.
TEST_F(CursorCommandTest, HistoryEntryBeyondAShortenedLineLandsAtItsEnd) {
  common().bIsFreeCursorMode = 0;
  PlaceAt({10, 0});
  Run(kMoveHistSet);
  PlaceAt({0, 1});
  SetText("ab\r\ncd\r\nef");
  Run(kMoveHistPrev);
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 0}));
  EXPECT_EQ(view->m_nCaretPosX_PHY, 2);
}

// ResetForNewText moves the history index to the count, so nothing newer remains.
TEST_F(CursorCommandTest, NewTextPutsTheHistoryBackToItsNewestEntry) {
  PlaceAt({2, 5});
  Run(kMoveHistSet);
  PlaceAt({1, 2});
  Run(kMoveHistSet);
  Run(kMoveHistPrev);
  ASSERT_TRUE(view->m_cHistory.CanGoNext());
  view->ResetForNewText();
  EXPECT_FALSE(view->m_cHistory.CanGoNext());
  EXPECT_EQ(view->m_cHistory.GetIndex(), view->m_cHistory.GetCount());
}

// With no search start set, the command beeps and leaves the caret where it is. Once the physical
// start is set to (3,0), it goes there without another beep.
TEST_F(CursorCommandTest, SearchStartPosBeepsWithoutAStartAndGoesThereWithOne) {
  BeepCapture beeps;
  PlaceAt({2, 5});
  Run(kSearchStartPos);
  EXPECT_EQ(beeps.beeps.size(), 1u);
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 5}));
  view->m_nSrchStartPosX_PHY = 3;
  view->m_nSrchStartPosY_PHY = 0;
  Run(kSearchStartPos);
  EXPECT_EQ(Where(), (CursorCommandsCaret{3, 0}));
  EXPECT_EQ(beeps.beeps.size(), 1u);
}

// A document taller than the pane: "line 0" .. "line 99".
class PageCommandTest : public CursorCommandTest {
 protected:
  // More than 20 visible rows are required so the margins and half pages below have room.
  void SetUp() override {
    CursorCommandTest::SetUp();
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    SetText(text);
    rows = view->m_nViewRowNum;
    ASSERT_GT(rows, 20);
  }
  int Top() const { return view->m_nViewTopLine; }
  int rows = 0;
};

// A page moves by one less than the visible rows, and the view scrolls by the same amount, so the
// caret keeps its screen row.
TEST_F(PageCommandTest, PageDownAndUpKeepTheCaretsScreenRow) {
  PlaceAt({2, 5});
  const int screenRow = view->m_nCaretPosY - Top();
  Run(30343);  // 1PageDown
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 5 + rows - 1}));
  EXPECT_EQ(view->m_nCaretPosY - Top(), screenRow);
  Run(30342);  // 1PageUp
  EXPECT_EQ(Where(), (CursorCommandsCaret{2, 5}));
  EXPECT_EQ(view->m_nCaretPosY - Top(), screenRow);
}

// When the last row is already in sight, a page down ends on the row after the final line end, row
// 100.
TEST_F(PageCommandTest, PageDownWithTheLastRowInSightEndsOnIt) {
  Run(kGoFileEnd);
  PlaceAt({0, 90});
  ASSERT_LT(view->Layout().GetLineCount(), Top() + rows);
  Run(30343);
  EXPECT_EQ(view->m_nCaretPosY, view->Layout().GetLineCount());  // the row after the final line end
}

TEST_F(PageCommandTest, HalfPagesMoveHalfTheVisibleRows) {
  PlaceAt({0, 40});
  Run(30341);  // HalfPageDown
  EXPECT_EQ(view->m_nCaretPosY, 40 + rows / 2);
  Run(30340);  // HalfPageUp
  EXPECT_EQ(view->m_nCaretPosY, 40);
}

// Centering sets the top row to 60 - rows/2. Near the start, the top cannot go below 0.
TEST_F(PageCommandTest, CurLineCenterPutsTheCaretRowInTheMiddle) {
  PlaceAt({0, 60});
  Run(30360);
  EXPECT_EQ(Top(), 60 - rows / 2);
  EXPECT_EQ(view->m_nCaretPosY, 60);
  PlaceAt({0, 3});
  Run(30360);
  EXPECT_EQ(Top(), 0);
}

TEST_F(PageCommandTest, WindowScrollsPushTheCaretAlongAtTheEdges) {
  PlaceAt({0, 0});
  Run(30381);  // F_WndScrollUp: the view moves down a row, the caret out of the top margin
  EXPECT_EQ(Top(), 1);
  // The top margin is max(rows/20, 1). With 30 rows, the margin is 1: scrolling up puts the top at
  // 1 and pushes the caret from row 0 to row 2.
  const int margin = std::max(rows / 20, 1);
  EXPECT_EQ(view->m_nCaretPosY, margin + 1);
  Run(30380);  // F_WndScrollDown: back; the caret is far from the bottom and stays
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(view->m_nCaretPosY, margin + 1);

  PlaceAt({0, 50});
  const int top = Top();
  // The bottom margin is rows/20 + 2, or 3 when rows/20 is 0. With 30 rows it is 3, so a caret at
  // top+27 moves to top+26 when the view scrolls down one row.
  const int bottomMargin = rows / 20 == 0 ? 3 : rows / 20 + 2;
  PlaceAt({0, top + rows - bottomMargin});
  ASSERT_EQ(Top(), top);
  Run(30380);
  EXPECT_EQ(Top(), top - 1);
  EXPECT_EQ(view->m_nCaretPosY, top + rows - bottomMargin - 1);
}

}  // namespace
