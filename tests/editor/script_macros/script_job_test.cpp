// The script's thread is joined whatever happens on the GUI side: a request that throws there stops
// the script, its later requests go unserved, and the exception reaches the caller of Run once the
// thread has ended (a thread left joinable would end the process).
#include "editor/script_macros/script_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/window/gui_app.h"

namespace {

using namespace std::chrono_literals;

TEST(ScriptJobTest, AThrowOnTheGuiSideStopsTheScriptAndJoinsItsThread) {
  platform::EnsureGuiApp();
  CScriptJob job(nullptr, "throws.js");
  bool firstAnswered = true;
  bool stopSeen = false;
  bool laterAnswered = true;
  bool laterRan = false;
  bool bodyEnded = false;
  EXPECT_THROW(job.Run([&] {
    firstAnswered = job.OnGui([] { throw std::runtime_error("no room"); });
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!job.StopRequested() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    stopSeen = job.StopRequested();
    laterAnswered = job.OnGui([&] { laterRan = true; });
    // Slow to end: Run must still wait for it.
    std::this_thread::sleep_for(50ms);
    bodyEnded = true;
    return 1;
  }),
               std::runtime_error);
  EXPECT_TRUE(bodyEnded) << "Run gave up the body's thread before the body ended";
  EXPECT_FALSE(firstAnswered) << "the request that threw counts as not run";
  EXPECT_TRUE(stopSeen) << "the script was not asked to stop";
  EXPECT_FALSE(laterAnswered);
  EXPECT_FALSE(laterRan) << "a request after the throw was served";
}

}  // namespace
