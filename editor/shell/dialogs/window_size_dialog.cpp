/*
 * Edits the three settings that place a new edit window: the size mode with width, height and show
 * state, and the position mode with x and y. DoModal copies the caller's values into the public
 * fields, and FillControls turns them into radio buttons, a list entry and numbers. UpdateEnabling
 * keeps a mode's numbers usable only while its "given" button is checked. On OK, ReadControls
 * turns the controls back into fields and DoModal copies them out; Cancel leaves the caller's
 * values untouched.
 */
#include "editor/shell/dialogs/window_size_dialog.h"

#include <cstdint>
#include <iterator>
#include <mutex>

#include "platform/dialog/dialog.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"

using namespace platform;
using dlg::Check;
using dlg::Checked;
using dlg::Enable;

namespace {

constexpr int kHelpContext = 286;
// This sets the spin buttons' range: width and height run from 0 to 30000, x and y from -30000 to
// 30000.
constexpr int kNumberLimit = 30000;

// The show states in the list's order: normal, maximised, minimised.
constexpr int kShowStates[] = {0, 2, 1};

// A mode's radio button: 1 and 2 the second and third, any other value the first.
int RadioOf(int mode, int first) { return first + (mode == 1 || mode == 2 ? mode : 0); }

// The mode whose button is set; the old one when none is.
int ModeOf(HWND dialog, int first, int old) {
  // The three buttons of a group have consecutive ids, first to first+2, in mode order.
  for (int mode = 0; mode < 3; ++mode) {
    if (Checked(dialog, first + mode)) return mode;
  }
  return old;
}

// A number the user typed, signed. Text that is no number reads as 0, never as the value the
// field showed before: what is stored is what the field says.
int ReadNumber(HWND dialog, int id) { return static_cast<int>(GetDlgItemInt(dialog, id, nullptr, 1)); }

}  // namespace

void CWindowSizeDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("ウィンドウの位置と大きさ"_sj);
    b.Group(-1, "ウィンドウサイズ"_sj, [&] {
      b.RadioButton(kSizeDefault, "指定しない(&N)"_sj).NewGroup();
      b.RadioButton(kSizeKeep, "継承する(&I)"_sj);
      b.RadioButton(kSizeGiven, "直接指定(&S)"_sj);
      b.Row([&] {
        b.StaticText(-1, "幅(&W)"_sj);
        b.Edit(kWidth).Width(8);
        b.UpDown(kWidthSpin);
        b.StaticText(-1, "高さ(&E)"_sj);
        b.Edit(kHeight).Width(8);
        b.UpDown(kHeightSpin);
        b.Stretch();
      });
      b.Row([&] {
        b.StaticText(-1, "状態(&T)"_sj);
        b.DropDownList(kShowState).Width(12);
        b.Stretch();
      });
    });
    b.Group(-1, "ウィンドウ位置"_sj, [&] {
      b.RadioButton(kPosDefault, "指定しない(&O)"_sj).NewGroup();
      b.RadioButton(kPosKeep, "継承する(&R)"_sj);
      b.RadioButton(kPosGiven, "直接指定(&P)"_sj);
      b.Row([&] {
        b.StaticText(-1, "X");
        b.Edit(kX).Width(8);
        b.UpDown(kXSpin);
        b.StaticText(-1, "Y");
        b.Edit(kY).Width(8);
        b.UpDown(kYSpin);
        b.Stretch();
      });
    });
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK").Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

int CWindowSizeDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnSaveWindowSize, int* pnSaveWindowPos,
                               int* pnWinSizeType, RECT* prcWindow) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  // If any pointer is null, the function returns 1 without showing the dialog.
  if (!pnSaveWindowSize || !pnSaveWindowPos || !pnWinSizeType || !prcWindow) return 1;
  m_nSaveWindowSize = *pnSaveWindowSize;
  m_nSaveWindowPos = *pnSaveWindowPos;
  m_nWinSizeType = *pnWinSizeType;
  m_nWinPosY = prcWindow->top;
  m_nWinPosX = prcWindow->left;
  m_nWinSizeCX = prcWindow->right;
  m_nWinSizeCY = prcWindow->bottom;
  if (CDialogBase::DoModal(hInstance, hwndParent, kTemplate, 0) != 1) return 1;
  *pnSaveWindowSize = m_nSaveWindowSize;
  *pnSaveWindowPos = m_nSaveWindowPos;
  *pnWinSizeType = m_nWinSizeType;
  prcWindow->top = m_nWinPosY;
  prcWindow->left = m_nWinPosX;
  prcWindow->right = m_nWinSizeCX;
  prcWindow->bottom = m_nWinSizeCY;
  return 1;
}

