/*
 * Tests how CWrapLineMgr cuts document lines into display pieces and colours them. A table of
 * short texts pins the cuts, indents and start states for each rule. Smaller tests check the rule
 * helpers alone, and the whole-document rewrap with its bar, pumping and quitting.
 * ReferenceWrapper then spells the rules out byte by byte, and random rules and texts, short or a
 * hundred thousand lines long, must give exactly its pieces and end state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/job_progress.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/text/doc_text.h"
#include "tests/editor/foundation/text/wrap_fixture.h"

namespace {

// ReferenceWrapper writes its states as 0, 25, 26, 27, 45 and 46, and pieces are compared with it
// as numbers, so these constants must hold those values for the comparison tests to pass.
constexpr int kNormal = CWrapLineMgr::COLOR_NORMAL;
constexpr int kLineComment = CWrapLineMgr::COLOR_LINE_COMMENT;
constexpr int kDouble = CWrapLineMgr::COLOR_DOUBLE_QUOTE;
constexpr int kBlock1 = CWrapLineMgr::COLOR_BLOCK_COMMENT1;

// ---- Cutting lines -----------------------------------------------------------------------------

struct CutCase {
  const char* name;
  WrapRules rules;
  std::string text;
  // A two-byte line end shows in a piece as its first byte only, because pieces stop one byte
  // short of it.
  std::vector<std::string> pieces;
  std::vector<int> indents = {};  // empty: not checked
  std::vector<int> states = {};   // empty: not checked
};

// Only the width and the tab stop are set; under the other defaults, as the plain cases show,
// words are cut and nothing hangs.
WrapRules Rules(int wrap, int tab = 4) {
  WrapRules r;
  r.wrap = wrap;
  r.tab = tab;
  return r;
}
// Takes the rules by value and returns the changed copy, so a table entry can switch on a few
// rules in one lambda.
template <class F>
WrapRules With(WrapRules r, F f) {
  f(r);
  return r;
}

// Worked cut: at width 10, nine letters fill cells 1 to 9, and a two-byte character would need
// cells 10 and 11, so it starts the next piece.
const std::vector<CutCase>& CutCases() {
  static const std::vector<CutCase> cases = {
      {"TwentyFiveBytesAtWidthTen", Rules(10), "abcdefghijklmnopqrstuvwxy\r\n",
       {"abcdefghij", "klmnopqrst", "uvwxy\r"}},
      {"TwentyFiveBytesWithoutLineEnd", Rules(10), "abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"DoubleByteOnCellsTenAndElevenMovesDown", Rules(10), "aaaaaaaaa"_sj "あb\r\n"_sj, {"aaaaaaaaa", "あb\r"_sj}},
      {"WordThatWouldReachElevenStartsNextLine", With(Rules(8), [](WrapRules& r) { r.word = true; }),
       "abc defghij\r\n", {"abc ", "defghij\r"}},
      {"WordEndingExactlyAtTheWidthMovesToo", With(Rules(10), [](WrapRules& r) { r.word = true; }),
       "ab cdefghi\r\n", {"ab ", "cdefghi\r"}},
      {"WordLongerThanTheWidthIsCutAtIt", With(Rules(10), [](WrapRules& r) { r.word = true; }),
       "a bcdefghijklmn\r\n", {"a ", "bcdefghijk", "lmn\r"}},
      {"WithoutWordRuleWordsAreCut", Rules(8), "abc defghij\r\n", {"abc defg", "hij\r"}},
      {"HangingPunctuationStaysBeyondTheWidth",
       With(Rules(10), [](WrapRules& r) { r.kuto = true; r.headChars = "。"_sj; }), "aaaaaaaaa。bc\r\n"_sj,
       {"aaaaaaaaa。"_sj, "bc\r"}},
      {"PunctuationWithoutHangingMovesDown", With(Rules(10), [](WrapRules& r) { r.headChars = "。"_sj; }),
       "aaaaaaaaa。bc\r\n"_sj, {"aaaaaaaaa", "。bc\r"_sj}},
      {"HangingPunctuationOnlyWhenInTheHeadList", With(Rules(10), [](WrapRules& r) { r.kuto = true; }),
       "aaaaaaaaa。bc\r\n"_sj, {"aaaaaaaaa", "。bc\r"_sj}},
      {"HangingPunctuationAndLineEndStayTogether",
       With(Rules(10), [](WrapRules& r) { r.kuto = true; r.ret = true; r.headChars = "。"_sj; }),
       "aaaaaaaaa。\r\nx\r\n"_sj, {"aaaaaaaaa。\r"_sj, "x\r"}},
      {"LineEndHangsOnAFullLine", With(Rules(10), [](WrapRules& r) { r.ret = true; }), "aaaaaaaaaa\r\n",
       {"aaaaaaaaaa\r"}},
      {"FullLineWithoutHangingLeavesTheLineEndAlone", Rules(10), "aaaaaaaaaa\r\n", {"aaaaaaaaaa", "\r"}},
      {"LineHeadCharacterTakesTheOneBeforeItDown",
       With(Rules(10), [](WrapRules& r) { r.head = true; r.headChars = "」"_sj; }), "aaaaaaaaあ」b\r\n"_sj,
       {"aaaaaaaa", "あ」b\r"_sj}},
      {"LineHeadCharacterWithoutTheRuleStartsALine", With(Rules(10), [](WrapRules& r) { r.headChars = "」"_sj; }),
       "aaaaaaaaあ」b\r\n"_sj, {"aaaaaaaaあ"_sj, "」b\r"_sj}},
      // Where a word ends, no rule looks: the character after it stays even when the line-head
      // rule would have taken it down with the next.
      {"NoLineHeadRuleWhereAWordEnds",
       With(Rules(10), [](WrapRules& r) { r.word = true; r.head = true; r.headChars = "」"_sj; }),
       "abcdefgあ」\r\n"_sj, {"abcdefgあ"_sj, "」\r"_sj}},
      {"LineHeadRuleAfterOtherCharacters",
       With(Rules(10), [](WrapRules& r) { r.head = true; r.headChars = "」"_sj; }), "abcdefgあ」\r\n"_sj,
       {"abcdefg", "あ」\r"_sj}},
      {"LineEndCharacterMovesToTheNextLine",
       With(Rules(10), [](WrapRules& r) { r.tail = true; r.tailChars = "「"_sj; }), "aaaaaaaa「あ\r\n"_sj,
       {"aaaaaaaa", "「あ\r"_sj}},
      {"LineEndCharacterWithoutTheRuleEndsALine", With(Rules(10), [](WrapRules& r) { r.tailChars = "「"_sj; }),
       "aaaaaaaa「あ\r\n"_sj, {"aaaaaaaa「"_sj, "あ\r"_sj}},
      {"LineEndCharacterLastOnALineWithoutLineEndStays",
       With(Rules(10), [](WrapRules& r) { r.tail = true; r.tailChars = "「"_sj; }), "aaaaaaaa「"_sj,
       {"aaaaaaaa「"_sj}},
      {"TabReachesTheNextStopAndMovesDownWhenPastTheWidth", Rules(10, 4), "ab\tcdefgh\tx\r\n",
       {"ab\tcdefgh", "\tx\r"}},
      {"IndentAfterTabForContinuations", With(Rules(20, 4), [](WrapRules& r) { r.indent = 1; }),
       "ab\tcdefghijklmnopqrstuvwxyz\r\n", {"ab\tcdefghijklmnopqr", "stuvwxyz\r"}, {0, 4}},
      {"IndentAfterTabNotWhenFewerThanSixCellsRemain", With(Rules(20, 4), [](WrapRules& r) { r.indent = 1; }),
       "abcdefghijklmn\tqrstuvwxyz\r\n", {"abcdefghijklmn\tqrst", "uvwxyz\r"}, {0, 0}},
      {"IndentAfterTabSharedByAllContinuations", With(Rules(12, 4), [](WrapRules& r) { r.indent = 1; }),
       "a\tbcdefghijklmnopqrstu\r\n", {"a\tbcdefghi", "jklmnopq", "rstu\r"}, {0, 4, 4}},
      {"IndentAfterLeadingCharacters",
       With(Rules(20, 4), [](WrapRules& r) { r.indent = 2; r.indentChars = "*"; }),
       "  * abcdefghijklmnopqrstuvwxyz\r\n", {"  * abcdefghijklmnop", "qrstuvwxyz\r"}, {0, 4}},
      {"IndentAfterLeadingCharactersOnlyThoseListed", With(Rules(20, 4), [](WrapRules& r) { r.indent = 2; }),
       "  * abcdefghijklmnopqrstuvwxyz\r\n", {"  * abcdefghijklmnop", "qrstuvwxyz\r"}, {0, 2}},
      {"IndentAfterIdeographicSpaceWhenTheTypeSaysSo",
       With(Rules(20, 4), [](WrapRules& r) { r.indent = 2; r.zenSpace = true; }),
       "　abcdefghijklmnopqrstuvwxyz\r\n"_sj, {"　abcdefghijklmnopqr"_sj, "stuvwxyz\r"}, {0, 2}},
      {"IdeographicSpaceIsNoIndentOtherwise", With(Rules(20, 4), [](WrapRules& r) { r.indent = 2; }),
       "　abcdefghijklmnopqrstuvwxyz\r\n"_sj, {"　abcdefghijklmnopqr"_sj, "stuvwxyz\r"}, {0, 0}},
      // An indent near the width: the tab after it fits no line. Each tab still gets a line.
      {"TabAfterAnIndentNearTheWidthStillGetsALine", With(Rules(30, 20), [](WrapRules& r) { r.indent = 1; }),
       "ab\t\tccccccccccccccccccc\r\n", {"ab\t", "\t", "cccccccccc", "ccccccccc\r"}, {0, 20, 20, 20}},
      {"UnterminatedStringColoursTheNextLine", With(Rules(10), [](WrapRules& r) { r.doubleQuotes = true; }),
       "x = \"abc\r\n0123456789de\"fgh\r\ni\r\n",
       {"x = \"abc\r", "0123456789", "de\"fgh\r", "i\r"}, {}, {kNormal, kDouble, kDouble, kNormal}},
      {"StringsAreNotColouredWhenTheTypeDoesNot", Rules(10), "x = \"abc\r\n0123456789de\"fgh\r\ni\r\n",
       {"x = \"abc\r", "0123456789", "de\"fgh\r", "i\r"}, {}, {kNormal, kNormal, kNormal, kNormal}},
      {"LineCommentEndsWithItsLine",
       With(Rules(10), [](WrapRules& r) { r.comments = true; r.lineComment = "//"; }),
       "ab // cdefghijk\r\nxy\r\n", {"ab // cdef", "ghijk\r", "xy\r"}, {}, {kNormal, kLineComment, kNormal}},
      {"BlockCommentRunsOverLines",
       With(Rules(40), [](WrapRules& r) { r.comments = true; r.blockStart = "/*"; r.blockEnd = "*/"; }),
       "a /* b\r\nc */ d\r\ne\r\n", {"a /* b\r", "c */ d\r", "e\r"}, {}, {kNormal, kBlock1, kNormal}},
      {"EscapedQuoteKeepsTheStringOpen",
       With(Rules(40), [](WrapRules& r) { r.doubleQuotes = true; }), "\"a\\\"b\r\nc\r\n",
       {"\"a\\\"b\r", "c\r"}, {}, {kNormal, kDouble}},
      {"DoubledQuoteKeepsTheStringOpen",
       With(Rules(40), [](WrapRules& r) { r.doubleQuotes = true; r.escape = 1; }), "\"a\"\"b\r\nc\r\n",
       {"\"a\"\"b\r", "c\r"}, {}, {kNormal, kDouble}},
      // 表 ends in the byte of a backslash: it must not escape the quote after it.
      {"DoubleByteCharacterEndingInABackslashEscapesNothing",
       With(Rules(40), [](WrapRules& r) { r.doubleQuotes = true; }), "\"表\" x\r\ny\r\n"_sj,
       {"\"表\" x\r"_sj, "y\r"}, {}, {kNormal, kNormal}},
      {"PieceStartsInTheStateAfterAnOpeningAtItsStart",
       With(Rules(10), [](WrapRules& r) { r.doubleQuotes = true; }), "0123456789\"abc\"\r\n",
       {"0123456789", "\"abc\"\r"}, {}, {kNormal, kDouble}},
  };
  return cases;
}

class CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutTest, Pieces) {
  const CutCase& c = GetParam();
  Wrapped w(c.text, c.rules);
  EXPECT_EQ(PieceTexts(w.wrap), c.pieces);
  const std::vector<PieceRecord> pieces = Pieces(w.wrap);
  if (!c.indents.empty()) {
    std::vector<int> indents;
    for (const PieceRecord& p : pieces) indents.push_back(p.indent);
    EXPECT_EQ(indents, c.indents);
  }
  if (!c.states.empty()) {
    std::vector<int> states;
    for (const PieceRecord& p : pieces) states.push_back(p.state);
    EXPECT_EQ(states, c.states);
  }
}

// Test names come from each case's name, which gtest requires to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LineWrapping, CutTest, testing::ValuesIn(CutCases()),
                         [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// Width 10 with tab 16: a tab stop at or past the width is replaced by 4, so the short line still
// fits in one piece.
TEST(LineWrapping, TabWidthNotBelowTheWrapWidthBecomesFour) {
  Wrapped w("a\tb\r\n", Rules(10, 16));
  EXPECT_EQ(w.wrap.GetTabWidth(), 4);
  EXPECT_EQ(PieceTexts(w.wrap), (std::vector<std::string>{"a\tb\r"}));
}

// An unclosed block comment stays open past the last line, while a closed one and a line comment
// do not.
TEST(LineWrapping, EndStateIsTheStateAfterTheLastLine) {
  WrapRules r = Rules(40);
  r.comments = true;
  r.blockStart = "/*";
  r.blockEnd = "*/";
  EXPECT_EQ(Wrapped("a\r\n/* b\r\n", r).wrap.GetEndColorState(), kBlock1);
  EXPECT_EQ(Wrapped("a\r\n/* b */\r\n", r).wrap.GetEndColorState(), kNormal);
  r.lineComment = "//";
  EXPECT_EQ(Wrapped("a // b", r).wrap.GetEndColorState(), kNormal);
}

// ---- The rules' parts --------------------------------------------------------------------------

TEST(LineWrapping, BreakRuleHoldsWhereThisCharacterFitsButNotWithTheNext) {
  // Checked against the rule written out: a cells fit in the r left, but a + b do not. With r = 2,
  // a = 1, b = 2 it holds; with r = 4, a = 2, b = 2 it does not.
  for (int r = 0; r <= 4; ++r) {
    for (int a = 1; a <= 2; ++a) {
      for (int b = 1; b <= 2; ++b) {
        const bool expected = a <= r && a + b > r;
        EXPECT_EQ(CWrapLineMgr::CheckBreakRule(r, a, b), expected) << r << " " << a << " " << b;
      }
    }
  }
}

TEST(LineWrapping, HeadListKeepsPunctuationApart) {
  CWrapLineMgr mgr;
  WrapRules r;
  // The head list mixes line-head characters with fixed punctuation and names 。 twice; the manager
  // files the fixed punctuation in the punctuation subset, not in set A.
  r.headChars = "」。)、。,"_sj;
  r.tailChars = "(「"_sj;
  mgr.SetWrapSettings(false, nullptr, *MakeType(r));
  EXPECT_TRUE(mgr.InUserCharSetA("」"_sj, 2));
  EXPECT_TRUE(mgr.InUserCharSetA(")", 1));
  EXPECT_FALSE(mgr.InUserCharSetA("。"_sj, 2));
  EXPECT_TRUE(mgr.InPunctuationSubset("。"_sj, 2));
  EXPECT_TRUE(mgr.InPunctuationSubset("、"_sj, 2));
  EXPECT_TRUE(mgr.InPunctuationSubset(",", 1));
  // Fixed punctuation that the head list does not name stays out of the subset.
  EXPECT_FALSE(mgr.InPunctuationSubset(".", 1));
  EXPECT_TRUE(mgr.InUserCharSetB("「"_sj, 2));
  EXPECT_TRUE(mgr.InUserCharSetB("(", 1));
  EXPECT_FALSE(mgr.InUserCharSetB("」"_sj, 2));
  // IsFixedPunctuation is static and ignores the settings, and 」 is not in its list even though
  // the head list holds it.
  for (const char* p : {"。"_sj, "、"_sj, "，"_sj, "．"_sj}) EXPECT_TRUE(CWrapLineMgr::IsFixedPunctuation(p, 2)) << p;
  for (const char* p : {"｡"_sj, "､"_sj, ",", "."}) EXPECT_TRUE(CWrapLineMgr::IsFixedPunctuation(p, 1)) << p;
  EXPECT_FALSE(CWrapLineMgr::IsFixedPunctuation("a", 1));
  EXPECT_FALSE(CWrapLineMgr::IsFixedPunctuation("」"_sj, 2));
}

struct QuoteCase {
  const char* name;
  int escape;
  std::string line;  // the whole line; the string opened at byte 0
  int end;           // -1: the line's length
};

class QuoteEndTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteEndTest, End) {
  const QuoteCase& c = GetParam();
  CWrapLineMgr mgr;
  WrapRules r;
  r.escape = c.escape;
  mgr.SetWrapSettings(false, nullptr, *MakeType(r));
  // Exactly the line's bytes on the heap, so a scan past its end is an error the sanitizer sees.
  std::vector<char> bytes(c.line.begin(), c.line.end());
  const int n = static_cast<int>(bytes.size());
  // The search starts just past the opening quote at byte 0 and returns the byte after the closing
  // one: for "abc" d, the quote at 4 gives 5.
  EXPECT_EQ(mgr.FindQuoteEnd('"', 1, n, bytes.data()), c.end < 0 ? n : c.end);
}

