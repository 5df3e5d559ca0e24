/*
 * Table-driven tests of the view's input commands, all run through RunCommand. Each InputCase
 * applies its Settings on top of the baseline set in SetUp, lays in its text, then either places
 * the caret or builds a selection (Arrange). It then runs its commands and checks the bytes, the
 * caret, the beeps and the modified flag, and checks that undoing every step and redoing it
 * round-trips. The tests that follow cover, one by one, box widening and shifting, the rows a line
 * indent selects, commands during a drag selection, the mode commands, and date and time insertion
 * under a fixed clock.
 */
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "editor/foundation/beep_capture.h"
#include "editor/foundation/text/line_end.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/core/local_time.h"
#include "platform/text/sjis_literal.h"

namespace {

// The command ids RunCommand dispatches on; the values must match the view's command table.
constexpr int kChar = 30200;
constexpr int kCharIme = 30201;
constexpr int kDuplicateLine = 30250;
constexpr int kIndentTab = 30260;
constexpr int kUnindentTab = 30261;
constexpr int kIndentSpace = 30262;
constexpr int kUnindentSpace = 30263;
constexpr int kImeReconversion = 30285;
constexpr int kInsText = 30606;
constexpr int kAddTail = 30607;
constexpr int kInsertDate = 30790;
constexpr int kInsertTime = 30791;
constexpr int kCtrlCodeDialog = 30792;
constexpr int kChgmodIns = 31001;
// Its number argument is a CLineEnd value; see ChgmodEolTakesTheFourLineEndsAndIgnoresOthers for
// the values it ignores.
constexpr int kChgmodEol = 32800;

// A display position as (column, row), the order every case table uses; the defaulted == lets
// EXPECT_EQ compare two of them.
struct InputCommandsCaret {
  int column;
  int row;
  bool operator==(const InputCommandsCaret&) const = default;
};

// Found by gtest through argument lookup, so a failed caret check prints "(column, row)" rather
// than raw bytes.
void PrintTo(const InputCommandsCaret& c, std::ostream* os) { *os << "(" << c.column << ", " << c.row << ")"; }

// A selection made before the commands run: box or normal, from one display position to another
// (the caret stands at the second).
struct Selection {
  // True makes a rectangular selection; its columns are display columns, so a tab or a double-byte
  // character counts by its width.
  bool box;
  InputCommandsCaret from;
  InputCommandsCaret to;
};

// One command: its id and number argument, or for InsText and AddTail the text.
struct Cmd {
  int id;
  // Passed as the command's first LPARAM. The text is read only for kInsText and kAddTail, which
  // pass its pointer instead (see Run).
  LPARAM argument = 0;
  std::string text = {};
};

// The settings every case starts from: no auto or smart indent, insert mode, tab width 4, a wrap
// width wide enough for every text but the wrapped ones.
struct Settings {
  // Runs in Arrange before SetText, so a changed wrap width or tab width already holds when the
  // text is laid out.
  std::function<void(TypeSettings&, CommonSettings&)> change = nullptr;
  // Arrange stores its negation in m_bInsMode, so true runs the case in overwrite mode.
  bool overwrite = false;
};

// The caret is used only when no selection is given; an empty caretAfter leaves the caret
// unchecked; beeps is the exact count the commands must make.
struct InputCase {
  const char* name;
  Settings settings;
  std::string text;
  InputCommandsCaret caret;
  std::optional<Selection> selection;
  std::vector<Cmd> commands;
  std::string after;
  std::optional<InputCommandsCaret> caretAfter = {};
  int beeps = 0;
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputCommandTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // Column 40 is wider than every unwrapped case text. Tab width 4 is what the expected columns
    // assume, e.g. "a\tb" leaves the caret at column 4.
    type().nWrapColumn = 40;
    type().nTabWidth = 4;
    type().bAutoIndent = 0;
    type().nSmartIndent = 0;
    type().bInsSpace = 0;
    type().bRTrimPrevLine = 0;
    // An empty indent-character string, so auto indent copies blanks only; kQuoteIndent sets one.
    type().szIndentChars[0] = '\0';
    common().bIsFreeCursorMode = 0;
  }

