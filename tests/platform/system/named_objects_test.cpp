// Named mutexes and the manual-reset event, in one process and between processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

#include "platform/system/named_event.h"
#include "platform/system/named_lock.h"
#include "platform/system/named_mutex.h"
#include "platform/system/shared_memory.h"
#include "tests/platform/process_child_run.h"
#include "scoped_named_objects.h"

namespace {

using namespace std::chrono_literals;
using platform::NamedEvent;
using platform::NamedMutex;

TEST(NamedMutex, OneOwnerAndHoldersThatDoNotOwnIt) {
  const ScopedNamedObjects names("vrel-mutex-test");
  const std::string& name = names.name();
  // ScopedNamedObjects gives a fresh name, so nothing owns it yet.
  EXPECT_FALSE(NamedMutex::OwnerExists(name));

  NamedMutex owner, rival, marker;
  EXPECT_EQ(owner.CreateOwned(name), NamedMutex::Result::kOwned);
  EXPECT_TRUE(owner.Owns());
  EXPECT_TRUE(NamedMutex::OwnerExists(name));
  // Asking twice shows that OwnerExists leaves neither an owner nor a holder behind.
  EXPECT_TRUE(NamedMutex::OwnerExists(name)) << "a look leaves nothing behind";
  EXPECT_EQ(rival.CreateOwned(name), NamedMutex::Result::kExists);
  EXPECT_FALSE(rival.Owns());
  EXPECT_EQ(marker.CreateNotOwned(name), NamedMutex::Result::kExists);

  owner.Close();
  // Ownership ends with Close. The marker's earlier kExists attempt left no hold, so it can now
  // take one.
  EXPECT_FALSE(NamedMutex::OwnerExists(name));
  // Any number hold it without owning it; no owner comes while they do.
  NamedMutex second;
  EXPECT_EQ(marker.CreateNotOwned(name), NamedMutex::Result::kHeld);
  EXPECT_EQ(second.CreateNotOwned(name), NamedMutex::Result::kHeld);
  EXPECT_FALSE(NamedMutex::OwnerExists(name));
  // While any non-owning holder remains, CreateOwned is still refused with kExists.
  EXPECT_EQ(rival.CreateOwned(name), NamedMutex::Result::kExists);
  marker.Close();
  second.Close();
  // Only once both holders have closed can the rival become the owner.
  EXPECT_EQ(rival.CreateOwned(name), NamedMutex::Result::kOwned);
}

TEST(NamedMutex, AnOwnerIsNotKeptOutBySomeoneLookingAtIt) {
  const ScopedNamedObjects names("vrel-mutex-look-test");
  // What a look holds, for longer than a look does, but within the grace.
  platform::NamedLock look;
  // The shared hold is released from another thread after 20 ms, while CreateOwned is already
  // running. The test expects kOwned, so so short a hold must not turn the answer into kExists.
  ASSERT_EQ(look.Open(names.name(), platform::NamedLock::Mode::kShared), platform::NamedLock::Result::kAcquired);
  std::thread release([&] {
    std::this_thread::sleep_for(20ms);
    look.Close();
  });
  NamedMutex owner;
  EXPECT_EQ(owner.CreateOwned(names.name()), NamedMutex::Result::kOwned);
  release.join();
}

TEST(NamedMutex, AnotherProcessOwnsItUntilItEndsHoweverItEnds) {
  const ScopedNamedObjects names("vrel-mutex-process-test");
  ProcessChildRun run;
  // The request string is the child's script. Waiting for its line that starts with "mutex " makes
  // sure the child has made its attempt before this process looks.
  platform::SpawnResult spawned = platform::Spawn(run.Request("mutex " + names.name() + " sleep 30000"));
  ASSERT_TRUE(spawned.child) << spawned.errorText;
  ASSERT_EQ(run.WaitForLine("mutex "), "mutex owned");
  EXPECT_TRUE(NamedMutex::OwnerExists(names.name()));
  NamedMutex mine;
  EXPECT_EQ(mine.CreateOwned(names.name()), NamedMutex::Result::kExists);

  // The killed child runs no cleanup, yet ownership must lapse, and this same object can then take
  // it.
  KillAndCollect(*spawned.child);
  EXPECT_FALSE(NamedMutex::OwnerExists(names.name())) << "no stale owner after a kill";
  EXPECT_EQ(mine.CreateOwned(names.name()), NamedMutex::Result::kOwned);
}

TEST(NamedEvent, HeldByItsCreatorUntilSetThenSignalledForEveryWaiter) {
  const ScopedNamedObjects names("vrel-event-test");
  const std::string& name = names.name();
  NamedEvent creator, other;
  ASSERT_EQ(creator.Create(name), NamedEvent::Result::kCreated);
  EXPECT_TRUE(creator.IsCreator());
  EXPECT_EQ(other.Create(name), NamedEvent::Result::kOpened);
  EXPECT_FALSE(other.IsCreator());
  // Set from an object that only opened the event returns false, and the event stays unsignalled,
  // so the 20 ms wait times out.
  EXPECT_FALSE(other.Set()) << "only the creator signals";
  EXPECT_EQ(NamedEvent::Wait(name, 20ms), NamedEvent::WaitResult::kTimeout);

  EXPECT_TRUE(creator.Set());
  // Setting it again still succeeds.
  EXPECT_TRUE(creator.Set());
  // Manual reset: a wait leaves it signalled for the next one.
  EXPECT_EQ(NamedEvent::Wait(name, 0ms), NamedEvent::WaitResult::kSignalled);
  EXPECT_EQ(NamedEvent::Wait(name, 0ms), NamedEvent::WaitResult::kSignalled);
  EXPECT_EQ(other.Create(name), NamedEvent::Result::kOpened) << "a signalled event exists";

  creator.Close();
  EXPECT_EQ(NamedEvent::Wait(name, 0ms), NamedEvent::WaitResult::kSignalled) << "nobody holds it";
  // After the creator closes, Create makes a new event and the old signal is gone, as the 0 ms
  // wait timing out shows.
  EXPECT_EQ(other.Create(name), NamedEvent::Result::kCreated) << "made afresh";
  EXPECT_EQ(NamedEvent::Wait(name, 0ms), NamedEvent::WaitResult::kTimeout);
}

TEST(NamedEvent, WaitsAcrossProcesses) {
  const ScopedNamedObjects names("vrel-event-process-test");
  const std::string& name = names.name();
  {
    // Another process creates and sets it; this one waits.
    ProcessChildRun run;
    // The child creates the event, then stops at the gate until Release, then sets it.
    platform::SpawnResult spawned = platform::Spawn(run.Request("event " + name + " " + run.Gate() + " set sleep 30000"));
    ASSERT_TRUE(spawned.child) << spawned.errorText;
    ASSERT_EQ(run.WaitForLine("event "), "event created");
    // The 20 ms timeout, checked before the gate opens, shows that creating the event does not
    // signal it.
    EXPECT_EQ(NamedEvent::Wait(name, 20ms), NamedEvent::WaitResult::kTimeout);
    run.Release();
    EXPECT_EQ(NamedEvent::Wait(name, 10s), NamedEvent::WaitResult::kSignalled);
    EXPECT_EQ(run.WaitForLine("event set"), "event set");
    NamedEvent late;
    EXPECT_EQ(late.Create(name), NamedEvent::Result::kOpened);
    KillAndCollect(*spawned.child);
    // After the kill the event no longer exists, so Create makes it anew.
    EXPECT_EQ(late.Create(name), NamedEvent::Result::kCreated) << "no stale event after a kill";
  }
  {
    // This one creates it; another process waits, first in vain, then until it is set.
    NamedEvent mine;
    ASSERT_EQ(mine.Create(name), NamedEvent::Result::kCreated);
    ProcessChildRun run;
    platform::SpawnResult spawned =
        platform::Spawn(run.Request("wait " + name + " 30 " + run.Gate() + " wait " + name + " 10000"));
    ASSERT_TRUE(spawned.child) << spawned.errorText;
    ASSERT_EQ(run.WaitForLine("wait "), "wait timeout");
    EXPECT_TRUE(mine.Set());
    run.Release();
    EXPECT_EQ(spawned.child->WaitForExit(10s), 0);
    // Exactly these two lines, in this order, show that the child saw both results.
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{"wait timeout", "wait signalled"}));
  }
}

