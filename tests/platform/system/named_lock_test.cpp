/*
 * Tests how a lock name becomes a file name and how platform::NamedLock hands out one hold at a
 * time. FileNameForName keeps some bytes, percent-escapes the rest and appends the suffix; long
 * names are cut to fit yet stay distinct. Open gives kAcquired to the first object and
 * kHeldElsewhere to any other while the lock is held. OpenWaiting keeps trying until its limit
 * runs out.
 */
#include "platform/system/named_lock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "scoped_named_objects.h"

namespace {

TEST(NamedLock, FileNamesKeepSafeBytesAndEscapeTheRest) {
  struct Case {
    const char* name;
    const char* file;
  };
  // '/' becomes %2F, ':' %3A, the byte 0x95 %95 and a space %20, while '+' and '.' stay. '%'
  // itself becomes %25, so a literal percent can never be mistaken for an escape.
  const Case cases[] = {
      {"/usr+games+vrel", "%2Fusr+games+vrel.lock"},
      {"C:+\x95++vrel.exe", "C%3A+%95++vrel.exe.lock"},
      {"a b%", "a%20b%25.lock"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FileNameForName(c.name, ".lock"), c.file);
  // Long names stay within a file name's limit and stay apart.
  const std::string longA(300, 'x');
  std::string longB = longA;
  longB.back() = 'y';
  const std::string a = platform::FileNameForName(longA, ".lock");
  EXPECT_LE(a.size(), 255u);
  EXPECT_NE(a, platform::FileNameForName(longB, ".lock"));
}

TEST(NamedLock, OneHolderAtATime) {
  const ScopedNamedObjects names("vrel-lock-test");
  const std::string& name = names.name();
  platform::NamedLock first, second;
  EXPECT_EQ(first.Open(name), platform::NamedLock::Result::kAcquired);
  EXPECT_EQ(second.Open(name), platform::NamedLock::Result::kHeldElsewhere);
  // An object that lost the race still counts as open, and Open can be called on it again, as it
  // is below.
  EXPECT_TRUE(second.IsOpen());
  EXPECT_TRUE(first.Close());
  // A second Close on the same object reports false.
  EXPECT_FALSE(first.Close());
  EXPECT_EQ(second.Open(name), platform::NamedLock::Result::kAcquired);
  EXPECT_FALSE(platform::RuntimeDirectory().empty());
}

TEST(NamedLock, WaitingOpenGetsTheLockOnceItIsFreedAndGivesUpAtItsLimit) {
  using std::chrono::milliseconds;
  const ScopedNamedObjects names("vrel-lock-wait-test");
  const std::string& name = names.name();
  platform::NamedLock holder, waiter;
  ASSERT_EQ(holder.Open(name), platform::NamedLock::Result::kAcquired);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(waiter.OpenWaiting(name, milliseconds(30)), platform::NamedLock::Result::kHeldElsewhere);
  // A refused wait lasts at least its whole limit.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(30));

  // The lock is freed 20 ms into a wait of up to 5000 ms, so OpenWaiting must notice the release
  // while it is waiting.
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(20));
    holder.Close();
  });
  EXPECT_EQ(waiter.OpenWaiting(name, milliseconds(5000)), platform::NamedLock::Result::kAcquired);
  release.join();
  // The waiter now truly holds the lock, so the old holder is refused.
  EXPECT_EQ(holder.Open(name), platform::NamedLock::Result::kHeldElsewhere);
}

}  // namespace
