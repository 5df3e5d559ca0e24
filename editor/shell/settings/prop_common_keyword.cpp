// "強調キーワード": the keyword sets of the sheet's copy, their keywords, and the keyword file.
// The page edits the copy as the user acts, so leaving it reads nothing.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/settings/command_chooser.h"
#include "editor/shell/settings/input_dialog_port.h"
#include "editor/shell/settings/keyword_file.h"
#include "editor/shell/settings/list_view_rows.h"
#include "editor/shell/settings/prop_common_files.h"
#include "editor/shell/settings/prop_common_page.h"
#include "editor/shell/settings/settings_file_export.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kPropCommonKeywordPage = 11;
constexpr int kSets = 1179, kPropCommonKeywordList = 1181, kCase = 1168, kAdd = 1170, kEdit = 1177, kPropCommonKeywordDelete = 1087;
constexpr int kAddSet = 1176, kRenameSet = 1497, kDeleteSet = 1178, kCleanUp = 1498;
constexpr int kKeywordImport = kImportButton, kKeywordExport = kExportButton, kCounts = 1496;
constexpr int kKeywordBytes = CKeywordSetTable::kKeywordSize - 1;  // 63
constexpr int kSetNameBytes = CKeywordSetTable::kNameSize - 1;     // 32

// Every helper works on the sheet's set table through this reference, so m_CKeyWordSetMgr must be
// set.
CKeywordSetTable& Table(CPropCommon& sheet) { return *sheet.m_CKeyWordSetMgr; }
// The current set index is stored in the table itself, so changing it here changes what every
// other call treats as current.
int CurrentSet(CPropCommon& sheet) { return Table(sheet).m_nCurrentSet; }

void ShowCounts(HWND page, CPropCommon& sheet) {
  CKeywordSetTable& table = Table(sheet);
  const int set = CurrentSet(sheet);
  const int listed = ListRowCount(GetDlgItem(page, kPropCommonKeywordList));
  // The room left is the set's own space plus the table's free space, minus the keywords already
  // in the set. For example, space 10, free 100 and 4 keywords give 106. With no current set, the
  // room shows 0.
  const int room = set < 0 ? 0 : table.GetSetSpace(set) + table.GetFreeSpace() - table.GetKeywordCount(set);
  char text[128];
  std::snprintf(text, sizeof text, "(最大 %d 文字, 登録数 %d, 空き %d 個)"_sj, kKeywordBytes, listed, room);
  SetDlgItemText(page, kCounts, text);
}

// The current set's keywords, the item index selected again when there is one.
void FillKeywords(HWND page, CPropCommon& sheet, int select = -1) {
  HWND list = GetDlgItem(page, kPropCommonKeywordList);
  SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  CKeywordSetTable& table = Table(sheet);
  const int set = CurrentSet(sheet);
  const bool any = set >= 0 && set < table.GetSetCount();
  if (any) {
    const int count = table.GetKeywordCount(set);
    // Each row carries its keyword index as its data, so handlers map a selected row back to a
    // keyword through that data, not through the row position.
    for (int i = 0; i < count; ++i) InsertListRow(list, i, {table.GetKeyword(set, i)}, i);
    // The same index again; after the last keyword went there is none to select.
    if (select >= 0 && select < count) SelectListRow(list, select);
  }
  // The case box follows the set. With no valid set, it is unchecked and the set's controls are
  // greyed.
  SetChecked(page, kCase, any && table.IsCaseSensitive(set));
  EnableControls(page, {kDeleteSet, kCase, kPropCommonKeywordList, kAdd, kKeywordImport, kKeywordExport}, any);
  // Edit and Delete start greyed after every refill because the old selection is gone. Tick
  // enables them again while a row is selected.
  EnableControls(page, {kEdit, kPropCommonKeywordDelete}, false);
  ShowCounts(page, sheet);
}

void FillSets(HWND page, CPropCommon& sheet) {
  CKeywordSetTable& table = Table(sheet);
  SendDlgItemMessage(page, kSets, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < table.GetSetCount(); ++i)
    SendDlgItemMessage(page, kSets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(table.GetSetName(i)));
  // A current set past the end, such as after the last set was deleted, moves to the last set.
  // With no sets left it becomes -1, which clears the combo's selection.
  if (CurrentSet(sheet) >= table.GetSetCount()) table.m_nCurrentSet = table.GetSetCount() - 1;
  SendDlgItemMessage(page, kSets, CB_SETCURSEL, static_cast<WPARAM>(CurrentSet(sheet)), 0);
  FillKeywords(page, sheet);
}

int SelectedKeyword(HWND page) {
  HWND list = GetDlgItem(page, kPropCommonKeywordList);
  const int row = SelectedListRow(list);
  // The selected row's keyword index, or -1 when no row is selected.
  return row < 0 ? -1 : static_cast<int>(ListRowData(list, row));
}

