/*
 * Checks the line list's three edits (DeleteRange, InsertText and ReplaceData) on tables of cases,
 * then on bookmarks, modified flags and positions that name nothing. Each table case runs twice:
 * once on lines as loaded and once on lines given spare room. A seeded random run compares every
 * edit with the same splice done on one plain string (Model), which restates the position rules on
 * its own. Allocation failures go through CMemory's realloc hook and progress through the job UI
 * hook; each hook reaches its counters through globals set and reset around an edit. ExpectSound
 * checks the links, counts, line ends and the cursor after each edit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/job_progress.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/foundation/text/doc_text.h"

namespace {

// The same lines after an edit of each: every block has room to spare, so that edits within a
// line happen in place.
void LoadRoomy(CDocLineMgr& mgr, const std::string& text) {
  LoadDocText(mgr, text);
  for (int i = 0; i < mgr.GetLineCount(); ++i) {
    // The byte inserted and then deleted at column 0 leaves each line's text as loaded.
    // ClearModifiedFlags then drops the flags these two edits set, so a case's modified checks see
    // only its own edit.
    mgr.InsertText(i, 0, "x", 1, nullptr, nullptr, nullptr);
    mgr.DeleteRange(i, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  mgr.ClearModifiedFlags();
}

std::vector<std::string> Lines(const CDocLineMgr& mgr) {
  std::vector<std::string> v;
  // Walks the next links from the head, so the result shows the list as it is linked, not as an
  // indexed lookup would find it. Each entry holds the line's bytes with its line end.
  for (const CDocLine* line = mgr.GetFirstLine(); line; line = line->m_pNext) {
    int len = 0;
    const char* p = line->GetText(&len);
    v.emplace_back(p ? p : "", len);
  }
  return v;
}

// Flags of every line: what an edit that changes nothing must leave alone.
std::vector<uint32_t> Flags(const CDocLineMgr& mgr) {
  std::vector<uint32_t> v;
  for (const CDocLine* line = mgr.GetFirstLine(); line; line = line->m_pNext) v.push_back(line->m_nFlags);
  return v;
}

// The list is linked both ways, counted right, and each line holds its own line end at its end
// and none before it. The first lookup after an edit goes through the cursor the edit left (probe
// the edit's line): it must find the same line as a walk from the head.
void ExpectSound(CDocLineMgr& mgr, int probe = -1) {
  int n = 0;
  const CDocLine* prev = nullptr;
  for (const CDocLine* line = mgr.GetFirstLine(); line; prev = line, line = line->m_pNext, ++n) {
    // An ASSERT here returns from this helper only: once a link is broken the later checks in the
    // helper are skipped, and the calling test goes on.
    ASSERT_EQ(line->m_pPrev, prev) << "line " << n;
    int len = 0;
    const char* p = line->GetText(&len);
    const int eol = line->m_cLineEnd.GetLen();
    ASSERT_GE(len, eol) << "line " << n;
    // The line end the line records must be the last eol bytes of its text. For a line without a
    // line end, eol is 0 and both sides are empty.
    EXPECT_EQ(std::string(p ? p + len - eol : "", eol), line->m_cLineEnd.GetBytes()) << "line " << n;
    for (int i = 0; i < len - eol; ++i) ASSERT_TRUE(p[i] != '\r' && p[i] != '\n') << "line " << n;
    // Every line object holds at least one byte. An empty document has no line objects at all, as
    // the empty-document cases show with an empty Lines.
    EXPECT_GT(len, 0) << "an empty line object at " << n;
  }
  // After the loop, prev is the last line reached, or null for an empty document; GetLastLine must
  // give the same.
  EXPECT_EQ(prev, mgr.GetLastLine());
  EXPECT_EQ(n, mgr.GetLineCount());
  std::vector<const CDocLine*> order;
  for (const CDocLine* line = mgr.GetFirstLine(); line; line = line->m_pNext) order.push_back(line);
  for (int i : {probe, probe + 1, probe - 1, probe + 2}) {
    if (i >= 0 && i < n) {
      ASSERT_EQ(mgr.GetLine(i), order[i]) << "line " << i;
    }
  }
}

std::string Str(const CMemory& m) { return std::string(m.View()); }

// The record of a replace of the range by the text (which must outlive it).
ReplaceDataArg Arg(int lineFrom, int colFrom, int lineTo, int colTo, const std::string& ins, CMemory* deleted) {
  ReplaceDataArg a;
  a.nDelLineFrom = lineFrom;
  a.nDelColFrom = colFrom;
  a.nDelLineTo = lineTo;
  a.nDelColTo = colTo;
  a.pDeletedText = deleted;
  a.pInsText = ins.data();
  a.nInsLen = static_cast<int>(ins.size());
  return a;
}

// ---- DeleteRange -------------------------------------------------------------------------------

struct DeleteCase {
  const char* name;
  std::string text;
  int line, col, len;
  std::vector<std::string> after;
  std::string deleted;
  // The expected outputs are modTo, delFrom and delNum. The modified range is checked to start at
  // the case's own line, so that start has no field.
  int modTo, delFrom, delNum;
};

TEST(DocLineEdit, DeleteRangeCases) {
  const std::string hyo = "表"_sj;  // 0x95 0x5C: its trail byte is a backslash
  const DeleteCase cases[] = {
      {"one byte at a CR LF takes the whole line end; the next line gives its code",
       "ab\r\ncd\n", 0, 2, 1, {"abcd\n"}, "\r\n", 1, 1, 1},
      {"inside the text", "abcdef\r\n", 0, 1, 3, {"aef\r\n"}, "bcd", 0, 0, 0},
      {"up to the line end, not into it", "abc\r\nx", 0, 1, 2, {"a\r\n", "x"}, "bc", 0, 0, 0},
      {"past the text: the line end goes too (length ignored)", "abc\r\nx", 0, 1, 9, {"ax"}, "bc\r\n", 1, 1, 1},
      {"everything from 0 of a last line without line end removes it", "ab\r\ncd", 1, 0, 2, {"ab\r\n"}, "cd", 1, 1, 1},
      {"part of a last line without line end", "ab\r\ncd", 1, 1, 5, {"ab\r\n", "c"}, "d", 1, 0, 0},
      {"a last line end joins nothing and leaves code 0", "ab\r\n", 0, 1, 3, {"a"}, "b\r\n", 0, 0, 0},
      {"a column inside CR LF means its start", "ab\r\ncd\n", 0, 3, 1, {"abcd\n"}, "\r\n", 1, 1, 1},
      {"a trail byte means its character's start", "a" + hyo + "b\n", 0, 2, 2, {"ab\n"}, hyo, 0, 0, 0},
      {"an end on a trail byte keeps that character", "a" + hyo + "b\n", 0, 0, 2, {hyo + "b\n"}, "a", 0, 0, 0},
      {"zero bytes at the line end still take it", "ab\ncd\n", 0, 2, 0, {"abcd\n"}, "\n", 1, 1, 1},
  };
  // Every case runs on a plain load and on LoadRoomy's, and the trace says which, so edits done in
  // place must meet the same expectations as the others.
  for (auto load : {LoadDocText, LoadRoomy})
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (load == LoadDocText ? "" : " (in place)"));
    CDocLineMgr mgr;
    load(mgr, c.text);
    // The -9 in each output and the junk in the deleted buffer make any output the call leaves
    // unwritten, or appends to, fail its comparison.
    int modFrom = -9, modTo = -9, delFrom = -9, delNum = -9;
    CMemory deleted("junk", 4);
    ASSERT_TRUE(mgr.DeleteRange(c.line, c.col, c.len, &modFrom, &modTo, &delFrom, &delNum, &deleted));
    EXPECT_EQ(Lines(mgr), c.after);
    EXPECT_EQ(Str(deleted), c.deleted);
    EXPECT_EQ(modFrom, c.line);
    EXPECT_EQ(modTo, c.modTo);
    EXPECT_EQ(delFrom, c.delFrom);
    EXPECT_EQ(delNum, c.delNum);
    ExpectSound(mgr, c.line);
    // The edited line can be gone. When all of the second of two lines, which has no line end, is
    // deleted, GetLine gives null and there is nothing to check.
    if (mgr.GetLine(c.line)) {
      EXPECT_TRUE(mgr.GetLine(c.line)->IsModified());
    }
  }
}

TEST(DocLineEdit, DeleteRangeJoinDropsTheJoinedLinesMarks) {
  CDocLineMgr mgr;
  LoadDocText(mgr, "ab\ncd\r\nef\n");
  mgr.GetLine(1)->SetBookmark(true);
  ASSERT_TRUE(mgr.DeleteRange(0, 2, 1, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(Lines(mgr), (std::vector<std::string>{"abcd\r\n", "ef\n"}));
  EXPECT_FALSE(mgr.GetLine(0)->IsBookmarked());  // the joined line's mark went with it
  // The line that now sits after the join held ef before and was not touched by the edit.
  EXPECT_FALSE(mgr.GetLine(1)->IsModified());
}

// ---- InsertText --------------------------------------------------------------------------------

struct InsertCase {
  const char* name;
  std::string text;
  int line, col;
  std::string ins;
  std::vector<std::string> after;
  int added, endLine, endCol;
};

TEST(DocLineEdit, InsertTextCases) {
  const std::string hyo = "表"_sj;
  const InsertCase cases[] = {
      {"no line end in the middle of a line", "hello\r\n", 0, 2, "abc", {"heabcllo\r\n"}, 0, 0, 5},
      {"line ends of every kind", "ab\r\n", 0, 1, "1\n2\r3\n\r4\r\n", {"a1\n", "2\r", "3\n\r", "4\r\n", "b\r\n"}, 4, 4, 0},
      {"text that ends with a line end", "ab\n", 0, 1, "x\r\n", {"ax\r\n", "b\n"}, 1, 1, 0},
      {"at the end of a last line without line end", "ab", 0, 2, "\ncd", {"ab\n", "cd"}, 1, 1, 2},
      {"after the last line", "ab\n", 1, 0, "cd\nef", {"ab\n", "cd\n", "ef"}, 2, 2, 2},
      {"into an empty document", "", 0, 0, "xy", {"xy"}, 1, 0, 2},
      {"a line end into an empty document", "", 0, 0, "\r\n", {"\r\n"}, 1, 1, 0},
      {"a column inside CR LF means its start", "ab\r\n", 0, 3, "x", {"abx\r\n"}, 0, 0, 3},
      {"a column past the line means the line end's start", "ab\n", 0, 9, "x", {"abx\n"}, 0, 0, 3},
      {"a trail byte means its character's start", hyo + "\n", 0, 1, "x", {"x" + hyo + "\n"}, 0, 0, 1},
      {"a column after the last line means its start", "ab\n", 1, 4, "x", {"ab\n", "x"}, 1, 1, 1},
  };
  for (auto load : {LoadDocText, LoadRoomy})
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (load == LoadDocText ? "" : " (in place)"));
    CDocLineMgr mgr;
    load(mgr, c.text);
    // The -9 sentinels, as in the delete cases, catch outputs left unwritten.
    int added = -9, endLine = -9, endCol = -9;
    ASSERT_TRUE(mgr.InsertText(c.line, c.col, c.ins.data(), static_cast<int>(c.ins.size()), &added, &endLine, &endCol));
    EXPECT_EQ(Lines(mgr), c.after);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(endLine, c.endLine);
    EXPECT_EQ(endCol, c.endCol);
    ExpectSound(mgr, c.line);
    for (int i = c.line; i <= c.endLine && i < mgr.GetLineCount(); ++i) {
      EXPECT_TRUE(mgr.GetLine(i)->IsModified()) << "line " << i;
    }
  }
}

TEST(DocLineEdit, InsertedLineEndMovesTheBookmarkOnlyFromColumnZero) {
  struct Case {
    int col;
    std::vector<bool> marks;
  };
  // Inserting new CR LF at column 0 pushes the whole marked line down to index 1, and its mark
  // goes with it. At column 5 the line's head stays at index 0 with its mark, and the new line
  // that holds the tail is unmarked.
  for (const Case& c : {Case{0, {false, true, false}}, Case{5, {true, false, false}}}) {
    SCOPED_TRACE(c.col);
    CDocLineMgr mgr;
    LoadDocText(mgr, "0123456789\nnext\n");
    mgr.GetLine(0)->SetBookmark(true);
    ASSERT_TRUE(mgr.InsertText(0, c.col, "new\r\n", 5, nullptr, nullptr, nullptr));
    ASSERT_EQ(mgr.GetLineCount(), 3);
    std::vector<bool> marks;
    for (int i = 0; i < 3; ++i) marks.push_back(mgr.GetLine(i)->IsBookmarked());
    EXPECT_EQ(marks, c.marks);
  }
}

// ---- ReplaceData -------------------------------------------------------------------------------

struct ReplaceCase {
  const char* name;
  std::string text;
  int lineFrom, colFrom, lineTo, colTo;
  std::string ins;
  std::vector<std::string> after;
  std::string deleted;
  int deletedLines, insertedLines, newLine, newCol;
};

TEST(DocLineEdit, ReplaceDataCases) {
  const std::string hyo = "表"_sj;
  const ReplaceCase cases[] = {
      {"an end inside CR LF deletes the whole line end", "ab\r\ncd\n", 0, 1, 0, 3, "", {"acd\n"}, "b\r\n", 1, 0, 0, 1},
      {"empty range, no text: nothing", "ab\n", 0, 1, 0, 1, "", {"ab\n"}, "", 0, 0, 0, 1},
      {"empty range: an insertion", "ab\n", 0, 1, 0, 1, "x\ny", {"ax\n", "yb\n"}, "", 0, 1, 1, 1},
      {"no text: a deletion inside a line", "abcd\n", 0, 1, 0, 3, "", {"ad\n"}, "bc", 0, 0, 0, 1},
      {"one word for another", "say foo now\r\n", 0, 4, 0, 7, "barbaz", {"say barbaz now\r\n"}, "foo", 0, 0, 0, 10},
      {"over lines from mid line to mid line", "abc\r\ndef\nghi\n", 0, 1, 2, 1, "X", {"aXhi\n"}, "bc\r\ndef\ng", 2, 0, 0, 2},
      {"from column 0: the first line goes, the last one's rest stays", "abc\ndef\nghi\n", 0, 0, 1, 1, "",
       {"ef\n", "ghi\n"}, "abc\nd", 1, 0, 0, 0},
      {"whole lines", "abc\ndef\nghi\n", 0, 0, 2, 0, "", {"ghi\n"}, "abc\ndef\n", 2, 0, 0, 0},
      {"whole lines by their line end", "abc\ndef\nghi\n", 0, 0, 1, 4, "", {"ghi\n"}, "abc\ndef\n", 2, 0, 0, 0},
      {"to the end of a line from its middle joins the next", "abc\ndef\r\nghi\n", 0, 1, 1, 4, "",
       {"aghi\n"}, "bc\ndef\r\n", 2, 0, 0, 1},
      {"the whole document", "abc\ndef", 0, 0, 1, 3, "", {}, "abc\ndef", 2, 0, 0, 0},
      {"to the line after the last", "abc\ndef\n", 0, 2, 2, 0, "", {"ab"}, "c\ndef\n", 1, 0, 0, 2},
      {"the whole document for new text", "abc\ndef\n", 0, 0, 2, 0, "x\ny", {"x\n", "y"}, "abc\ndef\n", 2, 2, 1, 1},
      {"lines into lines", "1\n2\n3\n", 1, 0, 1, 2, "a\nb\nc\n", {"1\n", "a\n", "b\n", "c\n", "3\n"}, "2\n", 1, 3, 4, 0},
      {"text after the last line", "ab\n", 1, 0, 1, 0, "cd", {"ab\n", "cd"}, "", 0, 1, 1, 2},
      {"columns on trail bytes move to their characters' starts", hyo + hyo + hyo + "\n", 0, 1, 0, 5, "x",
       {"x" + hyo + "\n"}, hyo + hyo, 0, 0, 0, 1},
      {"a start inside CR LF means its start", "ab\r\ncd\n", 0, 3, 1, 1, "", {"abd\n"}, "\r\nc", 1, 0, 0, 2},
  };
  for (auto load : {LoadDocText, LoadRoomy})
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (load == LoadDocText ? "" : " (in place)"));
    CDocLineMgr mgr;
    load(mgr, c.text);
    CMemory deleted("junk", 4);
    ReplaceDataArg a = Arg(c.lineFrom, c.colFrom, c.lineTo, c.colTo, c.ins, &deleted);
    ASSERT_TRUE(mgr.ReplaceData(&a));
    EXPECT_EQ(Lines(mgr), c.after);
    EXPECT_EQ(Str(deleted), c.deleted);
    EXPECT_EQ(a.nDeletedLines, c.deletedLines);
    EXPECT_EQ(a.nInsertedLines, c.insertedLines);
    EXPECT_EQ(a.nNewLine, c.newLine);
    EXPECT_EQ(a.nNewCol, c.newCol);
    ExpectSound(mgr, c.lineFrom);
  }
}

TEST(DocLineEdit, ReplaceDataLeavesBookmarksWhereTheyAre) {
  CDocLineMgr mgr;
  LoadDocText(mgr, "abc\ndef\n");
  mgr.GetLine(0)->SetBookmark(true);
  const std::string ins = "new\n";
  ReplaceDataArg a = Arg(0, 0, 0, 0, ins, nullptr);
  ASSERT_TRUE(mgr.ReplaceData(&a));  // an insertion at column 0 of the marked line
  ASSERT_EQ(Lines(mgr), (std::vector<std::string>{"new\n", "abc\n", "def\n"}));
  EXPECT_TRUE(mgr.GetLine(0)->IsBookmarked());
  EXPECT_FALSE(mgr.GetLine(1)->IsBookmarked());
}

// Positions that name nothing change nothing, whatever the edit.
TEST(DocLineEdit, InvalidPositionsChangeNothing) {
  const std::string text = "abc\r\ndef\nghi";
  struct Range {
    const char* name;
    int lineFrom, colFrom, lineTo, colTo;
  };
  const Range ranges[] = {
      {"start line past the count", 4, 0, 4, 0},
      {"end line past the count", 1, 0, 4, 0},
      {"negative line", -1, 0, 0, 0},
      {"negative column", 0, -1, 0, 1},
      {"negative end column", 0, 0, 0, -1},
      {"end line before start line", 2, 0, 1, 0},
      {"end column before start column", 1, 2, 1, 1},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.name);
    CDocLineMgr mgr;
    LoadDocText(mgr, text);
    // The bookmark gives Flags a set bit, which a failing edit must also keep.
    mgr.GetLine(1)->SetBookmark(true);
    const auto flags = Flags(mgr);
    CMemory deleted("junk", 4);
    const std::string ins = "x\ny";
    ReplaceDataArg a = Arg(r.lineFrom, r.colFrom, r.lineTo, r.colTo, ins, &deleted);
    // Each range fails even though there is text to insert. The document, flags and line counts
    // stay as they were, and the buffer that held junk comes back empty.
    EXPECT_FALSE(mgr.ReplaceData(&a));
    EXPECT_EQ(DocText(mgr), text);
    EXPECT_EQ(Flags(mgr), flags);
    EXPECT_EQ(deleted.GetLength(), 0);
    EXPECT_EQ(a.nDeletedLines, 0);
    EXPECT_EQ(a.nInsertedLines, 0);
  }
  struct Point {
    const char* name;
    int line, col, len;
    bool insertToo;  // also no place to insert
  };
  // insertToo marks the points where InsertText must fail as well; for the other points only
  // DeleteRange is tried.
  const Point points[] = {
      {"line past the count", 4, 0, 1, true},
      {"line at the count (nothing to delete)", 3, 0, 1, false},
      {"negative line", -1, 0, 1, true},
      {"negative column", 0, -1, 1, true},
      {"negative length", 0, 0, -1, false},
      {"column at the end of a last line without line end", 2, 3, 1, false},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(p.name);
    CDocLineMgr mgr;
    LoadDocText(mgr, text);
    const auto flags = Flags(mgr);
    CMemory deleted("junk", 4);
    int delNum = -9;
    // The outputs given must come back as 0, and the deleted buffer empty, rather than left
    // holding the -9 and the junk put in them.
    EXPECT_FALSE(mgr.DeleteRange(p.line, p.col, p.len, nullptr, nullptr, nullptr, &delNum, &deleted));
    EXPECT_EQ(delNum, 0);
    EXPECT_EQ(deleted.GetLength(), 0);
    if (p.insertToo) {
      int added = -9;
      EXPECT_FALSE(mgr.InsertText(p.line, p.col, "x\n", 2, &added, nullptr, nullptr));
      EXPECT_EQ(added, 0);
    }
    EXPECT_EQ(DocText(mgr), text);
    EXPECT_EQ(Flags(mgr), flags);
  }
  CDocLineMgr mgr;
  LoadDocText(mgr, text);
  // Null text with a length, a negative length and a null record each fail without touching the
  // document.
  EXPECT_FALSE(mgr.InsertText(0, 0, nullptr, 2, nullptr, nullptr, nullptr));
  EXPECT_FALSE(mgr.InsertText(0, 0, "x", -1, nullptr, nullptr, nullptr));
  EXPECT_FALSE(mgr.ReplaceData(nullptr));
  EXPECT_EQ(DocText(mgr), text);
}

// ---- Random edits against a plain string -------------------------------------------------------

// The document as one string, and positions as the rules read them.
struct Model {
  std::string text;
  std::vector<int> starts;  // offset of each line
  std::vector<int> lens;    // full length of each line
  std::vector<int> eols;    // line-end length of each line

  explicit Model(CDocLineMgr& mgr) {
    // Rebuilds the list's split from Lines: each line's bytes are appended to one string, and its
    // start offset and length are recorded.
    for (const std::string& line : Lines(mgr)) {
      starts.push_back(static_cast<int>(text.size()));
      lens.push_back(static_cast<int>(line.size()));
      int eol = 0;
      // The line end is the run of CR and LF bytes at the line's end. It can be one byte or two,
      // in either order, such as the "3\n\r" line an insertion produces above.
      while (eol < static_cast<int>(line.size()) &&
             (line[line.size() - 1 - eol] == '\r' || line[line.size() - 1 - eol] == '\n')) {
        ++eol;
      }
      eols.push_back(eol);
      text += line;
    }
  }
  // A character start at or before col by a walk from the line's start.
  int Walk(int line, int col) const {
    return WholeCharsPrefixLength(text.data() + starts[line], lens[line] - eols[line], col);
  }
  int StartOffset(int line, int col) const {
    // The line after the last begins at the end of the text.
    if (line == static_cast<int>(starts.size())) return static_cast<int>(text.size());
    const int textLen = lens[line] - eols[line];
    // A column in or past the line end means the line end's start; a column inside the text falls
    // back to its character's start.
    return starts[line] + (col >= textLen ? textLen : Walk(line, col));
  }
  int EndOffset(int line, int col) const {
    if (line == static_cast<int>(starts.size())) return static_cast<int>(text.size());
    const int textLen = lens[line] - eols[line];
    // Unlike StartOffset, a column past the text takes the whole line end, while a column equal to
    // the text length stops before it. In ab CR LF, column 3 gives start+4 and column 2 gives
    // start+2.
    return starts[line] + (col > textLen ? lens[line] : Walk(line, col));
  }
  // The position of an offset: the line that holds it, or the line after the last.
  std::pair<int, int> PositionOf(int offset) const {
    for (size_t i = 0; i < starts.size(); ++i) {
      // An offset inside a line's bytes, line end included, belongs to that line.
      if (offset < starts[i] + lens[i]) return {static_cast<int>(i), offset - starts[i]};
    }
    // Past all lines, an open last line takes the offset as a column at its end: in ab, offset 2
    // is (0, 2). After ab LF, offset 3 is (1, 0), the line after the last.
    if (!starts.empty() && eols.back() == 0) return {static_cast<int>(starts.size()) - 1, offset - starts.back()};
    return {static_cast<int>(starts.size()), 0};
  }
};

std::string RandomText(std::mt19937& rng, int maxLen) {
  // The pieces mix ASCII, tabs, both line ends, byte pairs (one with the backslash trail of 表) and
  // a lone 0x81, so that columns fall on trail bytes and inside line ends.
  static const char* const pieces[] = {"a", "b", " ", "\r\n", "\n", "\x95\x5c", "\x82\xa0", "\x83\x41", "\x81", "\t"};
  std::string s;
  // n counts pieces, from 0 to maxLen, so the byte length can reach twice maxLen.
  const int n = static_cast<int>(rng() % (maxLen + 1));
  for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
  return s;
}

TEST(DocLineEdit, RandomEditsMatchTheStringModel) {
  // The fixed seed makes every round repeatable, and the trace names the round and step of a
  // failure.
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    CDocLineMgr mgr;
    LoadDocText(mgr, RandomText(rng, 30));
    for (int step = 0; step < 12; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      // The model is taken before each edit; its offsets say where the edit's bytes start and end
      // in the old text.
      const Model before(mgr);
      const int count = mgr.GetLineCount();
      const int kind = static_cast<int>(rng() % 3);
      // A line index up to count includes the line after the last, and a column up to the line's
      // length plus one reaches past the line end.
      auto randomLine = [&] { return static_cast<int>(rng() % (count + 1)); };
      auto randomCol = [&](int line) {
        return static_cast<int>(rng() % ((line < count ? before.lens[line] : 0) + 2));
      };
      const std::string ins = RandomText(rng, 6);
      const int insLen = static_cast<int>(ins.size());
      int editLine = 0;
      if (kind == 0) {
        int l0 = randomLine(), l1 = randomLine();
        if (l1 < l0) std::swap(l0, l1);
        int c0 = randomCol(l0), c1 = randomCol(l1);
        if (l0 == l1 && c1 < c0) std::swap(c0, c1);
        if (l0 == count && count > 0 && before.eols.back() == 0) continue;  // as for insertions
        const bool empty = l0 == l1 && c0 == c1;
        editLine = l0;
        const int off0 = before.StartOffset(l0, c0);
        // An empty range deletes nothing, so its end is its start, even where EndOffset would have
        // taken a line end.
        const int off1 = empty ? off0 : before.EndOffset(l1, c1);
        CMemory deleted;
        ReplaceDataArg a = Arg(l0, c0, l1, c1, ins, &deleted);
        ASSERT_TRUE(mgr.ReplaceData(&a));
        EXPECT_EQ(Str(deleted), before.text.substr(off0, off1 - off0));
        const std::string expected = before.text.substr(0, off0) + ins + before.text.substr(off1);
        ASSERT_EQ(DocText(mgr), expected);
        // The line counts the record gives must account for the whole change in the list's count.
        EXPECT_EQ(mgr.GetLineCount(), count - a.nDeletedLines + a.nInsertedLines);
        if (insLen > 0) {
          const Model after(mgr);
          // The new position is where the byte after the inserted text falls in the new text, as
          // PositionOf reads it.
          EXPECT_EQ(std::make_pair(a.nNewLine, a.nNewCol), after.PositionOf(off0 + insLen));
        }
      } else if (kind == 1) {
        const int line = randomLine();
        if (line == count && count > 0 && before.eols.back() == 0) continue;  // no line after an open last line
        const int col = randomCol(line);
        editLine = line;
        const int off = before.StartOffset(line, col);
        int added = -1, endLine = -1, endCol = -1;
        ASSERT_TRUE(mgr.InsertText(line, col, ins.data(), insLen, &added, &endLine, &endCol));
        ASSERT_EQ(DocText(mgr), before.text.substr(0, off) + ins + before.text.substr(off));
        EXPECT_EQ(mgr.GetLineCount(), count + added);
        if (insLen > 0) {
          const Model after(mgr);
          EXPECT_EQ(std::make_pair(endLine, endCol), after.PositionOf(off + insLen));
        }
      } else {
        if (count == 0) continue;
        const int line = static_cast<int>(rng() % count);
        // Every line has at least one byte (ExpectSound checks it), so the divisor is never zero
        // and col lands on one of the line's bytes, line end included.
        const int col = static_cast<int>(rng() % before.lens[line]);
        const int len = static_cast<int>(rng() % 4);
        editLine = line;
        const int off0 = before.StartOffset(line, col);
        const int textLen = before.lens[line] - before.eols[line];
        const int colStart = off0 - before.starts[line];
        const bool hasEol = before.eols[line] > 0;
        // colStart is the column after the move to a character start. With a line end, a start at
        // the line end, or a range reaching past the text, deletes through the line end; otherwise
        // the delete ends at EndOffset's character start. In abc CR LF x, column 1 with length 2
        // gives bc, and with length 9 gives bc CR LF. A last line without a line end is deleted to
        // its end once the range reaches it.
        const bool inside = hasEol ? (colStart != textLen && colStart + len <= textLen) : colStart + len < before.lens[line];
        const int off1 = inside ? before.EndOffset(line, colStart + len) : before.starts[line] + before.lens[line];
        CMemory deleted;
        ASSERT_TRUE(mgr.DeleteRange(line, col, len, nullptr, nullptr, nullptr, nullptr, &deleted));
        EXPECT_EQ(Str(deleted), before.text.substr(off0, off1 - off0));
        ASSERT_EQ(DocText(mgr), before.text.substr(0, off0) + before.text.substr(off1));
      }
      // Each step also probes around the edited line, so the cursor each edit leaves is tried as
      // well.
      ExpectSound(mgr, editLine);
    }
  }
}

// ---- Running out of memory ---------------------------------------------------------------------

// Fails the one allocation numbered g_failAt (from 0) and lets every other through, so that an
// edit that carried on after a failure would go on to finish with something missing.
int g_failAt = 0;
int g_allocations = 0;
void* FailOneRealloc(void* p, size_t n) {
  // The count goes up on every call, failed or not, so failAt numbers the calls in the order the
  // edit makes them; -1 matches none.
  if (g_allocations++ == g_failAt) return nullptr;
  return std::realloc(p, n);
}

struct Snapshot {
  std::vector<std::string> lines;
  std::vector<uint32_t> flags;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const CDocLineMgr& mgr) { return {Lines(mgr), Flags(mgr)}; }

// Each allocation an edit makes is made to fail in turn: each failure must leave the document
// exactly as it was and say false (and the user is told); the edit otherwise gives what it gives
// with memory enough.
TEST(DocLineEdit, AllocationFailureChangesNothing) {
  const std::string text = "first line\r\nsecond line\nthird\r\nfourth\n";
  const std::string ins = "new A\nnew B\r\nnew C";
  struct Edit {
    const char* name;
    bool (*run)(CDocLineMgr&, CMemory&, const std::string&);
  };
  const Edit edits[] = {
      {"replace over lines",
       [](CDocLineMgr& m, CMemory& d, const std::string& t) {
         ReplaceDataArg a = Arg(0, 3, 2, 2, t, &d);
         return m.ReplaceData(&a);
       }},
      {"replace whole lines from column 0",
       [](CDocLineMgr& m, CMemory& d, const std::string& t) {
         ReplaceDataArg a = Arg(0, 0, 2, 0, t, &d);
         return m.ReplaceData(&a);
       }},
      {"insert", [](CDocLineMgr& m, CMemory&, const std::string& t) {
         return m.InsertText(1, 3, t.data(), static_cast<int>(t.size()), nullptr, nullptr, nullptr);
       }},
      {"delete joining lines", [](CDocLineMgr& m, CMemory& d, const std::string&) {
         return m.DeleteRange(1, 2, 100, nullptr, nullptr, nullptr, nullptr, &d);
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    auto fresh = [&](CDocLineMgr& mgr) {
      LoadDocText(mgr, text);
      mgr.GetLine(1)->SetBookmark(true);
    };
    CDocLineMgr good;
    fresh(good);
    CMemory goodDeleted;
    g_allocations = 0;
    // A failAt of -1 lets every allocation through: this first run only counts how many
    // allocations the edit makes.
    g_failAt = -1;
    // The hook gives back the one it replaced. That one is put back right after the edit, so the
    // checks and the next load allocate normally.
    auto previous = CMemory::SetReallocForTesting(&FailOneRealloc);
    ASSERT_TRUE(e.run(good, goodDeleted, ins));
    CMemory::SetReallocForTesting(previous);
    const int allocations = g_allocations;
    // With at least two allocations, some failure comes after the edit has already allocated once,
    // not only at its start.
    ASSERT_GE(allocations, 2);
    for (int failAt = 0; failAt < allocations; ++failAt) {
      SCOPED_TRACE(testing::Message() << "allocation " << failAt << " fails");
      CDocLineMgr mgr;
      fresh(mgr);
      const Snapshot before = Take(mgr);
      // Captures the message boxes asked for while it lives; each failure must ask for exactly
      // one.
      MessageBoxCapture boxes;
      CMemory deleted;
      g_allocations = 0;
      g_failAt = failAt;
      previous = CMemory::SetReallocForTesting(&FailOneRealloc);
      const bool ok = e.run(mgr, deleted, ins);
      CMemory::SetReallocForTesting(previous);
      EXPECT_FALSE(ok);
      EXPECT_EQ(Take(mgr), before);
      EXPECT_EQ(deleted.GetLength(), 0);
      EXPECT_EQ(boxes.requests.size(), 1u);
      ExpectSound(mgr);
    }
  }
}

// ---- Progress of large replaces ----------------------------------------------------------------

struct ProgressLog {
  int opened = 0;
  int closed = 0;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions;
};
// The bars and the open function reach the log through this global, which ProgressUi sets and
// clears.
ProgressLog* g_log = nullptr;

class LoggingBar : public CJobProgressBar {
 public:
  // A bar's destruction counts as its close; each bar opened must be closed by the time
  // ReplaceData returns.
  ~LoggingBar() override { ++g_log->closed; }
  void SetRange(int32_t low, int32_t high) override { g_log->ranges.emplace_back(low, high); }
  void SetPos(int32_t pos) override { g_log->positions.push_back(pos); }
};

class ProgressUi {
 public:
  // Installs a job UI whose replace progress opens a LoggingBar, so the bar calls ReplaceData
  // makes land in log.
  ProgressUi() {
    g_log = &log;
    JobUi ui;
    ui.openReplaceProgress = [] {
      ++g_log->opened;
      return std::unique_ptr<CJobProgressBar>(new LoggingBar);
    };
    SetJobUi(ui);
  }
  ~ProgressUi() {
    // An empty JobUi is put back, so later tests get no bar.
    SetJobUi(JobUi{});
    g_log = nullptr;
  }
  ProgressLog log;
};

TEST(DocLineEdit, LargeReplacesShowProgress) {
  std::string doc;
  // The 3100 short lines are more than the largest case replaces.
  for (int i = 0; i < 3100; ++i) doc += "line " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    int lineTo;
    int insLen;
    bool shown;
  };
  const Case cases[] = {
      {"3001 lines", 3001, 0, true},
      {"3000 lines", 3000, 0, false},
      {"1024001 bytes", 0, 1024001, true},
      {"1024000 bytes", 0, 1024000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDocLineMgr mgr;
    LoadDocText(mgr, doc);
    // Line ends at every multiple of 1024, where the bar moves.
    std::string ins = "\n";
    while (static_cast<int>(ins.size()) < c.insLen) ins += std::string(1023, 'x') + "\n";
    // For 1024001 the loop stops at exactly 1 + 1000 × 1024 bytes, ending in an LF. For 1024000 it
    // builds the same string and the resize drops that LF. For 0 the single LF goes and the
    // replace inserts nothing.
    ins.resize(c.insLen);
    ProgressUi ui;
    CMemory deleted;
    ReplaceDataArg a = Arg(0, 1, c.lineTo, 2, ins, &deleted);
    ASSERT_TRUE(mgr.ReplaceData(&a));
    // opened counts calls to the hook, so a case under both thresholds must open no bar at all.
    EXPECT_EQ(ui.log.opened, c.shown ? 1 : 0);
    EXPECT_EQ(ui.log.closed, ui.log.opened);
    if (!c.shown) continue;
    // A single range of 0 to 100 is set, and every position must then fall inside it.
    EXPECT_EQ(ui.log.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
    ASSERT_FALSE(ui.log.positions.empty());
    EXPECT_EQ(ui.log.positions.front(), 0);
    for (int p : ui.log.positions) {
      EXPECT_GE(p, 0);
      EXPECT_LE(p, 100);
    }
    if (c.lineTo > 0) {
      // Collecting reaches the half, deleting goes on from there.
      EXPECT_GT(ui.log.positions.size(), 3000u / 32);
      // The positions from a delete-only replace never go back, and they end at 95 or more.
      EXPECT_TRUE(std::is_sorted(ui.log.positions.begin(), ui.log.positions.end()));
      EXPECT_GE(ui.log.positions.back(), 95);
    } else {
      // A large insertion is held only to reach at least 99 at some point.
      EXPECT_GE(*std::max_element(ui.log.positions.begin(), ui.log.positions.end()), 99);
    }
  }
}

// Edits keep the list's cursor where they worked, so that the next edit nearby walks no distance.
TEST(DocLineEdit, EditsKeepTheCursorNearby) {
  CDocLineMgr mgr;
  std::string doc;
  for (int i = 0; i < 100000; ++i) doc += "line\n";
  LoadDocText(mgr, doc);
  ASSERT_TRUE(mgr.DeleteRange(50000, 4, 1, nullptr, nullptr, nullptr, nullptr, nullptr));  // joins 50001
  // GetWalkSteps counts the list steps that lookups take, so its difference around one GetLine
  // measures that lookup.
  int64_t steps = mgr.GetWalkSteps();
  ASSERT_NE(mgr.GetLine(50001), nullptr);
  EXPECT_LE(mgr.GetWalkSteps() - steps, 1);
  const std::string ins = "a\nb\nc\nd\n";
  ReplaceDataArg a = Arg(40000, 0, 40002, 0, ins, nullptr);
  ASSERT_TRUE(mgr.ReplaceData(&a));
  steps = mgr.GetWalkSteps();
  ASSERT_NE(mgr.GetLine(40003), nullptr);
  EXPECT_LE(mgr.GetWalkSteps() - steps, 3);
  ExpectSound(mgr);
}

}  // namespace
