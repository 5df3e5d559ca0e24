// "ファイル名表示": the nicknames that replace the start of a file's path where it is shown, as
// rows of a list edited through two fields. The rows are read back when the page is left.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/shell/settings/list_view_rows.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kPage = 14;
constexpr int kList = 1454, kFrom = 1455, kTo = 1087;
constexpr int kTop = 1446, kUp = 1447, kDown = 1448, kBottom = 1449;
constexpr int kInsert = 1450, kAppend = 1451, kReplace = 1452, kDelete = 1453;
// One byte less than kMaxPath, so that the text plus its NUL fits the kMaxPath fields and buffers.
constexpr int kTextBytes = kMaxPath - 1;

HWND List(HWND page) { return GetDlgItem(page, kList); }

// Copies the selected row's two columns into the edits, or clears both edits when no row is
// selected.
void ShowSelected(HWND page) {
  const int row = SelectedListRow(List(page));
  SetDlgItemText(page, kFrom, row < 0 ? "" : ListText(List(page), row, 0).c_str());
  SetDlgItemText(page, kTo, row < 0 ? "" : ListText(List(page), row, 1).c_str());
}

void Select(HWND page, int row) {
  SelectListRow(List(page), row);
  ShowSelected(page);
}

struct Pair {
  std::string from;
  std::string to;
};

Pair RowTexts(HWND page, int row) { return {ListText(List(page), row, 0), ListText(List(page), row, 1)}; }

Pair EditTexts(HWND page) {
  char from[kTextBytes + 1] = {};
  char to[kTextBytes + 1] = {};
  GetDlgItemText(page, kFrom, from, sizeof from);
  GetDlgItemText(page, kTo, to, sizeof to);
  return {from, to};
}

void SetRow(HWND page, int row, const Pair& pair) {
  SetListText(List(page), row, 0, pair.from.c_str());
  SetListText(List(page), row, 1, pair.to.c_str());
}

