#include "editor/view/search/grep_engine.h"

#include <gtest/gtest.h>

#include <random>

#include "editor/foundation/settings/regexp_dll.h"
#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/file_reader.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

// Records what the walk tells and cancels when the given file is about to be searched.
class RecordingSink : public IGrepSink {
 public:
  void Append(std::string_view text) override { appends.emplace_back(text); }
  void Pump() override {
    if (++pumps == cancelAtPump) cancelled = true;
  }
  bool Cancelled() override {
    Pump();
    return cancelled;
  }
  bool RealTime() override { return realTime; }
  void ShowFolder(std::string_view) override {}
  void ShowFile(std::string_view text) override {
    if (text == cancelAt) cancelled = true;
    shown.emplace_back(text);
  }
  void ShowCount(int count) override { counts.push_back(count); }

  std::vector<std::string> appends;
  std::vector<std::string> shown;
  std::vector<int> counts;
  std::string cancelAt;
  int pumps = 0;
  int cancelAtPump = -1;  // the pump during which the user cancels
  bool cancelled = false;
  bool realTime = false;
};

class GrepEngineTest : public ::testing::Test {
 protected:
  GrepConditions Conditions(std::string_view key) {
    GrepConditions c;
    c.key = key;
    c.files = "*.txt";
    EXPECT_TRUE(platform::ExactPathFromHost(tree.path().string() + "/", c.folder));
    c.bSubFolder = true;
    c.bLoHiCase = true;
    return c;
  }
  std::string All() const {
    std::string all;
    for (const std::string& a : sink.appends) all += a;
    return all;
  }
  ScopedTempDir tree;
  RecordingSink sink;
};

TEST_F(GrepEngineTest, CancelAfterSomeFilesKeepsWhatWasFound) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "sub/e.txt"}) tree.Write(name, "key\r\n");
  sink.cancelAt = "c.txt";
  const GrepConditions c = Conditions("key");
  CGrepEngine engine(c, nullptr, sink);
  EXPECT_EQ(engine.GrepFolder(c.folder, 0), -1);
  // c.txt was shown when the cancel came, and the next check stopped the walk before d.txt.
  EXPECT_EQ(engine.Total(), 3);
  EXPECT_EQ(All(), c.folder + "a.txt(1,1): key\r\n" + c.folder + "b.txt(1,1): key\r\n" + c.folder +
                       "c.txt(1,1): key\r\n");
  EXPECT_EQ(std::count(sink.shown.begin(), sink.shown.end(), "d.txt"), 0);
  EXPECT_EQ(std::count(sink.shown.begin(), sink.shown.end(), "e.txt"), 0);
}

TEST_F(GrepEngineTest, LinesPumpEachButStopOnlyAtTheSixtyFourthLine) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "key key\r\n";
  tree.Write("a.txt", text);
  struct Case {
    const char* name;
    bool word;
    int code;
  } cases[] = {
      {"whole words through the line reader", true, 0},
      {"plain key through the block search", false, 0},
      {"plain key, detected Shift-JIS", false, 99},
  };
  for (const Case& t : cases) {
    // The first pump is the check before the file; the user cancels during the second line's
    // pump, and the run notices at line 64, before its hits.
    sink = RecordingSink();
    sink.cancelAtPump = 3;
    GrepConditions c = Conditions("key");
    c.bWordOnly = t.word;
    c.nCharSet = t.code;
    CGrepEngine engine(c, nullptr, sink);
    EXPECT_EQ(engine.GrepFolder(c.folder, 0), -1) << t.name;
    // Whole words write a line per word; the other modes a line per line.
    EXPECT_EQ(engine.Total(), t.word ? 126 : 63) << t.name;
    EXPECT_EQ(sink.pumps, 65) << t.name;
  }
}

TEST_F(GrepEngineTest, FolderThatCannotBeListedWritesNothing) {
  GrepConditions c = Conditions("key");
  c.folder += "missing/";
  CGrepEngine engine(c, nullptr, sink);
  EXPECT_EQ(engine.GrepFolder(c.folder, 0), 0);
  EXPECT_TRUE(sink.appends.empty());
  EXPECT_EQ(engine.Total(), 0);
}

TEST_F(GrepEngineTest, FlushRules) {
  // Twelve files of one hit each.
  for (int i = 0; i < 12; ++i) tree.Write("f" + std::to_string(10 + i) + ".txt", "key\r\n");
  struct Case {
    const char* name;
    bool realTime;
    std::vector<size_t> hitsPerAppend;
  } cases[] = {
      // Without real-time display the buffer goes once more than nine hits wait, then at the end.
      {"batched", false, {10, 2}},
      // With it, every new hit goes at once while the total is below twenty.
      {"real time", true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& t : cases) {
    sink = RecordingSink();
    sink.realTime = t.realTime;
    const GrepConditions c = Conditions("key");
    CGrepEngine engine(c, nullptr, sink);
    EXPECT_EQ(engine.GrepFolder(c.folder, 0), 0);
    std::vector<size_t> sizes;
    for (const std::string& a : sink.appends) sizes.push_back(static_cast<size_t>(std::count(a.begin(), a.end(), '\n')));
    EXPECT_EQ(sizes, t.hitsPerAppend) << t.name;
  }
}

TEST_F(GrepEngineTest, CountShownForTheFirstSixteenThenEverySixteenth) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "key\r\n";
  tree.Write("a.txt", text);
  const GrepConditions c = Conditions("key");
  CGrepEngine engine(c, nullptr, sink);
  engine.GrepFolder(c.folder, 0);
  std::vector<int> expected;
  for (int i = 1; i <= 16; ++i) expected.push_back(i);
  expected.push_back(32);
  EXPECT_EQ(sink.counts, expected);
}

