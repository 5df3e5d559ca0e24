/*
 * Holds the part shared by the search dialogs: opening or reshowing over a pane, filling and
 * reading the key combo and option boxes, and keeping them in step with the shared settings. It
 * then runs commands on the target pane and redraws it. OpenOver loads the options before a window
 * exists and FillKeyAndOptions puts them into its controls. ReadKeyAndOptions writes them back
 * before a command, and ConsumeSearchStart must come before RunOnPane so that the pane starts from
 * the caret saved at opening.
 */
#include "editor/view/search/search_dialog_base.h"

#include <cstdio>
#include <cstring>

#include "editor/foundation/settings/regexp_dll.h"
#include "editor/foundation/settings/shared_settings.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/view/pane/edit_view.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"

using namespace platform;

namespace {

// Command ids run on the pane: a redraw after each command, and the mark command.
constexpr int kReDraw = 31360;
constexpr int kBookmarkPattern = 30975;

}  // namespace

INT_PTR CSearchDialogBase::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  // Stored before the base handling, so m_hWnd is valid through it.
  m_hWnd = hwndDlg;
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

INT_PTR CSearchDialogBase::OnDestroy() {
  const INT_PTR result = CDialogBase::OnDestroy();
  // Cleared after destruction, so every m_hWnd check elsewhere sees the window gone.
  m_hWnd = nullptr;
  return result;
}

HWND CSearchDialogBase::OpenOver(HINSTANCE hInstance, HWND hwndParent, CEditView* pane, const char* key,
                                 int templateId) {
  m_pcEditView = pane;
  // A null key becomes empty; a long key is cut to m_szText's size.
  std::snprintf(m_szText, sizeof m_szText, "%s", key ? key : "");
  // Already open: shown, focused and given the new key, while the options keep their current
  // values.
  if (m_hWnd) {
    ShowWindow(m_hWnd, SW_SHOW);
    SetFocus(m_hWnd);
    SetDlgItemText(m_hWnd, 1021, m_szText);
    return m_hWnd;
  }
  if (const SharedSettings* shared = m_pShareData) {
    m_options.bRegularExp = shared->Common.bSearchRegularExp;
    m_options.bLoHiCase = shared->Common.bSearchLoHiCase;
    m_options.bWordOnly = shared->Common.bSearchWordOnly;
    m_options.bNotifyNotFound = shared->Common.bSearchNOTIFYNOTFOUND;
  }
  if (pane) {
    // The caret is saved in document positions, and the pane is marked so that ConsumeSearchStart
    // hands it over once a command runs.
    m_ptEscCaretPos_PHY = pane->DocPosOf(pane->m_nCaretPosX, pane->m_nCaretPosY);
    pane->m_bSearchStartPending = true;
  }
  return CDialogBase::DoModeless(hInstance, hwndParent, templateId, 0, SW_SHOW);
}

