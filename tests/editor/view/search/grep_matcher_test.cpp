#include "editor/view/search/grep_matcher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "editor/foundation/settings/regexp_dll.h"
#include "editor/foundation/text/sjis_compare.h"
#include "editor/foundation/text/word_search.h"
#include "platform/text/sjis_literal.h"

namespace {

std::vector<GrepHit> Hits(const GrepLineMatcher& m, std::string_view line) {
  std::vector<GrepHit> hits;
  size_t text = line.size();
  while (text > 0 && (line[text - 1] == '\r' || line[text - 1] == '\n')) --text;
  m.FindHits(line.data(), static_cast<int>(line.size()), static_cast<int>(text), hits);
  return hits;
}

TEST(GrepLineMatcher, PlainAndWordModes) {
  struct Case {
    const char* name;
    std::string_view key;
    bool caseSensitive;
    bool word;
    bool outputLine;
    std::string_view line;
    std::vector<GrepHit> hits;
  } cases[] = {
      {"plain, output lines: first hit only", "ab", true, false, true, "ab ab\r\n", {{0, 2}}},
      {"plain, matched text: hits do not overlap", "aa", true, false, false, "aaaaa\r\n", {{0, 2}, {2, 2}}},
      {"plain without case", "AB", false, false, false, "xab Ab\r\n", {{1, 2}, {4, 2}}},
      {"plain with case", "AB", true, false, false, "xab Ab\r\n", {}},
      {"plain never inside a kanji", "\x61", true, false, false, "\x88\x61 a\r\n", {{3, 1}}},
      {"word: every word is a hit even with output lines", "foo", true, true, true, "foo bar foo\r\n",
       {{0, 3}, {8, 3}}},
      {"word: part of a longer word is none", "foo", true, true, false, "foobar foo_x\r\n", {}},
      {"word without case", "FOO", false, true, false, "foo\r\n", {{0, 3}}},
      {"word of kanji", "漢字"_sj, true, true, false, "漢字かな漢字\r\n"_sj, {{0, 4}, {8, 4}}},
  };
  for (const Case& c : cases) {
    GrepLineMatcher m(c.key, nullptr, c.caseSensitive, c.word, c.outputLine);
    EXPECT_EQ(Hits(m, c.line), c.hits) << c.name;
  }
}

// The words of a line as GetWordRangeInText gives them, one after the other from the start: the
// reference for the whole-word mode.
std::vector<GrepHit> WordsEqualTo(std::string_view line, std::string_view key, bool caseSensitive) {
  std::vector<GrepHit> hits;
  const int len = static_cast<int>(line.size());
  int pos = 0, start = 0, end = 0;
  while (pos < len && GetWordRangeInText(line.data(), len, pos, &start, &end, nullptr, nullptr)) {
    if (end - start == static_cast<int>(key.size())) {
      const std::string_view word = line.substr(static_cast<size_t>(start), key.size());
      const bool same = caseSensitive ? word == key
                                      : SjisMemICmp(word.data(), key.data(), static_cast<int>(key.size())) == 0;
      if (same) hits.push_back({start, static_cast<int>(key.size())});
    }
    if (end <= pos) break;
    pos = end;
  }
  return hits;
}

// Over random lines of every kind of character, long-vowel marks between and after kana among
// them, the whole-word mode finds the words the word ranges give, with and without case.
TEST(GrepLineMatcher, WholeWordsAreTheWordRangesWords) {
  const std::string_view pieces[] = {"ab", "AB", "a", "_1", " ", "\t", "  ", "\x81\x5B", "\x81\x5B\x81\x5B",
                                     "\x82\xA0", "\x82\xA2", "\x83\x41", "\x83\x43", "\x8A\xBF", "\x8E\x9A",
                                     "\x81\x40", "\x82\x60", "\x81\x41", "\xB1", "\xDF", "!", "\x88\x61",
                                     "\x83\x9F", "\x84\x40", "\x84\x9F", "\x88"};
  std::mt19937 rng(5);
  int found = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string line;
    const int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i) line += pieces[rng() % std::size(pieces)];
    // A key cut from the line's own words, or a piece.
    std::string key(pieces[rng() % std::size(pieces)]);
    if (!line.empty() && rng() % 2) {
      int start = 0, end = 0;
      if (GetWordRangeInText(line.data(), static_cast<int>(line.size()), static_cast<int>(rng() % line.size()), &start,
                             &end, nullptr, nullptr)) {
        key = line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
      }
    }
    for (const bool caseSensitive : {true, false}) {
      const std::vector<GrepHit> expected = WordsEqualTo(line, key, caseSensitive);
      found += static_cast<int>(expected.size());
      GrepLineMatcher m(key, nullptr, caseSensitive, true, true);
      std::vector<GrepHit> hits;
      m.FindHits(line.data(), static_cast<int>(line.size()), static_cast<int>(line.size()), hits);
      ASSERT_EQ(hits, expected) << "round " << round << " line " << ::testing::PrintToString(line) << " key "
                                << ::testing::PrintToString(key);
    }
  }
  EXPECT_GT(found, 2000);
}

class GrepRegexpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(regexp.Load(), 0) << "the library beside the test program"; }
  CRegexpDll regexp;
};

TEST_F(GrepRegexpTest, MatchesAndEmptyMatchesAdvanceWholeCharacters) {
  struct Case {
    const char* name;
    const char* key;
    bool outputLine;
    std::string_view line;
    std::vector<GrepHit> hits;
  } cases[] = {
      {"output lines: first match only", "b+", true, "abbcb\r\n", {{1, 2}}},
      {"matched text: every match", "b+", false, "abbcb\r\n", {{1, 2}, {4, 1}}},
      // The empty matches of x* fall at every character start: never between a lead and its trail.
      {"empty matches step over a kanji whole", "x*", false, "a漢\r\n"_sj, {{0, 0}, {1, 0}, {3, 0}}},
      // The engine sees the line end after a final anchor, and the match takes it along.
      {"anchor at the end sees the line end", "c$", false, "abc\r\n", {{2, 3}}},
      // A file's last line may end without a line end: the anchor stands at its end all the same.
      {"anchor at the end of a last line without a line end", "c$", false, "abc", {{2, 1}}},
      {"lone anchor, every match: once per line", "$", false, "abc\r\n", {{3, 2}}},
      {"lone anchor on a last line without a line end", "$", false, "abc", {{3, 0}}},
      {"empty last line without a line end", "^$", false, "", {{0, 0}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(regexp.Compile(c.key, nullptr, CRegexpDll::kCaseSensitive)) << c.name;
    GrepLineMatcher m(c.key, &regexp, true, false, c.outputLine);
    EXPECT_EQ(Hits(m, c.line), c.hits) << c.name;
  }
}

struct BlockHit {
  int64_t line;
  std::string lineText;
  int offset;
  bool operator==(const BlockHit&) const = default;
};

// What the search gives over the whole text, each with the text of its line.
std::vector<std::pair<GrepBlockHit, std::string>> RunBlockSearch(GrepBlockSearch& search, std::string_view text) {
  search.Begin(text.data(), static_cast<int64_t>(text.size()));
  std::vector<std::pair<GrepBlockHit, std::string>> found;
  GrepBlockHit hit;
  while (search.Next(hit))
    found.emplace_back(hit, text.substr(static_cast<size_t>(hit.lineStart), static_cast<size_t>(hit.lineLength)));
  return found;
}

std::vector<BlockHit> BlockHits(std::string_view key, bool outputLine, std::string_view text, bool caseSensitive = true) {
  GrepBlockSearch search(key, outputLine, caseSensitive);
  std::vector<BlockHit> hits;
  for (const auto& [hit, line] : RunBlockSearch(search, text)) hits.push_back({hit.line, line, hit.offset});
  return hits;
}

TEST(GrepBlockSearch, LinesAlignmentAndLineEnds) {
  struct Case {
    const char* name;
    std::string_view key;
    bool outputLine;
    std::string_view text;
    std::vector<BlockHit> hits;
  } cases[] = {
      {"line numbers over CR LF", "key", true, "a\r\nb key\r\nc\r\n", {{1, "b key", 2}}},
      {"LF CR and lone CR are one line end each", "k", true, "a\n\rb\rk\n", {{2, "k", 0}}},
      {"CR LF CR LF is two", "k", true, "\r\n\r\nk", {{2, "k", 0}}},
      {"LF LF is two", "k", true, "\n\nk", {{2, "k", 0}}},
      {"a hit on a trail byte is none", "a", true, "\x88\x61\r\nxa\r\n", {{1, "xa", 1}}},
      {"output lines: one hit per line", "ab", true, "ab ab\r\nab", {{0, "ab ab", 0}, {1, "ab", 0}}},
      {"matched text: every hit", "ab", false, "ab ab\r\n", {{0, "ab ab", 0}, {0, "ab ab", 3}}},
      {"kanji key", "漢"_sj, false, "か漢\r\n漢"_sj, {{0, "か漢"_sj, 2}, {1, "漢"_sj, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockHits(c.key, c.outputLine, c.text), c.hits) << c.name;
}

TEST(GrepBlockSearch, WithoutCaseFoldsOnlyOneByteLetters) {
  struct Case {
    const char* name;
    std::string_view key;
    std::string_view text;
    std::vector<BlockHit> hits;
  } cases[] = {
      {"letters of either case", "Key", "a kEY\r\nKEY", {{0, "a kEY", 2}, {1, "KEY", 0}}},
      {"digits and marks as they are", "a1@", "A1@ A1`", {{0, "A1@ A1`", 0}}},
      // 0x8861 and 0x8841 are two kanji whose trail bytes are "a" and "A": never the same.
      {"a kanji's trail byte is no letter", "\x88\x61", "\x88\x41\x88\x61", {{0, "\x88\x41\x88\x61", 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockHits(c.key, false, c.text, false), c.hits) << c.name;
}

TEST(GrepBlockSearch, SuitsOnlyWholeKeysWithoutLineEnds) {
  EXPECT_TRUE(GrepBlockSearch::Suits("abc"));
  EXPECT_TRUE(GrepBlockSearch::Suits("漢字"_sj));
  EXPECT_FALSE(GrepBlockSearch::Suits(""));
  EXPECT_FALSE(GrepBlockSearch::Suits("a\r\n"));
  EXPECT_FALSE(GrepBlockSearch::Suits("a\x88"));
}

// The block search and the line matcher over the same random Shift-JIS text find the same hits,
// with and without case.
TEST(GrepBlockSearch, AgreesWithTheLineMatcher) {
  std::mt19937 rng(7);
  const std::string_view pieces[] = {"a", "b", "A", "\r", "\n", "\x88\x61", "\x88\x41", "\x88\x62", "ab", " "};
  const std::string_view keys[] = {"a", "ab", "\x88\x61", "bA", "\x61\x88\x61", "A\x88\x41"};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    for (const std::string_view key : keys) {
      for (const int flags : {0, 1, 2, 3}) {
        const bool outputLine = flags & 1;
        const bool caseSensitive = flags & 2;
        std::vector<BlockHit> expected;
        GrepLineMatcher m(key, nullptr, caseSensitive, false, outputLine);
        int pos = 0;
        int64_t line = 0;
        while (pos < static_cast<int>(text.size())) {
          int end = pos;
          while (end < static_cast<int>(text.size()) && text[end] != '\r' && text[end] != '\n') ++end;
          int next = end;
          if (next < static_cast<int>(text.size())) {
            next += next + 1 < static_cast<int>(text.size()) && (text[next + 1] == '\r' || text[next + 1] == '\n') &&
                            text[next + 1] != text[next]
                        ? 2
                        : 1;
          }
          std::vector<GrepHit> hits;
          m.FindHits(text.data() + pos, next - pos, end - pos, hits);
          for (const GrepHit& h : hits) expected.push_back({line, text.substr(pos, end - pos), h.offset});
          ++line;
          pos = next;
        }
        EXPECT_EQ(BlockHits(key, outputLine, text, caseSensitive), expected) << "round " << round << " key " << key;
        EXPECT_EQ(CountLineEnds(text.data(), static_cast<int64_t>(text.size())),
                  line - (text.empty() || text.back() == '\r' || text.back() == '\n' ? 0 : 1))
            << round;
      }
    }
  }
}


// Line ends counted as the file reader pairs them, one byte at a time, and where the line after
// the last of them starts.
int64_t WalkLineEnds(std::string_view text, size_t* pLineStart = nullptr) {
  int64_t count = 0;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    ++count;
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != text[i]) ++i;
    lineStart = i + 1;
  }
  if (pLineStart) *pLineStart = lineStart;
  return count;
}

// Texts of some hundred bytes, where the counting goes sixty-four bytes a step: sparse line ends of
// every kind, runs of them, and pairs across a step's end, at every offset from the step; the
// count, the line each hit is on and where that line starts agree with a walk of the bytes, for
// the hits and for the lines that hold the key.
TEST(GrepBlockSearch, CountsLineEndsOverLongTexts) {
  std::mt19937 rng(64);
  const std::string_view ends[] = {"\r\n", "\r\n", "\n", "\r", "\n\r", "\r\n\r\n", "\r\r", "\n\n", "\r\n\r"};
  for (int round = 0; round < 3000; ++round) {
    std::string text(rng() % 64, 'x');
    const int lines = static_cast<int>(rng() % 12);
    const unsigned sparse = rng() % 3;  // 0: dense runs of line ends
    for (int i = 0; i < lines; ++i) {
      text += ends[rng() % (sparse ? 4 : std::size(ends))];
      text += std::string(sparse ? rng() % 90 : rng() % 3, 'x');
      if (rng() % 3 == 0) text += "k";
    }
    const int64_t expected = WalkLineEnds(text);
    ASSERT_EQ(CountLineEnds(text.data(), static_cast<int64_t>(text.size())), expected)
        << "round " << round << " text " << ::testing::PrintToString(text);
    for (const auto find : {GrepBlockSearch::Find::kHits, GrepBlockSearch::Find::kLines}) {
      GrepBlockSearch search("k", true, true, find);
      search.Begin(text.data(), static_cast<int64_t>(text.size()));
      GrepBlockHit hit;
      while (search.Next(hit)) {
        const size_t at = text.find('k', static_cast<size_t>(hit.lineStart));
        size_t lineStart = 0;
        ASSERT_EQ(hit.line, WalkLineEnds(std::string_view(text).substr(0, at), &lineStart))
            << "round " << round << " text " << ::testing::PrintToString(text);
        ASSERT_EQ(hit.lineStart, static_cast<int64_t>(lineStart))
            << "round " << round << " text " << ::testing::PrintToString(text);
      }
      ASSERT_EQ(search.CountAllLines(), expected) << round;
    }
  }
  // Long runs where every byte, or every other, is a line end: counts kept in narrow lanes must
  // be summed before they overflow.
  for (const std::string_view end : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += end;
    text += "k";
    ASSERT_EQ(CountLineEnds(text.data(), static_cast<int64_t>(text.size())), 40000) << end.size();
    GrepBlockSearch search("k", true);
    search.Begin(text.data(), static_cast<int64_t>(text.size()));
    GrepBlockHit hit;
    ASSERT_TRUE(search.Next(hit));
    EXPECT_EQ(hit.line, 40000);
    EXPECT_EQ(hit.lineStart, static_cast<int64_t>(text.size()) - 1);
  }
}

struct BlockLine {
  int64_t line;
  std::string text;
  int endLength;
  bool operator==(const BlockLine&) const = default;
};

std::vector<BlockLine> BlockLines(std::string_view key, std::string_view text, bool caseSensitive = true) {
  GrepBlockSearch search(key, true, caseSensitive, GrepBlockSearch::Find::kLines);
  std::vector<BlockLine> lines;
  for (const auto& [hit, line] : RunBlockSearch(search, text)) lines.push_back({hit.line, line, hit.endLength});
  return lines;
}


TEST(GrepBlockSearch, LinesThatHoldTheKey) {
  struct Case {
    const char* name;
    std::string_view key;
    bool caseSensitive;
    std::string_view text;
    std::vector<BlockLine> lines;
  } cases[] = {
      {"each line once, however often it holds the key", "ab", true, "ab ab\r\nx\r\nab", {{0, "ab ab", 2}, {2, "ab", 0}}},
      {"every line for an empty key, line ends paired as the reader pairs them", "", true, "a\n\rb\r\rc\r\n",
       {{0, "a", 2}, {1, "b", 1}, {2, "", 1}, {3, "c", 2}}},
      {"an empty key in an empty block gives nothing", "", true, "", {}},
      // The line matcher decides what is a hit: a line is given where the bytes stand anywhere.
      {"the key's bytes on a trail byte still give the line", "a", true, "\x88\x61\r\nb", {{0, "\x88\x61", 2}}},
      {"without case, letters of either case", "Ab", false, "x\r\naB\r\n", {{1, "aB", 2}}},
      {"with case, only as written", "Ab", true, "x\r\naB\r\n", {}},
      {"line numbers go on after a given line", "k", true, "k\r\n\r\nk\n", {{0, "k", 2}, {2, "k", 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockLines(c.key, c.text, c.caseSensitive), c.lines) << c.name;
}

// Whether the key's bytes stand anywhere in the line; without case a letter that is a character of
// the key on its own also takes its other case (a kanji's trail byte is compared as it is).
bool HoldsKey(std::string_view line, std::string_view key, bool caseSensitive) {
  if (key.empty()) return true;
  std::vector<bool> folds(key.size(), false);
  for (size_t i = 0; i < key.size(); ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c >= 0x81 && (c <= 0x9F || (c >= 0xE0 && c <= 0xFC))) {
      ++i;
    } else {
      folds[i] = !caseSensitive && std::isalpha(c);
    }
  }
  for (size_t at = 0; at + key.size() <= line.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < key.size() && same; ++i) {
      const auto a = static_cast<unsigned char>(line[at + i]), b = static_cast<unsigned char>(key[i]);
      same = folds[i] ? std::tolower(a) == std::tolower(b) && std::isalpha(a) : a == b;
    }
    if (same) return true;
  }
  return false;
}

// Over random Shift-JIS text the lines given are the reader's lines that hold the key's bytes (all
// of them for an empty key), with their line ends, and the count of line ends comes out whole.
TEST(GrepBlockSearch, LinesAgreeWithTheReadersLines) {
  std::mt19937 rng(11);
  const std::string_view pieces[] = {"a", "b", "A", "\r", "\n", "\x88\x61", "\x88\x41", "ab", " "};
  const std::string_view keys[] = {"", "a", "ab", "\x88\x61", "bA"};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    for (const std::string_view key : keys) {
      for (const bool caseSensitive : {false, true}) {
        std::vector<BlockLine> expected;
        int pos = 0;
        int64_t line = 0;
        const int size = static_cast<int>(text.size());
        while (pos < size) {
          int end = pos;
          while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
          int next = end;
          if (next < size) next += next + 1 < size && (text[next + 1] == '\r' || text[next + 1] == '\n') && text[next + 1] != text[next] ? 2 : 1;
          const std::string lineText = text.substr(pos, end - pos);
          if (HoldsKey(lineText, key, caseSensitive)) expected.push_back({line, lineText, next - end});
          ++line;
          pos = next;
        }
        EXPECT_EQ(BlockLines(key, text, caseSensitive), expected) << "round " << round << " key " << key;
        GrepBlockSearch search(key, true, caseSensitive, GrepBlockSearch::Find::kLines);
        search.Begin(text.data(), static_cast<int64_t>(text.size()));
        GrepBlockHit hit;
        while (search.Next(hit)) {
        }
        EXPECT_EQ(search.CountAllLines(), CountLineEnds(text.data(), static_cast<int64_t>(text.size()))) << round;
      }
    }
  }
}

}  // namespace
