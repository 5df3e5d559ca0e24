// Diff marks: the output's grammar as a table, the real diff program over files the tests make,
// the copy of another window's lines, and the walk over the marks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/view/outline/jump_fixture.h"
#include "editor/view/tools/diff_dialog_port.h"
#include "editor/view/tools/diff_output_parser.h"
#include "editor/view/tools/diff_tool.h"
#include "platform/window/beep.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "env_scope.h"
#include "scoped_temp_dir.h"

namespace {

// Short names for the line states, used both in the expected marks and in what States() reads back
// from the lines.
constexpr int kAdded = CDocLine::DIFF_ADDED;
constexpr int kChanged = CDocLine::DIFF_CHANGED;
constexpr int kDeleted = CDocLine::DIFF_DELETED;

// One line of diff output and the mark it must give for each side; std::nullopt on a side means
// the parser must reject the line outright.
struct CommandCase {
  const char* name;
  const char* command;
  std::optional<DiffMark> second;  // the document is the second file
  std::optional<DiffMark> first;   // the document is the first file
};

// Changed and added lines are diff's 1-based numbers minus one: 3,4c3 gives 2..3 on the first side
// and 2..2 on the second. A deleted mark keeps the number after which lines went missing, so 12d11
// marks index 11 and 0a1 marks index 0. The largest int, 2147483647, still parses and becomes
// 2147483646. One more than that, or any number past an int, rejects the whole line.
const CommandCase kCommands[] = {
    {"AddedTwoLines", "5a6,7", DiffMark{kAdded, 5, 6}, DiffMark{kDeleted, 5, 5}},
    {"ChangedTwoAgainstOne", "3,4c3", DiffMark{kChanged, 2, 2}, DiffMark{kChanged, 2, 3}},
    {"DeletedLine", "12d11", DiffMark{kDeleted, 11, 11}, DiffMark{kAdded, 11, 11}},
    {"AddedAtTheTop", "0a1", DiffMark{kAdded, 0, 0}, DiffMark{kDeleted, 0, 0}},
    {"UnknownLetter", "5x6", std::nullopt, std::nullopt},
    {"TrailingJunk", "5a6,7junk", std::nullopt, std::nullopt},
    {"MissingSecondPair", "5a", std::nullopt, std::nullopt},
    {"EmptyNumberAfterComma", "5,c6", std::nullopt, std::nullopt},
    {"LargestNumber", "2147483647d2147483646", DiffMark{kDeleted, 2147483646, 2147483646},
     DiffMark{kAdded, 2147483646, 2147483646}},
    {"NumberTooLarge", "2147483648d1", std::nullopt, std::nullopt},
    {"HugeNumber", "1c99999999999999999999999", std::nullopt, std::nullopt},
};

class CommandTable : public testing::TestWithParam<CommandCase> {};

// The same text is parsed once for each side: false takes the document as the second file, true as
// the first.
TEST_P(CommandTable, MarksAsTheTableSaysEitherWay) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(CDiffOutputParser::ParseCommand(c.command, false), c.second);
  EXPECT_EQ(CDiffOutputParser::ParseCommand(c.command, true), c.first);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTable, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// Feeds the output in slices of piece bytes, so commands and line ends fall across Feed calls at
// every offset; substr clamps the last slice. Finish is what delivers a final line with no line
// end. piece must be above zero, or the loop never moves on.
std::vector<DiffMark> ParseAll(std::string_view output, bool documentIsFirst, size_t piece) {
  CDiffOutputParser parser(documentIsFirst);
  std::vector<DiffMark> marks;
  for (size_t at = 0; at < output.size(); at += piece) parser.Feed(output.substr(at, piece), &marks);
  parser.Finish(&marks);
  return marks;
}

TEST(DiffOutputParser, CommandsAmongTextLinesInAnyPiecesAndTheLastWithoutLineEnd) {
  // Two bytes of "1c" plus 97 digits: one byte past the longest command line the parser keeps, so
  // the whole line is dropped unparsed.
  const std::string longCommand = "1c" + std::string(97, '1');  // 99 bytes: dropped
  // Of these lines only 1c1, 3a4 and the unterminated 7d6 are commands. The text lines after < and
  // > never count, not even "> 42d1 is text", and the CR before a line end is no part of the
  // command.
  const std::string output = "1c1\n< a\n---\n> b\r\n" + longCommand + "\n3a4\n> 42d1 is text\n7d6";
  const std::vector<DiffMark> expected = {{kChanged, 0, 0}, {kAdded, 3, 3}, {kDeleted, 6, 6}};
  // A piece of 1 splits every byte from the next; the full size gives the whole output to a single
  // Feed.
  for (const size_t piece : {size_t{1}, size_t{2}, size_t{5}, output.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(ParseAll(output, false, piece), expected);
  }
  // 98 bytes are within the length the parser keeps, so this line is parsed, and it is the
  // 96-digit number that makes it fail.
  const std::string exact = "1c" + std::string(96, '1');  // 98 bytes: kept, though it does not fit
  EXPECT_TRUE(ParseAll(exact + "\n", false, 3).empty()) << "too large a number, ignored";
  EXPECT_EQ(ParseAll("1c00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001\n",
                     false, 4),
            (std::vector<DiffMark>{{kChanged, 0, 0}}))
      << "98 bytes with leading zeros";
}

// ---------------------------------------------------------------- the real program


class DiffTest : public JumpFixture {
 protected:
  // Command numbers sent through Run; the walk table below writes 30978 and 30979 out as literals,
  // so those must stay in step with kDiffNext and kDiffPrev.
  static constexpr int kDiffDialog = 30976;
  static constexpr int kDiff = 30977;
  static constexpr int kDiffNext = 30978;
  static constexpr int kDiffPrev = 30979;
  static constexpr int kDiffReset = 30980;

  // The other file's path travels as a pointer in the command's first parameter, so other has to
  // stay alive until Run returns.
  void Diff(const std::string& other, int options) {
    Run(kDiff, reinterpret_cast<LPARAM>(other.c_str()), options);
  }
  // The diff state of every line.
  std::vector<int> States() {
    // One entry per line, in order from the first line along m_pNext, so the vector's length is
    // the document's line count.
    std::vector<int> states;
    for (CDocLine* line = doc->m_cDocLineMgr.GetFirstLine(); line; line = line->m_pNext) {
      states.push_back(line->GetDiffState());
    }
    return states;
  }
  // Nothing a comparison wrote stays behind.
  bool TempFolderEmpty() const { return std::filesystem::is_empty(temp.path()); }

  // dir holds the files a test compares. temp is the folder TMPDIR names for the test's length, so
  // any temporary copy a comparison writes lands there. temp is declared before tmpdir, which
  // reads its path when it is built.
  ScopedTempDir dir;
  ScopedTempDir temp;
  EnvScope tmpdir{"TMPDIR", temp.path().c_str()};
  // Captures each message box's text, flags and caption in requests instead of showing it.
  MessageBoxCapture boxes;
};

TEST_F(DiffTest, AModifiedDocumentIsComparedThroughItsTemporaryCopyEitherWay) {
  // The saved file matches the buffer, so this first run gives the same marks whichever of the two
  // is compared.
  dir.Write("saved.txt", "one\r\ntwo\r\nthree\r\n");
  dir.Write("other.txt", "one\r\n2\r\nthree\r\nfour\r\n");
  SetText("one\r\ntwo\r\nthree\r\n");
  std::snprintf(doc->m_szFilePath, sizeof doc->m_szFilePath, "%s", dir.File("saved.txt").c_str());
  // Options 0 takes the document as the second file, compared against other.txt.
  Diff(dir.File("other.txt"), 0);
  EXPECT_TRUE(boxes.requests.empty());
  // The document as the second file: line 2 changed, the other's fourth line missing after line 3.
  EXPECT_EQ(States(), (std::vector<int>{0, kChanged, CDocLine::DIFF_DELETED_AFTER}));

  // Unsaved edits count: the buffer now has the other file's second line.
  SetText("one\r\n2\r\nthree\r\n");
  doc->m_bIsModified = true;
  Diff(dir.File("other.txt"), kDiffDocumentIsFirst);
  EXPECT_EQ(States(), (std::vector<int>{0, 0, CDocLine::DIFF_DELETED_AFTER}))
      << "compared with the buffer, not the saved file; the other's added line is missing here";
  // The temporary copy of the buffer is removed once the comparison ends.
  EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(DiffTest, BinaryFilesMissingFilesAndNoDifferenceAreToldAndMarkNothing) {
  dir.Write("doc.txt", "a\r\nb\r\n");
  dir.Write("same.txt", "a\r\nb\r\n");
  // The length 5 keeps the NUL byte in the string; without it the text would stop before the NUL.
  dir.Write("binary.bin", std::string("a\0b\r\n", 5));
  SetText("a\r\nb\r\n");
  std::snprintf(doc->m_szFilePath, sizeof doc->m_szFilePath, "%s", dir.File("doc.txt").c_str());
  struct Case {
    const char* name;
    std::string other;
    int options;
    std::string text;  // the box, empty for none
    UINT icon;
  };
  // Each case gives the other file, the options, and the one box expected, or none when text is
  // empty; kDiffReportNone is what turns "no difference" into a box.
  const Case cases[] = {
      {"binary", dir.File("binary.bin"), 0, "DIFF差分を行おうとしたファイルはバイナリファイルです。"_sj, MB_ICONEXCLAMATION},
      {"identical, told", dir.File("same.txt"), kDiffReportNone, "DIFF差分は見つかりませんでした。"_sj, MB_ICONINFORMATION},
      {"identical, quiet", dir.File("same.txt"), 0, "", 0},
      {"a missing file is no file", dir.File("gone.txt"), kDiffReportNone,
       "差分コマンド実行は失敗しました。\n\n比較するファイルが見つかりません。"_sj, MB_ICONEXCLAMATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A mark set before every case gives the state check below something to clear.
    doc->m_cDocLineMgr.SetDiffStateRange(kChanged, 0, 0);
    boxes.requests.clear();
    Diff(c.other, c.options);
    if (c.text.empty()) {
      EXPECT_TRUE(boxes.requests.empty());
    } else {
      ASSERT_EQ(boxes.requests.size(), 1u);
      EXPECT_EQ(boxes.requests[0].text, c.text);
      // Only the icon bits are compared, whatever buttons the box has.
      EXPECT_EQ(boxes.requests[0].flags & (MB_ICONEXCLAMATION | MB_ICONINFORMATION), c.icon);
    }
    // The marks are checked for every case but the missing file.
    if (c.other != dir.File("gone.txt")) {
      EXPECT_EQ(States(), (std::vector<int>{0, 0})) << "old marks went too";
    }
    EXPECT_TRUE(TempFolderEmpty());
  }
}

TEST_F(DiffTest, AFailingProgramIsAFailureWithItsMessageAndNoMarks) {
  dir.Write("doc.txt", "a\r\n");
  SetText("a\r\n");
  doc->m_cDocLineMgr.SetDiffStateRange(kChanged, 0, 0);
  // The other file vanished between the check and the run: diff ends with status 2.
  view->RunDiffTool(dir.File("doc.txt").c_str(), dir.File("vanished.txt").c_str(), kDiffReportNone);
  // RunDiffTool is given both paths directly, so the missing file reaches diff itself. The box
  // therefore carries diff's own error text after the heading, unlike the missing-file case above.
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, std::string("差分コマンド実行は失敗しました。\n\n"_sj) + FindDiffProgram("") + ": " + dir.File("vanished.txt") +
                                        ": No such file or directory");
  // The mark set before the run is cleared even though the run failed.
  EXPECT_EQ(States(), (std::vector<int>{0}));
}

TEST_F(DiffTest, WithoutADiffProgramNothingHappensButTheBox) {
  dir.Write("other.txt", "x\r\n");
  SetText("a\r\n");
  doc->m_cDocLineMgr.SetDiffStateRange(kChanged, 0, 0);
  {
    // An empty folder as the whole PATH leaves no diff program to find; both scopes end before the
    // checks, so PATH is back for the rest of the test.
    const ScopedTempDir emptyBin;
    const EnvScope path("PATH", emptyBin.path().c_str());
    Diff(dir.File("other.txt"), 0);
  }
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "差分コマンド実行は失敗しました。\n\nDIFF.EXE が見つかりません。"_sj);
  // Unlike a run that fails, a program that is not found leaves the earlier mark in place.
  EXPECT_EQ(States(), (std::vector<int>{kChanged})) << "nothing else happens";
  EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(DiffTest, TheDialogBeepsUntilItIsThere) {
  std::vector<UINT> beeps;
  // The hook records each beep's type; previous is put back once the test is done.
  const platform::BeepHook previous = platform::SetBeepHook([&](UINT type) { beeps.push_back(type); });
  // With no dialog runner installed yet, the dialog command only beeps, once, with MB_ICONHAND.
  Run(kDiffDialog);
  EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONHAND}));