  void PlaceAt(InputCommandsCaret c) {
    view->PlaceCursor(c.column, c.row, true, 20);
    // Sets the remembered column to the one just placed, so it holds nothing left over from an
    // earlier placement.
    view->m_nCaretPosX_Prev = view->m_nCaretPosX;
  }
  // Puts the caret at s.to, collapses the anchor m_sSelectBgn to s.from, and stores m_sSelect in
  // document order as (row, column, row, column). E.g. from (3,0) to (1,0) is backward and is
  // stored as {0,1,0,3}.
  void Select(const Selection& s) {
    PlaceAt(s.to);
    view->m_bBeginBoxSelect = s.box;
    view->m_sSelectBgn = SelectRange{s.from.row, s.from.column, s.from.row, s.from.column};
    // Rows compare first, then columns; equal positions count as forward.
    const bool forward = s.from.row < s.to.row || (s.from.row == s.to.row && s.from.column <= s.to.column);
    view->m_sSelect = forward ? SelectRange{s.from.row, s.from.column, s.to.row, s.to.column}
                              : SelectRange{s.to.row, s.to.column, s.from.row, s.from.column};
  }
  InputCommandsCaret Where() const { return InputCommandsCaret{view->m_nCaretPosX, view->m_nCaretPosY}; }
  // InsText and AddTail take the text pointer and its byte length, and differ only in the third
  // argument (1 versus 0). Every other command gets just the number argument.
  void Run(const Cmd& c) {
    if (c.id == kInsText) {
      view->RunCommand(c.id, true, reinterpret_cast<LPARAM>(c.text.c_str()), static_cast<LPARAM>(c.text.size()), 1, 0);
    } else if (c.id == kAddTail) {
      view->RunCommand(c.id, true, reinterpret_cast<LPARAM>(c.text.c_str()), static_cast<LPARAM>(c.text.size()), 0, 0);
    } else {
      view->RunCommand(c.id, true, c.argument, 0, 0, 0);
    }
  }
  // Order: settings, text, input mode, then the selection or the caret. A case with a selection
  // ignores its caret field.
  void Arrange(const InputCase& c) {
    if (c.settings.change) c.settings.change(type(), common());
    SetText(c.text);
    doc->m_bInsMode = !c.settings.overwrite;
    if (c.selection) {
      Select(*c.selection);
    } else {
      PlaceAt(c.caret);
    }
  }
  // Undoes every step; true when the document then holds its first bytes and is unmodified.
  void UndoAll() {
    while (doc->m_cUndoBuffer.CanUndo()) Undo();
  }
  // Mirrors UndoAll: redoes until the buffer reports nothing left to redo.
  void RedoAll() {
    while (doc->m_cUndoBuffer.CanRedo()) Redo();
  }
};

// Joins the fixture with gtest's parameter interface, so each kInputCases row becomes one test
// instance.
class InputTable : public InputCommandTest, public testing::WithParamInterface<InputCase> {};

TEST_P(InputTable, ChangesTheBytesAndUndoRestoresThem) {
  const InputCase& c = GetParam();
  Arrange(c);
  // Made after Arrange, so only beeps from the commands are counted.
  BeepCapture beeps;
  for (const Cmd& command : c.commands) Run(command);
  EXPECT_EQ(DocBytes(), c.after);
  if (c.caretAfter) {
    EXPECT_EQ(Where(), *c.caretAfter);
  }
  EXPECT_EQ(static_cast<int>(beeps.beeps.size()), c.beeps);
  // Whether anything changed is judged from the bytes alone. A case like
  // CtrlCodeDialogBeepsUntilItsDialogIsInstalled leaves "ab", so it must leave the document
  // unmodified and with no undo step.
  const bool changed = c.after != c.text;
  EXPECT_EQ(doc->m_bIsModified, changed) << "only a change marks the document modified";
  EXPECT_EQ(doc->m_cUndoBuffer.CanUndo(), changed);

  // Undoing every step must give back the first bytes and clear the modified flag; redoing them
  // must restore both the bytes and the flag.
  UndoAll();
  EXPECT_EQ(DocBytes(), c.text) << "undo gives the original bytes back";
  EXPECT_FALSE(doc->m_bIsModified);
  RedoAll();
  EXPECT_EQ(DocBytes(), c.after) << "redo makes the change again";
  EXPECT_EQ(doc->m_bIsModified, changed);
}

