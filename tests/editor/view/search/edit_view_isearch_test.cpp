/*
 * Drives the editor pane's incremental search through SearchFixture by feeding it command
 * sequences as a keyboard or menu would. It then checks the selection, caret, status prompt, step
 * count, search key and history the commands leave. Scripts built with Cmd, Type and operator+ are
 * replayed by ISearchTest::RunOps one Run call at a time, so each case is an ordered script. The
 * ScriptCase table covers the typing, backspace, failure and wrap edge cases. The plain tests
 * cover the mode commands, the key length limit, ending a search, and the regular-expression and
 * Migemo libraries being absent or present.
 */
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/foundation/beep_capture.h"
#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/settings/dll_loader.h"
#include "editor/foundation/settings/migemo_dll.h"
#include "editor/foundation/text/fixed_text.h"
#include "editor/view/commands/command_ids.h"
#include "platform/input/cursor.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"
#include "search_fixture.h"

namespace {

using Span = std::pair<Pos, Pos>;

// Six consecutive command ids: plain, regexp and Migemo, each forward then backward. Tests loop
// from kPlainForward to kMigemoBackward and compare against kRegexpForward, so this order matters.
constexpr int kPlainForward = 30981;
constexpr int kPlainBackward = 30982;
constexpr int kRegexpForward = 30983;
constexpr int kRegexpBackward = 30984;
constexpr int kMigemoForward = 30985;
constexpr int kMigemoBackward = 30986;
using cmd::kChar;
using cmd::kDeleteBack;
using cmd::kIndentSpace;
using cmd::kIndentTab;
using cmd::kInsText;

// One command given to the pane, as a key or menu would.
struct Op {
  int command;
  // Passed to Run as the command's argument; for kChar it is one byte of the typed text.
  LPARAM argument = 0;
};
using Ops = std::vector<Op>;

// Joins two scripts with a's ops first, so a script written left to right runs in that order.
Ops operator+(Ops a, const Ops& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Ops Cmd(int command, LPARAM argument = 0) { return {Op{command, argument}}; }
// Each byte typed as the keyboard gives it (a double-byte character as its two bytes).
Ops Type(std::string_view text) {
  Ops ops;
  // Casting through unsigned char keeps bytes from 0x80 up, such as a double-byte character's
  // bytes, from turning into negative LPARAM values.
  for (const char c : text) ops.push_back(Op{kChar, static_cast<unsigned char>(c)});
  return ops;
}

// Suffix the prompt gains whenever the current key finds nothing; cases append it to the expected
// status.
const std::string kNotFound = " (見つかりません)"_sj;

class ISearchTest : public SearchFixture {
 protected:
  void RunOps(const Ops& ops) {
    for (const Op& op : ops) Run(op.command, op.argument);
  }
  // Reads the pane's current search key directly; incremental typing builds it up and backspace
  // shortens it.
  const std::string& Key() const { return view->m_szCurSrchKey; }
  // Number of recorded incremental steps: each typed character or repeat command adds one, and
  // each backspace removes one.
  int Steps() const { return view->m_cISearch.steps.Count(); }
  std::string NewestHistoryKey() const {
    // Returns the top of the search-key history, or empty when the history holds none, so tests
    // can tell whether ending a search stored its key.
    return record->nSearchKeyCount > 0 ? std::string(record->szSearchKeys[0]) : std::string();
  }
};

// ---- the edge cases as scripts ----------------------------------------------------------------

struct ScriptCase {
  const char* name;
  std::string text;
  Pos caret;
  Ops ops;
  std::optional<Span> selection;  // none: nothing selected
  // Caret expected after the script; when something is selected, it is the match's start.
  Pos caretAfter;
  std::string status;
  // Expected step count, which is the typed characters plus the repeat commands.
  int steps;
  // Set into both the shared settings and the pane before the script runs.
  bool caseSensitive = false;
};

// Makes gtest print the case name instead of dumping a parameter's bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ISearchScript : public ISearchTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(ISearchScript, LeavesSelectionCaretAndPrompt) {
  const ScriptCase& c = GetParam();
  SetText(c.text);
  PlaceAt(c.caret);
  // Both the shared setting and the pane's current flag are set, so whichever one the search reads
  // holds the case's value.
  common().bSearchLoHiCase = c.caseSensitive;
  view->m_bCurSrchLoHiCase = c.caseSensitive;
  // Created before the script so that any message box the search tries to open is caught, and then
  // checked to be none.
  MessageBoxCapture boxes;
  RunOps(c.ops);
  EXPECT_EQ(Selected(), c.selection);
  EXPECT_EQ(Where(), c.caretAfter);
  EXPECT_EQ(Status(), c.status);
  EXPECT_EQ(Steps(), c.steps);
  EXPECT_TRUE(boxes.requests.empty()) << "a search while typing never asks anything";
  EXPECT_EQ(DocBytes(), c.text) << "typing goes into the key, not the text";
}

// Traces: in "xx ac ab" from column 1, typing a selects 3..4 and b moves the selection to 6..8;
// one backspace returns to 3..4, and two restore the start with nothing selected. In "ab x ab",
// typing ab gives 0..2 and a repeat gives 5..7. The next repeat fails, keeping 5..7 and adding the
// suffix. The one after that wraps to 0..2, for five steps in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ISearchScript,
    testing::Values(
        ScriptCase{"StartShowsThePromptWithoutAKey", "ab ab", {1, 0}, Cmd(kPlainForward), {}, {1, 0}, "I-Search: ", 0},
        ScriptCase{"EachCharacterMovesTheSelectionToTheMatch",
                   "xx ac ab",
                   {1, 0},
                   Cmd(kPlainForward) + Type("ab"),
                   Span{{6, 0}, {8, 0}},
                   {6, 0},
                   "I-Search: ab",
                   2},
        ScriptCase{"OneBackspaceGoesBackToTheFirstCharactersMatch",
                   "xx ac ab",
                   {1, 0},
                   Cmd(kPlainForward) + Type("ab") + Cmd(kDeleteBack),
                   Span{{3, 0}, {4, 0}},
                   {3, 0},
                   "I-Search: a",
                   1},
        ScriptCase{"TwoBackspacesReturnTheCaretToTheStart",
                   "xx ac ab",
                   {1, 0},
                   Cmd(kPlainForward) + Type("ab") + Cmd(kDeleteBack) + Cmd(kDeleteBack),
                   {},
                   {1, 0},
                   "I-Search: ",
                   0},
        ScriptCase{"AFailedRepetitionShowsNotFound",
                   "ab x ab",
                   {0, 0},
                   Cmd(kPlainForward) + Type("ab") + Cmd(kPlainForward) + Cmd(kPlainForward),
                   Span{{5, 0}, {7, 0}},
                   {5, 0},
                   "I-Search: ab" + kNotFound,
                   4},
        ScriptCase{"TheRepetitionAfterAFailureWrapsToTheStart",
                   "ab x ab",
                   {0, 0},
                   Cmd(kPlainForward) + Type("ab") + Cmd(kPlainForward) + Cmd(kPlainForward) + Cmd(kPlainForward),
                   Span{{0, 0}, {2, 0}},
                   {0, 0},
                   "I-Search: ab",
                   5},
        ScriptCase{"BackwardTheRepetitionAfterAFailureWrapsToTheEnd",
                   "ab x ab\r\nc",
                   {0, 1},
                   Cmd(kPlainBackward) + Type("ab") + Cmd(kPlainBackward) + Cmd(kPlainBackward) +
                       Cmd(kPlainBackward),
                   Span{{5, 0}, {7, 0}},
                   {5, 0},
                   "I-Search Backward: ab",
                   5},
        ScriptCase{"PlainAbcFindsUpperCaseWithCaseSensitiveSearchSet",
                   "xx ABC",
                   {0, 0},
                   Cmd(kPlainForward) + Type("abc"),
                   Span{{3, 0}, {6, 0}},
                   {3, 0},
                   "I-Search: abc",
                   3,
                   true},
        ScriptCase{"ATypedCharacterThatFindsNothingKeepsTheLastMatch",
                   "ab ac",
                   {0, 0},
                   Cmd(kPlainForward) + Type("az"),
                   Span{{0, 0}, {1, 0}},
                   {0, 0},
                   "I-Search: az" + kNotFound,
                   2},
        ScriptCase{"ALoneParenthesisInRegexpModeFindsNothingWithoutABox",
                   "xa(a)",
                   {0, 0},
                   Cmd(kRegexpForward) + Type("("),
                   {},
                   {0, 0},
                   "[RegExp] I-Search: (" + kNotFound,
                   1},
        ScriptCase{"TheRegexpKeyFindsAgainOnceItCompiles",
                   "xa(a)",
                   {0, 0},
                   Cmd(kRegexpForward) + Type("(a)"),
                   Span{{1, 0}, {2, 0}},
                   {1, 0},
                   "[RegExp] I-Search: (a)",
                   3},
        ScriptCase{"TheCommandRightAfterTheStartSearchesTheLastKey",
                   "x ab ab",
                   {0, 0},
                   Cmd(kPlainForward) + Type("ab") + Type("\r") + Cmd(kPlainForward) + Cmd(kPlainForward),
                   Span{{2, 0}, {4, 0}},
                   {2, 0},
                   "I-Search: ab",
                   1},
        ScriptCase{"ADoubleByteCharacterIsOneStep",
                   "あい漢字"_sj,
                   {0, 0},
                   Cmd(kPlainForward) + Type("漢"_sj),
                   Span{{4, 0}, {6, 0}},
                   {4, 0},
                   "I-Search: 漢"_sj,
                   1}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// ---- the commands, their prompts, pointers and check marks -------------------------------------

TEST_F(ISearchTest, EachCommandStartsItsModeAndDirection) {
  // Expected prompt and mouse cursor for each command; the cursor tells only the direction apart,
  // while the prompt also shows the mode.
  const struct {
    int command;
    const char* prompt;
    int cursor;
  } cases[] = {
      {kPlainForward, "I-Search: ", platform::kCursorSearchForward},
      {kPlainBackward, "I-Search Backward: ", platform::kCursorSearchBackward},
      {kRegexpForward, "[RegExp] I-Search: ", platform::kCursorSearchForward},
      {kRegexpBackward, "[RegExp] I-Search Backward: ", platform::kCursorSearchBackward},
      {kMigemoForward, nullptr, 0},
      {kMigemoBackward, nullptr, 0},
  };
  SetText("abc");
  for (const auto& c : cases) {
    if (!c.prompt) continue;  // Migemo has tests of its own below
    SCOPED_TRACE(c.command);
    Run(c.command);
    EXPECT_EQ(Status(), c.prompt);
    EXPECT_EQ(platform::GetCursor(), platform::LoadCursor(nullptr, MAKEINTRESOURCE(c.cursor)));
    // Only the command just run may report checked, even though each row starts its mode on the
    // same pane right after the previous row's.
    for (int other = kPlainForward; other <= kMigemoBackward; ++other) {
      EXPECT_EQ(view->IsISearchChecked(other), other == c.command) << other;
    }
    // Only the commands from kRegexpForward onward switch regexp mode on, and they do so in the
    // shared settings and the pane alike.
    EXPECT_EQ(common().bSearchRegularExp != 0, c.command >= kRegexpForward);
    EXPECT_EQ(view->m_bCurSrchRegularExp, c.command >= kRegexpForward);
  }
}

// ---- what goes into the key --------------------------------------------------------------------

TEST_F(ISearchTest, TabBlankAndInsertedTextGoIntoTheKey) {
  SetText("a\tb c");
  PlaceAt({0, 0});
  Run(kPlainForward);
  // The indent commands add a tab or a blank to the key instead of indenting the text.
  RunOps(Type("a") + Cmd(kIndentTab) + Type("b") + Cmd(kIndentSpace));
  EXPECT_EQ(Key(), "a\tb ");
  // Inserted text also extends the key, here by one byte.
  Run(kInsText, reinterpret_cast<LPARAM>("c"), -1);
  EXPECT_EQ(Key(), "a\tb c");
  EXPECT_EQ(DocBytes(), "a\tb c") << "nothing was indented or inserted";
  ASSERT_TRUE(Selected());
  EXPECT_EQ(Selected()->first, (Pos{0, 0}));
  // The tab makes byte offset 5 a wider column, so the expected end is converted through
  // LineOffsetToColumn.
  EXPECT_EQ(Selected()->second, (Pos{view->LineOffsetToColumn(0, 5), 0}));
  // a, tab, b, blank and the inserted c count as one step each.
  EXPECT_EQ(Steps(), 5);
  // Mode 1 is what the plain forward command leaves running.
  EXPECT_EQ(view->m_nISearchMode, 1);
}

TEST_F(ISearchTest, InsertedTextStopsAtItsLineEnd) {
  SetText("ab\r\nab");
  PlaceAt({0, 0});
  Run(kPlainForward);
  const std::string text = "ab\r\nzz";
  // The insertion is cut at its line end: ab joins the key, the line end ends the search, and zz
  // goes into neither the key nor the text.
  Run(kInsText, reinterpret_cast<LPARAM>(text.c_str()), static_cast<LPARAM>(text.size()));
  EXPECT_EQ(view->m_nISearchMode, 0) << "the line end ends the search";
  EXPECT_EQ(Key(), "ab");
  EXPECT_EQ(Selected(), (Span{{0, 0}, {2, 0}}));
  EXPECT_EQ(DocBytes(), "ab\r\nab");
}

TEST_F(ISearchTest, TheKeyStopsAt259BytesAndTheOldestStepsAreForgotten) {
  SetText(std::string(400, 'a'));
  PlaceAt({0, 0});
  Run(kPlainForward);
  RunOps(Type(std::string(256, 'a')));
  EXPECT_EQ(Steps(), 156) << "the 256th step forgets the 100 oldest";
  RunOps(Type(std::string(44, 'a')));
  EXPECT_EQ(Key(), std::string(259, 'a'));
  // All 44 characters added a step even though only three fitted, so 156 + 44 = 200.
  EXPECT_EQ(Steps(), 200);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {259, 0}}));
  EXPECT_EQ(Status(), "I-Search: " + std::string(259, 'a'));

  // The 41 characters that no longer fit added nothing, so stepping back over them takes nothing.
  for (int i = 0; i < 41; ++i) Run(kDeleteBack);
  EXPECT_EQ(Key().size(), 259u);
  Run(kDeleteBack);
  EXPECT_EQ(Key().size(), 258u);
  EXPECT_EQ(Steps(), 158);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {258, 0}}));
  // The oldest step left is the 100th character's.
  for (int i = 0; i < 158; ++i) Run(kDeleteBack);
  EXPECT_EQ(Steps(), 0);
  // Undoing all 158 steps leaves a 101-byte key with 0..100 selected. Nothing older can be
  // restored, so a further backspace with no step left changes nothing.
  EXPECT_EQ(Key().size(), 101u);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {100, 0}}));
  Run(kDeleteBack);
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {100, 0}}));
}

