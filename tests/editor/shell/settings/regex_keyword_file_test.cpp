/*
 * Tests writing and reading of the regex keyword file. Writing emits a header line, then one line
 * per row with a three-digit index from 000, the colour key, a comma and the pattern, each ended
 * by CRLF. Reading matches the colour against a colour table by key or by display name. It keeps
 * only enclosed patterns, stops at 100 entries and counts patterns and lines that are too long.
 */
#include "editor/shell/settings/regex_keyword_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/sjis_literal.h"

namespace {

// Each item's display name is a fixed prefix plus its index, so a line naming the prefix with 7
// resolves to colour index 7 by name.
struct Colors {
  Colors() {
    for (int i = 0; i < kColorItemCount; ++i) {
      items[i] = ColorItem{};
      // snprintf cuts the name to szName's size and always ends it with a terminator.
      std::snprintf(items[i].szName, sizeof items[i].szName, "%s%d", "色"_sj, i);
    }
  }
  ColorItem items[kColorItemCount];
};

using Entries = std::vector<RegexKeywordFileEntry>;

// Per these cases, a pattern is enclosed when it opens with /, m/ or m#, has something before the
// matching closing delimiter and ends exactly in k or ki. "//k", a trailing space, no closing
// delimiter and the empty string all fail.
TEST(RegexKeywordFile, PatternsAreEnclosedByOneOfTheSixPairs) {
  const struct {
    const char* pattern;
    bool enclosed;
  } cases[] = {
      {"/abc/k", true}, {"m/abc/k", true}, {"m#a/b#k", true}, {"/abc/ki", true}, {"m/x/ki", true},
      {"m#x#ki", true}, {"/k", false},     {"//k", false},    {"/abc/", false},  {"abc", false},
      {"/a/k ", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRegexKeywordEnclosed(c.pattern), c.enclosed) << c.pattern;
}

TEST(RegexKeywordFile, ExportImportExportGivesTheSameEntriesAndBytes) {
  // The first pattern holds a comma and still survives the round trip, so the reader splits only
  // at the first comma after the colour.
  const std::vector<RegexKeywordFileRow> rows = {{"/a,b/k", "RK1"}, {"m#x/y#ki", "KW2"}};
  const std::string first = WriteRegexKeywordFile(rows);
  EXPECT_EQ(first, "// 正規表現キーワード Ver1\r\nRxKey[000]=RK1,/a,b/k\r\nRxKey[001]=KW2,m#x/y#ki\r\n"_sj);
  const Colors colors;
  const RegexKeywordFileContents read = ReadRegexKeywordFile(first, colors.items);
  EXPECT_EQ(read.entries, (Entries{{"/a,b/k", FindColorItemIndex("RK1")}, {"m#x/y#ki", FindColorItemIndex("KW2")}}));
  std::vector<RegexKeywordFileRow> again;
  for (const auto& e : read.entries) again.push_back({e.pattern, GetColorItemKey(e.colorIndex)});
  EXPECT_EQ(WriteRegexKeywordFile(again), first);
  EXPECT_EQ(WriteRegexKeywordFile({}), "// 正規表現キーワード Ver1\r\n"_sj);
}

// Each case is read after a throwaway first line. The cases show that the brackets' contents are
// not checked as digits, but they must take three characters for "]=" to fall where expected. An
// unknown colour, a missing comma, an empty or unenclosed pattern each drop the line. A 99-byte
// pattern is kept; 100 bytes are skipped.
TEST(RegexKeywordFile, WhichLinesAreEntries) {
  const Colors colors;
  const struct {
    const char* name;
    std::string line;
    Entries entries;
  } cases[] = {
      {"three letters between the brackets", "RxKey[abc]=RK2,/x/k", {{"/x/k", FindColorItemIndex("RK2")}}},
      {"a one-digit index puts \"]=\" elsewhere", "RxKey[1]=RK2,/x/k", {}},
      {"a colour by its display name", "RxKey[000]=" + std::string("色7"_sj) + ",/x/k", {{"/x/k", 7}}},
      {"a colour that is neither key nor name", "RxKey[000]=XYZ,/x/k", {}},
      {"no comma", "RxKey[000]=RK2/x/k", {}},
      {"an empty pattern", "RxKey[000]=RK2,", {}},
      {"a pattern not enclosed", "RxKey[000]=RK2,abc", {}},
      {"99 bytes of pattern", "RxKey[000]=RK1,/" + std::string(96, 'p') + "/k", {{"/" + std::string(96, 'p') + "/k", 29}}},
      {"100 bytes of pattern are skipped", "RxKey[000]=RK1,/" + std::string(97, 'p') + "/k", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadRegexKeywordFile("header\r\n" + c.line + "\r\n", colors.items).entries, c.entries) << c.name;
  }
  // With no header and no final CRLF the only line is still read, and the skipped pattern is
  // counted in longPatterns rather than lost silently.
  EXPECT_EQ(ReadRegexKeywordFile("RxKey[000]=RK1,/" + std::string(97, 'p') + "/k", colors.items).longPatterns, 1);
}

// The 1100-byte line yields no entry and counts once in longLines. The 101 LF-only lines with
// indexes 100 to 200 give entries in file order, capped at 100, so the bracketed number does not
// decide placement.
TEST(RegexKeywordFile, The101stEntryAndALineOver1023BytesAreNotRead) {
  const Colors colors;
  std::string bytes = "// x\r\n";
  bytes += "RxKey[000]=RK1,/" + std::string(1100, 'q') + "/k\r\n";
  for (int i = 0; i < 101; ++i) bytes += "RxKey[" + std::to_string(100 + i) + "]=RK1,/" + std::to_string(i) + "/k\n";
  const RegexKeywordFileContents read = ReadRegexKeywordFile(bytes, colors.items);
  ASSERT_EQ(read.entries.size(), 100u);
  EXPECT_EQ(read.entries.front().pattern, "/0/k");
  EXPECT_EQ(read.entries.back().pattern, "/99/k");
  EXPECT_EQ(read.longLines, 1);
}

}  // namespace
