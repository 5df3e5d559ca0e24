// "カスタムメニュー": the 25 custom menus of the sheet's copy, their names, items and access keys,
// and the custom-menu file. The page edits the copy as the user acts, so leaving it reads nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/settings/command_chooser.h"
#include "editor/shell/settings/custom_menu_file.h"
#include "editor/shell/settings/input_dialog_port.h"
#include "editor/shell/settings/prop_common_files.h"
#include "editor/shell/settings/prop_common_page.h"
#include "editor/shell/settings/settings_file_export.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// The page number handed to ListPageProc in kList at the end of the file.
constexpr int kPage = 9;
constexpr int kMenus = 1188, kName = 1382, kSetName = 1403, kItems = 1138;
constexpr int kDelete = 1087, kSeparator = 1088, kAppend = 1141, kInsert = 1142, kUp = 1143, kDown = 1144;
// The name edit takes at most 31 bytes, and SetMenuName reads into a buffer one byte larger so the
// NUL fits: 31 characters plus NUL is 32.
constexpr int kNameBytes = 31;

// Returns the message's result as an int; for CB_GETCURSEL and LB_GETCURSEL this is -1 when
// nothing is selected.
int Selection(HWND page, int id, UINT message) { return static_cast<int>(SendDlgItemMessage(page, id, message, 0, 0)); }

// With no selection, -1 clamps to menu 0, so every index taken from the combo stays inside the
// 25-menu arrays.
int CurrentMenu(HWND page) { return std::clamp(Selection(page, kMenus, CB_GETCURSEL), 0, kCustomMenuCount - 1); }

// The stored count is clamped so that a bad count from the record or an imported file cannot index
// past the item arrays; -3 gives 0.
int ItemCount(const CommonSettings& c, int menu) { return std::clamp<int>(c.nCMIN[menu], 0, kCustomMenuItems); }

// Command 0 marks a separator, drawn as a line. Other items show the command's name, followed by
// the access key in parentheses when the key byte is not zero, for example key 'S' gives
// "name(S)".
std::string ItemText(const CPropCommon& sheet, int menu, int item) {
  const CommonSettings& c = sheet.m_Common;
  const int command = c.nCMIF[menu][item];
  if (command == 0) return " ─────────────"_sj;
  char name[256] = {};
  // Without a lookup the zeroed buffer stays empty, and the item shows only its key, if it has
  // one.
  if (sheet.m_pcLookup) sheet.m_pcLookup->GetCommandName(command, name, sizeof name);
  std::string text = name;
  if (const char key = c.nCMIK[menu][item]) {
    text += '(';
    text += key;
    text += ')';
  }
  return text;
}