// 257 + 2 = 259 bytes fit, but 258 + 2 = 260 do not. The rejected character still takes a step, so
// the first backspace after it leaves the key at 258 bytes, and only the next one removes an a.
TEST_F(ISearchTest, ADoubleByteCharacterGoesInOnlyWhole) {
  SetText("x");
  Run(kPlainForward);
  RunOps(Type(std::string(257, 'a')));
  RunOps(Type("漢"_sj));
  EXPECT_EQ(Key(), std::string(257, 'a') + "漢"_sj) << "two bytes fit after 257";
  Run(kDeleteBack);
  RunOps(Type("a"));
  RunOps(Type("漢"_sj));
  EXPECT_EQ(Key(), std::string(258, 'a')) << "but not after 258";
  Run(kDeleteBack);
  EXPECT_EQ(Key(), std::string(258, 'a'));
  Run(kDeleteBack);
  EXPECT_EQ(Key(), std::string(257, 'a'));
}

// ---- leaving it -------------------------------------------------------------------------------

TEST_F(ISearchTest, AnyOtherCommandEndsTheSearchKeepingTheMatchAndThenRuns) {
  SetText("xx ab");
  PlaceAt({1, 0});
  Run(kPlainForward);
  EXPECT_EQ(view->m_nSrchStartPosX_PHY, 1) << "where the search began is the search start";
  RunOps(Type("ab"));
  // Cleared so that Ids() shows only what the following edit command runs.
  handler.calls.clear();
  // A command that is not part of the search ends it first, and is then run itself.
  RunEdit([](CEditView&) {});
  EXPECT_EQ(handler.Ids(), std::vector<int>{kEditCommand}) << "the command runs after the search ends";
  EXPECT_EQ(view->m_nISearchMode, 0);
  EXPECT_EQ(Selected(), (Span{{3, 0}, {5, 0}}));
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(NewestHistoryKey(), "ab");
  // No search command stays checked once the search has ended.
  for (int command = kPlainForward; command <= kMigemoBackward; ++command) EXPECT_FALSE(view->IsISearchChecked(command));

  // Typing is typing again: the match is replaced.
  Run(kChar, 'Z');
  EXPECT_EQ(DocBytes(), "xx Z");
}

