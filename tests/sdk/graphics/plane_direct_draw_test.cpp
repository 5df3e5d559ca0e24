// The display-format plane over the memory stand-in, at each depth it comes in: copies, keys,
// blends, stretches, effects and the pixel reads checked against the pixel formulas.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "image_files.h"
#include "platform/desktop/direct_draw.h"
#include "platform/window/window.h"
#include "scoped_temp_dir.h"
#include "sdk/framework/app_manager.h"
#include "sdk/graphics/direct_draw_base.h"
#include "sdk/graphics/display_bpp.h"
#include "sdk/graphics/mem_plane.h"
#include "sdk/graphics/plane.h"

using namespace platform;

namespace {

// Registers a surface object of one depth for the calling thread while it lives.
class Registered {
 public:
  // The object is fully built before it is registered, and the destructor clears the registration,
  // so a plane created after this scope ends finds no object and Create reports kNoDirectDraw.
  explicit Registered(int bits) : m_draw(bits) { CAppManager::SetDirectDraw(&m_draw); }
  ~Registered() { CAppManager::SetDirectDraw(nullptr); }
  DirectDraw& draw() { return m_draw; }

 private:
  DirectDraw m_draw;
};

// ASSERT_EQ cannot be used in a function that returns a value, so a failed lock is only recorded.
// Only the depth's bytes are copied into the zeroed v, so at 24 bits the top byte stays 0.
uint32_t Raw(CPlane& p, int x, int y) {
  DDSURFACEDESC d;
  EXPECT_EQ(p.GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT), DD_OK);
  uint32_t v = 0;
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
  std::memcpy(&v, static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes, bytes);
  p.GetSurface()->Unlock(nullptr);
  return v;
}

// A void function may use ASSERT_EQ, so a failed lock stops the test. Only the depth's bytes of v
// are written: at 16 bits, 0x8421 stores its two low bytes.
void Put(CPlane& p, int x, int y, uint32_t v) {
  DDSURFACEDESC d;
  ASSERT_EQ(p.GetSurface()->Lock(nullptr, &d, DDLOCK_WAIT), DD_OK);
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
  std::memcpy(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes, &v, bytes);
  p.GetSurface()->Unlock(nullptr);
}

// The 16-bit mask keeps 15 colour bits, which matches the three 5-bit channel masks of the blend
// test. Both 24 and 32 bits take the default, so no pattern sets the top byte of a 32-bit pixel.
uint32_t ColourMask(int bits) {
  switch (bits) {
    case 8:
      return 0xFF;
    case 16:
      return 0x7FFF;
    default:
      return 0xFFFFFF;
  }
}

// A pixel value of the depth that differs from pixel to pixel.
uint32_t Pattern(int bits, int x, int y) {
  // The product wraps in unsigned 32-bit arithmetic, and only the masked bits survive, so every
  // value fits the depth's colour bits.
  return ((x * 0x1F3A5u + y * 0x2C71Bu + 0x10305u) * 2654435761u >> 7) & ColourMask(bits);
}

// The seed only shifts the column fed to Pattern, so planes filled with different seeds hold
// different pictures. Each pixel is written through its own lock and unlock.
void Fill(CPlane& p, int w, int h, int bits, uint32_t seed = 0) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(p, x, y, Pattern(bits, x + static_cast<int>(seed), y));
}

// The source pixel that destination pixel i shows when s pixels are stretched over d: the error
// term starts at -d - 1, so the source moves on once i * s reaches d + 1.
int StretchIndex(int i, int s, int d) { return i == 0 ? 0 : (i * s - 1) / d; }

class PlaneDepthTest : public ::testing::TestWithParam<int> {
 protected:
  int bits() const { return GetParam(); }
  // This is built from the parameter before each test body, so every plane the test creates gets
  // that depth. It is destroyed afterwards, which leaves no object registered.
  Registered reg_{GetParam()};
};