  dir.Write("other.txt", "a\r\nz\r\n");
  SetText("a\r\nb\r\n");
  // The runner stands in for the dialog: it names the other file and returns true as if the user
  // chose OK; old is restored right after the run.
  const DiffDialogRunner old = SetDiffDialogRunner([&](HWND, CEditDoc&, DiffDialogChoice* choice) {
    choice->otherPath = dir.File("other.txt");
    return true;
  });
  Run(kDiffDialog);
  SetDiffDialogRunner(old);
  platform::SetBeepHook(previous);
  // The second run adds no beep to the first one.
  EXPECT_EQ(beeps.size(), 1u);
  EXPECT_EQ(States(), (std::vector<int>{0, kChanged})) << "an untitled document goes through its copy";
  EXPECT_TRUE(TempFolderEmpty());
}

// ---------------------------------------------------------------- another window's lines

constexpr UINT kGetLine = 0x80D0;

// What the fake window serves: its lines in order, and the shared settings whose exchange area
// each fetched line is copied into.
struct LineSource {
  std::vector<std::string> lines;
  SharedSettings* record = nullptr;
};
// A function-local static, so the window procedure, a plain function with no object, reaches the
// same data the test fills in.
LineSource& Source() {
  static LineSource source;
  return source;
}

// Answers only kGetLine, with wParam as the 0-based line index; every other message goes to the
// default procedure.
LRESULT LineWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kGetLine) return platform::DefWindowProc(hwnd, message, wParam, lParam);
  const LineSource& s = Source();
  // An index past the last line returns 0.
  if (wParam >= s.lines.size()) return 0;
  const std::string& line = s.lines[wParam];
  // At most kExchangeTextSize bytes are copied and no NUL is added, yet the full length is
  // returned, so a caller can tell when a line was longer than the area.
  std::memcpy(s.record->szExchangeText, line.data(), std::min<size_t>(line.size(), kExchangeTextSize));
  return static_cast<LRESULT>(line.size());
}

