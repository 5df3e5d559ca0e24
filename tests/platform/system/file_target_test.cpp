#include "platform/system/file_target.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dead_process.h"
#include "scoped_temp_dir.h"

namespace {

TEST(FileTarget, FollowLinksGivesTheFileAWriteReaches) {
  ScopedTempDir folder;
  folder.Write("t.txt", "x");
  folder.Write("sub/keep", "");
  namespace fs = std::filesystem;
  fs::create_symlink(folder.File("t.txt"), folder.File("absolute"));
  fs::create_symlink("../t.txt", folder.File("sub/relative"));
  fs::create_symlink("sub/relative", folder.File("chain"));
  fs::create_symlink("made/../new.txt", folder.File("nowhere"));
  fs::create_symlink("b", folder.File("a"));
  fs::create_symlink("a", folder.File("b"));
  fs::create_symlink("self", folder.File("self"));
  struct Case {
    const char* name;
    const char* path;
    platform::LinkResult result;
    std::string target;
  };
  const Case cases[] = {
      {"a file is itself", "t.txt", platform::LinkResult::kOk, folder.File("t.txt")},
      {"a missing name is itself", "missing", platform::LinkResult::kOk, folder.File("missing")},
      {"an absolute link", "absolute", platform::LinkResult::kOk, folder.File("t.txt")},
      {"a relative link from its own folder", "sub/relative", platform::LinkResult::kOk, folder.File("sub/../t.txt")},
      {"a chain of links", "chain", platform::LinkResult::kOk, folder.File("sub/../t.txt")},
      {"a link to nothing gives the name to make", "nowhere", platform::LinkResult::kOk,
       folder.File("made/../new.txt")},
      {"two links that go round", "a", platform::LinkResult::kLoop, ""},
      {"a link to itself", "self", platform::LinkResult::kLoop, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string target = "unchanged";
    EXPECT_EQ(platform::FollowLinks(folder.File(c.path), target), c.result);
    EXPECT_EQ(target, c.result == platform::LinkResult::kOk ? c.target : "unchanged");
  }
  EXPECT_TRUE(platform::IsLinkLoop(folder.File("a"), platform::PathMode::kExact));
  EXPECT_FALSE(platform::IsLinkLoop(folder.File("nowhere"), platform::PathMode::kExact));
  EXPECT_FALSE(platform::IsLinkLoop(folder.File("t.txt"), platform::PathMode::kExact));
}

// Only what a dead writer of this very file left goes: never a live writer's temporary (by its
// process, or by the lock it holds), another file's, or a name merely like one.
TEST(FileTarget, OnlyTemporariesOfDeadWritersAreRemoved) {
  ScopedTempDir folder;
  folder.Write("a.txt", "x");
  const pid_t dead = DeadProcessId();
  ASSERT_GT(dead, 0);
  const std::string d = std::to_string(dead);
  struct Case {
    const char* name;
    std::string file;
    bool removed;
  };
  const Case cases[] = {
      {"a dead writer's", ".a.txt." + d + "-Ab12Cd.part", true},
      {"a live writer's", ".a.txt.1-Ab12Cd.part", false},
      {"this process's own", ".a.txt." + std::to_string(::getpid()) + "-Ab12Cd.part", false},
      {"a dead writer's, still locked", ".a.txt." + d + "-Locked.part", false},
      {"another file's", ".b.txt." + d + "-Ab12Cd.part", false},
      {"a file named like one", ".a.txt.x." + d + "-Ab12Cd.part", false},
      {"five unique characters", ".a.txt." + d + "-Ab12C.part", false},
      {"no process id", ".a.txt.-Ab12Cd.part", false},
      {"another ending", ".a.txt." + d + "-Ab12Cd.tmp", false},
      {"the old unmarked form", ".a.txt.Ab12Cd", false},
  };
  for (const Case& c : cases) folder.Write(c.file, "half");
  // A holder of the lock is a live writer, whatever its id says (another machine's process).
  const int held = ::open(folder.File(".a.txt." + d + "-Locked.part").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  platform::RemoveDeadTemporaries(folder.File("a.txt"));
  ::close(held);
  for (const Case& c : cases) EXPECT_EQ(folder.Exists(c.file), !c.removed) << c.name;
  EXPECT_TRUE(folder.Exists("a.txt"));
}

// With a test of the target's name, the dead writers' temporaries of every target it accepts go
// from the folder, and nothing else: what a killed copy to a backup name (whatever it was) left.
TEST(FileTarget, TemporariesOfTheTargetsATestAcceptsAreRemoved) {
  ScopedTempDir folder;
  const pid_t dead = DeadProcessId();
  ASSERT_GT(dead, 0);
  const std::string d = std::to_string(dead);
  struct Case {
    const char* name;
    std::string file;
    bool removed;
  };
  const Case cases[] = {
      {"an accepted target's", ".a.b00." + d + "-Ab12Cd.part", true},
      {"another accepted target's, dots in its name", ".a.txt.bak." + d + "-Ab12Cd.part", true},
      {"a live writer's", ".a.b00.1-Ab12Cd.part", false},
      {"a target the test refuses", ".b.b00." + d + "-Ab12Cd.part", false},
      {"an accepted name alone", "a.b00", false},
      {"a name merely like a temporary", ".a.b00." + d + "-Ab12Cd.part.x", false},
  };
  for (const Case& c : cases) folder.Write(c.file, "half");
  std::vector<std::string> asked;
  platform::RemoveDeadTemporariesIn(folder.path().string(), [&asked](std::string_view target) {
    asked.emplace_back(target);
    return target.starts_with("a.");
  });
  for (const Case& c : cases) EXPECT_EQ(folder.Exists(c.file), !c.removed) << c.name;
  // Only the names of dead writers' temporaries are put to the test.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"a.b00", "a.txt.bak", "b.b00"}));
}

// A writer's temporary is named for its target and its process, and holds the lock while open.
TEST(FileTarget, AWritersTemporaryCarriesItsProcessId) {
  ScopedTempDir folder;
  std::string path;
  const int fd = platform::CreateWriterTemporary(folder.path().string(), "a.txt", &path);
  ASSERT_GE(fd, 0);
  const std::string name = std::filesystem::path(path).filename().string();
  const std::string prefix = ".a.txt." + std::to_string(::getpid()) + "-";
  EXPECT_TRUE(name.starts_with(prefix) && name.ends_with(".part") && name.size() == prefix.size() + 6 + 5) << name;
  const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
}

}  // namespace
