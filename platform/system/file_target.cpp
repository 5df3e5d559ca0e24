/*
 * Names, creates and clears the temporary files that writers leave beside a target, and finds the
 * path that a write through symbolic links reaches. CreateWriterTemporary builds each name from
 * TemporaryPrefix, the process id and UniqueFileSuffix, and holds a flock on the file while its
 * descriptor is open. RemoveDeadTemporariesIn parses each folder entry back with ParseTemporary.
 * It unlinks an entry only when that entry's process id no longer exists and its flock can be
 * taken. Both RemoveDeadTemporaries overloads cut the name to the same 200 bytes the writer used,
 * so their names match. The path-mode overload first follows links with FollowLinks.
 */
#include "platform/system/file_target.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;
// Names are cut so that the temporary's name stays within the 255 bytes a level may have.
constexpr size_t kMaxNameInTemporary = 200;
constexpr std::string_view kTemporaryEnd = ".part";
// UniqueFileSuffix and ParseTemporary share this length; a mismatch would make every temporary
// unparsable, and none would ever be cleared.
constexpr size_t kSuffixLength = 6;

bool ReadLink(const std::string& path, std::string& out) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    // readlink truncates silently and adds no terminator, so a result that fills the buffer may be
    // cut off. The buffer is then doubled from 256 until it reaches PATH_MAX.
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      out = std::move(buffer);
      return true;
    }
    if (buffer.size() >= PATH_MAX) return false;
    buffer.resize(buffer.size() * 2);
  }
}

std::string TemporaryPrefix(const std::string& targetName) {
  // For example "notes.txt" gives ".notes.txt.", to which the writer appends the process id.
  return "." + targetName.substr(0, kMaxNameInTemporary) + ".";
}

bool IsSuffixChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A temporary's name ".NAME.PID-XXXXXX.part": NAME (the target's name as the writer cut it) into
// *target and PID into *writer; false for a name of any other form.
bool ParseTemporary(std::string_view entry, std::string_view* target, pid_t* writer) {
  if (!entry.starts_with('.') || !entry.ends_with(kTemporaryEnd)) return false;
  // This strips the leading dot and ".part", e.g. ".a.txt.123-Ab3xYz.part" becomes
  // "a.txt.123-Ab3xYz".
  std::string_view rest = entry.substr(1, entry.size() - 1 - kTemporaryEnd.size());
  // Ten is the least that can hold six suffix characters, a dash, one digit, a dot and a one-byte
  // name.
  if (rest.size() < kSuffixLength + 4) return false;
  for (char c : rest.substr(rest.size() - kSuffixLength))
    if (!IsSuffixChar(c)) return false;
  rest.remove_suffix(kSuffixLength);
  if (rest.back() != '-') return false;
  rest.remove_suffix(1);
  const size_t dot = rest.rfind('.');
  // Tracing "a.txt.123-" without its dash gives "a.txt.123": the dot sits at 5, the digits are
  // "123" and the target is "a.txt". A dot at 0 would leave an empty name.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view digits = rest.substr(dot + 1);
  // At most ten digits cannot overflow int64_t. The INT_MAX check then keeps the value within
  // pid_t.
  if (digits.empty() || digits.size() > 10) return false;
  int64_t pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0 || pid > INT_MAX) return false;
  *target = rest.substr(0, dot);
  *writer = static_cast<pid_t>(pid);
  return true;
}

// Signal 0 only checks for the process. Only ESRCH counts as gone; EPERM means a process of
// another user exists and keeps the file.
bool IsProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string UniqueFileSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<uint64_t> counter{0};
  static const uint64_t seed = std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32);
  // Each call takes a distinct counter step from a per-process seed. The shifts and multiply that
  // follow spread that step over every bit.
  uint64_t v = seed + counter.fetch_add(1) * 0x9E3779B97F4A7C15ull;
  v ^= v >> 29;
  v *= 0xBF58476D1CE4E5B9ull;
  v ^= v >> 32;
  std::string s(kSuffixLength, 'A');
  for (char& c : s) {
    // The 62 characters exclude the string's terminator. Six base-62 digits give 62^6 (about
    // 5.7e10) names.
    c = kChars[v % (sizeof(kChars) - 1)];
    v /= sizeof(kChars) - 1;
  }
  return s;
}

