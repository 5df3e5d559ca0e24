/*
 * Checks the text grep writes. BuildGrepHeader produces the condition block: the key quoted in one
 * of two string styles, the file patterns, the folder, and one line per option. FormatGrepHit
 * produces hit lines in two styles. Their numbers must match the printf forms shown, and long
 * texts are cut on whole Shift-JIS characters. Every header test starts from the Conditions helper
 * and changes only the fields it is about.
 */
#include "editor/view/search/grep_format.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/text/sjis_literal.h"

namespace {

// These are the baseline conditions. Every other field keeps its GrepConditions default, which the
// first header test shows as no sub-folders, case ignored, SJIS and whole lines output.
GrepConditions Conditions() {
  GrepConditions c;
  c.key = "key";
  c.files = "*.txt";
  c.folder = "/tmp/x/";
  return c;
}

TEST(BuildGrepHeader, KeyEscapedForEitherStringStyle) {
  GrepConditions c = Conditions();
  // A kanji whose trail byte is a backslash (0x955C) is no backslash.
  c.key = "a\"b'c\\d\x95\x5C";
  const std::string rest = "検索対象   *.txt\r\nフォルダ   /tmp/x/\r\n    (サブフォルダを検索しない)\r\n"
                           "    (英大文字小文字を区別しない)\r\n    (文字コードセット：SJIS)\r\n"
                           "    (一致した行を出力)\r\n\r\n\r\n"_sj;
  const std::string start = "\r\n□検索条件  "_sj;
  // Style 0 escapes both quote kinds and the backslash with a backslash, while style 1 doubles
  // each quote and leaves the backslash single. For example, a"b'c\d becomes "a\"b\'c\\d" in style
  // 0 and "a""b''c\d" in style 1. In both styles the two-byte character's trailing byte is copied
  // unchanged.
  EXPECT_EQ(BuildGrepHeader(c, 0), start + "\"a\\\"b\\'c\\\\d\x95\x5C\"\r\n" + rest);
  EXPECT_EQ(BuildGrepHeader(c, 1), start + "\"a\"\"b''c\\d\x95\x5C\"\r\n" + rest);
}

TEST(BuildGrepHeader, EveryOptionLine) {
  GrepConditions c = Conditions();
  c.bSubFolder = true;
  c.bWordOnly = true;
  c.bLoHiCase = true;
  c.bRegularExp = true;
  c.nCharSet = 99;
  c.bOutputLine = false;
  EXPECT_EQ(BuildGrepHeader(c, 0),
            "\r\n□検索条件  \"key\"\r\n検索対象   *.txt\r\nフォルダ   /tmp/x/\r\n    (サブフォルダも検索)\r\n"
            "    (単語単位で探す)\r\n    (英大文字小文字を区別する)\r\n    (正規表現)\r\n"
            "    (文字コードセットの自動判別)\r\n    (一致した箇所のみ出力)\r\n\r\n\r\n"_sj);
}

TEST(BuildGrepHeader, EmptyKeyListsFilesWithoutKeyOptions) {
  GrepConditions c = Conditions();
  // With an empty key, the key line shows the file-search marker and the word, case,
  // regular-expression and output lines are left out. Only the sub-folder and code-set lines
  // remain.
  c.key.clear();
  c.bWordOnly = true;
  c.bRegularExp = true;
  c.nCharSet = 6;
  EXPECT_EQ(BuildGrepHeader(c, 0),
            "\r\n□検索条件  「ファイル検索」\r\n検索対象   *.txt\r\nフォルダ   /tmp/x/\r\n"
            "    (サブフォルダを検索しない)\r\n    (文字コードセット：UniBE)\r\n\r\n\r\n"_sj);
}

TEST(BuildGrepHeader, CodeNamesAndNoLineForOtherCodes) {
  // The names are indexed by code, so 4 names UTF-8 and 6 names UniBE, not the order the dialog's
  // rows use.
  const char* names[] = {"SJIS", "JIS", "EUC", "Unicode", "UTF-8", "UTF-7", "UniBE"};
  for (int code = 0; code < 7; ++code) {
    GrepConditions c = Conditions();
    c.nCharSet = code;
    const std::string line = "    (文字コードセット："_sj + std::string(names[code]) + ")\r\n";
    EXPECT_NE(BuildGrepHeader(c, 0).find(line), std::string::npos) << code;
  }
  GrepConditions c = Conditions();
  // Code 7 gets no code-set line at all, whereas 99 gets the detection line in the option test.
  c.nCharSet = 7;
  EXPECT_EQ(BuildGrepHeader(c, 0).find("文字コード"_sj), std::string::npos);
}

TEST(FormatGrepHit, StylesAndMatchedText) {
  struct Case {
    const char* name;
    int style;
    std::string_view label;
    std::string_view text;
    bool outputLine;
    std::string expected;
  } cases[] = {
      {"style 1 line", 1, "", "int x;", true, "/d/a.c(12,5): int x;\r\n"},
      {"style 1 with label", 1, "  [EUC]", "int x;", true, "/d/a.c(12,5)  [EUC]: int x;\r\n"},
      {"style 2 pads the numbers", 2, "", "int x;", true, "・(    12,5    ): int x;\r\n"_sj},
      {"matched text gets a line end", 1, "", "x", false, "/d/a.c(12,5): x\r\n"},
      {"matched text ending in a line end keeps it alone", 2, "", "x\r\n", false, "・(    12,5    ): x\r\n"_sj},
  };
  for (const Case& c : cases) {
    std::string out;
    FormatGrepHit(out, c.style, "/d/a.c", 12, 5, c.label, c.text, c.outputLine);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

// The numbers read as "(%lld,%d)" in style 1 and "(%6lld,%-5d)" in style 2 write them, at every
// width around the padding.
TEST(FormatGrepHit, NumbersOfEveryWidth) {
  // The values cross each digit count around the six-wide padding and go past the 32-bit range for
  // lines. Columns above 2147483647 are skipped because the column parameter is an int.
  const int64_t values[] = {1, 9, 10, 9999, 10000, 99999, 100000, 999999, 1000000, 2147483647, 5000000000};
  for (const int64_t line : values) {
    for (const int64_t column : values) {
      if (column > 2147483647) continue;
      char number[64];
      std::snprintf(number, sizeof number, "(%lld,%d)", static_cast<long long>(line), static_cast<int>(column));
      std::string out;
      FormatGrepHit(out, 1, "/d/a.c", line, static_cast<int>(column), "", "x", true);
      EXPECT_EQ(out, "/d/a.c" + std::string(number) + ": x\r\n") << line << "," << column;
      // Style 2 must match "%6lld,%-5d", with the line right-aligned in six places and the column
      // left-aligned in five. For example, 12 and 5 give "(    12,5    ): ".
      std::snprintf(number, sizeof number, "(%6lld,%-5d): ", static_cast<long long>(line), static_cast<int>(column));
      out.clear();
      FormatGrepHit(out, 2, "/d/a.c", line, static_cast<int>(column), "", "x", true);
      EXPECT_EQ(out, std::string("・"_sj) + number + "x\r\n") << line << "," << column;
    }
  }
}

TEST(FormatGrepHit, LongLinesCutOnWholeCharacters) {
  // 1500 kanji: 3000 bytes. With an ASCII byte in front, every limit falls inside a kanji.
  std::string line = "a";
  // The text is 3001 bytes, with a kanji starting at every odd offset, so bytes 1999 and 2000 form
  // one kanji, as do bytes 2499 and 2500.
  for (int i = 0; i < 1500; ++i) line += "漢"_sj;
  for (const int style : {1, 2}) {
    std::string out;
    FormatGrepHit(out, style, "/p", 1, 1, "", line, true);
    const size_t colon = out.find(": ");
    ASSERT_NE(colon, std::string::npos);
    const std::string text = out.substr(colon + 2);
    // With limit 2000, the kanji at bytes 1999 and 2000 would cross it, so 1999 bytes are kept
    // before CR LF. Style 2 works the same way with 2500.
    const size_t limit = style == 1 ? 2000 : 2500;
    EXPECT_EQ(text.size(), limit - 1 + 2) << style;  // the kanji that would straddle the limit goes
    EXPECT_EQ(text.substr(text.size() - 4), "漢\r\n"_sj) << style;
  }
}

}  // namespace
