/*
 * Tests CRegexpDll, which loads the regular expression library, builds the engine's command string
 * from a pattern, a replacement and option flags, and then compiles, matches and replaces within
 * one line at a given column. Calls go in this order: Load, then Compile, then Match or Replace,
 * then GetResult to read the BREGEXP result. After a failed compile, GetResult is null. A final
 * "$" is rewritten so that it also matches a line's CR/LF, and a replacement gets a reference to
 * that extra group. The tests check this rewriting on lines with and without a line end, the
 * pattern analysis flags, error handling, the behaviour of a library lacking the Ex entry points,
 * and the required-text query.
 */
#include "editor/foundation/settings/regexp_dll.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/text/sjis_literal.h"

namespace {

// The replacement result is the byte range from outp to outendp. Call this only after a successful
// Replace, because GetResult is null after a failed compile.
std::string Output(const CRegexpDll& regexp) {
  const BREGEXP* rx = regexp.GetResult();
  return std::string(rx->outp, rx->outendp);
}

class CRegexpDllTest : public ::testing::Test {
 protected:
  // Load returns 0 on success. An ASSERT failure in SetUp skips the test body.
  void SetUp() override { ASSERT_EQ(regexp.Load(), 0) << "the library beside the test program"; }
  CRegexpDll regexp;
};

// Each expected string shows a mode letter ("m" for match, "s" for substitute), the pattern, any
// replacement, and then option letters. Without kCaseSensitive an "i" is added, and kGlobal adds
// "g".
TEST_F(CRegexpDllTest, OptionLetters) {
  EXPECT_EQ(regexp.BuildCommandString("a", nullptr, nullptr, 0),
            "m\xFF"
            "a\xFFkmi");
  EXPECT_EQ(regexp.BuildCommandString("a", nullptr, nullptr, CRegexpDll::kCaseSensitive),
            "m\xFF"
            "a\xFFkm");
  EXPECT_EQ(regexp.BuildCommandString("a", "b", "$1", CRegexpDll::kCaseSensitive | CRegexpDll::kGlobal),
            "s\xFF"
            "a\xFF"
            "b$1\xFFkmg");
}

// CheckPatternAnchors returns the number of pattern bytes it scanned, which is the whole pattern
// in each case. The flags always include kAnalysed. Anchors are found inside groups, an escaped
// "\$" is no anchor, and a "^" in mid-pattern is not a line start.
TEST_F(CRegexpDllTest, AnchorFlags) {
  struct Case {
    const char* pattern;
    int flags;
  } cases[] = {
      {"^abc", CRegexpDll::kStartsWithLineStart},
      {"((^abc))", CRegexpDll::kStartsWithLineStart},
      {"abc$", CRegexpDll::kEndsWithLineEnd},
      {"(abc$)", CRegexpDll::kEndsWithLineEnd},
      {"^$", CRegexpDll::kStartsWithLineStart | CRegexpDll::kEndsWithLineEnd | CRegexpDll::kOnlyAnchors},
      {"abc\\$", 0},
      {"(?=x)", CRegexpDll::kHasLookAhead},
      {"a^b", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(regexp.CheckPatternAnchors(c.pattern), static_cast<int>(std::strlen(c.pattern)));
    EXPECT_EQ(regexp.GetPatternFlags(), CRegexpDll::kAnalysed | c.flags) << c.pattern;
  }
}

TEST_F(CRegexpDllTest, LineEndAnchorSeesTheLineEnd) {
  // A final "$" becomes "([\r\n]+)$", so the match takes in the line end.
  EXPECT_EQ(regexp.MakePattern("^$", nullptr, 0), "m\xFF^([\\r\\n]+)$\xFFkmi");
  // "(a)b$" already has group 1, so the added line-end group is 2, and "$2" after "x" puts the
  // line end back.
  EXPECT_EQ(regexp.MakePattern("(a)b$", "x", 0), "s\xFF(a)b([\\r\\n]+)$\xFFx$2\xFFkmi");
  EXPECT_EQ(regexp.MakePattern("abc\\$", "x", 0),
            "s\xFF"
            "abc\\$\xFFx\xFFkmi");

  // Replacing "abc" in "abc\r\n" gives "x\r\n" because the added group reference restores the CR
  // LF.
  ASSERT_TRUE(regexp.Compile("abc$", "x", 0)) << regexp.GetErrorText();
  const std::string line = "abc\r\n";
  ASSERT_TRUE(regexp.Replace(line.data(), static_cast<int>(line.size()), 0));
  EXPECT_EQ(Output(regexp), "x\r\n");
  EXPECT_EQ(regexp.GetLastTarget(), line.data());

  ASSERT_TRUE(regexp.Compile("^$", nullptr, 0));
  const std::string empty = "\r\n";
  EXPECT_TRUE(regexp.Match(empty.data(), 2, 0));
  // On an empty CR LF line, "^$" covers both line-end bytes, so the match is 2 bytes long.
  EXPECT_EQ(regexp.GetResult()->endp[0] - regexp.GetResult()->startp[0], 2);  // with its line end
}

// A final "$" stands at a line's end whether the line has a line end or is the text's last line
// without one, and only there: never again after the line end, where a global replacement would
// add a second hit.
TEST_F(CRegexpDllTest, LineEndAnchorOnLinesWithAndWithoutALineEnd) {
  // Start and end are byte offsets into line. The column is where matching begins.
  struct Case {
    const char* name;
    const char* pattern;
    std::string line;
    int column;
    int start;  // -1: no match
    int end;
  } cases[] = {
      {"text before the anchor, CR LF", "abc$", "abc\r\n", 0, 0, 5},
      {"text before the anchor, LF", "abc$", "abc\n", 0, 0, 4},
      {"text before the anchor, no line end", "abc$", "abc", 0, 0, 3},
      {"text before the anchor, not at the end", "abc$", "abcd", 0, -1, -1},
      {"lone anchor, CR LF", "$", "ab\r\n", 0, 2, 4},
      {"lone anchor, no line end", "$", "cd", 0, 2, 2},
      {"lone anchor, from the end of a line without a line end", "$", "cd", 2, 2, 2},
      {"lone anchor, nothing after the line end", "$", "ab\r\n", 4, -1, -1},
      {"lone anchor, empty text", "$", "", 0, 0, 0},
      {"empty line, CR LF", "^$", "\r\n", 0, 0, 2},
      {"empty line, no line end", "^$", "", 0, 0, 0},
      {"empty line, not empty", "^$", "cd", 0, -1, -1},
      {"empty line, nothing after the line end", "^$", "ab\r\n", 0, -1, -1},
      {"text end, no line end", "\\z", "cd", 0, 2, 2},
      {"text end, after the line end", "\\z", "ab\r\n", 0, 4, 4},
      {"kanji before the anchor, no line end", "漢$"_sj, "a漢"_sj, 0, 1, 3},
  };
  // Every case compiles with kCaseSensitive, so the "i" option is never added.
  for (const Case& c : cases) {
    ASSERT_TRUE(regexp.Compile(c.pattern, nullptr, CRegexpDll::kCaseSensitive))
        << c.name << ": " << regexp.GetErrorText();
    const bool matched = regexp.Match(c.line.data(), static_cast<int>(c.line.size()), c.column);
    // A match is expected exactly when start is not -1.
    ASSERT_EQ(matched, c.start >= 0) << c.name;
    if (!matched) continue;
    const BREGEXP* rx = regexp.GetResult();
    EXPECT_EQ(rx->startp[0] - c.line.data(), c.start) << c.name;
    EXPECT_EQ(rx->endp[0] - c.line.data(), c.end) << c.name;
  }
}

// In each case the line end appears once in the output and the replacement is inserted once before
// it, global or not. For example, "d$" on "cdd" replaces only the last d.
TEST_F(CRegexpDllTest, LineEndAnchorReplacedOnceWithOrWithoutALineEnd) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* replacement;
    int options;
    std::string line;
    std::string output;
  } cases[] = {
      {"CR LF kept", "$", "!", 0, "ab\r\n", "ab!\r\n"},
      {"CR LF kept, every place", "$", "!", CRegexpDll::kGlobal, "ab\r\n", "ab!\r\n"},
      {"no line end", "$", "!", 0, "cd", "cd!"},
      {"no line end, every place", "$", "!", CRegexpDll::kGlobal, "cd", "cd!"},
      {"text before the anchor, no line end", "d$", "!", CRegexpDll::kGlobal, "cdd", "cd!"},
      {"groups, no line end", "(c)(d)$", "$2$1", CRegexpDll::kGlobal, "xcd", "xdc"},
      {"a backslash ending the replacement, no line end", "d$", "\\\\", 0, "cd", "c\\"},
      {"empty line, CR LF", "^$", "!", CRegexpDll::kGlobal, "\r\n", "!\r\n"},
      {"empty line, no line end", "^$", "!", CRegexpDll::kGlobal, "", "!"},
  };
  // Compile takes the replacement together with the pattern; Replace then applies it from column
  // 0.
  for (const Case& c : cases) {
    ASSERT_TRUE(regexp.Compile(c.pattern, c.replacement, c.options)) << c.name << ": " << regexp.GetErrorText();
    ASSERT_TRUE(regexp.Replace(c.line.data(), static_cast<int>(c.line.size()), 0)) << c.name;
    EXPECT_EQ(Output(regexp), c.output) << c.name;
  }
}

