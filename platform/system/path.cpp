/*
 * Converts between the program's paths (Shift-JIS with backslashes) and the host's paths (UTF-8
 * with slashes) in two manners. The lossy manner converts with HostPath and then matches each
 * missing part against the disk case-insensitively, through cached folder listings. The exact
 * manner refuses any path that a round trip would change. HostPathFor picks the manner by
 * PathMode. One listing cache serves every thread under one mutex, and ForgetPathCache empties it.
 */
#include "platform/system/path.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/text/sjis.h"

namespace platform {
namespace {

// Only ASCII letters fold: in UTF-8 every byte of a multi-byte character is 0x80 or above, so none
// of them changes.
std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Program form of a host path that Shift-JIS may spell lossily.
std::string SeparatorsToProgram(std::string sjis) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    auto c = static_cast<unsigned char>(sjis[i]);
    // A lead byte takes its trail byte with it unexamined; a slash in the first place stays, so
    // /tmp/x becomes /tmp\x.
    if (IsSjisLead(c)) {
      ++i;
    } else if (c == '/' && i != 0) {
      sjis[i] = '\\';
    }
  }
  return sjis;
}

std::string WithSeparator(std::string path) {
  if (!EndsWithSeparator(path)) path += '\\';
  return path;
}

std::string JoinHost(const std::string& dir, std::string_view name) {
  // An empty dir stands for the current folder, so the name alone stays relative; a dir of "/"
  // already ends in a slash.
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

bool Exists(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// Folder listings remembered by the case-insensitive lookup. A listing stays good while the
// folder's identity and modification time are unchanged. Timestamps are coarse, so a listing taken
// within a moment of the folder's last change is trusted for hits only: a miss rescans it.
class ListingCache {
 public:
  bool Find(const std::string& dir, std::string_view name, std::string& match) {
    struct stat st;
    // Checked before taking the lock; its identity and modification time decide whether a
    // remembered listing still holds.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    const std::string lower = AsciiLower(name);
    std::lock_guard lock(m_mutex);
    auto it = m_listings.find(dir);
    if (it != m_listings.end() && it->second.SameFolder(st)) {
      if (it->second.Lookup(lower, match)) return true;
      if (it->second.Settled()) return false;
    }
    // At 512 folders every listing is dropped at once, and later lookups rescan.
    if (m_listings.size() >= kMaxFolders) m_listings.clear();
    Listing& listing = m_listings[dir];
    // A folder that vanished or became unreadable between the stat and opendir leaves no entry
    // behind.
    if (!listing.Scan(dir, st)) {
      m_listings.erase(dir);
      return false;
    }
    return listing.Lookup(lower, match);
  }

  void Clear() {
    std::lock_guard lock(m_mutex);
    m_listings.clear();
  }

 private:
  static constexpr size_t kMaxFolders = 512;
  // One second, in nanoseconds.
  static constexpr int64_t kTimestampSlackNs = 1'000'000'000;

  struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec scanned{};
    std::unordered_map<std::string, std::string> byLower;

    bool SameFolder(const struct stat& st) const {
      return st.st_dev == device && st.st_ino == inode && st.st_mtim.tv_sec == modified.tv_sec &&
             st.st_mtim.tv_nsec == modified.tv_nsec;
    }
    bool Settled() const {
      // A folder changed at 10.2 s and scanned at 11.5 s is 1.3e9 ns old and settled; scanned at
      // 10.9 s, it is not.
      int64_t age = (static_cast<int64_t>(scanned.tv_sec) - modified.tv_sec) * 1'000'000'000 +
                    (scanned.tv_nsec - modified.tv_nsec);
      return age > kTimestampSlackNs;
    }
    bool Lookup(const std::string& lower, std::string& match) const {
      auto it = byLower.find(lower);
      if (it == byLower.end()) return false;
      match = it->second;
      return true;
    }
    bool Scan(const std::string& dir, const struct stat& st) {
      DIR* d = ::opendir(dir.c_str());
      if (!d) return false;
      device = st.st_dev;
      inode = st.st_ino;
      modified = st.st_mtim;
      ::clock_gettime(CLOCK_REALTIME, &scanned);
      byLower.clear();
      while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        // When names differ only in ASCII case, the one that sorts first by bytes wins whatever
        // order readdir gives, so lookups repeat.
        auto [it, added] = byLower.try_emplace(AsciiLower(n), n);
        if (!added && n < it->second) it->second = n;
      }
      ::closedir(d);
      return true;
    }
  };

  std::mutex m_mutex;
  std::unordered_map<std::string, Listing> m_listings;
};

ListingCache& Listings() {
  static ListingCache cache;
  return cache;
}