void DeleteKeyword(HWND page, CPropCommon& sheet) {
  const int index = SelectedKeyword(page);
  if (index < 0) return;
  Table(sheet).DeleteKeyword(CurrentSet(sheet), index);
  // Refilling with the same index selects the keyword that moved up into its place, so repeated
  // deletes walk down the list.
  FillKeywords(page, sheet, index);
}

// The text that replaces keyword index: empty deletes it.
void ReplaceKeyword(HWND page, CPropCommon& sheet, int index, const char* text) {
  if (*text == '\0') {
    Table(sheet).DeleteKeyword(CurrentSet(sheet), index);
  } else {
    Table(sheet).UpdateKeyword(CurrentSet(sheet), index, text);
  }
  FillKeywords(page, sheet, index);
}

void AddKeyword(HWND page, CPropCommon& sheet) {
  const int set = CurrentSet(sheet);
  // The limit is checked before asking, so no text is requested that could not be stored.
  if (!Table(sheet).CanAddKeyword(set)) {
    ShowMessageBox(page, MB_ICONINFORMATION, kEditorCaption, "%s", "登録できるキーワード数が上限に達しています。\n"_sj);
    return;
  }
  char text[kKeywordBytes + 1] = {};
  if (!RunInputDialog(page, "キーワード追加"_sj, "キーワードを入力してください。"_sj, kKeywordBytes, text)) return;
  // An empty entry is ignored. The list is refilled only when AddKeyword returns 0, so any other
  // result leaves the page as it was.
  if (*text != '\0' && Table(sheet).AddKeyword(set, text) == 0) FillKeywords(page, sheet);
}

void EditKeyword(HWND page, CPropCommon& sheet) {
  const int index = SelectedKeyword(page);
  // With no selection, or no keyword at that index, the method stops before the dialog opens.
  const char* keyword = index < 0 ? nullptr : Table(sheet).GetKeyword(CurrentSet(sheet), index);
  if (!keyword) return;
  char text[kKeywordBytes + 1] = {};
  // snprintf cuts the current text to fit the buffer, so at most kKeywordBytes bytes are offered
  // for editing.
  std::snprintf(text, sizeof text, "%s", keyword);
  if (!RunInputDialog(page, "キーワード編集"_sj, "キーワードを編集してください。"_sj, kKeywordBytes, text)) return;
  ReplaceKeyword(page, sheet, index, text);
}

void StartLabelEdit(HWND page) {
  HWND list = GetDlgItem(page, kPropCommonKeywordList);
  const int row = SelectedListRow(list);
  if (row >= 0) SendMessage(list, LVM_EDITLABEL, static_cast<WPARAM>(row), 0);
}

void EndLabelEdit(HWND page, CPropCommon& sheet, const NMLVDISPINFO& info) {
  // A null text means the in-place edit was cancelled, and nothing changes.
  if (!info.item.pszText) return;
  const int index = static_cast<int>(ListRowData(GetDlgItem(page, kPropCommonKeywordList), info.item.iItem));
  // Text longer than kKeywordBytes is refused with the limit shown, rather than cut.
  if (std::strlen(info.item.pszText) > static_cast<size_t>(kKeywordBytes)) {
    ShowMessageBox(page, MB_ICONINFORMATION, kEditorCaption, "キーワードの長さは%dバイトまでです。"_sj, kKeywordBytes);
    return;
  }
  ReplaceKeyword(page, sheet, index, info.item.pszText);
}

void AddSet(HWND page, CPropCommon& sheet) {
  CKeywordSetTable& table = Table(sheet);
  // The set count is checked against kMaxSets before a name is requested.
  if (table.GetSetCount() >= CKeywordSetTable::kMaxSets) {
    ShowMessageBox(page, MB_ICONINFORMATION, kEditorCaption, "セットは%d個までしか登録できません。\n"_sj,
                   CKeywordSetTable::kMaxSets);
    return;
  }
  char name[kSetNameBytes + 1] = {};
  if (!RunInputDialog(page, "キーワードのセット追加"_sj, "セット名を入力してください。"_sj, kSetNameBytes, name)) return;
  // An empty name or a refused AddSet changes nothing. A new set is appended, so the last index
  // becomes current.
  if (*name == '\0' || !table.AddSet(name, false)) return;
  table.m_nCurrentSet = table.GetSetCount() - 1;
  FillSets(page, sheet);
}

