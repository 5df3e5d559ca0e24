/*
 * Tests the reader of tags files. ScanTagsLine splits one tab-separated line into a name, a file,
 * a line number, a kind and the first word of the remark. TagsFolders and TagsBaseDepth list the
 * folders from a document's folder up to the root. FindTagsDirect and FindTagsByKeyword read the
 * tags file in each of those folders. The direct search stops at the nearest file that names the
 * tag, while the keyword search fills a CTagCandidateList from every level and gives each hit its
 * depth. TagsTreeTest builds a temporary a/b/c/x.c tree and writes tags files wherever a test
 * wants them, and TagKindName maps a kind letter to a word according to the file's extension.
 */
#include "editor/view/search/tags_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/foundation/ui/tag_candidate_list.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

// One candidate held as plain values, so that a whole list compares with == against an expected
// vector. kind holds the kind letter as an int, and depth holds the level of the tags file's
// folder above the document's.
struct Candidate {
  std::string keyword;
  std::string file;
  int line;
  int kind;
  std::string note;
  int depth;
  bool operator==(const Candidate&) const = default;
};

// Collects the entries by calling GetAt with rising indexes until it returns false. Each text
// field is read through its own 260-byte buffer.
std::vector<Candidate> Candidates(const CTagCandidateList& list) {
  std::vector<Candidate> out;
  char keyword[260], file[260], note[260];
  int line = 0, kind = 0, depth = 0;
  for (int i = 0; list.GetAt(i, keyword, file, &line, &kind, note, &depth); ++i) {
    out.push_back({keyword, file, line, kind, note, depth});
  }
  return out;
}

// Only the names, in the order the list holds them, for the tests that check which tags a mode
// finds.
std::vector<std::string> Keywords(const CTagCandidateList& list) {
  std::vector<std::string> out;
  for (const Candidate& c : Candidates(list)) out.push_back(c.keyword);
  return out;
}

// A line counts only when it has a name, a file, a positive line number that fits an int, then ;"
// and a tab with a kind letter. Only the first word of the remark is kept, so "class:A extra"
// gives "class:A".
TEST(TagsLineTest, OnlyLinesWithNameFileLineAndKindAreUsed) {
  struct Case {
    const char* name;
    std::string text;
    bool used;
    int line = 0;
    std::string kind = {};
    std::string remark = {};
  };
  // A name may not start with a blank, a control byte or a byte from 0x80, but a leading " is
  // accepted. 2147483648 is INT_MAX + 1, so it is refused rather than wrapped, and 0 and negative
  // numbers are refused as well.
  const Case cases[] = {
      {"a full line", "main\tsrc/main.c\t12;\"\tf\ttyperef:int", true, 12, "f", "typeref:int"},
      {"no remark", "N\ta.c\t3;\"\tv", true, 3, "v", ""},
      {"a remark is its first word", "N\ta.c\t3;\"\tm\tclass:A extra", true, 3, "m", "class:A"},
      {"line number 0", "N\ta.c\t0;\"\tf", false},
      {"a negative line", "N\ta.c\t-4;\"\tf", false},
      {"a line number too big for an int", "N\ta.c\t2147483648;\"\tf", false},
      {"no kind field", "N\ta.c\t7;\"", false},
      {"no ;\" after the number", "N\ta.c\t7\tf", false},
      {"no line number", "N\ta.c\t;\"\tf", false},
      {"a search pattern instead of a number", "N\ta.c\t/^int N;$/;\"\tv", false},
      {"no file", "N", false},
      {"a pseudo-tag", "!_TAG_FILE_SORTED\t1\t/0=unsorted/", false},
      {"an empty line", "", false},
      {"a leading blank", " N\ta.c\t1;\"\tf", false},
      {"a leading control byte", "\x01N\ta.c\t1;\"\tf", false},
      {"a leading byte from 0x80", "\x82\xa0\ta.c\t1;\"\tf", false},
      {"a name starting with \" is above !", "\"q\ta.c\t1;\"\tf", true, 1, "f", ""},
      // A NUL ends the line, as it ends the C string the tags programs write.
      {"a NUL where the kind starts", std::string("n\ts\t5;\"\0", 8), false},
      {"a NUL in place of the kind", std::string("n\ts\t5;\"\t\0f", 10), false},
      {"a NUL after the kind's letter", std::string("N\ta.c\t3;\"\tf\0x\tnote", 18), true, 3, "f", ""},
      {"a NUL in the name", std::string("a\0b\ta.c\t1;\"\tf", 13), false},
  };
  // The fields are checked only for used lines. The name and file of a used line are checked once,
  // after the loop.
  for (const Case& c : cases) {
    TagsLine line;
    ASSERT_EQ(ScanTagsLine(c.text, &line), c.used) << c.name;
    if (!c.used) continue;
    EXPECT_EQ(line.line, c.line) << c.name;
    EXPECT_EQ(line.kind, c.kind) << c.name;
    EXPECT_EQ(line.remark, c.remark) << c.name;
  }
  TagsLine line;
  ASSERT_TRUE(ScanTagsLine("main\tsrc/main.c\t12;\"\tf", &line));
  EXPECT_EQ(line.name, "main");
  EXPECT_EQ(line.file, "src/main.c");
}