// Escape 0 lets a backslash skip the whole character after it, escape 1 lets a doubled quote stand
// inside the string, and escape 2 never closes. A two-byte character is skipped whole, so its
// trail byte is no backslash.
INSTANTIATE_TEST_SUITE_P(
    LineWrapping, QuoteEndTest,
    testing::ValuesIn(std::vector<QuoteCase>{
        {"ClosingQuote", 0, "\"abc\" d", 5},
        {"BackslashEscapesTheQuote", 0, "\"a\\\"b\" c", 6},
        {"TrailByteOfADoubleByteCharacterIsNoBackslash", 0, "\"表\" x"_sj, 4},
        {"BackslashEscapesAWholeDoubleByteCharacter", 0, "\"\\表\" x"_sj, 5},
        {"BackslashAtTheEndEscapesNothingBeyond", 0, "\"ab\\", -1},
        {"LeadByteAtTheEnd", 0, "\"ab\x95", -1},
        {"NoClosingQuote", 0, "\"abc", -1},
        {"DoubledQuoteStandsForItself", 1, "\"a\"\"b\" c", 6},
        {"BackslashIsPlainWithDoubledQuotes", 1, "\"a\\\" c", 4},
        {"DoubledQuoteAtTheEnd", 1, "\"a\"\"", -1},
        {"OtherStylesNeverClose", 2, "\"a\" b \"", -1},
    }),
    [](const testing::TestParamInfo<QuoteCase>& info) { return info.param.name; });

