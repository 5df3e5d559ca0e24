/*
 * Reads each text in a table through ParseTypedNumber; each case says whether the text is read as
 * signed, whether it should count as a number, and which value should be stored.
 */
#include "editor/shell/settings/typed_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct NumberCase {
  const char* name;
  const char* text;
  bool isSigned;
  bool isNumber;
  int32_t value;
};

// Numbers beyond int32_t saturate rather than fail: "99999999999" gives INT32_MAX, and so does
// "4294967295" read as unsigned. A minus sign is no number when the text is read as unsigned.
const NumberCase kCases[] = {
    {"Plain", "120", true, true, 120},
    {"BlanksAround", "  42 ", true, true, 42},
    {"Negative", "-5", true, true, -5},
    {"MinusWhenUnsignedIsNoNumber", "-5", false, false, 0},
    {"Letters", "abc", true, false, 0},
    {"TrailingLetters", "12ab", true, false, 0},
    {"Empty", "", true, false, 0},
    {"OnlyAMinus", "-", true, false, 0},
    {"TooLargeSaturates", "99999999999", true, true, INT32_MAX},
    {"TooSmallSaturates", "-99999999999", true, true, INT32_MIN},
    {"UnsignedTooLargeSaturates", "4294967295", false, true, INT32_MAX},
};

class TypedNumberTable : public testing::TestWithParam<NumberCase> {};

TEST_P(TypedNumberTable, ReadsAsTheDialogManagerWouldButSaturates) {
  const NumberCase& c = GetParam();
  // Starts at 99 so that the cases expecting 0 show a failed read stores 0 instead of leaving the
  // value alone.
  int32_t value = 99;
  EXPECT_EQ(ParseTypedNumber(c.text, c.isSigned, &value), c.isNumber);
  EXPECT_EQ(value, c.value);
}

// Each case's name becomes its test name, so the names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Texts, TypedNumberTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
