/*
 * Checks SplitCommandArguments against a table of texts and the argument lists they must split
 * into: blank runs, quotes, Shift-JIS characters with byte values of ASCII characters, lone lead
 * bytes, and a NUL inside the text.
 */
#include "editor/foundation/text/command_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis_literal.h"

namespace {

using Arguments = std::vector<std::string>;

TEST(CommandArguments, SplitByBlanksOutsideQuotes) {
  struct Case {
    const char* name;
    std::string text;
    Arguments arguments;
  };
  // Each case holds the whole expected list, so an extra or lost empty argument fails too.
  const Case cases[] = {
      {"empty", "", {}},
      {"blanks only", " \t  ", {}},
      {"runs of spaces and tabs separate once", "  --a\t\t-b   c ", {"--a", "-b", "c"}},
      {"quotes group blanks and go", "--exclude=\"a b\" \"c\td\"", {"--exclude=a b", "c\td"}},
      {"an empty pair is an empty argument", "a \"\" b", {"a", "", "b"}},
      {"an empty pair alone", "\"\"", {""}},
      {"quotes inside a word join its parts", "a\"b c\"d\"\"e", {"ab cde"}},
      {"a quote left open runs to the end", "x \"y z", {"x", "y z"}},
      {"kanji stay whole", "漢字 \"仮 名\""_sj, {"漢字"_sj, "仮 名"_sj}},
      // A trail byte 0x5C is part of its character, and a backslash escapes nothing.
      {"trail bytes like a backslash", "表\\ ソ \\\"a b\""_sj, {"表\\"_sj, "ソ"_sj, "\\a b"}},
      {"a lead byte before a blank is a byte of its own", "\x82 a", {"\x82", "a"}},
      {"a lead byte before a quote is a byte of its own", "\x82\"a b\"", {"\x82" "a b"}},
      {"the text ends at a NUL", std::string("a b\0c", 5), {"a", "b"}},
  };
  for (const Case& c : cases) {
    // Tags any failure with the case name; EXPECT_EQ does not stop the loop, so every case runs.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitCommandArguments(c.text), c.arguments);
  }
}

}  // namespace
