/*
 * Checks the keyword file. WriteKeywordFile writes a comment line naming the keyword set, an empty
 * line and one keyword per CRLF line. ReadKeywordFile returns the keywords, skipping comments and
 * empty lines, and counts the lines too long to take.
 */
#include "editor/shell/settings/keyword_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis_literal.h"

namespace {

using Words = std::vector<std::string>;

TEST(KeywordFile, ExportImportExportGivesTheSameKeywordsAndBytes) {
  const Words words = {"auto", "break", "ガンマ"_sj};
  const std::string first = WriteKeywordFile("C/C++", words);
  EXPECT_EQ(first, "// C/C++  キーワード定義ファイル\r\n\r\nauto\r\nbreak\r\nガンマ\r\n"_sj);
  const KeywordFileContents read = ReadKeywordFile(first);
  EXPECT_EQ(read.keywords, words);
  EXPECT_EQ(WriteKeywordFile("C/C++", read.keywords), first);
}

TEST(KeywordFile, CommentsEmptyLinesAndLineEnds) {
  // A line starting with "//" is a comment only when a line end or more text follows it, and a NUL
  // ends a line's text.
  const struct {
    const char* name;
    std::string bytes;
    Words keywords;
  } cases[] = {
      {"\"//\" last, without a line end, is a keyword", "a\n//", {"a", "//"}},
      {"\"//\" with a line end is a comment", "//\na", {"a"}},
      {"\"//\" with more text is a comment", "//x\na", {"a"}},
      {"a line ends at CR, LF or CR LF", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"empty lines are skipped", "\r\n\r\na\r\n\r\n", {"a"}},
      {"a line is its text up to a NUL", std::string("ab\0cd\ne", 7), {"ab", "e"}},
      {"a 1023-byte line is one keyword", std::string(1023, 'k') + "\nz", {std::string(1023, 'k'), "z"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadKeywordFile(c.bytes).keywords, c.keywords) << c.name;
}

TEST(KeywordFile, ALineOver1023BytesStaysOneLineAndIsRefused) {
  // Read in pieces, the second piece would begin on the kanji's trail byte.
  const std::string line = std::string(1023, 'a') + "漢字"_sj;
  // The 1027-byte line becomes no keyword, is not split into two, and counts once in longLines.
  const KeywordFileContents read = ReadKeywordFile("first\r\n" + line + "\r\nlast\r\n");
  EXPECT_EQ(read.keywords, (Words{"first", "last"}));
  EXPECT_EQ(read.longLines, 1);
}

}  // namespace
