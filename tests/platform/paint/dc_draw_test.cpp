/*
 * Tests the raster drawing calls on a memory context over a 32-bit bitmap: PatBlt with its raster
 * operations, pens drawing lines under a mix mode, FillRect under a clip rectangle, ScrollDC, and
 * the defaults and refusals of these calls. Each test builds a Picture, snapshots its pixels,
 * draws, then compares every pixel with what the operation should yield. A pixel outside the
 * target must be unchanged, and inside it only the low 24 colour bits may change while the top
 * byte keeps its 0x80. Brushes and pens are selected into the context before drawing, and locally
 * created ones are deselected again before they go out of scope.
 */
#include "platform/paint/dc_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/sys_color.h"

namespace {

using namespace platform;

// A 32-bit picture with a context over it, filled with a pattern whose alpha bytes are not 0, so
// that a test sees an operation that touches the alpha byte or a pixel it should not.
struct Picture {
  // Declared before dc, so the bitmap is built before dc and outlives it when the Picture is
  // destroyed.
  std::unique_ptr<Bitmap> bitmap;
  MemDC dc;
  Picture(int w, int h) : bitmap(CreateDIBSection32(w, h)) {
    dc.SelectBitmap(bitmap.get());
    for (int y = 0; y < h; ++y) {
      // Multiplication binds tighter than &, so the colour is ((x * 37 + y * 101) * 0x010203)
      // masked to 24 bits; for example (0, 0) gives 0x80000000 and (1, 0) gives 0x80254A6F, so
      // neighbouring pixels differ and any stray write or shift shows.
      for (int x = 0; x < w; ++x) At(x, y) = 0x80000000u | static_cast<uint32_t>((x * 37 + y * 101) * 0x010203 & 0xFFFFFF);
    }
  }
  // Goes through the bitmap's row pointer and returns a writable reference, so tests both read and
  // set pixels with it; x and y must lie inside the bitmap.
  uint32_t& At(int x, int y) const { return reinterpret_cast<uint32_t*>(bitmap->Row(y))[x]; }
  // Row-major order, so index y * width + x matches how the tests index their before vectors.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> all;
    for (int y = 0; y < bitmap->Height(); ++y) {
      for (int x = 0; x < bitmap->Width(); ++x) all.push_back(At(x, y));
    }
    return all;
  }
  // The pixels that differ from before, as "x,y" strings.
  std::vector<std::string> Changed(const std::vector<uint32_t>& before) const {
    std::vector<std::string> out;
    const std::vector<uint32_t> now = Pixels();
    // before must come from Pixels() of the same picture; index i maps back to x = i % width and y
    // = i / width, e.g. width 8 and i = 19 give "3,2", and the result comes out in row-major
    // order.
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i] != before[i]) {
        out.push_back(std::to_string(i % bitmap->Width()) + "," + std::to_string(i / bitmap->Width()));
      }
    }
    return out;
  }
};

// Mask of the colour bits; the tests expect every operation to keep the pixel's top byte.
constexpr uint32_t kRgb = 0x00FFFFFF;

// Each case pairs a raster operation with the colour it should produce from the brush pixel and
// the old pixel.
TEST(DcDraw, PatBltCombinesTheBrushWithEveryPixelOfTheBlockOnly) {
  struct Case {
    const char* name;
    DWORD rop;
    std::function<uint32_t(uint32_t brush, uint32_t before)> expect;
  } cases[] = {
      {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t) { return p; }},
      {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t d) { return ~d; }},
      {"P XOR D inverted", 0x00A50065, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
  };
  for (const Case& c : cases) {
    Picture pic(8, 6);
    // RGB puts red in the low byte of the COLORREF, while the 32-bit pixel holds red in its high
    // colour byte.
    Brush brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));  // pixel 0x123456
    SelectObject(&pic.dc, &brush);
    const std::vector<uint32_t> before = pic.Pixels();
    // Negative extents reach back from the given corner rather than making the block empty.
    ASSERT_TRUE(PatBlt(&pic.dc, 5, 4, -3, -2, c.rop)) << c.name;  // the block [2, 5) x [2, 4)
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        const uint32_t old = before[static_cast<size_t>(y * 8 + x)];
        const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;
        // For example DSTINVERT on 0x80254A6F gives ~old = 0x7FDAB590, masked to 0xDAB590, and the
        // old top byte restores 0x80DAB590.
        const uint32_t want = inside ? (old & ~kRgb) | (c.expect(0x123456, old) & kRgb) : old;
        EXPECT_EQ(pic.At(x, y), want) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// Rows are mixed many pixels at a step with the rest one by one: every width and start, across