TEST(LineWrapping, ColourStateOpensAgainWhereOneCloses) {
  CWrapLineMgr mgr;
  WrapRules r;
  r.doubleQuotes = true;
  r.singleQuotes = true;
  mgr.SetWrapSettings(false, nullptr, *MakeType(r));
  const std::string line = "\"a\"'b'";
  const int n = static_cast<int>(line.size());
  int state = kNormal;
  int end = -1;
  EXPECT_FALSE(mgr.AdvanceColorState(&state, &end, 0, n, line.data()));
  EXPECT_EQ(state, kDouble);
  EXPECT_EQ(end, 3);
  EXPECT_FALSE(mgr.AdvanceColorState(&state, &end, 2, n, line.data()));
  // At byte 3 the string has ended: the state falls back to normal, and true asks the caller to
  // look at the same byte again.
  EXPECT_TRUE(mgr.AdvanceColorState(&state, &end, 3, n, line.data()));
  EXPECT_EQ(state, kNormal);
  // Looked at again, byte 3 opens the single-quoted string, whose end lies past the last byte.
  EXPECT_FALSE(mgr.AdvanceColorState(&state, &end, 3, n, line.data()));
  EXPECT_EQ(state, CWrapLineMgr::COLOR_SINGLE_QUOTE);
  EXPECT_EQ(end, 6);
}