// Moves the selected row to target, the rows between shifting by one.
void MoveRow(HWND page, int target) {
  const int row = SelectedListRow(List(page));
  const int count = ListRowCount(List(page));
  // Nothing happens with no selection, an out-of-range target or the same row. Top from row 3
  // deletes row 3, rows 0 to 2 shift down by one, and the row is inserted at 0.
  if (row < 0 || target < 0 || target >= count || target == row) return;
  const Pair moved = RowTexts(page, row);
  SendMessage(List(page), LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  InsertListRow(List(page), target, {moved.from.c_str(), moved.to.c_str()});
  Select(page, target);
}

void AddRow(HWND page, bool atSelection) {
  const Pair pair = EditTexts(page);
  // An empty "from" text adds nothing.
  if (pair.from.empty()) return;
  const int count = ListRowCount(List(page));
  // The list holds no more rows than Read can store.
  if (count >= kNicknameSlots) {
    ShowMessageBox(page, MB_ICONERROR, "tovara", "%s", "これ以上登録できません。"_sj);
    return;
  }
  const int selected = SelectedListRow(List(page));
  // Insert goes before the selected row; append, or insert with no selection, goes to the end. The
  // new row is selected, which fills the edits with its texts.
  const int at = atSelection && selected >= 0 ? selected : count;
  Select(page, InsertListRow(List(page), at, {pair.from.c_str(), pair.to.c_str()}));
}

void ReplaceRow(HWND page) {
  const Pair pair = EditTexts(page);
  const int row = SelectedListRow(List(page));
  // Needs both a selected row and a non-empty "from" text.
  if (pair.from.empty() || row < 0) return;
  SetRow(page, row, pair);
  Select(page, row);
}

void DeleteRow(HWND page) {
  const int row = SelectedListRow(List(page));
  if (row < 0) return;
  SendMessage(List(page), LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  // The row that moves up into the deleted one's place; after the last row none does.
  Select(page, row < ListRowCount(List(page)) ? row : -1);
}

void Init(HWND page, CPropCommon& sheet) {
  HWND list = List(page);
  // Full-row selection lets a click anywhere on a row select it.
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  AddListColumn(list, 0, "置換前"_sj, 60, true);
  AddListColumn(list, 1, "置換後"_sj, 35, true);
  SendDlgItemMessage(page, kFrom, EM_LIMITTEXT, kTextBytes, 0);
  SendDlgItemMessage(page, kTo, EM_LIMITTEXT, kTextBytes, 0);
  // Loading stops at the smaller of the stored count and the slot count.
  for (int i = 0; i < sheet.m_nTransformFileNameArrNum && i < kNicknameSlots; ++i) {
    // The record's texts may fill their fields without a NUL.
    const std::string from(sheet.m_szTransformFileNameFrom[i], strnlen(sheet.m_szTransformFileNameFrom[i], kMaxPath));
    const std::string to(sheet.m_szTransformFileNameTo[i], strnlen(sheet.m_szTransformFileNameTo[i], kMaxPath));
    // Entries with an empty "from" text are skipped, so the list can end up shorter than the
    // stored count.
    if (from.empty()) continue;
    InsertListRow(list, ListRowCount(list), {from.c_str(), to.c_str()});
  }
  Select(page, ListRowCount(list) > 0 ? 0 : -1);
}

void Read(HWND page, CPropCommon& sheet) {
  const int count = std::min(ListRowCount(List(page)), kNicknameSlots);
  // Both arrays are zeroed first, so slots past the new count are left empty.
  std::memset(sheet.m_szTransformFileNameFrom, 0, sizeof sheet.m_szTransformFileNameFrom);
  std::memset(sheet.m_szTransformFileNameTo, 0, sizeof sheet.m_szTransformFileNameTo);
  for (int i = 0; i < count; ++i) {
    const Pair pair = RowTexts(page, i);
    CopyWholeChars(sheet.m_szTransformFileNameFrom[i], kMaxPath, pair.from.c_str());
    CopyWholeChars(sheet.m_szTransformFileNameTo[i], kMaxPath, pair.to.c_str());
  }
  // The count is the number of rows written, capped at kNicknameSlots.
  sheet.m_nTransformFileNameArrNum = count;
}

// Returns true for every notification from the list and false for any other control's. A change of
// row refreshes the edits.
bool Notify(HWND page, CPropCommon&, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != static_cast<uintptr_t>(kList)) return false;
  if (header->code == LVN_ITEMCHANGED) ShowSelected(page);
  return true;
}

void Command(HWND page, CPropCommon&, int id, int code) {
  if (code != BN_CLICKED) return;
  // With no selection, row is -1, so Up and Down give targets that MoveRow rejects because no row
  // is selected.
  const int row = SelectedListRow(List(page));
  switch (id) {
    case kTop: MoveRow(page, 0); break;
    case kUp: MoveRow(page, row - 1); break;
    case kDown: MoveRow(page, row + 1); break;
    case kBottom: MoveRow(page, ListRowCount(List(page)) - 1); break;
    case kInsert: AddRow(page, true); break;
    case kAppend: AddRow(page, false); break;
    case kReplace: ReplaceRow(page); break;
    case kDelete: DeleteRow(page); break;
    default: break;
  }
}

}  // namespace

void RegisterPropCommonFileNameTemplate() {
  RegisterDialogTemplate(226, [](DialogBuilder& b) {
    b.Caption("ファイル名表示"_sj);
    b.Row([&] {
      b.ListView(kList).Width(50).Lines(12);
      b.Column([&] {
        b.PushButton(kTop, "先頭(&T)"_sj);
        b.PushButton(kUp, "上へ(&U)"_sj);
        b.PushButton(kDown, "下へ(&O)"_sj);
        b.PushButton(kBottom, "最終(&B)"_sj);
      });
    });
    b.Row([&] {
      b.StaticText(-1, "置換前(&F):"_sj);
      b.Edit(kFrom).Width(40);
    });
    b.Row([&] {
      b.StaticText(-1, "置換後(&R):"_sj);
      b.Edit(kTo).Width(40);
    });
    b.Row([&] {
      b.PushButton(kInsert, "挿入(&I)"_sj);
      b.PushButton(kAppend, "追加(&A)"_sj);
      b.PushButton(kReplace, "更新(&E)"_sj);
      b.PushButton(kDelete, "削除(&D)"_sj);
    });
  });
}

INT_PTR PropCommonFileNameProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // This page has no Tick, so its buttons stay enabled and each handler checks its own conditions.
  static constexpr ListPage kPageProcs{kPage, Init, Read, Command, Notify, nullptr, nullptr};
  return ListPageProc(kPageProcs, page, message, wParam, lParam);
}