TEST_F(ISearchTest, EnterEndsTheSearchAndIsNotTyped) {
  SetText("xx ab");
  Run(kPlainForward);
  // The carriage return byte acts as Enter: it ends the search instead of joining the key or the
  // text.
  RunOps(Type("ab\r"));
  EXPECT_EQ(view->m_nISearchMode, 0);
  EXPECT_EQ(Selected(), (Span{{3, 0}, {5, 0}}));
  EXPECT_EQ(DocBytes(), "xx ab");
}

TEST_F(ISearchTest, EndingWithoutAStepEmptiesTheKey) {
  SetText("ab");
  // A key left over from before; starting a search and ending it at once with no step clears it
  // and leaves the history unchanged.
  view->m_szCurSrchKey = "old";
  Run(kPlainForward);
  RunOps(Type("\r"));
  EXPECT_EQ(Key(), "");
  EXPECT_EQ(NewestHistoryKey(), "old");
}

TEST_F(ISearchTest, WithoutTheRegexpLibraryNeitherRegexpNorMigemoStarts) {
  SetText("ab ab");
  PlaceAt({0, 0});
  Run(kPlainForward);
  RunOps(Type("ab"));
  // Pointing the regexp library at a missing file and unloading the loaded copy makes the next
  // start try to load it and fail.
  CDllLoader::SetModuleFile("BREGEXP.DLL", "/nonexistent-folder/regexp.so");
  view->m_CurRegexp.Unload(true);
  // Both a regexp start and a Migemo start need that library. Each fails with a beep and a status
  // message, ends the running plain search while keeping its 0..2 match, and leaves regexp mode
  // off.
  for (const int command : {kRegexpForward, kMigemoBackward}) {
    SCOPED_TRACE(command);
    BeepCapture beeps;
    Run(command);
    EXPECT_EQ(Status(), "BREGREP.DLLが使用できません。"_sj);
    EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_EQ(view->m_nISearchMode, 0) << "the running search ended";
    EXPECT_EQ(Selected(), (Span{{0, 0}, {2, 0}}));
    EXPECT_EQ(common().bSearchRegularExp, 0);
  }
  // Restores the default module lookup for later tests; the ended search has stored ab at the top
  // of the history.
  CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
  EXPECT_EQ(NewestHistoryKey(), "ab");
}