// several steps, changes its block and nothing beside it.
TEST(DcDraw, PatBltOfAnyWidthChangesExactlyItsBlock) {
  // Starts 0 to 3 and every width that fits in 45 pixels, including 0, so each run length and
  // alignment is drawn in turn; a zero width must change nothing.
  constexpr int kWidth = 45, kHeight = 3;
  for (const DWORD rop : {PATCOPY, PATINVERT}) {
    for (int left = 0; left < 4; ++left) {
      for (int width = 0; left + width <= kWidth; ++width) {
        Picture pic(kWidth, kHeight);
        Brush brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        SelectObject(&pic.dc, &brush);
        const std::vector<uint32_t> before = pic.Pixels();
        ASSERT_TRUE(PatBlt(&pic.dc, left, 1, width, 1, rop));
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            const uint32_t old = before[static_cast<size_t>(y * kWidth + x)];
            const bool inside = y == 1 && x >= left && x < left + width;
            // PATCOPY takes the brush colour; PATINVERT XORs it with the old colour bits.
            const uint32_t mixed = rop == PATCOPY ? 0x123456 : (old ^ 0x123456) & kRgb;
            // ASSERT stops at the first wrong pixel, since the loops draw several thousand blocks.
            ASSERT_EQ(pic.At(x, y), inside ? (old & ~kRgb) | mixed : old)
                << "rop " << rop << ", block " << left << "+" << width << ", at " << x << "," << y;
          }
        }
      }
    }
  }
}

// Every case uses an operation that undoes itself when applied again; the first check makes sure
// the first pass changed something, so the restore check is not met by a no-op.
TEST(DcDraw, InvertingOperationsDoneTwiceRestoreEveryPixel) {
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
  } cases[] = {
      {"PATINVERT white", [](HDC dc) { PatBlt(dc, 1, 1, 5, 3, PATINVERT); }},
      {"DSTINVERT", [](HDC dc) { PatBlt(dc, 0, 2, 9, 9, DSTINVERT); }},
      {"ruler mark, grey brush", [](HDC dc) {
         Brush grey = CreateSolidBrush(RGB(128, 128, 128));
         SelectObject(dc, &grey);
         // The same operation as the "P XOR D inverted" case above, ~(P ^ D), which also undoes
         // itself when repeated.
         PatBlt(dc, 2, 0, 3, 5, 0x00A50065);
         // Selecting null removes grey from the context before grey is destroyed at the end of the
         // lambda.
         SelectObject(dc, static_cast<HBRUSH>(nullptr));
       }},
      {"XOR pen, crossing lines", [](HDC dc) {
         std::optional<Pen> pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x0F, 0x01));
         SelectObject(dc, &*pen);
         SetROP2(dc, R2_XORPEN);
         MoveToEx(dc, 0, 2, nullptr);
         LineTo(dc, 7, 2);
         MoveToEx(dc, 3, 0, nullptr);
         // This vertical line crosses the horizontal one at (3, 2), so that pixel is XORed twice
         // within one pass.
         LineTo(dc, 3, 6);
         // Starts from the current position (3, 6), which lies below the 6-row picture, so the
         // line is clipped at the bottom edge.
         LineTo(dc, 0, 3);  // a diagonal
         SelectObject(dc, static_cast<HPEN>(nullptr));
       }},
      {"NOT pen", [](HDC dc) {
         // No pen is selected here, so the line uses the context's default pen.
         SetROP2(dc, R2_NOT);
         MoveToEx(dc, 6, 5, nullptr);
         LineTo(dc, 1, 1);
       }},
  };
  for (const Case& c : cases) {
    Picture pic(7, 6);
    const std::vector<uint32_t> before = pic.Pixels();
    c.draw(&pic.dc);
    EXPECT_FALSE(pic.Changed(before).empty()) << c.name;
    c.draw(&pic.dc);
    EXPECT_EQ(pic.Changed(before), std::vector<std::string>{}) << c.name;
  }
}

