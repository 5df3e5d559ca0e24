/*
 * Tests the Shift-JIS-aware text helpers: case-insensitive compare and search that fold ASCII
 * letters only outside double-byte characters, tokenizing, number parsing, bounded copies, date
 * formatting, line splitting and message box formatting. Each test calls the helpers directly and
 * checks hand-worked results or a byte-by-byte reference walk. The random tests use fixed seeds,
 * so any failure repeats. One CLineEndFinder serves every round without Forget between different
 * buffers. The message box test relies on MessageBoxCapture recording each request and answering
 * with the given button.
 */
#include "editor/foundation/text/text_utils.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/sjis_compare.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "platform/text/sjis_literal.h"

namespace {

TEST(SjisCompare, FoldsAsciiOutsideDoubleByteCharacters) {
  EXPECT_EQ(SjisStrICmp("Hello", "hELLO"), 0);
  EXPECT_NE(SjisStrICmp("Ａ"_sj, "ａ"_sj), 0);        // full-width letters differ
  EXPECT_NE(SjisStrICmp("\x95\x61", "\x95\x41"), 0);  // trail bytes are not folded
  // The ASCII letters on both sides of the double-byte character are still folded, so comparison
  // resumes correctly after skipping the two-byte pair.
  EXPECT_EQ(SjisStrICmp("a\x95\x61"
                        "b",
                        "A\x95\x61"
                        "B"),
            0);
  EXPECT_LT(SjisStrICmp("abc", "abd"), 0);
  EXPECT_EQ(SjisStrNICmp("abcX", "ABCy", 3), 0);
  EXPECT_EQ(SjisMemICmp(std::string("a\0b", 3).c_str(), "A\0B", 3), 0);  // not stopped by NUL
  // A lead byte before the terminator does not take it for a trail byte.
  EXPECT_EQ(SjisStrICmp("a\x82", "A\x82"), 0);
  // Only one side has a byte after the lone 0x82, so the strings differ in length and must compare
  // unequal.
  EXPECT_NE(SjisStrICmp("a\x82", "A\x82x"), 0);

  // A two-byte character whose trail byte is 0x61 ('a'), then a real 'a' at offset 2.
  const std::string text =
      "\x95\x61"
      "a";
  EXPECT_EQ(SjisStrIStr(text.c_str(), "A"), text.c_str() + 2);  // not the trail byte 0x61
  const char* abc = "abc";
  // An empty needle matches at the start, so the haystack pointer itself comes back; the pointer
  // is kept in a variable so identity can be checked.
  EXPECT_EQ(SjisStrIStr(abc, ""), abc);
  EXPECT_EQ(SjisStrIStr("abc", "x"), nullptr);
  const char* path = "a\\\x95\x5C\\b";
  // Bytes are a, \, 0x95, 0x5C, \, b; the 0x5C at offset 3 is a trail byte and is skipped, so the
  // last separator is at offset 4.
  EXPECT_EQ(SjisFindLastOf2(path, '\\', '/'), path + 4);
  // Only the last path component's extension counts, case is ignored, and a name with no dot
  // matches an empty extension.
  EXPECT_TRUE(HasExtension("/a.dir/file.TXT", "txt"));
  EXPECT_FALSE(HasExtension("/a.txt/file", "txt"));
  EXPECT_TRUE(HasExtension("/a.txt/file", ""));
}

TEST(TextUtils, TokensOutsideQuotes) {
  char buffer[] = "one  \"two three\" \x95\x5C\\four";
  int pos = 0;
  const int len = static_cast<int>(sizeof buffer - 1);
  std::vector<std::string> tokens;
  while (char* token = NextTokenOutsideQuotes(buffer, len, &pos, " \\")) tokens.push_back(token);
  // The double blank yields no empty token, the quoted part stays whole with its quotes, and the
  // 0x5C trail byte does not split its character, while the backslash after it does.
  EXPECT_EQ(tokens, (std::vector<std::string>{"one", "\"two three\"", "\x95\x5C", "four"}));
}

TEST(TextUtils, NumbersCopiesAndFormats) {
  int first = -1, second = -1;
  // With no digits, both outputs keep their earlier values.
  ParseNumberPair("no digits", &first, &second);
  EXPECT_EQ(first, -1);
  ParseNumberPair("line 12,34", &first, &second);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 34);
  second = -1;
  // One overflowing run saturates the first number, and with no second number the second output is
  // left untouched.
  ParseNumberPair("99999999999999999999", &first, &second);
  EXPECT_EQ(first, INT32_MAX);
  EXPECT_EQ(second, -1);

