/*
 * These tests check the color settings file. WriteColorFile emits a Ver3 header, a [TovaraColor]
 * section and CRLF lines of C[key]= sorted by key. ReadColorFile returns nullopt for another
 * header, then changes a copy of the base array only for keys named in that section.
 */
#include "editor/shell/settings/color_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text/sjis_literal.h"

namespace {

// Values derive from the index so swapped items show. For example, i=5 gives bShow 1, bBold 0,
// bUnderline 1 and colText RGB(5,10,15).
ColorItemArray Sample() {
  ColorItemArray items{};
  for (int i = 0; i < kColorItemCount; ++i) {
    ColorItem& c = items[static_cast<size_t>(i)];
    c.nCode = i;
    c.bShow = i % 2;
    c.bBold = i % 3 == 0;
    c.bUnderline = i % 5 == 0;
    c.colText = RGB(i, 2 * i, 3 * i);
    c.colBack = RGB(255 - i, 0, i);
    std::snprintf(c.szName, sizeof c.szName, "item %d", i);
  }
  return items;
}

// The comparison covers every byte of both arrays, names and codes included.
bool Same(const ColorItemArray& a, const ColorItemArray& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

TEST(ColorFile, ExportImportExportGivesTheSameItemsAndBytes) {
  const std::string first = WriteColorFile(Sample());
  EXPECT_EQ(first.substr(0, first.find("C[")),
            "// テキストエディタ色設定 Ver3\r\n\r\n[TovaraColor]\r\n"_sj);
  // Keys in byte order: "BRC" first, "ZEN" last; an empty line ends the file.
  EXPECT_EQ(first.substr(first.find("C["), 7), "C[BRC]=");
  // ZEN is item 7, written as show, bold, text, back, underline. RGB(7,14,21) appears as 150e07,
  // which is the COLORREF value in hex.
  EXPECT_NE(first.find("C[ZEN]=1,0,150e07,0700f8,0\r\n\r\n"), std::string::npos);
  EXPECT_EQ(first.substr(first.size() - 4), "\r\n\r\n");
  ColorItemArray blank = Sample();
  // Flags and colors are cleared but names stay, so matching Sample proves the file restored them.
  for (ColorItem& c : blank) c.bShow = c.bBold = c.bUnderline = 0, c.colText = c.colBack = 0;
  const std::optional<ColorItemArray> read = ReadColorFile(first, blank);
  ASSERT_TRUE(read);
  EXPECT_TRUE(Same(*read, Sample()));
  EXPECT_EQ(WriteColorFile(*read), first);
}

TEST(ColorFile, AFileWithoutTheHeaderAndItsCrLfIsOfAnotherFormat) {
  std::string lf = WriteColorFile(Sample());
  // Each CRLF loses its \r, which makes the copy LF-only.
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  EXPECT_FALSE(ReadColorFile(lf, Sample())) << "LF-only copy";
  EXPECT_FALSE(ReadColorFile("// テキストエディタ色設定 Ver2\r\n"_sj, Sample()));
  EXPECT_FALSE(ReadColorFile("", Sample()));
  EXPECT_TRUE(ReadColorFile("// テキストエディタ色設定 Ver3\r\n"_sj, Sample()));
}

TEST(ColorFile, OnlyTheKeysNamedChangeTheirItems) {
  // RUL under [Other] is ignored. TXT, which is item 0, has four numbers, so its underline reads
  // as 0.
  const std::string bytes = "// テキストエディタ色設定 Ver3\r\n\r\n[Other]\r\nC[RUL]=1,1,000000,000000,1\r\n"
                            "[TovaraColor]\r\nC[TXT]=1,1,0000ff,00ff00\r\n"_sj;
  ColorItemArray base = Sample();
  base[0].bUnderline = 1;
  const std::optional<ColorItemArray> read = ReadColorFile(bytes, base);
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)[0].colText, 0x0000FFu);
  EXPECT_EQ((*read)[0].colBack, 0x00FF00u);
  EXPECT_EQ((*read)[0].bUnderline, 0) << "four numbers: no underline";
  ColorItemArray rest = *read;
  rest[0] = base[0];
  EXPECT_TRUE(Same(rest, base)) << "every other item, the other section's RUL too, as it was";
}

}  // namespace