// The document's path is cut at each '/' from the last one back to the first, and each folder
// keeps its slash. /a/b/c/x.c gives four folders ending in the root, and a name with no slash
// gives none.
TEST(TagsFoldersTest, EveryFolderFromTheDocumentsUpToTheRootCutAtSlashes) {
  EXPECT_EQ(TagsFolders("/a/b/c/x.c"), (std::vector<std::string>{"/a/b/c/", "/a/b/", "/a/", "/"}));
  EXPECT_EQ(TagsFolders("/x.c"), (std::vector<std::string>{"/"}));
  EXPECT_TRUE(TagsFolders("x.c").empty());
  // A trail byte equal to "\" is no separator, nor is "\" itself.
  EXPECT_EQ(TagsFolders("/表/a\\b.c"_sj), (std::vector<std::string>{"/表/"_sj, "/"}));
  // The path has 140 levels of /d. TagsBaseDepth reports 130 and TagsFolders returns 131 folders,
  // so the walk covers the document's folder and at most 130 above it, not the path's full depth.
  std::string deep;
  for (int i = 0; i < 140; ++i) deep += "/d";
  deep += "/x.c";
  EXPECT_EQ(TagsBaseDepth(deep), 130);
  EXPECT_EQ(TagsFolders(deep).size(), 131u) << "at most 131 files";
  EXPECT_EQ(TagsBaseDepth("/a/b/c/x.c"), 3);
}

// A tree a/b/c/x.c with tags files where a test puts them.
class TagsTreeTest : public testing::Test {
 protected:
  // Root ends in '/' so that a relative folder such as "a/" joins directly. An empty folder means
  // the root itself.
  std::string Root() const { return dir.path().string() + "/"; }
  std::string Doc() const { return Root() + "a/b/c/x.c"; }
  // The folder must be empty or end in '/', because "tags" is appended to it as it is.
  void Tags(const std::string& folder, const std::string& text) const { dir.Write(folder + "tags", text); }
  // The depth of a folder of the tree (relative to the root) above the document's.
  static int Depth(const std::string& folder) {
    return folder == "a/b/c/" ? 0 : folder == "a/b/" ? 1 : folder == "a/" ? 2 : 3;
  }

  ScopedTempDir dir;
};

