// "マクロ": the 50 macro slots as rows of a list, edited through the fields below it, and the macro
// folder. The rows are read back into the sheet's slots when the page is left.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/list_view_rows.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/system/folder_listing.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// The page's index in the sheet: the sheet records it as the page shown last at PSN_SETACTIVE and
// finds the page's help context with it.
constexpr int kPage = 13;
constexpr int kList = 1396, kNumber = 1394, kName = 1397, kFile = 1327, kReload = 1076, kSet = 1393;
constexpr int kFolder = 1401, kBrowse = 1402;
// kNameEditBytes is the name edit's typing limit; the folder buffers are kFolderBytes + 1, that is
// kMaxPath bytes with the terminator.
constexpr int kNameEditBytes = 63, kNameBytes = 62, kFileBytes = kMaxPath, kFolderBytes = kMaxPath - 1;
// The reload flag lives in the list's fourth column as this text; ShowRow and Read compare with
// kOn only, so any other text counts as off.
constexpr const char* kOn = "on";
constexpr const char* kOff = "off";

void ReportBug(HWND page, const char* what) { ShowMessageBox(page, MB_OK, "バグ報告お願い"_sj, "%s", what); }

// Adds '/' unless the text is empty or already ends in a separator: "macro" becomes "macro/",
// while "" and "macro/" stay as they are.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && !EndsWithSeparator(folder)) folder += '/';
  return folder;
}

// The folder's text, taken from the executable's folder when it is not absolute.
std::string AbsoluteFolder(HWND page) {
  char text[kFolderBytes + 1] = {};
  GetDlgItemText(page, kFolder, text, sizeof text);
  // Only a leading '/' counts as absolute; any other text, the empty one included, is appended to
  // the executable's folder, so an empty edit names that folder itself.
  if (text[0] == '/') return text;
  return CShareData::ExecutableFolder() + text;
}