void RenameSet(HWND page, CPropCommon& sheet) {
  CKeywordSetTable& table = Table(sheet);
  const int set = CurrentSet(sheet);
  const char* current = table.GetSetName(set);
  // GetSetName gives null when there is no valid current set, and the rename ends there.
  if (!current) return;
  char name[kSetNameBytes + 1] = {};
  std::snprintf(name, sizeof name, "%s", current);
  if (!RunInputDialog(page, "セットの名称変更"_sj, "セット名を入力してください。"_sj, kSetNameBytes, name)) return;
  if (*name == '\0') return;
  table.SetSetName(set, name);
  FillSets(page, sheet);
}

// The types whose keyword choices hold the set, a line each.
std::string TypesUsingSet(const CPropCommon& sheet, int set) {
  std::string lines;
  for (int type = 0; type < kTypeSlots; ++type) {
    bool uses = false;
    // A type uses the set when any of its keyword-set choices equals the set's index.
    for (int32_t choice : sheet.m_Types_nKeyWordSetIdx[type]) uses = uses || choice == set;
    // Without share data no type names can be shown, so the list stays empty.
    if (!uses || !sheet.m_pShareData) continue;
    const TypeSettings& t = sheet.m_pShareData->TypeList[type];
    lines += "・"_sj;
    lines.append(t.szTypeName, strnlen(t.szTypeName, sizeof t.szTypeName));
    lines += "（"_sj;
    lines.append(t.szTypeExts, strnlen(t.szTypeExts, sizeof t.szTypeExts));
    lines += "）\n"_sj;
  }
  return lines;
}

void DeleteSet(HWND page, CPropCommon& sheet) {
  CKeywordSetTable& table = Table(sheet);
  const int set = CurrentSet(sheet);
  const char* name = table.GetSetName(set);
  if (!name) return;
  const std::string types = TypesUsingSet(sheet, set);
  // The confirmation lists the types that use the set, and only OK continues.
  if (ShowMessageBox(page, MB_OKCANCEL | MB_ICONQUESTION, kEditorCaption,
                     "「%s」のセットを削除します。\nよろしいですか？\n削除しようとするセットは、以下のファイルタイプに割り当てられています。\n削除したセットは無効になります。\n\n%s"_sj,
                     name, types.c_str()) != IDOK)
    return;
  // The later sets move down one place, so the types' choices of them follow.
  for (auto& choices : sheet.m_Types_nKeyWordSetIdx) {
    for (int32_t& choice : choices) {
      // For example, deleting set 2 turns a choice of 2 into -1 and a choice of 3 into 2, while
      // choices of 0 or 1 stay as they are.
      if (choice == set) {
        choice = -1;
      } else if (choice > set) {
        --choice;
      }
    }
  }
  // FillSets then moves the current index back when it pointed at the removed last set.
  table.DeleteSet(set);
  FillSets(page, sheet);
}

void CleanUp(HWND page, CPropCommon& sheet) {
  if (ShowMessageBox(page, MB_YESNO | MB_ICONERROR, kEditorCaption, "%s",
                     "現在の設定では強調キーワードとして表示できないキーワードを削除しますか？"_sj) != IDYES)
    return;
  // Runs only on Yes, and applies CleanUpSet to the current set.
  Table(sheet).CleanUpSet(CurrentSet(sheet));
  FillKeywords(page, sheet);
}

void PropCommonKeywordImport(HWND page, CPropCommon& sheet) {
  const auto file = ImportFile(page, sheet, "*.kwd");
  if (!file) return;
  const int set = CurrentSet(sheet);
  // Keywords are added one at a time into the current set. The first result of 2 stops the loop
  // with a single message, and the keywords already added remain.
  for (const std::string& keyword : ReadKeywordFile(file->bytes).keywords) {
    // A longer line is refused like a duplicate: cut to 63 bytes it would be another keyword.
    if (keyword.size() > static_cast<size_t>(kKeywordBytes)) continue;
    if (Table(sheet).AddKeyword(set, keyword.c_str()) == 2) {
      ShowMessageBox(page, MB_ICONERROR, kEditorCaption, "%s",
                     "キーワードの数が上限に達したため、いくつかのキーワードを追加できませんでした。"_sj);
      break;
    }
  }
  FillKeywords(page, sheet);
}

void PropCommonKeywordExport(HWND page, CPropCommon& sheet) {
  const auto path = ChooseExportFile(page, sheet, "*.kwd");
  if (!path) return;
  CKeywordSetTable& table = Table(sheet);
  const int set = CurrentSet(sheet);
  // Sorting changes the set in the copy itself, so the file is written sorted and the page also
  // shows the sorted order after the refill.
  table.SortSet(set);
  std::vector<std::string> keywords;
  for (int i = 0; i < table.GetKeywordCount(set); ++i) keywords.emplace_back(table.GetKeyword(set, i));
  const char* name = table.GetSetName(set);
  // A set with no name is written with an empty name.
  const bool written = ExportSettingsFile(page, path->c_str(), WriteKeywordFile(name ? name : "", keywords));
  FillKeywords(page, sheet);
  // The success message appears only when the file was written.
  if (written)
    ShowMessageBox(page, MB_ICONINFORMATION, kEditorCaption, "ファイルへエクスポートしました。\n\n%s"_sj, path->c_str());
}

