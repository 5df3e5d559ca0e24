/*
 * Builds the popup menus of recent files and recent folders and adds entries to those two lists,
 * which are bound to the shared settings record when a CShareData is given. Both menu classes hand
 * their list to one popup builder, together with functions that take a path, and for files a
 * character-code suffix, out of each item. File items are RecentFileRecord bytes and folder items
 * are plain paths. Adding a file also adds its folder to the folder list. Appends hold the record
 * lock whenever shared data is present.
 */
#include "editor/foundation/settings/recent_menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/fixed_text.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis_literal.h"

namespace {

constexpr int kFileMenuFirstId = 11000;
constexpr int kFolderMenuFirstId = 12000;
constexpr int kOptionFavoriteCommand = 31113;

// Indexes 0 to 9 give their digit and later ones give letters, so item 10 gets 'A' and item 12
// gets 'C'.
char AccessChar(int i) { return i < 10 ? static_cast<char>('0' + i) : static_cast<char>('A' + i - 10); }

HMENU BuildPopup(CShareData* shareData, CRecentList& list, IMenuDrawer& drawer, int firstId,
                 const char* (*pathOf)(const char* item), int (*codeOf)(const char* item)) {
  if (shareData) shareData->ExpandNicknameSources();
  HMENU popup = CreatePopupMenu();
  // Only the visible part of the list becomes menu items. With 30 items and a visible maximum of
  // 10, n is 10.
  const int n = std::min(list.GetCount(), list.GetVisibleMax());
  for (int i = 0; i < n; ++i) {
    const char* item = list.GetItem(i);
    if (!item) break;
    char path[kMaxPath];
    // With shared data, the nickname rules give the displayed form of the path. Without it, the
    // path is shown as it stands.
    if (shareData)
      shareData->ApplyFileNameNicknames(pathOf(item), path, sizeof path);
    else
      CopyText(path, pathOf(item));
    const bool favorite = list.IsFavorite(i);
    std::string text = "&";
    text += AccessChar(i);
    text += ' ';
    // The star goes into the text only while menu icons are off. The favourite command id goes to
    // the drawer in either case.
    if (favorite && !drawer.IsMenuIconOn()) text += "★ "_sj;
    // Doubling the ampersands makes a path's '&' show as a character rather than mark a second
    // access key.
    text += DoubleMenuAmpersands(path);
    if (codeOf) text += MenuCodeSuffix(codeOf(item));
    // The command id is the list index above the menu's first id: the third file is 11002 and the
    // first folder is 12000.
    drawer.MyAppendMenu(popup, MF_STRING, static_cast<uintptr_t>(firstId + i), text.c_str(), true,
                        favorite ? kOptionFavoriteCommand : 0);
  }
  return popup;
}

// File-list items are stored as whole RecentFileRecord bytes, so the path and the code are read
// through that layout.
const char* RecordPath(const char* item) { return reinterpret_cast<const RecentFileRecord*>(item)->szPath; }
int RecordCode(const char* item) { return reinterpret_cast<const RecentFileRecord*>(item)->nCharCode; }
const char* FolderPath(const char* item) { return item; }

SharedSettings* RecordOf(CShareData* shareData) { return shareData ? shareData->GetShareData() : nullptr; }

}  // namespace

CRecentFileMenu::CRecentFileMenu(CShareData* shareData) : m_pShareData(shareData) {
  m_cList.BindToShareData(RecordOf(shareData), CRecentList::kRecentFiles);
}

HMENU CRecentFileMenu::CreatePopup(IMenuDrawer& drawer) {
  return BuildPopup(m_pShareData, m_cList, drawer, kFileMenuFirstId, RecordPath, RecordCode);
}

// out needs room for n + 1 pointers, because a null follows the last path. File items are given by
// their key, not their raw record bytes.
int CRecentFileMenu::GetPathList(const char** out) {
  if (!out) return 0;
  const int n = std::min(m_cList.GetCount(), m_cList.GetVisibleMax());
  for (int i = 0; i < n; ++i) out[i] = m_cList.GetItemKey(i);
  out[n] = nullptr;
  return n;
}

bool CRecentFileMenu::GetRecord(int i, RecentFileRecord* out) {
  const char* item = m_cList.GetItem(i);
  if (!item || !out) return false;
  std::memcpy(out, item, sizeof *out);
  return true;
}

bool CRecentFileMenu::GetRecordByPath(const char* path, RecentFileRecord* out) {
  if (!path || !out) return false;
  return GetRecord(m_cList.FindItem(path), out);
}

bool CRecentFileMenu::AddRecord(const RecentFileRecord* record) {
  if (!record || record->szPath[0] == '\0' || !m_cList.IsValid()) return false;
  char path[kMaxPath];
  // The local copy is terminated at its last byte, so a record whose path fills the buffer without
  // a NUL still splits safely.
  std::memcpy(path, record->szPath, kMaxPath);
  path[kMaxPath - 1] = '\0';
  std::string folder;
  SplitFolderAndFile(path, &folder, nullptr);
  AddTrailingBackslash(folder);
  // The folder is recorded first, through a temporary folder menu on the same shared data. It
  // stays recorded even if the file append then fails.
  if (!folder.empty()) CRecentFolderMenu(m_pShareData).AddFolder(folder.c_str());
  // Without shared data there is no record lock to take.
  if (!m_pShareData) return m_cList.AppendItem(reinterpret_cast<const char*>(record));
  CShareData::RecordLock lock(*m_pShareData);
  return m_cList.AppendItem(reinterpret_cast<const char*>(record));
}

CRecentFolderMenu::CRecentFolderMenu(CShareData* shareData) : m_pShareData(shareData) {
  m_cList.BindToShareData(RecordOf(shareData), CRecentList::kRecentFolders);
}

HMENU CRecentFolderMenu::CreatePopup(IMenuDrawer& drawer) {
  return BuildPopup(m_pShareData, m_cList, drawer, kFolderMenuFirstId, FolderPath, nullptr);
}

int CRecentFolderMenu::GetPathList(const char** out) {
  if (!out) return 0;
  const int n = std::min(m_cList.GetCount(), m_cList.GetVisibleMax());
  for (int i = 0; i < n; ++i) out[i] = m_cList.GetItem(i);
  out[n] = nullptr;
  return n;
}

bool CRecentFolderMenu::AddFolder(const char* path) {
  if (!path || path[0] == '\0') return false;
  if (!m_pShareData) return m_cList.AppendItem(path);
  CShareData::RecordLock lock(*m_pShareData);
  return m_cList.AppendItem(path);
}

std::string DoubleMenuAmpersands(const char* text) {
  std::string out;
  const size_t len = std::strlen(text);
  for (size_t i = 0; i < len;) {
    const int step =
        SjisCharSize(reinterpret_cast<const unsigned char*>(text), static_cast<int>(len), static_cast<int>(i));
    // Only a single-byte '&' is doubled; "a&b" becomes "a&&b". Double-byte characters are copied
    // whole by their Shift-JIS size.
    if (step == 1 && text[i] == '&') out += '&';
    out.append(text + i, step);
    i += step;
  }
  return out;
}

// Codes 1 to 6 get a bracketed name. Any other code, 0 included, adds nothing.
const char* MenuCodeSuffix(int code) {
  switch (code) {
    case 1:
      return "  [JIS]";
    case 2:
      return "  [EUC]";
    case 3:
      return "  [Unicode]";
    case 4:
      return "  [UTF-8]";
    case 5:
      return "  [UTF-7]";
    case 6:
      return "  [UniBE]";
    default:
      return "";
  }
}