// Each line starts at from and ends just before to; the huge coordinates check that clipping lines
// far outside the picture still lands on the right pixels.
TEST(DcDraw, LinesDrawEachPixelOnceUpToButNotIncludingTheEnd) {
  struct Case {
    const char* name;
    POINT from, to;
    std::vector<std::string> pixels;
  } cases[] = {
      {"right", {1, 1}, {4, 1}, {"1,1", "2,1", "3,1"}},
      {"left", {4, 2}, {1, 2}, {"2,2", "3,2", "4,2"}},
      {"down", {2, 0}, {2, 3}, {"2,0", "2,1", "2,2"}},
      {"up", {5, 4}, {5, 1}, {"5,2", "5,3", "5,4"}},
      {"diagonal", {0, 0}, {3, 3}, {"0,0", "1,1", "2,2"}},
      {"arrow head", {4, 3}, {1, 0}, {"2,1", "3,2", "4,3"}},
      {"a point", {3, 3}, {3, 3}, {}},
      {"cut at the edge", {4, 4}, {9, 4}, {"4,4", "5,4"}},
      {"from far away", {-2000000000, 5}, {2, 5}, {"0,5", "1,5"}},
      {"across from far away", {2000000005, -2000000000}, {-1999999995, 2000000000},
       {"5,0", "4,1", "3,2", "2,3", "1,4", "0,5"}},
      {"steep", {1, 0}, {2, 5}, {"1,0", "1,1", "1,2", "2,3", "2,4"}},
  };
  for (const Case& c : cases) {
    Picture pic(6, 6);
    // A width of 0 is accepted, as is 1; a width of 2 is refused in DefaultsAndRefusals.
    std::optional<Pen> pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    ASSERT_TRUE(pen);
    SelectObject(&pic.dc, &*pen);
    const std::vector<uint32_t> before = pic.Pixels();
    POINT previous{};
    MoveToEx(&pic.dc, c.from.x, c.from.y, nullptr);
    // Even a zero-length line reports success.
    ASSERT_TRUE(LineTo(&pic.dc, c.to.x, c.to.y)) << c.name;
    std::vector<std::string> changed = pic.Changed(before);
    std::sort(changed.begin(), changed.end());
    std::vector<std::string> want = c.pixels;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(changed, want) << c.name;
    for (const std::string& p : changed) {
      // std::stoi stops at the comma, so the first call reads x and the second parses the text
      // after it.
      const int x = std::stoi(p), y = std::stoi(p.substr(p.find(',') + 1));
      EXPECT_EQ(pic.At(x, y), 0x80010203u) << c.name << " " << p;  // the pen's colour, alpha kept
    }
    // The previous position returned here must be the line's end even when the line was clipped or
    // started far away.
    MoveToEx(&pic.dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, c.to.x) << c.name;
    EXPECT_EQ(previous.y, c.to.y) << c.name;
  }
}

