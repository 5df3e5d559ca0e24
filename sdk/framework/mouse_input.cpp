/*
 * Keeps the main window's mouse state from two sources: the window messages set button flags,
 * press latches and the wheel total, while the position is read from the cursor when asked. Live
 * queries join the two, and a press latch is cleared by the message pump count, so a press
 * released before anyone polled still reads as held for one pump. CMouseInputEx takes one snapshot
 * per Update and derives push and release edges from the current and previous snapshots.
 */
#include "sdk/framework/mouse_input.h"

#include "platform/desktop/cursor_pos.h"
#include "platform/window/window.h"
#include "sdk/framework/app_manager.h"
#include "sdk/framework/full_screen.h"
#include "sdk/framework/window_application.h"

CMouseInput::CMouseInput() { AddWindowHook(this); }

CMouseInput::~CMouseInput() { RemoveWindowHook(this); }

LRESULT CMouseInput::OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_MOUSEMOVE:
      // The move message carries the buttons' flags, so a release that came while the cursor was
      // elsewhere is picked up at the next move.
      m_right = (wParam & MK_RBUTTON) != 0;
      m_left = (wParam & MK_LBUTTON) != 0;
      break;
    case WM_LBUTTONDOWN:
      m_left = true;
      // The release leaves the latch set, so a press and release in one pump still reads as a
      // click.
      m_leftPress = {.pressed = true};
      break;
    case WM_LBUTTONUP: m_left = false; break;
    case WM_RBUTTONDOWN:
      m_right = true;
      m_rightPress = {.pressed = true};
      break;
    case WM_RBUTTONUP: m_right = false; break;
    // The delta is the high word taken as unsigned: a notch toward the user (-120) adds 0xFF88,
    // which wraps to 120 less.
    case WM_MOUSEWHEEL: m_wheel = static_cast<uint16_t>(m_wheel + HIWORD(wParam)); break;
    case WM_CANCELMODE:
      // A message box takes the buttons: their releases go to it, and no edge of theirs is ours.
      m_left = m_right = false;
      m_leftPress = m_rightPress = {};
      m_cancelled = true;
      break;
    default: break;
  }
  return 0;
}

int CMouseInput::LiveXY(int* x, int* y) {
  POINT p;
  HWND window = GetAppWindowHandle();
  if (!platform::GetCursorClientPos(window, &p)) return 1;
  *x = p.x;
  *y = p.y;
  if (!IsFullScreen() && !m_keepWhenOutside) {
    RECT client;
    platform::GetClientRect(window, &client);
    if (p.x < 0 || p.x >= client.right || p.y < 0 || p.y >= client.bottom) {
      m_left = m_right = false;
      m_leftPress = m_rightPress = {};
    }
  }
  return 0;
}

uint64_t CMouseInput::CurrentPump() {
  if (const CWindowApplication* app = CAppManager::GetCurrentApp()) return app->PumpCount();
  // Each call is its own pump, so a latch shown at one poll clears at the next.
  return ++m_pollsWithoutApp;
}

bool CMouseInput::Held(bool live, PressLatch& latch, uint64_t pump) {
  // Trace: a press shown in pump 5 reads as held at every poll of pump 5; the first poll of pump 6
  // clears the latch and returns only the live state.
  if (latch.pressed && latch.shown && latch.shownInPump != pump) latch = {};
  if (latch.pressed && !latch.shown) latch = {.pressed = true, .shown = true, .shownInPump = pump};
  return live || latch.pressed;
}

int CMouseInput::LiveInfo(int* x, int* y, int* buttons) {
  if (LiveXY(x, y) != 0) return 1;
  // A press and its release taken in by one pump are still a click: held in the polls of that
  // frame, released in the next one's.
  const uint64_t pump = CurrentPump();
  *buttons = (Held(m_right, m_rightPress, pump) ? 1 : 0) + (Held(m_left, m_leftPress, pump) ? 2 : 0);
  return 0;
}

int CMouseInput::GetXY(int* x, int* y) { return LiveXY(x, y); }

int CMouseInput::GetInfo(int* x, int* y, int* buttons) { return LiveInfo(x, y, buttons); }

bool CMouseInput::GetButtonPush(bool* left, bool* right) {
  *left = m_left && !m_previousLeft;
  *right = m_right && !m_previousRight;
  // Updating the previous values here means a second call in a row finds no edge.
  m_previousLeft = m_left;
  m_previousRight = m_right;
  return *left;
}

void CMouseInput::ClearPrevious() { m_previousLeft = m_previousRight = false; }

int CMouseInput::SetXY(int x, int y) { return platform::SetCursorClientPos(GetAppWindowHandle(), x, y) ? 0 : 1; }

int CMouseInputEx::GetXY(int* x, int* y) {
  *x = m_x;
  *y = m_y;
  return 0;
}

int CMouseInputEx::GetInfo(int* x, int* y, int* buttons) {
  *x = m_x;
  *y = m_y;
  *buttons = m_buttons;
  return 0;
}

bool CMouseInputEx::GetButtonPush(bool* left, bool* right) {
  *left = m_currentLeft && !m_previousLeft;
  *right = m_currentRight && !m_previousRight;
  return *left;
}

bool CMouseInputEx::GetButtonRelease(bool* left, bool* right) const {
  *left = !m_currentLeft && m_previousLeft;
  *right = !m_currentRight && m_previousRight;
  return *left;
}

void CMouseInputEx::ClearPrevious() {
  m_currentLeft = m_currentRight = false;
  m_previousLeft = m_previousRight = false;
}

int CMouseInputEx::SetXY(int x, int y) {
  m_x = x;
  m_y = y;
  return CMouseInput::SetXY(x, y);
}

int CMouseInputEx::Update() {
  // From the starting guard of 2, the first Update leaves it at 1, so edges count from the second
  // Update on.
  if (m_guard > 0) --m_guard;
  m_previousRight = m_currentRight;
  m_previousLeft = m_currentLeft;
  int x = 0, y = 0, buttons = 0;
  if (LiveInfo(&x, &y, &buttons) != 0) {
    m_currentRight = m_currentLeft = false;
    return 1;
  }
  m_x = x;
  m_y = y;
  m_buttons = buttons;
  m_currentRight = (buttons & 1) != 0;
  m_currentLeft = (buttons & 2) != 0;
  if (TakeCancelled()) {
    // Setting previous to current removes both edges for this poll.
    m_previousRight = m_currentRight;
    m_previousLeft = m_currentLeft;
  }
  return 0;
}
