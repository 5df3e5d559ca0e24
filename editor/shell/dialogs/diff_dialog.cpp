#include "editor/shell/dialogs/diff_dialog.h"

#include <mutex>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/ui/open_file_dialog.h"
#include "editor/shell/dialogs/edit_window_choices.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kDiffCommand = 30976;
// Pairs of a control id and its help topic, closed by a zero pair; some topics serve two controls,
// such as 13207 for 1436 and 1324.
constexpr DWORD kDiffHelpIds[] = {1430, 13200, 1434, 13201, 1431, 13202, 1432,     13203, 1433, 13204, 1435, 13205,
                              1429, 13206, 1436, 13207, 1324, 13207, 1325,     13208, 1438, 13209, 1326, 13209,
                              1327, 13210, 1437, 13211, 1428, 13212, IDOK,     13213, IDCANCEL, 13214,
                              1099, 13215, 1475, 13216, 0,    0};

// The option check boxes and the bit each stands for (the "old file" pair apart).
struct OptionBox {
  int id;
  int bit;
};
// Bits 1, 2, 4, 8, 16 and 64 each map to one box: an option value of 9 ticks the case and
// blank-line boxes.
constexpr OptionBox kOptionBoxes[] = {
    {CDiffDialog::kIgnoreCase, 1},       {CDiffDialog::kIgnoreAllSpace, 2}, {CDiffDialog::kIgnoreSpaceChange, 4},
    {CDiffDialog::kIgnoreBlankLines, 8}, {CDiffDialog::kExpandTabs, 16},    {CDiffDialog::kReportNoDifference, 64},
};
// One bit serves the New/Old pair: when it is clear, New is ticked, and when it is set, Old is
// ticked.
constexpr int kDocumentIsOldBit = 32;

EditWindowId OwnWindow(const CEditDoc* doc) {
  return doc && doc->Ports().frame ? doc->Ports().frame->WindowId() : 0;
}

}  // namespace

void CDiffDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("DIFF差分表示"_sj);
    b.Row([&] {
      b.StaticText(-1, "編集中のファイル:"_sj);
      b.StaticText(kOwnPath, "").NoPrefix().Width(50);
    });
    b.Group(-1, "比較相手"_sj, [&] {
      b.Row([&] {
        b.CheckBox(kUseFile, "ファイル(&F)"_sj);
        b.Edit(kFile).Width(44);
        b.PushButton(kBrowse, "参照(&B)..."_sj);
      });
      b.CheckBox(kUseWindow, "開いているウィンドウ(&W)"_sj);
      b.ListBox(kWindowList).Width(60).Lines(6);
    });
    b.Group(-1, "オプション"_sj, [&] {
      b.CheckBox(kIgnoreCase, "大文字と小文字を同一視する(&I)"_sj);
      b.CheckBox(kIgnoreAllSpace, "空白を無視する(&E)"_sj);
      b.CheckBox(kIgnoreSpaceChange, "空白の数の違いを無視する(&S)"_sj);
      b.CheckBox(kIgnoreBlankLines, "空行を無視する(&L)"_sj);
      b.CheckBox(kExpandTabs, "タブを空白に展開する(&T)"_sj);
      b.Row([&] {
        b.CheckBox(kDocumentIsNew, "編集中のファイルが新(&N)"_sj);
        b.CheckBox(kDocumentIsOld, "編集中のファイルが旧(&O)"_sj);
      });
      b.CheckBox(kReportNoDifference, "差分がないときに通知する(&D)"_sj);
      b.CheckBox(kNotifyNotFound, "見つからないときにメッセージを表示(&M)"_sj);
      b.CheckBox(kSearchAll, "先頭(末尾)から再検索する(&A)"_sj);
    });
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

CDiffDialog::CDiffDialog() : CCommandDialog(kDiffCommand) {}

INT_PTR CDiffDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc, const char* pszPath,
                             bool bIsModified) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  m_pcEditDoc = pcEditDoc;
  // A null path is stored as empty.
  CopyWholeChars(m_szFile1, sizeof m_szFile1, pszPath ? pszPath : "");
  m_bIsModified = bIsModified;
  // The outputs are reset on every run, so a cancelled run leaves no stale target; m_szFile2 is
  // kept, so kFile shows the previous run's path.
  m_bIsModifiedDst = false;
  m_hWnd_Dst = 0;
  // Without shared data the options keep the last run's value, which is 0 at first.
  if (m_pShareData) m_nDiffFlgOpt = m_pShareData->nDiffFlgOpt;
  const INT_PTR result = CDialogBase::DoModal(hInstance, hwndParent, kTemplate, 0);
  return result == 1 ? 1 : 0;
}

INT_PTR CDiffDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  // kMaxPath - 1 characters leave room for the terminator when the text is read into m_szFile2.
  SendDlgItemMessage(hwndDlg, kFile, EM_LIMITTEXT, kMaxPath - 1, 0);
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

