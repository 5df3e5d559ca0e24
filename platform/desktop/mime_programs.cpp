/*
 * Decides whether the desktop has a program that can open a given file. The file's type and every
 * type it derives from come from Qt's MIME database. The mimeapps.list association files are then
 * read from the highest precedence down, and after them the installed .desktop entries are
 * scanned. One line parser, ForEachEntry, reads both kinds of file, and AppendList splits their
 * ';' lists. Ids removed by one list are hidden from every list read after it and from the final
 * scan of entries.
 */
#include "platform/desktop/mime_programs.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

namespace platform {
namespace {

// Also strips '\r', so text with CRLF line ends parses the same as text with LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Appends each trimmed, non-empty item of a ';' list; for example "a; ;b;" gives "a" and "b".
void AppendList(std::string_view list, std::vector<std::string>& out) {
  while (!list.empty()) {
    const size_t end = list.find(';');
    const std::string_view item = Trim(list.substr(0, end));
    if (!item.empty()) out.emplace_back(item);
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
}

// Calls line(group, key, value) for each "key=value" line of a desktop-file style text.
template <class Line>
void ForEachEntry(std::string_view text, const Line& line) {
  std::string_view group;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view row = Trim(text.substr(0, end));
    // When no newline is left, the rest of the text is consumed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (row.empty() || row.front() == '#') continue;
    if (row.front() == '[') {
      // A header with no closing bracket sets an empty group, so its keys match no named group
      // until the next valid header.
      group = row.back() == ']' ? row.substr(1, row.size() - 2) : std::string_view();
      continue;
    }
    const size_t equals = row.find('=');
    // Lines with no '=' are skipped; the value keeps any further '=' characters.
    if (equals == std::string_view::npos) continue;
    line(group, Trim(row.substr(0, equals)), Trim(row.substr(equals + 1)));
  }
}

// The folders of a search-path variable, or its default when it is unset or empty.
std::vector<std::string> PathList(const char* variable, std::string_view fallback) {
  const char* value = std::getenv(variable);
  // A variable set to an empty string counts as unset.
  const std::string_view text = value && *value ? std::string_view(value) : fallback;
  std::vector<std::string> out;
  size_t start = 0;
  // The loop uses <= so the part after the last colon is read. Empty parts are dropped: "a::b"
  // gives "a" and "b".
  while (start <= text.size()) {
    const size_t end = std::min(text.find(':', start), text.size());
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A single folder from a variable, else from $HOME and a default below it; empty when neither is set.
std::string HomeFolder(const char* variable, const char* belowHome) {
  if (const char* value = std::getenv(variable); value && *value) return value;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/" + belowHome;
  return {};
}

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty text.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The installed desktop entries by id (a file in a subfolder is "sub-name.desktop"), each with the
// types it names; the first folder's entry of an id is the one that counts.
struct Entry {
  std::string path;
  // Set by "Hidden=true" in the [Desktop Entry] group; such an entry counts as not installed, and
  // its types list is empty.
  bool hidden = false;
  std::vector<std::string> types;
};

std::vector<std::pair<std::string, Entry>> InstalledEntries(const std::vector<std::string>& applicationFolders) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, Entry>> entries;
  std::set<std::string> seen;
  for (const std::string& folder : applicationFolders) {
    std::error_code ec;
    // With an error_code, a missing folder yields no entries instead of throwing, and an error
    // partway through stops the walk of that folder.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".desktop" || !it->is_regular_file(ec)) continue;
      // The path relative to the folder becomes the id; for example kde/foo.desktop gives
      // "kde-foo.desktop".
      std::string id = it->path().lexically_relative(folder).string();
      std::replace(id.begin(), id.end(), '/', '-');
      // An id already seen in an earlier folder is skipped, even when that earlier entry is
      // hidden.
      if (!seen.insert(id).second) continue;
      Entry entry;
      entry.path = it->path().string();
      const std::string text = ReadFile(entry.path);
      entry.types = ReadDesktopEntryTypes(text);
      ForEachEntry(text, [&](std::string_view group, std::string_view key, std::string_view value) {
        if (group == "Desktop Entry" && key == "Hidden" && value == "true") entry.hidden = true;
      });
      entries.emplace_back(std::move(id), std::move(entry));
    }
  }
  return entries;
}

// The type of the file and every type it derives from, but never the generic one of all bytes.
std::vector<std::string> TypesOf(const std::string& hostPath) {
  const QMimeDatabase database;
  const QMimeType type =
      database.mimeTypeForFile(QString::fromUtf8(hostPath.data(), static_cast<qsizetype>(hostPath.size())));
  QStringList names;
  names << type.name() << type.aliases() << type.allAncestors();
  std::vector<std::string> out;
  for (const QString& name : names) {
    if (name.isEmpty() || name == QLatin1String("application/octet-stream")) continue;
    out.push_back(name.toStdString());
  }
  return out;
}

}  // namespace

MimeAssociations ReadMimeAssociations(std::string_view text, std::string_view mimeType) {
  MimeAssociations result;
  ForEachEntry(text, [&](std::string_view group, std::string_view key, std::string_view value) {
    // Only a key exactly equal to the type matches. The default application counts as an added
    // one.
    if (key != mimeType) return;
    if (group == "Default Applications" || group == "Added Associations") AppendList(value, result.added);
    if (group == "Removed Associations") AppendList(value, result.removed);
  });
  return result;
}

std::vector<std::string> ReadDesktopEntryTypes(std::string_view text) {
  std::vector<std::string> types;
  bool hidden = false;
  ForEachEntry(text, [&](std::string_view group, std::string_view key, std::string_view value) {
    if (group != "Desktop Entry") return;
    if (key == "MimeType") AppendList(value, types);
    if (key == "Hidden" && value == "true") hidden = true;
  });
  // A hidden entry offers no types, wherever the Hidden key stands in the file.
  if (hidden) types.clear();
  return types;
}

bool DesktopHasProgramForTypes(const std::vector<std::string>& mimeTypes) {
  // With no types there is nothing to look up, so no files are read.
  if (mimeTypes.empty()) return false;
  std::vector<std::string> desktops;
  // The desktop names are lowercased, so "KDE:GNOME" adds kde-mimeapps.list, then
  // gnome-mimeapps.list, ahead of mimeapps.list in each folder.
  for (std::string name : PathList("XDG_CURRENT_DESKTOP", "")) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    desktops.push_back(name);
  }
  std::vector<std::string> applicationFolders;
  const std::string dataHome = HomeFolder("XDG_DATA_HOME", ".local/share");
  // The user's data folder comes first, so its entries win over system entries with the same id.
  if (!dataHome.empty()) applicationFolders.push_back(dataHome + "/applications");
  for (const std::string& folder : PathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
    applicationFolders.push_back(folder + "/applications");
  }
  // The association lists from the highest precedence down.
  std::vector<std::string> lists;
  auto listsIn = [&](const std::string& folder) {
    if (folder.empty()) return;
    for (const std::string& desktop : desktops) lists.push_back(folder + "/" + desktop + "-mimeapps.list");
    lists.push_back(folder + "/mimeapps.list");
  };
  listsIn(HomeFolder("XDG_CONFIG_HOME", ".config"));
  for (const std::string& folder : PathList("XDG_CONFIG_DIRS", "/etc/xdg")) listsIn(folder);
  // Lists in the application folders are read last, after those in the config home and the config
  // folders.
  for (const std::string& folder : applicationFolders) listsIn(folder);