// Each Settings object changes only what differs from SetUp's baseline; the rest stays as SetUp
// left it.
const Settings kAutoIndent{[](TypeSettings& t, CommonSettings&) { t.bAutoIndent = 1; }};
const Settings kSmartIndent{[](TypeSettings& t, CommonSettings&) {
  t.bAutoIndent = 1;
  t.nSmartIndent = 1;
}};
const Settings kSmartIndentWithSpaces{[](TypeSettings& t, CommonSettings&) {
  t.bAutoIndent = 1;
  t.nSmartIndent = 1;
  t.bInsSpace = 1;
}};
const Settings kQuoteIndent{[](TypeSettings& t, CommonSettings&) {
  t.bAutoIndent = 1;
  // The indent character is the full-width greater-than sign in Shift_JIS, so auto indent copies
  // those marks and the blank after them.
  CopyWholeChars(t.szIndentChars, sizeof t.szIndentChars, "＞"_sj);
}};
// The second member turns overwrite mode on. bNotOverWriteCRLF then decides whether a character
// typed at a line end keeps the line end or joins the next line (see the two Overwrite cases).
const Settings kOverwriteKeepingLineEnds{[](TypeSettings&, CommonSettings& c) { c.bNotOverWriteCRLF = 1; }, true};
const Settings kOverwriteJoiningLines{[](TypeSettings&, CommonSettings& c) { c.bNotOverWriteCRLF = 0; }, true};
// At width 10, "0123456789abc" lays out as two rows, "0123456789" and "abc".
const Settings kWrapAtTen{[](TypeSettings& t, CommonSettings&) { t.nWrapColumn = 10; }};
const Settings kSpacesForTabs{[](TypeSettings& t, CommonSettings&) { t.bInsSpace = 1; }};
const Settings kTrimOnEnter{[](TypeSettings& t, CommonSettings&) { t.bRTrimPrevLine = 1; }};