TEST(DcDraw, FillRectUsesTheGivenBrushWithinTheClip) {
  Picture pic(6, 4);
  std::optional<Pen> pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
  SelectObject(&pic.dc, &*pen);
  SetROP2(&pic.dc, R2_XORPEN);  // FillRect does not mix
  const RECT clip{0, 0, 6, 2};
  // Limits drawing to rows 0 and 1.
  pic.dc.SetClipRect(&clip);
  const std::vector<uint32_t> before = pic.Pixels();
  Brush blue = CreateSolidBrush(RGB(0, 0, 255));
  // Rows 1 to 3 and columns 1 and 2; the clip leaves only row 1, which is why exactly "1,1" and
  // "2,1" change.
  const RECT r{1, 1, 3, 4};
  ASSERT_TRUE(FillRect(&pic.dc, &r, &blue));
  EXPECT_EQ(pic.Changed(before), (std::vector<std::string>{"1,1", "2,1"}));
  EXPECT_EQ(pic.At(2, 1), 0x800000FFu);
  // GetPixel answers in COLORREF form, not the bitmap's raw pixel value.
  EXPECT_EQ(GetPixel(&pic.dc, 1, 1), RGB(0, 0, 255));

  const RECT all{0, 0, 6, 2};
  ASSERT_TRUE(FillRect(&pic.dc, &all, GetSysColorBrush(COLOR_INFOBK)));
  EXPECT_EQ(GetPixel(&pic.dc, 5, 0), GetSysColor(COLOR_INFOBK));
  // Zero width: the call succeeds but must touch no pixel.
  const RECT empty{3, 1, 3, 2};
  const std::vector<uint32_t> filled = pic.Pixels();
  ASSERT_TRUE(FillRect(&pic.dc, &empty, &blue));
  EXPECT_EQ(pic.Changed(filled), std::vector<std::string>{});
}

TEST(DcDraw, DefaultsAndRefusals) {
  Picture pic(4, 4);
  EXPECT_EQ(GetROP2(&pic.dc), R2_COPYPEN);
  // Codes 0 and 17 are refused with 0 and leave the mode as it was, which the next call proves by
  // returning R2_COPYPEN.
  EXPECT_EQ(SetROP2(&pic.dc, 0), 0);
  EXPECT_EQ(SetROP2(&pic.dc, 17), 0);
  EXPECT_EQ(SetROP2(&pic.dc, R2_NOT), R2_COPYPEN);
  EXPECT_EQ(SetROP2(&pic.dc, R2_COPYPEN), R2_NOT);
  // The default pen is black, the default brush white.
  MoveToEx(&pic.dc, 0, 0, nullptr);
  // Draws only (0, 0), since the end point is excluded.
  LineTo(&pic.dc, 1, 0);
  EXPECT_EQ(GetPixel(&pic.dc, 0, 0), RGB(0, 0, 0));
  PatBlt(&pic.dc, 1, 1, 1, 1, PATCOPY);
  EXPECT_EQ(GetPixel(&pic.dc, 1, 1), RGB(255, 255, 255));

  Brush brush = CreateSolidBrush(RGB(1, 1, 1));
  // nullptr shows no brush was selected before, yet the PATCOPY above painted white, so a default
  // brush serves when none is selected.
  EXPECT_EQ(SelectObject(&pic.dc, &brush), nullptr);
  EXPECT_EQ(SelectObject(&pic.dc, static_cast<HBRUSH>(nullptr)), &brush);
  // Width 2 is refused for a solid pen, and so is style 1 on the next line.
  EXPECT_FALSE(CreatePen(PS_SOLID, 2, 0).has_value());
  EXPECT_FALSE(CreatePen(1, 1, 0).has_value());
  EXPECT_FALSE(PatBlt(&pic.dc, 0, 0, 1, 1, SRCCOPY));    // reads a source
  EXPECT_FALSE(PatBlt(&pic.dc, 0, 0, 1, 1, 0x00EE0086)); // SRCPAINT
  EXPECT_FALSE(FillRect(&pic.dc, nullptr, &brush));

  MemDC none;  // no bitmap
  const RECT r{0, 0, 1, 1};
  EXPECT_FALSE(FillRect(&none, &r, &brush));
  EXPECT_FALSE(PatBlt(&none, 0, 0, 1, 1, PATCOPY));
  EXPECT_FALSE(LineTo(&none, 1, 1));
  EXPECT_FALSE(ScrollDC(&none, 0, 1, nullptr, nullptr, nullptr));
  // A 24-bit DIB, which FillRect refuses below because it works only on 32-bit pixels.
  auto bits24 = [] {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    return CreateDIBSection(&info);
  }();
  MemDC dc24;
  dc24.SelectBitmap(bits24.get());
  EXPECT_FALSE(FillRect(&dc24, &r, &brush));
  EXPECT_FALSE(FillRect(nullptr, &r, &brush));
  EXPECT_FALSE(MoveToEx(nullptr, 0, 0, nullptr));
}