std::vector<std::string_view> SplitHost(std::string_view host) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The loop runs to <= size, so the part after the last slash is taken; empty parts are dropped,
  // so "/a//b/" gives a and b.
  while (start <= host.size()) {
    size_t end = host.find('/', start);
    if (end == std::string_view::npos) end = host.size();
    if (end > start) parts.push_back(host.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool HostCurrentDirectory(std::string& host) {
  std::vector<char> buffer(256);
  // getcwd fails with ERANGE while the buffer is too short; the buffer doubles each time: 256,
  // 512, 1024.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  host = buffer.data();
  return true;
}

bool HostExecutablePath(std::string& host) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return false;
    // readlink neither terminates nor reports a cut, so a result that fills the buffer may be cut;
    // only a shorter one is kept.
    if (static_cast<size_t>(n) < buffer.size()) {
      host.assign(buffer.data(), static_cast<size_t>(n));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

bool EndsWithSeparator(std::string_view programPath) {
  bool separator = false;
  for (size_t i = 0; i < programPath.size(); ++i) {
    const auto c = static_cast<unsigned char>(programPath[i]);
    // Tracks whether the last whole character is a separator; a trail byte that equals a backslash
    // is skipped with its lead and never counts.
    separator = !IsSjisLead(c) && (c == '\\' || c == '/');
    if (IsSjisLead(c)) ++i;
  }
  return separator;
}

std::string HostPath(std::string_view programPath) {
  // A trail byte 0x5C becomes part of a multi-byte UTF-8 sequence, so after the conversion every
  // "\" left is a real separator.
  std::string host = SjisToUtf8(programPath);
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  return host;
}

bool ProgramPathFromHost(std::string_view hostPath, std::string& programPath) {
  std::string sjis = Utf8ToSjis(hostPath);
  // The round trip rejects a host name that Shift-JIS cannot spell, rather than hand back a path
  // that names another file.
  if (SjisToUtf8(sjis) != hostPath) return false;
  programPath = SeparatorsToProgram(std::move(sjis));
  return true;
}

std::string ResolveHostPath(std::string_view programPath) {
  std::string host = HostPath(programPath);
  // An existing path or an empty one skips the search; only a miss walks the parts.
  if (host.empty() || Exists(host)) return host;
  const bool absolute = host.front() == '/';
  const bool trailing = host.back() == '/';
  std::vector<std::string_view> parts = SplitHost(host);
  std::string resolved = absolute ? "/" : "";
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    std::string exact = JoinHost(resolved, part);
    // An exact match, "." or ".." is kept as written, and the listing is asked only when the part
    // is missing.
    if (part == "." || part == ".." || Exists(exact)) {
      resolved = std::move(exact);
      continue;
    }
    std::string match;
    // A part with no match in any case ends the walk; it and the parts after it are appended as
    // written.
    if (!Listings().Find(resolved.empty() ? "." : resolved, part, match)) break;
    resolved = JoinHost(resolved, match);
  }
  for (; i < parts.size(); ++i) resolved = JoinHost(resolved, parts[i]);
  // Puts back the trailing slash that SplitHost dropped.
  if (trailing && (resolved.empty() || resolved.back() != '/')) resolved += '/';
  return resolved;
}

bool CurrentDirectory(std::string& programPath) {
  std::string host;
  if (!HostCurrentDirectory(host)) return false;
  std::string program;
  if (!ProgramPathFromHost(host, program)) return false;
  programPath = WithSeparator(std::move(program));
  return true;
}

std::string TempDirectory() {
  std::string program;
  const char* env = std::getenv("TMPDIR");
  if (env && env[0] == '/' && ProgramPathFromHost(env, program)) return WithSeparator(std::move(program));
  // The program form of the host folder /tmp.
  return "/tmp\\";
}

std::string UserDataDirectory() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  std::string dir = base + "/vrel";
  // Create every missing level, like mkdir -p.
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos == dir.size() || dir[pos] == '/') {
      std::string level = dir.substr(0, pos);
      if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return {};
    }
  }
  struct stat st;
  // A non-folder already at the path passes mkdir's EEXIST and is caught here.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::string program;
  if (!ProgramPathFromHost(dir, program)) return {};
  return WithSeparator(std::move(program));
}

std::string ModuleFileName() {
  std::string host;
  if (!HostExecutablePath(host)) return {};
  // Lossy: unlike ProgramPathFromHost, this gives a path even when Shift-JIS cannot spell the
  // name.
  return SeparatorsToProgram(Utf8ToSjis(host));
}

bool ExactHostPath(std::string_view path, std::string& hostPath) {
  if (path.empty()) return false;
  const auto table = SjisDecodeTable();
  for (size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    // A NUL byte would end the host string early.
    if (c == 0) return false;
    if (c < 0x80) continue;
    uint16_t code = c;
    if (IsSjisLead(c)) {
      // A lead byte in the last place has no trail, so the path is not whole.
      if (i + 1 >= path.size()) return false;
      code = static_cast<uint16_t>((c << 8) | static_cast<unsigned char>(path[++i]));
    }
    // A code that the table maps to U+FFFD, the replacement character, has no host spelling.
    if (table[code] == 0xFFFD) return false;
  }
  // Every character decodes, so the conversion below spells each one and drops nothing.
  hostPath = SjisToUtf8(path);
  return true;
}

bool ExactPathFromHost(std::string_view hostPath, std::string& path) {
  if (hostPath.empty() || hostPath.find('\0') != std::string_view::npos) return false;
  std::string sjis = Utf8ToSjis(hostPath);
  std::string back;
  // The Shift-JIS form must decode whole and give back the exact host bytes; otherwise two host
  // names could meet in one program path.
  if (!ExactHostPath(sjis, back) || back != hostPath) return false;
  path = std::move(sjis);
  return true;
}

bool ExactCurrentDirectory(std::string& path) {
  std::string host;
  std::string exact;
  if (!HostCurrentDirectory(host) || !ExactPathFromHost(host, exact)) return false;
  // exact cannot be empty here, because ExactPathFromHost refuses an empty host path.
  if (exact.back() != '/') exact += '/';
  path = std::move(exact);
  return true;
}

bool ExactModuleFileName(std::string& path) {
  std::string host;
  return HostExecutablePath(host) && ExactPathFromHost(host, path);
}

bool HostPathFor(std::string_view path, PathMode mode, std::string& hostPath) {
  if (mode == PathMode::kExact) return ExactHostPath(path, hostPath);
  // The lossy manner never fails: a path that matches nothing comes back as written.
  hostPath = ResolveHostPath(path);
  return true;
}

void ForgetPathCache() { Listings().Clear(); }

}  // namespace platform