// Each row reads: name, settings, text, caret, selection, commands, bytes after, caret after,
// beeps. Traced example: in AutoIndentCopiesTheLeadingBlanks the caret stands at column 6 of "
// abc", between b and c. Enter splits the line, the four leading blanks are copied ahead of "c",
// and the caret ends at (4, 1).
const InputCase kInputCases[] = {
    {"AutoIndentCopiesTheLeadingBlanks", kAutoIndent, "    abc\r\n", {6, 0}, {}, {{kChar, '\r'}},
     "    ab\r\n    c\r\n", InputCommandsCaret{4, 1}},
    {"AutoIndentLeavesOutBlanksAfterTheCaret", kAutoIndent, "    abc\r\n", {2, 0}, {}, {{kChar, '\r'}},
     "  \r\n    abc\r\n", InputCommandsCaret{2, 1}},
    {"AutoIndentCopiesQuoteMarksAndTheBlankAfterThem", kQuoteIndent, "＞＞ quote"_sj, {10, 0}, {}, {{kChar, '\r'}},
     "＞＞ quote\r\n＞＞ "_sj, InputCommandsCaret{5, 1}},
    {"EnterWithoutAutoIndentInsertsTheLineEndOnly", {}, "    abc", {7, 0}, {}, {{kChar, '\r'}}, "    abc\r\n",
     InputCommandsCaret{0, 1}},
    {"EnterUsesTheInputLineEnd", {}, "ab", {1, 0}, {}, {{kChgmodEol, CLineEnd::LF}, {kChar, '\r'}}, "a\nb",
     InputCommandsCaret{0, 1}},
    {"EnterTrimsTheLineItLeaves", kTrimOnEnter, "ab \t　"_sj, {6, 0}, {}, {{kChar, '\r'}}, "ab\r\n", InputCommandsCaret{0, 1}},
    {"SmartIndentPutsAClosingBraceUnderItsOpener", kSmartIndent, "  if (a) {\r\n\t\tx;\r\n\t\t", {8, 2}, {},
     {{kChar, '}'}}, "  if (a) {\r\n\t\tx;\r\n  }", InputCommandsCaret{3, 2}},
    {"SmartIndentLeavesABraceAfterText", kSmartIndent, "{\r\n\tx;", {6, 1}, {}, {{kChar, '}'}}, "{\r\n\tx;}",
     InputCommandsCaret{7, 1}},
    {"SmartIndentAlignsDefaultWithTheSwitch", kSmartIndent, "\tswitch (a) {\r\n\t\t\tdefault", {19, 1}, {},
     {{kChar, ':'}}, "\tswitch (a) {\r\n\tdefault:", InputCommandsCaret{12, 1}},
    {"SmartIndentLeavesOtherLabels", kSmartIndent, "{\r\n\t\t\tlabel", {17, 1}, {}, {{kChar, ':'}},
     "{\r\n\t\t\tlabel:", InputCommandsCaret{18, 1}},
    {"SmartIndentOpensALevelAfterEnterBelowABrace", kSmartIndent, "\tif (a) {", {12, 0}, {}, {{kChar, '\r'}},
     "\tif (a) {\r\n\t\t", InputCommandsCaret{8, 1}},
    {"SmartIndentAlignsElseWithTheClosedBrace", kSmartIndent, "{\r\n\tif (a) {\r\n\t\tx;\r\n\t\t\t} else ",
     {19, 3}, {}, {{kChar, '{'}}, "{\r\n\tif (a) {\r\n\t\tx;\r\n\t} else {", InputCommandsCaret{12, 3}},
    {"SmartIndentWithSpacesFillsToTheNextTabStop", kSmartIndentWithSpaces, "  if (a) {", {10, 0}, {},
     {{kChar, '\r'}}, "  if (a) {\r\n    ", InputCommandsCaret{4, 1}},
    {"SmartIndentSkipsBracesWrittenAsCharacters", kSmartIndent, "{\r\n\tc = '{';\r\n\t", {4, 2}, {},
     {{kChar, '}'}}, "{\r\n\tc = '{';\r\n}", InputCommandsCaret{1, 2}},
    {"SmartIndentLeavesAPreprocessorLine", kSmartIndent, "{\r\n\t#if", {7, 1}, {}, {{kChar, '('}},
     "{\r\n\t#if(", InputCommandsCaret{8, 1}},
    {"ZeroWidthBoxWidenedThenFilled", {}, "abc\r\nd\r\nefg", {}, Selection{true, {1, 0}, {1, 2}},
     {{kChar, ' '}, {kChar, ' '}}, "a bc\r\nd\r\ne fg"},
    {"UnindentTabTakesATabOrUpToATabWidthOfSpaces", {}, "   abc\r\n\tdef\r\n     y\r\nz\r\n", {},
     Selection{false, {0, 0}, {0, 4}}, {{kUnindentTab}}, "abc\r\ndef\r\n y\r\nz\r\n", InputCommandsCaret{0, 4}},
    {"UnindentSpaceTakesOneSpace", {}, "  a\r\n\tb\r\n", {}, Selection{false, {1, 0}, {1, 1}}, {{kUnindentSpace}},
     " a\r\n\tb\r\n", InputCommandsCaret{0, 2}},
    {"OverwriteKeepsTheLineEnd", kOverwriteKeepingLineEnds, "ab\r\ncd", {2, 0}, {}, {{kChar, 'x'}}, "abx\r\ncd",
     InputCommandsCaret{3, 0}},
    {"OverwriteJoinsTheNextLine", kOverwriteJoiningLines, "ab\r\ncd", {2, 0}, {}, {{kChar, 'x'}}, "abxcd",
     InputCommandsCaret{3, 0}},
    {"OverwriteReplacesADoubleByteCharacter", kOverwriteKeepingLineEnds, "a漢b"_sj, {1, 0}, {}, {{kChar, 'x'}},
     "axb", InputCommandsCaret{2, 0}},
    {"DuplicateLineOfAWrappedRowCopiesItsTextOnly", kWrapAtTen, "0123456789abc\r\nz", {3, 0}, {},
     {{kDuplicateLine}}, "01234567890123456789abc\r\nz", InputCommandsCaret{3, 1}},
    {"DuplicateLineOfTheLastRowOfAWrappedLine", kWrapAtTen, "0123456789abc", {1, 1}, {}, {{kDuplicateLine}},
     "0123456789abc\r\nabc", InputCommandsCaret{1, 2}},
    {"DuplicateLineOfTheLastLineAddsALineEnd", {}, "ab\r\ncd", {1, 1}, {}, {{kDuplicateLine}}, "ab\r\ncd\r\ncd",
     InputCommandsCaret{1, 2}},
    {"CharImeInsertsThePairWithoutIndent", kSmartIndent, "    x", {5, 0}, {}, {{kCharIme, 0x82A0}},
     "    xあ"_sj, InputCommandsCaret{7, 0}},
    {"CharImeOfAPairThatIsNoCharacterBeeps", {}, "ab", {1, 0}, {}, {{kCharIme, 0x4181}}, "ab", InputCommandsCaret{1, 0}, 1},
    {"CharImeOfALoneLeadByteBeeps", {}, "ab", {1, 0}, {}, {{kCharIme, 0x82}}, "ab", InputCommandsCaret{1, 0}, 1},
    {"CharImeBelowAPairTypesTheByte", {}, "ab", {1, 0}, {}, {{kCharIme, 'x'}}, "axb", InputCommandsCaret{2, 0}},
    {"InsTextIntoABoxTakesItsFirstLine", {}, "abc\r\ndef\r\nghi", {}, Selection{true, {1, 0}, {2, 1}},
     {{kInsText, 0, "XY\r\nZ"}}, "aXYbc\r\ndXYef\r\nghi", InputCommandsCaret{3, 0}},
    {"InsTextReplacesALineSelection", {}, "abc\r\ndef", {}, Selection{false, {1, 0}, {1, 1}},
     {{kInsText, 0, "X"}}, "aXef", InputCommandsCaret{2, 0}},
    {"InsTextAtTheCaret", {}, "ab", {1, 0}, {}, {{kInsText, 0, "漢\r\nx"_sj}}, "a漢\r\nxb"_sj, InputCommandsCaret{1, 1}},
    {"AddTailAppendsAtTheEnd", {}, "ab\r\ncd", {0, 0}, {}, {{kAddTail, 0, "xyz"}}, "ab\r\ncdxyz", InputCommandsCaret{5, 1}},
    {"AddTailBelowALastLineEnd", {}, "ab\r\n", {1, 0}, {}, {{kAddTail, 0, "x\r\n"}}, "ab\r\nx\r\n", InputCommandsCaret{0, 2}},
    {"CharReplacesALineSelection", {}, "abcd", {}, Selection{false, {1, 0}, {3, 0}}, {{kChar, 'x'}}, "axd",
     InputCommandsCaret{2, 0}},
    {"CharIntoABoxGoesIntoEveryRow", {}, "abc\r\ndef", {}, Selection{true, {1, 0}, {2, 1}}, {{kChar, 'x'}},
     "axbc\r\ndxef", InputCommandsCaret{2, 0}},
    {"IndentTabWithoutSelectionTypesATab", {}, "ab", {1, 0}, {}, {{kIndentTab}}, "a\tb", InputCommandsCaret{4, 0}},
    {"IndentTabWithSpacesFillsToTheTabStop", kSpacesForTabs, "ab", {1, 0}, {}, {{kIndentTab}}, "a   b",
     InputCommandsCaret{4, 0}},
    {"IndentTabOverLinesSkipsEmptyLines", {}, "a\r\n\r\nb\r\nc", {}, Selection{false, {0, 0}, {0, 3}},
     {{kIndentTab}}, "\ta\r\n\r\n\tb\r\nc", InputCommandsCaret{0, 3}},
    {"IndentTabOverALinePartlySelectedTakesIt", {}, "a\r\nb\r\nc", {}, Selection{false, {0, 0}, {1, 1}},
     {{kIndentTab}}, "\ta\r\n\tb\r\nc", InputCommandsCaret{0, 2}},
    {"IndentTabOnlyAtTheStartOfAWrappedLine", kWrapAtTen, "0123456789ab\r\nc", {},
     Selection{false, {0, 0}, {0, 3}}, {{kIndentTab}}, "\t0123456789ab\r\n\tc", InputCommandsCaret{5, 2}},
    {"IndentTabIntoABoxSkipsShortRows", kSpacesForTabs, "abcd\r\nx\r\nefgh", {},
     Selection{true, {2, 0}, {3, 2}}, {{kIndentTab}}, "ab  cd\r\nx\r\nef  gh", InputCommandsCaret{4, 0}},
    {"IndentTabIntoABoxOfShortRowsChangesNothing", kSpacesForTabs, "a\r\nb\r\nc", {},
     Selection{true, {2, 0}, {3, 2}}, {{kIndentTab}}, "a\r\nb\r\nc"},
    {"UnindentOfRowsWithoutIndentChangesNothing", {}, "a\r\nb\r\n", {}, Selection{false, {0, 0}, {0, 2}},
     {{kUnindentTab}}, "a\r\nb\r\n", InputCommandsCaret{0, 2}},
    {"IndentTabWithSpacesReplacesAOneRowSelection", kSpacesForTabs, "abcdef", {}, Selection{false, {1, 0}, {3, 0}},
     {{kIndentTab}}, "a   def", InputCommandsCaret{4, 0}},
    {"IndentTabWithSpacesReplacesAOneRowBox", kSpacesForTabs, "abcdef\r\nxyz", {}, Selection{true, {1, 0}, {3, 0}},
     {{kIndentTab}}, "a   def\r\nxyz", InputCommandsCaret{4, 0}},
    // A box of no width has text in a row where a character stands at its column.
    {"IndentTabWithSpacesIntoAZeroWidthBoxSkipsRowsEndingBeforeIt", kSpacesForTabs, "abc\r\nd\r\nefg", {},
     Selection{true, {1, 0}, {1, 2}}, {{kIndentTab}}, "a   bc\r\nd\r\ne   fg", InputCommandsCaret{4, 0}},
    {"IndentSpaceOverLines", {}, "a\r\nb\r\n", {}, Selection{false, {0, 0}, {0, 2}}, {{kIndentSpace}},
     " a\r\n b\r\n", InputCommandsCaret{0, 2}},
    {"IndentSpaceOnOneLineTypesABlank", {}, "ab", {1, 0}, {}, {{kIndentSpace}}, "a b", InputCommandsCaret{2, 0}},
    {"BoxIndentInOverwriteModeReplacesTheBox", {{}, true}, "abc\r\ndef", {}, Selection{true, {1, 0}, {2, 1}},
     {{kChar, 'x'}}, "axc\r\ndxf", InputCommandsCaret{2, 0}},
    {"UnindentWithoutSelectionTypesTheCharacter", {}, "ab", {1, 0}, {}, {{kUnindentTab}}, "a\tb", InputCommandsCaret{4, 0}},
    {"UnindentOfABoxBeeps", {}, "  a\r\n  b", {}, Selection{true, {0, 0}, {1, 1}}, {{kUnindentSpace}},
     "  a\r\n  b", {}, 1},
    {"CtrlCodeDialogBeepsUntilItsDialogIsInstalled", {}, "ab", {1, 0}, {}, {{kCtrlCodeDialog}}, "ab", InputCommandsCaret{1, 0}, 1},
    {"ImeReconversionDoesNothing", {}, "ab", {}, Selection{false, {0, 0}, {2, 0}}, {{kImeReconversion}}, "ab"},
};

