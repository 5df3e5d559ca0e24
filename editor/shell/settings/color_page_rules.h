// The colour page's text forms, kept apart from the page so that they are plain functions: the
// guide-line list of a type as the user types it, the line-comment columns behind a check box and
// a number, and the keyword choices closed up with their colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ColorItem;

constexpr int kGuideLineSlots = 10;
// The longest guide-line text the page reads back.
constexpr int kGuideLineTextMax = 149;

// The type's guide-line integers as text: a column as "%d", a series (-s, e, n) as "n(s,e)", joined
// by ",". Reading stops at a 0 or after ten integers; a series that would start at the ninth or
// tenth integer is skipped (one integer used); one with e < s or n < 1 uses its three integers
// but shows nothing.
std::string FormatGuideLines(const int32_t (&values)[kGuideLineSlots]);
// The text typed back into integers; what is complete before a fault is kept, and a 0 follows
// the last entry while there is room. Numbers saturate instead of overflowing.
void ParseGuideLines(std::string_view text, int32_t (&values)[kGuideLineSlots]);

// A stored line-comment column as the page shows it: a column c of 0 or more checks the box and
// shows c + 1; a negative one leaves it unchecked and shows -c.
struct LineCommentRow {
  bool checked;
  int64_t shown;
};
LineCommentRow LineCommentRowOf(int32_t column);
// The column stored from the box and the edit: n - 1 when checked, -n when not, -1 when the edit
// holds no number of 1 or more (nullopt-like: isNumber false counts as unchecked with 0).
int32_t LineCommentColumnOf(bool checked, bool isNumber, int32_t n);

// Closes the gaps among the ten keyword choices (-1 is a gap): each later choice moves into the
// first gap and the attributes of its colour item ("KW" + index) travel with it. colors is the
// type's colour array (its items 15 to 24 are the keyword colours).
void CompactKeywordChoices(int (&choices)[10], ColorItem* colors);
