/*
 * Runs the file-compare dialog. DoModal stores the caller's document, path, modified flag and
 * output pointers, then shows template 168. FillControls lists the other edit windows from the
 * shared data and shows the document's own entry. ReadControls asks the chosen window for its
 * file, writes the path and the window to the caller's outputs, and stores the tile choice.
 * DoModal folds every base result except 1 to 0.
 */
#include "editor/shell/dialogs/compare_dialog.h"

#include <mutex>
#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/shell/dialogs/edit_window_choices.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kCompareCommand = 30950;
constexpr DWORD kCompareHelpIds[] = {1015, 12300, 3,    12301, IDOK, 12302, IDCANCEL, 12303, 1099, 12304,
                              1296, 12305, 1223, 12306, 1224, 12307, 0,        0};

// Gives 0 when there is no document or the document has no frame; FillControls passes the result
// on as the document's own window.
EditWindowId OwnWindow(const CEditDoc* doc) {
  return doc && doc->Ports().frame ? doc->Ports().frame->WindowId() : 0;
}

}  // namespace

void CCompareDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("ファイル比較"_sj);
    b.StaticText(-1, "比較元:"_sj);
    b.StaticText(kOwnEntry, "").NoPrefix().Width(60);
    b.StaticText(-1, "比較先(&W):"_sj);
    b.ListBox(kWindowList).Width(60).Lines(8);
    b.CheckBox(kTile, "比較後、左右に並べて表示(&T)"_sj);
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "比較"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

CCompareDialog::CCompareDialog() : CCommandDialog(kCompareCommand) {}

INT_PTR CCompareDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc, const char* pszPath,
                                bool bIsModified, char* pszCompareFile, EditWindowId* phwndCompareWnd) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  m_pcEditDoc = pcEditDoc;
  // A null path is stored as empty, and FillControls then shows the untitled label.
  m_pszPath = pszPath ? pszPath : "";
  m_bIsModified = bIsModified;
  m_pszCompareFile = pszCompareFile;
  m_phwndCompareWnd = phwndCompareWnd;
  // Any result other than 1, such as a cancel's 0, gives 0.
  return CDialogBase::DoModal(hInstance, hwndParent, kTemplate, 0) == 1 ? 1 : 0;
}

INT_PTR CCompareDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

void CCompareDialog::FillControls() {
  if (CShareData* share = CShareData::GetInstance()) {
    FillEditWindowList(m_hWnd, kWindowList, *share, OwnWindow(m_pcEditDoc));
  }
  // Selects the first row; on an empty list the message selects nothing.
  SendDlgItemMessage(m_hWnd, kWindowList, LB_SETCURSEL, 0, 0);
  // A modified C:\a.txt shows as "C:\a.txt *"; an unmodified one ends in a single space.
  std::string own = m_pszPath[0] ? m_pszPath : "(無題)"_sj;
  own += m_bIsModified ? " *" : " ";
  SetDlgItemText(m_hWnd, kOwnEntry, own.c_str());
  // With every window in one frame there is nothing to tile.
  const bool grouped = m_pShareData && m_pShareData->Common.bDispTabWnd && !m_pShareData->Common.bDispTabWndMultiWin;
  // The choice is forced off and the box disabled, so the next ReadControls reads 0 back into
  // m_bCompareAndTileHorz.
  if (grouped) m_bCompareAndTileHorz = 0;
  dlg::Check(m_hWnd, kTile, m_bCompareAndTileHorz != 0);
  if (grouped) dlg::Enable(m_hWnd, kTile, false);
}

int CCompareDialog::ReadControls() {
  const EditWindowId window = SelectedEditWindow(m_hWnd, kWindowList);
  // With no window chosen, the outputs and the tile choice are left untouched.
  if (window == 0) return 0;
  CShareData* share = CShareData::GetInstance();
  RecentFileRecord info;
  // The window may have gone since the list was made: its answer is what the choice rests on.
  if (!share || !AskEditWindowFile(*share, window, &info)) return 0;
  if (m_phwndCompareWnd) *m_phwndCompareWnd = window;
  // The copy is bounded by kMaxPath, which is the size the caller's buffer must have.
  if (m_pszCompareFile) CopyWholeChars(m_pszCompareFile, kMaxPath, info.szPath);
  // The tile choice is stored only on a successful OK; a cancel keeps the value set before the
  // dialog ran.
  m_bCompareAndTileHorz = dlg::Checked(m_hWnd, kTile) ? 1 : 0;
  return 1;
}

const DWORD* CCompareDialog::GetHelpIds() { return kCompareHelpIds; }