  CMemory out;
  const std::string text = "ab"_sj + std::string("漢字"_sj);
  // Six bytes: "ab" and two two-byte characters; a limit of 5 would end inside the second
  // character, so only 4 bytes are copied.
  EXPECT_EQ(CopyWholeCharsPrefix(text.data(), static_cast<int>(text.size()), 5, out), 4);
  EXPECT_EQ(std::string(out.View()), "ab"_sj + std::string("漢"_sj));

  char dest[4] = {'x', 'x', 'x', 'x'};
  // A zero size writes nothing and returns dest unchanged.
  EXPECT_EQ(CopyBounded(dest, 0, "abc", 3), dest);
  EXPECT_EQ(dest[0], 'x');
  // With room for three bytes, two source characters fit beside the terminator, so the result is
  // dest + 2.
  EXPECT_EQ(CopyBounded(dest, 3, "abc", 3), dest + 2);

  char doubled[8];
  // Two '&' doubled give 5 + 2 = 7 characters, and the count excludes the terminator, which fits
  // in 8.
  EXPECT_EQ(DoubleChar("a&b&c", doubled, sizeof doubled, '&', '&'), 7);
  EXPECT_STREQ(doubled, "a&&b&&c");
  // "a&&b&&" plus a terminator needs 7 bytes, so the copy stops at 4 rather than writing half a
  // pair.
  EXPECT_EQ(DoubleChar("a&b&c&", doubled, 6, '&', '&'), 4);
  EXPECT_STREQ(doubled, "a&&b");

  SYSTEMTIME t;
  t.wYear = 2026;
  t.wMonth = 3;
  t.wDay = 7;
  t.wHour = 9;
  t.wMinute = 5;
  t.wSecond = 1;
  char stamp[64];
  ExpandDateTimeFormat(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S %y %% %q 100%", t);
  // Fields are zero-padded to two digits, %y gives 26, %% gives one '%', the unknown %q drops its
  // '%', and a trailing lone '%' is kept.
  EXPECT_STREQ(stamp, "2026-03-07 09:05:01 26 % q 100%");
  char small[6];
  ExpandDateTimeFormat(small, sizeof small, "%Y%m%d", t);
  // Six bytes hold five characters and the terminator, so the output is cut in the middle of the
  // month field.
  EXPECT_STREQ(small, "20260");
}

TEST(TextUtils, AtoiSaturated) {
  struct Case {
    const char* name;
    std::string_view text;
    int value;
  };
  const Case cases[] = {
      {"plain", "42", 42},
      {"blanks and sign", " \t-17x", -17},
      {"plus", "+5", 5},
      {"no digit", "abc", 0},
      {"empty", "", 0},
      {"sign alone", "-", 0},
      {"above the range", "99999999999999999999", INT32_MAX},
      {"below the range", "-99999999999999999999", INT32_MIN},
      {"lowest", "-2147483648", INT32_MIN},
      {"digits stop at a NUL", std::string_view("12\0" "3", 4), 12},
  };
  for (const Case& c : cases) EXPECT_EQ(AtoiSaturated(c.text), c.value) << c.name;
}

TEST(TextUtils, LinesOfABuffer) {
  // CRLF, LF followed by CR taken as one ending, a lone CR, and a last line without any ending.
  const std::string text = "a\r\nb\n\rc\rd";
  int pos = 0, len = 0;
  CLineEnd eol;
  std::vector<std::pair<std::string, int>> lines;
  while (const char* line = GetNextLineOfBuffer(text.data(), static_cast<int>(text.size()), &pos, &len, &eol)) {
    lines.emplace_back(std::string(line, len), eol.GetCode());
  }
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
                       {"a", CLineEnd::CRLF}, {"b", CLineEnd::LFCR}, {"c", CLineEnd::CR}, {"d", CLineEnd::NONE}}));
}

