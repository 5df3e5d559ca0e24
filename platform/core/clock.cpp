/*
 * Time and sleep go through replaceable hooks held in one function-local static guarded by a
 * mutex. Empty hooks fall back to steady_clock and this_thread::sleep_for. ManualClock installs
 * lambdas that read and advance its own counter, and puts back the previous hooks when it is
 * destroyed.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::mutex hooksMutex;
// A function-local static is built on first use, whatever the order of static initialisation
// across files.
ClockHooks& Hooks() {
  static ClockHooks hooks;
  return hooks;
}

}  // namespace

uint32_t NowMs() {
  {
    // Asked at every step of long jobs: the hook is copied only when there is one.
    std::unique_lock lock(hooksMutex);
    if (Hooks().now) {
      // The copy taken before unlocking lets a hook replace the hooks, or run while another thread
      // replaces them, without deadlock.
      const std::function<uint32_t()> now = Hooks().now;
      lock.unlock();
      return now();
    }
  }
  // Set on the first real read, so the steady clock counts from then; the cast to 32 bits wraps.
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return static_cast<uint32_t>(ms);
}

void SleepMs(uint32_t ms) {
  std::function<void(uint32_t)> sleep;
  {
    std::lock_guard lock(hooksMutex);
    sleep = Hooks().sleep;
  }
  if (sleep) {
    sleep(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

ClockHooks SetClockHooks(ClockHooks hooks) {
  std::lock_guard lock(hooksMutex);
  ClockHooks old = std::move(Hooks());
  Hooks() = std::move(hooks);
  return old;
}

ManualClock::ManualClock(uint32_t start) : m_now(start) {
  // Both lambdas capture this, which is why copying is deleted: the clock must stay put while it
  // is installed. A sleep records its length and moves the simulated time forward by it.
  m_previous = SetClockHooks({[this] { return m_now; },
                              [this](uint32_t ms) {
                                m_sleeps.push_back(ms);
                                m_now += ms;
                              }});
}

// Nested ManualClocks restore correctly only when they are destroyed in reverse order of
// construction.
ManualClock::~ManualClock() { SetClockHooks(std::move(m_previous)); }

}  // namespace platform
