/*
 * Tests the text font's measuring, setters and drawing against box glyphs, and against the system
 * fonts where no box scope is held. GetSize is checked for the widest line and for stacked line
 * pitches, and the setters for their fixed type tables. Draw is checked for painting the shadow
 * under the text and the background once into a 32-bit memory context. The last test draws random
 * fonts both ways and requires DrawInk's one-byte buffer to match Draw's blue bytes when both
 * start from the same random pixels.
 */
#include "sdk/graphics/text_font.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "box_font_engine.h"
#include "platform/paint/dc_text.h"
#include "platform/draw/mem_dc.h"
#include "platform/text/sjis_literal.h"
#include "platform/draw/text_out.h"

namespace {

// A 32-bit top-down DIB section selected into a memory context, all pixels 0.
struct Dib32 {
  std::unique_ptr<platform::Bitmap> bitmap;
  platform::MemDC dc;
  explicit Dib32(int w, int h) : bitmap(platform::CreateDIBSection32(w, h)) { dc.SelectBitmap(bitmap.get()); }
  // Row(y) is read as 32-bit pixels and the top byte is masked off, so only the colour is
  // compared.
  uint32_t At(int x, int y) const { return reinterpret_cast<const uint32_t*>(bitmap->Row(y))[x] & 0xFFFFFF; }
};

TEST(TextFont, GetSizeMeasuresEveryLine) {
  BoxFontScope boxes;  // height 16: "A" advances 8, "あ" 16
  struct Case {
    std::string text;
    bool italic;
    int32_t size;  // 0: the default height 16 with line pitch 20
    // A result of 0 means success; the failing cases expect both outputs set to 0.
    int result, width, height;
  } cases[] = {
      {"", false, 0, 1, 0, 0},
      {"A", false, 0, 0, 11, 19},
      {"A\nB", false, 0, 0, 11, 39},
      {"A\n", false, 0, 0, 11, 39},
      {"\x82\xA0"
       "A\nA",
       false, 0, 0, 27, 39},
      {"AB", true, 0, 0, 23, 19},  // an italic line is a quarter of the height wider
      {"A\r\nA", false, 10, 0, 8, 23},
      {std::string(2000, 'A'), false, 0, 0, 16003, 19},  // lines of any length
      {"A", false, 5000, 1, 0, 0},                       // a font that cannot be made
  };
  // Widths are the advances plus 3: "A" gives 8 + 3 = 11 and 2000 "A"s give 16000 + 3. Italic "AB"
  // adds 16 / 4 = 4 to reach 23. A second line adds the pitch 20 to 19, giving 39, and a trailing
  // newline counts as that second, empty line.
  for (const Case& c : cases) {
    CTextFont font;
    font.SetText(c.text);
    font.SetItalic(c.italic);
    if (c.size) font.SetSize(c.size);
    // Starting at -1 shows whether GetSize writes its outputs even when it fails.
    int w = -1, h = -1;
    EXPECT_EQ(font.GetSize(&w, &h), c.result) << c.text.substr(0, 8);
    EXPECT_EQ(w, c.width) << c.text.substr(0, 8);
    EXPECT_EQ(h, c.height) << c.text.substr(0, 8);
  }
}

TEST(TextFont, SettersFollowTheirTables) {
  CTextFont font;
  EXPECT_EQ(font.GetFaceName(), "ＭＳ ゴシック"_sj);
  EXPECT_EQ(font.GetQualityValue(), 2u);
  // Types 3 and 4 map to 4 and 3, and an out-of-range type such as 9 falls back to 3.
  const uint32_t qualities[] = {0, 1, 2, 4, 3};
  for (int type = 0; type < 5; ++type) {
    font.SetQuality(type);
    EXPECT_EQ(font.GetQualityValue(), qualities[type]);
  }
  font.SetQuality(9);
  EXPECT_EQ(font.GetQualityValue(), 3u);
  const char* faces[] = {"ＭＳ ゴシック"_sj, "ＭＳ Ｐゴシック"_sj, "ＭＳ 明朝"_sj, "ＭＳ Ｐ明朝"_sj, ""};
  for (int type = 0; type < 5; ++type) {
    // Index 4 passes -1, which expects an empty face name.
    font.SetFontType(type == 4 ? -1 : type);
    EXPECT_EQ(font.GetFaceName(), faces[type]);
  }
  font.SetSize(30);
  // SetSize also sets the line pitch to the same value.
  EXPECT_EQ(font.GetLinePitch(), 30);
  // Formatting has no length limit.
  const std::string longName(700, 'x');
  font.SetTextF("%s(%d)", longName.c_str(), 42);
  EXPECT_EQ(font.GetText(), longName + "(42)");
}

TEST(TextFont, DrawPaintsShadowFirstAndTheBackgroundOnce) {
  BoxFontScope boxes;
  // Height 16, ascent 14: "A" inks columns 1..6 and rows 1..14 of its 8 × 16 cell. Drawn at (4, 4)
  // with the shadow at (+2, +2).
  struct Probe {
    int x, y;
  };
  // The text's ink spans (5..10, 5..18) and its cell (4..11, 4..19). The shadow's ink spans
  // (7..12, 7..20) and its cell (6..13, 6..21). Each probe lies in exactly the regions its name
  // gives.
  const Probe textOnly{5, 5}, both{8, 8}, shadowOnly{11, 17}, shadowCellOnly{13, 20}, textCellOnly{4, 4};
  struct Case {
    COLORREF text, shadow, background;
    uint32_t atTextOnly, atBoth, atShadowOnly, atShadowCell, atTextCell;
  } cases[] = {
      {0xFFFFFF, 0x808080, CTextFont::kNone, 0xFFFFFF, 0xFFFFFF, 0x808080, 0, 0},
      {0xFFFFFF, 0x808080, RGB(0, 0, 255), 0xFFFFFF, 0xFFFFFF, 0x808080, 0x0000FF, 0},
      {0xFFFFFF, CTextFont::kNone, RGB(0, 0, 255), 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0, 0x0000FF},
      {CTextFont::kNone, 0x808080, CTextFont::kNone, 0, 0x808080, 0x808080, 0, 0},
      {RGB(255, 0, 0), 0x808080, CTextFont::kNone, 0xFF0000, 0xFF0000, 0x808080, 0, 0},
  };
  // With a shadow, the background fills the shadow's cell and not the text's (case 2). Without
  // one, it fills the text's cell (case 3). A text colour of kNone still draws the shadow (case
  // 4).
  for (const Case& c : cases) {
    Dib32 dib(30, 30);
    CTextFont font;
    font.SetText("A");
    font.SetTextColor(c.text);
    font.SetShadowColor(c.shadow);
    font.SetBkColor(c.background);
    font.Draw(&dib.dc, 4, 4);
    EXPECT_EQ(dib.At(textOnly.x, textOnly.y), c.atTextOnly);
    EXPECT_EQ(dib.At(both.x, both.y), c.atBoth);
    EXPECT_EQ(dib.At(shadowOnly.x, shadowOnly.y), c.atShadowOnly);
    EXPECT_EQ(dib.At(shadowCellOnly.x, shadowCellOnly.y), c.atShadowCell);
    EXPECT_EQ(dib.At(textCellOnly.x, textCellOnly.y), c.atTextCell);
    // A null font selected afterwards shows that Draw restores the context's previous selection.
    EXPECT_EQ(dib.dc.TextState().font, nullptr);  // the previous font is selected back
  }
}

TEST(TextFont, DrawWritesEachLineOneLinePitchLower) {
  BoxFontScope boxes;
  Dib32 dib(20, 60);
  CTextFont font;
  font.SetShadowColor(CTextFont::kNone);
  font.SetLinePitch(25);
  font.SetText("A\nA");
  font.Draw(&dib.dc, 0, 0);
  // With pitch 25, the first line inks rows 1..14 and the second starts inking at 25 + 1 = 26, so
  // row 25 stays empty.
  EXPECT_EQ(dib.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(dib.At(1, 14), 0xFFFFFFu);
  EXPECT_EQ(dib.At(1, 15), 0u);
  EXPECT_EQ(dib.At(1, 25), 0u);
  EXPECT_EQ(dib.At(1, 26), 0xFFFFFFu);
  // Nothing without a text or a context.
  CTextFont empty;
  empty.SetText("");
  empty.Draw(&dib.dc, 0, 0);
  // An empty text or a null context must return without drawing or crashing.
  font.Draw(nullptr, 0, 0);
}

// The one-channel drawing leaves what Draw leaves in the blue bytes, whatever the pixels held:
// shadows and backgrounds in every combination, several lines, far and clipped positions.
TEST(TextFont, InkIsTheBlueChannelOfDraw) {
  const char* const kTexts[] = {"A", "Ag\n\x82\xA0", "\x89\x69\x83\x41\n\ny", "\xB1", "\x82", ""};
  const COLORREF kColours[] = {CTextFont::kNone, 0xFFFFFF, 0x123456, 0x00FF00, 0xFF0000};
  // The fixed seed makes the 200 random cases repeat on every run.
  std::mt19937 rng(5);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (bool boxes : {true, false}) {
    std::optional<BoxFontScope> scope;
    if (boxes) scope.emplace();
    for (int i = 0; i < 200; ++i) {
      CTextFont font;
      font.SetFontType(pick(4));
      font.SetSize(6 + pick(24));
      // Pitches range from -5 to 34, so zero and negative pitches are covered.
      if (pick(2)) font.SetLinePitch(pick(40) - 5);
      font.SetWeight(pick(2) ? 700 : 400);
      font.SetItalic(pick(4) == 0);
      font.SetUnderline(pick(3) == 0);
      font.SetStrikeOut(pick(3) == 0);
      font.SetQuality(pick(5));
      font.SetTextColor(kColours[pick(std::size(kColours))]);
      font.SetShadowColor(kColours[pick(std::size(kColours))]);
      font.SetBkColor(kColours[pick(std::size(kColours))]);
      font.SetShadowOffset(pick(9) - 4, pick(9) - 4);
      font.SetText(kTexts[pick(std::size(kTexts))]);
      // Origins from -10 to 29 place text partly or wholly off the 37 × 29 section.
      const int x = pick(40) - 10, y = pick(40) - 10;
      Dib32 dib(37, 29);
      std::vector<uint8_t> ink(37 * 29);
      for (int row = 0; row < 29; ++row) {
        for (int col = 0; col < 37; ++col) {
          // The low byte of each random pixel, its blue byte, also seeds the ink buffer, so both
          // drawings start from equal values.
          const uint32_t p = static_cast<uint32_t>(rng());
          reinterpret_cast<uint32_t*>(dib.bitmap->Row(row))[col] = p;
          ink[static_cast<size_t>(row) * 37 + col] = static_cast<uint8_t>(p);
        }
      }
      font.Draw(&dib.dc, x, y);
      font.DrawInk(platform::ChannelBuffer{ink.data(), 37, 29, 37}, x, y);
      for (int row = 0; row < 29; ++row) {
        for (int col = 0; col < 37; ++col) {
          ASSERT_EQ(ink[static_cast<size_t>(row) * 37 + col], dib.bitmap->Row(row)[4 * col])
              << "case " << i << " boxes " << boxes << " at " << col << "," << row;
        }
      }
    }
  }
}

}  // namespace