// ---- Migemo -----------------------------------------------------------------------------------

class ISearchMigemoTest : public ISearchTest {
 protected:
  // Copies the path into the shared szMigemoDll setting, which each test here sets before starting
  // Migemo.
  void UseLibrary(const std::string& path) { CopyText(common().szMigemoDll, path.c_str()); }
  void UseDictionaries(const std::string& folder) { CopyText(common().szMigemoDict, folder.c_str()); }
  // The process's library for this test (the newest instance is the process's).
  std::optional<CMigemoDll> migemo{std::in_place};
};

// A failed Migemo start only beeps and sets the status; the earlier 0..2 selection, the caret at 2
// and regexp mode all stay as they were.
TEST_F(ISearchMigemoTest, AMissingLibraryLeavesThePaneAsItWas) {
  UseLibrary("/nonexistent-folder/libmigemo.so.1");
  SetText("ab ab");
  Select({0, 0}, {2, 0});
  BeepCapture beeps;
  MessageBoxCapture boxes;
  Run(kMigemoForward);
  EXPECT_EQ(Status(), "MIGEMO.DLLが使用できません。"_sj);
  EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(view->m_nISearchMode, 0);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {2, 0}}));
  EXPECT_EQ(Where(), (Pos{2, 0}));
  EXPECT_EQ(common().bSearchRegularExp, 0);
}

