/*
 * Exercises the threading primitives: AutoResetEvent, where one signal releases one wait;
 * CountingEvent, where signals add up; WaitForFirst over the two; RecursiveLock; and Thread with
 * its ids and its start and join rules. It also checks thread priority and processor affinity
 * through Linux calls. Several tests hand control back and forth with an event so that the order
 * of the threads is fixed.
 */
#include "platform/core/sync.h"

#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::AutoResetEvent;
using platform::RecursiveLock;
using platform::Thread;

TEST(AutoResetEvent, StartsUnsignalledAndASignalWakesOneWaitOnly) {
  AutoResetEvent event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  event.Set();  // signals do not add up
  EXPECT_TRUE(event.Wait(0));
  // The earlier wait used up the signal, so even a 1 ms wait times out.
  EXPECT_FALSE(event.Wait(1));
  event.Set();
  // Reset discards a pending signal before any wait can take it.
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
}

TEST(AutoResetEvent, WakesAWaiterOnAnotherThread) {
  AutoResetEvent go, done;
  std::atomic<bool> woke{false};
  Thread t;
  ASSERT_TRUE(t.Start([&] {
    woke = go.Wait(platform::kInfinite);
    done.Set();
  }));
  go.Set();
  EXPECT_TRUE(done.Wait(platform::kInfinite));
  EXPECT_TRUE(t.Join());
  EXPECT_TRUE(woke);
}

TEST(RecursiveLock, TheHolderMayEnterAgainOthersMayNot) {
  RecursiveLock lock;
  lock.Enter();
  // The holder's TryEnter succeeds and raises the depth to two, so the lock needs two Leave calls
  // below before another thread can take it.
  EXPECT_TRUE(lock.TryEnter());
  std::atomic<int> otherGot{-1};
  Thread t;
  ASSERT_TRUE(t.Start([&] {
    // The bool result is stored as 0 or 1; the starting value of -1 would show that the thread
    // never ran.
    otherGot = lock.TryEnter();
    if (otherGot) lock.Leave();
  }));
  t.Join();
  EXPECT_EQ(otherGot, 0);
  lock.Leave();
  lock.Leave();
  Thread t2;
  ASSERT_TRUE(t2.Start([&] {
    otherGot = lock.TryEnter();
    if (otherGot) lock.Leave();
  }));
  t2.Join();
  EXPECT_EQ(otherGot, 1);
}

TEST(RecursiveLock, GuardsACounterAcrossThreads) {
  RecursiveLock lock;
  int counter = 0;
  std::vector<Thread> threads(4);
  for (auto& t : threads) {
    ASSERT_TRUE(t.Start([&] {
      for (int i = 0; i < 10000; ++i) {
        std::lock_guard outer(lock);
        // The same thread takes the lock twice, which only works because entry is recursive; 4
        // threads times 10000 rounds gives the 40000 checked below.
        std::lock_guard inner(lock);
        ++counter;
      }
    }));
  }
  for (auto& t : threads) t.Join();
  EXPECT_EQ(counter, 40000);
}

TEST(Thread, IdsAreDistinctNonZeroAndKnownBeforeTheThreadRuns) {
  uint32_t mine = platform::GetCurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(platform::GetCurrentThreadId(), mine);
  Thread a, b;
  std::atomic<uint32_t> seenA{0}, seenB{0};
  ASSERT_TRUE(a.Start([&] { seenA = platform::GetCurrentThreadId(); }));
  ASSERT_TRUE(b.Start([&] { seenB = platform::GetCurrentThreadId(); }));
  // Read straight after Start, possibly before the thread has run, yet it must match what the
  // thread later sees for itself.
  uint32_t idA = a.Id(), idB = b.Id();
  a.Join();
  b.Join();
  EXPECT_EQ(seenA, idA);
  EXPECT_EQ(seenB, idB);
  EXPECT_EQ((std::set<uint32_t>{mine, idA, idB}).size(), 3u);
}

TEST(Thread, NeverJoinsItselfAndStartsOnlyOnce) {
  Thread t;
  std::atomic<int> selfJoin{-1}, isCurrent{-1};
  AutoResetEvent release;
  ASSERT_TRUE(t.Start([&] {
    isCurrent = t.IsCurrent();
    // A thread that joins itself gets false instead of waiting on itself forever.
    selfJoin = t.Join();
    // Kept alive until released, so the Start below meets a thread that is still running.
    release.Wait(platform::kInfinite);
  }));
  EXPECT_FALSE(t.Start([] {}));  // still running
  EXPECT_FALSE(t.IsCurrent());
  release.Set();
  EXPECT_TRUE(t.Join());
  EXPECT_EQ(isCurrent, 1);
  EXPECT_EQ(selfJoin, 0);
  EXPECT_FALSE(t.Join());  // nothing left to join
  EXPECT_FALSE(t.Start(nullptr));
}

}  // namespace