TEST_P(PlaneDepthTest, OpaqueAndKeyedCopiesMoveTheSourcePixels) {
  CPlane src, dst;
  ASSERT_EQ(src.Create(6, 5, 0), 0);
  ASSERT_EQ(dst.Create(8, 8, 0), 0);
  Fill(src, 6, 5, bits());
  // SetColorKeyPos(0, 0) takes this same value from the source, so in the keyed pass every source
  // pixel equal to it is transparent.
  const uint32_t key = Pattern(bits(), 0, 0);
  Put(src, 3, 2, key);  // a second transparent pixel
  ASSERT_EQ(src.SetColorKeyPos(0, 0), 0);
  // The 4 × 3 rectangle placed at (2, 0) would cover x 2..5 and y 0..2. The clip ends at x 5, so
  // only x 2..4 are written, and destination (x, y) shows source (x - 1, y + 1).
  const RECT sr{1, 1, 5, 4};
  RECT clip{0, 0, 5, 8};  // cuts the last column
  for (bool keyed : {false, true}) {
    // The plane is cleared for each pass, so the keyed pass cannot inherit pixels that the opaque
    // pass wrote where keyed pixels are skipped.
    dst.Clear(nullptr);
    Put(dst, 2, 1, 0x5);  // under the second transparent pixel
    // Neither call takes a size, so neither stretches. The expectations show that Blt honours the
    // source key and BltFast ignores it.
    const int r = keyed ? dst.Blt(&src, 2, 0, &sr, nullptr, &clip) : dst.BltFast(&src, 2, 0, &sr, nullptr, &clip);
    ASSERT_EQ(r, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint32_t want = (x == 2 && y == 1) ? 0x5 : 0;
        // Inside the written area the source pixel is expected, except in the keyed pass, where a
        // key-coloured source pixel leaves the destination value.
        if (x >= 2 && x < 5 && y < 3) {
          const uint32_t s = Raw(src, x - 1, y + 1);
          if (!(keyed && s == key)) want = s;
        }
        EXPECT_EQ(Raw(dst, x, y), want) << "keyed " << keyed << " at " << x << "," << y;
      }
  }
}

