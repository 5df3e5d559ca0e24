/*
 * Runs the external-command dialog. DoModal registers the template once and clears m_szCommand.
 * FillControls loads the shared command history into the combo box and shows its newest entry as
 * the last command. Browse replaces the text with a chosen file. ReadControls copies the combo
 * text into m_szCommand and stores the capture box into the shared bGetStdout.
 */
#include "editor/shell/dialogs/exec_command_dialog.h"

#include <mutex>

#include "editor/foundation/settings/recent_list.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/ui/open_file_dialog.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// The dialog's own command id: it has no name in the command table.
constexpr int kExecCommandDialogId = 31270;
// Pairs of control id and help id, ended by a zero pair.
constexpr DWORD kExecCommandHelpIds[] = {1303, 12100, IDOK, 12101, IDCANCEL, 12102, 1099, 12103, 1329, 12104, 1328, 12105, 0, 0};

}  // namespace

void CExecCommandDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("外部コマンド実行"_sj);
    b.Row([&] {
      b.StaticText(-1, "前回のコマンド:"_sj);
      b.StaticText(kRecent, "").NoPrefix().Width(50);
    });
    b.Row([&] {
      b.StaticText(-1, "コマンド(&C):"_sj);
      b.ComboBox(kCommand).Width(50);
      b.PushButton(kBrowse, "参照(&B)..."_sj);
    });
    b.CheckBox(kCaptureOutput, "標準出力を得る(&O)"_sj);
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "実行"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

CExecCommandDialog::CExecCommandDialog() : CCommandDialog(kExecCommandDialogId) {}

INT_PTR CExecCommandDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, LPARAM lParam) {
  static std::once_flag registered;
  // The template is registered on the first run only; later runs reuse it.
  std::call_once(registered, RegisterTemplate);
  // Cleared so that a Cancel or an empty history never hands back the previous run's command.
  m_szCommand[0] = '\0';
  // Any result other than 1 is folded into 0, so callers see only OK or not OK.
  return CDialogBase::DoModal(hInstance, hwndParent, kTemplate, lParam) == 1 ? 1 : 0;
}

INT_PTR CExecCommandDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  // The combo's edit box takes at most kCommandLimit bytes, which together with the terminator
  // fits m_szCommand.
  SendDlgItemMessage(hwndDlg, kCommand, CB_LIMITTEXT, kCommandLimit, 0);
  // The extended interface makes the down arrow key open the drop-down list.
  SendDlgItemMessage(hwndDlg, kCommand, CB_SETEXTENDEDUI, 1, 0);
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

void CExecCommandDialog::FillControls() {
  if (!m_pShareData) return;
  dlg::Check(m_hWnd, kCaptureOutput, m_pShareData->bGetStdout != 0);
  CRecentList history;
  // Without the command history the capture box is still set, but the combo stays empty.
  if (!history.BindToShareData(m_pShareData, CRecentList::kCommands)) return;
  const int count = history.GetCount();
  if (count > 0) {
    // The newest command (item 0) becomes both the last-command label and the combo's starting
    // text.
    CopyWholeChars(m_szCommand, sizeof m_szCommand, history.GetItem(0));
    SetDlgItemText(m_hWnd, kRecent, m_szCommand);
  }
  for (int i = 0; i < count; ++i)
    SendDlgItemMessage(m_hWnd, kCommand, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(history.GetItem(i)));
  if (count > 0) SendDlgItemMessage(m_hWnd, kCommand, CB_SETCURSEL, 0, 0);
  // Set after the items are added; with no history m_szCommand is still empty from DoModal, so the
  // field is cleared.
  SetDlgItemText(m_hWnd, kCommand, m_szCommand);
}

int CExecCommandDialog::ReadControls() {
  GetDlgItemText(m_hWnd, kCommand, m_szCommand, sizeof m_szCommand);
  if (m_pShareData) m_pShareData->bGetStdout = dlg::Checked(m_hWnd, kCaptureOutput) ? 1 : 0;
  // Always 1: an empty command is still accepted as OK.
  return 1;
}

INT_PTR CExecCommandDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case kBrowse: {
      char current[kCommandLimit + 1] = {};
      GetDlgItemText(m_hWnd, kCommand, current, sizeof current);
      // Programs here carry no extension: every file is offered, from the current command's folder.
      char chosen[kMaxPath] = {};
      COpenFileDialog open;
      // The filter "*" offers every file, and the typed command serves as the starting path.
      open.Setup(m_hInstance, m_hWnd, "*", current);
      if (open.SelectOpenPath(chosen)) {
        CopyWholeChars(m_szCommand, sizeof m_szCommand, chosen);
        SetDlgItemText(m_hWnd, kCommand, m_szCommand);
      }
      // A cancelled browse leaves the field as it was.
      return 1;
    }
    default:
      return CCommandDialog::OnButtonClicked(wID);
  }
}

const DWORD* CExecCommandDialog::GetHelpIds() { return kExecCommandHelpIds; }
