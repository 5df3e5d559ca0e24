/*
 * Turns a name into a local socket file in the runtime folder, named by a 64-bit hash of the name
 * so that any length of name fits the short socket path. ListenLocal and ConnectLocal both build
 * their address through LocalSocketAddress, so a listener and its callers agree on the path. The
 * transfer helpers loop until the whole buffer has moved or the peer or a time limit stops them.
 * RemoveDeadLocalSockets sweeps the folder for files of this naming pattern whose listener is
 * gone.
 */
#include "platform/system/local_socket.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/system/named_lock.h"

namespace platform {

namespace {

constexpr std::string_view kSocketStart = "vrel-";
constexpr std::string_view kSocketEnd = ".sock";
// Two hexadecimal digits per byte of the 64-bit hash.
constexpr size_t kHashDigits = 16;

// A name LocalSocketAddress gives: "vrel-", sixteen hexadecimal digits, ".sock".
bool IsSocketName(std::string_view name) {
  // The length is checked first, so the substring below always has sixteen characters: 5 + 16 + 5
  // = 26.
  if (name.size() != kSocketStart.size() + kHashDigits + kSocketEnd.size() || !name.starts_with(kSocketStart) ||
      !name.ends_with(kSocketEnd)) {
    return false;
  }
  // Lower-case digits only, as the %016llx format writes them; any other name in the folder is
  // left alone by the sweep.
  return name.substr(kSocketStart.size(), kHashDigits).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

bool LocalSocketAddress(std::string_view name, sockaddr_un& address, std::string& path) {
  const std::string dir = RuntimeDirectory();
  if (dir.empty()) return false;
  // The slash, 5, 16 and 5 characters and the terminator make 28 bytes, within the forty.
  char file[40];
  std::snprintf(file, sizeof(file), "/%.*s%016llx%.*s", static_cast<int>(kSocketStart.size()), kSocketStart.data(),
                static_cast<unsigned long long>(NameHash(name)), static_cast<int>(kSocketEnd.size()),
                kSocketEnd.data());
  path = dir + file;
  // The path and its terminator must fit sun_path; a longer runtime folder gives false rather than
  // a cut address.
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void SetSocketTimeouts(int fd, std::chrono::milliseconds limit) {
  // A zero time means no limit to the system: the shortest limit is one millisecond.
  const long long ms = limit.count() > 0 ? limit.count() : 1;
  // For example, 1500 ms gives 1 second and 500000 microseconds.
  timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

bool SendAllBytes(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    // With MSG_NOSIGNAL, a peer that has closed makes send fail with EPIPE instead of raising
    // SIGPIPE.
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A partial send moves the pointer on, and the loop sends the rest.
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReceiveAllBytes(int fd, void* data, size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the peer closed before size bytes came; a timeout set by SetSocketTimeouts also
    // ends here with false.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int ListenLocal(std::string_view name, std::string& path) {
  sockaddr_un address;
  if (!LocalSocketAddress(name, address, path)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(path.c_str());
  // Up to 16 pending connections; past that a ConnectLocal waits under its send limit.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int ConnectLocal(std::string_view name, std::chrono::milliseconds limit) {
  sockaddr_un address;
  std::string path;
  if (!LocalSocketAddress(name, address, path)) {
    errno = EINVAL;  // no runtime folder: nobody can be told gone
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A connect to a listener whose queue is full waits for a free place, by default for ever; the
  // socket's send limit bounds that wait.
  SetSocketTimeouts(fd, limit);
  int result;
  // connect is tried again when a signal interrupts it.
  do {
    result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // errno is saved across close, so the caller sees the connect's own error, such as
    // ECONNREFUSED.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int RemoveDeadLocalSockets(std::chrono::seconds settle) {
  const std::string dir = RuntimeDirectory();
  if (dir.empty()) return 0;
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return 0;
  const int dirFd = ::dirfd(listing);
  // Sockets changed after this time are too new to judge: with the default ten seconds, one bound
  // five seconds ago is skipped.
  const time_t settledBefore = ::time(nullptr) - static_cast<time_t>(settle.count());
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsSocketName(entry->d_name)) continue;
    struct stat st;
    // A symbolic link is not followed, and anything but a socket is skipped.
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_mtime > settledBefore) {
      continue;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir + "/" + entry->d_name;
    if (path.size() >= sizeof(address.sun_path)) continue;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking, so a listener with a full queue cannot hold up the sweep: connect then fails
    // with EAGAIN, not ECONNREFUSED, and the socket stays.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Out of descriptors: the sweep stops and returns the count so far.
    if (fd < 0) break;
    int result;
    do {
      result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    // Only a refusal counts as dead; a success, a full queue or any other error keeps the socket.
    const bool refused = result != 0 && errno == ECONNREFUSED;
    ::close(fd);
    // The same socket still: another process may have put a new one in its place meanwhile.
    struct stat now;
    if (refused && ::fstatat(dirFd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino && ::unlinkat(dirFd, entry->d_name, 0) == 0) {
      ++removed;
    }
  }
  ::closedir(listing);
  return removed;
}

}  // namespace platform
