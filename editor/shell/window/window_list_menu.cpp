/*
 * Builds the window-list menu items: each item's access key and label, where the popup opens, and
 * the link from item to window. Build clears the previous mapping. It then records each entry's
 * window in m_windows under that entry's list position. WindowOf turns a command id back into that
 * position's window. So a click reaches the window the item was made for, even after the shared
 * list has changed. WindowOf reads only what the latest Build stored.
 */
#include "editor/shell/window/window_list_menu.h"

#include <algorithm>
#include <cstring>

#include "editor/foundation/settings/recent_menus.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis_literal.h"

namespace {

// At most this many bytes of a grep key are shown. The cut falls on a whole character, and
// words.cut marks a key cut short.
constexpr int kGrepTextShown = 64;

}  // namespace

// "1" to "9", then "A" onwards through the printable bytes up to "~"; further on the item has no
// access key (DEL is no key, and a byte beyond would start a double-byte character and swallow the
// blank after it).
char WindowListAccessChar(int place) {
  if (place < 0) return 0;
  if (place < 9) return static_cast<char>('1' + place);
  // There are '~' - 'A' + 1 = 62 letter keys. So places 9 to 70 get 'A' to '~', place 70 gives
  // '~', and place 71 gives 0.
  if (place < 9 + ('~' - 'A' + 1)) return static_cast<char>('A' + place - 9);
  return 0;
}

std::string WindowListItemText(int place, const RecentFileRecord& info, bool outputWindow, CShareData* nicknames,
                               const WindowItemWords& words) {
  std::string text;
  if (const char key = WindowListAccessChar(place)) {
    text += '&';
    text += key;
    text += ' ';
  }
  if (info.bGrepWindow) {
    const char* grep = info.szGrepText;
    // strnlen stops at the field's size, so a key without a NUL is not read past its field.
    const int length = static_cast<int>(strnlen(grep, sizeof info.szGrepText));
    const int shown = WholeCharsPrefixLength(grep, length, kGrepTextShown);
    text += "【Grep】\""_sj;
    const std::string key(grep, static_cast<size_t>(shown));
    text += words.doubleGrepAmpersands ? DoubleMenuAmpersands(key.c_str()) : key;
    if (shown < length) text += words.cut;
    text += '"';
    return text;
  }
  if (outputWindow) return text + "アウトプット"_sj;
  char path[kMaxPath] = {};
  // The buffer is zeroed and only kMaxPath - 1 bytes are copied, so path always ends in a NUL.
  std::memcpy(path, info.szPath, kMaxPath - 1);
  if (path[0] == '\0') {
    text += words.untitled;
  } else {
    char shown[kMaxPath];
    // A null answer from the nickname lookup falls back to the plain path.
    const char* named = nicknames ? nicknames->ApplyFileNameNicknames(path, shown, sizeof shown) : path;
    text += DoubleMenuAmpersands(named ? named : path);
  }
  text += info.bModified ? " *" : "  ";
  text += MenuCodeSuffix(info.nCharCode);
  return text;
}

POINT WindowListMenuAnchor(bool atCursor, POINT cursor, const RECT& pane, const RECT& workArea) {
  constexpr int kLeftOfCorner = 150;
  // For a pane from 0 to 100, 100 - 150 = -50 is raised to the pane's left, 0.
  POINT at = atCursor ? cursor : POINT{std::max(pane.right - kLeftOfCorner, pane.left), pane.top};
  at.x = std::max(at.x, workArea.left);
  at.y = std::min(at.y, workArea.bottom);
  return at;
}

void CWindowListMenu::Build(HMENU popup, std::span<const EditWindowEntry> windows, EditWindowId self,
                            CShareData& share, IMenuDrawer& drawer, const FileInfoSource& fileInfo) {
  // Cleared first, so positions this build leaves out map to 0.
  m_windows.fill(0);
  share.ExpandNicknameSources();
  const SharedSettings* record = share.GetShareData();
  int place = 0;
  for (const EditWindowEntry& entry : windows) {
    const int position = entry.nWindowNumber;
    // A skipped entry does not advance place, so the access keys stay consecutive.
    if (position < 0 || position >= kEditWindowSlots) continue;
    const RecentFileRecord info = fileInfo ? fileInfo(entry.hwnd) : kEmptyRecentFileRecord;
    // The zero check keeps a zero handle from counting as the output window.
    const bool output = record && record->hwndOutput != 0 && record->hwndOutput == entry.hwnd;
    const std::string text = WindowListItemText(place++, info, output, &share);
    const UINT flags = MF_STRING | (entry.hwnd == self ? MF_CHECKED : MF_UNCHECKED);
    drawer.MyAppendMenu(popup, flags, static_cast<uintptr_t>(kWindowListFirstId + position), text.c_str(), false);
    m_windows[static_cast<size_t>(position)] = entry.hwnd;
  }
}

EditWindowId CWindowListMenu::WindowOf(int command) const {
  // Ids outside the window range give 0 before the array is indexed.
  if (command < kWindowListFirstId || command > kWindowListLastId) return 0;
  return m_windows[static_cast<size_t>(command - kWindowListFirstId)];
}