// Whether the record's shared-memory object is there.
bool RecordExists(const std::string& name) {
  // Without O_CREAT, shm_open only opens an object that already exists; ObjectName gives the name
  // the record is kept under.
  const int fd = ::shm_open(platform::SharedMemory::ObjectName(name).c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// The record lives as long as a holder has it open, as a mapping of the original system did: the
// last holder to close removes it, in this process or in another; one that was killed leaves it to
// the next creator, which makes it afresh.
TEST(SharedMemory, TheLastHolderToCloseRemovesTheRecord) {
  const ScopedNamedObjects names("vrel-shm-last-test");
  const std::string& name = names.name();
  // Open calls this on the new data only when its caller creates the record. The second holder
  // passes none yet still reads 7, which shows it attached to the same bytes.
  const auto mark = [](void* data) { static_cast<char*>(data)[0] = 7; };
  {
    platform::SharedMemory first, second;
    ASSERT_EQ(first.Open(name, 64, mark, {}), platform::SharedMemory::Result::kCreated);
    ASSERT_EQ(second.Open(name, 64, {}, {}), platform::SharedMemory::Result::kAttached);
    first.Close();
    EXPECT_TRUE(RecordExists(name)) << "another holder is left";
    EXPECT_EQ(static_cast<const char*>(second.Data())[0], 7);
    second.Close();
    EXPECT_FALSE(RecordExists(name)) << "the last holder left the record behind";
  }
  {
    platform::SharedMemory mine;
    ASSERT_EQ(mine.Open(name, 64, mark, {}), platform::SharedMemory::Result::kCreated);
    ProcessChildRun run;
    // The child attaches, waits at the gate and then exits 0, so this process closes first and the
    // child closes last.
    platform::SpawnResult spawned = platform::Spawn(run.Request("shm " + name + " " + run.Gate() + " exit 0"));
    ASSERT_TRUE(spawned.child) << spawned.errorText;
    ASSERT_EQ(run.WaitForLine("shm "), "shm attached");
    mine.Close();
    EXPECT_TRUE(RecordExists(name)) << "the other process still holds it";
    run.Release();
    EXPECT_EQ(spawned.child->WaitForExit(10s), 0);
    EXPECT_FALSE(RecordExists(name)) << "the other process ended last and left it behind";
  }
  {
    platform::SharedMemory mine;
    ASSERT_EQ(mine.Open(name, 64, mark, {}), platform::SharedMemory::Result::kCreated);
    ProcessChildRun run;
    platform::SpawnResult spawned = platform::Spawn(run.Request("shm " + name + " sleep 30000"));
    ASSERT_TRUE(spawned.child) << spawned.errorText;
    ASSERT_EQ(run.WaitForLine("shm "), "shm attached");
    mine.Close();
    KillAndCollect(*spawned.child);
    EXPECT_TRUE(RecordExists(name)) << "a killed holder cannot remove it";
    platform::SharedMemory next;
    // The killed child left the record in place. Still, Open reports kCreated with no init, and
    // byte 0 is 0 rather than the 7 mark wrote, so the stale record was replaced rather than
    // attached to.
    ASSERT_EQ(next.Open(name, 64, {}, {}), platform::SharedMemory::Result::kCreated);
    EXPECT_EQ(static_cast<const char*>(next.Data())[0], 0) << "made afresh";
    next.Close();
    EXPECT_FALSE(RecordExists(name));
  }
}

TEST(NamedObjects, ARuntimeFolderOfItsOwnSharesNothing) {
  const ScopedNamedObjects names("vrel-runtime-folder-test");
  const std::string& name = names.name();
  platform::NamedLock lock;
  // This process holds the lock and the record, so a child that shares its runtime folder finds
  // both taken.
  ASSERT_EQ(lock.Open(name + ".held"), platform::NamedLock::Result::kAcquired);
  platform::SharedMemory record;
  ASSERT_EQ(record.Open(name, 64, {}, {}), platform::SharedMemory::Result::kCreated);

  const ScopedTempDir ownRuntime;
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> lines;
  };
  // The lock file and the record's object name both follow XDG_RUNTIME_DIR. A child with a folder
  // of its own therefore acquires and creates where the other child finds them held and attached.
  const Case cases[] = {
      {"the same runtime folder", {}, {"lock held", "shm attached"}},
      {"a runtime folder of its own", {"XDG_RUNTIME_DIR=" + ownRuntime.path().string()}, {"lock acquired", "shm created"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessChildRun run;
    platform::SpawnRequest request = run.Request("lock " + name + ".held shm " + name, false);
    // The environment is set per case; the first case leaves it empty.
    request.environment = c.environment;
    platform::SpawnResult spawned = platform::Spawn(request);
    ASSERT_TRUE(spawned.child) << spawned.errorText;
    EXPECT_EQ(spawned.child->WaitForExit(10s), 0);
    EXPECT_EQ(run.Lines(), c.lines);
  }
  // The record the child made under its own folder's name lives in the machine's shared memory,
  // where nobody under this folder would ever remove it: the child, its last holder, did.
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  // The variable is changed only long enough to compute the child's object name, then restored or
  // unset, so later ObjectName calls see this process's folder again.
  const std::string saved = before ? before : "";
  ::setenv("XDG_RUNTIME_DIR", ownRuntime.path().c_str(), 1);
  const std::string ownObject = platform::SharedMemory::ObjectName(name);
  if (before) {
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  EXPECT_NE(ownObject, platform::SharedMemory::ObjectName(name));
  // shm_unlink fails when no object of that name exists.
  EXPECT_NE(::shm_unlink(ownObject.c_str()), 0) << "the child's record was left behind";
}

}  // namespace
