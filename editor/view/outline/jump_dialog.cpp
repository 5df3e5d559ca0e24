/*
 * Runs the modal jump-to-line dialog. DoModal registers the template once, records the document,
 * outline type and line unit, and hands control to the dialog base. The handlers step the spin
 * edits, follow the PL/SQL block list and, when Jump is pressed, read the controls back into
 * members. Those members (line number, PL/SQL flag and the two PL/SQL numbers) outlive each run,
 * so FillControls shows the last values and Request packs them into a JumpRequest afterwards. The
 * line unit lives in the shared record rather than in the dialog, and PL/SQL mode forces it to
 * document lines.
 */
#include "editor/view/outline/jump_dialog.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/outline/outline_items.h"
#include "editor/foundation/outline/outline_parsers.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"

using namespace platform;

namespace {

// Passed to CommandToHelpId to pick the topic the Help button opens.
constexpr int kJumpDialogCommand = 30920;
// Every control of the PL/SQL group: enabled together in PL/SQL mode.
constexpr int kPlsqlGroup[] = {CJumpDialog::kPlsqlBaseLine, CJumpDialog::kPlsqlBaseSpin, CJumpDialog::kPlsqlBlocks,
                               CJumpDialog::kPlsqlLabel1,   CJumpDialog::kPlsqlLabel2,   CJumpDialog::kPlsqlLabel3};

// Only space and tab count as blanks around a typed number; any other character, including other
// whitespace, makes the text invalid.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

using dlg::Check;
using dlg::Checked;
using dlg::Enable;

std::string NumberText(int value) { return std::to_string(value); }

// The number an edit holds; false when it holds none.
bool ReadNumber(HWND dialog, int id, int* value) {
  // Read whole, however long: a long run of digits saturates instead of being cut.
  const HWND control = GetDlgItem(dialog, id);
  // Fails when the control is missing or its text breaks ParseTypedLineNumber's rules; *value is
  // then left as it was, because the parser writes only on success.
  return control && ParseTypedLineNumber(GetWindowText(control).c_str(), value);
}

}  // namespace

// Accepts optional blanks, one run of digits, then optional blanks and nothing else, so a sign, a
// decimal point or empty text fails. For example, "  42 " gives 42, while "4 2" fails because *p
// is '2' after the blanks. "0" is accepted as 0.
bool ParseTypedLineNumber(const char* pszText, int* pnValue) {
  if (!pszText) return false;
  const char* p = pszText;
  while (IsBlank(*p)) ++p;
  // A leading digit is required, so text made only of blanks fails here.
  if (*p < '0' || *p > '9') return false;
  int64_t value = 0;
  while (*p >= '0' && *p <= '9') {
    // value never exceeds INT32_MAX before the multiply, so value * 10 + 9 fits in int64. Clamping
    // at each digit turns "99999999999" into 2147483647 instead of overflowing.
    value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
    ++p;
  }
  while (IsBlank(*p)) ++p;
  if (*p) return false;
  // pnValue may be null, which lets the call only validate the text.
  if (pnValue) *pnValue = static_cast<int>(value);
  return true;
}

void CJumpDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("指定行へジャンプ"_sj);
    b.Row([&] {
      b.StaticText(-1, "行番号(&L)"_sj);
      b.Edit(kLineNum).Width(12);
      b.UpDown(kLineNumSpin);
      b.Stretch();
    });
    b.Group(-1, "行番号の単位"_sj, [&] {
      // NewGroup starts the radio group, so the two unit buttons exclude each other.
      b.RadioButton(kDisplayRows, "折り返し単位(&R)"_sj).NewGroup();
      b.RadioButton(kDocumentLines, "改行単位(&C)"_sj);
    });
    b.Group(-1, "PL/SQL", [&] {
      b.CheckBox(kPlsql, "PL/SQLソースの有効行(&P)"_sj);
      b.Row([&] {
        b.StaticText(kPlsqlLabel1, "ブロック(&B)"_sj);
        b.DropDownList(kPlsqlBlocks).Width(40);
      });
      b.Row([&] {
        b.StaticText(kPlsqlLabel2, "ブロックの開始行(&S)"_sj);
        b.Edit(kPlsqlBaseLine).Width(12);
        b.UpDown(kPlsqlBaseSpin);
        b.StaticText(kPlsqlLabel3, "行目から数える"_sj);
        b.Stretch();
      });
    });
    b.Row([&] {
      b.Stretch();
      // Default makes Enter press Jump.
      b.PushButton(kJump, "ジャンプ(&J)"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル(&X)"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

int CJumpDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc, int nOutlineType,
                         bool bCountDocumentLines) {
  static std::once_flag registered;
  // call_once registers the template a single time per process, even if several threads open
  // dialogs.
  std::call_once(registered, RegisterTemplate);
  // The record attached now (the object may be older than the attachment).
  if (CShareData* share = CShareData::GetInstance()) m_pShareData = share->GetShareData();
  m_pcEditDoc = pcEditDoc;
  m_nOutlineType = nOutlineType;
  m_bCountDocumentLines = bCountDocumentLines;
  const INT_PTR result = CDialogBase::DoModal(hInstance, hwndParent, kTemplate, 0);
  // Only the document pointer is cleared, so no later call reaches a document that may be gone;
  // the numbers and the outline type stay for the next run.
  m_pcEditDoc = nullptr;
  // Only a close with 1, which Jump issues after ReadControls succeeds, counts as a jump; Cancel's
  // 0 and any other result give 0.
  return result == 1 ? 1 : 0;
}

// The two unit flags come from the caller, not from members; the numbers are the ones ReadControls
// last stored.
JumpRequest CJumpDialog::Request(bool bLineNumIsCRLF, bool bCountDocumentLines) const {
  JumpRequest request;
  request.nLineNum = m_nLineNum;
  request.bDocumentLines = bLineNumIsCRLF;
  request.bPlsql = m_bPLSQL != 0;
  request.nPlsqlBaseLine = m_nPLSQL_E1;
  request.bPlsqlBaseInDocumentLines = bCountDocumentLines;
  request.nPlsqlCountStart = m_nPLSQL_E2;
  return request;
}

// With no shared record, document lines are assumed and SetSharedLineNumIsCRLF does nothing.
bool CJumpDialog::SharedLineNumIsCRLF() const { return !m_pShareData || m_pShareData->bLineNumIsCRLF != 0; }

void CJumpDialog::SetSharedLineNumIsCRLF(bool bDocumentLines) {
  if (m_pShareData) m_pShareData->bLineNumIsCRLF = bDocumentLines ? 1 : 0;
}

INT_PTR CJumpDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  // m_hWnd is set before the base runs, so the fill and read helpers have the dialog handle.
  m_hWnd = hwndDlg;
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

void CJumpDialog::FillControls() {
  const HWND dialog = m_hWnd;
  // A zero line number leaves the edit empty instead of showing 0.
  SetDlgItemText(dialog, kLineNum, m_nLineNum == 0 ? "" : NumberText(m_nLineNum).c_str());
  SetDlgItemText(dialog, kPlsqlBaseLine, NumberText(m_nPLSQL_E1).c_str());
  // Called before the check box is set, because FillPackageRows may switch m_bPLSQL on when it
  // finds package blocks.
  FillPackageRows();
  Check(dialog, kPlsql, m_bPLSQL != 0);
  ApplyPlsqlMode();
}

void CJumpDialog::FillPackageRows() {
  const HWND dialog = m_hWnd;
  // The list is emptied first so reopening does not repeat rows; it stays empty without a document
  // or a PL/SQL outline.
  SendDlgItemMessage(dialog, kPlsqlBlocks, CB_RESETCONTENT, 0, 0);
  if (!m_pcEditDoc) return;
  if (m_nOutlineType != outline_type::kPlsql) return;
  COutlineItemList list;
  ParseOutlinePlsql(*m_pcEditDoc, list);
  int rows = 0;
  int bodyRow = -1;
  int bodyLine = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    const COutlineItem* item = list.GetAt(i);
    const bool spec = item->m_nKind == outline_kind::kPlsqlPackageSpec;
    const bool body = item->m_nKind == outline_kind::kPlsqlPackageBody;
    if (!spec && !body) continue;
    // Numbered as the type numbers lines (the numbers beside the text), the unit the jump reads the
    // block's first line in; the shared jump unit is forced to document lines in PL/SQL mode and
    // says nothing about the first line.
    const int line = m_bCountDocumentLines ? item->m_nFileLine : item->m_nDisplayLine;
    const std::string text = NumberText(line) + " 行  "_sj + std::string(item->m_cName.View()) +
                             (spec ? "  パッケージ仕様部"_sj : "  パッケージ本体部"_sj);
    const LRESULT row =
        SendDlgItemMessage(dialog, kPlsqlBlocks, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A failed add returns a negative code (CB_ERR or CB_ERRSPACE); that row is skipped and not
    // counted.
    if (row < 0) continue;
    // The row's data holds its line, which OnSelChange reads back.
    SendDlgItemMessage(dialog, kPlsqlBlocks, CB_SETITEMDATA, static_cast<WPARAM>(row), line);
    ++rows;
    // When there are several bodies, the last one listed wins.
    if (body) {
      bodyRow = static_cast<int>(row);
      bodyLine = line;
    }
  }
  // Selecting a body also makes its line the base line, replacing the value FillControls just
  // showed.
  if (bodyRow >= 0) {
    SendDlgItemMessage(dialog, kPlsqlBlocks, CB_SETCURSEL, static_cast<WPARAM>(bodyRow), 0);
    m_nPLSQL_E1 = bodyLine;
    SetDlgItemText(dialog, kPlsqlBaseLine, NumberText(bodyLine).c_str());
  }
  // Any listed block turns PL/SQL mode on; when none is found, the previous flag stays.
  if (rows > 0) m_bPLSQL = 1;
}

void CJumpDialog::ApplyPlsqlMode() {
  const HWND dialog = m_hWnd;
  // With the box checked, the unit radios are disabled and forced to document lines. Because they
  // then mirror the shared flag, unchecking leaves document lines selected until the user picks
  // again.
  const bool on = Checked(dialog, kPlsql);
  if (on) SetSharedLineNumIsCRLF(true);
  for (const int id : kPlsqlGroup) Enable(dialog, id, on);
  Enable(dialog, kDisplayRows, !on);
  Enable(dialog, kDocumentLines, !on);
  const bool documentLines = SharedLineNumIsCRLF();
  Check(dialog, kDisplayRows, !documentLines);
  Check(dialog, kDocumentLines, documentLines);
}

// The text is read fresh, and unreadable text counts as 0. For example, 5 with the up arrow gives
// 6; 1 with the down arrow gives 0, which is clamped to 1; an empty edit with the up arrow gives
// 1.
void CJumpDialog::Step(int nEditId, int nDelta) {
  int value = 0;
  if (!ReadNumber(m_hWnd, nEditId, &value)) value = 0;
  // The up arrow (a negative delta) raises the number; the number never goes below 1.
  const int64_t stepped = static_cast<int64_t>(value) + (nDelta < 0 ? 1 : -1);
  const int next = static_cast<int>(std::clamp<int64_t>(stepped, 1, INT32_MAX));
  SetDlgItemText(m_hWnd, nEditId, NumberText(next).c_str());
}

INT_PTR CJumpDialog::OnNotify(WPARAM wParam, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Notifications other than up-down position changes go to the base.
  if (!header || header->code != UDN_DELTAPOS) return CDialogBase::OnNotify(wParam, lParam);
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(lParam);
  switch (static_cast<int>(wParam)) {
    case kLineNumSpin:
      Step(kLineNum, updown->iDelta);
      return 1;
    case kPlsqlBaseSpin:
      Step(kPlsqlBaseLine, updown->iDelta);
      return 1;
    default:
      return CDialogBase::OnNotify(wParam, lParam);
  }
}

INT_PTR CJumpDialog::OnSelChange(HWND hwndCtl, int wID) {
  if (wID != kPlsqlBlocks) return CDialogBase::OnSelChange(hwndCtl, wID);
  const LRESULT row = SendDlgItemMessage(m_hWnd, kPlsqlBlocks, CB_GETCURSEL, 0, 0);
  // With no row selected, the base-line edit is left alone.
  if (row == CB_ERR) return 1;
  const LRESULT line = SendDlgItemMessage(m_hWnd, kPlsqlBlocks, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
  // Only the edit changes here; m_nPLSQL_E1 takes the value when ReadControls reads it back.
  SetDlgItemText(m_hWnd, kPlsqlBaseLine, NumberText(static_cast<int>(line)).c_str());
  return 1;
}

INT_PTR CJumpDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case kHelp:
      WinHelp(m_hWnd, m_szHelpFile, HELP_CONTEXT, static_cast<uintptr_t>(CommandToHelpId(kJumpDialogCommand)));
      return 1;
    case kPlsql:
      ApplyPlsqlMode();
      return 1;
    case kJump:
      // The dialog stays open when the line number cannot be read.
      if (ReadControls()) Close(1);
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return CDialogBase::OnButtonClicked(wID);
  }
}

int CJumpDialog::ReadControls() {
  const HWND dialog = m_hWnd;
  // The unit is stored before the line number is checked, so a rejected jump still keeps the
  // chosen unit.
  SetSharedLineNumIsCRLF(!Checked(dialog, kDisplayRows));
  m_bPLSQL = Checked(dialog, kPlsql) ? 1 : 0;
  // A base line that does not parse quietly becomes 1; only the jump line must be valid.
  if (!ReadNumber(dialog, kPlsqlBaseLine, &m_nPLSQL_E1)) m_nPLSQL_E1 = 1;
  if (!ReadNumber(dialog, kLineNum, &m_nLineNum)) {
    ShowMessageBox(dialog, MB_OK, kEditorCaption, "%s", "正しく行番号を入力してください。"_sj);
    // m_nLineNum keeps its previous value on this path.
    return 0;
  }
  return 1;
}