TEST_F(GrepEngineTest, LargeFileOverSeveralBlocksCountsLinesAcrossThem) {
  // More than one read piece of the block search, with a CR LF pair falling on every boundary
  // somewhere in the text; the hit's line number must come out the same.
  std::string text;
  const std::string line = std::string(58, 'x') + "\r\n";
  const size_t lines = (size_t{17} << 20) / line.size() + 3;
  text.reserve(lines * line.size() + 32);
  for (size_t i = 0; i < lines; ++i) text += line;
  text += "the key\r\n";
  tree.Write("big.txt", text);
  for (const int code : {0, 99}) {
    sink = RecordingSink();
    GrepConditions c = Conditions("key");
    c.nCharSet = code;
    CGrepEngine engine(c, nullptr, sink);
    EXPECT_EQ(engine.GrepFolder(c.folder, 0), 0);
    const std::string label = code == 99 ? "  [SJIS]" : "";
    EXPECT_EQ(All(), c.folder + "big.txt(" + std::to_string(lines + 1) + ",5)" + label + ": the key\r\n") << code;
  }
}

// What the line reader and the line matcher find in a file, as the hit lines grep writes: the
// reference the block reading must agree with.
std::string LineReaderHits(const std::string& path, const GrepConditions& c, CRegexpDll* regexp) {
  CFileReader reader;
  const int used = reader.Open(path.c_str(), c.nCharSet, 0);
  const std::string label(c.nCharSet == kCodeDetect ? GrepCodeLabel(used) : std::string_view());
  GrepLineMatcher matcher(c.key, c.bRegularExp ? regexp : nullptr, c.bLoHiCase, c.bWordOnly, c.bOutputLine);
  std::string out;
  std::vector<GrepHit> hits;
  int len = 0;
  CLineEnd eol;
  int64_t lineNo = 0;
  while (const char* line = reader.ReadLine(&len, &eol)) {
    ++lineNo;
    const int textLen = len - eol.GetLen();
    matcher.FindHits(line, len, textLen, hits);
    for (const GrepHit& h : hits) {
      FormatGrepHit(out, 1, path, lineNo, h.offset + 1, label,
                    c.bOutputLine ? std::string_view(line, static_cast<size_t>(textLen))
                                  : std::string_view(line + h.offset, static_cast<size_t>(h.length)),
                    c.bOutputLine);
    }
  }
  return out;
}

// A Shift-JIS file is read in blocks and only the lines that hold what every hit holds go to the
// matcher: for regular expressions (with and without such a text, with and without case), whole
// words and plain keys the block search cannot take, over random files of every kind of line end,
// in code 0 and detected, the hits are the line reader's.
TEST_F(GrepEngineTest, BlocksFindWhatTheLineReaderFinds) {
  CRegexpDll regexp;
  ASSERT_EQ(regexp.Load(), 0) << "the library beside the test program";
  struct Mode {
    const char* key;
    bool regexp;
    bool word;
    bool caseSensitive;
  } modes[] = {
      {"ab+", true, false, true},        {"ab+", true, false, false},     {"b$", true, false, true},
      {"^a", true, false, true},         {"x*", true, false, true},        {"a|\x88\x61", true, false, true},
      {"漢+字"_sj, true, false, true},   {"(?i)ab", true, false, true},    {"a\\r", true, false, true},
      {"ab", false, true, true},         {"AB", false, true, false},       {"漢字"_sj, false, true, true},
      {"a\x88", false, false, true},
  };
  const std::string_view pieces[] = {"a", "b", "A", "B", "x", " ", "\r\n", "\n", "\r", "\n\r", "\x88\x61",
                                     "\x88\x41", "漢"_sj, "字"_sj, "ab", "\x88"};
  std::mt19937 rng(2024);
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 200);
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    tree.Write("r.txt", text);
    for (const Mode& m : modes) {
      for (const int code : {0, 99}) {
        for (const bool outputLine : {true, false}) {
          GrepConditions c = Conditions(m.key);
          c.bRegularExp = m.regexp;
          c.bWordOnly = m.word;
          c.bLoHiCase = m.caseSensitive;
          c.nCharSet = code;
          c.bOutputLine = outputLine;
          if (m.regexp) {
            ASSERT_TRUE(regexp.Compile(m.key, nullptr, m.caseSensitive ? CRegexpDll::kCaseSensitive : 0));
          }
          sink = RecordingSink();
          CGrepEngine engine(c, &regexp, sink);
          EXPECT_EQ(engine.GrepFolder(c.folder, 0), 0);
          EXPECT_EQ(All(), LineReaderHits(c.folder + "r.txt", c, &regexp))
              << "round " << round << ", key " << m.key << ", code " << code << ", output lines " << outputLine;
        }
      }
    }
  }
}

}  // namespace