  const std::vector<std::pair<std::string, Entry>> entries = InstalledEntries(applicationFolders);
  // An id counts as installed when an entry with that id exists and is not hidden.
  auto installed = [&](const std::string& id) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& e) { return e.first == id && !e.second.hidden; });
  };
  std::set<std::string> removed;
  for (const std::string& list : lists) {
    if (!IsFile(list)) continue;
    const std::string text = ReadFile(list);
    std::vector<std::string> removedHere;
    for (const std::string& type : mimeTypes) {
      const MimeAssociations found = ReadMimeAssociations(text, type);
      for (const std::string& id : found.added) {
        // The first added id that no earlier list removed and that is installed is enough.
        if (!removed.count(id) && installed(id)) return true;
      }
      // Removals are merged only after the whole list is read, so a list's own removals do not
      // cancel its own additions; they act only on later lists and on the entry scan.
      removedHere.insert(removedHere.end(), found.removed.begin(), found.removed.end());
    }
    removed.insert(removedHere.begin(), removedHere.end());
  }
  // When no list names a usable program, any visible entry that was not removed and that names one
  // of the types counts.
  for (const auto& [id, entry] : entries) {
    if (entry.hidden || removed.count(id)) continue;
    for (const std::string& type : entry.types) {
      if (std::find(mimeTypes.begin(), mimeTypes.end(), type) != mimeTypes.end()) return true;
    }
  }
  return false;
}

// For example, a file whose type derives from text/plain is matched by any program associated with
// text/plain.
bool DesktopHasProgramFor(const std::string& hostPath) { return DesktopHasProgramForTypes(TypesOf(hostPath)); }

}  // namespace platform
