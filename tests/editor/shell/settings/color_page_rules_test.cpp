/*
 * Checks the pure rules behind the colour settings page. ParseGuideLines and FormatGuideLines turn
 * guide-line text into a fixed row of 32-bit integers and back. LineCommentColumnOf and
 * LineCommentRowOf map a line-comment column between its check box and number and one stored
 * integer. CompactKeywordChoices closes gaps in the keyword-set choices and moves their colour
 * items along with them. The table cases run each text through Parse and then FormatGuideLines, so
 * each case pins both directions at once.
 */
#include "editor/shell/settings/color_page_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "editor/foundation/settings/shared_settings.h"

namespace {

struct Slots {
  int32_t values[kGuideLineSlots];
};

// Every slot starts at 77, so after parsing, a slot still holding 77 shows that the parser left it
// alone.
Slots Parse(const std::string& text) {
  Slots guideSlots;
  std::fill(std::begin(guideSlots.values), std::end(guideSlots.values), 77);
  ParseGuideLines(text, guideSlots.values);
  return guideSlots;
}

// Slots past the given values stay 0, and a 0 ends the list, so a short vector reads as a
// terminated one.
std::string Format(std::vector<int32_t> values) {
  int32_t guideSlots[kGuideLineSlots] = {};
  std::copy(values.begin(), values.end(), guideSlots);
  return FormatGuideLines(guideSlots);
}

struct GuideCase {
  const char* name;
  std::string text;
  std::vector<int32_t> stored;  // the leading integers; the rest keep what they held (77)
  std::string shown;            // the text the stored integers show again
};

// A column is stored as its positive number and a series step(start,end) as -start, end, step, so
// a negative integer marks a series. For example, "5,10(20,60),80" becomes 5, -20, 60, 10, 80, 0.
// A missing end, or one below 1, becomes 10240, text after the first unreadable entry is dropped,
// and numbers beyond 32 bits saturate to INT32_MAX.
const GuideCase kGuideCases[] = {
    {"ColumnsAndASeries", "5,10(20,60),80", {5, -20, 60, 10, 80, 0}, "5,10(20,60),80"},
    {"SeriesEndingBeforeItsStartShowsNothing", "10(60,20)", {-60, 20, 10, 0}, ""},
    {"SeriesWithStartAndEnd", "10(5,40)", {-5, 40, 10, 0}, "10(5,40)"},
    {"SeriesWithoutAnEndRunsToTheLimit", "8(3)", {-3, 10240, 8, 0}, "8(3,10240)"},
    {"TwoColumns", "20,40", {20, 40, 0}, "20,40"},
    {"EmptyText", "", {0}, ""},
    {"ALetterAfterTheLastCommaKeepsWhatCameBefore", "20,x", {20, 0}, "20"},
    {"ASeriesWithoutItsParenthesisStoresNothingOfItself", "20,4(1,9", {20, 0}, "20"},
    {"ZeroEndsTheReading", "3,0,5", {3, 0}, "3"},
    {"AnEndBelowOneRunsToTheLimit", "2(4,0)", {-4, 10240, 2, 0}, "2(4,10240)"},
    {"ADoubleByteCharacterIsNoNumber", "\x82\x50", {0}, ""},
    {"TenColumnsLeaveNoTerminator", "1,2,3,4,5,6,7,8,9,10,11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "1,2,3,4,5,6,7,8,9,10"},
    {"ASeriesFillingTheLastThreeIntegers", "1,2,3,4,5,6,7,8(1,9)", {1, 2, 3, 4, 5, 6, 7, -1, 9, 8},
     "1,2,3,4,5,6,7,8(1,9)"},
    {"ASeriesWithoutRoomStoresNothingOfItself", "1,2,3,4,5,6,7,8,9(1,5)", {1, 2, 3, 4, 5, 6, 7, 8, 0},
     "1,2,3,4,5,6,7,8"},
    {"HugeNumbersSaturate", "99999999999", {INT32_MAX, 0}, "2147483647"},
};

class GuideLineTable : public testing::TestWithParam<GuideCase> {};

TEST_P(GuideLineTable, StoresAndShowsAgain) {
  const GuideCase& c = GetParam();
  const Slots guideSlots = Parse(c.text);
  for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(guideSlots.values[i], c.stored[i]) << "integer " << i;
  // Only the leading integers are compared with the case; the rest must still hold Parse's 77.
  for (size_t i = c.stored.size(); i < kGuideLineSlots; ++i) {
    EXPECT_EQ(guideSlots.values[i], 77) << "integer " << i << " untouched";
  }
  // The shown text can differ from the input: a series that ends before its start disappears, and
  // a default end is written out.
  EXPECT_EQ(FormatGuideLines(guideSlots.values), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, GuideLineTable, testing::ValuesIn(kGuideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Feeds FormatGuideLines rows that the parser would not build. A negative ninth integer has no
// room for its end and step, so it is skipped, and the 9 after it still shows as a column.
TEST(GuideLineText, SeriesAtTheNinthOrTenthIntegerIsSkippedAndStoredMinimaNeverOverflow) {
  EXPECT_EQ(Format({1, 2, 3, 4, 5, 6, 7, 8, -3, 9}), "1,2,3,4,5,6,7,8,9");
  EXPECT_EQ(Format({-5, 40, 0, 12}), "12") << "a series of step 0 uses its three integers and shows nothing";
  // Negating a stored start of INT32_MIN does not fit in 32 bits, so that series is not shown; -1
  // next to INT32_MAX shows in full.
  EXPECT_EQ(Format({INT32_MIN, INT32_MAX, 1}), "") << "the start's negation does not fit 32 bits";
  EXPECT_EQ(Format({-1, INT32_MAX, 1}), "1(1,2147483647)");
}

struct ColumnCase {
  const char* name;
  bool checked;
  bool isNumber;
  int32_t n;
  int32_t stored;
  bool shownChecked;
  int64_t shown;
};

// Checked with a number n stores n - 1, unchecked stores -n, and an empty edit or a 0 stores -1,
// which reads back unchecked showing 1. Checked INT32_MAX stores INT32_MAX - 1 and unchecked
// INT32_MAX stores -INT32_MAX, so neither leaves 32 bits.
const ColumnCase kColumnCases[] = {
    {"CheckedColumnOneIsOffsetZero", true, true, 1, 0, true, 1},
    {"UncheckedKeepsItsNumberNegated", false, true, 5, -5, false, 5},
    {"UncheckedEmptyIsAnywhere", false, false, 0, -1, false, 1},
    {"CheckedEmptyCountsAsUnchecked", true, false, 0, -1, false, 1},
    {"CheckedZeroIsAnywhere", true, true, 0, -1, false, 1},
    {"CheckedSaturatedNumberStaysInRange", true, true, INT32_MAX, INT32_MAX - 1, true, INT32_MAX},
    {"UncheckedSaturatedNumberStaysInRange", false, true, INT32_MAX, -INT32_MAX, false, INT32_MAX},
};

class LineCommentColumnTable : public testing::TestWithParam<ColumnCase> {};

TEST_P(LineCommentColumnTable, StoresAndShowsAgain) {
  const ColumnCase& c = GetParam();
  const int32_t stored = LineCommentColumnOf(c.checked, c.isNumber, c.n);
  EXPECT_EQ(stored, c.stored);
  const LineCommentRow row = LineCommentRowOf(stored);
  EXPECT_EQ(row.checked, c.shownChecked);
  EXPECT_EQ(row.shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, LineCommentColumnTable, testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineCommentColumn, TheSmallestStoredColumnShowsWithoutOverflow) {
  // shown is 64-bit, so INT32_MIN shows as its negation and INT32_MAX as itself plus one; both
  // give 2147483648.
  EXPECT_EQ(LineCommentRowOf(INT32_MIN).shown, 2147483648LL);
  EXPECT_EQ(LineCommentRowOf(INT32_MAX).shown, 2147483648LL);
}

TEST(CompactKeywordChoices, GapsCloseAndTheColoursTravelWithTheirSets) {
  ColorItem colors[kColorItemSlots] = {};
  // Every colour item gets its own text, background and flags, so a moved item can be recognised.
  for (int i = 0; i < kColorItemSlots; ++i) {
    colors[i].bShow = i % 2;
    colors[i].bBold = i % 3 == 0;
    colors[i].bUnderline = i % 5 == 0;
    colors[i].colText = static_cast<COLORREF>(0x100 + i);
    colors[i].colBack = static_cast<COLORREF>(0x200 + i);
  }
  // Keyword choice k owns colour item 15 + k. Compacting moves choice 1 to slot 0 and choice 3 to
  // slot 1, so items 16 and 18 must land in 15 and 16.
  const ColorItem kw2 = colors[16];
  const ColorItem kw4 = colors[18];
  int choices[10] = {-1, 3, -1, 5, -1, -1, -1, -1, -1, -1};
  CompactKeywordChoices(choices, colors);
  EXPECT_EQ(std::vector<int>(std::begin(choices), std::end(choices)),
            (std::vector<int>{3, 5, -1, -1, -1, -1, -1, -1, -1, -1}));
  for (const auto& [moved, was] : {std::pair{colors[15], kw2}, std::pair{colors[16], kw4}}) {
    EXPECT_EQ(moved.colText, was.colText);
    EXPECT_EQ(moved.colBack, was.colBack);
    EXPECT_EQ(moved.bShow, was.bShow);
    EXPECT_EQ(moved.bBold, was.bBold);
    EXPECT_EQ(moved.bUnderline, was.bUnderline);
  }
  EXPECT_EQ(colors[14].colText, 0x100u + 14) << "items outside the keyword colours stay";
}

}  // namespace