// The walk goes up from a/b/c, which has no tags file. a/b names only "other", so a/ at depth 2 is
// the first hit and the root's far.c is never reached. A relative file resolves against the tags
// file's folder, and an absolute one is kept as it is.
TEST_F(TagsTreeTest, DirectSearchStopsAtTheNearestFileThatNamesTheTag) {
  dir.Write("a/b/c/x.c", "");
  Tags("a/b/", "!_TAG_FILE_FORMAT\t2\t/extended format/\nother\to.c\t1;\"\tf\n");
  Tags("a/", "func\tsub/y.cpp\t40;\"\tf\nfunc\t/abs/z.c\t41;\"\tp\n");
  Tags("", "func\tfar.c\t50;\"\tf\n");

  DirectTagHits hits;
  ASSERT_TRUE(FindTagsDirect(Doc(), "func", &hits));
  EXPECT_EQ(hits.depth, 2);
  EXPECT_EQ(hits.folder, Root() + "a/");
  ASSERT_EQ(hits.entries.size(), 2u);
  EXPECT_EQ(TagEntryPath(hits.folder, hits.entries[0].file), Root() + "a/sub/y.cpp") << "relative: the tags file's folder";
  EXPECT_EQ(hits.entries[0].line, 40);
  EXPECT_EQ(hits.entries[0].kind, 'f');
  EXPECT_EQ(TagEntryPath(hits.folder, hits.entries[1].file), "/abs/z.c") << "absolute as it is";

  // The name must match whole and byte for byte, so "fun" and "FUNC" miss at every level.
  EXPECT_FALSE(FindTagsDirect(Doc(), "fun", &hits)) << "names compare whole";
  EXPECT_FALSE(FindTagsDirect(Doc(), "FUNC", &hits)) << "and by bytes";
}

// Hits are the run of consecutive lines with the name. The "g" line ends the run, so late.c is
// never returned even though its name matches.
TEST_F(TagsTreeTest, DirectSearchTakesTheRunOfHitsOnlyAndPassesOverNamesWithoutAForm) {
  Tags("a/b/c/",
       "f\ta.c\t1;\"\tf\n"
       "f\t\xff.c\t2;\"\tf\n"  // no Shift-JIS form: passed over, the run goes on
       "f\t\xe8\xa1\xa8.c\t3;\"\tf\n"
       "g\tg.c\t4;\"\tf\n"
       "f\tlate.c\t5;\"\tf\n");
  DirectTagHits hits;
  ASSERT_TRUE(FindTagsDirect(Doc(), "f", &hits));
  EXPECT_EQ(hits.depth, 0);
  // Two entries rather than four: the line with the unconvertible file name is dropped, and late.c
  // lies past the end of the run.
  ASSERT_EQ(hits.entries.size(), 2u);
  EXPECT_EQ(hits.entries[0].file, "a.c");
  // The third line's file name arrives converted, compared here against the _sj literal.
  EXPECT_EQ(hits.entries[1].file, "表.c"_sj) << "the host name in Shift-JIS";
}

// A folder named tags cannot be read as a file, so the search moves on up to a/. A document under
// a folder that does not exist finds nothing.
TEST_F(TagsTreeTest, AMissingOrUnreadableTagsFileIsSkipped) {
  std::filesystem::create_directories(dir.path() / "a/b/c/tags");  // a folder named tags
  Tags("a/", "h\th.c\t9;\"\td\n");
  DirectTagHits hits;
  ASSERT_TRUE(FindTagsDirect(Doc(), "h", &hits));
  EXPECT_EQ(hits.depth, 2);
  EXPECT_FALSE(FindTagsDirect(Root() + "nowhere/x.c", "zzz", &hits));
}

// With both flags false this is a byte-prefix search, so "nameless" matches "name" too. Each entry
// carries its remark as the note, empty when the line has no remark, and the depth of its tags
// file.
TEST_F(TagsTreeTest, KeywordSearchListsEveryLevelWithItsDepth) {
  Tags("a/b/c/", "name\tnear.c\t1;\"\tf\tnote\n");
  Tags("a/", "name\tfar.c\t2;\"\tv\nnameless\tfar2.c\t3;\"\tf\n");
  CTagCandidateList list(100);
  FindTagsByKeyword(Doc(), "name", false, false, list);
  EXPECT_EQ(Candidates(list), (std::vector<Candidate>{{"name", "near.c", 1, 'f', "note", 0},
                                                      {"name", "far.c", 2, 'v', "", 2},
                                                      {"nameless", "far2.c", 3, 'f', "", 2}}));
  // The same list is reused. GetCount is 0 afterwards, so the earlier three entries do not survive
  // the new search.
  FindTagsByKeyword(Doc(), "", false, false, list);
  EXPECT_EQ(list.GetCount(), 0) << "an empty keyword finds nothing";
}

