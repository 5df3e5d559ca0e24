/*
 * Offers control characters to insert. A static table pairs each code with a virtual key, a name
 * and a description. FillControls lists the described entries in a four-column list view, and
 * ReadControls maps the selected row back to its code in m_nCode. OnNotify lets a key press in the
 * list select the matching code's row and close at once, and a double click close with the current
 * selection. Rows and table entries are matched by counting only the described entries, so the
 * table's order is the list's order.
 */
#include "editor/shell/dialogs/ctrl_code_dialog.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kCtrlCodeCommand = 30792;
// Pairs of a control id and its help topic, closed by a zero pair.
constexpr DWORD kCtrlCodeHelpIds[] = {1438, 13300, IDOK, 13301, IDCANCEL, 13302, 1099, 13303, 0, 0};

// The keys are the Japanese layout's virtual keys: "@" 192, "[" 219, "\" 220, "]" 221, "^" 222,
// the "_" beside the right Shift 226, "/" 191, and 223 as a second key for 0x1F.
constexpr CCtrlCodeDialog::CodeEntry kCodes[] = {
    {0x00, 192, "NUL", "空文字"_sj},
    {0x01, 65, "SOH", "ヘッダ開始"_sj},
    {0x02, 66, "STX", "テキスト開始"_sj},
    {0x03, 67, "ETX", "テキスト終了"_sj},
    {0x04, 68, "EOT", "転送終了"_sj},
    {0x05, 69, "ENQ", "照会"_sj},
    {0x06, 70, "ACK", "受信OK"_sj},
    {0x07, 71, "BEL", "警告(ベル)"_sj},
    {0x08, 72, "BS", "後退"_sj},
    {0x09, 73, "HT", "タブ"_sj},
    {0x0A, 74, "LF", "改行"_sj},
    {0x0B, 75, "VT", "垂直タブ"_sj},
    {0x0C, 76, "FF", "改ページ"_sj},
    {0x0D, 77, "CR", "復帰"_sj},
    {0x0E, 78, "SO", "シフトアウト"_sj},
    {0x0F, 79, "SI", "シフトイン"_sj},
    {0x10, 80, "DLE", "データリンクエスケープ"_sj},
    {0x11, 81, "DC1", "装置制御1"_sj},
    {0x12, 82, "DC2", "装置制御2"_sj},
    {0x13, 83, "DC3", "装置制御3"_sj},
    {0x14, 84, "DC4", "装置制御4"_sj},
    {0x15, 85, "NAK", "受信失敗"_sj},
    {0x16, 86, "SYN", "同期"_sj},
    {0x17, 87, "ETB", "転送ブロック終了"_sj},
    {0x18, 88, "CAN", "キャンセル"_sj},
    {0x19, 89, "EM", "メディア終了"_sj},
    {0x1A, 90, "SUB", "置換"_sj},
    {0x1B, 219, "ESC", "エスケープ"_sj},
    {0x1C, 220, "FS", "フォーム区切"_sj},
    {0x1D, 221, "GS", "グループ区切"_sj},
    {0x1E, 222, "RS", "レコード区切"_sj},
    {0x1F, 226, "US", "ユニット区切"_sj},
    {0x7F, 191, "DEL", "削除"_sj},
    {0x1F, 223, "US", nullptr},
};

// The "表記" column: "^" and the letter 64 above the code, "^?" for DEL.
std::string CaretNotation(int code) {
  // The code plus 64 gives the caret letter: 0x01 gives ^A, 0x1B gives ^[ and 0x00 gives ^@.
  std::string text = "^";
  text += code == 0x7F ? '?' : static_cast<char>(code + 64);
  return text;
}

void SetColumn(HWND dialog, int column, const char* title, int percent) {
  LVCOLUMN col;
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_PERCENT;
  col.fmt = LVCFMT_LEFT;
  col.cx = percent;
  col.pszText = const_cast<char*>(title);
  col.iSubItem = column;
  SendDlgItemMessage(dialog, CCtrlCodeDialog::kList, LVM_INSERTCOLUMN, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&col));
}

