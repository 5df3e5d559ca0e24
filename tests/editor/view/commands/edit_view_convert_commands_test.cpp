/*
 * Checks the edit view's conversion, trim, sort, merge and decode commands by running them through
 * RunCommand on a fixture document, then looking at the resulting bytes, the undo step count, the
 * selection and caret, and any message boxes, beeps and save dialogs. ConvertCommandsTest lays the
 * text out with wrap column 40 and tab width 4. Its helpers place the caret, build normal or box
 * selections, and script the save dialog through a shown hook, which counts dialogs and records
 * the name each one proposed. BeepCapture and MessageBoxCapture collect side effects, and the box
 * capture answers IDYES. The table-driven tests loop over cases under SCOPED_TRACE, so a failure
 * names its case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "edit_fixture.h"
#include "editor/foundation/beep_capture.h"
#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/text/line_end.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/dialog/file_dialog.h"
#include "platform/window/gui_app.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

namespace dt = platform::dialog_test;

// Command identifiers handed to RunCommand by the tests below.
constexpr int kToLower = 30800, kToUpper = 30801, kToHankaku = 30810, kToZenKata = 30811, kToZenHira = 30812,
              kHanKataToZenKata = 30813, kHanKataToZenHira = 30814, kToZenEi = 30815, kToHanEi = 30816,
              kToHankata = 30817, kTabToSpace = 30830, kSpaceToTab = 30831, kEucToSjis = 30852,
              kSjisToUtf8 = 30862, kLTrim = 30280, kRTrim = 30281, kSortAsc = 30282, kSortDesc = 30283,
              kMerge = 30284, kBase64Decode = 30870, kUudecode = 30880;

// Column first and row second, the same order PlaceCursor and ChangeSelectionTo take them in.
struct ConvertCommandsCaret {
  int column;
  int row;
};

// A command over the whole text, and the text it leaves.
struct TextCase {
  const char* name;
  int command;
  std::string text;
  std::string expected;
};

class ConvertCommandsTest : public EditFixture {
 protected:
  // The wrap column and tab width take effect only after Relayout. Tab width 4 is what the tab
  // cases assume: in "ab\ty", "ab" fills columns 0 and 1, so the tab reaches stop 4 and becomes
  // two spaces.
  void SetUp() override {
    EditFixture::SetUp();
    platform::EnsureGuiApp();
    type().nWrapColumn = 40;
    type().nTabWidth = 4;
    Relayout();
  }
  // The shown hook captures this, so it is cleared before the base fixture is torn down and can
  // never run against a dead fixture.
  void TearDown() override {
    dt::SetShownHook(nullptr);
    EditFixture::TearDown();
  }

  void Run(int command) { view->RunCommand(command, true, 0, 0, 0, 0); }
  // Copying the caret column into m_nCaretPosX_Prev makes later vertical moves keep this column,
  // not an older preferred one.
  void PlaceAt(ConvertCommandsCaret c) {
    view->PlaceCursor(c.column, c.row, true, 20);
    view->m_nCaretPosX_Prev = view->m_nCaretPosX;
  }
  // The selection is anchored at from and extended to to, so the caret ends at to.
  void Select(ConvertCommandsCaret from, ConvertCommandsCaret to) {
    PlaceAt(from);
    view->BeginSelectionAtCaret();
    PlaceAt(to);
    view->ChangeSelectionTo(to.column, to.row);
  }
  // Box selection turns on m_bSelectingLock. Clearing it keeps the box but leaves the mode, so
  // later caret moves do not stretch the box.
  void SelectBox(ConvertCommandsCaret from, ConvertCommandsCaret to) {
    PlaceAt(from);
    view->Command_BEGINBOXSELECT();
    PlaceAt(to);
    view->ChangeSelectionTo(to.column, to.row);
    view->m_bSelectingLock = false;
  }
  // The whole text selected, from its start to the end of its last row.
  void SelectAll() { view->RunCommand(30401, true, 0, 0, 0, 0); }

  // Answers the save dialog: keeps the name it proposes, then types the path (empty: cancels).
  void AnswerSaveDialog(const std::string& path) {
    // The name field is read before anything changes it, so proposed holds what the command
    // suggested. An empty path cancels. Otherwise the field is cleared first, so the typed path
    // replaces the proposal instead of joining it.
    dt::SetShownHook([this, path](HWND d) {
      ++dialogs;
      char name[512] = {};
      platform::GetDlgItemText(d, platform::kFileDialogName, name, sizeof name);
      proposed = name;
      if (path.empty()) {
        dt::Click(d, IDCANCEL);
        return;
      }
      platform::SetDlgItemText(d, platform::kFileDialogName, "");
      EXPECT_TRUE(dt::Type(d, platform::kFileDialogName, path));
      dt::Click(d, IDOK);
    });
  }

  // Temporary folder that holds the decode targets.
  ScopedTempDir dir;
  BeepCapture beeps;
  // Every message box the commands raise is answered with IDYES and recorded in requests.
  MessageBoxCapture boxes{IDYES};
  // Both written by the save-dialog hook: how many dialogs appeared, and the name the last one
  // proposed.
  int dialogs = 0;
  std::string proposed;
};

// Each conversion command over a selection of the whole text, and one undo step that gives the
// old bytes back.
TEST_F(ConvertCommandsTest, ConversionsRewriteTheSelectionAsOneStep) {
  // Tab to space, worked: "\tx" at width 4 gives four spaces, and in "ab\ty" the tab fills columns
  // 2 to 3. Space to tab folds four spaces back into one tab.
  const TextCase cases[] = {
      {"upper case", kToUpper, "ab1\r\ncd", "AB1\r\nCD"},
      {"lower case, full width too", kToLower, "AB\r\n"_sj + std::string("ＡＢ"_sj), "ab\r\n"_sj + std::string("ａｂ"_sj)},
      {"to full width letters", kToZenEi, "a1 ", "ａ１　"_sj},
      {"to half width letters only", kToHanEi, "ａ１カ"_sj, "a1カ"_sj},
      {"everything to half width", kToHankaku, "がａ"_sj, "ｶﾞa"_sj},
      {"katakana to half width only", kToHankata, "カかａ"_sj, "ｶかａ"_sj},
      {"half width to katakana", kToZenKata, "ｶﾞa"_sj, "ガａ"_sj},
      {"half width to hiragana", kToZenHira, "ｶa"_sj, "かａ"_sj},
      {"half-width kana only to katakana", kHanKataToZenKata, "ｶa"_sj, "カa"_sj},
      {"half-width kana only to hiragana", kHanKataToZenHira, "ｶa"_sj, "かa"_sj},
      {"tabs to spaces at the tab width", kTabToSpace, "\tx\r\nab\ty", "    x\r\nab  y"},
      {"spaces to tabs at the tab width", kSpaceToTab, "    x", "\tx"},
      {"a code conversion", kSjisToUtf8, "あ"_sj, "\xE3\x81\x82"},
      {"EUC-JP to Shift-JIS", kEucToSjis, "\xA4\xA2", "あ"_sj},
      {"trailing blanks of every line", kRTrim, "a \r\nb\t\n", "a\r\nb\n"},
      {"leading blanks of every line", kLTrim, " a\r\n\tb", "a\r\nb"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document per case means StepCount and Undo see only this case's edit. The conversion
    // must add exactly one step, and one Undo must restore the original bytes.
    MakeDocumentAndPane();  // an undo history of its own
    SetText(c.text);
    SelectAll();
    const int steps = StepCount();
    Run(c.command);
    EXPECT_EQ(DocBytes(), c.expected);
    EXPECT_EQ(StepCount(), steps + 1);
    Undo();
    EXPECT_EQ(DocBytes(), c.text);
  }
}

// With only a caret and no selection, upper-casing leaves the bytes alone, adds no undo step and
// leaves the modified flag clear.
TEST_F(ConvertCommandsTest, ConversionWithoutSelectionChangesNothing) {
  SetText("abc\r\n");
  PlaceAt({1, 0});
  const int steps = StepCount();
  Run(kToUpper);
  EXPECT_EQ(DocBytes(), "abc\r\n");
  EXPECT_EQ(StepCount(), steps);
  EXPECT_FALSE(doc->m_bIsModified);
}

TEST_F(ConvertCommandsTest, TrimTakesTabsSpacesAndFullWidthSpacesOnly) {
  // Trimming must walk Shift-JIS characters, not bytes: a lead byte followed by a trail byte that
  // equals "@" is part of a kanji, so only the half-width space after it goes. Lone CR, LF and LF
  // CR line ends come through unchanged.
  const TextCase cases[] = {
      {"two full-width spaces and a tab", kRTrim, "a　　\t\r\nb"_sj, "a\r\nb"},
      {"blanks only keep their line end", kRTrim, " 　\t\n\r\nx"_sj, "\n\r\nx"},
      {"leading run of all three", kLTrim, "\t　 a b \r\n"_sj, "a b \r\n"},
      {"blanks only, leading", kLTrim, "\t \r\nx", "\r\nx"},
      // The kanji 0x88 0x81 followed by "@" holds the bytes of a full-width space, split.
      {"a trail byte with @ is no blank", kRTrim, std::string("\x88\x81@ \r\n"), std::string("\x88\x81@\r\n")},
      {"line ends kept as they were", kRTrim, "a \rb \n\rc ", "a\rb\n\rc"},
  };
  // One document is reused, and SetText replaces its whole text for each case.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    SelectAll();
    Run(c.command);
    EXPECT_EQ(DocBytes(), c.expected);
  }
}

// Without a selection, only the caret row (row 1) is trimmed: LTrim leaves "b  ", RTrim leaves "
// b". No selection remains, and one Undo brings back all three rows.
TEST_F(ConvertCommandsTest, TrimWithoutSelectionTakesTheCaretRowOnly) {
  for (const int command : {kLTrim, kRTrim}) {
    SCOPED_TRACE(command);
    SetText("  a  \r\n  b  \r\n  c  ");
    PlaceAt({3, 1});
    Run(command);
    EXPECT_EQ(DocBytes(), command == kLTrim ? "  a  \r\nb  \r\n  c  " : "  a  \r\n  b\r\n  c  ");
    EXPECT_FALSE(view->IsTextSelected());
    Undo();
    EXPECT_EQ(DocBytes(), "  a  \r\n  b  \r\n  c  ");
  }
}

// A command over the selection from one caret to another, and the text it leaves.
struct LinesCase {
  const char* name;
  int command;
  std::string text;
  ConvertCommandsCaret from;
  ConvertCommandsCaret to;
  std::string expected;
};

TEST_F(ConvertCommandsTest, SortOrdersWholeLinesByteWise) {
  // A selection ending at column 0 leaves that row out: (0,0) to (0,2) sorts rows 0 and 1 only.
  // Ending at (1,2) brings row 2 in, and starting at (1,1) still takes row 1 whole. Sorting is
  // bytewise and unsigned, so a NUL sorts lowest and Shift-JIS lead bytes sort after ASCII.
  const LinesCase cases[] = {
      {"ascending, a prefix first", kSortAsc, "b\r\na\r\nab\r\n", {0, 0}, {0, 3}, "a\r\nab\r\nb\r\n"},
      {"descending", kSortDesc, "b\r\na\r\nab\r\n", {0, 0}, {0, 3}, "b\r\nab\r\na\r\n"},
      {"keys equal in their first eight bytes", kSortAsc, "abcdefgh2\r\nabcdefgh1\r\nabcdefgh\r\n", {0, 0}, {0, 3},
       "abcdefgh\r\nabcdefgh1\r\nabcdefgh2\r\n"},
      {"a NUL byte sorts lowest", kSortAsc, std::string("a\r\na\0\r\n", 7), {0, 0}, {0, 2},
       std::string("a\0\r\na\r\n", 7)},
      {"bytes compare unsigned", kSortAsc, "あ\r\nz\r\n"_sj, {0, 0}, {0, 2}, "z\r\nあ\r\n"_sj},
      {"a line reached at column 0 stays", kSortAsc, "c\r\nb\r\na\r\n", {0, 0}, {0, 2}, "b\r\nc\r\na\r\n"},
      {"a line entered counts", kSortAsc, "c\r\nb\r\na\r\n", {0, 0}, {1, 2}, "a\r\nb\r\nc\r\n"},
      {"started inside a line", kSortAsc, "x\r\nc\r\nb\r\n", {1, 1}, {0, 3}, "x\r\nb\r\nc\r\n"},
      {"line ends travel with their lines", kSortAsc, "b\na\r\nc", {0, 0}, {0, 2}, "a\r\nb\nc"},
      // A final line without a line end cannot be followed by another: the selection leaves it.
      {"a last line without line end stays", kSortAsc, "c\r\nb\r\na", {0, 0}, {1, 2}, "b\r\nc\r\na"},
      {"one line: nothing", kSortAsc, "b\r\na\r\n", {0, 0}, {1, 0}, "b\r\na\r\n"},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    Select(c.from, c.to);
    Run(c.command);
    EXPECT_EQ(DocBytes(), c.expected);
    // Undo is checked only where the bytes changed, so an unchanged case does not undo a step it
    // may never have made.
    if (c.expected != c.text) {
      Undo();
      EXPECT_EQ(DocBytes(), c.text);
    }
  }
}

// The lines are replaced as one step even when none moves or none is dropped: the selection
// becomes the whole lines, and a caret at the selection's end stays there.
TEST_F(ConvertCommandsTest, SortAndMergeSelectTheReplacedLines) {
  // In each case the resulting selection runs from from.row at column 0 to to.row at column 0. For
  // "already in order", (1,1) to (0,3) becomes rows 1 to 3, and the caret lands at (0,3).
  const LinesCase cases[] = {
      {"sorted", kSortAsc, "x\r\nc\r\nb\r\na\r\ny", {0, 1}, {0, 4}, "x\r\na\r\nb\r\nc\r\ny"},
      {"already in order", kSortAsc, "x\r\na\r\nb\r\ny", {1, 1}, {0, 3}, "x\r\na\r\nb\r\ny"},
      {"nothing to merge", kMerge, "x\r\na\r\nb\r\ny", {1, 1}, {0, 3}, "x\r\na\r\nb\r\ny"},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    // The flag is cleared first, so the check below shows the command itself marks the document
    // modified, even when the bytes stay equal.
    doc->m_bIsModified = false;
    Select(c.from, c.to);
    const int steps = StepCount();
    Run(c.command);
    EXPECT_EQ(DocBytes(), c.expected);
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_TRUE(doc->m_bIsModified);
    EXPECT_FALSE(view->m_bBeginBoxSelect);
    EXPECT_EQ(view->m_sSelect.nLineFrom, c.from.row);
    EXPECT_EQ(view->m_sSelect.nColumnFrom, 0);
    EXPECT_EQ(view->m_sSelect.nLineTo, c.to.row);
    EXPECT_EQ(view->m_sSelect.nColumnTo, 0);
    EXPECT_EQ(view->m_nCaretPosY, c.to.row);
    EXPECT_EQ(view->m_nCaretPosX, 0);
  }
}

TEST_F(ConvertCommandsTest, BoxSortKeysAreTheBoxColumnsAndEqualKeysKeepTheirOrder) {
  // Keys are compared and rows with equal keys keep their order: the "0" rows y0a and w0 come
  // first, then the "1" rows z1b and x1a. The caret ends at the box's top-left corner, (1,0).
  SetText("z1b\r\ny0a\r\nx1a\r\nw0\r\n");
  // Columns 1 to 2: keys "1", "0", "1", "0".
  SelectBox({1, 0}, {2, 3});
  Run(kSortAsc);
  EXPECT_EQ(DocBytes(), "y0a\r\nw0\r\nz1b\r\nx1a\r\n");
  EXPECT_TRUE(view->m_bBeginBoxSelect);
  EXPECT_TRUE(view->IsTextSelected());
  EXPECT_EQ(view->m_nCaretPosX, 1);
  EXPECT_EQ(view->m_nCaretPosY, 0);

  // A box of width zero reaches the wrap width: the keys are the rest of each line.
  SetText("b2\r\nb1\r\na9\r\n");
  // From column 1 to the wrap width, the keys are "2", "1" and "9". Sorting them descending gives
  // a9, b2, b1.
  SelectBox({1, 0}, {1, 2});
  Run(kSortDesc);
  EXPECT_EQ(DocBytes(), "a9\r\nb2\r\nb1\r\n");
}

// The document's last line has no line end; sorted away from the end it gets the input line end,
// and the line that becomes last keeps its own.
TEST_F(ConvertCommandsTest, SortMovingTheLastLineWithoutLineEndGivesItTheInputLineEnd) {
  // "\n\r" counts as one line end here, as the line count of 3 after sorting shows. The lines are
  // "b\r\n", "c\n\r" and "a".
  const std::string text = "b\r\nc\n\ra";
  SetText(text);
  // The document's line end type is LF, so the moved last line "a" gains "\n".
  doc->m_nNewLineType = CLineEnd::LF;
  SelectBox({0, 0}, {1, 2});
  const int steps = StepCount();
  Run(kSortAsc);
  EXPECT_EQ(DocBytes(), "a\nb\r\nc\n\r");
  EXPECT_EQ(doc->m_cDocLineMgr.GetLineCount(), 3);
  EXPECT_EQ(StepCount(), steps + 1);
  Undo();
  EXPECT_EQ(DocBytes(), text);
  Redo();
  EXPECT_EQ(DocBytes(), "a\nb\r\nc\n\r");

  // Staying last, it stays without a line end.
  SetText("b\r\na\r\nc");
  SelectBox({0, 0}, {1, 2});
  Run(kSortAsc);
  EXPECT_EQ(DocBytes(), "a\r\nb\r\nc");
}

// A line is dropped only if it equals the line just before it, including its line end.
TEST_F(ConvertCommandsTest, MergeDropsLinesEqualToTheOneBefore) {
  struct Case {
    const char* name;
    std::string text;
    ConvertCommandsCaret to;
    bool box;
    std::string expected;
    // The box text expected; empty means the command must show no box at all.
    std::string message;  // empty: none
  };
  const std::string none = "マージ可能な行がみつかりませんでした。"_sj;
  const Case cases[] = {
      {"a a b a", "a\r\na\r\nb\r\na\r\n", {0, 4}, false, "a\r\nb\r\na\r\n", "1行をマージしました。"_sj},
      {"line ends count", "a\r\na\nb\r\n", {0, 3}, false, "a\r\na\nb\r\n", none},
      {"nothing equal", "a\r\nb\r\n", {0, 2}, false, "a\r\nb\r\n", none},
      {"a run of three", "a\r\na\r\na\r\n", {0, 3}, false, "a\r\n", "2行をマージしました。"_sj},
      {"a box does nothing", "a\r\na\r\n", {1, 1}, true, "a\r\na\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    boxes.requests.clear();
    if (c.box) {
      SelectBox({0, 0}, c.to);
    } else {
      Select({0, 0}, c.to);
    }
    Run(kMerge);
    EXPECT_EQ(DocBytes(), c.expected);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.requests.empty());
      continue;
    }
    // Exactly one box is expected. Its icon flag is MB_ICONINFORMATION when nothing was merged and
    // MB_TOPMOST when lines were dropped.
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, c.message);
    EXPECT_EQ(boxes.requests[0].caption, "tovara");
    EXPECT_EQ(boxes.requests[0].flags, static_cast<UINT>(c.expected == c.text ? MB_ICONINFORMATION : MB_TOPMOST));
    if (c.expected != c.text) {
      Undo();
      EXPECT_EQ(DocBytes(), c.text);
    }
  }
}

// Decoding writes to the file chosen in the save dialog and never touches the document. Base64
// proposes no name. uudecode proposes the last component of the name on its "begin" line, and
// proposes none when that component is only dots.
TEST_F(ConvertCommandsTest, DecodedBytesGoToTheChosenFile) {
  struct Case {
    const char* name;
    int command;
    std::string text;
    const char* proposed;
    std::string bytes;
  };
  const Case cases[] = {
      {"Base64 skips junk between runs", kBase64Decode, "SGVs*bG8=\r\n!!", "", "Hello"},
      {"Base64 of binary bytes", kBase64Decode, "AP8A", "", std::string("\x00\xFF\x00", 3)},
      {"uudecode proposes the last path component", kUudecode, "begin 644 ../../x\r\n#0V%T\r\n`\r\nend\r\n", "x",
       "Cat"},
      {"uudecode of a plain name", kUudecode, "begin 600 cat.bin\r\n#0V%T\r\nend\r\n", "cat.bin", "Cat"},
      {"a folder of dots proposes nothing", kUudecode, "begin 644 a\\..\r\n#0V%T\r\nend\r\n", "", "Cat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    SelectAll();
    const std::string target = dir.File("out.bin");
    // The target is removed first, so what Read returns comes from this case alone.
    std::filesystem::remove(target);
    AnswerSaveDialog(target);
    dialogs = 0;
    beeps.beeps.clear();
    Run(c.command);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(proposed, c.proposed);
    EXPECT_EQ(dir.Read("out.bin"), c.bytes);
    EXPECT_TRUE(beeps.beeps.empty());
    EXPECT_EQ(DocBytes(), c.text);
  }
}

// Without a selection, each decode command beeps once and opens no dialog, so no file appears.
TEST_F(ConvertCommandsTest, DecodeRefusals) {
  SetText("SGVsbG8=");
  // Without a selection: a beep, no dialog.
  AnswerSaveDialog(dir.File("out.bin"));
  for (const int command : {kBase64Decode, kUudecode}) {
    PlaceAt({0, 0});
    beeps.beeps.clear();
    Run(command);
    EXPECT_EQ(beeps.beeps.size(), 1u);
  }
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(dir.Exists("out.bin"));

  // Cancelled: nothing written, nothing said.
  SelectAll();
  // An empty answer cancels the dialog: one dialog opens, but nothing is written and there is
  // neither a beep nor a box.
  AnswerSaveDialog("");
  beeps.beeps.clear();
  boxes.requests.clear();
  Run(kBase64Decode);
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(dir.Exists("out.bin"));
  EXPECT_TRUE(beeps.beeps.empty());
  EXPECT_TRUE(boxes.requests.empty());
}

// The target is made read-only for everyone. The decode must then fail with one beep and an error
// box naming the path, and leave the old contents in place.
TEST_F(ConvertCommandsTest, TargetWithoutWriteBitsIsRefusedAndKept) {
  dir.Write("locked.bin", "old");
  const std::string target = dir.File("locked.bin");
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  SetText("SGVsbG8=");
  SelectAll();
  AnswerSaveDialog(target);
  Run(kBase64Decode);
  EXPECT_EQ(dir.Read("locked.bin"), "old");
  EXPECT_EQ(beeps.beeps.size(), 1u);
  ASSERT_FALSE(boxes.requests.empty());
  const platform::MessageBoxRequest& box = boxes.requests.back();
  EXPECT_EQ(box.text, "ファイルの作成に失敗しました。\n\n"_sj + target);
  EXPECT_EQ(box.caption, "tovara");
  EXPECT_EQ(box.flags, static_cast<UINT>(MB_ICONERROR));
  // No temporary file is left beside it.
  int entries = 0;
  // Counting the folder's entries shows that only locked.bin is there.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
