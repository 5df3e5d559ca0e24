// The frame's list of drawings: a frame like the last draws nothing, one that differs draws only
// where it differs, and what the screen shows is always what drawing the whole frame would show.
#include "game/app/frame_draw_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "sdk/graphics/mem_plane_impl.h"
#include "tests/sdk/graphics/surface_util.h"

namespace frame_draw_list_test {

using Kind = FrameDraw::Kind;
using surface_util::Make;
using surface_util::Pixels;

// The size of every screen and reference plane, so their pixel vectors compare element by element.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// The colour Kind::kClear paints, opaque in its top byte.
constexpr uint32_t kFill = 0xFF203040u;

// Draws on a plane of its own as the game does (the clear, the fades and the surfaces), and notes
// how it was asked.
class PlanePainter : public FrameDrawList::Painter {
 public:
  explicit PlanePainter(CMemPlane& target) : m_target(target) {}

  // Counts every call and keeps a copy of each clip. Unclipped calls are counted in whole, so
  // tests can tell a full redraw from a partial one.
  void Paint(const FrameDraw& d, const RECT* clip) override {
    ++painted;
    if (clip) {
      clips.push_back(*clip);
    } else {
      ++whole;
    }
    switch (d.kind) {
      case Kind::kClear:
        m_target.GetImpl()->Clear(kFill, clip);
        return;
      case Kind::kBlackFade:
        // Opacity is turned into FadeEffect's argument as 255 - opacity, so opacity 40 gives 215.
        m_target.FadeEffect(255 - d.opacity, clip);
        return;
      case Kind::kWhiteFade: {
        const uint32_t level = static_cast<uint32_t>(d.opacity);
        // Adds the same level to all three colour bytes; opacity 60 adds 0x3C3C3C.
        m_target.GetImpl()->AddColor((level << 16) | (level << 8) | level, clip);
        return;
      }
      default:
        // Every surface kind (copy, blend, the Blt variants) goes through PaintSurfaceDraw with
        // the same clip.
        PaintSurfaceDraw(m_target, d, clip);
    }
  }
  void Reset() {
    painted = whole = 0;
    clips.clear();
  }

  int painted = 0;
  int whole = 0;
  std::vector<RECT> clips;