TEST_F(DiffTest, AnotherWindowsLinesAreCopiedAndAFailedFetchIsNeverTheEnd) {
  platform::EnsureGuiApp();
  WNDCLASSEX wc;
  wc.lpfnWndProc = LineWindowProc;
  wc.lpszClassName = "DiffTestLineWindow";
  platform::RegisterClassEx(&wc);
  HWND hwnd = platform::CreateWindowEx(0, "DiffTestLineWindow", "lines", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                       nullptr);
  // RegisterWindow gives the id by which DiffWithBuffer reaches this window; 0 would mean it was
  // not registered.
  const platform::ipc::WindowId id = platform::ipc::RegisterWindow(hwnd, "DiffTestLineWindow");
  ASSERT_NE(id, 0u);
  // Set before any fetch, since LineWindowProc writes through record.
  Source().record = record.get();
  // The last line has no CR LF, and the copy must not gain one: the file is the lines' bytes
  // joined exactly as they are.
  Source().lines = {"first\r\n", "second\r\n", "last"};
  CDiffTempFile copy;
  ASSERT_TRUE(view->DiffWithBuffer(copy, id));
  std::ifstream in(copy.Path(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first\r\nsecond\r\nlast");
  EXPECT_TRUE(boxes.requests.empty());

  // The 40000-byte second line makes the fetch fail with the line-too-long box, after the first
  // line was already fetched.
  Source().lines = {"ok\r\n", std::string(40000, 'x')};
  {
    // Each CDiffTempFile lives in its own block, so it is gone before the boxes are checked.
    CDiffTempFile tooLong;
    EXPECT_FALSE(view->DiffWithBuffer(tooLong, id));
  }
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "差分コマンド実行は失敗しました。\n\n行が長すぎます。"_sj);

  // Once the id is unregistered and the window destroyed, the fetch fails and the box gives only
  // the bare heading.
  platform::ipc::UnregisterWindow(id);
  platform::DestroyWindow(hwnd);
  boxes.requests.clear();
  {
    CDiffTempFile gone;
    EXPECT_FALSE(view->DiffWithBuffer(gone, id)) << "a window that is gone is a failure, not an empty text";
  }
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "差分コマンド実行は失敗しました。"_sj);
}