INT_PTR CWindowSizeDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  // The entries are added in list order, so entry 1 is maximised and entry 2 minimised, matching
  // how kShowStates maps them back.
  for (const char* state : {"普通"_sj, "最大化"_sj, "(最小化)"_sj}) {
    SendDlgItemMessage(hwndDlg, kShowState, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state));
  }
  const struct {
    int spin;
    int lower;
  } ranges[] = {{kWidthSpin, 0}, {kHeightSpin, 0}, {kXSpin, -kNumberLimit}, {kYSpin, -kNumberLimit}};
  for (const auto& r : ranges) {
    // UDM_SETRANGE32 takes the lower bound in wParam and the upper in lParam; the negative lower
    // bound goes through intptr_t so it keeps its sign in the WPARAM.
    SendDlgItemMessage(hwndDlg, r.spin, UDM_SETRANGE32, static_cast<WPARAM>(static_cast<intptr_t>(r.lower)),
                       kNumberLimit);
  }
  // The list entries and the spin ranges are in place before the base's initialisation runs.
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

void CWindowSizeDialog::FillControls() {
  const HWND dialog = m_hWnd;
  CheckRadioButton(dialog, kSizeDefault, kSizeGiven, RadioOf(m_nSaveWindowSize, kSizeDefault));
  CheckRadioButton(dialog, kPosDefault, kPosGiven, RadioOf(m_nSaveWindowPos, kPosDefault));
  // This is the reverse of kShowStates: state 1 (minimised) selects entry 2, state 2 (maximised)
  // selects entry 1, and any other value selects entry 0 (normal).
  const int entry = m_nWinSizeType == 1 ? 2 : m_nWinSizeType == 2 ? 1 : 0;
  SendDlgItemMessage(dialog, kShowState, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  // The last argument asks for signed text, so a negative x such as -200 shows with its minus sign
  // despite the cast to UINT.
  SetDlgItemInt(dialog, kWidth, static_cast<UINT>(m_nWinSizeCX), 1);
  SetDlgItemInt(dialog, kHeight, static_cast<UINT>(m_nWinSizeCY), 1);
  SetDlgItemInt(dialog, kX, static_cast<UINT>(m_nWinPosX), 1);
  SetDlgItemInt(dialog, kY, static_cast<UINT>(m_nWinPosY), 1);
  // Enabling follows the buttons that were just checked.
  UpdateEnabling();
}

void CWindowSizeDialog::UpdateEnabling() {
  const HWND dialog = m_hWnd;
  const bool position = Checked(dialog, kPosGiven);
  for (const int id : {kX, kXSpin, kY, kYSpin}) Enable(dialog, id, position);
  const bool size = Checked(dialog, kSizeGiven);
  // The show state belongs to the size group, so it is usable only while a given size is chosen.
  for (const int id : {kShowState, kWidth, kWidthSpin, kHeight, kHeightSpin}) Enable(dialog, id, size);
}

int CWindowSizeDialog::ReadControls() {
  const HWND dialog = m_hWnd;
  m_nSaveWindowSize = ModeOf(dialog, kSizeDefault, m_nSaveWindowSize);
  m_nSaveWindowPos = ModeOf(dialog, kPosDefault, m_nSaveWindowPos);
  const LRESULT entry = SendDlgItemMessage(dialog, kShowState, CB_GETCURSEL, 0, 0);
  // With no entry selected (CB_ERR), the show state keeps its old value.
  if (entry >= 0 && entry < static_cast<LRESULT>(std::size(kShowStates))) m_nWinSizeType = kShowStates[entry];
  m_nWinSizeCX = ReadNumber(dialog, kWidth);
  m_nWinSizeCY = ReadNumber(dialog, kHeight);
  m_nWinPosX = ReadNumber(dialog, kX);
  m_nWinPosY = ReadNumber(dialog, kY);
  return 1;
}

// Clicking any of the six mode buttons only refreshes which numbers are usable; the fields change
// only on OK.
INT_PTR CWindowSizeDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case kSizeDefault:
    case kSizeKeep:
    case kSizeGiven:
    case kPosDefault:
    case kPosKeep:
    case kPosGiven:
      UpdateEnabling();
      return 1;
    case kHelp:
      WinHelp(m_hWnd, m_szHelpFile, HELP_CONTEXT, kHelpContext);
      return 1;
    case IDOK:
      Close(ReadControls());
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return CDialogBase::OnButtonClicked(wID);
  }
}