 private:
  CMemPlane& m_target;
};

// The frame drawn whole on a fresh plane: what the screen must show.
std::vector<uint32_t> Reference(const std::vector<FrameDraw>& frame) {
  // Each drawing is painted unclipped on a fresh plane of the screen's size, so the result does
  // not depend on any earlier frame.
  auto plane = Make(surface_util::Kind::Packed, kWidth, kHeight);
  PlanePainter painter(*plane);
  for (const FrameDraw& d : frame) painter.Paint(d, nullptr);
  return Pixels(*plane);
}

// The colour channels: the alpha byte of the back buffer is not shown.
std::vector<uint32_t> Colours(std::vector<uint32_t> pixels) {
  // Masking the alpha lets a screen and a reference that differ only in that byte compare equal.
  for (uint32_t& p : pixels) p &= 0xFFFFFFu;
  return pixels;
}

// A surface with soft edges and an opaque middle, in a colour of its own.
std::unique_ptr<CMemPlane> Sprite(int w, int h, uint32_t colour) {
  auto plane = Make(surface_util::Kind::Packed, w, h);
  *plane->GetImpl()->GetHasAlphaPtr() = true;
  surface_util::Fill(*plane, [&](int x, int y) {
    // Border pixels get alpha 0x80 and the inside gets 0xFF, so a blend and a copy of the same
    // sprite give different pixels at the edges.
    const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    return (edge ? 0x80000000u : 0xFF000000u) | (colour & 0xFFFFFFu);
  });
  return plane;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class FrameDrawListTest : public testing::Test {
 protected:
  // The declaration order of the members matters: painter binds to *screen and list binds to
  // painter. Reordering them would bind to members not yet constructed.
  FrameDrawListTest()
      : screen(Make(surface_util::Kind::Packed, kWidth, kHeight)), painter(*screen), list(painter) {}

  // One frame of the given drawings, after the clear.
  FrameDrawList::Change Frame(const std::vector<FrameDraw>& draws, bool redrawAll = false) {
    // Each frame starts with the clear, as the game's frames do, so dropped drawings are painted
    // over.
    list.Begin(kWidth, kHeight, redrawAll);
    list.Add(FrameDraw::Whole(Kind::kClear));
    for (const FrameDraw& d : draws) list.Add(d);
    return list.End();
  }
  void ExpectShowsItsFrame() {
    // The screen must match the last frame drawn whole from scratch, whatever partial drawing led
    // to it.
    EXPECT_EQ(Colours(Pixels(*screen)), Colours(Reference(list.LastFrame())));
  }

  std::unique_ptr<CMemPlane> screen;
  PlanePainter painter;
  FrameDrawList list;
};

TEST_F(FrameDrawListTest, TheFirstFrameDrawsAsItGoesAndChangesTheWholeScreen) {
  auto a = Sprite(8, 8, 0xFF0000u);
  const FrameDrawList::Change change = Frame({FrameDraw::Of(Kind::kBlend, a.get(), 4, 4, 200)});
  EXPECT_TRUE(change.whole);
  // The count is 2 because the clear and the blend are each painted unclipped: with no earlier
  // frame there is nothing to compare against.
  EXPECT_EQ(painter.whole, 2);
  EXPECT_TRUE(painter.clips.empty());
  ExpectShowsItsFrame();
}

TEST_F(FrameDrawListTest, AFrameLikeTheLastDrawsNothingAndChangesNothing) {
  auto a = Sprite(8, 8, 0xFF0000u);
  auto b = Sprite(6, 6, 0x00FF00u);
  const std::vector<FrameDraw> draws = {FrameDraw::Of(Kind::kCopy, a.get(), 0, 0),
                                        FrameDraw::Of(Kind::kBlend, b.get(), 3, 2, 100),
                                        FrameDraw::Whole(Kind::kBlackFade, 40)};
  Frame(draws);
  const std::vector<uint32_t> before = Pixels(*screen);
  painter.Reset();
  // Three repeats show that an unchanged frame stays unpainted however often it comes.
  for (int i = 0; i < 3; ++i) {
    const FrameDrawList::Change change = Frame(draws);
    EXPECT_FALSE(change.Any());
  }
  EXPECT_EQ(painter.painted, 0);
  EXPECT_EQ(Pixels(*screen), before);
}

TEST_F(FrameDrawListTest, AChangedDrawingIsRedrawnOnlyWhereItWasAndWhereItIs) {
  auto a = Sprite(10, 8, 0xFF0000u);
  auto b = Sprite(6, 6, 0x00FF00u);
  auto c = Sprite(4, 4, 0x0000FFu);
  const RECT glyph{1, 1, 3, 3};
  const RECT area{10, 10, 14, 12};
  struct Case {
    const char* name;
    std::vector<FrameDraw> before, after;
    RECT changed;
  } cases[] = {
      {"moved",
       {FrameDraw::Of(Kind::kCopy, a.get(), 0, 0), FrameDraw::Of(Kind::kBlend, b.get(), 20, 10, 255)},
       {FrameDraw::Of(Kind::kCopy, a.get(), 0, 0), FrameDraw::Of(Kind::kBlend, b.get(), 24, 12, 255)},
       {20, 10, 30, 18}},
      {"faded",
       {FrameDraw::Of(Kind::kBlend, b.get(), 20, 10, 255), FrameDraw::Of(Kind::kBlend, c.get(), 40, 30, 256)},
       {FrameDraw::Of(Kind::kBlend, b.get(), 20, 10, 128), FrameDraw::Of(Kind::kBlend, c.get(), 40, 30, 256)},
       {20, 10, 26, 16}},
      {"a glyph more in the middle",
       {FrameDraw::Of(Kind::kBltAlpha, c.get(), 30, 5, 0, &glyph), FrameDraw::Of(Kind::kBlend, b.get(), 0, 40, 255)},
       {FrameDraw::Of(Kind::kBltAlpha, c.get(), 30, 5, 0, &glyph), FrameDraw::Of(Kind::kBltAlpha, c.get(), 32, 5, 0, &glyph),
        FrameDraw::Of(Kind::kBlend, b.get(), 0, 40, 255)},
       {32, 5, 34, 7}},
      {"the last one gone",
       {FrameDraw::Of(Kind::kCopy, a.get(), 0, 0), FrameDraw::Of(Kind::kBlend, c.get(), 60, 44, 256)},
       {FrameDraw::Of(Kind::kCopy, a.get(), 0, 0)},
       {60, 44, 64, 48}},
      {"cut to the area",
       {FrameDraw::Of(Kind::kBltNatural, a.get(), 10, 10, 0, &glyph)},
       {FrameDraw::Of(Kind::kBltNatural, a.get(), 10, 10, 0, &area)},
       {10, 10, 14, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier frame is drawn with redrawAll, so each case starts from a complete screen
    // whatever the last case left.
    Frame(c.before, true);
    painter.Reset();
    const FrameDrawList::Change change = Frame(c.after);
    EXPECT_FALSE(change.whole);
    EXPECT_TRUE(SameRect(change.rect, c.changed))
        << change.rect.left << "," << change.rect.top << "," << change.rect.right << "," << change.rect.bottom;
    EXPECT_EQ(painter.whole, 0);
    // Every paint of the changed frame is clipped to exactly the changed rectangle.
    for (const RECT& clip : painter.clips) EXPECT_TRUE(SameRect(clip, c.changed));
    ExpectShowsItsFrame();
  }
}

TEST_F(FrameDrawListTest, ASurfaceMadeAnewInPlaceIsAChange) {
  auto a = Sprite(8, 8, 0xFF0000u);
  Frame({FrameDraw::Of(Kind::kCopy, a.get(), 8, 8)});
  // The same surface, the same place: new pixels.
  a->Create(8, 8, 0);
  surface_util::Fill(*a, [](int, int) { return 0xFF00FF00u; });
  const FrameDrawList::Change change = Frame({FrameDraw::Of(Kind::kCopy, a.get(), 8, 8)});
  EXPECT_TRUE(SameRect(change.rect, RECT{8, 8, 16, 16}));
  EXPECT_EQ(surface_util::At(*screen, 10, 10) & 0xFFFFFFu, 0x00FF00u);
  ExpectShowsItsFrame();
}

TEST_F(FrameDrawListTest, ASurfaceAboutToChangeOrGoIsDrawnBeforeItDoes) {
  auto a = Sprite(8, 8, 0xFF0000u);
  auto b = Sprite(8, 8, 0x0000FFu);
  Frame({FrameDraw::Of(Kind::kCopy, a.get(), 0, 0), FrameDraw::Of(Kind::kCopy, b.get(), 20, 0)});
  painter.Reset();
  list.Begin(kWidth, kHeight, false);
  list.Add(FrameDraw::Whole(Kind::kClear));
  list.Add(FrameDraw::Of(Kind::kCopy, a.get(), 0, 0));
  list.Add(FrameDraw::Of(Kind::kCopy, b.get(), 20, 0));
  EXPECT_EQ(painter.painted, 0);  // waiting
  // Recreating a listed surface makes the list paint the drawings waiting so far: the clear, a and
  // b (whole becomes 3), while a still holds its red.
  a->Create(8, 8, 0);             // the red is still what this frame shows
  EXPECT_EQ(painter.whole, 3);
  b.reset();  // drawing as it goes now: nothing waits for it
  const FrameDrawList::Change change = list.End();
  EXPECT_FALSE(change.Any());  // the same drawings as the last frame's
  EXPECT_EQ(surface_util::At(*screen, 4, 4) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(surface_util::At(*screen, 24, 4) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(FrameDrawListTest, AWaitingSurfaceThatGoesIsDrawnFirst) {
  auto a = Sprite(8, 8, 0xFF0000u);
  Frame({});
  list.Begin(kWidth, kHeight, false);
  list.Add(FrameDraw::Whole(Kind::kClear));
  list.Add(FrameDraw::Of(Kind::kCopy, a.get(), 0, 0));
  // Destroying a waiting surface makes the list paint it first, so the red shows and {0,0,8,8} is
  // reported.
  a.reset();
  const FrameDrawList::Change change = list.End();
  EXPECT_TRUE(SameRect(change.rect, RECT{0, 0, 8, 8}));
  EXPECT_EQ(surface_util::At(*screen, 4, 4) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(FrameDrawListTest, TextGoesUnclippedSoAFrameWithTextIsDrawnWhole) {
  auto a = Sprite(8, 8, 0xFF0000u);
  Frame({FrameDraw::Of(Kind::kCopy, a.get(), 0, 0), FrameDraw::Text(Kind::kInfoOverlay, "FPS 60/60\n")});
  painter.Reset();
  const FrameDrawList::Change change =
      Frame({FrameDraw::Of(Kind::kCopy, a.get(), 2, 0), FrameDraw::Text(Kind::kInfoOverlay, "FPS 60/60\n")});
  // Moving a from x 0 to 2 changes {0,0,10,8}, but the text cannot be clipped. So the clear, the
  // sprite and the text are all painted whole (3 paints, no clips).
  EXPECT_TRUE(SameRect(change.rect, RECT{0, 0, 10, 8}));
  EXPECT_TRUE(painter.clips.empty());
  EXPECT_EQ(painter.whole, 3);
  // New text changes the whole screen: where it ends is not known.
  const FrameDrawList::Change text =
      Frame({FrameDraw::Of(Kind::kCopy, a.get(), 2, 0), FrameDraw::Text(Kind::kInfoOverlay, "FPS 59/60\n")});
  EXPECT_TRUE(SameRect(text.rect, RECT{0, 0, kWidth, kHeight}));
}

TEST_F(FrameDrawListTest, DrawNowDrawsWhatWaitedAndThenEachDrawingAsItComes) {
  auto a = Sprite(8, 8, 0xFF0000u);
  auto b = Sprite(8, 8, 0x00FF00u);
  Frame({FrameDraw::Of(Kind::kCopy, a.get(), 0, 0)});
  painter.Reset();
  list.Begin(kWidth, kHeight, false);
  list.Add(FrameDraw::Whole(Kind::kClear));
  list.Add(FrameDraw::Of(Kind::kCopy, a.get(), 0, 0));
  list.DrawNow();
  // DrawNow paints the two waiting drawings unclipped.
  EXPECT_EQ(painter.whole, 2);
  // The caller draws in place; the list only keeps what it showed.
  screen->GetImpl()->Clear(0xFF0000FFu, nullptr);
  // AddDrawn only records the caller's in-place drawing under a new stamp and paints nothing.
  // After DrawNow each Add paints at once, so b raises whole to 3, and End paints no more.
  list.AddDrawn(FrameDraw::InPlace(FrameDraw::NewStamp()));
  list.Add(FrameDraw::Of(Kind::kCopy, b.get(), 30, 30));
  EXPECT_EQ(painter.whole, 3);
  const FrameDrawList::Change change = list.End();
  EXPECT_TRUE(SameRect(change.rect, RECT{0, 0, kWidth, kHeight}));
  EXPECT_EQ(painter.whole, 3);
  EXPECT_TRUE(painter.clips.empty());
}

// Frames of sprites that come, go, move, fade and change in place, over a screen that fades at
// times: after every frame the screen shows exactly what drawing that frame whole shows.
TEST_F(FrameDrawListTest, RandomFramesShowWhatDrawingThemWholeShows) {
  // Fixed seeds keep each run reproducible; SCOPED_TRACE names the seed of a failure.
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The sprites die at the end of each seed's loop body, and the list still remembers the
    // drawings of that seed's last frame.
    std::vector<std::unique_ptr<CMemPlane>> sprites;
    for (int i = 0; i < 5; ++i) sprites.push_back(Sprite(pick(1, 20), pick(1, 20), static_cast<uint32_t>(random())));
    std::vector<FrameDraw> draws;
    // Forget starts each seed without the previous seed's frame, whose surfaces no longer exist.
    list.Forget();
    for (int frame = 0; frame < 120; ++frame) {
      // Most frames change one thing or nothing.
      const int change = pick(0, 9);
      if (change == 0 && draws.size() < 12) {
        const Kind kinds[] = {Kind::kCopy, Kind::kBlend, Kind::kBltAlpha};
        // The part spans left 0–4 and right 4–20, so its width is never negative and it may reach
        // past the sprite.
        const RECT part{pick(0, 4), pick(0, 4), pick(4, 20), pick(4, 20)};
        // Positions run from -10 to 70 and from -10 to 55, so drawings also fall partly or wholly
        // off the 64x48 screen.
        FrameDraw d = FrameDraw::Of(kinds[pick(0, 2)], sprites[static_cast<size_t>(pick(0, 4))].get(), pick(-10, 70),
                                    pick(-10, 55), pick(1, 256), pick(0, 1) ? &part : nullptr);
        draws.insert(draws.begin() + pick(0, static_cast<int>(draws.size())), d);
      } else if (change == 1 && !draws.empty()) {
        draws.erase(draws.begin() + pick(0, static_cast<int>(draws.size()) - 1));
      } else if (change == 2 && !draws.empty()) {
        FrameDraw& d = draws[static_cast<size_t>(pick(0, static_cast<int>(draws.size()) - 1))];
        d.x += pick(-3, 3);
        d.y += pick(-3, 3);
      } else if (change == 3 && !draws.empty()) {
        draws[static_cast<size_t>(pick(0, static_cast<int>(draws.size()) - 1))].opacity = pick(1, 256);
      } else if (change == 4) {
        CMemPlane& s = *sprites[static_cast<size_t>(pick(0, 4))];
        int w = 0, h = 0;
        s.GetSize(&w, &h);
        // The sprite is recreated at its own size and refilled with alternating alpha columns in a
        // new colour, which the list must treat as a change in place.
        s.Create(w, h, 0);
        const uint32_t colour = static_cast<uint32_t>(random());
        surface_util::Fill(s, [&](int x, int) { return (x % 2 ? 0xFF000000u : 0x40000000u) | (colour & 0xFFFFFFu); });
      }
      std::vector<FrameDraw> now = draws;
      // Frames with frame % 17 equal to 0, 1 or 2 end with a black fade of opacity 0, 60 or 120.
      if (frame % 17 < 3) now.push_back(FrameDraw::Whole(Kind::kBlackFade, 60 * (frame % 17)));
      Frame(now);
      ExpectShowsItsFrame();
      // Stops at the first failure so that one divergence does not flood the output with the
      // frames that follow.
      if (HasFailure()) return;
    }
  }
}

}  // namespace frame_draw_list_test
