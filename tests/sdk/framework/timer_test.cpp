/*
 * Tests three timing helpers. CTimer is checked against a manual clock, covering pausing and a
 * 32-bit wrap. CStepCounter is checked for moving by a step, or by one every few calls, and for
 * clamping at its end. The time-period calls are checked for keeping a count of requests. In these
 * tests the timers read the ManualClock while it is alive, so elapsed times follow only its
 * Advance calls.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/core/clock.h"
#include "sdk/framework/step_counter.h"
#include "sdk/framework/time_period.h"
#include "sdk/framework/timer.h"

namespace {

TEST(Timer, CountsAndHoldsStillWhilePaused) {
  platform::ManualClock clock(1000);
  CTimer timer;
  clock.Advance(250);
  EXPECT_EQ(timer.Get(), 250u);
  // Pause returns 1250, the clock's reading when it stopped: the start at 1000 plus the 250
  // advanced.
  EXPECT_EQ(timer.Pause(), 1250u);  // the first pause returns when it stopped
  clock.Advance(500);
  EXPECT_EQ(timer.Get(), 250u);
  EXPECT_EQ(timer.Pause(), 1u);  // a second pause returns the count before it, nothing else
  clock.Advance(100);
  EXPECT_EQ(timer.Get(), 250u);
  timer.Reset();  // the only way out of a pause
  clock.Advance(30);
  EXPECT_EQ(timer.Get(), 30u);
}

// The start is 0xFFFFFF00 and 0x200 is added, so the clock wraps to 0x100. Unsigned subtraction
// still gives 0x100 - 0xFFFFFF00 = 0x200 modulo 2^32.
TEST(Timer, CountsAcrossTheClockWrapping) {
  platform::ManualClock clock(0xFFFFFF00u);
  CTimer timer;
  clock.Advance(0x200);
  EXPECT_EQ(timer.Get(), 0x200u);
}

// The values after each Inc.
std::vector<int> Steps(int start, int end, int step, int calls, std::vector<bool>* reached = nullptr) {
  // The counter is advanced by Inc, and after each call its value and end flag are recorded.
  CStepCounter counter(start, end, step);
  std::vector<int> values;
  for (int i = 0; i < calls; ++i) {
    counter.Inc();
    values.push_back(counter.GetValue());
    if (reached) reached->push_back(counter.IsReached());
  }
  return values;
}

TEST(StepCounter, MovesByItsStepOrOneEveryNCallsAndStopsAtTheEnd) {
  std::vector<bool> reached;
  // With step 4 from 0 to 10 the values are 4 and 8, then the counter clamps to 10 instead of
  // reaching 12, and stays there.
  EXPECT_EQ(Steps(0, 10, 4, 4, &reached), (std::vector<int>{4, 8, 10, 10}));
  EXPECT_EQ(reached, (std::vector<bool>{false, false, true, true}));
  reached.clear();
  // A negative step -3 means one unit every third call. The value moves to -254 on call 3, to -253
  // on call 6 and to -252 on call 9.
  EXPECT_EQ(Steps(-255, -252, -3, 10, &reached), (std::vector<int>{-255, -255, -254, -254, -254, -253, -253, -253, -252, -252}));
  EXPECT_EQ(reached, (std::vector<bool>{false, false, false, false, false, false, false, false, true, true}));
  // A zero step never moves the value.
  EXPECT_EQ(Steps(3, 9, 0, 5), (std::vector<int>{3, 3, 3, 3, 3}));
  EXPECT_EQ(Steps(5, 2, 1, 1), (std::vector<int>{2}));               // starting past the end: at the end at once
  EXPECT_EQ(Steps(INT_MAX - 1, INT_MAX, 100, 2), (std::vector<int>{INT_MAX, INT_MAX}));  // no wrap-around
  EXPECT_EQ(Steps(0, 5, INT_MIN, 2), (std::vector<int>{0, 0}));
}

TEST(StepCounter, ClimbsToTheEndOneEveryThirdCall) {
  CStepCounter counter(-255, 255, -3);
  int calls = 0;
  while (!counter.IsReached()) {
    counter.Inc();
    ++calls;
    ASSERT_LE(calls, 2000);
  }
  // The climb covers 510 units, from -255 to 255, at three calls per unit: 1530 calls.
  EXPECT_EQ(calls, 3 * 510);
  EXPECT_EQ(counter.GetValue(), 255);
  counter.Reset();
  EXPECT_EQ(counter.GetValue(), -255);
  EXPECT_FALSE(counter.IsReached());
}

// Each BeginTimePeriod adds one to the request count and each EndTimePeriod takes one away. The
// test measures against the count it found, so other requests already open do not matter.
TEST(TimePeriod, RequestsAreCountedAndTheClockIsFine) {
  EXPECT_TRUE(UseMultimediaTimer());
  int32_t before = TimePeriodRequests();
  EXPECT_EQ(BeginTimePeriod(), 1u);
  EXPECT_EQ(BeginTimePeriod(), 1u);
  EXPECT_EQ(TimePeriodRequests(), before + 2);
  EndTimePeriod();
  EndTimePeriod();
  EXPECT_EQ(TimePeriodRequests(), before);
  platform::ManualClock clock(77);
  // TimerNow also reads the manual clock.
  EXPECT_EQ(TimerNow(), 77u);
}

}  // namespace
