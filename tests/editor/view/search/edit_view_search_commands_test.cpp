/*
 * Checks the pane's find, mark, replace and replace-all commands through SearchFixture. Each test
 * sets the text and a caret or selection, stores a key and options with SetKey and the shared
 * settings, and runs a command by id. It then reads the selection, caret, status line, beeps,
 * message boxes, document bytes and undo step count. Most cases are struct tables fed to
 * parameterized tests, each row named by its name field. Replace tests first set the replacement
 * text or the clipboard along with the replace dialog's target and paste fields, and ReplaceAll
 * tests end with an undo to show the run was one step.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "editor/foundation/beep_capture.h"
#include "editor/foundation/message_box_capture.h"
#include "platform/text/sjis_literal.h"
#include "search_fixture.h"

namespace {

using Span = std::pair<Pos, Pos>;

class SearchCommandTest : public SearchFixture {};

// ---- SearchNext and SearchPrev ----------------------------------------------------------------

struct FindCase {
  const char* name;
  std::string text;
  Pos caret;
  std::optional<Span> selection;  // selected before the search (normal, outside select mode)
  std::string key;
  bool regexp = false;
  bool caseSensitive = false;
  bool wordOnly = false;
  bool wrap = false;
  // Command id that the row runs; rows named Backward use 30903, and the rest keep this default.
  int command = 30902;
  std::optional<Span> found;  // the selected hit; none: not found
  std::string status;         // "" when the status line must say nothing
};

class FindCommandTable : public SearchCommandTest, public testing::WithParamInterface<FindCase> {};

// When the command finds a hit, that hit is selected with the caret at its start and no beep
// sounds. Otherwise the caret stays where it was and exactly one MB_ICONHAND beep sounds. The
// status line is cleared first, so only this command's message is compared.
TEST_P(FindCommandTable, SelectsTheHitOrReports) {
  const FindCase& c = GetParam();
  SetText(c.text);
  if (c.selection) {
    Select(c.selection->first, c.selection->second);
  } else {
    PlaceAt(c.caret);
  }
  const Pos before = Where();
  SetKey(c.key, c.regexp, c.caseSensitive, c.wordOnly);
  // bSearchAll decides whether a search that reaches one end of the text starts again from the
  // other end.
  common().bSearchAll = c.wrap;
  editWindow.status.clear();
  BeepCapture beeps;
  Run(c.command);
  EXPECT_EQ(Selected(), c.found);
  if (c.found) {
    EXPECT_EQ(Where(), c.found->first) << "the caret goes to the hit's start";
    EXPECT_TRUE(beeps.beeps.empty());
  } else {
    EXPECT_EQ(Where(), before) << "the caret stays where it was";
    EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONHAND});
  }
  EXPECT_EQ(Status(), c.status);
}

// Status texts for not found and for starting again, forward and backward; each row expects one of
// these or an empty status.
const std::string kNotFound = "▽見つかりませんでした"_sj;
const std::string kNotFoundBack = "△見つかりませんでした"_sj;
const std::string kWrapped = "▼先頭から再検索しました"_sj;
const std::string kWrappedBack = "▲末尾から再検索しました"_sj;

// Traces: with the caret at 1 inside the first foo, the next hit starts at 4. The x and the
// two-byte character before foo put it at columns 3..6 of row 1. From column 4 of "foo bar", only
// a wrap reaches 0..3, and without wrap nothing is found. An empty key finds nothing even with
// wrap on. On a last line with no line end, $ still matches the empty span at column 2, and a
// backward c.$ matches 0..2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindCommandTable,
    testing::Values(
        FindCase{"CaretInsideAMatchFindsTheNextOne",
                 "foo foo foo",
                 {1, 0},
                 {},
                 "foo",
                 false,
                 false,
                 false,
                 false,
                 30902,
                 Span{{4, 0}, {7, 0}},
                 ""},
        FindCase{"ASelectedMatchFindsTheFollowingOne",
                 "foo foo foo",
                 {},
                 Span{{4, 0}, {7, 0}},
                 "foo",
                 false,
                 false,
                 false,
                 false,
                 30902,
                 Span{{8, 0}, {11, 0}},
                 ""},
        FindCase{"AHitOnALaterLine",
                 "abc\r\nx漢foo"_sj,
                 {0, 0},
                 {},
                 "foo",
                 false,
                 false,
                 false,
                 false,
                 30902,
                 Span{{3, 1}, {6, 1}},
                 ""},
        FindCase{"AKanjiKey",
                 "かな漢字かな漢字"_sj,
                 {2, 0},
                 {},
                 "漢字"_sj,
                 false,
                 false,
                 false,
                 false,
                 30902,
                 Span{{4, 0}, {8, 0}},
                 ""},
        FindCase{"WithoutCaseAnyCaseMatches",
                 "FOO foo",
                 {0, 0},
                 {},
                 "foo",
                 false,
                 false,
                 false,
                 false,
                 30902,
                 Span{{0, 0}, {3, 0}},
                 ""},
        FindCase{"WithCaseOnlyTheSameCase",
                 "FOO foo",
                 {0, 0},
                 {},
                 "foo",
                 false,
                 true,
                 false,
                 false,
                 30902,
                 Span{{4, 0}, {7, 0}},
                 ""},
        FindCase{"WholeWordsOnly",
                 "foobar foo",
                 {0, 0},
                 {},
                 "foo",
                 false,
                 false,
                 true,
                 false,
                 30902,
                 Span{{7, 0}, {10, 0}},
                 ""},
        FindCase{"ARegularExpression",
                 "a1 b22 c333",
                 {0, 0},
                 {},
                 "[0-9]{2,}",
                 true,
                 false,
                 false,
                 false,
                 30902,
                 Span{{4, 0}, {6, 0}},
                 ""},
        FindCase{"WrapsAroundWithItsStatus",
                 "foo bar",
                 {4, 0},
                 {},
                 "foo",
                 false,
                 false,
                 false,
                 true,
                 30902,
                 Span{{0, 0}, {3, 0}},
                 kWrapped},
        FindCase{
            "NoWrapBeepsAndSaysSo", "foo bar", {4, 0}, {}, "foo", false, false, false, false, 30902, {}, kNotFound},
        FindCase{"AnEmptyKeyFindsNothing", "foo", {0, 0}, {}, "", false, false, false, true, 30902, {}, kNotFound},
        FindCase{"BackwardFindsTheOneBefore",
                 "foo foo",
                 {7, 0},
                 {},
                 "foo",
                 false,
                 false,
                 false,
                 false,
                 30903,
                 Span{{4, 0}, {7, 0}},
                 ""},
        FindCase{"BackwardFromASelectionStartsAtTheCaret",
                 "foo foo foo",
                 {},
                 Span{{4, 0}, {7, 0}},
                 "foo",
                 false,
                 false,
                 false,
                 false,
                 30903,
                 Span{{4, 0}, {7, 0}},
                 ""},
        FindCase{"BackwardWrapsFromTheEnd",
                 "foo bar",
                 {0, 0},
                 {},
                 "bar",
                 false,
                 false,
                 false,
                 true,
                 30903,
                 Span{{4, 0}, {7, 0}},
                 kWrappedBack},
        FindCase{"BackwardWrapsFromTheEndOfATextEndingInALineEnd",
                 "foo bar\r\n",
                 {0, 0},
                 {},
                 "bar",
                 false,
                 false,
                 false,
                 true,
                 30903,
                 Span{{4, 0}, {7, 0}},
                 kWrappedBack},
        FindCase{"BackwardFromBelowTheLastRowSearchesTheLastRow",
                 "foo bar\r\n",
                 {0, 1},
                 {},
                 "bar",
                 false,
                 false,
                 false,
                 false,
                 30903,
                 Span{{4, 0}, {7, 0}},
                 ""},
        FindCase{"LineEndAnchorOnTheLastLineWithoutALineEnd",
                 "ab\r\ncd",
                 {0, 1},
                 {},
                 "$",
                 true,
                 false,
                 false,
                 false,
                 30902,
                 Span{{2, 1}, {2, 1}},
                 ""},
        FindCase{"LineEndAnchorBackwardOnTheLastLineWithoutALineEnd",
                 "ab\r\ncd",
                 {2, 1},
                 {},
                 "c.$",
                 true,
                 false,
                 false,
                 false,
                 30903,
                 Span{{0, 1}, {2, 1}},
                 ""},
        FindCase{"BackwardWithoutWrapBeeps",
                 "foo bar",
                 {3, 0},
                 {},
                 "bar",
                 false,
                 false,
                 false,
                 false,
                 30903,
                 {},
                 kNotFoundBack}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

// Each repeat must start past the previous empty hit; otherwise it would find the same place every
// time.
TEST_F(SearchCommandTest, AnEmptyRegexpMatchAdvancesOneWholeCharacterEachTime) {
  SetText("ab漢c"_sj);
  PlaceAt({0, 0});
  SetKey("x*", true);
  // Columns: a 0, b 1, the kanji 2-3, c 4, the end 5; never the kanji's second half.
  for (const int column : {0, 1, 2, 4, 5}) {
    Run(kSearchNext);
    ASSERT_EQ(Selected(), (Span{{column, 0}, {column, 0}})) << "at column " << column;
  }
  {
    BeepCapture beeps;
    Run(kSearchNext);
    EXPECT_EQ(Where(), (Pos{5, 0}));
    EXPECT_EQ(beeps.beeps.size(), 1u) << "nothing lies after the end";
  }
  // The failure leaves the caret at 5 with nothing selected, so the next search finds the empty
  // hit at 5 again. With wrap on, the search after that returns to 0 and shows the wrapped status.
  Run(kSearchNext);
  EXPECT_EQ(Selected(), (Span{{5, 0}, {5, 0}})) << "the search starts at the caret again";
  common().bSearchAll = 1;
  Run(kSearchNext);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {0, 0}})) << "with wrap around it starts again";
  EXPECT_EQ(Status(), "▼先頭から再検索しました"_sj);
}

// Hanging punctuation may stand past the widest row's last column; the wrap backward starts after
// it, not at the width.
TEST_F(SearchCommandTest, BackwardWrapFindsPunctuationHangingPastTheWidestRow) {
  // A width of 10240, with the full stop as a hanging character and the other wrapping rules off,
  // keeps the 10240 a's and the stop on one row, with the stop at columns 10240..10242.
  type().nWrapColumn = 10240;
  type().bKinsokuKuto = 1;
  std::snprintf(type().szKinsokuHead, sizeof type().szKinsokuHead, "%s", "。"_sj);
  type().bKinsokuHead = 0;
  type().bKinsokuTail = 0;
  type().bEnglishWordWrap = 0;
  SetText(std::string(10240, 'a') + "。"_sj);
  ASSERT_EQ(doc->m_cLayoutMgr.GetLineCount(), 1) << "the full stop hangs on the row";
  PlaceAt({0, 0});
  SetKey("。"_sj);
  common().bSearchAll = 1;
  Run(kSearchPrev);
  EXPECT_EQ(Selected(), (Span{{10240, 0}, {10242, 0}}));
  EXPECT_EQ(Status(), "▲末尾から再検索しました"_sj);
}

TEST_F(SearchCommandTest, NotFoundShowsTheMessageOnlyFromTheInterfaceWithNotifyOn) {
  SetText("abc");
  SetKey("zz");
  common().bSearchNOTIFYNOTFOUND = 1;
  {
    MessageBoxCapture boxes;
    Run(kSearchNext);
    // A run from the interface with notify on shows one information box per failure, its text
    // naming the direction and the key; the forward and backward texts differ.
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, "後方(↓) に文字列 'zz' が１つも見つかりません。"_sj);
    EXPECT_EQ(boxes.requests[0].caption, "tovara");
    EXPECT_EQ(boxes.requests[0].flags, static_cast<UINT>(MB_ICONINFORMATION));
    Run(kSearchPrev);
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[1].text, "前方(↑) に文字列 'zz' が１つも見つかりません。"_sj);
  }
  {
    MessageBoxCapture boxes;
    view->RunCommand(kSearchNext, false, 0, 0, 0, 0);  // a macro step
    EXPECT_TRUE(boxes.requests.empty());
  }
  {
    MessageBoxCapture boxes;
    const char* own = "own text";
    // A string passed as the third argument replaces the box's text.
    Run(kSearchNext, 0, reinterpret_cast<LPARAM>(own));
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, "own text");
  }
}

// Select mode begun at 0 and moved to 1 makes the hit at 3..6 extend the selection from its anchor
// at 0 to the hit's end, with the caret at the hit's start.
TEST_F(SearchCommandTest, SelectModeExtendsTheSelectionOrRestoresIt) {
  SetText("ab foo x foo");
  PlaceAt({0, 0});
  view->Command_BEGINSELECT();
  PlaceAt({1, 0});
  view->ChangeSelectionTo(1, 0);
  SetKey("foo");
  Run(kSearchNext);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {6, 0}})) << "extended to the hit's end";
  EXPECT_EQ(Where(), (Pos{3, 0}));
  SetKey("zz");
  Run(kSearchNext);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {6, 0}})) << "a failed search keeps the selection";
}

// ---- SearchClearMark ------------------------------------------------------------------------------

TEST_F(SearchCommandTest, ClearMarkPutsTheSelectionAtTheTopOfTheHistory) {
  // Adding k29 down to k0 leaves k0 newest at index 0 and the history full at 30 entries.
  for (int i = 29; i >= 0; --i) share.AddSearchKey(("k" + std::to_string(i)).c_str());
  ASSERT_EQ(record->nSearchKeyCount, 30);
  ASSERT_STREQ(record->szSearchKeys[0], "k0");
  // Both flags start on so the test can see the mark command turn them off.
  common().bSearchRegularExp = 1;
  common().bSearchWordOnly = 1;
  SetText("k5 new");
  Select({0, 0}, {2, 0});
  // k5 sits at index 5; the mark moves it to index 0 and shifts k0..k4 down by one, so the count
  // stays 30.
  Run(kSearchClearMark);
  EXPECT_EQ(record->nSearchKeyCount, 30);
  std::vector<std::string> expected = {"k5"};
  for (int i = 0; i < 30; ++i)
    if (i != 5) expected.push_back("k" + std::to_string(i));
  std::vector<std::string> history;
  for (int i = 0; i < record->nSearchKeyCount; ++i) history.push_back(record->szSearchKeys[i]);
  EXPECT_EQ(history, expected) << "an equal entry moves to the top";
  EXPECT_EQ(common().bSearchRegularExp, 0);
  EXPECT_EQ(common().bSearchWordOnly, 0);
  EXPECT_TRUE(view->m_bCurSrchKeyMark);
  EXPECT_EQ(view->m_szCurSrchKey, "k5");

  // new is not in the full history, so it enters at the top and k29, the oldest entry, drops off.
  Select({3, 0}, {6, 0});
  Run(kSearchClearMark);
  history.clear();
  for (int i = 0; i < record->nSearchKeyCount; ++i) history.push_back(record->szSearchKeys[i]);
  expected.insert(expected.begin(), "new");
  expected.pop_back();
  EXPECT_EQ(history, expected) << "a new key pushes the 30th out";

  view->ClearSelection(true);
  Run(kSearchClearMark);
  EXPECT_FALSE(view->m_bCurSrchKeyMark) << "without a selection the highlight goes";
  EXPECT_EQ(record->nSearchKeyCount, 30);
}

// ---- Replace ----------------------------------------------------------------------------------------

struct ReplaceCase {
  const char* name;
  // 0 replaces the hit, 1 inserts before it and 2 adds after it, as the rows' expected texts show.
  int mode;
  bool regexp;
  std::string key;
  std::string replacement;
  std::string afterFirst;
  std::string afterSecond;
  bool paste = false;  // the clipboard holds the replacement
};

class ReplaceCommandTable : public SearchCommandTest, public testing::WithParamInterface<ReplaceCase> {};

// Each Replace changes the hit it finds and selects the next, so two of them change the two hits
// once each and the third finds nothing.
TEST_P(ReplaceCommandTable, ReplacesEachHitOnce) {
  const ReplaceCase& c = GetParam();
  SetText("ab ab");
  PlaceAt({0, 0});
  SetKey(c.key, c.regexp);
  // In paste mode the replacement comes from the clipboard with m_nPaste set to 1; otherwise it is
  // set as the dialog's replacement text.
  if (c.paste) {
    SetClipboardPlain(c.replacement);
    dialogs->Replace().m_nPaste = 1;
  } else {
    SetReplacement(c.replacement);
  }
  dialogs->Replace().m_nReplaceTarget = c.mode;
  // With notify on, reaching the last hit shows one box, which is caught after the second Replace.
  common().bSearchNOTIFYNOTFOUND = 1;
  MessageBoxCapture boxes;
  Run(kReplace);
  EXPECT_EQ(DocBytes(), c.afterFirst);
  ASSERT_TRUE(Selected()) << "the next hit is selected";
  Run(kReplace);
  EXPECT_EQ(DocBytes(), c.afterSecond);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "最後まで置換しました。"_sj);
  // The third run finds nothing and changes nothing, so it adds no undo step and the total stays
  // at two.
  Run(kReplace);
  EXPECT_EQ(DocBytes(), c.afterSecond) << "nothing is left to replace";
  EXPECT_EQ(StepCount(), 2);
}

// RegexpGroups replaces ab with [, group 1 and ], giving [b]. RegexpInsertBefore keeps ab and puts
// <b> before it, so group references work in insert mode too.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceCommandTable,
                         testing::Values(ReplaceCase{"TheMatch", 0, false, "ab", "X", "X ab", "X X"},
                                         ReplaceCase{"InsertBefore", 1, false, "ab", "X", "Xab ab", "Xab Xab"},
                                         ReplaceCase{"AddAfter", 2, false, "ab", "X", "abX ab", "abX abX"},
                                         ReplaceCase{"RegexpGroups", 0, true, "a(b)", "[$1]", "[b] ab", "[b] [b]"},
                                         ReplaceCase{"RegexpInsertBefore", 1, true, "a(b)", "<$1>", "<b>ab ab",
                                                     "<b>ab <b>ab"},
                                         ReplaceCase{"RegexpAddAfter", 2, true, "ab", "!", "ab! ab", "ab! ab!"},
                                         ReplaceCase{"KanjiByKanji", 0, false, "ab", "漢"_sj, "漢 ab"_sj, "漢 漢"_sj},
                                         ReplaceCase{"PasteTheMatch", 0, false, "ab", "X", "X ab", "X X", true},
                                         ReplaceCase{"PasteBefore", 1, false, "ab", "X", "Xab ab", "Xab Xab", true},
                                         ReplaceCase{"PasteAfter", 2, false, "ab", "X", "abX ab", "abX abX", true}),
                         [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// An empty hit takes the character after it along (a line end too), so each Replace moves on one
// whole character and never replaces the same place twice; after the last place the end is told.
struct EmptyHitCase {
  const char* name;
  std::string text;
  std::string key;
  // Expected text after each successive Replace; the list's length is also the expected number of
  // undo steps.
  std::vector<std::string> afterEach;
};

class ReplaceEmptyHitTable : public SearchCommandTest, public testing::WithParamInterface<EmptyHitCase> {};

// In BetweenCharacters, x* matches empty before a, before the two-byte character, before b and at
// the end: four places, one Replace each. In LineEnds, $ matches before each of the two line ends,
// so two.
TEST_P(ReplaceEmptyHitTable, EachReplaceMovesOn) {
  const EmptyHitCase& c = GetParam();
  SetText(c.text);
  PlaceAt({0, 0});
  SetKey(c.key, true);
  SetReplacement("-");
  common().bSearchNOTIFYNOTFOUND = 1;
  BeepCapture beeps;
  MessageBoxCapture boxes;
  for (const std::string& after : c.afterEach) {
    Run(kReplace);
    ASSERT_EQ(DocBytes(), after);
  }
  ASSERT_EQ(boxes.requests.size(), 1u) << "the end is told once, after the last place";
  EXPECT_EQ(boxes.requests[0].text, "最後まで置換しました。"_sj);
  EXPECT_EQ(StepCount(), static_cast<int>(c.afterEach.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceEmptyHitTable,
    testing::Values(
        EmptyHitCase{"BetweenCharacters", "a漢b"_sj, "x*", {"-a漢b"_sj, "-a-漢b"_sj, "-a-漢-b"_sj, "-a-漢-b-"_sj}},
        EmptyHitCase{"LineEnds", "ab\r\ncd\r\n", "$", {"ab-\r\ncd\r\n", "ab-\r\ncd-\r\n"}},
        EmptyHitCase{"LineEndsWithoutAFinalOne", "ab\r\ncd", "$", {"ab-\r\ncd", "ab-\r\ncd-"}}),
    [](const testing::TestParamInfo<EmptyHitCase>& info) { return std::string(info.param.name); });

// Inserting before the only hit leaves the caret after ab at column 3, past the inserted X, and
// selects nothing because there is no next hit.
TEST_F(SearchCommandTest, InsertBeforeLeavesTheCaretAfterTheHit) {
  SetText("ab");
  PlaceAt({0, 0});
  SetKey("ab");
  SetReplacement("X");
  dialogs->Replace().m_nReplaceTarget = 1;
  BeepCapture beeps;
  Run(kReplace);
  EXPECT_EQ(DocBytes(), "Xab");
  EXPECT_EQ(Where(), (Pos{3, 0}));
  EXPECT_FALSE(Selected());
}

// Control 1418 is checked and control 1022 disabled, alongside m_nPaste = 1. With an empty
// clipboard, each command must show one box, leave the text alone and reset all three.
TEST_F(SearchCommandTest, PasteModeWithAnEmptyClipboardSaysSoAndTurnsPasteOff) {
  SetText("ab ab");
  SetKey("ab");
  SetReplacement("X");
  Run(kReplaceDialog);
  CReplaceDialog& dialog = dialogs->Replace();
  ASSERT_TRUE(dialog.IsOpen());
  HWND hwnd = dialog.GetHwnd();
  platform::CheckDlgButton(hwnd, 1418, BST_CHECKED);
  platform::EnableWindow(platform::GetDlgItem(hwnd, 1022), 0);
  dialog.m_nPaste = 1;
  for (const int command : {kReplace, kReplaceAll}) {
    MessageBoxCapture boxes;
    Run(command);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, "クリップボードに有効なデータがありません！"_sj);
    EXPECT_EQ(DocBytes(), "ab ab");
    EXPECT_EQ(dialog.m_nPaste, 0);
    EXPECT_EQ(platform::IsDlgButtonChecked(hwnd, 1418), BST_UNCHECKED);
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(hwnd, 1022)));
    // Paste is switched back on so that the next command meets the same state.
    dialog.m_nPaste = 1;
  }
  // With Z on the clipboard, the same paste setting replaces both hits.
  SetClipboardPlain("Z");
  Run(kReplaceAll);
  EXPECT_EQ(DocBytes(), "Z Z") << "with text on the clipboard it is the replacement";
  EXPECT_EQ(dialog.m_nReplaceCnt, 2);
}

// ---- ReplaceAll -------------------------------------------------------------------------------------

struct ReplaceAllCase {
  const char* name;
  std::string text;
  std::string key;
  bool regexp;
  std::string replacement;
  int command;
  std::string after;
  int count;
};

class ReplaceAllCommandTable : public SearchCommandTest, public testing::WithParamInterface<ReplaceAllCase> {};

// The whole text, one undo step, the count left in the replace dialog; empty matches end.
TEST_P(ReplaceAllCommandTable, ReplacesEveryHitAsOneStep) {
  const ReplaceAllCase& c = GetParam();
  SetText(c.text);
  PlaceAt({0, 0});
  SetKey(c.key, c.regexp);
  SetReplacement(c.replacement);
  Run(c.command);
  EXPECT_EQ(DocBytes(), c.after);
  EXPECT_EQ(dialogs->Replace().m_nReplaceCnt, c.count);
  EXPECT_EQ(dialogs->Replace().m_bCanceled, 0);
  EXPECT_FALSE(Selected());
  // A run that changes nothing, such as replacing empty matches with nothing, adds no undo step;
  // any change adds exactly one.
  EXPECT_EQ(StepCount(), c.after == c.text ? 0 : 1);
  // A single undo must restore the whole original text.
  Undo();
  EXPECT_EQ(DocBytes(), c.text);
}

// ByAReplacementHoldingTheKey: the inserted aa is not searched again, so only the two original a's
// count. KanjiNeverSplit: the key's bytes occur in the text, yet nothing matches.
// NoEmptyMatchRightAfterAReplacedOne: a* takes aa, finds no empty match right after it, matches
// empty before the blank, then takes aa and the end, four in all. The WholeLines rows, run by
// 30912, count lines: 2 even though CountLines changes three a's, and PlainTakesTheRestOfTheLine
// turns xa1 into xZ.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllCommandTable,
    testing::Values(
        ReplaceAllCase{"Literal", "a-a\r\naa\r\n", "a", false, "bb", 30907, "bb-bb\r\nbbbb\r\n", 4},
        ReplaceAllCase{"ByAReplacementHoldingTheKey", "aXa", "a", false, "aa", 30907, "aaXaa", 2},
        ReplaceAllCase{"ByNothing", "xaxa", "x", false, "", 30907, "aa", 2},
        ReplaceAllCase{"KanjiNeverSplit", "\x88\x9f\x88\x9f", "\x9f\x88", false, "Z", 30907, "\x88\x9f\x88\x9f", 0},
        ReplaceAllCase{"RegexpGroups", "ab12cd3", "([a-z]+)([0-9]+)", true, "$2$1", 30907, "12ab3cd", 2},
        ReplaceAllCase{"EmptyMatchesByNothingEnd", "ab", "x*", true, "", 30907, "ab", 3},
        ReplaceAllCase{"LineEnds", "ab\r\ncd\r\n", "$", true, "!", 30907, "ab!\r\ncd!\r\n", 2},
        ReplaceAllCase{"LineEndsWithoutAFinalOne", "ab\r\ncd", "$", true, "!", 30907, "ab!\r\ncd!", 2},
        ReplaceAllCase{"TextBeforeTheLineEndOfTheLastLine", "ab\r\nab", "b$", true, "B", 30907, "aB\r\naB", 2},
        ReplaceAllCase{"EmptyLinesWithoutAFinalLineEnd", "a\r\n\r\n\r\nb", "^$", true, "-", 30907, "a\r\n-\r\n-\r\nb",
                       2},
        ReplaceAllCase{"EmptyLastLine", "a\r\n\r\n", "^$", true, "-", 30907, "a\r\n-\r\n", 1},
        ReplaceAllCase{"WholeLinesLineEndsWithoutAFinalOne", "ab\r\ncd", "$", true, "!", 30912, "ab!\r\ncd!", 2},
        ReplaceAllCase{"EmptyMatchesBetweenCharacters", "a漢"_sj, "x*", true, "-", 30907, "-a-漢-"_sj, 3},
        ReplaceAllCase{"NoEmptyMatchRightAfterAReplacedOne", "aab aab", "a*", true, "-", 30907, "-b- -b-", 4},
        ReplaceAllCase{"LineStarts", "a\r\nb\r\n", "^", true, "> ", 30907, "> a\r\n> b\r\n", 2},
        ReplaceAllCase{"WholeLinesCountLines", "a1a2\r\nb\r\na3\r\n", "a", true, "X", 30912, "X1X2\r\nb\r\nX3\r\n", 2},
        ReplaceAllCase{"WholeLinesPlainTakesTheRestOfTheLine", "xa1\r\na2\r\n", "a", false, "Z", 30912, "xZ\r\nZ\r\n",
                       2}),
    [](const testing::TestParamInfo<ReplaceAllCase>& info) { return std::string(info.param.name); });

// Empty matches at a line's end, by patterns whose line-end anchor the engine also finds between
// CR and LF or after the line end: the replacement goes before the line end, which stays whole,
// and every line keeps its own line end, in text of each kind of line end.
struct LineEndMatchCase {
  const char* name;
  std::string key;
  std::string text;
  std::string after;
  int count;
};

// Prints only the row's name when gtest shows a parameter.
void PrintTo(const LineEndMatchCase& c, std::ostream* os) { *os << c.name; }

class ReplaceAllAtLineEndsTable : public SearchCommandTest, public testing::WithParamInterface<LineEndMatchCase> {};

// Each match gets #, and a single undo must then restore the original bytes, which shows that no
// line end was split or altered.
TEST_P(ReplaceAllAtLineEndsTable, KeepsEveryLineEndWhole) {
  const LineEndMatchCase& c = GetParam();
  SetText(c.text);
  PlaceAt({0, 0});
  SetKey(c.key, true);
  SetReplacement("#");
  Run(kReplaceAll);
  EXPECT_EQ(DocBytes(), c.after);
  EXPECT_EQ(dialogs->Replace().m_nReplaceCnt, c.count);
  Undo();
  EXPECT_EQ(DocBytes(), c.text);
}

// BeforeCrLf finds nothing because the LF-only text holds no \r. StartOrEndOfAnEmptyLine counts
// the empty line's start and end as one place, so 2 + 1 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllAtLineEndsTable,
    testing::Values(LineEndMatchCase{"StartCrLf", "^", "a\r\nb\r\n", "#a\r\n#b\r\n", 2},
                    LineEndMatchCase{"StartLf", "^", "a\nb\n", "#a\n#b\n", 2},
                    LineEndMatchCase{"StartCr", "^", "a\rb\r", "#a\r#b\r", 2},
                    LineEndMatchCase{"EndCrLf", "$", "a\r\nb\r\n", "a#\r\nb#\r\n", 2},
                    LineEndMatchCase{"EndLf", "$", "a\nb\n", "a#\nb#\n", 2},
                    LineEndMatchCase{"EndCr", "$", "a\rb\r", "a#\rb#\r", 2},
                    LineEndMatchCase{"StartOrEndCrLf", "^|$", "a\r\nb\r\n", "#a#\r\n#b#\r\n", 4},
                    LineEndMatchCase{"StartOrEndLf", "^|$", "a\nb\n", "#a#\n#b#\n", 4},
                    LineEndMatchCase{"StartOrEndCr", "^|$", "a\rb\r", "#a#\r#b#\r", 4},
                    LineEndMatchCase{"StartOrEndWithoutAFinalLineEnd", "^|$", "a\r\nb", "#a#\r\n#b#", 4},
                    LineEndMatchCase{"StartOrEndOfAnEmptyLine", "^|$", "a\r\n\r\nb\r\n", "#a#\r\n#\r\n#b#\r\n", 5},
                    LineEndMatchCase{"WordBoundaryCrLf", "\\b", "a\r\nb\r\n", "#a#\r\n#b#\r\n", 4},
                    LineEndMatchCase{"WordBoundaryLf", "\\b", "a\nb\n", "#a#\n#b#\n", 4},
                    LineEndMatchCase{"WordBoundaryCr", "\\b", "a\rb\r", "#a#\r#b#\r", 4},
                    LineEndMatchCase{"BeforeCrCrLf", "(?=\\r)", "a\r\nb\r\n", "a#\r\nb#\r\n", 2},
                    LineEndMatchCase{"BeforeCrLf", "(?=\\r)", "a\nb\n", "a\nb\n", 0},
                    LineEndMatchCase{"BeforeCrCr", "(?=\\r)", "a\rb\r", "a#\rb#\r", 2},
                    LineEndMatchCase{"BeforeLfCrLf", "(?=\\n)", "a\r\nb\r\n", "a#\r\nb#\r\n", 2},
                    LineEndMatchCase{"EndOfTextCrLf", "\\Z", "a\r\nb\r\n", "a#\r\nb#\r\n", 2},
                    LineEndMatchCase{"EndOfTextCr", "\\Z", "a\rb\r", "a#\rb#\r", 2}),
    [](const testing::TestParamInfo<LineEndMatchCase>& info) { return std::string(info.param.name); });

// The selection from 0,0 to 1,2 covers the a's on rows 0-2 only. Pasting x, a line end and y for
// each hit adds one line per hit, so three hits push the last y to row 5 and the reselected area
// ends at 1,5.
TEST_F(SearchCommandTest, ReplaceAllInsideAThreeLineSelectionThatGrows) {
  SetText("a\r\na\r\na\r\na\r\n");
  Select({0, 0}, {1, 2});
  SetKey("a");
  common().bSearchSelectedArea = 1;
  dialogs->Replace().m_nPaste = 1;
  SetClipboardPlain("x\r\ny");
  Run(kReplaceAll);
  EXPECT_EQ(DocBytes(), "x\r\ny\r\nx\r\ny\r\nx\r\ny\r\na\r\n") << "the fourth line is outside";
  EXPECT_EQ(dialogs->Replace().m_nReplaceCnt, 3);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {1, 5}})) << "the area is selected again, grown with the text";
  EXPECT_EQ(StepCount(), 1);
  Undo();
  EXPECT_EQ(DocBytes(), "a\r\na\r\na\r\na\r\n");
}

// The view follows the caret to where the run ended, as after any other move: what is typed next
// goes where the user sees the caret.
TEST_F(SearchCommandTest, ReplaceAllLeavesTheCaretInView) {
  // rows is the number of visible rows; three screens of lines put the target well below the first
  // screen.
  const int rows = view->m_nViewRowNum;
  ASSERT_GT(rows, 0);
  std::string text;
  for (int i = 0; i < rows * 3; ++i) text += "line\r\n";
  text += "target\r\n";
  SetText(text);
  PlaceAt({0, 0});
  SetKey("target");
  SetReplacement("hit");
  Run(kReplaceAll);
  ASSERT_EQ(dialogs->Replace().m_nReplaceCnt, 1);
  // The caret ends after hit, at column 3 of the target row, and the view must scroll so that row
  // lies between the top and the top plus rows.
  EXPECT_EQ(Where(), (Pos{3, rows * 3}));
  EXPECT_LE(view->m_nViewTopLine, Where().row);
  EXPECT_LT(Where().row, view->m_nViewTopLine + view->m_nViewRowNum);
}

// The aa at 0..2 lies inside 0..4 and becomes b. The next aa, at 3..5 before the change, would
// reach past the area's end, so the run stops with a count of 1 and the area shrinks with the text
// to 0..3.
TEST_F(SearchCommandTest, ReplaceAllEndsWhereAHitWouldReachPastTheArea) {
  SetText("aa aa aa");
  Select({0, 0}, {4, 0});  // "aa a"
  SetKey("aa");
  SetReplacement("b");
  common().bSearchSelectedArea = 1;
  Run(kReplaceAll);
  EXPECT_EQ(DocBytes(), "b aa aa");
  EXPECT_EQ(dialogs->Replace().m_nReplaceCnt, 1);
  EXPECT_EQ(Selected(), (Span{{0, 0}, {3, 0}}));
}

// Three whole lines selected, the selection ending at the start of the fourth: an empty match there
// lies outside them, as does the rest of that line. An area ending inside a line keeps the empty
// match at its end.
struct LineAreaCase {
  const char* name;
  // End of the selection, which begins at 0,0.
  Pos to;
  std::string key;
  std::string replacement;
  std::string after;
  int count;
};

class ReplaceAllInLineAreaTable : public SearchCommandTest, public testing::WithParamInterface<LineAreaCase> {};

TEST_P(ReplaceAllInLineAreaTable, ReplacesOnlyInTheSelectedLines) {
  const LineAreaCase& c = GetParam();
  const std::string text = "a\r\nb\r\nc\r\nd\r\n";
  SetText(text);
  Select({0, 0}, c.to);
  // Regexp mode is on, so in LineStartsAddingLines the replacement x\n puts a lone LF after x at
  // each line start, as its expected text shows.
  SetKey(c.key, true);
  SetReplacement(c.replacement);
  common().bSearchSelectedArea = 1;
  Run(kReplaceAll);
  EXPECT_EQ(DocBytes(), c.after);
  EXPECT_EQ(dialogs->Replace().m_nReplaceCnt, c.count);
  EXPECT_EQ(StepCount(), 1);
  Undo();
  EXPECT_EQ(DocBytes(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllInLineAreaTable,
    testing::Values(LineAreaCase{"LineStarts", {0, 3}, "^", "> ", "> a\r\n> b\r\n> c\r\nd\r\n", 3},
                    LineAreaCase{"LineStartsAddingLines", {0, 3}, "^", "x\\n", "x\na\r\nx\nb\r\nx\nc\r\nd\r\n", 3},
                    LineAreaCase{"LineEndsInsideTheLastLine", {1, 2}, "$", ";", "a;\r\nb;\r\nc;\r\nd\r\n", 3}),
    [](const testing::TestParamInfo<LineAreaCase>& info) { return std::string(info.param.name); });

// A box of rows 0-1 and columns 1-3 over three rows of "aaaa": only the hits that lay inside it
// are replaced, also when each replacement moves the rest of its row.
struct BoxCase {
  const char* name;
  std::string replacement;
  std::string after;
};

class ReplaceAllInABoxTable : public SearchCommandTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(ReplaceAllInABoxTable, ReplacesOnlyInsideItsColumns) {
  const BoxCase& c = GetParam();
  SetText("aaaa\r\naaaa\r\naaaa\r\n");
  PlaceAt({1, 0});
  // The box is begun at 1,0 and extended to 3,1, covering columns 1-2 of rows 0 and 1: four a's.
  view->Command_BEGINBOXSELECT();
  PlaceAt({3, 1});
  view->ChangeSelectionTo(3, 1);
  SetKey("a");
  SetReplacement(c.replacement);
  common().bSearchSelectedArea = 1;
  Run(kReplaceAll);
  EXPECT_EQ(DocBytes(), c.after);
  // Four hits in every row, even when a longer or empty replacement shifts the rest of its row,
  // and row 2 stays whole.
  EXPECT_EQ(dialogs->Replace().m_nReplaceCnt, 4);
  EXPECT_EQ(StepCount(), 1);
}

// Nothing removes the box's two a's from each row, leaving aa; Longer doubles them into four b's.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllInABoxTable,
                         testing::Values(BoxCase{"SameLength", "b", "abba\r\nabba\r\naaaa\r\n"},
                                         BoxCase{"Longer", "bb", "abbbba\r\nabbbba\r\naaaa\r\n"},
                                         BoxCase{"Kanji", "漢"_sj, "a漢漢a\r\na漢漢a\r\naaaa\r\n"_sj},
                                         BoxCase{"Nothing", "", "aa\r\naa\r\naaaa\r\n"}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
