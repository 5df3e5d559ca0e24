/*
 * Checks DisplayRow's two mappings between display columns and byte offsets. CharAt turns a column
 * into the character covering it, giving its offset, its first column, its width in cells and its
 * size in bytes. ColumnOf turns a byte offset into the first column of the character holding that
 * byte. Both are compared with Walk, a reference that steps through the characters with
 * SjisCharSize. Walk expands each tab to the next multiple of the tab width, counted from column 0
 * with the indent included. A table of named rows pins the edge cases, and a seeded random test
 * compares both functions at every column and offset.
 */
#include "editor/view/pane/display_row.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/sjis_literal.h"

namespace {

// A row's characters walked one by one: first byte, first column, columns, bytes.
struct WalkedChar {
  int offset, column, cells, size;
};

// x starts at the indent. With indent 2 and tab width 4, "a" sits at column 2 and a following tab
// takes one cell, up to 4. *pnEnd receives the column just after the last character.
std::vector<WalkedChar> Walk(const DisplayRow& row, int* pnEnd) {
  std::vector<WalkedChar> chars;
  int x = row.indent;
  for (int pos = 0; pos < row.length;) {
    const int size = SjisCharSize(row.text, row.length, pos);
    // Characters other than tabs take one cell per byte, so a double-byte character spans two
    // columns.
    const int cells = row.text[pos] == '\t' ? row.tabWidth - x % row.tabWidth : size;
    chars.push_back({pos, x, cells, size});
    x += cells;
    pos += size;
  }
  *pnEnd = x;
  return chars;
}

// row.text points at the string's own bytes, so the string must outlive the row.
DisplayRow RowOf(const std::string& text, int indent, int tabWidth) {
  DisplayRow row;
  row.text = reinterpret_cast<const unsigned char*>(text.data());
  row.length = static_cast<int>(text.size());
  row.indent = indent;
  row.tabWidth = tabWidth;
  row.exists = true;
  return row;
}

TEST(DisplayRow, ColumnsOfNamedRows) {
  struct Case {
    const char* name;
    std::string text;
    int indent, tabWidth, column;
    DisplayRow::Hit want;
  };
  // "past the text" expects offset 3 and column 5 with zero cells and size, which is the row's
  // length and end column. A lone lead byte before a tab counts as a single byte, so the tab fills
  // columns 1 to 7 at width 8. Columns to the left of the indent hit the first character.
  const Case cases[] = {
      {"left of the indent is the first character", "ab", 3, 4, 1, {0, 3, 1, 1}},
      {"inside a double-byte character", "aあb"_sj, 0, 4, 2, {1, 1, 2, 2}},
      {"inside a tab", "a\tb", 0, 4, 2, {1, 1, 3, 1}},
      {"a tab counts from the left edge", "a\tb", 2, 4, 3, {1, 3, 1, 1}},
      {"after a tab", "a\tb", 0, 4, 4, {2, 4, 1, 1}},
      {"a lone lead byte before a tab", "\x95\tx", 0, 8, 1, {1, 1, 7, 1}},
      {"past the text", "a\tb", 0, 4, 9, {3, 5, 0, 0}},
      {"a lead byte at the end stands alone", "a\x95", 0, 4, 1, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DisplayRow::Hit hit = RowOf(c.text, c.indent, c.tabWidth).CharAt(c.column);
    EXPECT_EQ(hit.offset, c.want.offset);
    EXPECT_EQ(hit.column, c.want.column);
    EXPECT_EQ(hit.cells, c.want.cells);
    EXPECT_EQ(hit.size, c.want.size);
  }
}

// CharAt and ColumnOf against the walk, at every column and every offset of random rows of tabs,
// kanji, kana, lone lead bytes and letters.
TEST(DisplayRow, ColumnsEqualAWalkOfTheCharacters) {
  // Lone lead bytes are mixed in. Because Walk also splits characters with SjisCharSize, the
  // comparison tests the column arithmetic, not the splitting.
  static const std::vector<std::string> atoms = {"a", " ", "\t", "\t\t", "あ"_sj, "表"_sj, "ｱ"_sj,
                                                 "\x95", "\x81", "@", "漢字"_sj, "xyz"};
  // A fixed seed makes every round reproducible.
  std::mt19937 rng(2207);
  auto in = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int round = 0; round < 500; ++round) {
    std::string text;
    // Some rows long enough to be searched for tabs rather than walked byte by byte.
    for (int n = in(0, round % 3 == 0 ? 60 : 12); n > 0; --n) text += atoms[static_cast<size_t>(in(0, static_cast<int>(atoms.size()) - 1))];
    const DisplayRow row = RowOf(text, in(0, 5), in(1, 9));
    int end = 0;
    const std::vector<WalkedChar> chars = Walk(row, &end);
    // The range runs from column -1, before the row, to two columns past its end.
    for (int column = -1; column <= end + 2; ++column) {
      // The default for columns past every character is the row's length and end column, with zero
      // cells and size.
      DisplayRow::Hit want{row.length, end, 0, 0};
      for (const WalkedChar& c : chars) {
        // Picks the first character whose span reaches past the column. Column -1 and columns
        // inside the indent therefore hit the first character.
        if (column < c.column + c.cells) {
          want = {c.offset, c.column, c.cells, c.size};
          break;
        }
      }
      const DisplayRow::Hit hit = row.CharAt(column);
      ASSERT_EQ(hit.offset, want.offset) << "round " << round << " column " << column;
      ASSERT_EQ(hit.column, want.column) << "round " << round << " column " << column;
      ASSERT_EQ(hit.cells, want.cells) << "round " << round << " column " << column;
      ASSERT_EQ(hit.size, want.size) << "round " << round << " column " << column;
    }
    // An offset inside a double-byte character gives that character's first column. Offsets past
    // the end give the end column.
    for (int offset = -1; offset <= row.length + 1; ++offset) {
      int want = end;
      for (const WalkedChar& c : chars) {
        if (offset < c.offset + c.size) {
          want = c.column;
          break;
        }
      }
      ASSERT_EQ(row.ColumnOf(offset), want) << "round " << round << " offset " << offset;
    }
  }
}

}  // namespace
