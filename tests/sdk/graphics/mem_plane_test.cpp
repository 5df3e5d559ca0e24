// The memory surface: storage, colour keys, queries, the natural blits and their ratio rules,
// anchored blits and sources that are not memory surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "surface_util.h"

using surface_util::Kind;

namespace {

// A new surface is empty at 0x0; a zero width or negative height is refused with 1 and leaves no
// storage. A 3x2 surface has a pitch of 12, which is 3 pixels of 4 bytes, and starts all zero.
// Resizing to the same 3x2 keeps pixel (2,1), written through GetRow, while resizing to 4x2 clears
// everything.
TEST(MemPlaneTest, CreateResizeAndRelease) {
  CMemPlane p;
  EXPECT_EQ(p.GetType(), 2);
  int w = -1, h = -1;
  p.GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(p.Create(0, 5, 0), 1);
  EXPECT_EQ(p.Create(5, -1, 0), 1);
  EXPECT_EQ(p.GetImpl()->GetPixels(), nullptr);
  ASSERT_EQ(p.Create(3, 2, 0), 0);
  p.GetSize(&w, &h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(p.GetImpl()->GetPitch(), 12);
  EXPECT_FALSE(p.IsLoaded());
  for (uint32_t px : surface_util::Pixels(p)) EXPECT_EQ(px, 0u);
  p.GetImpl()->GetRow(1)[2] = 9;
  EXPECT_EQ(p.GetImpl()->Resize(3, 2), 0);
  EXPECT_EQ(surface_util::At(p, 2, 1), 9u);
  EXPECT_EQ(p.GetImpl()->Resize(4, 2), 0);
  for (uint32_t px : surface_util::Pixels(p)) EXPECT_EQ(px, 0u);
  p.Release();
  p.GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(p.GetImpl()->GetPixels(), nullptr);
}

// Each round first makes a valid 4x4 surface, so a refusal must also drop the storage it had: no
// pixels afterwards, and Clear then fails with 1. The last pair's area would overflow a 32-bit
// int, and it must still be refused.
TEST(MemPlaneTest, RefusesSizesBeyondTheCaps) {
  CMemPlane p;
  const struct {
    int w, h;
  } kTooLarge[] = {{CMemPlaneImpl::kMaxSide + 1, 1},
                   {1, CMemPlaneImpl::kMaxSide + 1},
                   {8192, 8193},
                   {4097, 4096},
                   {4096, 4097},
                   {0x7FFFFFFF, 0x7FFFFFFF}};
  for (const auto& s : kTooLarge) {
    ASSERT_EQ(p.Create(4, 4, 0), 0);
    EXPECT_EQ(p.Create(s.w, s.h, 0), 1) << s.w << "x" << s.h;
    EXPECT_EQ(p.GetImpl()->GetPixels(), nullptr);
    EXPECT_EQ(p.GetImpl()->Clear(0, nullptr), 1);
  }
}

// Clear on a surface never created returns 1.
TEST(MemPlaneTest, ClearIsClippedToTheSurface) {
  CMemPlane p;
  EXPECT_EQ(p.Clear(nullptr), 1);
  ASSERT_EQ(p.Create(4, 3, 0), 0);
  const RECT r{-2, -2, 2, 2};
  // {-2,-2,2,2} is clipped to the top-left 2x2, so exactly four pixels become 7.
  EXPECT_EQ(p.GetImpl()->Clear(7, &r), 0);
  const RECT far{10, 10, 20, 20};
  // A rectangle wholly outside the surface, or an inverted one, still returns 0 and changes
  // nothing, as the loop below confirms.
  EXPECT_EQ(p.GetImpl()->Clear(8, &far), 0);
  const RECT inverted{3, 0, 1, 3};
  EXPECT_EQ(p.GetImpl()->Clear(8, &inverted), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface_util::At(p, x, y), x < 2 && y < 2 ? 7u : 0u);
  // Colour -1 is the fill colour, 0.
  EXPECT_EQ(p.Clear(nullptr), 0);
  for (uint32_t px : surface_util::Pixels(p)) EXPECT_EQ(px, 0u);
}

// Making a surface again may keep its storage; what it held before must not show through.
TEST(MemPlaneTest, MakingASurfaceAgainStartsClear) {
  // The second size is the same, transposed (equal area, other pitch), one column narrower,
  // smaller, or larger than the first. Each covers a different way storage might be kept or
  // reallocated.
  const struct {
    int w1, h1, w2, h2;
  } kCases[] = {{760, 505, 760, 505}, {40, 30, 30, 40}, {40, 30, 39, 30}, {40, 30, 8, 8}, {8, 8, 40, 30}};
  for (const auto& c : kCases) {
    CMemPlane p;
    ASSERT_EQ(p.Create(c.w1, c.h1, 0), 0);
    // Every pixel is made nonzero with a high alpha bit, and the alpha flag is set, so leftover
    // content or a stale flag would show after the second Create.
    surface_util::Fill(p, [](int x, int y) { return 0x80000000u | uint32_t(x * 131 + y); });
    *p.GetImpl()->GetHasAlphaPtr() = true;
    ASSERT_EQ(p.Create(c.w2, c.h2, 0), 0);
    int w = 0, h = 0;
    p.GetSize(&w, &h);
    EXPECT_EQ(w, c.w2);
    EXPECT_EQ(h, c.h2);
    EXPECT_EQ(p.GetImpl()->GetPitch(), c.w2 * 4);
    EXPECT_FALSE(p.HasAlpha());
    const std::vector<uint32_t> pixels = surface_util::Pixels(p);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), static_cast<long>(pixels.size()))
        << c.w1 << "x" << c.h1 << " -> " << c.w2 << "x" << c.h2;
  }
}