// The splitter looks at sixteen or eight bytes a step; on random text with CR, LF and bytes that differ from
// them in one bit, at every start and length, it cuts where a byte-by-byte walk does.
TEST(GetNextLineOfBuffer, CutsWhereAByteWalkDoes) {
  std::mt19937 rng(7);
  const char kBytes[] = {'\r', '\n', 'a', '\x8D', '\x8A', '\x0C', '\x0B', '\x0E', '\x09', '\x00', '\xFF', '\x81'};
  for (int round = 0; round < 300; ++round) {
    std::string text(rng() % 80, ' ');
    const int density = 2 + static_cast<int>(rng() % 40);
    // Each byte is CR or LF with chance 1/density, otherwise one of the ten other bytes.
    for (char& c : text) c = rng() % density == 0 ? kBytes[rng() % 2] : kBytes[2 + rng() % (sizeof kBytes - 2)];
    const int len = static_cast<int>(text.size());
    for (int start = 0; start < len; ++start) {
      int pos = start;
      int lineLen = -1;
      CLineEnd eol;
      // From any start a line is found, even on a line-end byte, where its length is 0.
      ASSERT_NE(GetNextLineOfBuffer(text.data(), len, &pos, &lineLen, &eol), nullptr);
      int end = start;
      while (end < len && text[end] != '\r' && text[end] != '\n') ++end;
      ASSERT_EQ(lineLen, end - start) << round << " " << start;
      EXPECT_EQ(eol.GetCode(), DetectLineEnd(text.data() + end, len - end));
      // pos moves past the detected ending by its length, for example 2 for CRLF.
      EXPECT_EQ(pos, end + eol.GetLen());
    }
  }
}

// The finder a file's reader splits its blocks with keeps where the line ends of sixty-four bytes
// lie: walking a buffer line after line, from any start, it cuts where a byte walk does; and once
// told to forget, a buffer whose bytes changed in place is cut as it now stands.
TEST(CLineEndFinder, CutsWhereAByteWalkDoesLineAfterLine) {
  std::mt19937 rng(64);
  const char kBytes[] = {'\r', '\n', 'a', '\x8D', '\x8A', '\x0C', '\x0B', '\x0E', '\x09', '\x00', '\xFF', '\x81'};
  const auto randomText = [&] {
    std::string text(rng() % 400, ' ');
    const int density = 2 + static_cast<int>(rng() % 120);
    for (char& c : text) c = rng() % density == 0 ? kBytes[rng() % 2] : kBytes[2 + rng() % (sizeof kBytes - 2)];
    return text;
  };
  CLineEndFinder finder;
  for (int round = 0; round < 300; ++round) {
    std::string text = randomText();
    const int len = static_cast<int>(text.size());
    const int from = len > 0 ? static_cast<int>(rng() % len) : 0;
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        // The same buffer, its bytes changed where they stand.
        const std::string other = randomText();
        // Same pointer and length, new bytes: only Forget can tell the finder that what it kept is
        // stale.
        for (int k = 0; k < len; ++k) text[k] = other.empty() ? 'a' : other[k % other.size()];
        finder.Forget();
      }
      int pos = from;
      while (pos < len) {
        int want = pos;
        while (want < len && text[want] != '\r' && text[want] != '\n') ++want;
        int got = pos;
        int lineLen = -1;
        CLineEnd eol;
        ASSERT_EQ(finder.NextLine(text.data(), len, &got, &lineLen, &eol), text.data() + pos);
        ASSERT_EQ(lineLen, want - pos) << round << " " << pass << " " << pos;
        EXPECT_EQ(eol.GetCode(), DetectLineEnd(text.data() + want, len - want));
        ASSERT_EQ(got, want + eol.GetLen());
        pos = got;
      }
      int end = len;
      // At the buffer's end NextLine returns nullptr and accepts null outputs.
      EXPECT_EQ(finder.NextLine(text.data(), len, &end, nullptr, nullptr), nullptr);
    }
  }
}

TEST(ShowMessageBox, FormatsAndCutsOnAWholeCharacter) {
  // The capture answers IDCANCEL, which ShowMessageBox passes back.
  MessageBoxCapture boxes(IDCANCEL);
  EXPECT_EQ(ShowMessageBox(nullptr, MB_OK, "tovara", "%s: %d", "value", 42), IDCANCEL);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "value: 42");
  EXPECT_EQ(boxes.requests[0].caption, "tovara");
  // 2,000 bytes of kanji after two ASCII bytes: the cut at 1023 bytes would fall after a lead byte.
  std::string kanji;
  while (kanji.size() < 2000) kanji += "漢"_sj;
  ShowMessageBox(nullptr, MB_OK, "tovara", "xy%s", kanji.c_str());
  ASSERT_EQ(boxes.requests.size(), 2u);
  const std::string& shown = boxes.requests[1].text;
  // 1022 = "xy" plus 510 two-byte characters.
  EXPECT_EQ(shown.size(), 1022u);
  EXPECT_TRUE(shown == "xy" + kanji.substr(0, 1020));
}

}  // namespace