// The third argument names each instance after its case, so case names must be unique and use only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Input, InputTable, testing::ValuesIn(kInputCases),
                         [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

// ---- The box widened by a blank -------------------------------------------------------------------

TEST_F(InputCommandTest, ABlankWidensAZeroWidthBoxWithoutModifyingTheDocument) {
  SetText("abc\r\ndef");
  Select(Selection{true, {1, 0}, {1, 1}});
  // A blank typed into a box of no width (column 1, rows 0 to 1) writes no bytes and makes no undo
  // step; it only widens the box.
  view->RunCommand(kChar, true, ' ', 0, 0, 0);
  EXPECT_EQ(DocBytes(), "abc\r\ndef");
  EXPECT_FALSE(doc->m_bIsModified);
  EXPECT_EQ(StepCount(), 0);
  EXPECT_TRUE(view->m_bBeginBoxSelect);
  const SelectRect rect = view->MakeSelectionRect(view->m_sSelect.nLineFrom, view->m_sSelect.nColumnFrom,
                                                  view->m_sSelect.nLineTo, view->m_sSelect.nColumnTo);
  EXPECT_EQ(rect.nLeft, 1);
  // 40 is the wrap column SetUp sets.
  EXPECT_EQ(rect.nRight, 40) << "the box reaches the wrap width";
  EXPECT_EQ(rect.nTop, 0);
  EXPECT_EQ(rect.nBottom, 1);
}

TEST_F(InputCommandTest, ABoxIndentShiftsTheBoxAndIsOneUndoStep) {
  SetText("abcd\r\nefgh\r\nijkl");
  Select(Selection{true, {1, 0}, {3, 2}});
  view->RunCommand(kInsText, true, reinterpret_cast<LPARAM>("漢"_sj), -1, 1, 0);
  // "漢" is two bytes wide, so it goes into each row at column 1. The box, columns 1 to 3 over rows
  // 0 to 2, becomes columns 3 to 5 as one undo step, and the caret moves from (3, 2) to (3, 0).
  EXPECT_EQ(DocBytes(), "a漢bcd\r\ne漢fgh\r\ni漢jkl"_sj);
  EXPECT_EQ(StepCount(), 1);
  EXPECT_TRUE(view->m_bBeginBoxSelect);
  EXPECT_EQ(view->m_sSelect, (SelectRange{0, 3, 2, 5})) << "both sides move by the inserted columns";
  EXPECT_EQ(Where(), (InputCommandsCaret{3, 0}));
}

TEST_F(InputCommandTest, ALineIndentSelectsTheWholeRowsItIndented) {
  struct RowsCase {
    const char* name;
    std::string text;
    Selection selection;
    SelectRange selected;
  };
  // selected is the expected m_sSelect as (line, column, line, column). In the third case, "b"
  // indented by a tab ends at column 5, so the rows end at {1, 5}.
  const RowsCase cases[] = {
      {"rows before a line end", "a\r\nb\r\nc\r\n", {false, {1, 0}, {0, 2}}, {0, 0, 2, 0}},
      {"partly selected last row", "a\r\nb\r\nc\r\n", {false, {1, 0}, {1, 1}}, {0, 0, 2, 0}},
      {"up to the last line's end", "a\r\nb", {false, {0, 0}, {1, 1}}, {0, 0, 1, 5}},
  };
  for (const RowsCase& c : cases) {
    SetText(c.text);
    Select(c.selection);
    view->RunCommand(kIndentTab, true, 0, 0, 0, 0);
    EXPECT_EQ(view->m_sSelect, c.selected) << c.name;
    EXPECT_FALSE(view->m_bBeginBoxSelect) << c.name;
    // The caret must stand at the end of the selected rows.
    EXPECT_EQ(Where(), (InputCommandsCaret{c.selected.nColumnTo, c.selected.nLineTo})) << c.name;
  }
}

// ---- Drag-selection -----------------------------------------------------------------------------

TEST_F(InputCommandTest, TextCommandsBeepDuringADragSelection) {
  const std::string text = "ab\r\ncd";
  // Every command that writes text; each must beep once with MB_ICONHAND and leave the bytes as
  // they were.
  const int ids[] = {kChar,      kCharIme,     kDuplicateLine, kIndentTab, kUnindentTab, kIndentSpace,
                     kUnindentSpace, kInsText, kAddTail,       kInsertDate, kInsertTime,  kCtrlCodeDialog};
  for (const int id : ids) {
    SetText(text);
    PlaceAt(InputCommandsCaret{1, 0});
    // Marks a drag selection as under way for the duration of the command.
    view->m_bBeginSelect = true;
    BeepCapture beeps;
    // CharIme gets a two-byte character code and Char a plain letter; the others take no number
    // argument.
    const LPARAM argument = id == kCharIme ? 0x82A0 : id == kChar ? 'x' : 0;
    if (id == kInsText || id == kAddTail) {
      view->RunCommand(id, true, reinterpret_cast<LPARAM>("x"), 1, 1, 0);
    } else {
      view->RunCommand(id, true, argument, 0, 0, 0);
    }
    // Cleared before the checks, so the next iteration starts with no drag selection.
    view->m_bBeginSelect = false;
    EXPECT_EQ(DocBytes(), text) << "command " << id;
    EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONHAND}) << "command " << id;
  }
}