void CDiffDialog::FillControls() {
  // Setting texts here is not the user typing a path.
  m_bFilling = true;
  SetDlgItemText(m_hWnd, kOwnPath, m_szFile1);
  SetDlgItemText(m_hWnd, kFile, m_szFile2);
  for (const OptionBox& box : kOptionBoxes) dlg::Check(m_hWnd, box.id, (m_nDiffFlgOpt & box.bit) != 0);
  dlg::Check(m_hWnd, kDocumentIsNew, (m_nDiffFlgOpt & kDocumentIsOldBit) == 0);
  dlg::Check(m_hWnd, kDocumentIsOld, (m_nDiffFlgOpt & kDocumentIsOldBit) != 0);
  if (m_pShareData) {
    dlg::Check(m_hWnd, kNotifyNotFound, m_pShareData->Common.bSearchNOTIFYNOTFOUND != 0);
    dlg::Check(m_hWnd, kSearchAll, m_pShareData->Common.bSearchAll != 0);
  }
  CShareData* share = CShareData::GetInstance();
  // With no shared instance the count is 0, and the file becomes the target.
  const int windows = share ? FillEditWindowList(m_hWnd, kWindowList, *share, OwnWindow(m_pcEditDoc)) : 0;
  if (windows > 0) {
    dlg::Check(m_hWnd, kUseWindow, true);
    dlg::Check(m_hWnd, kUseFile, false);
    // The first window is pre-selected, so OK works without a click.
    SendDlgItemMessage(m_hWnd, kWindowList, LB_SETCURSEL, 0, 0);
  } else {
    dlg::Check(m_hWnd, kUseFile, true);
    dlg::Check(m_hWnd, kUseWindow, false);
    // There is no window to choose, so the window option and the list are disabled.
    dlg::Enable(m_hWnd, kUseWindow, false);
    dlg::Enable(m_hWnd, kWindowList, false);
  }
  m_nIndexSave = 0;
  m_bFilling = false;
}

void CDiffDialog::ChooseFile() {
  dlg::Check(m_hWnd, kUseFile, true);
  dlg::Check(m_hWnd, kUseWindow, false);
  const LRESULT selected = SendDlgItemMessage(m_hWnd, kWindowList, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives -1 when nothing is selected, which keeps the earlier saved index for the
  // kUseWindow handler to restore.
  if (selected >= 0) m_nIndexSave = static_cast<int>(selected);
  SendDlgItemMessage(m_hWnd, kWindowList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

int CDiffDialog::ReadControls() {
  int options = 0;
  for (const OptionBox& box : kOptionBoxes)
    if (dlg::Checked(m_hWnd, box.id)) options |= box.bit;
  // The New box needs no bit: it is implied when the bit is clear.
  if (dlg::Checked(m_hWnd, kDocumentIsOld)) options |= kDocumentIsOldBit;
  m_nDiffFlgOpt = options;
  // The options are kept whatever the target turns out to be.
  if (m_pShareData) {
    m_pShareData->nDiffFlgOpt = options;
    m_pShareData->Common.bSearchNOTIFYNOTFOUND = dlg::Checked(m_hWnd, kNotifyNotFound) ? 1 : 0;
    m_pShareData->Common.bSearchAll = dlg::Checked(m_hWnd, kSearchAll) ? 1 : 0;
  }
  m_hWnd_Dst = 0;
  m_bIsModifiedDst = false;
  if (dlg::Checked(m_hWnd, kUseFile)) {
    GetDlgItemText(m_hWnd, kFile, m_szFile2, sizeof m_szFile2);
    // An empty path counts as no target.
    return m_szFile2[0] ? 1 : 0;
  }
  // With neither target box ticked there is no target, and the result is 0.
  if (!dlg::Checked(m_hWnd, kUseWindow)) return 0;
  const EditWindowId window = SelectedEditWindow(m_hWnd, kWindowList);
  CShareData* share = CShareData::GetInstance();
  RecentFileRecord info;
  // A window that went or stays silent leaves another window's answer behind: no target.
  if (window == 0 || !share || !AskEditWindowFile(*share, window, &info)) return 0;
  m_hWnd_Dst = window;
  CopyWholeChars(m_szFile2, sizeof m_szFile2, info.szPath);
  m_bIsModifiedDst = info.bModified != 0;
  return 1;
}

INT_PTR CDiffDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case kDocumentIsNew:
    case kDocumentIsOld:
      // Works as a radio pair: the clicked box is forced on, so clicking the already ticked box
      // does not leave both clear.
      dlg::Check(m_hWnd, wID, true);
      dlg::Check(m_hWnd, wID == kDocumentIsNew ? kDocumentIsOld : kDocumentIsNew, false);
      return 1;
    case kUseFile:
      ChooseFile();
      return 1;
    case kUseWindow:
      dlg::Check(m_hWnd, kUseWindow, true);
      dlg::Check(m_hWnd, kUseFile, false);
      // Restores the saved row only when the list has no selection, as happens after ChooseFile
      // cleared it.
      if (SendDlgItemMessage(m_hWnd, kWindowList, LB_GETCURSEL, 0, 0) < 0)
        SendDlgItemMessage(m_hWnd, kWindowList, LB_SETCURSEL, static_cast<WPARAM>(m_nIndexSave), 0);
      return 1;
    case kBrowse: {
      char chosen[kMaxPath] = {};
      COpenFileDialog open;
      // Starts in the document's folder.
      open.Setup(m_hInstance, m_hWnd, "*.*", m_szFile1);
      // On cancel the path field and the target stay as they were.
      if (open.SelectOpenPath(chosen)) {
        // The flag stops OnEditChange from reacting to this text; ChooseFile is then called once,
        // just below.
        m_bFilling = true;
        SetDlgItemText(m_hWnd, kFile, chosen);
        m_bFilling = false;
        ChooseFile();
      }
      return 1;
    }
    default:
      return CCommandDialog::OnButtonClicked(wID);
  }
}

INT_PTR CDiffDialog::OnSelChange(HWND, int wID) {
  if (wID != kWindowList) return 0;
  // Picking a row makes the window the target; the row is not saved to m_nIndexSave here.
  dlg::Check(m_hWnd, kUseWindow, true);
  dlg::Check(m_hWnd, kUseFile, false);
  return 1;
}

INT_PTR CDiffDialog::OnEditChange(HWND, int wID) {
  // Only typing, not text set while m_bFilling is true, switches the target to the file.
  if (wID != kFile || m_bFilling) return 0;
  ChooseFile();
  return 1;
}

const DWORD* CDiffDialog::GetHelpIds() { return kDiffHelpIds; }
