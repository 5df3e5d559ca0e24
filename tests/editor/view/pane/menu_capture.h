// Pop-up menus answered instead of shown: each show's items recorded, the given id chosen; and the
// keyword dictionary file the panes read.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "platform/window/menu.h"
#include "platform/dialog/popup_menu.h"
#include "scoped_temp_dir.h"

struct ShownItem {
  UINT id;
  std::string text;
  bool grey;
  bool separator;
  int children = 0;  // the items of its sub-menu
};

class MenuCapture {
 public:
  explicit MenuCapture(UINT answer) {
    m_previous = platform::SetPopupMenuHook([this, answer](HMENU menu, POINT point) {
      ++shows;
      at = point;
      items.clear();
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        platform::MenuItemInfo info;
        GetMenuItemInfoAt(menu, i, info);
        items.push_back({info.id, info.text, (info.flags & MF_GRAYED) != 0, (info.flags & MF_SEPARATOR) != 0,
                         info.submenu ? GetMenuItemCount(info.submenu) : 0});
      }
      return answer;
    });
  }
  ~MenuCapture() { platform::SetPopupMenuHook(m_previous); }
  int shows = 0;
  POINT at{};
  std::vector<ShownItem> items;

 private:
  platform::PopupMenuHook m_previous;
};

// The keyword dictionary the panes read: a file of one entry, written again by each Set.
class DictionaryFile {
 public:
  void Set(const std::string& key, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "; test entries\r\n" << key << " /// " << text << "\r\n";
  }
  ScopedTempDir folder;
  const std::string path = (folder.path() / "keywords.khp").string();
};