std::string HostFolderOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  // For example "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string HostNameOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

LinkResult FollowLinks(const std::string& hostPath, std::string& target) {
  std::string path = hostPath;
  for (int links = 0;; ++links) {
    struct stat st;
    // A missing name ends the walk with the current path, which is the file a write would create.
    if (::lstat(path.c_str(), &st) != 0) {
      // A loop among the folders on the way is a loop as well; anything else is left to the open.
      if (errno == ELOOP) return LinkResult::kLoop;
      break;
    }
    if (!S_ISLNK(st.st_mode)) break;
    // The walk allows 40 links, and meeting a 41st one reports kLoop.
    if (links == kMaxLinks) return LinkResult::kLoop;
    std::string next;
    // An unreadable or empty link ends the walk at the link itself.
    if (!ReadLink(path, next) || next.empty()) break;
    // A relative link is resolved from the folder of the link, not from the working folder.
    path = next[0] == '/' ? next : HostFolderOf(path) + "/" + next;
  }
  target = std::move(path);
  return LinkResult::kOk;
}

bool IsLinkLoop(std::string_view path, PathMode mode) {
  std::string host;
  std::string target;
  return !path.empty() && HostPathFor(path, mode, host) && FollowLinks(host, target) == LinkResult::kLoop;
}

int CreateWriterTemporary(const std::string& folder, const std::string& targetName, std::string* pathOut,
                          unsigned mode) {
  if (targetName.empty()) return -1;
  const std::string prefix = folder + "/" + TemporaryPrefix(targetName) + std::to_string(::getpid()) + "-";
  // Only a name collision (EEXIST) is retried, with a new suffix each time, up to 100 attempts.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = prefix + UniqueFileSuffix() + std::string(kTemporaryEnd);
    // Masking with 0777 drops setuid, setgid and sticky bits; the umask still applies on top.
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode & 0777));
    if (fd >= 0) {
      // The lock tells a cleaner that its writer lives even where process ids do not (another
      // machine or container writing into the same folder).
      ::flock(fd, LOCK_EX | LOCK_NB);
      if (pathOut) *pathOut = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void RemoveDeadTemporariesIn(const std::string& folderHostPath,
                             const std::function<bool(std::string_view targetName)>& isTarget) {
  DIR* dir = ::opendir(folderHostPath.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view target;
    pid_t writer = 0;
    // The checks run in order of cost: the name parse, this process's own files, the process
    // check, and only then the caller's test.
    if (!ParseTemporary(entry->d_name, &target, &writer) || writer == self || !IsProcessGone(writer) ||
        !isTarget(target)) {
      continue;
    }
    // O_NOFOLLOW keeps a link with a temporary's name from being followed, and O_NONBLOCK keeps a
    // FIFO from blocking the open.
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // The lock is granted only while no live writer holds one on the file, and it is released by
    // the close below.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

void RemoveDeadTemporaries(const std::string& targetHostPath) {
  std::string name = HostNameOf(targetHostPath);
  if (name.empty()) return;
  // The name is cut exactly as TemporaryPrefix cuts it, so long names still match the NAME that
  // ParseTemporary yields.
  if (name.size() > kMaxNameInTemporary) name.resize(kMaxNameInTemporary);
  RemoveDeadTemporariesIn(HostFolderOf(targetHostPath), [&name](std::string_view target) { return target == name; });
}

void RemoveDeadTemporaries(std::string_view path, PathMode mode) {
  std::string host;
  std::string target;
  // A refused path or a link loop clears nothing.
  if (path.empty() || !HostPathFor(path, mode, host) || FollowLinks(host, target) != LinkResult::kOk) return;
  RemoveDeadTemporaries(target);
}

}  // namespace platform