// ---- Whole document ----------------------------------------------------------------------------

class LineWrappingRecordingBar : public CJobProgressBar {
 public:
  void SetRange(int32_t low, int32_t high) override { events.push_back("range " + std::to_string(low) + "-" + std::to_string(high)); }
  void SetPos(int32_t pos) override { events.push_back(std::to_string(pos)); }
  // Ranges and positions as text, in the order they were set, so the whole sequence compares in
  // one check.
  std::vector<std::string> events;
};

// Globals, because the pump is a plain function pointer and cannot capture a counter.
int g_pumps = 0;
// 0 never quits; n makes the n-th pump and every later one return false.
int g_quitAtPump = 0;

bool CountingPump() {
  ++g_pumps;
  if (g_quitAtPump != 0 && g_pumps >= g_quitAtPump) return false;
  return true;
}

// Resets the counters and installs CountingPump, then puts back a default JobUi on exit, so no
// later test runs with this pump.
struct JobUiScope {
  explicit JobUiScope(int quitAtPump) {
    g_pumps = 0;
    g_quitAtPump = quitAtPump;
    JobUi ui;
    ui.pump = &CountingPump;
    SetJobUi(ui);
  }
  ~JobUiScope() { SetJobUi(JobUi{}); }
};

// Each line fits in width 40, so each document line gives exactly one display line.
std::string ManyLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(LineWrapping, RewrapAllMovesTheBarEvery1024Lines) {
  JobUiScope scope(0);
  CDocLineMgr doc;
  LoadDocText(doc, ManyLines(3000));
  CWrapLineMgr wrap;
  wrap.Attach(&doc);
  LineWrappingRecordingBar bar;
  EXPECT_TRUE(wrap.SetWrapSettings(true, &bar, *MakeType(Rules(40))));
  // Positions are percentages of 3000 lines: 1024 lines give 34 and 2048 give 68, and the bar goes
  // back to 0 when done.
  EXPECT_EQ(bar.events, (std::vector<std::string>{"range 0-100", "0", "34", "68", "0"}));
  EXPECT_EQ(g_pumps, 4);
  EXPECT_EQ(wrap.GetLineCount(), 3000);
}

