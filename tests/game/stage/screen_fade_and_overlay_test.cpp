/*
 * Table-driven checks of the screen fade and the information overlay. AdvanceFade moves a fade's
 * level by its step, holds the level within 0 to 255, and sets the step to 0 once it reaches
 * either end. ScreenCovered is true when either of two fades is at 255. InfoOverlayText builds the
 * overlay lines from three switches and a set of figures. The last test runs a frame timer for 40
 * frames while the clock moves only when the test advances it, then checks the processor share
 * that InfoOverlayFiguresOf derives.
 */
#include <climits>
#include <gtest/gtest.h>
#include <string>

#include "game/app/info_overlay.h"
#include "game/stage/screen_fade.h"
#include "platform/core/clock.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/frame_timer.h"

namespace {

TEST(ScreenFade, MovesByItsStepAndStopsAtEitherEnd) {
  struct Case {
    ScreenFade start;
    ScreenFade after;
  } cases[] = {
      {{0, 16}, {16, 16}},    {{250, 16}, {255, 0}}, {{255, 16}, {255, 0}},
      {{10, -16}, {0, 0}},    {{100, 0}, {100, 0}},  {{200, INT_MAX}, {255, 0}},  // no overflow on the way
      {{0, INT_MIN}, {0, 0}},
  };
  // For example {250, 16} would reach 266 but stops at 255 with its step set to 0, and {200,
  // INT_MAX} must stop at 255 instead of wrapping.
  for (const auto& c : cases) {
    ScreenFade f = c.start;
    AdvanceFade(f);
    EXPECT_EQ(f.level, c.after.level) << c.start.level << "+" << c.start.step;
    EXPECT_EQ(f.step, c.after.step) << c.start.level << "+" << c.start.step;
  }
  // Either fade at 255 is enough, but 254 on both is not.
  EXPECT_TRUE(ScreenCovered({{255, 0}, {0, 0}}));
  EXPECT_TRUE(ScreenCovered({{0, 0}, {255, 0}}));
  EXPECT_FALSE(ScreenCovered({{254, 0}, {254, 0}}));
}

TEST(InfoOverlay, LinesFollowTheConfiguration) {
  // 58 of 60 frames, 73 percent used, and 3 hits in 4 cache lookups, which prints as 75.00%.
  const InfoOverlayFigures f{58, 60, 73, 3, 4};
  struct Case {
    bool fps, cpu, cache;
    std::string text;
  } cases[] = {
      {false, false, false, ""},
      {false, true, false, ""},  // the processor line never shows alone
      {true, false, false, "FPS 58/60\n"},
      {true, true, false, "FPS 58/60\nCPU使用率 73％\n"_sj},
      {false, true, true, "CPU使用率 73％\nキャッシュヒット率 75.00％\n"_sj},
      {true, true, true, "FPS 58/60\nCPU使用率 73％\nキャッシュヒット率 75.00％\n"_sj},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InfoOverlayText(c.fps, c.cpu, c.cache, f), c.text) << c.fps << c.cpu << c.cache;
  }
  // With every figure at zero, the cache line still prints as 0.00% instead of being left out.
  EXPECT_EQ(InfoOverlayText(false, false, true, {0, 0, 0, 0, 0}), "キャッシュヒット率 0.00％\n"_sj);
}

TEST(InfoOverlay, TheProcessorLineShowsTheShareOfEachSecondUsed) {
  platform::ManualClock clock(0);
  CFrameTimer timer;
  // 4 ms of work in each 16.7 ms frame: about a quarter of the second is used, three quarters free.
  for (int i = 0; i < 40; ++i) {
    clock.Advance(4);
    timer.WaitFrame();
  }
  const InfoOverlayFigures f = InfoOverlayFiguresOf(timer, 3, 4);
  // 4 ms in each of the 60 frames of a second is 240 ms out of 1000, hence 24, and the FPS line
  // shows all 60 frames.
  EXPECT_EQ(f.cpuUsedPercent, 24);
  EXPECT_EQ(InfoOverlayText(true, true, false, f), "FPS 60/60\nCPU使用率 24％\n"_sj);
}

}  // namespace