TEST(DcDraw, ScrollDCMovesTheBlockAndNamesWhatItUncovered) {
  // A 6 x 5 picture whose pixel (x, y) holds 10 * y + x; "." is a pixel that kept its value.
  struct Case {
    const char* name;
    int dx, dy;
    std::optional<RECT> scroll, clip;
    std::vector<std::string> rows;  // what each row holds afterwards, as source pixels "yx"
    RECT update;
  } cases[] = {
      {"up one row", 0, -1, std::nullopt, std::nullopt,
       {"10 11 12 13 14 15", "20 21 22 23 24 25", "30 31 32 33 34 35", "40 41 42 43 44 45", ". . . . . ."},
       {0, 4, 6, 5}},
      {"down two rows inside a block", 0, 2, RECT{1, 0, 5, 5}, std::nullopt,
       {". . . . . .", ". . . . . .", ". 01 02 03 04 .", ". 11 12 13 14 .", ". 21 22 23 24 ."},
       {1, 0, 5, 2}},
      {"left two columns", -2, 0, RECT{1, 1, 6, 3}, std::nullopt,
       {". . . . . .", ". 13 14 15 . .", ". 23 24 25 . .", ". . . . . .", ". . . . . ."},
       {4, 1, 6, 3}},
      {"right, clipped", 1, 0, std::nullopt, RECT{2, 0, 4, 1},
       {". . 01 02 . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."},
       {0, 0, 0, 0}},  // the pixel moved in from outside the clip covers it all
      {"both ways", 1, 1, RECT{0, 0, 3, 3}, std::nullopt,
       {". . . . . .", ". 00 01 . . .", ". 10 11 . . .", ". . . . . .", ". . . . . ."},
       {0, 0, 3, 3}},
      {"past the picture", 0, 9, std::nullopt, std::nullopt,
       {". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."},
       {0, 0, 6, 5}},
      {"no move", 0, 0, std::nullopt, std::nullopt,
       {". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."},
       {0, 0, 0, 0}},
  };
  // Each pixel holds 10 * y + x in its colour bits, so its value names where it came from.
  for (const Case& c : cases) {
    Picture pic(6, 5);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) pic.At(x, y) = 0x80000000u | static_cast<uint32_t>(10 * y + x);
    }
    // Starts at -1s so the test can tell the update rectangle was written even when the answer is
    // all zeros.
    RECT update{-1, -1, -1, -1};
    ASSERT_TRUE(ScrollDC(&pic.dc, c.dx, c.dy, c.scroll ? &*c.scroll : nullptr, c.clip ? &*c.clip : nullptr, &update))
        << c.name;
    for (int y = 0; y < 5; ++y) {
      std::string row;
      for (int x = 0; x < 6; ++x) {
        const uint32_t v = pic.At(x, y);
        // Moved pixels must carry their top byte along unchanged.
        ASSERT_EQ(v >> 24, 0x80u) << c.name;
        const uint32_t source = v & kRgb;
        if (!row.empty()) row += ' ';
        // A pixel still holding its own position's value counts as unchanged.
        if (source == static_cast<uint32_t>(10 * y + x)) {
          row += '.';
        } else {
          // Two digits, row then column: source 13 gives "13" and source 1 gives "01".
          row += std::to_string(source / 10) + std::to_string(source % 10);
        }
      }
      EXPECT_EQ(row, c.rows[static_cast<size_t>(y)]) << c.name << " row " << y;
    }
    EXPECT_EQ((std::vector<LONG>{update.left, update.top, update.right, update.bottom}),
              (std::vector<LONG>{c.update.left, c.update.top, c.update.right, c.update.bottom}))
        << c.name;
  }
}

}  // namespace