void CSearchDialogBase::SetUpKeyCombo(HWND dialog, int id, const char (*history)[260], int count, const char* text) {
  SendDlgItemMessage(dialog, id, CB_LIMITTEXT, kKeyLimit, 0);
  SendDlgItemMessage(dialog, id, CB_SETEXTENDEDUI, 1, 0);
  SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
  // Refills with at most kHistorySlots entries, and no more than count.
  for (int i = 0; history && i < count && i < kHistorySlots; ++i) {
    // strnlen keeps a slot without a terminator within its 260 bytes.
    const std::string entry(history[i], strnlen(history[i], sizeof history[i]));
    SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
  SetDlgItemText(dialog, id, text ? text : "");
}

std::string CSearchDialogBase::ComboText(HWND dialog, int id) {
  // One byte beyond kKeyLimit, the limit set on the combo, so a key at the limit fits with its
  // terminator.
  char text[kKeyLimit + 1] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

void CSearchDialogBase::FillKeyAndOptions() {
  const SharedSettings* shared = m_pShareData;
  SetUpKeyCombo(m_hWnd, 1021, shared ? shared->szSearchKeys : nullptr, shared ? shared->nSearchKeyCount : 0, m_szText);
  CheckDlgButton(m_hWnd, 1006, m_options.bLoHiCase ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, 1400, m_options.bWordOnly ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, 1192, m_options.bNotifyNotFound ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, 1419, shared && shared->Common.bSearchAll ? BST_CHECKED : BST_UNCHECKED);
  // The version text says at once whether the library is there; no warning while filling.
  const bool regexp = ShowRegexDllVersion(m_hWnd, 1065, false) && m_options.bRegularExp;
  // The box is checked only when the library is present and the option is on; word-only is greyed
  // out while it is checked.
  CheckDlgButton(m_hWnd, 1010, regexp ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(m_hWnd, 1400), regexp ? 0 : 1);
}

// Writes the options to the shared settings before the key is checked; returns 0 for an empty key,
// -1 when the regular expression fails its syntax check, and 1 otherwise.
int CSearchDialogBase::ReadKeyAndOptions() {
  m_options.bLoHiCase = IsDlgButtonChecked(m_hWnd, 1006) == BST_CHECKED;
  m_options.bWordOnly = IsDlgButtonChecked(m_hWnd, 1400) == BST_CHECKED;
  m_options.bRegularExp = IsDlgButtonChecked(m_hWnd, 1010) == BST_CHECKED;
  m_options.bNotifyNotFound = IsDlgButtonChecked(m_hWnd, 1192) == BST_CHECKED;
  if (SharedSettings* shared = m_pShareData) {
    shared->Common.bSearchRegularExp = m_options.bRegularExp;
    shared->Common.bSearchLoHiCase = m_options.bLoHiCase;
    shared->Common.bSearchWordOnly = m_options.bWordOnly;
    shared->Common.bSearchNOTIFYNOTFOUND = m_options.bNotifyNotFound;
    shared->Common.bSearchAll = IsDlgButtonChecked(m_hWnd, 1419) == BST_CHECKED;
  }
  const std::string key = ComboText(m_hWnd, 1021);
  std::snprintf(m_szText, sizeof m_szText, "%s", key.c_str());
  if (key.empty()) return 0;
  // The case option is passed on to the syntax check.
  const int options = m_options.bLoHiCase ? CRegexpDll::kCaseSensitive : 0;
  if (m_options.bRegularExp && !CheckRegexSyntax(m_szText, m_hWnd, true, options)) return -1;
  return 1;
}

void CSearchDialogBase::OnRegularExpBox() {
  if (IsDlgButtonChecked(m_hWnd, 1010) == BST_CHECKED) {
    // Checking the box loads the library; when that fails the box is unchecked again, so the state
    // read below is the final one.
    CRegexpDll regexp;
    if (!LoadRegexDllOrWarn(m_hWnd, regexp, true)) CheckDlgButton(m_hWnd, 1010, BST_UNCHECKED);
  }
  const bool on = IsDlgButtonChecked(m_hWnd, 1010) == BST_CHECKED;
  EnableWindow(GetDlgItem(m_hWnd, 1400), on ? 0 : 1);
}

void CSearchDialogBase::ConsumeSearchStart() {
  CEditView* pane = TargetPane();
  // Runs once per opening: the flag is cleared, so later commands keep the pane's own search
  // start.
  if (!pane || !pane->m_bSearchStartPending) return;
  pane->m_nSrchStartPosX_PHY = m_ptEscCaretPos_PHY.x;
  pane->m_nSrchStartPosY_PHY = m_ptEscCaretPos_PHY.y;
  pane->m_bSearchStartPending = false;
}

void CSearchDialogBase::RunOnPane(int command) {
  CEditView* pane = TargetPane();
  if (!pane) return;
  // The dialog's handle goes with the command as its lParam, and a redraw follows.
  pane->RunCommand(command, true, reinterpret_cast<LPARAM>(m_hWnd), 0, 0, 0);
  pane->RunCommand(kReDraw, true, 0, 0, 0, 0);
}

void CSearchDialogBase::FocusKey() {
  if (m_hWnd) SetFocus(GetDlgItem(m_hWnd, 1021));
}

bool CSearchDialogBase::RunBookmarks() {
  CEditView* pane = TargetPane();
  // ReadControls is the dialog's own reading; no usable key or no pane means nothing is run.
  if (ReadControls() < 1 || !pane) return false;
  pane->RunCommand(kBookmarkPattern, false, 0, 0, 0, 0);
  return true;
}

INT_PTR CSearchDialogBase::OnButtonClicked(int wID) {
  switch (wID) {
    case 1010:
      OnRegularExpBox();
      return 1;
    case 1099:
      // The help topic comes from the command id that HelpCommand gives.
      WinHelp(m_hWnd, m_szHelpFile, HELP_CONTEXT, CommandToHelpId(HelpCommand()));
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return CDialogBase::OnButtonClicked(wID);
  }
}

void CSearchDialogBase::DeclareOptionBoxes(DialogBuilder& b) {
  b.CheckBox(1400, "単語単位で探す(&W)"_sj);
  b.CheckBox(1006, "英大文字と小文字を区別する(&C)"_sj);
  b.Row([&] {
    b.CheckBox(1010, "正規表現(&E)"_sj);
    // Empty at first; ShowRegexDllVersion writes the library's version text into it when filling.
    b.StaticText(1065, " ").NoPrefix().Width(24);
  });
  b.CheckBox(1192, "見つからないときにメッセージを表示(&M)"_sj);
}