void ShowRow(HWND page, int row) {
  HWND list = GetDlgItem(page, kList);
  // The number box is set by index to the row, so the next Set writes back into the row whose
  // fields are shown.
  SendDlgItemMessage(page, kNumber, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  SetDlgItemText(page, kName, ListText(list, row, 1).c_str());
  SetDlgItemText(page, kFile, ListText(list, row, 2).c_str());
  SetChecked(page, kReload, ListText(list, row, 3) == kOn);
}

// The names of the files and folders in the macro folder, "." and "..", and names the editor
// cannot spell exactly, left out.
void FillFileChoices(HWND page) {
  // The typed text is kept across CB_RESETCONTENT, which empties the combo box's edit as well as
  // its list, and is put back at the end.
  char text[kFileBytes + 1] = {};
  GetDlgItemText(page, kFile, text, sizeof text);
  SendDlgItemMessage(page, kFile, CB_RESETCONTENT, 0, 0);
  std::string host;
  std::vector<FolderEntry> entries;
  // When the folder has no exact host path nothing is listed, and the drop-down opens empty with
  // the typed text still in place.
  if (ExactHostPath(AbsoluteFolder(page), host)) ListFolder(host, entries);
  for (const FolderEntry& entry : entries) {
    std::string name;
    if (!ExactPathFromHost(entry.name, name)) continue;
    SendDlgItemMessage(page, kFile, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SetDlgItemText(page, kFile, text);
}

// Writes the name, file and reload check into the row chosen in the number box, which need not be
// the row selected in the list; with no number chosen nothing is written.
void SetRow(HWND page) {
  const int row = static_cast<int>(SendDlgItemMessage(page, kNumber, CB_GETCURSEL, 0, 0));
  if (row < 0) {
    ReportBug(page, "PropComMacro::SetMacro2List::GetCurSel");
    return;
  }
  HWND list = GetDlgItem(page, kList);
  char text[kFileBytes + 1] = {};
  // Passing kNameEditBytes + 1 reads at most 63 bytes of name plus the terminator, the edit's own
  // limit, though the buffer is sized for a file name and reused below.
  GetDlgItemText(page, kName, text, kNameEditBytes + 1);
  SetListText(list, row, 1, text);
  GetDlgItemText(page, kFile, text, sizeof text);
  SetListText(list, row, 2, text);
  SetListText(list, row, 3, IsChecked(page, kReload) ? kOn : kOff);
}

// On cancel the edit is left alone; otherwise the chosen folder, with a trailing slash added,
// replaces its text.
void Browse(HWND page) {
  std::string chosen;
  if (!SelectFolderDialog(page, "Macroディレクトリの選択"_sj, AbsoluteFolder(page).c_str(), chosen)) return;
  chosen = WithSlash(chosen);
  SetDlgItemText(page, kFolder, chosen.c_str());
}

void Init(HWND page, CPropCommon& sheet) {
  HWND list = GetDlgItem(page, kList);
  if (!list) {
    ReportBug(page, "PropComMacro::InitDlg::NoListView");
    return;
  }
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  AddListColumn(list, 0, "番号"_sj, 40);
  AddListColumn(list, 1, "マクロ名"_sj, 180);
  AddListColumn(list, 2, "ファイル名"_sj, 180);
  AddListColumn(list, 3, "実行時に読み込み"_sj, 40);
  // A width of zero or less for the last column is taken as a failed column setup, and the page is
  // left without rows.
  if (SendMessage(list, LVM_GETCOLUMNWIDTH, 3, 0) <= 0) {
    ReportBug(page, "PropComMacro::InitDlg::ColumnRegistrationFail");
    return;
  }
  // Each slot gets a list row, numbered by its index in column 0, and the same number as an item
  // of the number box.
  for (int i = 0; i < kMacroSlots; ++i) {
    const MacroSlotRecord& slot = sheet.m_MacroTable[static_cast<size_t>(i)];
    const std::string number = std::to_string(i);
    // strnlen is bounded by the field's size, so a name or file that fills its whole field without
    // a terminator is still read within it.
    const std::string name(slot.Name, strnlen(slot.Name, sizeof slot.Name));
    const std::string file(slot.File, strnlen(slot.File, sizeof slot.File));
    InsertListRow(list, i, {number.c_str(), name.c_str(), file.c_str(), slot.ReloadWhenExecute ? kOn : kOff});
    const LRESULT added =
        SendDlgItemMessage(page, kNumber, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(number.c_str()));
    // The first failed item stops the filling: rows for later slots are never added, and Read then
    // leaves those slots as they were.
    if (added == CB_ERR) {
      ReportBug(page, "PropComMacro::InitDlg::AddMacroId");
      return;
    }
    if (added < 0) {
      ReportBug(page, "PropComMacro::InitDlg::AddMacroId/InsufficientSpace");
      return;
    }
  }
  // Slot 0 is chosen in the number box, but the name, file and check stay empty until a list row
  // is selected.
  SendDlgItemMessage(page, kNumber, CB_SETCURSEL, 0, 0);
  SendDlgItemMessage(page, kName, EM_LIMITTEXT, kNameEditBytes, 0);
  SendDlgItemMessage(page, kFile, CB_LIMITTEXT, kFileBytes, 0);
  FillText(page, kFolder, sheet.m_szMACROFOLDER, kFolderBytes);
}

// Runs at PSN_KILLACTIVE. The loop is bounded by the list's row count too, so slots without a row
// keep their values.
void Read(HWND page, CPropCommon& sheet) {
  HWND list = GetDlgItem(page, kList);
  for (int i = 0; i < kMacroSlots && i < ListRowCount(list); ++i) {
    MacroSlotRecord& slot = sheet.m_MacroTable[static_cast<size_t>(i)];
    CopyWholeChars(slot.Name, kNameBytes + 1, ListText(list, i, 1).c_str());
    CopyWholeChars(slot.File, kFileBytes, ListText(list, i, 2).c_str());
    slot.ReloadWhenExecute = ListText(list, i, 3) == kOn ? 1 : 0;
  }
  char folder[kFolderBytes + 1] = {};
  GetDlgItemText(page, kFolder, folder, sizeof folder);
  const std::string withSlash = WithSlash(folder);
  // A folder of 259 bytes has no room for its slash: it stays as typed rather than be cut.
  CopyWholeChars(sheet.m_szMACROFOLDER, kMaxPath, withSlash.size() < kMaxPath ? withSlash.c_str() : folder);
}

// Answers true for every notification from the list, so only those from other senders, the sheet's
// among them, go on to PropCommonNotify.
bool Notify(HWND page, CPropCommon&, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != static_cast<uintptr_t>(kList)) return false;
  if (header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // Only a row becoming selected updates the fields; losing the selection leaves them as they
    // were.
    if ((change->uNewState & LVIS_SELECTED) && change->iItem >= 0) ShowRow(page, change->iItem);
  }
  return true;
}

void Command(HWND page, CPropCommon&, int id, int code) {
  // The file choices are listed afresh each time the drop-down opens, from whatever the folder
  // edit holds then.
  if (id == kFile && code == CBN_DROPDOWN) FillFileChoices(page);
  if (code != BN_CLICKED) return;
  if (id == kSet) SetRow(page);
  if (id == kBrowse) Browse(page);
}

}  // namespace

void RegisterPropCommonMacroTemplate() {
  RegisterDialogTemplate(217, [](DialogBuilder& b) {
    b.Caption("マクロ"_sj);
    b.ListView(kList).Width(60).Lines(10);
    b.Row([&] {
      b.StaticText(-1, "番号(&N):"_sj);
      b.DropDownList(kNumber).Width(5);
      b.StaticText(-1, "名前(&M):"_sj);
      b.Edit(kName).Width(20);
    });
    b.Row([&] {
      b.StaticText(-1, "ファイル名(&F):"_sj);
      b.ComboBox(kFile).Width(30);
      b.CheckBox(kReload, "実行時に読み込み(&R)"_sj);
      b.PushButton(kSet, "設定(&S)"_sj);
    });
    b.Row([&] {
      b.StaticText(-1, "マクロ一覧(&D):"_sj);
      b.Edit(kFolder).Width(36);
      b.PushButton(kBrowse, "参照(&B)..."_sj);
    });
  });
}

INT_PTR PropCommonMacroProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // No tick and no draw: the page starts no timer and draws nothing itself.
  static constexpr ListPage kPageProcs{kPage, Init, Read, Command, Notify, nullptr, nullptr};
  return ListPageProc(kPageProcs, page, message, wParam, lParam);
}