TEST(LineWrapping, TheFirstLinesHookIsCalledOnceByTheNextRewrapAllWithABar) {
  struct Case {
    const char* name;
    int lines;
    bool bar;
    std::vector<int> seen;  // the display lines and pumps when the hook ran, the first rewrap
  };
  // In the first case the hook ran after the first step of 1024 lines, with one pump counted.
  const Case cases[] = {
      {"a long text: at the first step, before its pump", 3000, true, {1024, 1}},
      {"a text cut in one step", 1000, true, {}},
      {"no bar", 3000, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobUiScope scope(0);
    CDocLineMgr doc;
    LoadDocText(doc, ManyLines(c.lines));
    CWrapLineMgr wrap;
    wrap.Attach(&doc);
    LineWrappingRecordingBar bar;
    std::vector<int> seen;
    wrap.SetFirstLinesHook([&] { seen = {wrap.GetLineCount(), g_pumps}; });
    EXPECT_TRUE(wrap.SetWrapSettings(true, c.bar ? &bar : nullptr, *MakeType(Rules(40))));
    EXPECT_EQ(seen, c.seen);
    // The rewrap let it go, called or not.
    seen.clear();
    EXPECT_TRUE(wrap.RewrapAll(&bar));
    EXPECT_TRUE(seen.empty());
  }
}

TEST(LineWrapping, RewrapAllWithoutBarNeverPumps) {
  // Any pump would quit and make SetWrapSettings fail, so its success and a count of 0 both show
  // that no pump happened.
  JobUiScope scope(1);
  CDocLineMgr doc;
  LoadDocText(doc, ManyLines(3000));
  CWrapLineMgr wrap;
  wrap.Attach(&doc);
  EXPECT_TRUE(wrap.SetWrapSettings(true, nullptr, *MakeType(Rules(40))));
  EXPECT_EQ(g_pumps, 0);
}

TEST(LineWrapping, QuitDuringRewrapAllStopsIt) {
  // The second pump quits, and the rewrap keeps the 1024 display lines of its first step.
  JobUiScope scope(2);
  CDocLineMgr doc;
  LoadDocText(doc, ManyLines(3000));
  CWrapLineMgr wrap;
  wrap.Attach(&doc);
  LineWrappingRecordingBar bar;
  EXPECT_FALSE(wrap.SetWrapSettings(true, &bar, *MakeType(Rules(40))));
  EXPECT_EQ(wrap.GetLineCount(), 1024);
  // What there is stays usable.
  int col = 0;
  int line = 0;
  wrap.WrapToDocPos(0, 1023, &col, &line);
  EXPECT_EQ(line, 1023);
}


// ---- Against a plain reading of the rules -----------------------------------------------------

// The cutting written out character by character, as the rules read, with nothing skipped: the
// wrapping must cut and colour every line the same.
class ReferenceWrapper {
 public:
  // Splits the head list as the manager does: fixed punctuation goes to kuto_ for hanging, and
  // other characters go to head_.
  explicit ReferenceWrapper(const WrapRules& r) : r_(r), type_(MakeType(r)) {
    const std::string head = r.headChars;
    for (size_t i = 0; i < head.size();) {
      const int size = Size(head, static_cast<int>(i), static_cast<int>(head.size()));
      const std::string ch = head.substr(i, size);
      if (CWrapLineMgr::IsFixedPunctuation(ch.data(), size)) {
        kuto_.push_back(ch);
      } else {
        head_.push_back(ch);
      }
      i += size;
    }
    const std::string tail = r.tailChars;
    for (size_t i = 0; i < tail.size();) {
      const int size = Size(tail, static_cast<int>(i), static_cast<int>(tail.size()));
      tail_.push_back(tail.substr(i, size));
      i += size;
    }
    tab_ = r.tab;
  }

  // Pieces of each line: offset, length, indent, start state.
  std::vector<PieceRecord> Wrap(const std::vector<std::pair<std::string, int>>& lines, int* endState) {
    if (tab_ >= r_.wrap) tab_ = 4;
    std::vector<PieceRecord> out;
    // The state runs on from line to line, so a string or block comment left open colours the next
    // line's pieces.
    int state = 0;
    for (int doc = 0; doc < static_cast<int>(lines.size()); ++doc) {
      WrapLine(doc, lines[doc].first, lines[doc].second, state, out);
    }
    *endState = state;
    return out;
  }

 private:
  static int Size(const std::string& t, int p, int len) {
    return SjisCharSize(reinterpret_cast<const unsigned char*>(t.data()), len, p);
  }
  static bool In(const std::vector<std::string>& set, const std::string& ch) {
    return std::find(set.begin(), set.end(), ch) != set.end();
  }
  static bool IsWord(unsigned char c) { return std::isalnum(c) || c == '#' || c == '$' || c == '@' || c == '\\' || c == '_'; }

  // Returns the byte after the closing quote, or the length. With escape 1 on "a""b" c from byte
  // 1: the doubled quote at 2 skips to 4, and the quote at 5 returns 6.
  int QuoteEnd(char q, int from, const std::string& t) const {
    const int n = static_cast<int>(t.size());
    if (r_.escape != 0 && r_.escape != 1) return n;
    for (int p = from; p < n;) {
      const int size = Size(t, p, n);
      if (size == 2) {
        p += 2;
      } else if (r_.escape == 0 && t[p] == '\\') {
        // At the last byte a backslash skips only itself.
        p += 1 + (p + 1 < n ? Size(t, p + 1, n) : 0);
      } else if (t[p] == q && r_.escape == 1 && p + 1 < n && t[p + 1] == q) {
        p += 2;
      } else if (t[p] == q) {
        return p + 1;
      } else {
        ++p;
      }
    }
    return n;
  }

  // Returns true only when a string or comment has just closed, so the caller looks at the same
  // byte again and lets a new one open there. An end of -1 means the state came from an earlier
  // line and its end is still to be found.
  bool Advance(int& state, int& end, int p, const std::string& t) const {
    const int n = static_cast<int>(t.size());
    if (state == 0) {
      if (r_.comments && type_->LineComments.MatchAt(p, n, t.data())) {
        state = 25;
      } else if (r_.comments && type_->BlockComments.MatchStart(0, p, n, t.data())) {
        state = 45;
        end = type_->BlockComments.FindEnd(0, p + type_->BlockComments.GetStartLength(0), n, t.data());
      } else if (r_.comments && type_->BlockComments.MatchStart(1, p, n, t.data())) {
        state = 46;
        end = type_->BlockComments.FindEnd(1, p + type_->BlockComments.GetStartLength(1), n, t.data());
      } else if (t[p] == '\'' && r_.singleQuotes) {
        state = 26;
        end = QuoteEnd('\'', p + 1, t);
      } else if (t[p] == '"' && r_.doubleQuotes) {
        state = 27;
        end = QuoteEnd('"', p + 1, t);
      }
      return false;
    }
    // A line comment has no end within its line; WrapLine clears it at each line's start and end.
    if (state == 25) return false;
    // The state was carried in from an earlier line, so there is no opening to skip and the search
    // starts at p.
    if (end < 0) {
      end = state == 26 ? QuoteEnd('\'', p, t)
            : state == 27 ? QuoteEnd('"', p, t)
                          : type_->BlockComments.FindEnd(state == 45 ? 0 : 1, p, n, t.data());
      return false;
    }
    if (end <= p) {
      state = 0;
      return true;
    }
    return false;
  }

  // The cells a character at cell x takes: with tab 4, a tab at x = 10 takes 2, and a line end
  // takes 1.
  int Cells(const std::string& t, int p, int textLen, int x) const {
    if (p < textLen && t[p] == '\t') return tab_ - x % tab_;
    return p < textLen ? Size(t, p, textLen) : 1;
  }

  int Indent(const std::string& t, const PieceRecord& piece) const {
    if (piece.offset != 0 || r_.indent == 0) return piece.offset != 0 ? piece.indent : 0;
    const std::string s = t.substr(0, piece.length);
    const int len = static_cast<int>(s.size());
    int x = 0;
    // The cell after the last tab in the first piece. For a, tab, bcdefghi at width 12, the tab
    // ends at 4 and 8 cells remain, at least 6, so continuations start at 4.
    if (r_.indent == 1) {
      int after = 0;
      for (int p = 0; p < len;) {
        const int size = Size(s, p, len);
        x += s[p] == '\t' ? tab_ - x % tab_ : size;
        if (s[p] == '\t') after = x;
        p += size;
      }
      return r_.wrap - after < 6 ? 0 : after;
    }
    // The leading tabs, spaces and listed characters; fewer than 6 cells left, or a piece made
    // only of them, gives 0.
    const std::string list = r_.indentChars;
    for (int p = 0; p < len;) {
      const int size = Size(s, p, len);
      const std::string ch = s.substr(p, size);
      bool leading = ch == "\t" || ch == " " || (ch == "\x81\x40" && r_.zenSpace);
      for (size_t i = 0; i < list.size() && !leading;) {
        const int ls = Size(list, static_cast<int>(i), static_cast<int>(list.size()));
        leading = list.substr(i, ls) == ch;
        i += ls;
      }
      if (!leading) return r_.wrap - x < 6 ? 0 : x;
      x += ch == "\t" ? tab_ - x % tab_ : size;
      p += size;
    }
    return 0;
  }

  // c marks the piece's start, x the next free cell and d the indent. run names the rule owning
  // bytes up to runEnd (1 word, 2 head, 3 tail, 4 hanging), and while it lasts no rule is tried.
  void WrapLine(int doc, const std::string& t, int eolCode, int& state, std::vector<PieceRecord>& out) const {
    const int n = static_cast<int>(t.size());
    const int eolLen = CLineEnd(eolCode).GetLen();
    const int textLen = n - eolLen;
    // A two-byte line end is scanned as its first byte only, so pieces end in \r, as the table
    // expects.
    const int scanEnd = n - std::max(eolLen - 1, 0);
    const int eolPos = eolLen > 0 ? textLen : -1;
    const int W = r_.wrap;
    if (state == 25) state = 0;
    int end = -1;
    int c = 0, x = 0, d = 0, run = 0, runEnd = 0, pieceState = state;
    // The next piece starts in the current state, at the indent Indent gives.
    auto close = [&](int p) {
      PieceRecord piece{doc, c, p - c, d, pieceState, 0};
      out.push_back(piece);
      pieceState = state;
      d = Indent(t, piece);
      x = d;
      c = p;
    };
    auto ch = [&](int p) { return t.substr(p, p < textLen ? Size(t, p, textLen) : 1); };
    for (int p = 0; p < scanEnd;) {
      const int k = p < textLen ? Size(t, p, textLen) : 1;
      bool rules = true;
      if (run != 0) {
        rules = false;
        if (p >= runEnd) {
          // Hanging punctuation closes its piece right after it, unless the line-end rule keeps it
          // and the \r together.
          if (run == 4 && p == runEnd && !(r_.ret && p == eolPos)) close(p);
          run = 0;
        }
      }
      if (rules) {
        const int left = W - x;
        // A word that would reach the width moves whole, unless it already starts a piece. At
        // width 8, defghij at cell 4 needs 11, so abc and the space end the piece.
        if (r_.word && k == 1 && IsWord(static_cast<unsigned char>(t[p]))) {
          int e = p;
          while (e < textLen && IsWord(static_cast<unsigned char>(t[e]))) ++e;
          run = 1;
          runEnd = e;
          if (x + (e - p) >= W && p > c) close(p);
        }
        // Fixed punctuation from the head list that has too little room, with fewer than 2 cells
        // left, may hang past the width.
        if (run == 0 && r_.kuto && left < 2 && left < k && In(kuto_, ch(p))) {
          run = 4;
          runEnd = p + k;
        }
        const int next = p + k;
        // At width 10, あ at cell 8 before 」 leaves 2 cells and needs 4, so with 」 in the head list
        // both move down together.
        if (run == 0 && left < 4 && d < x && next < scanEnd &&
            CWrapLineMgr::CheckBreakRule(left, Cells(t, p, textLen, x), Cells(t, next, textLen, x + Cells(t, p, textLen, x)))) {
          if (r_.head && In(head_, ch(next)) && !In(head_, ch(p)) && !In(kuto_, ch(p))) {
            close(p);
            run = 2;
            runEnd = next + static_cast<int>(ch(next).size());
          } else if (r_.tail && In(tail_, ch(p))) {
            close(p);
            run = 3;
            runEnd = p + k;
          }
        }
      }
      // Taken before the width checks, so a piece they close at p starts in the state after p: an
      // opening quote at its start colours the piece as the string.
      while (Advance(state, end, p, t)) {
      }
      if (p < textLen && t[p] == '\t') {
        // A tab that is a piece's first byte stays, however far it reaches, so each tab gets a
        // line.
        if (x + tab_ - x % tab_ > W && p > c) close(p);
        x += tab_ - x % tab_;
        ++p;
      } else {
        // At width 10, ten letters then \r: 11 cells exceed 10, so the \r alone makes a second
        // piece unless the line-end rule is on.
        if (!(x + k <= W || run == 4 || (r_.ret && p == eolPos)) && p > c) close(p);
        x += k;
        p += k;
      }
    }
    // The rest of the line is the last piece; a line with nothing to scan gives none.
    if (scanEnd > c) out.push_back({doc, c, scanEnd - c, d, pieceState, 0});
    if (state == 25) state = 0;
  }

  WrapRules r_;
  std::unique_ptr<TypeSettings> type_;
  std::vector<std::string> head_, tail_, kuto_;
  int tab_;
};

// The wrapped text's pieces as the plain reading of the rules gives them (line ends left out), and
// the state it ends in.
struct PlainReading {
  std::vector<PieceRecord> got, expected;
  int endState = 0;
  PlainReading(Wrapped& w, const WrapRules& r) {
    std::vector<std::pair<std::string, int>> lines;
    for (const CDocLine* line = w.doc.GetFirstLine(); line; line = line->m_pNext) {
      int len = 0;
      const char* p = line->GetText(&len);
      lines.emplace_back(std::string(p, len), line->m_cLineEnd.GetCode());
    }
    expected = ReferenceWrapper(r).Wrap(lines, &endState);
    got = Pieces(w.wrap);
    // The reference leaves the last field 0, so it is cleared on the manager's pieces too before
    // comparing.
    for (PieceRecord& p : got) p.eol = 0;
  }
};

TEST(LineWrapping, CutsEqualThePlainReadingOfTheRules) {
  // A fixed seed makes each round repeatable, and the message names the failing round and its main
  // rules.
  std::mt19937 rng(5114);
  for (int round = 0; round < 400; ++round) {
    const WrapRules r = RandomWrapRules(rng);
    const std::string text = RandomWrapText(rng, 200);
    Wrapped w(text, r);
    const PlainReading reading(w, r);
    ASSERT_EQ(reading.got, reading.expected) << "round " << round << " width " << r.wrap << " tab " << r.tab
                                             << " indent " << r.indent << " word " << r.word;
    ASSERT_EQ(w.wrap.GetEndColorState(), reading.endState) << "round " << round;
  }
}

// A text of a hundred thousand lines is wrapped in steps, its lines cut on helpers ahead of the
// pieces made from them: the pieces are still those of the plain reading, across comments and
// strings that run over many lines and lines that make many pieces.
TEST(LineWrapping, ALongTextCutInStepsEqualsThePlainReadingOfTheRules) {
  std::mt19937 rng(7305);
  for (int round = 0; round < 2; ++round) {
    const WrapRules r = RandomWrapRules(rng);
    std::string text;
    for (int lineEnds = 0; lineEnds < 100000; ++lineEnds) text += RandomWrapText(rng, 8) + "\r\n";
    Wrapped w(text, r);
    ASSERT_GT(w.doc.GetLineCount(), 100000);
    const PlainReading reading(w, r);
    // Sizes are compared first, then piece by piece, so a mismatch names one piece instead of
    // printing two huge vectors.
    ASSERT_EQ(reading.got.size(), reading.expected.size()) << "round " << round;
    for (size_t i = 0; i < reading.got.size(); ++i)
      ASSERT_EQ(reading.got[i], reading.expected[i]) << "round " << round << " piece " << i;
    EXPECT_EQ(w.wrap.GetEndColorState(), reading.endState) << "round " << round;
  }
}

}  // namespace
