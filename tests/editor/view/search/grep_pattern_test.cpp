/*
 * Table tests for the two grep file-pattern helpers: SplitGrepPatterns breaks a list of patterns
 * into separate patterns, and MatchGrepWildcard checks one file name against one pattern. Each row
 * carries a name that is streamed into its failure message, so a failing row names itself. Kanji
 * appear both as literals turned into Shift-JIS and as raw lead and trail byte pairs whose trail
 * byte equals an ASCII separator or letter, so a row fails if either helper splits a double-byte
 * character.
 */
#include "editor/view/search/grep_pattern.h"

#include <gtest/gtest.h>

#include "platform/text/sjis_literal.h"

namespace {

// The rows treat semicolons, commas, blanks and tabs as separators; runs of them, and separators
// at either end, yield no empty pieces.
TEST(SplitGrepPatterns, SeparatorsQuotesAndKanji) {
  struct Case {
    const char* name;
    std::string_view list;
    std::vector<std::string> pieces;
  } cases[] = {
      {"semicolon and blank", "*.c;*.h !test*.c", {"*.c", "*.h", "!test*.c"}},
      {"commas, tabs and runs of separators", " *.c,,\t*.h ;", {"*.c", "*.h"}},
      {"quotes group a name with blanks and lose their marks", "\"my file.txt\";*.c", {"my file.txt", "*.c"}},
      {"a quote inside a piece is removed", "a\"b\"c", {"abc"}},
      {"an empty pair leaves nothing", "\"\"", {}},
      {"a kanji whose trail byte is a separator byte stays whole", "\x95\x5C.txt;x", {"\x95\x5C.txt", "x"}},
      {"japanese names", "漢字*.txt 表?.c"_sj, {"漢字*.txt"_sj, "表?.c"_sj}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitGrepPatterns(c.list), c.pieces) << c.name;
}

// In these rows ASCII letters match without regard to case, a question mark takes one whole
// character of either width, and a star may take nothing, so "*.*" accepts a name without a dot
// while "test*.*" still needs one after its prefix.
TEST(MatchGrepWildcard, Table) {
  struct Case {
    const char* name;
    std::string_view pattern;
    std::string_view file;
    bool match;
  } cases[] = {
      {"star and extension", "*.c", "main.c", true},
      {"other extension", "*.c", "main.h", false},
      {"extension must end the name", "*.c", "main.cpp", false},
      {"star-dot-star takes a name without a dot", "*.*", "Makefile", true},
      {"star-dot-star takes a dotted name", "*.*", "a.b.c", true},
      {"name-dot-star needs the dot", "Makefile.*", "Makefile", false},
      {"name-dot-star takes that name with any extension", "Makefile.*", "Makefile.am", true},
      {"star-dot-star after a prefix needs the dot", "test*.*", "testing", false},
      {"upper-case pattern finds lower-case name", "*.TXT", "a.txt", true},
      {"lower-case pattern finds upper-case name", "readme.*", "README.md", true},
      {"question mark is one ASCII character", "a?.c", "ab.c", true},
      {"question mark is not two", "a?.c", "abc.c", false},
      {"question mark is one kanji", "?.txt", "漢.txt"_sj, true},
      {"two question marks do not fit one kanji", "??.txt", "漢.txt"_sj, false},
      {"kanji letters match exactly", "漢*"_sj, "漢字.txt"_sj, true},
      {"a trail byte equal to a letter is no letter", "*a*", "\x88\x61", false},
      {"a kanji's trail byte is not its own character", "?\x5C*", "\x95\x5C", false},
      {"exclusion pattern body", "test*.c", "test_io.c", true},
      {"star in the middle backtracks", "a*b*c", "aXbYbZc", true},
      {"star in the middle fails cleanly", "a*b*c", "aXbYbZ", false},
      {"empty pattern takes only the empty name", "", "a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchGrepWildcard(c.pattern, c.file), c.match) << c.name;
}

}  // namespace
