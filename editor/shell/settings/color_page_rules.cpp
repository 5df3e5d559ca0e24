/*
 * Converts the guide-line text to and from ten integers, where a positive value is one column and
 * a triple (negated start, end, step) is a series. The same file maps line-comment columns to a
 * check box and a number, and closes gaps in the keyword choices. At yields 0 past the text's end,
 * so every parsing loop stops there without its own bounds check.
 */
#include "editor/shell/settings/color_page_rules.h"

#include <algorithm>
#include <utility>

#include "editor/foundation/settings/shared_settings.h"

namespace {

constexpr int32_t kSeriesEndDefault = 10240;
constexpr int kFirstKeywordColor = 15;

// Character codes compare as bytes: a lead byte of a double-byte character is "above" "0".
unsigned char At(std::string_view text, size_t p) { return p < text.size() ? static_cast<unsigned char>(text[p]) : 0; }

// Digits from p on, saturating at INT32_MAX; 0 when there is none.
int32_t ReadDecimal(std::string_view text, size_t& p) {
  int64_t value = 0;
  while (At(text, p) >= '0' && At(text, p) <= '9') {
    // Saturates at each digit, so "99999999999" yields 2147483647 instead of wrapping.
    value = std::min<int64_t>(value * 10 + (At(text, p) - '0'), INT32_MAX);
    ++p;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

std::string FormatGuideLines(const int32_t (&values)[kGuideLineSlots]) {
  std::string text;
  auto add = [&text](const std::string& entry) {
    if (!text.empty()) text += ',';
    text += entry;
  };
  for (int i = 0; i < kGuideLineSlots && values[i] != 0;) {
    if (values[i] > 0) {
      add(std::to_string(values[i]));
      ++i;
      continue;
    }
    // A negative value in slot 8 or 9 has no room for its end and step, so only that one integer
    // is skipped.
    if (i >= kGuideLineSlots - 2) {
      ++i;
      continue;
    }
    // Widened: a stored INT32_MIN has no negation in 32 bits.
    const int64_t start = -static_cast<int64_t>(values[i]);
    const int64_t end = values[i + 1];
    const int64_t step = values[i + 2];
    i += 3;
    if (end >= start && step > 0) {
      add(std::to_string(step) + "(" + std::to_string(start) + "," + std::to_string(end) + ")");
    }
  }
  return text;
}

void ParseGuideLines(std::string_view text, int32_t (&values)[kGuideLineSlots]) {
  text = text.substr(0, std::min<size_t>(text.size(), kGuideLineTextMax));
  size_t p = 0;
  int k = 0;
  // The >= '0' test also admits letters and lead bytes; ReadDecimal then returns 0 for them, and
  // the v < 1 check ends the parse.
  while (At(text, p) >= '0') {
    const int32_t v = ReadDecimal(text, p);
    if (v < 1) break;
    if (At(text, p) == '(') {
      ++p;
      if (At(text, p) < '0') break;
      const int32_t s = ReadDecimal(text, p);
      if (s < 1) break;
      if (At(text, p) == ',') {
        ++p;
      } else if (At(text, p) != ')') {
        break;
      }
      int32_t e = kSeriesEndDefault;
      if (At(text, p) >= '0') {
        e = ReadDecimal(text, p);
        if (e < 1) e = kSeriesEndDefault;
      }
      // Requiring k <= 7 leaves slots for -s, e and the step v. For example, "5(10,20)" stores
      // -10, 20, 5, and "5(10)" stores -10, 10240, 5.
      if (At(text, p) != ')' || k > 7) break;
      values[k++] = -s;
      values[k++] = e;
      ++p;
    }
    values[k++] = v;
    if (At(text, p) != ',') break;
    ++p;
    if (k > 9) return;  // all ten used: no room for the terminator
  }
  if (k < kGuideLineSlots) values[k] = 0;
}

LineCommentRow LineCommentRowOf(int32_t column) {
  // Widened so that column INT32_MAX shows as 2147483648 and INT32_MIN negates without overflow.
  if (column >= 0) return {true, static_cast<int64_t>(column) + 1};
  return {false, -static_cast<int64_t>(column)};
}

int32_t LineCommentColumnOf(bool checked, bool isNumber, int32_t n) {
  if (!isNumber || n < 1) return -1;
  // For example, n of 3 stores 2 when checked and -3 when not; LineCommentRowOf maps both back to
  // 3.
  return checked ? n - 1 : -n;
}

void CompactKeywordChoices(int (&choices)[10], ColorItem* colors) {
  for (int i = 0; i < 10; ++i) {
    // A gap at i takes the next choice j and leaves the gap at j, which a later i fills. Once no
    // choice follows a gap, the rest are all gaps and the loop ends. For example, {1,-1,-1,4}
    // moves 4 into index 1.
    if (choices[i] != -1) continue;
    int j = i + 1;
    while (j < 10 && choices[j] == -1) ++j;
    if (j >= 10) return;
    choices[i] = choices[j];
    choices[j] = -1;
    if (!colors) continue;
    ColorItem& a = colors[kFirstKeywordColor + i];
    ColorItem& b = colors[kFirstKeywordColor + j];
    std::swap(a.bShow, b.bShow);
    std::swap(a.bBold, b.bBold);
    std::swap(a.bUnderline, b.bUnderline);
    std::swap(a.colText, b.colText);
    std::swap(a.colBack, b.colBack);
  }
}
