// Locks on edited files: between two objects of one process and between two real processes.
#include "platform/system/file_lock.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

#include "child_copy.h"
#include "scoped_temp_dir.h"

using platform::FileLock;

namespace {

using Mode = FileLock::Mode;
using Result = FileLock::Result;

// Each case takes a lock through one object and asks a second object in the same process for
// another, so the lock must conflict within one process and not only between processes.
TEST(FileLock, OneHolderAgainstAnotherInTheSameProcess) {
  ScopedTempDir folder;
  folder.Write("a.txt", "text");
  const std::string path = folder.File("a.txt");
  struct Case {
    const char* name;
    Mode held;
    Mode asked;
    Result expected;
  };
  const Case cases[] = {
      {"exclusive blocks exclusive", Mode::kExclusive, Mode::kExclusive, Result::kHeldElsewhere},
      {"exclusive blocks shared", Mode::kExclusive, Mode::kShared, Result::kHeldElsewhere},
      {"shared admits shared", Mode::kShared, Mode::kShared, Result::kLocked},
      {"shared blocks exclusive", Mode::kShared, Mode::kExclusive, Result::kHeldElsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileLock holder;
    ASSERT_EQ(holder.Lock(path, c.held), Result::kLocked);
    EXPECT_TRUE(holder.IsHeld());
    EXPECT_EQ(holder.GetMode(), c.held);
    // Both modes make the exclusive probe fail, but IsLockedExclusively is true only under an
    // exclusive holder, so for "shared admits shared" it is false.
    EXPECT_FALSE(platform::CanLockExclusively(path));
    EXPECT_EQ(platform::IsLockedExclusively(path), c.held == Mode::kExclusive);
    FileLock other;
    EXPECT_EQ(other.Lock(path, c.asked), c.expected);
    EXPECT_EQ(other.IsHeld(), c.expected == Result::kLocked);
    // A refused lock holds nothing, and the probes took nothing either.
    holder.Unlock();
    // Unlocking an object whose Lock was refused must be harmless, as it is in three of the four
    // cases.
    other.Unlock();
    EXPECT_FALSE(holder.IsHeld());
    // If a probe had left a lock behind, these checks would fail here or in the next case.
    EXPECT_TRUE(platform::CanLockExclusively(path));
    EXPECT_FALSE(platform::IsLockedExclusively(path));
  }
}

TEST(FileLock, RelockingChangesTheModeAndTheEndOfTheObjectReleases) {
  ScopedTempDir folder;
  folder.Write("a.txt", "text");
  const std::string path = folder.File("a.txt");
  {
    FileLock lock;
    ASSERT_EQ(lock.Lock(path, Mode::kExclusive), Result::kLocked);
    ASSERT_EQ(lock.Lock(path, Mode::kShared), Result::kLocked);  // its own old lock is not in the way
    // After the relock only a shared lock remains, so nothing is exclusive, yet the probe still
    // cannot take an exclusive lock.
    EXPECT_FALSE(platform::IsLockedExclusively(path));
    EXPECT_FALSE(platform::CanLockExclusively(path));
  }
  // Leaving the block destroyed the object, and its destructor released the shared lock.
  EXPECT_TRUE(platform::CanLockExclusively(path));
}

TEST(FileLock, WhatCannotBeOpenedIsNeitherLockedNorProbed) {
  ScopedTempDir folder;
  std::filesystem::create_directories(folder.path() / "sub");
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", folder.File("none.txt")},
      {"folder", folder.File("sub")},
      {"empty", ""},
      {"byte that decodes to nothing", folder.File("a\x81")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileLock lock;
    // None of these paths opens, so Lock reports kCannotOpen rather than kHeldElsewhere, and both
    // probes answer false instead of calling the file free.
    EXPECT_EQ(lock.Lock(c.path, Mode::kExclusive), Result::kCannotOpen);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_FALSE(platform::CanLockExclusively(c.path));
    EXPECT_FALSE(platform::IsLockedExclusively(c.path));
  }
}

// The copy: takes the lock the environment names, reads the file through a descriptor of its own
// and closes that (which would drop an fcntl lock), reports, and holds on until its input closes.
TEST(FileLockCopy, DISABLED_HoldsALock) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent passes the path and the mode through the environment; any mode other than "shared"
  // is taken as exclusive.
  const char* path = std::getenv("VREL_LOCK_PATH");
  const char* mode = std::getenv("VREL_LOCK_MODE");
  ASSERT_TRUE(path && mode);
  FileLock lock;
  const Result result = lock.Lock(path, std::strcmp(mode, "shared") == 0 ? Mode::kShared : Mode::kExclusive);
  const int other = ::open(path, O_RDONLY);
  char byte;
  [[maybe_unused]] const ssize_t n = ::read(other, &byte, 1);
  ::close(other);
  // The report goes to descriptor 3 as the line the parent reads with ReadLine, and only after the
  // extra descriptor is closed, so the parent tests a lock that outlived that close.
  dprintf(3, "locked=%d\n", result == Result::kLocked ? 1 : 0);
  WaitForInputToClose();
}

// The copy: once its input closes, says whether it could take an exclusive lock.
TEST(FileLockCopy, DISABLED_ProbesWhenTold) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const char* path = std::getenv("VREL_LOCK_PATH");
  ASSERT_TRUE(path);
  dprintf(3, "ready\n");
  WaitForInputToClose();
  dprintf(3, "can=%d\n", platform::CanLockExclusively(path) ? 1 : 0);
}

