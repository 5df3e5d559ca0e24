#include "platform/system/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/file_target.h"
#include "platform/system/path.h"

namespace platform {
namespace {

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return stamp;
}

// Whether the folder's mode bits let this user make and remove names in it: the editor goes by
// the bits even where the system lets its user through anyway (root), as PathAllows does.
bool IsWritableFolder(const std::string& hostFolder) {
  struct stat st;
  return ::stat(hostFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::faccessat(AT_FDCWD, hostFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string HostTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp == '/' ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool WriteAll(int fd, const unsigned char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = other.m_fd;
    m_opened = other.m_opened;
    m_bReadBit = other.m_bReadBit;
    other.m_fd = -1;
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

bool ReadOnlyFile::Open(std::string_view programPath, PathMode mode) {
  Close();
  if (programPath.empty()) return false;
  int fd = -1;
  if (mode == PathMode::kExact) {
    std::string host;
    if (!ExactHostPath(programPath, host)) return false;
    // A name may be a pipe or a device: opening one must not wait for a writer; it is refused below.
    fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } else {
    fd = ::open(HostPath(programPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
      fd = ::open(ResolveHostPath(programPath).c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_opened = StampOf(st);
  m_bReadBit = (st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0;
  return true;
}

bool ReadOnlyFile::Stamp(FileStamp& stamp) const {
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
  stamp = StampOf(st);
  return true;
}

bool ReadOnlyFile::IsLockedExclusively() const {
  if (m_fd < 0) return false;
  for (;;) {
    if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0) {
      ::flock(m_fd, LOCK_UN);
      return false;
    }
    if (errno != EINTR) return errno == EWOULDBLOCK;
  }
}

bool ReadOnlyFile::ReadAt(uint64_t offset, std::span<unsigned char> out) const {
  if (m_fd < 0) return false;
  size_t done = 0;
  while (done < out.size()) {
    if (offset + done > static_cast<uint64_t>(LLONG_MAX)) return false;
    ssize_t r = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

int64_t ReadOnlyFile::ReadSome(uint64_t offset, std::span<unsigned char> out) const {
  if (m_fd < 0 || offset > static_cast<uint64_t>(LLONG_MAX)) return -1;
  for (;;) {
    const ssize_t r = ::pread(m_fd, out.data(), out.size(), static_cast<off_t>(offset));
    if (r >= 0) return r;
    if (errno != EINTR) return -1;
  }
}

void ReadOnlyFile::AdviseSequential() const {
  if (m_fd >= 0) ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool ReadOnlyFile::Close() {
  if (m_fd < 0) return true;
  int fd = m_fd;
  m_fd = -1;
  return ::close(fd) == 0;
}

AtomicFileWriter::AtomicFileWriter(std::string_view programPath, PathMode mode, Rewrite rewrite) {
  std::string host;
  if (programPath.empty() || !HostPathFor(programPath, mode, host)) return;
  // Through a link the file it names is written, and the link stays; a link that points nowhere
  // gets its file made, never a regular file in the link's place.
  if (FollowLinks(host, m_target) != LinkResult::kOk) return;
  struct stat st;
  const bool exists = ::stat(m_target.c_str(), &st) == 0;
  // A folder, a pipe or a device is not replaced by a file of that name.
  if (exists && !S_ISREG(st.st_mode)) return;
  // A file without any write permission is read-only for us too, even when the system would let
  // this user replace it: the player marked it so on purpose.
  if (exists && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return;
  const std::string name = HostNameOf(m_target);
  if (name.empty()) return;
  const std::string folder = HostFolderOf(m_target);
  RemoveDeadTemporaries(m_target);
  const bool folderWritable = IsWritableFolder(folder);
  if (rewrite == Rewrite::kKeepNames && exists && S_ISREG(st.st_mode) && (st.st_nlink > 1 || !folderWritable)) {
    m_inPlaceFd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (m_inPlaceFd < 0) return;
    // The new version waits in a file without a name, so that nothing is left if the writer dies;
    // beside the file when the folder allows it, so that it takes room on the same disk.
    std::string staging;
    m_fd = CreateWriterTemporary(folderWritable ? folder : HostTempFolder(), name, &staging, 0600);
    if (m_fd >= 0) {
      ::unlink(staging.c_str());
    } else {
      ::close(m_inPlaceFd);
      m_inPlaceFd = -1;
    }
    return;
  }
  // A new file gets 0666 less the umask; the new version of an existing one is nobody else's until
  // it has that file's owner and mode.
  m_fd = CreateWriterTemporary(folder, name, &m_temporary, exists ? 0600 : 0666);
  if (m_fd < 0) {
    m_temporary.clear();
    return;
  }
  if (exists) {
    // The owner first: changing it may clear the set-id bits, which the mode then puts back. A user
    // who may not give the file away may still keep its group.
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(m_fd, st.st_uid, st.st_gid) != 0) {
      (void)::fchown(m_fd, static_cast<uid_t>(-1), st.st_gid);
    }
    ::fchmod(m_fd, st.st_mode & 07777);
  }
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Write(std::span<const unsigned char> bytes) {
  if (m_fd < 0 || m_failed) return false;
  if (!WriteAll(m_fd, bytes.data(), bytes.size())) m_failed = true;
  m_size += bytes.size();
  return !m_failed;
}

bool AtomicFileWriter::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

WriteStatus AtomicFileWriter::Commit() {
  if (m_fd < 0) return WriteStatus::kCannotCreate;
  if (m_failed) {
    Discard();
    return WriteStatus::kWriteFailed;
  }
  if (m_inPlaceFd >= 0) return CommitInPlace();
  struct stat st;
  if (::fsync(m_fd) != 0 || ::fstat(m_fd, &st) != 0) {
    Discard();
    return WriteStatus::kCommitFailed;
  }
  m_written = StampOf(st);
  int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0 || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
    return WriteStatus::kCommitFailed;
  }
  m_temporary.clear();
  // The rename changed the file's change time. Unless another file took the name meanwhile, the
  // file there now is the one written.
  struct stat placed;
  if (::stat(m_target.c_str(), &placed) == 0 && placed.st_dev == st.st_dev && placed.st_ino == st.st_ino) {
    m_written = StampOf(placed);
  }
  // Make the rename itself durable; the new file is in place whether or not this succeeds.
  int dir = ::open(HostFolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return WriteStatus::kOk;
}

WriteStatus AtomicFileWriter::CommitInPlace() {
  const off_t size = static_cast<off_t>(m_size);
  // Room first: a disk that cannot hold the new version refuses it before the file is touched.
  // File systems that cannot reserve room are written without.
  if (size > 0 && ::fallocate(m_inPlaceFd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
    Discard();
    return WriteStatus::kCommitFailed;
  }
  m_touched = true;
  unsigned char buffer[65536];
  bool ok = true;
  for (off_t done = 0; ok && done < size;) {
    const ssize_t n = ::pread(m_fd, buffer, static_cast<size_t>(std::min<off_t>(size - done, sizeof buffer)), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    for (ssize_t put = 0; ok && put < n;) {
      const ssize_t w = ::pwrite(m_inPlaceFd, buffer + put, static_cast<size_t>(n - put), done + put);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
      } else {
        put += w;
      }
    }
    done += n;
  }
  struct stat st;
  ok = ok && ::ftruncate(m_inPlaceFd, size) == 0 && ::fsync(m_inPlaceFd) == 0 && ::fstat(m_inPlaceFd, &st) == 0;
  if (ok) m_written = StampOf(st);
  ok = ::close(m_inPlaceFd) == 0 && ok;
  m_inPlaceFd = -1;
  Discard();
  if (!ok) return WriteStatus::kCommitFailed;
  m_touched = false;
  return WriteStatus::kOk;
}

void AtomicFileWriter::Discard() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (m_inPlaceFd >= 0) {
    ::close(m_inPlaceFd);
    m_inPlaceFd = -1;
  }
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
}

bool StatPath(std::string_view path, PathMode mode, PathStatus& status) {
  std::string host;
  if (path.empty() || !HostPathFor(path, mode, host)) return false;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return false;
  status.folder = S_ISDIR(st.st_mode);
  status.regular = S_ISREG(st.st_mode);
  status.stamp = StampOf(st);
  return true;
}

bool PathAllows(std::string_view path, PathMode mode, Access access) {
  std::string host;
  if (path.empty() || !HostPathFor(path, mode, host)) return false;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return false;
  switch (access) {
    case Access::kExists:
      return true;
    case Access::kRead:
      return (st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0 && ::faccessat(AT_FDCWD, host.c_str(), R_OK, AT_EACCESS) == 0;
    case Access::kWrite:
      return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
    case Access::kSearch:
      return S_ISDIR(st.st_mode) && (st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0 &&
             (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 &&
             ::faccessat(AT_FDCWD, host.c_str(), R_OK | X_OK, AT_EACCESS) == 0;
  }
  return false;
}

WriteStatus WriteFileAtomically(std::string_view programPath, std::span<const unsigned char> bytes) {
  AtomicFileWriter writer(programPath);
  writer.Write(bytes);
  return writer.Commit();
}

bool RemoveFile(std::string_view programPath) {
  if (programPath.empty()) return false;
  return ::unlink(ResolveHostPath(programPath).c_str()) == 0;
}

bool CreateUniqueFile(std::string_view folder, std::string_view prefix, std::string& programPath) {
  std::string dir(folder);
  if (!dir.empty() && !EndsWithSeparator(dir)) dir += '\\';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = dir + std::string(prefix) + UniqueFileSuffix() + ".tmp";
    int fd = ::open(HostPath(candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      programPath = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

FILE* OpenStdioFile(std::string_view programPath, const char* mode) {
  if (programPath.empty() || mode == nullptr) return nullptr;
  FILE* f = std::fopen(ResolveHostPath(programPath).c_str(), mode);
  if (!f) return nullptr;
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace platform