// Column 0 inserts the row, so it must come before that row's other columns, which only set
// sub-items of an existing row.
void SetCell(HWND dialog, int row, int column, const std::string& text) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  if (column == 0) {
    item.mask |= LVIF_PARAM;
    SendDlgItemMessage(dialog, CCtrlCodeDialog::kList, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  } else {
    SendDlgItemMessage(dialog, CCtrlCodeDialog::kList, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
}

// Selects and focuses the row, then scrolls it into view.
void SelectRow(HWND dialog, int row) {
  LVITEM item;
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendDlgItemMessage(dialog, CCtrlCodeDialog::kList, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
  SendDlgItemMessage(dialog, CCtrlCodeDialog::kList, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), 0);
}

}  // namespace

std::span<const CCtrlCodeDialog::CodeEntry> CCtrlCodeDialog::Codes() { return kCodes; }

void CCtrlCodeDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("コントロールコードの入力"_sj);
    b.ListView(kList).Width(60).Lines(16);
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

CCtrlCodeDialog::CCtrlCodeDialog() : CCommandDialog(kCtrlCodeCommand) {}

INT_PTR CCtrlCodeDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, LPARAM lParam) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  // Cleared before each run, so a cancelled run leaves 0.
  m_nCode = 0;
  return CDialogBase::DoModal(hInstance, hwndParent, kTemplate, lParam) == 1 ? 1 : 0;
}

INT_PTR CCtrlCodeDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  // Full-row selection lets a click on any column select the code.
  SendDlgItemMessage(hwndDlg, kList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SetColumn(hwndDlg, 0, "コード"_sj, 15);
  SetColumn(hwndDlg, 1, "表記"_sj, 15);
  SetColumn(hwndDlg, 2, "名前"_sj, 15);
  SetColumn(hwndDlg, 3, "説明"_sj, 46);
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

void CCtrlCodeDialog::FillControls() {
  // Emptied first, so a second fill does not list the rows twice.
  SendDlgItemMessage(m_hWnd, kList, LVM_DELETEALLITEMS, 0, 0);
  int row = 0;
  for (const CodeEntry& entry : kCodes) {
    // Skipping the undescribed second-key entry leaves 33 rows: 0x00 to 0x1F, then 0x7F.
    if (!entry.description) continue;
    char code[8];
    // Two upper-case hex digits: code 10 prints as 0x0A.
    std::snprintf(code, sizeof code, "0x%02X", entry.code);
    SetCell(m_hWnd, row, 0, code);
    SetCell(m_hWnd, row, 1, CaretNotation(entry.code));
    SetCell(m_hWnd, row, 2, entry.name);
    SetCell(m_hWnd, row, 3, entry.description);
    ++row;
  }
  SelectRow(m_hWnd, 0);
}

int CCtrlCodeDialog::ReadControls() {
  // -1 when nothing is selected; that matches no row, so ReadControls returns 0.
  const LRESULT row = SendDlgItemMessage(m_hWnd, kList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  // Rows are the codes with a description, in the table's order.
  int index = 0;
  for (const CodeEntry& entry : kCodes) {
    if (!entry.description) continue;
    // index counts described entries only, so row 32 is DEL, the 33rd row.
    if (index++ == row) {
      m_nCode = entry.code;
      return 1;
    }
  }
  return 0;
}

INT_PTR CCtrlCodeDialog::OnNotify(WPARAM wParam, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // WM_NOTIFY carries the sender's id in wParam; notifications from other controls are ignored.
  if (!header || static_cast<int>(wParam) != kList) return 0;
  if (header->code == LVN_KEYDOWN) {
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
    int code = -1;
    // The first entry with the pressed key wins; key 223 reaches the extra entry for 0x1F, the
    // same code that key 226 gives.
    for (const CodeEntry& entry : kCodes) {
      if (entry.virtualKey == key->wVKey) {
        code = entry.code;
        break;
      }
    }
    // Keys that are not in the table, arrows among them, return 0 and leave the selection as it
    // was.
    if (code < 0) return 0;
    // Counts the described entries before the code's first one: 'C' (67) gives code 0x03 and row
    // 3, and 223 gives row 31 like 226.
    int row = 0;
    for (const CodeEntry& entry : kCodes) {
      if (!entry.description) continue;
      if (entry.code == code) break;
      ++row;
    }
    SelectRow(m_hWnd, row);
    // The key both selects and confirms, as OK would.
    Close(ReadControls());
    return 1;
  }
  // A double click confirms whichever row is selected at that moment.
  if (header->code == NM_DBLCLK) {
    Close(ReadControls());
    return 1;
  }
  return 0;
}

const DWORD* CCtrlCodeDialog::GetHelpIds() { return kCtrlCodeHelpIds; }
