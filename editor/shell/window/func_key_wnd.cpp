/*
 * Runs the function-key bar: a strip of kFuncKeyCount buttons, laid out in groups, whose labels
 * and commands follow the modifier keys held now. CreateBar makes the bar, its buttons and
 * optional size grip, then starts the timer. Each OnTimer tick looks up every key's command in the
 * shared key-assignment records with FuncKeyCommand, relabels the buttons that changed through the
 * owner's command names, and refreshes their enabled states. m_nFuncCodeArr holds the command on
 * each button, and OnCommand sends that command to the owner window. Move and SetSizeGrip place
 * the buttons again through OnSize.
 */
#include "editor/shell/window/func_key_wnd.h"

#include <algorithm>
#include <cstring>

#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/view/pane/edit_window.h"
#include "platform/input/cursor.h"
#include "platform/dialog/push_button.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/sys_color.h"
#include "platform/window/timer.h"

namespace {

constexpr char kClassName[] = "CFuncKeyWnd";
constexpr int kLabelLimit = 255;

LOGFONT LabelFont() {
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfCharSet = 128;  // Shift-JIS
  const std::string_view face = "ＭＳ Ｐゴシック"_sj;
  face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
  return lf;
}

}  // namespace

// A stored 0 or 13 both give 4, so the layout never divides by zero or makes a group wider than
// the bar.
int FuncKeyGroupSize(int stored) { return stored >= 1 && stored <= kFuncKeyCount ? stored : 4; }

// Example: a bar 600 wide, groups of 4, no grip: 3 groups, width (600-36)/12 = 47; keys 0-3 start
// at 1, 49, 97, 145, and key 4 at 193+12 = 205. A bar too narrow gives width 0, never a negative
// one.
FuncKeyLayout LayOutFuncKeys(int barWidth, int groupSize, int gripWidth) {
  FuncKeyLayout layout;
  const int groups = (kFuncKeyCount + groupSize - 1) / groupSize;
  layout.width = std::max(0, (barWidth - kFuncKeyGroupGap * groups - gripWidth) / kFuncKeyCount);
  int x = 1;
  for (int k = 0; k < kFuncKeyCount; ++k) {
    if (k > 0 && k % groupSize == 0) x += kFuncKeyGroupGap;
    layout.left[static_cast<size_t>(k)] = x;
    x += layout.width + 1;
  }
  return layout;
}

// The count is clamped so a damaged count never reads past the record array; modifiers & 7 picks
// one of a record's eight commands.
int FuncKeyCommand(const SharedSettings& settings, int key, int modifiers) {
  // The records may stand in any order (a key file or the settings file decides it): each key is
  // found by its code, never by its place after F1's record.
  const int count = std::clamp(settings.nKeyAssignCount, 0, kKeyAssignSlots);
  const int code = kFuncKeyFirstCode + key;
  for (int i = 0; i < count; ++i) {
    const KeyAssignRecord& record = settings.KeyAssigns[i];
    if (record.nKeyCode == code) return record.nCommands[modifiers & 7];
  }
  return 0;
}

CFuncKeyWnd::CFuncKeyWnd(IEditWindow& owner, SharedSettings* settings)
    : m_owner(owner), m_pShareData(settings), m_modifiers(GetModifierKeyState) {
  AppendClassInheritance("CFuncKeyWnd");
}

CFuncKeyWnd::~CFuncKeyWnd() { Close(); }

int CFuncKeyWnd::BarHeight() const { return platform::GetSystemMetrics(SM_CYMENU); }

HWND CFuncKeyWnd::CreateBar(HINSTANCE hInstance, HWND hwndParent, bool bSizeGrip) {
  if (m_hWnd) return m_hWnd;
  m_hInstance = hInstance;
  m_hwndParent = hwndParent;
  m_bSizeBox = bSizeGrip;
  // Without settings, or with a stored value out of 1-12, the buttons form groups of 4.
  m_nButtonGroupNum = FuncKeyGroupSize(m_pShareData ? m_pShareData->Common.nFUNCKEYWND_GroupNum : 4);
  RegisterWC(nullptr, nullptr, platform::LoadCursor(nullptr, IDC_ARROW), platform::GetSysColorBrush(COLOR_BTNFACE),
             nullptr, kClassName);
  // The bar starts 0 wide; Move and OnSize give it and its buttons their real size.
  if (!CWnd::Create(0, kClassName, kClassName, WS_CHILD | WS_VISIBLE, 0, 0, 0, BarHeight(), nullptr)) return nullptr;
  if (m_bSizeBox) {
    m_hwndSizeBox = platform::CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP, 0,
                                             0, 0, 0, m_hWnd, nullptr, m_hInstance, nullptr);
  }
  CreateButtons();
  platform::ShowWindow(m_hWnd, SW_SHOW);
  Open(true);
  platform::InvalidateRect(m_hWnd, nullptr, 1);
  return m_hWnd;
}

