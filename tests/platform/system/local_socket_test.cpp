#include "platform/system/local_socket.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "env_scope.h"
#include "scoped_temp_dir.h"

namespace {

// A socket bound at the name's address; listening, or closed at once as a killed holder leaves it.
int BindAt(std::string_view name, bool listen) {
  sockaddr_un address;
  std::string path;
  if (!platform::LocalSocketAddress(name, address, path)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (listen && ::listen(fd, 4) != 0)) {
    return -1;
  }
  if (!listen) {
    ::close(fd);
    return 0;
  }
  return fd;
}

std::string PathOf(std::string_view name) {
  sockaddr_un address;
  std::string path;
  platform::LocalSocketAddress(name, address, path);
  return path;
}

// Made a minute ago, as far as its times tell.
void Age(const std::string& path) {
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 60;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The sockets of killed processes go; a socket somebody listens on (even one whose process does
// not answer), one just made, and other files stay.
TEST(LocalSocket, OnlySocketsNobodyListensOnGo) {
  ScopedTempDir runtime;
  const EnvScope env("XDG_RUNTIME_DIR", runtime.path().c_str());
  ASSERT_EQ(BindAt("dead", false), 0);
  Age(PathOf("dead"));
  ASSERT_EQ(BindAt("dead, just made", false), 0);
  const int live = BindAt("live", true);
  ASSERT_GE(live, 0);
  Age(PathOf("live"));
  // A listener whose queue is full (a stopped process) takes no one now, yet it listens.
  const int full = BindAt("full", true);
  ASSERT_GE(full, 0);
  Age(PathOf("full"));
  std::vector<int> waiting;
  for (int i = 0; i < 1000; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address;
    std::string path;
    platform::LocalSocketAddress("full", address, path);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      break;
    }
    waiting.push_back(fd);
  }
  ASSERT_LT(waiting.size(), 1000u) << "the queue never filled";
  const std::string other = runtime.File("vrel-0123456789abcdef.lock");
  runtime.Write("vrel-0123456789abcdef.lock", "");
  Age(other);
  const std::string plain = runtime.File("vrel-fedcba9876543210.sock");
  runtime.Write("vrel-fedcba9876543210.sock", "");
  Age(plain);

  EXPECT_EQ(platform::RemoveDeadLocalSockets(), 1);
  EXPECT_FALSE(std::filesystem::exists(PathOf("dead")));
  EXPECT_TRUE(std::filesystem::exists(PathOf("dead, just made")));
  EXPECT_TRUE(std::filesystem::exists(PathOf("live")));
  EXPECT_TRUE(std::filesystem::exists(PathOf("full")));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(plain));
  // The listener still answers at its address.
  const int client = platform::ConnectLocal("live", std::chrono::milliseconds(500));
  EXPECT_GE(client, 0);
  if (client >= 0) ::close(client);
  ::close(live);
  ::close(full);
  for (int fd : waiting) ::close(fd);
}

}  // namespace