// Unlike the text commands, the two mode commands run during a drag selection and make no beep.
TEST_F(InputCommandTest, ModeCommandsWorkDuringADragSelection) {
  SetText("ab");
  view->m_bBeginSelect = true;
  BeepCapture beeps;
  view->RunCommand(kChgmodIns, true, 0, 0, 0, 0);
  view->RunCommand(kChgmodEol, true, CLineEnd::CR, 0, 0, 0);
  view->m_bBeginSelect = false;
  EXPECT_TRUE(beeps.beeps.empty());
  EXPECT_FALSE(doc->m_bInsMode);
  EXPECT_EQ(doc->m_nNewLineType, CLineEnd::CR);
}

// ---- Modes ----------------------------------------------------------------------------------------

TEST_F(InputCommandTest, ChgmodInsTogglesTheModeAndShowsIt) {
  SetText("ab");
  view->RunCommand(kChgmodIns, true, 0, 0, 0, 0);
  EXPECT_FALSE(doc->m_bInsMode);
  // Status slot 6 shows the input mode, overwrite first, then insert after the second toggle.
  EXPECT_EQ(editWindow.status[6], "上書"_sj);
  view->RunCommand(kChgmodIns, true, 0, 0, 0, 0);
  EXPECT_TRUE(doc->m_bInsMode);
  EXPECT_EQ(editWindow.status[6], "挿入"_sj);
  EXPECT_FALSE(doc->m_bIsModified);
}