// SwapPixels exchanges size, pitch, pixels and the alpha flag, but each surface keeps its own
// colour key. Example: a's pixel (2,1) is 0x11000000 | (2 + 10*1) = 0x1100000C, and after the swap
// it is found in b.
TEST(MemPlaneTest, SwapPixelsExchangesImagesAndKeepsKeys) {
  CMemPlane a, b;
  ASSERT_EQ(a.Create(3, 2, 0), 0);
  ASSERT_EQ(b.Create(5, 1, 0), 0);
  surface_util::Fill(a, [](int x, int y) { return 0x11000000u | uint32_t(x + 10 * y); });
  surface_util::Fill(b, [](int x, int) { return 0x22000000u | uint32_t(x); });
  *a.GetImpl()->GetHasAlphaPtr() = true;
  a.SetColorKey(1, 2, 3);
  b.SetColorKey(4, 5, 6);
  a.GetImpl()->SwapPixels(*b.GetImpl());
  int w = 0, h = 0;
  a.GetSize(&w, &h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(a.GetImpl()->GetPitch(), 20);
  EXPECT_FALSE(a.HasAlpha());
  EXPECT_EQ(surface_util::At(a, 4, 0), 0x22000004u);
  b.GetSize(&w, &h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_TRUE(b.HasAlpha());
  EXPECT_EQ(surface_util::At(b, 2, 1), 0x1100000Cu);
  EXPECT_EQ(a.GetImpl()->GetColorKey(), 0x010203u);
  EXPECT_EQ(b.GetImpl()->GetColorKey(), 0x040506u);
  // With an empty surface: the image moves, the other is left empty.
  CMemPlane empty;
  // Swapping into an empty surface moves the image there and leaves b with null pixels and size 0.
  // The Create at 464 checks that such a surface still builds normally.
  empty.GetImpl()->SwapPixels(*b.GetImpl());
  empty.GetSize(&w, &h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(surface_util::At(empty, 2, 1), 0x1100000Cu);
  EXPECT_EQ(b.GetImpl()->GetPixels(), nullptr);
  b.GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  ASSERT_EQ(b.Create(2, 2, 0), 0);  // an emptied surface is made again as usual
  for (uint32_t px : surface_util::Pixels(b)) EXPECT_EQ(px, 0u);
}

// Rows are filled in runs of every length: a colour of four equal bytes, and one of four different
// bytes over rectangles narrower and wider than the surface and through its edges.
TEST(MemPlaneTest, ClearFillsExactlyTheClippedRectangle) {
  // 0 and 0x7F7F7F7F repeat one byte four times; the other two do not. The 101-pixel width is odd,
  // and the rectangles range from one pixel to wider than the surface and cross every edge.
  const uint32_t kColours[] = {0x00000000u, 0xFFFFFFFEu, 0x12345678u, 0x7F7F7F7Fu};
  const RECT kRects[] = {{0, 0, 101, 7}, {1, 1, 100, 6}, {17, 2, 18, 3}, {-5, 3, 50, 99}, {33, -1, 200, 4}, {0, 0, 1, 1}};
  for (const uint32_t colour : kColours) {
    for (const RECT& r : kRects) {
      CMemPlane p;
      ASSERT_EQ(p.Create(101, 7, 0), 0);
      // The background x + 1000*y is different at every pixel, so any stray write outside the
      // clipped rectangle is caught.
      surface_util::Fill(p, [](int x, int y) { return 0xA5000000u | uint32_t(x + 1000 * y); });
      ASSERT_EQ(p.GetImpl()->Clear(colour, &r), 0);
      for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 101; ++x) {
          const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          ASSERT_EQ(surface_util::At(p, x, y), inside ? colour : (0xA5000000u | uint32_t(x + 1000 * y)))
              << std::hex << colour << std::dec << " at " << x << "," << y << " rect " << r.left << "," << r.top
              << "," << r.right << "," << r.bottom;
        }
      }
    }
  }
}

TEST(MemPlaneTest, ColourKeys) {
  auto p = surface_util::Make(Kind::Packed, 2, 2);
  surface_util::Fill(*p, [](int x, int y) { return 0xAB000000u + x + 16 * y; });
  // SetColorKey packs red, green and blue as 0xRRGGBB.
  EXPECT_EQ(p->SetColorKey(0x12, 0x34, 0x56), 0);
  EXPECT_EQ(p->GetImpl()->GetColorKey(), 0x123456u);
  // Positions outside the 2x2 surface, x=2 or y=-1, return 1 and leave the key unchanged.
  EXPECT_EQ(p->SetColorKeyPos(2, 0), 1);
  EXPECT_EQ(p->SetColorKeyPos(0, -1), 1);
  EXPECT_EQ(p->GetImpl()->GetColorKey(), 0x123456u);
  // Pixel (1,1) holds 0xAB000000 + 1 + 16 = 0xAB000011, and the key taken from it drops the alpha
  // byte, giving 0x000011.
  EXPECT_EQ(p->SetColorKeyPos(1, 1), 0);
  EXPECT_EQ(p->GetImpl()->GetColorKey(), 0x000011u);
  // The key survives a release.
  p->Release();
  EXPECT_EQ(p->GetImpl()->GetColorKey(), 0x000011u);
}

// The key 0xFF00FF is compared with the whole pixel value. Without the alpha flag, only pixel 0
// (0x00FF00FF) reads 0; pixel 1 has the same colour but alpha 0xFF and reads 255. With the flag,
// the alpha byte itself is returned: 0, 0xFF or 0x7F. Positions outside the surface read 0 in both
// modes.
TEST(MemPlaneTest, PixelAlpha) {
  auto p = surface_util::Make(Kind::Packed, 3, 1);
  surface_util::Fill(*p, [](int x, int) {
    const uint32_t v[] = {0x00FF00FF, 0xFFFF00FF, 0x7F102030};
    return v[x];
  });
  p->SetColorKey(0xFF, 0, 0xFF);
  const struct {
    bool alpha;
    int x, y, expected;
  } kCases[] = {
      {false, 0, 0, 0},   {false, 1, 0, 255}, {false, 2, 0, 255},
      {false, 3, 0, 0},   {false, -1, 0, 0},  {true, 0, 0, 0},
      {true, 1, 0, 255},  {true, 2, 0, 0x7F}, {true, 0, 1, 0},
  };
  for (const auto& c : kCases) {
    *p->GetImpl()->GetHasAlphaPtr() = c.alpha;
    EXPECT_EQ(p->HasAlpha(), c.alpha);
    EXPECT_EQ(p->GetPixelAlpha(c.x, c.y), c.expected) << c.alpha << " " << c.x << "," << c.y;
  }
}

// BlendBltNatural of a memory surface: 0 and below draw nothing, 256 and above are BltNatural,
// anything between blends with source weight ratio/256.
TEST(MemPlaneTest, NaturalBlendRatios) {
  // plain and packed are the expected results for each kind, since they may round differently by
  // one step. With an alpha source at ratio 256 and above, they give 0xBE and 0xBF.
  const struct {
    bool alpha;
    uint32_t s;
    int ratio;
    uint32_t plain, packed;
  } kCases[] = {
      {false, 0xFFFFFFFF, -5, 0xFF808080, 0xFF808080},
      {false, 0xFFFFFFFF, 0, 0xFF808080, 0xFF808080},
      {false, 0xFFFFFFFF, 1, 0x007F7F7F, 0x007F7F7F},
      {false, 0xFFFFFFFF, 128, 0x00BEBEBE, 0x00BEBEBE},
      {false, 0xFFFFFFFF, 255, 0x00FEFEFE, 0x00FEFEFE},
      {false, 0xFFFFFFFF, 256, 0xFFFFFFFF, 0xFFFFFFFF},
      {false, 0xFFFFFFFF, 100000, 0xFFFFFFFF, 0xFFFFFFFF},
      {true, 0x80FFFFFF, 0, 0xFF808080, 0xFF808080},
      {true, 0x80FFFFFF, 128, 0x009E9E9E, 0x009E9E9E},
      {true, 0x80FFFFFF, 256, 0x00BEBEBE, 0x00BFBFBF},
      {true, 0x80FFFFFF, 0x10000, 0x00BEBEBE, 0x00BFBFBF},
  };
  for (Kind kind : {Kind::Plain, Kind::Packed}) {
    for (const auto& c : kCases) {
      auto src = surface_util::Make(kind, 5, 1, c.s);
      *src->GetImpl()->GetHasAlphaPtr() = c.alpha;
      // The key 0x010203 matches no source pixel, so keyed drawing removes nothing here.
      src->SetColorKey(1, 2, 3);
      for (bool simple : {false, true}) {
        // BlendBltAlphaSimple is tried only with sources that carry alpha.
        if (simple && !c.alpha) continue;
        auto dst = surface_util::Make(kind, 5, 1, 0xFF808080);
        EXPECT_EQ(simple ? dst->BlendBltAlphaSimple(src.get(), 0, 0, c.ratio)
                         : dst->BlendBltNatural(src.get(), 0, 0, c.ratio, nullptr, nullptr,
                                                nullptr),
                  0);
        const uint32_t expected = kind == Kind::Plain ? c.plain : c.packed;
        for (uint32_t px : surface_util::Pixels(*dst))
          EXPECT_EQ(px, expected) << surface_util::Name(kind) << " ratio " << c.ratio
                                  << (simple ? " simple" : "");
      }
    }
  }
}

// Without the alpha flag, the natural blit is a keyed copy: pixel 0 arrives exactly with its alpha
// 0x80, and pixel 1, equal to the key, leaves the black destination alone.
TEST(MemPlaneTest, NaturalBlitFollowsTheSourcesAlpha) {
  auto src = surface_util::Make(Kind::Packed, 2, 1);
  surface_util::Fill(*src, [](int x, int) { return x ? 0x00123456u : 0x80FFFFFFu; });
  src->SetColorKey(0x12, 0x34, 0x56);
  auto dst = surface_util::Make(Kind::Packed, 2, 1, 0xFF000000);
  dst->BltNatural(src.get(), 0, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(surface_util::At(*dst, 0, 0), 0x80FFFFFFu);
  EXPECT_EQ(surface_util::At(*dst, 1, 0), 0xFF000000u);
  *src->GetImpl()->GetHasAlphaPtr() = true;
  dst->GetImpl()->Clear(0xFF000000, nullptr);
  dst->BltNatural(src.get(), 0, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(surface_util::At(*dst, 0, 0), 0x007F7F7Fu);
  EXPECT_EQ(surface_util::At(*dst, 1, 0), 0u);
}

TEST(MemPlaneTest, AlignedBlits) {
  auto src = surface_util::Make(Kind::Packed, 5, 5, 0xFF0000FF);
  const struct {
    int mode;
    int left, top;
  } kModes[] = {{0, 8, 8}, {1, 10, 10}, {2, 5, 10}, {3, 10, 5}, {4, 5, 5}};
  for (const auto& m : kModes) {
    auto dst = surface_util::Make(Kind::Packed, 20, 20);
    EXPECT_EQ(dst->BltAligned(src.get(), 10, 10, m.mode, 256), 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= m.left && x < m.left + 5 && y >= m.top && y < m.top + 5;
        ASSERT_EQ(surface_util::At(*dst, x, y), inside ? 0xFF0000FFu : 0u) << "mode " << m.mode;
      }
  }
  auto dst = surface_util::Make(Kind::Packed, 20, 20);
  // Modes outside 0..4 return -2 and a null source returns -1; neither draws anything.
  EXPECT_EQ(dst->BltAligned(src.get(), 10, 10, 5, 256), -2);
  EXPECT_EQ(dst->BltAligned(src.get(), 10, 10, -1, 256), -2);
  EXPECT_EQ(dst->BltAligned(nullptr, 10, 10, 0, 256), -1);
  for (uint32_t px : surface_util::Pixels(*dst)) EXPECT_EQ(px, 0u);
}

// A drawing target that is not a memory surface and records what the interface defaults call.
class Recorder : public CDrawTarget {
 public:
  // The name of each drawing call that reached this object, with blend factors as decimal numbers.
  std::vector<std::string> calls;
  bool alpha = false;
  int Blt(CDrawTarget*, int, int, const RECT*, const int*, RECT*) override {
    calls.push_back("Blt");
    return 0;
  }
  int BltFast(CDrawTarget*, int, int, const RECT*, const int*, RECT*) override { return 0; }
  int BlendBlt(CDrawTarget*, int, int, uint32_t fd, uint32_t fs, const RECT*, const int*,
               RECT*) override {
    calls.push_back("BlendBlt " + std::to_string(fd) + " " + std::to_string(fs));
    return 0;
  }
  int BlendBltFast(CDrawTarget*, int, int, uint32_t, uint32_t, const RECT*, const int*,
                   RECT*) override {
    return 0;
  }
  int BlendBltAlpha(CDrawTarget*, int, int, uint32_t fd, uint32_t fs, const RECT*, const int*,
                    RECT*) override {
    calls.push_back("BlendBltAlpha " + std::to_string(fd) + " " + std::to_string(fs));
    return 0;
  }
  int BltAlpha(CDrawTarget*, int, int, const RECT*, const int*, RECT*) override {
    calls.push_back("BltAlpha");
    return 0;
  }
  int BlendBltAlphaSimple(CDrawTarget*, int, int, int) override { return 0; }
  int MosaicBlt(int, const RECT*) override { return 0; }
  int FlushBlt(const RECT*) override { return 0; }
  void GetSize(int* w, int* h) const override { *w = *h = 2; }
  bool IsLoaded() const override { return false; }
  bool HasAlpha() const override { return alpha; }
  int Clear(const RECT*) override { return 0; }
  int Load(std::string_view, int, double) override { return 1; }
  int LoadByDepth(std::string_view, std::string_view, int) override { return 1; }
  void Release() override {}
  int SetColorKey(int, int, int) override { return 0; }
  int SetColorKeyPos(int, int) override { return 0; }
};

// This is unlike the memory surface, where ratio 255 still blends. Here 255 and above become a
// plain Blt, or BltAlpha when the source has alpha. For ratio 254, the factors 65793 and 16711422
// are 0x010101 and 0xFEFEFE, one byte per channel, summing to 0xFFFFFF. Ratio 0 still makes a call
// with a zero source factor, while ratios below 0 make no call at all.
TEST(DrawTargetTest, DefaultNaturalBlendCountsRatio255AsOpaque) {
  const struct {
    bool alpha;
    int ratio;
    const char* call;
  } kCases[] = {
      {false, 255, "Blt"},
      {false, 300, "Blt"},
      {true, 255, "BltAlpha"},
      {false, 254, "BlendBlt 65793 16711422"},
      {true, 1, "BlendBltAlpha 16711422 65793"},
      {false, 0, "BlendBlt 16777215 0"},
      {false, -1, nullptr},
  };
  for (const auto& c : kCases) {
    Recorder target, source;
    source.alpha = c.alpha;
    EXPECT_EQ(target.BlendBltNatural(&source, 0, 0, c.ratio, nullptr, nullptr, nullptr), 0);
    if (c.call == nullptr) {
      EXPECT_TRUE(target.calls.empty()) << c.ratio;
    } else {
      ASSERT_EQ(target.calls.size(), 1u) << c.ratio;
      EXPECT_EQ(target.calls[0], c.call);
    }
  }
  Recorder target, source;
  // The default GetPixelAlpha is 255 inside the 2x2 reported by GetSize and 0 outside it. The
  // default Create returns 1.
  EXPECT_EQ(target.GetPixelAlpha(1, 1), 255);
  EXPECT_EQ(target.GetPixelAlpha(2, 1), 0);
  EXPECT_EQ(target.Create(1, 1, 0), 1);
}

// Every blit from a source that is not a memory surface, and from a null source, returns nonzero.
// The destination keeps its value 3, and the source is never called back.
TEST(MemPlaneTest, SourcesThatAreNotMemorySurfacesDrawNothing) {
  Recorder other;
  other.alpha = true;
  auto dst = surface_util::Make(Kind::Packed, 2, 2, 3);
  EXPECT_NE(dst->Blt(&other, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BltFast(&other, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BlendBlt(&other, 0, 0, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BlendBltFast(&other, 0, 0, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BlendBltAlpha(&other, 0, 0, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BltAlpha(&other, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BltNatural(&other, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BlendBltNatural(&other, 0, 0, 128, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->BlendBltAlphaSimple(&other, 0, 0, 128), 0);
  EXPECT_NE(dst->BlendBltRatio(&other, 0, 0, 128, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(dst->Blt(nullptr, 0, 0, nullptr, nullptr, nullptr), 0);
  for (uint32_t px : surface_util::Pixels(*dst)) EXPECT_EQ(px, 3u);
  EXPECT_TRUE(other.calls.empty());
}

TEST(MemPlaneTest, LoadByDepthIsNotSupported) {
  CMemPlane p;
  EXPECT_EQ(p.LoadByDepth("a.bmp", "b.bmp", 0), 1);
}

TEST(MemPlaneTest, KernelClassFollowsTheProcessor) {
  CMemPlane p;
  // The implementation behind a default-built surface is a CMemPlaneMMX.
  EXPECT_NE(dynamic_cast<CMemPlaneMMX*>(p.GetImpl()), nullptr);
}

// Hears the changes of the calling thread's surfaces, and what each surface held when told.
class StampWatch : public CMemPlane::ChangeWatch {
 public:
  // Installs itself as the watch and keeps the one it replaced, which the destructor puts back.
  // Nested watches must therefore end in reverse order of creation.
  StampWatch() : m_previous(CMemPlane::SetChangeWatch(this)) {}
  ~StampWatch() { CMemPlane::SetChangeWatch(m_previous); }
  void BeforeChange(const CMemPlane& plane) override {
    told.push_back(&plane);
    stamps.push_back(plane.ContentStamp());
  }
  std::vector<const CMemPlane*> told;
  std::vector<uint64_t> stamps;

 private:
  CMemPlane::ChangeWatch* m_previous;
};

// Two surfaces have different stamps. Drawing onto a moves only a's stamp, and the watch hears of
// a once, with the stamp a had before the change.
TEST(MemPlaneTest, TheContentStampMovesWithEveryChangeAndTheWatchHearsFirst) {
  auto a = surface_util::Make(surface_util::Kind::Packed, 8, 8, 0xFF112233u);
  auto b = surface_util::Make(surface_util::Kind::Plain, 8, 8, 0xFF445566u);
  EXPECT_NE(a->ContentStamp(), b->ContentStamp());
  StampWatch watch;
  const uint64_t before = a->ContentStamp(), source = b->ContentStamp();
  // Drawn on: a changes, b is only read.
  a->BltFast(b.get(), 0, 0, nullptr, nullptr, nullptr);
  EXPECT_NE(a->ContentStamp(), before);
  EXPECT_EQ(b->ContentStamp(), source);
  ASSERT_EQ(watch.told, std::vector<const CMemPlane*>{a.get()});
  EXPECT_EQ(watch.stamps[0], before);  // told before the change
  // Every other way of changing it moves it too; asking about it does not.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"clear", [&] { a->Clear(nullptr); }},
      {"create", [&] { a->Create(8, 8, 0); }},
      {"colour key", [&] { a->SetColorKey(1, 2, 3); }},
      {"fade", [&] { a->FadeEffect(128, nullptr); }},
      {"blend", [&] { a->BlendBltNatural(b.get(), 0, 0, 100, nullptr, nullptr, nullptr); }},
      {"release", [&] { a->Release(); }},
  };
  // Each kind of change, including Create at the same size and Release, must move the stamp. The
  // queries after the loop must not.
  for (const auto& [name, change] : changes) {
    const uint64_t was = a->ContentStamp();
    change();
    EXPECT_NE(a->ContentStamp(), was) << name;
  }
  int w = 0, h = 0;
  const uint64_t was = a->ContentStamp();
  b->GetSize(&w, &h);
  a->GetSize(&w, &h);
  a->HasAlpha();
  EXPECT_EQ(a->ContentStamp(), was);
  // And it hears of a surface that goes.
  watch.told.clear();
  const CMemPlane* gone = b.get();
  // Destroying b tells the watch about b, even though b's pixels were never drawn on.
  b.reset();
  EXPECT_EQ(watch.told, std::vector<const CMemPlane*>{gone});
}

}  // namespace
