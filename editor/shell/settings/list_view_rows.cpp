/*
 * Wraps list-view messages so the settings pages can treat a list as rows of strings with per-row
 * item data. A row is inserted with its first text and its data in one LVM_INSERTITEM, and the
 * other columns are filled afterwards through SetListText. The selection is read and moved through
 * item state flags.
 */
#include "editor/shell/settings/list_view_rows.h"

#include <algorithm>
#include <vector>

using platform::SendMessage;

void AddListColumn(HWND list, int column, const char* title, int cx, bool percent) {
  LVCOLUMN col;
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | (percent ? LVCF_PERCENT : 0);
  col.fmt = LVCFMT_LEFT;
  col.cx = cx;
  col.pszText = const_cast<char*>(title);
  col.iSubItem = column;
  SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col));
}

int InsertListRow(HWND list, int index, std::initializer_list<const char*> texts, LPARAM data) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // For example, with 5 rows an index of 9 appends at 5 and -2 inserts at 0.
  item.iItem = std::clamp(index, 0, ListRowCount(list));
  // An empty text list inserts a row whose first cell is empty.
  item.pszText = const_cast<char*>(texts.size() ? *texts.begin() : "");
  item.lParam = data;
  const int row = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return -1;
  int column = 0;
  for (const char* text : texts) {
    // Column 0 was already set by the insert.
    if (column > 0) SetListText(list, row, column, text);
    ++column;
  }
  return row;
}

void SetListText(HWND list, int row, int column, const char* text) {
  LVITEM item;
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text);
  SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::string ListText(HWND list, int row, int column) {
  // Texts longer than 1023 bytes come back cut, because LVM_GETITEMTEXT copies at most cchTextMax
  // bytes including the NUL.
  std::vector<char> buffer(1024);
  LVITEM item;
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // The zero-filled buffer makes the result empty when nothing is copied.
  return buffer.data();
}

LPARAM ListRowData(HWND list, int row) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = row;
  SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  return item.lParam;
}

int ListRowCount(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }

int SelectedListRow(HWND list) {
  // A start of -1 searches from the first row, so the result is the first selected row.
  return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectListRow(HWND list, int row) {
  LVITEM item;
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  const int previous = SelectedListRow(list);
  // Only the first selected row is cleared, and only when it is not the target.
  if (previous >= 0 && previous != row) {
    item.state = 0;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(&item));
  }
  // With -1, this stops after clearing, so nothing stays selected.
  if (row < 0) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), 0);
}