namespace {

using platform::CountingEvent;
using platform::WaitForFirst;

TEST(CountingEvent, EverySignalLetsOneWaitThrough) {
  CountingEvent e;
  e.Set();
  // Set(3) adds three to the one already pending, so Count is 4 and exactly four zero-timeout
  // waits succeed.
  e.Set(3);
  EXPECT_EQ(e.Count(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(e.Wait(0)) << i;
  EXPECT_FALSE(e.Wait(0));
  e.Set(2);
  // Reset drops both pending counts at once.
  e.Reset();
  EXPECT_FALSE(e.Wait(0));
}

TEST(WaitForFirst, ReportsWhichEventAndPrefersTheFirst) {
  CountingEvent notify;
  AutoResetEvent stop;
  EXPECT_EQ(WaitForFirst(notify, stop, 0), -1);
  stop.Set();
  EXPECT_EQ(WaitForFirst(notify, stop, 0), 1);
  notify.Set(2);
  stop.Set();
  // With both signalled, notify at index 0 wins while it has counts: two calls use up its 2, and
  // the third gets stop's signal.
  EXPECT_EQ(WaitForFirst(notify, stop, 0), 0);
  EXPECT_EQ(WaitForFirst(notify, stop, 0), 0);
  EXPECT_EQ(WaitForFirst(notify, stop, 0), 1);
  // Nothing is pending any more, so the 5 ms wait ends with -1.
  EXPECT_EQ(WaitForFirst(notify, stop, 5), -1);
}

TEST(WaitForFirst, WakesOnASignalFromAnotherThread) {
  CountingEvent notify;
  AutoResetEvent stop;
  std::atomic<int> seen{0};
  Thread t;
  ASSERT_TRUE(t.Start([&] {
    while (WaitForFirst(notify, stop, platform::kInfinite) == 0) ++seen;
  }));
  // Lets the worker's loop see 0 five times; stop then makes WaitForFirst return 1, which ends the
  // loop.
  notify.Set(5);
  while (seen < 5) std::this_thread::yield();
  stop.Set();
  EXPECT_TRUE(t.Join());
  EXPECT_EQ(seen, 5);
}

// The lowered thread yields to the others; the rest of the process keeps its priority.
TEST(Thread, LoweringItsPriorityLowersOnlyTheCallingThread) {
  // On Linux, PRIO_PROCESS with a thread id reads the nice value of that one thread.
  const auto niceOf = [](long tid) { return getpriority(PRIO_PROCESS, static_cast<id_t>(tid)); };
  const long mainTid = syscall(SYS_gettid);
  const int mainBefore = niceOf(mainTid);
  int lowered = 0;
  std::thread helper([&] {
    platform::LowerCurrentThreadPriority();
    lowered = niceOf(syscall(SYS_gettid));
  });
  helper.join();
  // 19 is the highest nice value, which is the lowest priority.
  EXPECT_EQ(lowered, 19);
  EXPECT_EQ(niceOf(mainTid), mainBefore);
}

// A thread bound to some processors counts those only; the others keep their own count.
TEST(Processors, TheUsableCountFollowsTheThreadsAffinity) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  const int allowed = CPU_COUNT(&all);
  EXPECT_EQ(platform::UsableProcessorCount(), static_cast<unsigned>(allowed));
  for (int wanted : {1, 2}) {
    if (wanted > allowed) continue;
    SCOPED_TRACE(wanted);
    // The first processors the process may use.
    cpu_set_t some;
    CPU_ZERO(&some);
    // Picks the lowest-numbered processors in the process's mask; since wanted is at most allowed,
    // the loop always finds enough of them.
    for (int cpu = 0, taken = 0; taken < wanted; ++cpu) {
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &some);
        ++taken;
      }
    }
    unsigned counted = 0;
    std::thread bound([&] {
      // The affinity changes only for this helper thread; if the call fails, counted stays 0 and
      // the check below fails.
      if (pthread_setaffinity_np(pthread_self(), sizeof some, &some) == 0) counted = platform::UsableProcessorCount();
    });
    bound.join();
    EXPECT_EQ(counted, static_cast<unsigned>(wanted));
  }
  // The bound helper threads did not change the count seen by the main thread.
  EXPECT_EQ(platform::UsableProcessorCount(), static_cast<unsigned>(allowed));
}

}  // namespace