TEST_P(PlaneDepthTest, BlendsFollowTheChannelFormula) {
  if (bits() == 8) GTEST_SKIP() << "blends draw nothing at 8 bits";
  CPlane src, dst;
  ASSERT_EQ(src.Create(4, 4, 0), 0);
  ASSERT_EQ(dst.Create(4, 4, 0), 0);
  Fill(src, 4, 4, bits(), 1);
  Fill(dst, 4, 4, bits(), 7);
  CPlane before;
  ASSERT_EQ(before.Create(4, 4, 0), 0);
  // before keeps the original destination and is copied back for each case, so both blends start
  // from the same picture and the expected values are computed from it.
  ASSERT_EQ(before.BltFast(&dst, 0, 0, nullptr, nullptr, nullptr), 0);
  const struct {
    const char* name;
    uint32_t fd, fs;
  } cases[] = {{"source only", 0, 0xFFFFFF}, {"mixed", 0x402010, 0x80C0F0}};
  const uint32_t masks16[3] = {0x7C00, 0x03E0, 0x001F};
  const uint32_t masks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (const auto& c : cases) {
    ASSERT_EQ(dst.BltFast(&before, 0, 0, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(dst.BlendBltFast(&src, 0, 0, c.fd, c.fs, nullptr, nullptr, nullptr), 0) << c.name;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint32_t s = Raw(src, x, y), d = Raw(before, x, y);
        uint32_t want = 0;
        for (int ch = 0; ch < 3; ++ch) {
          const uint32_t fs = (c.fs >> (16 - 8 * ch)) & 255, fd = (c.fd >> (16 - 8 * ch)) & 255;
          const uint32_t m = bits() == 16 ? masks16[ch] : masks32[ch];
          // Each channel is masked in place, scaled by its 8-bit factor, summed and shifted right
          // by 8. It is then masked again to drop bits that fell into the next channel. The sum
          // uses 64 bits because two terms of 0xFF0000 × 255 exceed 32 bits.
          want |= static_cast<uint32_t>(((uint64_t{s & m} * fs + uint64_t{d & m} * fd) >> 8) & m);
        }
        EXPECT_EQ(Raw(dst, x, y), want) << c.name << " at " << x << "," << y;
      }
  }
  // Factor 255 alone is one step darker in every non-zero channel.
  if (bits() == 32) {
    // Traced through the formula: red gives 0xFF0000 × 255 >> 8 = 0xFE0100, masked to 0xFE0000.
    // Green gives 0x8000 × 255 >> 8 = 0x7F80, masked to 0x7F00. Blue gives 1 × 255 >> 8 = 0.
    Put(src, 0, 0, 0x00FF8001);
    ASSERT_EQ(dst.BlendBltFast(&src, 0, 0, 0, 0xFFFFFF, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Raw(dst, 0, 0), 0x00FE7F00u);
  }
}

TEST_P(PlaneDepthTest, StretchesStepThroughTheSourceAndHonourTheClip) {
  CPlane src, dst, flat;
  ASSERT_EQ(src.Create(3, 2, 0), 0);
  ASSERT_EQ(dst.Create(8, 8, 0), 0);
  ASSERT_EQ(flat.Create(8, 8, 0), 0);
  Fill(src, 3, 2, bits(), 3);
  const int twice[2] = {6, 4};
  // This stretches the 3 × 2 source to 6 × 4 at (1, 1). By StretchIndex, the columns show source
  // columns 0, 0, 0, 1, 1, 2 and the rows show source rows 0, 0, 0, 1.
  ASSERT_EQ(dst.BltFast(&src, 1, 1, nullptr, twice, nullptr), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(Raw(dst, 1 + x, 1 + y), Raw(src, StretchIndex(x, 3, 6), StretchIndex(y, 2, 4))) << x << "," << y;
  // (0, 0) lies before the picture, and (7, 5) lies past both its last column 6 and its last row
  // 4, so both stay cleared.
  EXPECT_EQ(Raw(dst, 0, 0), 0u);
  EXPECT_EQ(Raw(dst, 7, 5), 0u);

  // A clip that starts inside the stretched picture shows the part it would have shown anyway.
  CPlane clipped;
  ASSERT_EQ(clipped.Create(8, 8, 0), 0);
  RECT clip{3, 2, 8, 8};
  // The clip starts at (3, 2), inside the picture that covers x 1..6. Each visible pixel must
  // therefore equal the unclipped result rather than a stretch begun afresh at the clip edge.
  ASSERT_EQ(clipped.BltFast(&src, 1, 1, nullptr, twice, &clip), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(Raw(clipped, x, y), (x >= 3 && y >= 2) ? Raw(dst, x, y) : 0u) << x << "," << y;

  // Equal sizes are the unstretched copy.
  const int same[2] = {3, 2};
  ASSERT_EQ(flat.BltFast(&src, 2, 2, nullptr, same, nullptr), 0);
  // Placed at (2, 2), source (2, 1) lands on (4, 3).
  EXPECT_EQ(Raw(flat, 4, 3), Raw(src, 2, 1));

  const struct {
    const char* name;
    int x, y;
    int size[2];
    int result;
  } edges[] = {{"outside the clip", 20, 20, {6, 4}, CPlane::kNothingStretched},
               {"zero width", 0, 0, {0, 4}, CPlane::kNothingStretched},
               {"negative height", 0, 0, {6, -4}, CPlane::kNothingStretched}};
  // Every bad stretch gives kNothingStretched, while the unstretched copy to the same far position
  // still returns 0.
  for (const auto& e : edges) EXPECT_EQ(dst.BltFast(&src, e.x, e.y, nullptr, e.size, nullptr), e.result) << e.name;
  EXPECT_EQ(dst.BltFast(&src, 20, 20, nullptr, nullptr, nullptr), 0) << "unstretched outside the clip";
}

TEST_P(PlaneDepthTest, MosaicBlocksAndColourInversion) {
  CPlane p;
  ASSERT_EQ(p.Create(12, 4, 0), 0);
  Fill(p, 12, 4, bits(), 5);
  CPlane before;
  ASSERT_EQ(before.Create(12, 4, 0), 0);
  ASSERT_EQ(before.BltFast(&p, 0, 0, nullptr, nullptr, nullptr), 0);
  const RECT r{1, 0, 11, 4};  // 10 wide: blocks of 3, 3, 3 and 1
  ASSERT_EQ(p.MosaicBlt(3, &r), 0);
  // Each pixel takes the first column of its block: 1..3 from column 1, 4..6 from 4, 7..9 from 7,
  // and the lone last column from 10. Rows 0..2 take row 0, and row 3 starts its own block.
  const int starts[] = {1, 1, 1, 4, 4, 4, 7, 7, 7, 10};
  for (int y = 0; y < 4; ++y) {
    // Columns 0 and 11 lie outside the rectangle and keep their pixels.
    EXPECT_EQ(Raw(p, 0, y), Raw(before, 0, y));
    EXPECT_EQ(Raw(p, 11, y), Raw(before, 11, y));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Raw(p, 1 + i, y), Raw(before, starts[i], y < 3 ? 0 : 3)) << i << "," << y;
  }
  // A block size of zero or less gives -2 even without a rectangle, and a rectangle wholly off the
  // plane gives 1.
  EXPECT_EQ(p.MosaicBlt(0, nullptr), -2);
  EXPECT_EQ(p.MosaicBlt(-3, nullptr), -2);
  const RECT outside{20, 20, 30, 30};
  EXPECT_EQ(p.MosaicBlt(2, &outside), 1);

  Put(p, 0, 0, bits() == 32 ? 0xAB123456u : (bits() == 16 ? 0x8421u : 0x123456u & ColourMask(bits())));
  const RECT one{0, 0, 1, 1};
  ASSERT_EQ(p.FlushBlt(&one), 0);
  // At 32 bits, 0x123456 inverts to 0xEDCBA9 and the top byte 0xAB is kept. At 16 bits, 0x0421
  // inverts within 0x7FFF to 0x7BDE and the top bit ends clear. At 8 and 24 bits, the masked value
  // is inverted inside the mask.
  const uint32_t want =
      bits() == 32 ? 0xABEDCBA9u : (bits() == 16 ? 0x7BDEu : (~(0x123456u & ColourMask(bits()))) & ColourMask(bits()));
  EXPECT_EQ(Raw(p, 0, 0), want);
  EXPECT_EQ(p.FlushBlt(&outside), 1);
}

TEST_P(PlaneDepthTest, ColourMatchAndPixelReads) {
  CPlane p;
  ASSERT_EQ(p.Create(3, 3, 0), 0);
  // A known value in the first pixel lets the later checks see that the colour match leaves the
  // surface as it found it.
  Put(p, 0, 0, 0x77 & ColourMask(bits()));
  // At 16 bits each channel keeps its top 5 bits, so 0xFF, 0x80 and 0x08 give 0x1F, 0x10 and 0x01.
  // At 8 bits red and green keep 3 bits and blue keeps 2, giving 7, 4 and 0.
  const uint32_t matched = DDColorMatch(p.GetSurface(), RGB(0xFF, 0x80, 0x08));
  switch (bits()) {
    case 32:
    case 24:
      EXPECT_EQ(matched, 0xFF8008u);
      break;
    case 16:
      EXPECT_EQ(matched, (0x1Fu << 10) | (0x10u << 5) | 0x01u);
      break;
    case 8:
      EXPECT_EQ(matched, (7u << 5) | (4u << 2) | 0u);
      break;
  }
  EXPECT_EQ(Raw(p, 0, 0), 0x77 & ColourMask(bits())) << "the first pixel is put back";
  EXPECT_EQ(DDGetPixel(p.GetSurface(), 0, 0), 0x77 & ColourMask(bits()));
  // The plane is 3 × 3, so column 3, row 3 and column -1 all lie outside it.
  EXPECT_EQ(DDGetPixel(p.GetSurface(), 3, 0), kNoPixel);
  EXPECT_EQ(DDGetPixel(p.GetSurface(), 0, 3), kNoPixel);
  EXPECT_EQ(DDGetPixel(p.GetSurface(), -1, 0), kNoPixel);

  // A surface that never finishes drawing is given up on and left as it was.
  p.GetSurface()->SetStillDrawing(1 << 20);
  EXPECT_EQ(DDColorMatch(p.GetSurface(), RGB(1, 2, 3)), kNoPixel);
  // This is reset before Raw locks the surface again with DDLOCK_WAIT.
  p.GetSurface()->SetStillDrawing(0);
  EXPECT_EQ(Raw(p, 0, 0), 0x77 & ColourMask(bits()));

  // Fill colour and the fill.
  ASSERT_EQ(p.SetFillColor(RGB(0xFF, 0x80, 0x08)), 0);
  ASSERT_EQ(p.Clear(nullptr), 0);
  // Clearing with the fill colour writes the same value that DDColorMatch gave for that colour,
  // down to the last pixel.
  EXPECT_EQ(Raw(p, 2, 2), matched);
  EXPECT_EQ(p.SetColorKey(0xFF, 0x80, 0x08), 0);
  platform::DDCOLORKEY key;
  ASSERT_EQ(p.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // The key set by colour is stored as the matched pixel value, the same one DDColorMatch
  // returned.
  EXPECT_EQ(key.dwColorSpaceLowValue, matched);
}

TEST_P(PlaneDepthTest, HostileSourcesDrawNothing) {
  CPlane dst, src;
  ASSERT_EQ(dst.Create(4, 4, 0), 0);
  ASSERT_EQ(src.Create(4, 4, 0), 0);
  Fill(src, 4, 4, bits());
  CMemPlane mem;
  ASSERT_EQ(mem.Create(4, 4, 0), 0);
  CPlane empty;
  // This surface object has another depth, 16 when testing 32 bits and 32 otherwise, so the
  // foreign plane's format never matches the destination.
  DirectDraw other(bits() == 32 ? 16 : 32);
  CPlane foreign;
  // foreign is created while the other object is registered. The fixture's object is registered
  // again at once, so dst and the calls below use the tested depth.
  CAppManager::SetDirectDraw(&other);
  ASSERT_EQ(foreign.Create(4, 4, 0), 0);
  CAppManager::SetDirectDraw(&reg_.draw());
  const int size[2] = {8, 8};
  // An in-memory plane, a plane never created, a plane of another depth and null are each refused
  // with kBadSource by all three calls.
  for (CDrawTarget* s : {static_cast<CDrawTarget*>(&mem), static_cast<CDrawTarget*>(&empty),
                         static_cast<CDrawTarget*>(&foreign), static_cast<CDrawTarget*>(nullptr)}) {
    EXPECT_EQ(dst.BltFast(s, 0, 0, nullptr, nullptr, nullptr), CPlane::kBadSource);
    EXPECT_EQ(dst.BlendBlt(s, 0, 0, 1, 2, nullptr, nullptr, nullptr), CPlane::kBadSource);
    EXPECT_EQ(dst.Blt(s, 0, 0, nullptr, size, nullptr), CPlane::kBadSource);
  }
  if (bits() != 8) {
    EXPECT_EQ(dst.BlendBltFast(&dst, 0, 0, 1, 2, nullptr, nullptr, nullptr), CPlane::kBadSource)
        << "the destination cannot be locked twice";
  }
  // Source rectangles far outside the source, huge positions and sizes: nothing read outside.
  const RECT wild[] = {
      {-100, -100, 100, 100}, {2, 2, 1000000, 1000000}, {-5, 0, 2, 2}, {INT32_MIN / 2, 0, INT32_MAX / 2, 4}};
  const int big[2] = {INT32_MAX, INT32_MAX};
  // Return values are not checked here; the calls need only return, whatever mix of wild
  // rectangle, position and size they get.
  for (const RECT& r : wild) {
    dst.BltFast(&src, 1, 1, &r, nullptr, nullptr);
    dst.Blt(&src, INT32_MIN, INT32_MAX, &r, nullptr, nullptr);
    dst.BlendBlt(&src, -2, -2, 0x808080, 0x808080, &r, nullptr, nullptr);
    dst.BltFast(&src, 0, 0, &r, size, nullptr);
    dst.BlendBltFast(&src, -3, 1, 0x10, 0x20, &r, big, nullptr);
    dst.BltFast(&src, INT32_MIN, INT32_MIN, &r, big, nullptr);
  }
  const RECT left{-2, 0, 2, 4};
  dst.Clear(nullptr);
  // The rectangle starts 2 columns left of the source, so the picture shifts right by 2 and
  // destination (2, 0) shows source (0, 0).
  ASSERT_EQ(dst.BltFast(&src, 0, 0, &left, nullptr, nullptr), 0);
  EXPECT_EQ(Raw(dst, 2, 0), Raw(src, 0, 0)) << "the part outside the source moves the picture";
}

// Instances are named by depth, such as 8bits, so a failure shows which depth broke.
INSTANTIATE_TEST_SUITE_P(Depths, PlaneDepthTest, ::testing::Values(8, 16, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bits"; });

TEST(PlaneDirectDraw, WithoutARegisteredObjectBlitsReportIt) {
  CPlane dst, src;
  {
    // Both planes are created while an object is registered. It is gone before the blits run.
    Registered reg(32);
    ASSERT_EQ(dst.Create(4, 4, 0), 0);
    ASSERT_EQ(src.Create(4, 4, 0), 0);
  }
  EXPECT_EQ(dst.BltFast(&src, 0, 0, nullptr, nullptr, nullptr), CPlane::kNoDirectDraw);
  EXPECT_EQ(dst.BlendBlt(&src, 0, 0, 0, 0, nullptr, nullptr, nullptr), CPlane::kNoDirectDraw);
  CPlane later;
  EXPECT_EQ(later.Create(4, 4, 0), CPlane::kNoDirectDraw);
}

TEST(PlaneDirectDraw, RefusedCreationAndPaintingPairs) {
  Registered reg(32);
  // Only surfaces 13 wide are refused, so the first Create fails with 2 and the next Create on the
  // same plane succeeds.
  reg.draw().SetRefusalPolicy([](const DDSURFACEDESC& d) { return d.dwWidth == 13; });
  CPlane p;
  EXPECT_EQ(p.Create(13, 2, 0), 2);
  int w = 0, h = 0;
  // The refused Create still leaves the requested width behind.
  p.GetSize(&w, &h);
  EXPECT_EQ(w, 13);
  ASSERT_EQ(p.Create(4, 4, 0), 0);
  HDC dc = p.BeginPaint();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(p.BeginPaint(), nullptr) << "a second one is refused";
  platform::SetPixel(dc, 1, 1, RGB(1, 2, 3));
  p.EndPaint();
  // Read after EndPaint, the pixel set through the device context shows as 0x010203 in the 32-bit
  // surface.
  EXPECT_EQ(DDGetPixel(p.GetSurface(), 1, 1), 0x010203u);
  p.EndPaint();  // only logged
  // After the extra EndPaint, a new paint pair can still begin.
  EXPECT_NE(p.BeginPaint(), nullptr);
  p.EndPaint();
}

// A plane that counts its restores, to see the order of the two passes.
class CountingPlane : public CPlane {
 public:
  // This only counts, yet the surface is later found no longer lost, so the surface memory comes
  // back outside this hook.
  int RestoreBlank() override {
    ++blanks;
    return 0;
  }
  // The base loader is called after counting, so the plane still loads.
  int LoadBitmap(std::string_view name, int flag) override {
    ++loads;
    return CPlane::LoadBitmap(name, flag);
  }
  int blanks = 0;
  int loads = 0;
};

// Holds an exclusive display mode of a given depth and puts the desktop back when it goes.
class DisplayDepth {
 public:
  // The window is created before the cooperative level is set, because that call takes its handle.
  DisplayDepth() : m_base(false) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PlaneDepthTestClass";
    RegisterClassEx(&wc);
    m_hwnd = CreateWindowEx(0, "PlaneDepthTestClass", "", WS_CAPTION, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
    CDirectDrawBase::Object()->SetCooperativeLevel(m_hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  }
  void Set(int depth) {
    CDirectDrawBase::Object()->SetDisplayMode(64, 48, depth);
    GetDesktopBpp();
  }
  // The constructor is undone in reverse: the display mode first, then normal cooperation, then
  // the window.
  ~DisplayDepth() {
    CDirectDrawBase::Object()->RestoreDisplayMode();
    CDirectDrawBase::Object()->SetCooperativeLevel(m_hwnd, DDSCL_NORMAL);
    DestroyWindow(m_hwnd);
    GetDesktopBpp();
  }

 private:
  // Members are destroyed after the destructor body, so m_base still exists while the body
  // restores the display mode.
  CDirectDrawBase m_base;
  HWND m_hwnd = nullptr;
};

TEST(PlaneDirectDraw, LoadsByDepthAndRestoresLostSurfaces) {
  ScopedTempDir dir;
  const std::string red = dir.File("red.bmp"), blue = dir.File("blue.bmp");
  WriteBytes(red, MakeBmp(2, 2, 24, {}, {0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0}));
  WriteBytes(blue, MakeBmp(2, 2, 24, {}, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0}));
  Registered reg(32);
  DisplayDepth depth;
  depth.Set(8);
  ASSERT_EQ(GetDisplayBpp(), 8);

  CPlane plane;
  ASSERT_EQ(plane.LoadByDepth(red, blue, 1), 0);
  EXPECT_TRUE(plane.IsLoaded());
  EXPECT_EQ(DDGetPixel(plane.GetSurface(), 0, 0), 0xFF0000u) << "8-bit desktop: the first name";
  platform::DDCOLORKEY key;
  ASSERT_EQ(plane.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceLowValue, 0xFF0000u) << "the key is the loaded pixel at (0, 0)";

  // This plane is created and filled but never loaded from a file, and RestoreAll is expected to
  // call its RestoreBlank once.
  CountingPlane blank;
  ASSERT_EQ(blank.Create(3, 3, 0), 0);
  ASSERT_EQ(blank.SetFillColor(RGB(0, 0xFF, 0)), 0);
  blank.Clear(nullptr);

  // The depth changes to 32 before the surfaces are lost, so the reload picks the second name, the
  // blue file.
  depth.Set(32);
  plane.GetSurface()->SetLost(true);
  blank.GetSurface()->SetLost(true);
  EXPECT_EQ(CPlane::RestoreAll(), 0);
  EXPECT_EQ(DDGetPixel(plane.GetSurface(), 0, 0), 0x0000FFu) << "the depth of the restore chooses";
  EXPECT_EQ(blank.GetSurface()->IsLost(), DD_OK) << "a blank plane gets its memory back";
  EXPECT_EQ(blank.blanks, 1);
  EXPECT_EQ(blank.BltFast(&plane, 0, 0, nullptr, nullptr, nullptr), 0);

  // A plane loaded with the restore-first flag and kept in system memory is restored in both
  // passes; the others once.
  CountingPlane first, later;
  // Both planes are kept in system memory and loaded from the same file; they differ only in the
  // flag passed to Load.
  first.SetSystemMemory(true);
  later.SetSystemMemory(true);
  ASSERT_EQ(first.Load(red, 1, 100), 0);
  ASSERT_EQ(later.Load(red, 0, 100), 0);
  // The counters are reset so that only RestoreAll's calls are counted.
  first.loads = later.loads = 0;
  blank.blanks = 0;
  CPlane::RestoreAll();
  EXPECT_EQ(first.loads, 2) << "restore-first: once in each pass, though not lost";
  EXPECT_EQ(later.loads, 1);
  EXPECT_EQ(blank.blanks, 0) << "neither lost nor in system memory";

  // Load resets a key set before it.
  ASSERT_EQ(plane.SetColorKey(1, 2, 3), 0);
  // Reloading replaces the key 1, 2, 3 with the loaded pixel at (0, 0), the red 0xFF0000.
  ASSERT_EQ(plane.Load(red, 0, 100), 0);
  ASSERT_EQ(plane.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceLowValue, 0xFF0000u);
}

}  // namespace