void CFuncKeyWnd::CreateButtons() {
  // With a bar width of 0 every button starts 0 wide; OnSize spreads them once the bar has a
  // width.
  const FuncKeyLayout layout =
      LayOutFuncKeys(0, m_nButtonGroupNum, m_hwndSizeBox ? platform::GetSystemMetrics(SM_CXVSCROLL) : 0);
  const LOGFONT font = LabelFont();
  for (int k = 0; k < kFuncKeyCount; ++k) {
    HWND button = platform::CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_LEFT,
                                           layout.left[static_cast<size_t>(k)], 1, layout.width, BarHeight() - 2,
                                           m_hWnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(k)), m_hInstance,
                                           nullptr);
    if (button) platform::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(&font), 1);
    m_hwndButtons[static_cast<size_t>(k)] = button;
    m_nFuncCodeArr[static_cast<size_t>(k)] = 0;
  }
  // -1 matches no real modifier state, so the first tick relabels every button.
  m_nCurrentKeyState = -1;
}

void CFuncKeyWnd::Open(bool start) {
  if (!m_hWnd) return;
  if (!start) {
    platform::KillTimer(m_hWnd, kFuncKeyTimer);
    // Stopping forgets the state, so the next start relabels every key at its first tick.
    m_nCurrentKeyState = -1;
    return;
  }
  // Modifiers and commands change only with the user's input; five quiet ticks cover the
  // enabled states' refresh, which comes every fourth tick.
  if (!platform::SetInputTimer(m_hWnd, kFuncKeyTimer, 100, nullptr, 5)) {
    ShowMessageBox(m_hWnd, MB_OK | MB_ICONWARNING, "tovara", "%s",
                   "CFuncKeyWnd::Open()\nタイマーが起動できません。\nシステムリソースが不足しているのかもしれません。"_sj);
  }
}

void CFuncKeyWnd::SetSizeGrip(bool on) {
  // Does nothing while the bar is closed or when the grip is already in the asked state.
  if (!m_hWnd || on == (m_hwndSizeBox != nullptr)) return;
  m_bSizeBox = on;
  if (on) {
    m_hwndSizeBox = platform::CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP, 0,
                                             0, 0, 0, m_hWnd, nullptr, m_hInstance, nullptr);
  } else {
    platform::DestroyWindow(m_hwndSizeBox);
    m_hwndSizeBox = nullptr;
  }
  // The grip's width changes the buttons' widths, so the layout is worked out again.
  OnSize(m_hWnd, WM_SIZE, 0, 0);
}