void PropCommonKeywordInit(HWND page, CPropCommon& sheet) {
  HWND list = GetDlgItem(page, kPropCommonKeywordList);
  // Adds one column for the keyword text before the sets are filled.
  AddListColumn(list, 0, "", 100, true);
  FillSets(page, sheet);
}

void Tick(HWND page, CPropCommon&) {
  // Keeps Edit and Delete enabled only while a row is selected.
  EnableControls(page, {kEdit, kPropCommonKeywordDelete}, SelectedListRow(GetDlgItem(page, kPropCommonKeywordList)) >= 0);
}

void PropCommonKeywordCommand(HWND page, CPropCommon& sheet, int id, int code) {
  if (id == kSets && code == CBN_SELCHANGE) {
    // The combo's index is the set index, because FillSets adds the sets in table order. A value
    // of -1 with no selection makes FillKeywords show no set.
    Table(sheet).m_nCurrentSet = static_cast<int>(SendDlgItemMessage(page, kSets, CB_GETCURSEL, 0, 0));
    FillKeywords(page, sheet);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kCase:
      // The case choice goes straight into the current set in the copy.
      Table(sheet).SetCaseSensitive(CurrentSet(sheet), IsChecked(page, kCase));
      break;
    case kAdd: AddKeyword(page, sheet); break;
    case kEdit: EditKeyword(page, sheet); break;
    case kPropCommonKeywordDelete: DeleteKeyword(page, sheet); break;
    case kAddSet: AddSet(page, sheet); break;
    case kRenameSet: RenameSet(page, sheet); break;
    case kDeleteSet: DeleteSet(page, sheet); break;
    case kCleanUp: CleanUp(page, sheet); break;
    case kKeywordImport: PropCommonKeywordImport(page, sheet); break;
    case kKeywordExport: PropCommonKeywordExport(page, sheet); break;
    default: break;
  }
}

// Handles only notifications from the keyword list and returns false for any other control. A
// double-click or Space starts editing the selected row in place, Delete removes its keyword, and
// the end of an in-place edit stores the text.
bool PropCommonKeywordNotify(HWND page, CPropCommon& sheet, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != static_cast<uintptr_t>(kPropCommonKeywordList)) return false;
  if (header->code == LVN_ENDLABELEDIT) {
    EndLabelEdit(page, sheet, *reinterpret_cast<const NMLVDISPINFO*>(lParam));
  } else if (header->code == NM_DBLCLK) {
    StartLabelEdit(page);
  } else if (header->code == LVN_KEYDOWN) {
    const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
    if (key == VK_SPACE) StartLabelEdit(page);
    if (key == VK_DELETE) DeleteKeyword(page, sheet);
  }
  return true;
}

}  // namespace

void RegisterPropCommonKeywordTemplate() {
  RegisterDialogTemplate(153, [](DialogBuilder& b) {
    b.Caption("強調キーワード"_sj);
    b.Row([&] {
      b.StaticText(-1, "セット名(&N):"_sj);
      b.DropDownList(kSets).Width(24);
      b.CheckBox(kCase, "英大文字小文字を区別する(&C)"_sj);
    });
    b.Row([&] {
      b.PushButton(kAddSet, "セット追加(&S)..."_sj);
      b.PushButton(kRenameSet, "名称変更(&R)..."_sj);
      b.PushButton(kDeleteSet, "セット削除(&D)"_sj);
    });
    b.Row([&] {
      b.ListView(kPropCommonKeywordList).EditLabels().Width(30).Lines(12);
      b.Column([&] {
        b.PushButton(kAdd, "追加(&A)..."_sj);
        b.PushButton(kEdit, "編集(&E)..."_sj);
        b.PushButton(kPropCommonKeywordDelete, "削除(&X)"_sj);
        b.PushButton(kCleanUp, "整理(&U)"_sj);
        DeclareImportExport(b);
      });
    });
    b.StaticText(kCounts, "").NoPrefix();
  });
}

INT_PTR PropCommonKeywordProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Init, Command, Notify and Tick are set here, while the read slot and the last slot are null.
  static constexpr ListPage kPropCommonKeywordList{kPropCommonKeywordPage, PropCommonKeywordInit, nullptr, PropCommonKeywordCommand, PropCommonKeywordNotify, Tick, nullptr};
  return ListPageProc(kPropCommonKeywordList, page, message, wParam, lParam);
}
