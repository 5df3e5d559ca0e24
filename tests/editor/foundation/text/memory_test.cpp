/*
 * Checks CMemory, a byte buffer for Shift-JIS text, in two groups. The first covers character
 * stepping: CharSizeAt, NextCharPos and PrevCharPos are tried on named cases, and PrevCharPos is
 * checked against the starts a NextCharPos walk finds on random bytes. The second covers buffer
 * handling: assigning and appending from the buffer's own bytes, exact growth, SetEmpty,
 * AppendRaw, ReplaceInBlock, byte and character replace-all, and refused or failed allocations.
 * The tests share only the realloc hook set through SetReallocForTesting, and every test that
 * changes it puts the old hook back before asserting.
 */
#include "editor/foundation/text/memory.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "tests/editor/foundation/message_box_capture.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/text/failing_realloc.h"

namespace {

// Copies the buffer's view into a std::string so that EXPECT_EQ compares contents and prints both
// texts on a mismatch.
std::string MemoryStr(const CMemory& m) { return std::string(m.View()); }

// A lead byte counts as one byte when it is last or when the next byte cannot trail it, as with
// 0x7F or a blank. At the length the size is 0 and NextCharPos stays put. The runs of 0x88 show
// that stepping back must pair leads from the front: in four 0x88 bytes the characters are 0-1 and
// 2-3, so the start before 4 is 2, not 3.
TEST(CMemory, CharacterStepping) {
  struct Case {
    const char* name;
    std::string_view text;
    // Byte offset into text; it may equal the length.
    int pos;
    int size;  // CharSizeAt
    int next;  // NextCharPos - start
    int prev;  // PrevCharPos(pos) - start
  };
  const Case cases[] = {
      {"ascii", "ab", 1, 1, 2, 0},
      {"lead and trail", "\x82\xA0x", 0, 2, 2, 0},
      {"after a pair", "\x82\xA0x", 2, 1, 3, 0},
      {"lead byte last", "a\x82", 1, 1, 2, 0},
      {"lead before 0x7F", "\x82\x7F", 0, 1, 1, 0},
      {"lead before a blank", "\x82 ", 0, 1, 1, 0},
      {"half-width kana", "\xB1\xB2", 0, 1, 1, 0},
      {"at the length", "ab", 2, 0, 2, 1},
      {"trail 0x5C", "\x95\x5C\\", 2, 1, 3, 0},
      {"leads pair off", "\x88\x88\x88\x88", 4, 0, 4, 2},
      {"odd run of leads", "a\x88\x88\x88", 4, 0, 4, 3},
      {"lead before a non-trail", "\x88\x88\x88\x20", 4, 0, 4, 3},
  };
  for (const Case& c : cases) {
    const char* s = c.text.data();
    const int len = static_cast<int>(c.text.size());
    EXPECT_EQ(CMemory::CharSizeAt(s, len, c.pos), c.size) << c.name;
    // Both stepping functions return pointers, so subtracting the start turns them into offsets
    // that can be compared with the table.
    EXPECT_EQ(CMemory::NextCharPos(s, len, s + c.pos) - s, c.next) << c.name;
    EXPECT_EQ(CMemory::PrevCharPos(s, len, s + c.pos) - s, c.prev) << c.name;
  }
  // At the very start there is nothing before, and PrevCharPos returns the start itself.
  EXPECT_EQ(CMemory::PrevCharPos("ab", 2, "ab"), "ab");  // at the start
}

// Stepping backwards must find the character starts that the forward walk finds.
TEST(CMemory, PrevCharPosAgreesWithTheForwardWalk) {
  // A fixed seed makes a failing round repeat with the same text.
  std::mt19937 rng(23);
  // Mixes ASCII, a byte that can also be a trail, and bytes around the edges of the lead and
  // half-width kana ranges. These are the bytes where pairing decisions change.
  const unsigned char alphabet[] = {0x41, 0x5C, 0x7F, 0x80, 0x81, 0x88, 0x9F, 0xA0, 0xB1, 0xDF, 0xE0, 0xFC, 0xFD};
  for (int round = 0; round < 2000; ++round) {
    std::string text(1 + rng() % 24, '\0');
    // One byte in three is fully random, so bytes outside the alphabet occur as well.
    for (char& c : text) c = static_cast<char>(rng() % 3 == 0 ? rng() % 256 : alphabet[rng() % sizeof alphabet]);
    const char* s = text.data();
    const int len = static_cast<int>(text.size());
    std::vector<int> starts;
    // The forward walk is the authority: every position it visits is a character start, in rising
    // order.
    for (const char* p = s; p < s + len; p = CMemory::NextCharPos(s, len, p)) starts.push_back(static_cast<int>(p - s));
    for (int pos = 1; pos <= len; ++pos) {
      int expected = 0;
      // Keeps the last start below pos; for example, with starts {0, 2, 3} and pos 3 the expected
      // start is 2.
      for (int start : starts) {
        if (start < pos) expected = start;
      }
      ASSERT_EQ(CMemory::PrevCharPos(s, len, s + pos) - s, expected) << "round " << round << " pos " << pos;
    }
  }
}

TEST(CMemory, AssignAndAppendToItself) {
  CMemory m("abc", 3);
  const CMemory& same = m;
  // Assigning a buffer to itself must keep its content rather than free it before copying.
  m = same;
  EXPECT_EQ(MemoryStr(m), "abc");
  // The source is the block being grown, so the copy must still read valid bytes after any
  // reallocation.
  m += m;
  EXPECT_EQ(MemoryStr(m), "abcabc");
  // The two bytes "bc" are read from inside the block: "abcabc" becomes "abcabcbc".
  m.Append(m.GetPtr() + 1, 2);  // bytes from its own block
  EXPECT_EQ(MemoryStr(m), "abcabcbc");
  // Bytes 3 to 5 are "abc", so assigning them from the block's own memory leaves "abc".
  m.Assign(m.GetPtr() + 3, 3);
  EXPECT_EQ(MemoryStr(m), "abc");
  // The terminator is written just past the length after every change.
  EXPECT_EQ(m.GetPtr()[m.GetLength()], '\0');
  m = 'x';
  EXPECT_EQ(MemoryStr(m), "x");
}

TEST(CMemory, EmptyBufferAndExactGrowth) {
  CMemory m;
  // A default buffer owns no block at all.
  EXPECT_EQ(m.GetPtr(), nullptr);
  EXPECT_EQ(m.GetLength(), 0);
  // Appending zero bytes still makes a block, sized for the terminator only.
  m.Append("", 0);
  ASSERT_NE(m.GetPtr(), nullptr);
  // Capacity counts the terminator, so it is length plus one.
  EXPECT_EQ(m.GetCapacity(), 1);
  EXPECT_EQ(m.GetPtr()[0], '\0');
  m.AppendString("abcd");
  // Four letters plus the terminator give exactly 5: growth adds no spare room.
  EXPECT_EQ(m.GetCapacity(), 5);
  CMemory other("abcd", 4);
  EXPECT_TRUE(CMemory::SameContent(m, other));
  other += 'e';
  // One extra byte is enough to make SameContent false.
  EXPECT_FALSE(CMemory::SameContent(m, other));
}

TEST(CMemory, SetEmptyKeepsTheBlockForWhatComesNext) {
  CMemory none;
  none.SetEmpty();
  // On a buffer without a block, SetEmpty allocates nothing.
  EXPECT_EQ(none.GetPtr(), nullptr);  // no block is made for nothing

  CMemory m("abcdefgh", 8);
  const char* block = m.GetPtr();
  m.SetEmpty();
  EXPECT_EQ(m.GetLength(), 0);
  // The block is kept and only the length drops; capacity stays 8 + 1 = 9.
  EXPECT_EQ(m.GetPtr(), block);
  EXPECT_STREQ(m.GetPtr(), "");
  EXPECT_EQ(m.GetCapacity(), 9);
  m.Append("xyz", 3);
  // Three bytes fit in the kept block, so no new block is made.
  EXPECT_EQ(m.GetPtr(), block);
  EXPECT_STREQ(m.GetPtr(), "xyz");
}

TEST(CMemory, AppendRawCopiesOnlyWhatFits) {
  CMemory m;
  // AppendRaw never allocates; with no block it does nothing.
  m.AppendRaw("ab", 2);  // no block
  EXPECT_EQ(m.GetPtr(), nullptr);
  m.AllocBuffer(4);
  m.AppendRaw("ab", 2);
  EXPECT_EQ(MemoryStr(m), "ab");
  // Two held bytes plus three would exceed the 4 asked for, so nothing is copied, not even the
  // part that fits.
  m.AppendRaw("cde", 3);  // would run past the block
  EXPECT_EQ(MemoryStr(m), "ab");
  m.AppendRaw("cd", 2);
  // 2 + 2 = 4 fills the block exactly and is accepted.
  EXPECT_EQ(MemoryStr(m), "abcd");
}

TEST(CMemory, ReplaceInBlockStaysInTheBlockOrDoesNothing) {
  CMemory m;
  // Without a block ReplaceInBlock reports failure instead of allocating.
  EXPECT_FALSE(m.ReplaceInBlock(0, 0, "x", 1));  // no block
  // Room for 8 bytes of text; every step must stay inside this block.
  m.AllocBuffer(8);
  m.Append("abcdef", 6);
  const char* block = m.GetPtr();
  struct Step {
    const char* name;
    int pos, del;
    const char* text;
    bool done;
    const char* after;
  };
  // "abcdef" with "d" replaced by "XYZ" reaches exactly 8 bytes, so one more byte is refused. A
  // position may equal the length (insertion at the end), but a position or a deletion reaching
  // past the text, or a negative length, leaves the text unchanged and returns false.
  const Step steps[] = {
      {"grow within the block", 2, 1, "XYZ", true, "abXYZdef"},
      {"one byte past the block", 0, 0, "!", false, "abXYZdef"},
      {"shrink", 1, 5, "-", true, "a-ef"},
      {"delete to the end", 2, 2, "", true, "a-"},
      {"position past the text", 3, 0, "x", false, "a-"},
      {"deletion past the text", 1, 2, "", false, "a-"},
      {"negative length", 0, -1, "", false, "a-"},
      {"insert at the end", 2, 0, "bc", true, "a-bc"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(m.ReplaceInBlock(s.pos, s.del, s.text, static_cast<int>(std::strlen(s.text))), s.done);
    EXPECT_EQ(MemoryStr(m), s.after);
    // Whether a step succeeds or is refused, the block never moves.
    EXPECT_EQ(m.GetPtr(), block);
    EXPECT_EQ(m.GetPtr()[m.GetLength()], '\0');
  }
  // Its own bytes would move under the copy.
  EXPECT_FALSE(m.ReplaceInBlock(0, 0, m.GetPtr() + 2, 1));
  EXPECT_EQ(MemoryStr(m), "a-bc");
}

TEST(CMemory, ReplaceAllBytesAndCharacters) {
  // The trail byte of "表" is 0x5C, a backslash.
  const std::string text = std::string("a\\"_sj) + "表"_sj + "\\";
  CMemory bytes(text.data(), static_cast<int>(text.size()));
  // ReplaceAllBytes matches bytes, so the 0x5C trail of the double-byte character is replaced as
  // well and the character is split.
  bytes.ReplaceAllBytes("\\", "/");
  EXPECT_EQ(MemoryStr(bytes),
            "a/\x95/"
            "/");
  CMemory chars(text.data(), static_cast<int>(text.size()));
  // ReplaceAllSjis steps by characters, so only the two real backslashes change.
  chars.ReplaceAllSjis("\\", "/");
  EXPECT_EQ(MemoryStr(chars), std::string("a/") + "表"_sj + "/");
  CMemory overlap("aaaa", 4);
  overlap.ReplaceAllBytes("aa", "aaa");  // no overlap, no rescan
  // Matches at 0 and 2 each become "aaa", giving 6 bytes; the search resumes after each match in
  // the old text and never looks into what was inserted.
  EXPECT_EQ(MemoryStr(overlap), "aaaaaa");
}

TEST(CMemory, FailedGrowthTellsTheUserAndEmptiesTheBuffer) {
  MessageBoxCapture boxes;
  CMemory m("abc", 3);
  // Swaps in an allocator that fails, and restores the old one right after the call, so that the
  // assertions and later tests use the real allocator.
  const auto previous = CMemory::SetReallocForTesting(&FailingRealloc);
  m.Append("defg", 4);
  CMemory::SetReallocForTesting(previous);
  // A failed growth drops the old content too: no block, length 0 and capacity 0.
  EXPECT_EQ(m.GetPtr(), nullptr);
  EXPECT_EQ(m.GetLength(), 0);
  EXPECT_EQ(m.GetCapacity(), 0);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "tovara");
  EXPECT_EQ(boxes.requests[0].flags, MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST);
  EXPECT_EQ(boxes.requests[0].text,
            std::string("CMemory::AllocBuffer(nNewDataLen==7)\n") + "メモリ確保に失敗しました。"_sj + "\n");
  // After the failure the buffer works again and starts from empty, so only "xy" remains.
  m.Append("xy", 2);
  EXPECT_EQ(MemoryStr(m), "xy");
}

TEST(CMemory, SizesBeyondInt32AreRefusedNotWrapped) {
  MessageBoxCapture boxes;
  CMemory m("abc", 3);
  // The length is below the int32 limit, but adding 1 for the terminator is not, so the request is
  // refused and the old block is released.
  m.AllocBuffer(static_cast<int64_t>(INT32_MAX));  // + 1 for the terminator would not fit
  EXPECT_EQ(m.GetPtr(), nullptr);
  ASSERT_EQ(boxes.requests.size(), 1u);
  // The message reports the length that was asked for, before the terminator is added.
  EXPECT_NE(boxes.requests[0].text.find("nNewDataLen==2147483647"), std::string::npos);
  // Old plus appended length past the limit: refused, never a small wrapped block.
  CMemory big("abc", 3);
  // 3 + (INT32_MAX - 1) is 2147483649. The total is checked before copying, which is why passing a
  // two-byte source with this length is harmless, and Append returns nullptr.
  EXPECT_EQ(big.Append("x", INT32_MAX - 1), nullptr);  // refused before a byte is read
  EXPECT_EQ(big.GetPtr(), nullptr);
  ASSERT_EQ(boxes.requests.size(), 2u);
  // The reported length is the full sum, not a wrapped 32-bit value.
  EXPECT_NE(boxes.requests[1].text.find("nNewDataLen==2147483649"), std::string::npos);
}

}  // namespace