TEST_F(InputCommandTest, ChgmodEolTakesTheFourLineEndsAndIgnoresOthers) {
  struct EolCase {
    LPARAM type;
    int expected;
  };
  // 0 and 5 are not line-end types, so the type set by the case before them (LFCR) stays.
  const EolCase cases[] = {{CLineEnd::LF, CLineEnd::LF},     {CLineEnd::LFCR, CLineEnd::LFCR},
                           {0, CLineEnd::LFCR},              {5, CLineEnd::LFCR},
                           {CLineEnd::CR, CLineEnd::CR},     {CLineEnd::CRLF, CLineEnd::CRLF}};
  SetText("ab");
  for (const EolCase& c : cases) {
    view->RunCommand(kChgmodEol, true, c.type, 0, 0, 0);
    EXPECT_EQ(doc->m_nNewLineType, c.expected) << "type " << c.type;
  }
  // The last case sets CRLF, and status slot 2 shows it.
  EXPECT_EQ(editWindow.status[2], "CRLF");
  // An ignored type still refreshes the status bar.
  doc->m_nNewLineType = CLineEnd::LF;
  // 7 is ignored too, but slot 2 is redrawn from the current type, LF.
  view->RunCommand(kChgmodEol, true, 7, 0, 0, 0);
  EXPECT_EQ(doc->m_nNewLineType, CLineEnd::LF);
  EXPECT_EQ(editWindow.status[2], "LF");
}

