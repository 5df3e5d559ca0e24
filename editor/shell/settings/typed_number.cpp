/*
 * Turns the text of a settings page's edit into a 32-bit number. ParseTypedNumber does the parsing
 * with saturation, ReadTypedNumber fetches a control's text and parses it signed or unsigned, and
 * ReadClampedNumber reads signed and clamps the result. A missing control or an unparsable text
 * leaves 0.
 */
#include "editor/shell/settings/typed_number.h"

#include <algorithm>
#include <string>

#include "platform/dialog/dialog.h"
#include "platform/window/window.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseTypedNumber(std::string_view text, bool isSigned, int32_t* value) {
  *value = 0;
  size_t p = 0;
  while (p < text.size() && IsBlank(text[p])) ++p;
  bool negative = false;
  if (isSigned && p < text.size() && text[p] == '-') {
    negative = true;
    ++p;
  }
  const size_t digits = p;
  int64_t n = 0;
  // The cap is one above INT32_MAX so that "-2147483648" negates exactly to INT32_MIN. Capping at
  // every digit keeps n * 10 well inside 64 bits.
  constexpr int64_t kLimit = static_cast<int64_t>(INT32_MAX) + 1;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    n = std::min<int64_t>(n * 10 + (text[p] - '0'), kLimit);
    ++p;
  }
  // Text with no digits, such as "" or "-", is refused here with *value already 0.
  if (p == digits) return false;
  while (p < text.size() && IsBlank(text[p])) ++p;
  if (p != text.size()) return false;
  *value = static_cast<int32_t>(negative ? -n : std::min<int64_t>(n, INT32_MAX));
  return true;
}

bool ReadTypedNumber(HWND dialog, int id, bool isSigned, int32_t* value) {
  const HWND control = platform::GetDlgItem(dialog, id);
  *value = 0;
  return control && ParseTypedNumber(platform::GetWindowText(control), isSigned, value);
}

int32_t ReadClampedNumber(HWND dialog, int id, int32_t min, int32_t max) {
  int32_t value = 0;
  ReadTypedNumber(dialog, id, true, &value);
  // The failure result is discarded, so an empty edit with min 1 yields 1.
  return std::clamp(value, min, max);
}
