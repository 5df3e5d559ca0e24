/*
 * Lists one folder into name-sorted entries with their kinds, and gives a folder's device and
 * inode. The kind comes from the listing's d_type when it says plain file or folder; any other
 * entry is checked with fstatat, which follows links. Each readdir call is preceded by errno set
 * to zero, so an end of listing can be told from a read error.
 */
#include "platform/system/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool ListFolder(std::string_view hostFolder, std::vector<FolderEntry>& entries) {
  entries.clear();
  const std::string path(hostFolder);
  // An empty path lists the current working folder.
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.empty() ? "." : path.c_str()));
  if (!dir) return false;
  const int fd = ::dirfd(dir.get());
  // readdir returns null both at the end and on error, and only errno tells the two apart, so it
  // is reset before every call.
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    FolderEntry item;
    item.name = name;
    // The kind the listing tells is enough for a plain file or folder; a link (or a file system
    // that does not tell) is asked where it leads.
    if (entry->d_type == DT_REG) {
      item.kind = FolderEntry::Kind::kFile;
      entries.push_back(std::move(item));
      errno = 0;
      continue;
    }
    if (entry->d_type == DT_DIR) {
      item.kind = FolderEntry::Kind::kFolder;
      entries.push_back(std::move(item));
      errno = 0;
      continue;
    }
    struct stat st;
    // Flags 0 follow links. A failure, such as a broken link, leaves the entry as kOther.
    if (::fstatat(fd, name, &st, 0) == 0) {
      if (S_ISDIR(st.st_mode)) {
        item.kind = FolderEntry::Kind::kFolder;
      } else if (S_ISREG(st.st_mode)) {
        item.kind = FolderEntry::Kind::kFile;
      }
    }
    entries.push_back(std::move(item));
    errno = 0;
  }
  if (errno != 0) {
    entries.clear();
    return false;
  }
  // std::string compares bytes as unsigned, so names with bytes above 127 sort after ASCII ones.
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

bool FolderIdentity(std::string_view hostFolder, uint64_t& device, uint64_t& inode) {
  const std::string path(hostFolder);
  struct stat st;
  // stat follows links, so a link to a folder gives the identity of the folder it leads to.
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

}  // namespace platform