TEST_F(TagsTreeTest, KeywordModes) {
  // Not sorted on purpose: the byte-prefix mode stops at the first name past the keyword.
  Tags("a/b/c/",
       "abc\ta.c\t1;\"\tf\n"
       "Abd\ta.c\t2;\"\tf\n"
       "b\ta.c\t3;\"\tf\n"
       "abz\ta.c\t4;\"\tf\n"
       "xab\ta.c\t5;\"\tf\n"
       "x\x83\x41\ta.c\t6;\"\tf\n");  // "xア": its trail byte is "A"
  struct Case {
    const char* name;
    const char* keyword;
    bool ignoreCase;
    bool anywhere;
    std::vector<std::string> found;
  };
  // Results come in byte order of name, for example Abd before abc, and not in file order. Prefix
  // search by bytes stops at "b", but without case it reads on, so abz after "b" is still found.
  const Case cases[] = {
      {"prefix, bytes: stops at b", "ab", false, false, {"abc"}},
      {"prefix, no case: reads on", "ab", true, false, {"Abd", "abc", "abz"}},
      {"anywhere, bytes", "ab", false, true, {"abc", "abz", "xab"}},
      {"anywhere, no case", "AB", true, true, {"Abd", "abc", "abz", "xab"}},
      {"anywhere, no case, never inside a character", "a", true, true, {"Abd", "abc", "abz", "xab"}},
  };
  for (const Case& c : cases) {
    CTagCandidateList list(100);
    FindTagsByKeyword(Doc(), c.keyword, c.ignoreCase, c.anywhere, list);
    EXPECT_EQ(Keywords(list), c.found) << c.name;
  }
}

// 150 names, k1000 to k1149, all start with "k". A list made for 100 keeps the first 100 in order,
// k1000 to k1099, and IsDropped reports that the other 50 were lost.
TEST_F(TagsTreeTest, OneHundredFiftyHitsKeepOneHundredAndSayTheRestWasDropped) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "k" + std::to_string(1000 + i) + "\tk.c\t" + std::to_string(i + 1) + ";\"\tf\n";
  Tags("a/b/c/", text);
  CTagCandidateList list(100);
  FindTagsByKeyword(Doc(), "k", false, false, list);
  EXPECT_EQ(list.GetCount(), 100);
  EXPECT_TRUE(list.IsDropped());
  EXPECT_EQ(Keywords(list).back(), "k1099");
}

TEST_F(TagsTreeTest, TheRestOfALongLineIsNeverReadAsATag) {
  // Each search reads a piece of the line; what follows the piece looks like a tag of its own.
  const std::string bogus = "bogus\tb.c\t5;\"\tf\n";
  // kDirectTagsPiece and kKeywordTagsPiece are how much of a line each search reads. Padding with
  // x puts the bogus text exactly at the end of the piece, and padding with y fills the line to
  // 3000 bytes.
  for (const int piece : {kDirectTagsPiece, kKeywordTagsPiece}) {
    std::string line = "real\tr.c\t1;\"\tf\t";
    // Each piece must be longer than the 15-byte start of the line, and short enough that the line
    // stays under 3000 bytes, because both subtractions are size_t.
    line += std::string(static_cast<size_t>(piece) - line.size(), 'x');
    line += bogus;
    line += std::string(3000 - line.size(), 'y') + "\n";
    // The tail line follows the long one, so finding it shows the reader skips ahead to the real
    // newline.
    Tags("a/b/c/", line + "tail\tn.c\t2;\"\tf\n");
    DirectTagHits hits;
    EXPECT_FALSE(FindTagsDirect(Doc(), "bogus", &hits)) << piece;
    ASSERT_TRUE(FindTagsDirect(Doc(), "real", &hits)) << "the first piece is a line";
    EXPECT_TRUE(FindTagsDirect(Doc(), "tail", &hits)) << "the line after it is read";
    CTagCandidateList list(100);
    // In anywhere mode, "bog" would match bogus if the rest of the line were read as a line of its
    // own.
    FindTagsByKeyword(Doc(), "bog", false, true, list);
    EXPECT_EQ(list.GetCount(), 0) << piece;
    FindTagsByKeyword(Doc(), "tail", false, false, list);
    EXPECT_EQ(list.GetCount(), 1) << piece;
  }
}

