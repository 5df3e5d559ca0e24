/*
 * Shows the regular-expression keywords of the type being edited in a two-column list view,
 * holding the pattern and the colour item name, and edits them through the pattern edit, the
 * colour combo and the buttons. SetRegexData fills the controls from m_Types when the page opens.
 * Each add, insert, update, move or delete changes the list view first and then calls
 * GetRegexData, which rewrites every keyword slot of m_Types from the rows. Rows carry colours by
 * item name, so a colour is mapped back to its code only when the rows are written.
 * m_nRegexRowShown keeps ShowRegexRow from reloading a row that the edit and combo already show.
 */
#include "editor/shell/settings/type_regex_page.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/dialog_base.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/prop_types.h"
#include "editor/shell/settings/regex_keyword_file.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"

using namespace platform;
using namespace regex_page;
using dlg::Check;
using dlg::Checked;
using dlg::Enable;

namespace {

// Colour code given to every empty keyword slot and to any row whose colour name matches no item;
// also the combo's selection when no row is shown.
constexpr int kDefaultColor = 29;  // "RK1"
// Colour item index left out of the colour combo, so combo entries after it sit one below their
// codes.
constexpr int kTypeRegexPageUnderlineItem = 2;  // the cursor-line underline: never a keyword colour
// Long enough for any row an import can make; patterns themselves hold at most 99 bytes.
constexpr int kRowTextMax = 4096;

// Pairs of control id and help id for context help, ended by two zeros; handed to
// HandlePageProtocol.
constexpr DWORD kTypeRegexHelpIds[] = {
    1414, 11600, 1415, 11601, 1142, 11602, 1413, 11603, 1399, 11604, 1400, 11605, 1394, 11606, 1395, 11607,
    1411, 11608, 1412, 11609, 1406, 11610, 1408, 11630, 1404, 11640, 1407, 11650, 1410, 11640, 1409, 11630,
    1416, 11650, 1417, 11670, 0,    0,
};

// Bounded by the field size, so a name that fills szName with no NUL is not read past its end.
std::string ItemName(const ColorItem& item) { return std::string(item.szName, strnlen(item.szName, sizeof item.szName)); }

// ---- The list view ----------------------------------------------------------------------------

int RowCount(HWND page) { return static_cast<int>(SendDlgItemMessage(page, kList, LVM_GETITEMCOUNT, 0, 0)); }

// size bounds what the list view copies, including its NUL: with size 100 at most 99 bytes come
// back. The returned count sets the string's length, and a negative count gives an empty string.
std::string RowText(HWND page, int row, int column, int size = kRowTextMax) {
  std::string text(static_cast<size_t>(size), '\0');
  // Only the members LVM_GETITEMTEXT reads are set; the rest of the struct is left as it is.
  LVITEM item;
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = size;
  const auto length = SendDlgItemMessage(page, kList, LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                                         reinterpret_cast<LPARAM>(&item));
  text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
  return text;
}

// The text is copied because LVITEM::pszText is a non-const pointer.
void SetRowText(HWND page, int row, int column, const std::string& text) {
  std::string copy = text;
  LVITEM item;
  item.iSubItem = column;
  item.pszText = copy.data();
  SendDlgItemMessage(page, kList, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The pattern goes into column 0 by insertion. The colour is set on the index the list view
// returns, which can differ from row, for example when row is past the end. On failure (-1) no
// colour is written.
void InsertRow(HWND page, int row, const std::string& pattern, const std::string& color) {
  std::string copy = pattern;
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = copy.data();
  const auto at = SendDlgItemMessage(page, kList, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  if (at >= 0) SetRowText(page, static_cast<int>(at), 1, color);
}

void DeleteRow(HWND page, int row) { SendDlgItemMessage(page, kList, LVM_DELETEITEM, static_cast<WPARAM>(row), 0); }

// Index of the first selected row, or -1 when none is selected.
int SelectedRow(HWND page) {
  return static_cast<int>(SendDlgItemMessage(page, kList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Selects and focuses the row; the caller shows it as the list's notification would.
void SelectRow(HWND page, int row) {
  LVITEM item;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendDlgItemMessage(page, kList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // Scrolls the list so the row is visible.
  SendDlgItemMessage(page, kList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), 0);
}

// ---- The colour combo ----------------------------------------------------------------------

// The combo's entry of a colour code (the underline item has none).
int ComboEntryOfCode(int code) { return code < kTypeRegexPageUnderlineItem ? code : code - 1; }

void SelectDefaultColor(HWND page) {
  SendDlgItemMessage(page, kColor, CB_SETCURSEL, static_cast<WPARAM>(ComboEntryOfCode(kDefaultColor)), 0);
}

// CB_GETLBTEXTLEN leaves out the NUL, so one more byte is allocated. strnlen then trims the
// terminator, and a zero or error length gives an empty string.
std::string ComboEntryText(HWND combo, LRESULT index) {
  const auto length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(strnlen(text.c_str(), text.size()));
  return text;
}

// Empty when the combo has no selection.
std::string ComboText(HWND page) {
  const HWND combo = GetDlgItem(page, kColor);
  const auto index = SendMessage(combo, CB_GETCURSEL, 0, 0);
  return index < 0 ? std::string() : ComboEntryText(combo, index);
}

// The first entry whose name is the text byte for byte; -1 for none. The combo's own search
// ignores letter case, and two items whose names differ only in case are two colours.
LRESULT ComboEntryNamed(HWND page, const std::string& name) {
  const HWND combo = GetDlgItem(page, kColor);
  const auto count = SendMessage(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (ComboEntryText(combo, i) == name) return i;
  }
  return -1;
}

}  // namespace

// A null pattern counts as not enclosed; anything else goes to the global check.
bool CPropTypes::IsRegexKeywordEnclosed(const char* pszPattern) {
  return pszPattern && ::IsRegexKeywordEnclosed(pszPattern);
}

void RegisterTypeRegexPageTemplate() {
  RegisterDialogTemplate(CPropTypes::kRegexTemplate, [](DialogBuilder& b) {
    b.Caption("正規表現キーワード"_sj);
    b.CheckBox(kUseRegex, "正規表現キーワードを使用する"_sj);
    b.Row([&] {
      b.ListView(kList).Width(50).Lines(12);
      b.Column([&] {
        b.PushButton(kTop, "先頭"_sj);
        b.PushButton(kUp, "上へ"_sj);
        b.PushButton(kDown, "下へ"_sj);
        b.PushButton(kBottom, "最終"_sj);
        b.Stretch();
        b.PushButton(regex_page::kImport, "インポート..."_sj);
        b.PushButton(regex_page::kExport, "エクスポート..."_sj);
      });
    });
    b.Row([&] {
      b.StaticText(-1, "キーワード"_sj);
      b.Edit(kPattern).Width(40);
    });
    b.Row([&] {
      b.StaticText(-1, "色指定"_sj);
      b.DropDownList(kColor).Width(30);
    });
    b.Row([&] {
      b.PushButton(kAdd, "追加"_sj);
      b.PushButton(kInsert, "挿入"_sj);
      b.PushButton(kReplace, "更新"_sj);
      b.PushButton(kDelete, "削除"_sj);
    });
    // NoPrefix keeps an '&' in the version text from turning into a mnemonic.
    b.StaticText(kVersion, "").NoPrefix().Width(50);
  });
}

INT_PTR CPropTypes::DispatchRegexPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  // Messages shared by all pages go through HandlePageProtocol first. This page has no spin
  // controls, so it passes a null table and a count of zero.
  if (HandlePageProtocol(hwndDlg, uMsg, wParam, lParam, kRegexPage, kTypeRegexHelpIds, nullptr, 0, &result)) return result;
  switch (uMsg) {
    case WM_INITDIALOG: {
      std::string keyword = "キーワード"_sj;
      std::string color = "色指定"_sj;
      LVCOLUMN column;
      column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_PERCENT;
      column.fmt = LVCFMT_LEFT;
      column.cx = 54;
      column.pszText = keyword.data();
      column.iSubItem = 0;
      SendDlgItemMessage(hwndDlg, kList, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
      column.cx = 38;
      column.pszText = color.data();
      column.iSubItem = 1;
      SendDlgItemMessage(hwndDlg, kList, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&column));
      // Cleared so that the first ShowRegexRow loads the edit and combo from row 0.
      m_nRegexRowShown = -1;
      SetRegexData(hwndDlg);
      // When the library version cannot be shown, a notice takes its place and the check box is
      // disabled, though it keeps the stored state.
      if (!ShowRegexDllVersion(hwndDlg, kVersion, false)) {
        SetDlgItemText(hwndDlg, kVersion, "正規表現キーワードは使えません。"_sj);
        Enable(hwndDlg, kUseRegex, false);
      }
      return 1;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // LVN_ITEMCHANGED arrives for each state change of each row. The m_nRegexRowShown check in
      // ShowRegexRow makes the repeats cheap and keeps them from overwriting text typed into the
      // edit.
      if (header && static_cast<int>(header->idFrom) == kList && header->code == LVN_ITEMCHANGED) {
        ShowRegexRow(hwndDlg);
        return 1;
      }
      return 0;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      switch (LOWORD(wParam)) {
        case kAdd:
        case kInsert:
        case kReplace:
          AddRegexRow(hwndDlg, LOWORD(wParam));
          return 1;
        case kDelete:
        case kTop:
        case kBottom:
        case kUp:
        case kDown:
          MoveRegexRow(hwndDlg, LOWORD(wParam));
          return 1;
        case regex_page::kImport:
          // The copy takes the imported list when the page is left.
          ImportRegexKeywords(hwndDlg);
          ++m_Types.nChangeCounter;
          return 1;
        case regex_page::kExport:
          ExportRegexKeywords(hwndDlg);
          return 1;
        case kUseRegex:
          ClickUseRegex(hwndDlg);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// Limits the pattern edit to 99 bytes and clears it. Fills the combo with every colour item except
// the underline item, then loads the rows.
void CPropTypes::SetRegexData(HWND hwndDlg) {
  const TypeSettings& t = m_Types;
  SendDlgItemMessage(hwndDlg, kPattern, EM_LIMITTEXT, kPatternLimit, 0);
  SetDlgItemText(hwndDlg, kPattern, "");
  SendDlgItemMessage(hwndDlg, kColor, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < kColorItemCount; ++i) {
    if (i == kTypeRegexPageUnderlineItem) continue;
    const std::string name = ItemName(t.Colors[i]);
    SendDlgItemMessage(hwndDlg, kColor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SelectDefaultColor(hwndDlg);
  Check(hwndDlg, kUseRegex, t.bUseRegexKeyword != 0);

  SendDlgItemMessage(hwndDlg, kList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RegexRowList rows;
  for (const RegexKeywordRecord& entry : t.RegexKeywords) {
    // Slots are used in order: the first empty pattern ends the list, and any slots after it are
    // not shown.
    if (entry.szPattern[0] == '\0') break;
    // Capped at one byte below the field size, so the last byte is never taken as pattern text
    // even without a NUL.
    const std::string pattern(entry.szPattern, strnlen(entry.szPattern, sizeof entry.szPattern - 1));
    // A code from a settings file may lie outside the items; its row then names none.
    const int code = entry.nColorCode;
    rows.emplace_back(pattern, code >= 0 && code < kColorItemCount ? ItemName(t.Colors[code]) : std::string());
  }
  SetRegexRows(hwndDlg, rows);
}

// Writes all kRegexKeywordCount slots. Each slot is first zeroed and given the default colour, so
// slots past the last row end up empty. Each row's colour name is matched byte for byte against
// the items, and the first match gives the code. A name that matches nothing, such as the empty
// name of an out-of-range code, keeps the default. Always returns 1.
int CPropTypes::GetRegexData(HWND hwndDlg) {
  TypeSettings& t = m_Types;
  t.bUseRegexKeyword = Checked(hwndDlg, kUseRegex) ? 1 : 0;
  const int rows = RowCount(hwndDlg);
  for (int i = 0; i < kRegexKeywordCount; ++i) {
    RegexKeywordRecord& entry = t.RegexKeywords[i];
    std::memset(entry.szPattern, 0, sizeof entry.szPattern);
    entry.nColorCode = kDefaultColor;
    if (i >= rows) continue;
    // The slot holds 99 bytes; the list view cuts a longer row there on a whole character.
    const std::string pattern = RowText(hwndDlg, i, 0, sizeof entry.szPattern);
    std::memcpy(entry.szPattern, pattern.data(), pattern.size());
    const std::string color = RowText(hwndDlg, i, 1);
    for (int c = 0; c < kColorItemCount; ++c) {
      if (ItemName(t.Colors[c]) == color) {
        entry.nColorCode = c;
        break;
      }
    }
  }
  // Every write counts as a change of the sheet's copy, even when the rows are unchanged.
  ++t.nChangeCounter;
  return 1;
}

// Snapshot of the rows as (pattern, colour name) pairs, in the same form SetRegexRows takes.
CPropTypes::RegexRowList CPropTypes::RegexRows(HWND hwndDlg) {
  RegexRowList rows;
  const int count = RowCount(hwndDlg);
  for (int i = 0; i < count; ++i) rows.emplace_back(RowText(hwndDlg, i, 0), RowText(hwndDlg, i, 1));
  return rows;
}

// Replaces every row, selects row 0 and forces the edit and combo to show it, even if that index
// was shown before.
void CPropTypes::SetRegexRows(HWND hwndDlg, const RegexRowList& rows) {
  SendDlgItemMessage(hwndDlg, kList, LVM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < rows.size(); ++i) InsertRow(hwndDlg, static_cast<int>(i), rows[i].first, rows[i].second);
  SelectRow(hwndDlg, 0);
  m_nRegexRowShown = -1;
  ShowRegexRow(hwndDlg);
}

void CPropTypes::ShowRegexRow(HWND hwndDlg) {
  // With no selection, the focused row is shown instead. With neither, the edit is cleared and the
  // combo goes back to the default colour.
  int row = SelectedRow(hwndDlg);
  if (row < 0) {
    row = static_cast<int>(
        SendDlgItemMessage(hwndDlg, kList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  if (row < 0) {
    SetDlgItemText(hwndDlg, kPattern, "");
    SelectDefaultColor(hwndDlg);
    return;
  }
  if (row == m_nRegexRowShown) return;
  SetDlgItemText(hwndDlg, kPattern, RowText(hwndDlg, row, 0).c_str());
  // A colour name not in the combo leaves its current selection unchanged.
  const auto entry = ComboEntryNamed(hwndDlg, RowText(hwndDlg, row, 1));
  if (entry >= 0) SendDlgItemMessage(hwndDlg, kColor, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  m_nRegexRowShown = row;
}

// Checks run in this order, and any failure stops before the list is touched. Update needs a
// selected row; an empty pattern is ignored silently; add and insert stop at kRegexKeywordCount
// rows; a byte-equal pattern already in another row is refused; the pattern must be enclosed; a
// failed syntax check needs a Yes; the cursor-line underline colour is refused. Update rewrites
// the selected row, insert places the row before the selection (at the end when nothing is
// selected), and add appends.
void CPropTypes::AddRegexRow(HWND hwndDlg, int command) {
  const int selected = SelectedRow(hwndDlg);
  if (command == kReplace && selected < 0) {
    ShowMessageBox(hwndDlg, MB_OK | MB_ICONSTOP, kEditorCaption, "%s", "キーワードが選択されていません。"_sj);
    return;
  }
  // 100 bytes, so GetDlgItemText keeps at most the 99 the edit allows.
  char typed[kPatternLimit + 1] = {};
  GetDlgItemText(hwndDlg, kPattern, typed, sizeof typed);
  const std::string pattern = typed;
  if (pattern.empty()) return;
  const int rows = RowCount(hwndDlg);
  // Example with 100 slots: a list of 100 rows is full, while 99 rows still take one more.
  if (command != kReplace && rows > kRegexKeywordCount - 1) {
    ShowMessageBox(hwndDlg, MB_OK | MB_ICONSTOP, kEditorCaption, "%s", "これ以上登録できません。"_sj);
    return;
  }
  for (int i = 0; i < rows; ++i) {
    // Update skips its own row, so a row may keep its pattern and change only its colour.
    if (command == kReplace && i == selected) continue;
    if (RowText(hwndDlg, i, 0) == pattern) {
      ShowMessageBox(hwndDlg, MB_OK | MB_ICONSTOP, kEditorCaption, "%s", "同じキーワードで登録済みです。"_sj);
      return;
    }
  }
  if (!IsRegexKeywordEnclosed(pattern.c_str())) {
    ShowMessageBox(hwndDlg, MB_OK | MB_ICONSTOP | MB_TOPMOST, kEditorCaption, "%s",
                   "正規表現キーワードを / と /k で囲ってください。\nキーワードに / がある場合は m# と #k で囲ってください。"_sj);
    return;
  }
  if (!CheckRegexSyntax(pattern.c_str(), hwndDlg, false, -1)) {
    const int answer = ShowMessageBox(hwndDlg, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST, kEditorCaption, "%s",
                                      "書式が正しくないか、正規表現ライブラリが見つかりません。\n\n登録しますか？"_sj);
    if (answer != IDYES) return;
  }
  const std::string color = ComboText(hwndDlg);
  if (color == "カーソル行アンダーライン"_sj) {
    ShowMessageBox(hwndDlg, MB_OK | MB_ICONSTOP, kEditorCaption, "%s", "カーソル行アンダーラインは指定できません。"_sj);
    return;
  }
  int row = 0;
  if (command == kReplace) {
    row = selected;
    SetRowText(hwndDlg, row, 0, pattern);
    SetRowText(hwndDlg, row, 1, color);
  } else {
    row = command == kInsert && selected >= 0 ? selected : rows;
    InsertRow(hwndDlg, row, pattern, color);
  }
  SelectRow(hwndDlg, row);
  ShowRegexRow(hwndDlg);
  // Writes the whole list back to m_Types right away.
  GetRegexData(hwndDlg);
}

// Does nothing without a selected row. The row's texts are read before it is deleted, so they can
// be inserted again elsewhere.
void CPropTypes::MoveRegexRow(HWND hwndDlg, int command) {
  const int row = SelectedRow(hwndDlg);
  if (row < 0) return;
  const int rows = RowCount(hwndDlg);
  const std::string pattern = RowText(hwndDlg, row, 0);
  const std::string color = RowText(hwndDlg, row, 1);
  switch (command) {
    case kDelete:
      DeleteRow(hwndDlg, row);
      // After a delete the row that moved up into the index is selected. Deleting the last row
      // leaves nothing selected.
      if (row < RowCount(hwndDlg)) SelectRow(hwndDlg, row);
      break;
    case kTop:
      if (row == 0) return;
      DeleteRow(hwndDlg, row);
      InsertRow(hwndDlg, 0, pattern, color);
      SelectRow(hwndDlg, 0);
      break;
    case kBottom:
      if (row >= rows - 1) return;
      // The copy goes in before the original is removed, so the copy ends at index rows-1 once the
      // original is deleted.
      InsertRow(hwndDlg, rows, pattern, color);
      SelectRow(hwndDlg, rows);
      DeleteRow(hwndDlg, row);
      break;
    case kUp:
      if (row == 0 || rows <= 1) return;
      DeleteRow(hwndDlg, row);
      InsertRow(hwndDlg, row - 1, pattern, color);
      SelectRow(hwndDlg, row - 1);
      break;
    case kDown:
      if (row >= rows - 1 || rows <= 1) return;
      // Inserting at row+2 puts the copy after the next row. Example: row 3 of 6 is copied to 5,
      // and deleting 3 leaves it at 4.
      InsertRow(hwndDlg, row + 2, pattern, color);
      SelectRow(hwndDlg, row + 2);
      DeleteRow(hwndDlg, row);
      break;
    default:
      return;
  }
  ShowRegexRow(hwndDlg);
  GetRegexData(hwndDlg);
}

// Library presence is tested without showing anything. Turning the option on without the library
// asks first; a No unchecks and disables the box and counts no change. Turning it off without the
// library disables the box and also counts no change. Every other click counts a change.
void CPropTypes::ClickUseRegex(HWND hwndDlg) {
  const bool on = Checked(hwndDlg, kUseRegex);
  const bool library = ShowRegexDllVersion(nullptr, 0, false);
  if (on && !library) {
    const int answer = ShowMessageBox(
        hwndDlg, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST, kEditorCaption, "%s",
        "正規表現ライブラリが見つかりません。\n\n正規表現キーワードは機能しませんが、それでも有効にしますか？"_sj);
    if (answer != IDYES) {
      Check(hwndDlg, kUseRegex, false);
      Enable(hwndDlg, kUseRegex, false);
      return;
    }
  } else if (!on && !library) {
    Enable(hwndDlg, kUseRegex, false);
    return;
  }
  ++m_Types.nChangeCounter;
}