// ---------------------------------------------------------------- the walk

struct WalkCase {
  // caretLine and reached are 0-based lines. An empty reached means the caret stays and a
  // not-found box comes. status is the status bar text expected, empty for none.
  const char* name;
  int caretLine;
  bool wrap;
  int command;
  std::optional<int> reached;
  std::string status;
};

class DiffWalkTable : public DiffTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(DiffWalkTable, GoesToTheNextMarkedLineOrReports) {
  const WalkCase& c = GetParam();
  SetText("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\n");
  doc->m_cDocLineMgr.SetDiffStateRange(kChanged, 1, 1);
  doc->m_cDocLineMgr.SetDiffStateRange(kAdded, 4, 4);
  // bSearchAll decides whether a walk past the last mark wraps around; bSearchNOTIFYNOTFOUND makes
  // a walk that finds nothing show a box.
  common().bSearchAll = c.wrap ? 1 : 0;
  common().bSearchNOTIFYNOTFOUND = 1;
  PlaceAt({1, c.caretLine});
  // Cleared so that a walk that writes no status reads as empty.
  editWindow.status[0] = "";
  Run(c.command);
  EXPECT_EQ(CaretDocLine(), c.reached ? *c.reached : c.caretLine);
  EXPECT_EQ(Status(), c.status);
  if (c.reached) {
    EXPECT_TRUE(boxes.requests.empty());
  } else {
    ASSERT_EQ(boxes.requests.size(), 1u);
    // The box wording depends on the direction: 30978 is next, anything else previous.
    EXPECT_EQ(boxes.requests[0].text, c.command == 30978 ? "後方(↓) に差分が見つかりません。"_sj
                                                         : "前方(↑) に差分が見つかりません。"_sj);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, DiffWalkTable,
    testing::Values(WalkCase{"NextBetween", 2, false, 30978, 4, ""},
                    WalkCase{"NextFromTheLastWraps", 4, true, 30978, 1, "▼先頭から再検索しました"_sj},
                    WalkCase{"NextNoneLeft", 4, false, 30978, std::nullopt, "▽見つかりませんでした"_sj},
                    WalkCase{"PrevBetween", 3, false, 30979, 1, ""},
                    WalkCase{"PrevFromTheFirstWraps", 1, true, 30979, 4, "▲末尾から再検索しました"_sj},
                    WalkCase{"PrevNoneLeft", 0, false, 30979, std::nullopt, "△見つかりませんでした"_sj}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// With the caret on the only mark, next wraps all the way round to the same line, and the status
// still reports the wrap.
TEST_F(DiffTest, AWrapBackToTheOnlyMarkOnTheCaretsLineSaysSo) {
  SetText("l1\r\nl2\r\nl3\r\n");
  doc->m_cDocLineMgr.SetDiffStateRange(kChanged, 1, 1);
  common().bSearchAll = 1;
  PlaceAt({0, 1});
  Run(kDiffNext);
  EXPECT_EQ(CaretDocLine(), 1);
  EXPECT_EQ(Status(), "▼先頭から再検索しました"_sj);
  // Reset clears every mark, whatever its state.
  Run(kDiffReset);
  EXPECT_EQ(States(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