#ifdef VREL_TEST_MIGEMO_PLUGIN
// A dictionary folder with no files makes Migemo unusable even though the library itself is found,
// and it shows a status different from the missing-library one.
TEST_F(ISearchMigemoTest, AnEmptyDictionaryFolderMeansMigemoCannotBeUsed) {
  UseLibrary(VREL_TEST_MIGEMO_PLUGIN);
  const ScopedTempDir empty;
  UseDictionaries(empty.path().string());
  SetText("ab");
  BeepCapture beeps;
  Run(kMigemoBackward);
  EXPECT_EQ(Status(), "MIGEMOは使用できません。 "_sj);
  EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
  EXPECT_EQ(view->m_nISearchMode, 0);
}

TEST_F(ISearchMigemoTest, AnExpressionThatDoesNotCompileFindsNothingWithoutABox) {
  // The stand-in answers "(key)": a key holding ")" gives an unbalanced expression.
  UseLibrary(VREL_TEST_MIGEMO_PLUGIN);
  const ScopedTempDir dict;
  // Empty dictionary files are enough for the start to succeed.
  for (const char* file : {"migemo-dict", "han2zen.dat", "hira2kata.dat", "roma2hira.dat"}) dict.Write(file, "");
  UseDictionaries(dict.path().string());
  SetText("a)b ab");
  MessageBoxCapture boxes;
  Run(kMigemoForward);
  RunOps(Type("ab"));
  // ab matches at 4..6 and not at the start, where the text reads a)b.
  EXPECT_EQ(Selected(), (Span{{4, 0}, {6, 0}}));
  EXPECT_EQ(Status(), "[Migemo] I-Search: ab");
  Run(kDeleteBack);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {1, 0}}));
  // Once the key reads a), the pattern built from it no longer compiles, so the search reports not
  // found, keeps a's match at 0..1 and opens no box.
  RunOps(Type(")"));
  EXPECT_EQ(Key(), "a)");
  EXPECT_EQ(Status(), "[Migemo] I-Search: a)" + kNotFound);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {1, 0}}));
  EXPECT_TRUE(boxes.requests.empty());
}
#endif