TEST_F(TagsTreeTest, ALineLongerThanItsPieceAcrossReadBlocksStillLosesItsRest) {
  // Lines that straddle the reader's blocks, one far longer than a block.
  std::string text;
  // 2000 short lines come first, so the long line starts deep in the file and crosses several of
  // the reader's block ends.
  for (int i = 0; i < 2000; ++i) text += "t" + std::to_string(i) + "\tt.c\t" + std::to_string(i + 1) + ";\"\tf\n";
  // The huge line runs to 200000 bytes and ends with text shaped like a tag. Its own name does not
  // start with t.
  text += "huge\th.c\t1;\"\tf\t" + std::string(200000, 'z') + "\tbogus\tb.c\t5;\"\tf\n";
  text += "t1999x\tt.c\t7;\"\tf\n";
  Tags("a/b/c/", text);
  CTagCandidateList list(5000);
  FindTagsByKeyword(Doc(), "t", false, false, list);
  // 2001 is the 2000 t lines plus t1999x. The huge line does not match, and the bogus text is
  // never read.
  EXPECT_EQ(list.GetCount(), 2001);
  DirectTagHits hits;
  EXPECT_FALSE(FindTagsDirect(Doc(), "bogus", &hits));
  ASSERT_TRUE(FindTagsDirect(Doc(), "t1999x", &hits));
  EXPECT_EQ(hits.entries[0].line, 7);
}

TEST_F(TagsTreeTest, KeywordSearchPassesOverFilesACandidateCannotHold) {
  // The first file name is 300 f plus .c, too long for a candidate, so that line is skipped and
  // only short.c is listed.
  Tags("a/b/c/", "k\t" + std::string(300, 'f') + ".c\t1;\"\tf\nk\tshort.c\t2;\"\tf\n");
  CTagCandidateList list(100);
  FindTagsByKeyword(Doc(), "k", false, false, list);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(Candidates(list)[0].file, "short.c");
}

// The kind is looked up by the file's extension, compared without case, and then by the letter,
// compared with case. A name with no extension counts as C, a dot before the last slash is no
// extension, and an empty extension after a final dot matches no row. For a.s with m, the table's
// first matching row gives "macro".
TEST(TagKindNameTest, ByExtensionWithoutCaseAndByLetterWithCase) {
  struct Case {
    const char* name;
    const char* file;
    int letter;
    const char* kind;
  };
  const Case cases[] = {
      {"c function", "a/x.c", 'f', "function"},
      {"C++ shares the C names", "x.cpp", 'c', "class"},
      {"the extension without case", "X.HPP", 's', "struct"},
      {"no extension is c", "Makefile", 'd', "macro"},
      {"a dot in a folder is not an extension", "v1.2/README", 'm', "member"},
      {"an empty extension is none of the table's", "x.", 'f', ""},
      {"letters with case: sql P", "q.sql", 'P', "package"},
      {"letters with case: sql p", "q.sql", 'p', "procedure"},
      {"ruby F", "r.rb", 'F', "singleton method"},
      {"fortran block data", "m.f90", 'b', "block data"},
      {"a letter the row lacks", "x.c", 'z', ""},
      {"an extension no row has", "x.txt", 'f', ""},
      {"the first row decides", "a.s", 'm', "macro"},
  };
  for (const Case& c : cases) EXPECT_EQ(TagKindName(c.file, c.letter), c.kind) << c.name;
}

}  // namespace