// Rebuilds the list box from the sheet's copy of the current menu. With select at -1, no row is
// selected after the reset.
void FillItems(HWND page, const CPropCommon& sheet, int select = -1) {
  const int menu = CurrentMenu(page);
  SendDlgItemMessage(page, kItems, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < ItemCount(sheet.m_Common, menu); ++i) {
    const std::string text = ItemText(sheet, menu, i);
    SendDlgItemMessage(page, kItems, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  if (select >= 0) SendDlgItemMessage(page, kItems, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

// Used when the combo's selection changes; it reads which menu to show from the combo itself.
void ShowMenu(HWND page, const CPropCommon& sheet) {
  SetDlgItemText(page, kName, sheet.m_Common.szCMN[CurrentMenu(page)]);
  FillItems(page, sheet);
}

// The selection has to be set before ShowMenu, because ShowMenu takes the menu from the combo's
// current selection.
void FillMenus(HWND page, const CPropCommon& sheet, int select) {
  SendDlgItemMessage(page, kMenus, CB_RESETCONTENT, 0, 0);
  for (const auto& name : sheet.m_Common.szCMN)
    SendDlgItemMessage(page, kMenus, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendDlgItemMessage(page, kMenus, CB_SETCURSEL, static_cast<WPARAM>(select), 0);
  ShowMenu(page, sheet);
}

// The whole field is zeroed first, so no bytes of a longer old name remain after the new one.
void SetMenuName(HWND page, CPropCommon& sheet) {
  const int menu = CurrentMenu(page);
  char* name = sheet.m_Common.szCMN[menu];
  std::memset(name, 0, sizeof sheet.m_Common.szCMN[menu]);
  GetDlgItemText(page, kName, name, kNameBytes + 1);
  // The combo entry is replaced at the same index and then selected again, so the combo keeps
  // pointing at the edited menu.
  SendDlgItemMessage(page, kMenus, CB_DELETESTRING, static_cast<WPARAM>(menu), 0);
  SendDlgItemMessage(page, kMenus, CB_INSERTSTRING, static_cast<WPARAM>(menu), reinterpret_cast<LPARAM>(name));
  SendDlgItemMessage(page, kMenus, CB_SETCURSEL, static_cast<WPARAM>(menu), 0);
}

// Puts (command, key) at position, the later items moving down; the menu is not full.
void InsertItem(CommonSettings& c, int menu, int position, int command, char key) {
  const int count = ItemCount(c, menu);
  // A position equal to count appends the item. For example, count 3 and position 1 moves items 1
  // and 2 to slots 2 and 3, puts the new item at 1 and sets the count to 4.
  position = std::clamp(position, 0, count);
  // The copy runs from the end downward, so each item moves before its slot is overwritten.
  for (int i = count; i > position; --i) {
    c.nCMIF[menu][i] = c.nCMIF[menu][i - 1];
    c.nCMIK[menu][i] = c.nCMIK[menu][i - 1];
  }
  c.nCMIF[menu][position] = command;
  c.nCMIK[menu][position] = key;
  c.nCMIN[menu] = count + 1;
}

void AddItem(HWND page, CPropCommon& sheet, int id) {
  CommonSettings& c = sheet.m_Common;
  const int menu = CurrentMenu(page);
  const int count = ItemCount(c, menu);
  // A full menu takes nothing; Tick also disables the adding buttons in that case.
  if (count >= kCustomMenuItems) return;
  // A separator is stored as command 0. Append and insert need a command chosen in the chooser.
  const int command = id == kSeparator ? 0 : ChosenCommand(page, sheet.m_pcLookup);
  if (id != kSeparator && command == 0) return;
  const int selected = Selection(page, kItems, LB_GETCURSEL);
  // Insert puts the item before the selected one, or at 0 with no selection. For example, with 5
  // items and item 2 selected, the new item takes slot 2 and the old items 2 to 4 move to 3 to 5.
  // New items start with no access key.
  const int position = id == kAppend ? count : std::max(selected, 0);
  InsertItem(c, menu, position, command, 0);
  FillItems(page, sheet, position);
}

void DeleteItem(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  const int menu = CurrentMenu(page);
  const int count = ItemCount(c, menu);
  const int selected = Selection(page, kItems, LB_GETCURSEL);
  if (selected < 0 || selected >= count) return;
  // The later items move up one slot, each with its key.
  for (int i = selected; i + 1 < count; ++i) {
    c.nCMIF[menu][i] = c.nCMIF[menu][i + 1];
    c.nCMIK[menu][i] = c.nCMIK[menu][i + 1];
  }
  c.nCMIN[menu] = count - 1;
  // The selection stays at the same index, or moves to the new last item. Deleting item 3 of 4
  // selects item 2; deleting the only item gives -1, so nothing is selected.
  FillItems(page, sheet, std::min(selected, count - 2));
}

void MoveItem(HWND page, CPropCommon& sheet, int step) {
  CommonSettings& c = sheet.m_Common;
  const int menu = CurrentMenu(page);
  const int selected = Selection(page, kItems, LB_GETCURSEL);
  const int other = selected + step;
  // Moving up from the top gives other as -1, and moving down from the last item gives other equal
  // to the count; both do nothing.
  if (selected < 0 || other < 0 || other >= ItemCount(c, menu)) return;
  // The command and its key are swapped together, and the refill keeps the moved item selected.
  std::swap(c.nCMIF[menu][selected], c.nCMIF[menu][other]);
  std::swap(c.nCMIK[menu][selected], c.nCMIK[menu][other]);
  FillItems(page, sheet, other);
}

void EditAccessKey(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  const int menu = CurrentMenu(page);
  const int item = Selection(page, kItems, LB_GETCURSEL);
  // Separators take no access key, so double-clicking one does nothing.
  if (item < 0 || item >= ItemCount(c, menu) || c.nCMIF[menu][item] == 0) return;
  char key[2] = {c.nCMIK[menu][item], '\0'};
  if (!RunInputDialog(page, "メニューアイテムのアクセスキー設定"_sj, "キーを入力してください。"_sj, 1, key)) return;
  // The dialog's first byte becomes the key; a zero byte means no key, as ItemText shows.
  c.nCMIK[menu][item] = key[0];
  FillItems(page, sheet, item);
}

void Import(HWND page, CPropCommon& sheet) {
  const auto file = ImportFile(page, sheet, "*.mnu");
  if (!file) return;
  // A file that cannot be read has already been reported by ImportFile. A file in the wrong format
  // is reported here, and the copy is left unchanged.
  const std::optional<CustomMenuFileData> data = ReadCustomMenuFile(file->bytes);
  if (!data) {
    ShowMessageBox(page, MB_ICONERROR, "tovara", "カスタムメニュー設定ファイルの形式が違います。\n\n%s"_sj,
                   file->path.c_str());
    return;
  }
  // Replaces the copy's menus with the file's menus.
  SetCustomMenus(sheet.m_Common, *data);
  // The combo's names change with the menus.
  FillMenus(page, sheet, CurrentMenu(page));
}

void Export(HWND page, CPropCommon& sheet) {
  const auto path = ChooseExportFile(page, sheet, "*.mnu");
  // Writes the copy as it stands on the page, edits included, since every handler changes the copy
  // at once.
  if (path) ExportSettingsFile(page, path->c_str(), WriteCustomMenuFile(CustomMenusOf(sheet.m_Common)));
}

// The name limit is set first. The chooser is filled next, and the menus last, starting at menu 0.
void Init(HWND page, CPropCommon& sheet) {
  SendDlgItemMessage(page, kName, EM_LIMITTEXT, kNameBytes, 0);
  FillCategories(page);
  FillCommandNames(page, sheet.m_pcLookup);
  FillMenus(page, sheet, 0);
}

// Enables the buttons from the page's state. Delete needs a selected item, Up an item above it and
// Down an item below it. The separator needs room, Append needs room and a chosen command, and
// Insert needs all of these plus a selected item.
void Tick(HWND page, CPropCommon& sheet) {
  const int count = ItemCount(sheet.m_Common, CurrentMenu(page));
  const int item = Selection(page, kItems, LB_GETCURSEL);
  const bool command = ChosenCommand(page, sheet.m_pcLookup) != 0;
  const bool room = count < kCustomMenuItems;
  EnableControls(page, {kDelete}, item >= 0);
  EnableControls(page, {kUp}, item > 0);
  EnableControls(page, {kDown}, item >= 0 && item + 1 < count);
  EnableControls(page, {kSeparator}, room);
  EnableControls(page, {kAppend}, room && command);
  EnableControls(page, {kInsert}, room && command && item >= 0);
}

// Selection changes and a double-click on an item are handled before the button filter, because
// their notification codes are not BN_CLICKED.
void PropCommonCustmenuCommand(HWND page, CPropCommon& sheet, int id, int code) {
  if (id == kMenus && code == CBN_SELCHANGE) ShowMenu(page, sheet);
  if (id == kChooserCategories && code == CBN_SELCHANGE) FillCommandNames(page, sheet.m_pcLookup);
  if (id == kItems && code == LBN_DBLCLK) EditAccessKey(page, sheet);
  if (code != BN_CLICKED) return;
  switch (id) {
    case kSetName: SetMenuName(page, sheet); break;
    case kDelete: DeleteItem(page, sheet); break;
    case kSeparator:
    case kAppend:
    case kInsert: AddItem(page, sheet, id); break;
    case kUp: MoveItem(page, sheet, -1); break;
    case kDown: MoveItem(page, sheet, 1); break;
    case kImportButton: Import(page, sheet); break;
    case kExportButton: Export(page, sheet); break;
    default: break;
  }
}

}  // namespace

void RegisterPropCommonCustmenuTemplate() {
  RegisterDialogTemplate(5103, [](DialogBuilder& b) {
    b.Caption("カスタムメニュー"_sj);
    b.Row([&] {
      b.StaticText(-1, "メニュー(&M):"_sj);
      b.DropDownList(kMenus).Width(24);
    });
    b.Row([&] {
      b.StaticText(-1, "名前(&N):"_sj);
      b.Edit(kName).Width(24);
      b.PushButton(kSetName, "名前の変更(&C)"_sj);
    });
    b.Row([&] {
      b.Column([&] {
        b.StaticText(-1, "メニュー項目(&L):"_sj);
        b.ListBox(kItems).Width(26).Lines(14);
      });
      b.Column([&] {
        b.PushButton(kInsert, "<- 挿入(&S)"_sj);
        b.PushButton(kAppend, "<- 追加(&A)"_sj);
        b.PushButton(kSeparator, "区切線挿入(&P)"_sj);
        b.PushButton(kDelete, "削除(&D)"_sj);
        b.PushButton(kUp, "上へ(&U)"_sj);
        b.PushButton(kDown, "下へ(&W)"_sj);
      });
      DeclareCommandChooser(b, 12);
    });
    b.Row([&] { DeclareImportExport(b); });
  });
}

INT_PTR PropCommonCustmenuProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read is nullptr because the handlers change sheet.m_Common directly, so leaving the page has
  // nothing to read back. Tick sits in the sixth field.
  static constexpr ListPage kList{kPage, Init, nullptr, PropCommonCustmenuCommand, nullptr, Tick, nullptr};
  return ListPageProc(kList, page, message, wParam, lParam);
}