TEST(FileLock, AnotherProcessesLockHoldsUntilItEnds) {
  ScopedTempDir folder;
  folder.Write("a.txt", "text");
  const std::string path = folder.File("a.txt");
  // With the child holding exclusively even a shared request is refused, and with it holding
  // shared a shared request is admitted; an exclusive request is refused either way.
  for (const char* mode : {"exclusive", "shared"}) {
    SCOPED_TRACE(mode);
    const bool exclusive = std::strcmp(mode, "exclusive") == 0;
    ChildCopy child("FileLockCopy.DISABLED_HoldsALock",
                    {"VREL_LOCK_PATH=" + path, std::string("VREL_LOCK_MODE=") + mode});
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.ReadLine(), "locked=1");
    EXPECT_FALSE(platform::CanLockExclusively(path));
    EXPECT_EQ(platform::IsLockedExclusively(path), exclusive);
    FileLock mine;
    EXPECT_EQ(mine.Lock(path, Mode::kShared), exclusive ? Result::kHeldElsewhere : Result::kLocked);
    mine.Unlock();
    EXPECT_EQ(mine.Lock(path, Mode::kExclusive), Result::kHeldElsewhere);
    // Closing the input ends the child's wait; exit status 0 means its own assertions passed, and
    // once it has ended the exclusive lock is free.
    child.CloseInput();
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(mine.Lock(path, Mode::kExclusive), Result::kLocked);
  }
}

// The lock is taken before the child starts and the child probes only after the parent unlocks, so
// "can=1" shows the child kept no share of the lock.
TEST(FileLock, AStartedProcessDoesNotInheritTheLock) {
  ScopedTempDir folder;
  folder.Write("a.txt", "text");
  const std::string path = folder.File("a.txt");
  FileLock lock;
  ASSERT_EQ(lock.Lock(path, Mode::kExclusive), Result::kLocked);
  ChildCopy child("FileLockCopy.DISABLED_ProbesWhenTold", {"VREL_LOCK_PATH=" + path});
  ASSERT_TRUE(child.started());
  // Waiting for "ready" makes sure the child exists before the unlock, so the order under test
  // really happens.
  ASSERT_EQ(child.ReadLine(), "ready");
  lock.Unlock();
  child.CloseInput();
  EXPECT_EQ(child.ReadLine(), "can=1");
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