TEST_F(InputCommandTest, UnindentWithoutSelectionSaysItNeedsOne) {
  SetText("ab");
  PlaceAt(InputCommandsCaret{1, 0});
  // Without a selection the command types a blank, and status slot 0 reports that unindent needs a
  // selection.
  view->RunCommand(kUnindentSpace, true, 0, 0, 0, 0);
  EXPECT_EQ(DocBytes(), "a b");
  EXPECT_EQ(editWindow.status[0], "★逆インデントは選択時のみ"_sj);
}

// ---- Date and time --------------------------------------------------------------------------------

class FixedClock {
 public:
  FixedClock() {
    platform::LocalTimeHooks hooks;
    // A fixed instant in nanoseconds. toLocal ignores its argument and always fills the same
    // fields.
    hooks.now = [] { return int64_t{1'797'000'000} * 1'000'000'000; };
    hooks.toLocal = [](int64_t, std::tm* out) {
      *out = std::tm{};
      out->tm_year = 2026 - 1900;
      // tm_mon counts from 0, so 11 is the twelfth month, which the expected strings show as 12.
      out->tm_mon = 11;
      out->tm_mday = 11;
      out->tm_wday = 5;
      out->tm_hour = 9;
      out->tm_min = 5;
      out->tm_sec = 7;
      return true;
    };
    // The previous hooks are saved here and put back by the destructor; copying is deleted so they
    // are restored only once.
    m_previous = platform::SetLocalTimeHooks(hooks);
  }
  ~FixedClock() { platform::SetLocalTimeHooks(m_previous); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

 private:
  platform::LocalTimeHooks m_previous;
};

TEST_F(InputCommandTest, InsertDateAndTimeUseTheCommonFormatsAtTheClock) {
  struct TimeCase {
    const char* name;
    int command;
    int formatType;
    const char* format;
    std::string inserted;
  };
  // Format type 0 uses the long form and ignores the format string; type 1 uses the string, in
  // which 'h' is a quoted literal and HH pads the hour to 09.
  const TimeCase cases[] = {
      {"long date", kInsertDate, 0, "", "2026年12月11日"_sj},
      {"own date", kInsertDate, 1, "yyyy/MM/dd", "2026/12/11"},
      {"long time", kInsertTime, 0, "", "9:05:07"},
      {"own time", kInsertTime, 1, "HH'h'mm", "09h05"},
  };
  FixedClock clock;
  for (const TimeCase& c : cases) {
    common().nDateFormatType = c.formatType;
    CopyWholeChars(common().szDateFormat, sizeof common().szDateFormat, c.format);
    common().nTimeFormatType = c.formatType;
    CopyWholeChars(common().szTimeFormat, sizeof common().szTimeFormat, c.format);
    SetText("<>");
    // The undo buffer is cleared and the document unmarked after SetText, so the step count
    // checked below covers only this insertion.
    doc->m_cUndoBuffer.Clear();
    doc->SetModified(false, false);
    PlaceAt(InputCommandsCaret{1, 0});
    view->RunCommand(c.command, true, 0, 0, 0, 0);
    EXPECT_EQ(DocBytes(), "<" + c.inserted + ">") << c.name;
    EXPECT_EQ(StepCount(), 1) << c.name;
    Undo();
    EXPECT_EQ(DocBytes(), "<>") << c.name;
  }
}

}  // namespace