TEST_F(ISearchMigemoTest, RomajiFindsKanjiWithTheSystemsLibrary) {
  // Probes for the system library by opening it and closing it at once; the test skips when the
  // library or the installed dictionary is absent.
  void* system = dlopen("libmigemo.so.1", RTLD_NOW | RTLD_LOCAL);
  if (system) dlclose(system);
  if (!system || !std::filesystem::exists(std::string(CMigemoDll::kInstalledDictionaryFolder) + "/migemo-dict")) {
    GTEST_SKIP() << "the Migemo library or its Shift-JIS dictionary is not installed";
  }
  SetText("これは漢字です"_sj);
  PlaceAt({0, 0});
  MessageBoxCapture boxes;
  Run(kMigemoForward);
  // Mode 3 is what a successful Migemo start leaves running; if the start failed, the status is
  // printed.
  ASSERT_EQ(view->m_nISearchMode, 3) << Status();
  RunOps(Type("kanji"));
  // The romaji finds the two kanji that follow three double-byte characters, at columns 6..10.
  EXPECT_EQ(Selected(), (Span{{6, 0}, {10, 0}}));
  EXPECT_EQ(Status(), "[Migemo] I-Search: kanji");
  EXPECT_TRUE(boxes.requests.empty());
}

}  // namespace