// Repeated optional groups before a fixed count make the engine report group 1 ending before it
// starts; such a group took part in nothing.
TEST_F(CRegexpDllTest, NoGroupEndsBeforeItStarts) {
  // Each pattern matches the whole text through its fixed count, so group 1 takes part in nothing.
  const struct {
    const char* pattern;
    std::string text;
  } cases[] = {{"(a?){3}a{3}", "aaa"}, {"(a*){3}a{3}", "aaa"}, {"(a|){3}a{3}", "aaa"}, {"(a?){5}a{5}", "aaaaa"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(regexp.Compile(c.pattern, nullptr, 0)) << c.pattern << ": " << regexp.GetErrorText();
    ASSERT_TRUE(regexp.Match(c.text.data(), static_cast<int>(c.text.size()), 0)) << c.pattern;
    const BREGEXP* rx = regexp.GetResult();
    // nparens counts the groups, and index 0 is the whole match, hence the <= bound.
    for (int i = 0; i <= rx->nparens; ++i) {
      // A group either has both ends or neither.
      EXPECT_EQ(rx->startp[i] == nullptr, rx->endp[i] == nullptr) << c.pattern << " group " << i;
      if (rx->startp[i]) {
        EXPECT_LE(rx->startp[i], rx->endp[i]) << c.pattern << " group " << i;
      }
    }
    ASSERT_TRUE(regexp.Compile(c.pattern, "[$1]", 0)) << c.pattern << ": " << regexp.GetErrorText();
    ASSERT_TRUE(regexp.Replace(c.text.data(), static_cast<int>(c.text.size()), 0))
        << c.pattern << ": " << regexp.GetErrorText();
    // The whole text is replaced and "$1" adds nothing, so only the brackets remain.
    EXPECT_EQ(Output(regexp), "[]") << c.pattern;
  }
}

// The line-end group's reference follows the replacement; whatever the replacement ends with, the
// reference stays one and the replacement keeps its own meaning.
TEST_F(CRegexpDllTest, ReplacementEndingKeepsTheLineEnd) {
  // The replacement is used after "abc$" on "abc\r\n", so each output is the replacement's literal
  // meaning followed by the restored CR LF.
  struct Case {
    const char* name;
    std::string replacement;
    std::string output;
  } cases[] = {
      {"a backslash", "x\\", "x\\\r\n"},
      {"an escaped backslash", "x\\\\", "x\\\r\n"},
      {"three backslashes", "x\\\\\\", "x\\\\\r\n"},
      {"a kanji whose trail byte is a backslash", "x" + std::string("表"_sj), "x" + std::string("表"_sj) + "\r\n"},
      {"a lone lead byte", "x\x81", "x\x81\r\n"},
      {"an escaped dollar", "x\\$", "x$\r\n"},
  };
  const std::string line = "abc\r\n";
  for (const Case& c : cases) {
    ASSERT_TRUE(regexp.Compile("abc$", c.replacement.c_str(), 0)) << c.name << ": " << regexp.GetErrorText();
    ASSERT_TRUE(regexp.Replace(line.data(), static_cast<int>(line.size()), 0)) << c.name;
    EXPECT_EQ(Output(regexp), c.output) << c.name;
  }
}

// A bad pattern leaves the engine's message non-empty, clears the result and makes Match fail.
TEST_F(CRegexpDllTest, CompileErrorsKeepTheEnginesMessage) {
  EXPECT_FALSE(regexp.Compile("a(", nullptr, 0));
  EXPECT_NE(regexp.GetErrorText()[0], 0);
  EXPECT_EQ(regexp.GetResult(), nullptr);
  EXPECT_FALSE(regexp.Match("a(", 2, 0));
  ASSERT_TRUE(regexp.Compile("A", nullptr, 0));
  EXPECT_TRUE(regexp.Match("xa", 2, 0));
  // Column 3 is past the 2-byte line.
  EXPECT_FALSE(regexp.Match("xa", 2, 3));  // a column past the line is no match, not a read
  // Without kCaseSensitive, "A" matches "a"; with it, it does not.
  ASSERT_TRUE(regexp.Compile("A", nullptr, CRegexpDll::kCaseSensitive));
  EXPECT_FALSE(regexp.Match("xa", 2, 0));
}

TEST_F(CRegexpDllTest, ReplaceOnAnEmptyLinePassesAnEmptyTarget) {
  // "x*" matches the empty string, so even a zero-length line gives one replacement.
  ASSERT_TRUE(regexp.Compile("x*", "E", 0));
  // Only length 0 is passed. The bytes after it must not reach the output, which is "E" alone.
  const char line[] = "after";  // what follows the empty line in memory
  ASSERT_TRUE(regexp.Replace(line, 0, 0));
  EXPECT_EQ(Output(regexp), "E");
  // A zero-length target is still passed as a non-null pointer.
  EXPECT_NE(regexp.GetLastTarget(), nullptr);
}

TEST(CRegexpDllLineStart, WithoutTheExEntriesALineStartPatternNeverMatchesInsideTheLine) {
  // A line break at byte 2 means column 3 begins the text "abc" in a new line.
  const std::string line = "ab\nabc";
  {
    // Loads a build of the library without the Ex entry points. Resetting the module file right
    // after Load makes later loads use the default library again.
    CDllLoader::SetModuleFile("BREGEXP.DLL", VREL_TEST_REGEXP_WITHOUT_EX);
    CRegexpDll regexp;
    ASSERT_EQ(regexp.Load(), 0);
    CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
    ASSERT_TRUE(regexp.Compile("^abc", nullptr, 0));
    // Without those entries, a "^" pattern started at column 3 never matches, and Replace fails in
    // the same way.
    EXPECT_FALSE(regexp.Match(line.data(), static_cast<int>(line.size()), 3));
    // From column 0 the whole line is searched, and "^" in multi-line mode matches after the "\n".
    EXPECT_TRUE(regexp.Match(line.data(), static_cast<int>(line.size()), 0));  // m: ^ after the line break
    ASSERT_TRUE(regexp.Compile("^abc", "X", 0));
    EXPECT_FALSE(regexp.Replace(line.data(), static_cast<int>(line.size()), 3));
  }
  CRegexpDll regexp;
  ASSERT_EQ(regexp.Load(), 0);
  ASSERT_TRUE(regexp.Compile("^abc", nullptr, 0));
  // With the full library, the engine sees the text before the column, so "^" matches after the
  // "\n".
  EXPECT_TRUE(regexp.Match(line.data(), static_cast<int>(line.size()), 3));  // the engine sees the line break
  const std::string flat = "abcabc";
  // With no line break before column 3, there is no line start there.
  EXPECT_FALSE(regexp.Match(flat.data(), static_cast<int>(flat.size()), 3));
  ASSERT_TRUE(regexp.Compile("^abc", "X", 0));
  ASSERT_TRUE(regexp.Replace(line.data(), static_cast<int>(line.size()), 3));
  EXPECT_EQ(Output(regexp), "X");
}

// GetRequiredText returns literal text that every match must contain, and reports through the
// pointer whether case is ignored.
TEST_F(CRegexpDllTest, RequiredTextOfTheCompiledPattern) {
  struct Case {
    const char* name;
    const char* pattern;
    int options;
    std::string text;
    bool ignoreCase;
  } cases[] = {
      {"a literal", "qu[a-z]z", CRegexpDll::kCaseSensitive, "qu", false},
      {"case ignored", "Key\\d", 0, "Key", true},
      // The line-end anchor is rewritten for lines with a line end; both forms require the text.
      {"with a final line-end anchor", "abc$", CRegexpDll::kCaseSensitive, "abc", false},
      {"nothing required", "a|b", CRegexpDll::kCaseSensitive, "", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(regexp.Compile(c.pattern, nullptr, c.options)) << c.name;
    // Starting from the opposite value shows the call really wrote the flag; the flag is checked
    // only when some text is required.
    bool ignoreCase = !c.ignoreCase;
    EXPECT_EQ(regexp.GetRequiredText(&ignoreCase), c.text) << c.name;
    if (!c.text.empty()) {
      EXPECT_EQ(ignoreCase, c.ignoreCase) << c.name;
    }
  }
}

// Both a library without the entry point and an unloaded wrapper give an empty string, and a null
// pointer is accepted for the case flag.
TEST(CRegexpDllRequiredText, NoneWithoutTheEntryPointOrAPattern) {
  CDllLoader::SetModuleFile("BREGEXP.DLL", VREL_TEST_REGEXP_WITHOUT_EX);
  CRegexpDll older;
  ASSERT_EQ(older.Load(), 0);
  CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
  ASSERT_TRUE(older.Compile("qu[a-z]z", nullptr, CRegexpDll::kCaseSensitive));
  EXPECT_EQ(older.GetRequiredText(nullptr), "");
  CRegexpDll unloaded;
  EXPECT_EQ(unloaded.GetRequiredText(nullptr), "");
}

}  // namespace