void CFuncKeyWnd::Close() {
  if (!m_hWnd) return;
  platform::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

std::string CFuncKeyWnd::Label(int key) const {
  const HWND button = m_hwndButtons[static_cast<size_t>(key)];
  return button ? platform::GetWindowText(button) : std::string();
}

// The bar keeps one menu-bar row of height whatever the frame's size is.
int CFuncKeyWnd::OnFrameSize(WPARAM, int, int) { return m_hWnd ? BarHeight() : 0; }

void CFuncKeyWnd::Move(int x, int y, int width, int height) {
  if (!m_hWnd) return;
  platform::MoveWindow(m_hWnd, x, y, width, height, 1);
  OnSize(m_hWnd, WM_SIZE, 0, 0);
}

void CFuncKeyWnd::Show(bool show) {
  if (m_hWnd) platform::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

LRESULT CFuncKeyWnd::OnSize(HWND hwnd, UINT, WPARAM, LPARAM) {
  if (!m_hWnd) return 0;
  RECT rc{};
  // The window rectangle's extent is the bar's size; the grip sits at its bottom-right corner and
  // the buttons stop short of it.
  platform::GetWindowRect(hwnd, &rc);
  const int barWidth = rc.right - rc.left;
  const int barHeight = rc.bottom - rc.top;
  int gripWidth = 0;
  if (m_hwndSizeBox) {
    gripWidth = platform::GetSystemMetrics(SM_CXVSCROLL);
    const int gripHeight = platform::GetSystemMetrics(SM_CYHSCROLL);
    platform::MoveWindow(m_hwndSizeBox, barWidth - gripWidth, barHeight - gripHeight, gripWidth, gripHeight, 1);
  }
  const FuncKeyLayout layout = LayOutFuncKeys(barWidth, m_nButtonGroupNum, gripWidth);
  for (int k = 0; k < kFuncKeyCount; ++k) {
    if (HWND button = m_hwndButtons[static_cast<size_t>(k)]) {
      platform::MoveWindow(button, layout.left[static_cast<size_t>(k)], 1, layout.width, barHeight - 2, 1);
    }
  }
  platform::InvalidateRect(hwnd, nullptr, 1);
  return 0;
}

LRESULT CFuncKeyWnd::OnTimer(HWND, UINT, WPARAM wParam, LPARAM) {
  // While the edit window is inactive nothing changes, not even the stored state, so the next
  // active tick compares with the last state seen.
  if (wParam != kFuncKeyTimer || !m_hWnd || !m_pShareData || !m_owner.IsActiveWindow()) return 0;
  const int state = m_modifiers ? m_modifiers() & 7 : 0;
  const bool changed = state != m_nCurrentKeyState;
  if (changed) {
    // A restart (state -1) names every key again: a custom menu's name may have changed with the
    // settings while its command stayed.
    const bool relabelAll = m_nCurrentKeyState < 0;
    // Together with changed, this makes the enabled states refresh on this same tick; afterwards
    // the count runs 100, 200, 300, 400 and refreshes again at 400.
    m_nTimeCount = 301;
    for (int k = 0; k < kFuncKeyCount; ++k) {
      const int command = FuncKeyCommand(*m_pShareData, k, state);
      int& current = m_nFuncCodeArr[static_cast<size_t>(k)];
      if (command == current && !relabelAll) continue;
      current = command;
      char label[kLabelLimit + 1] = {};
      // A key with no command gets an empty label.
      if (command != 0) m_owner.GetCommandName(command, label, sizeof label);
      if (HWND button = m_hwndButtons[static_cast<size_t>(k)]) platform::SetWindowText(button, label);
    }
  }
  m_nTimeCount += 100;
  if (m_nTimeCount > 300 || changed) {
    m_nTimeCount = 0;
    for (int k = 0; k < kFuncKeyCount; ++k) {
      const int command = m_nFuncCodeArr[static_cast<size_t>(k)];
      // A key without a command has nothing to run: its button stays grey.
      const bool enabled = command != 0 && m_owner.IsCommandEnabled(command);
      if (HWND button = m_hwndButtons[static_cast<size_t>(k)]) platform::EnableWindow(button, enabled ? 1 : 0);
    }
  }
  m_nCurrentKeyState = state;
  return 0;
}

LRESULT CFuncKeyWnd::OnCommand(HWND, UINT, WPARAM wParam, LPARAM) {
  // The control ID of each button is its key index, set in CreateButtons.
  const int key = LOWORD(wParam);
  if (key >= 0 && key < kFuncKeyCount) {
    if (const int command = m_nFuncCodeArr[static_cast<size_t>(key)]; command != 0) {
      platform::SendMessage(m_owner.Window(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
    }
  }
  // Focus goes back to the edit window, so typing continues there after a click.
  if (HWND owner = m_owner.Window()) platform::SetFocus(owner);
  return 0;
}

LRESULT CFuncKeyWnd::OnDestroy(HWND hwnd, UINT, WPARAM, LPARAM) {
  platform::KillTimer(hwnd, kFuncKeyTimer);
  for (HWND& button : m_hwndButtons) {
    if (button) platform::DestroyWindow(button);
    button = nullptr;
  }
  if (m_hwndSizeBox) platform::DestroyWindow(m_hwndSizeBox);
  m_hwndSizeBox = nullptr;
  // Clearing the commands and the state means a bar made again starts with no commands and
  // relabels everything at its first tick.
  m_nFuncCodeArr.fill(0);
  m_nCurrentKeyState = -1;
  return 0;
}
