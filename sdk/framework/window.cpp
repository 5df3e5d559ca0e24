/*
 * Creates and drives the framework's main system window. Create registers a window class once per
 * process for non-standard class names, makes the window either as a screen-sized popup or sized
 * from the option, then stores the CWindow in the window's user data and adds its own hook.
 * FrameworkWindowProc then sends each message through that object's hook list. SetSize only
 * records a size, and ChangeScreen applies it together with any change of the full-screen flag.
 * OnWindowMessage tracks minimising and forgets the handle once the system window is gone.
 */
#include "sdk/framework/window.h"

#include <array>
#include <atomic>
#include <utility>

#include "platform/window/menu.h"
#include "platform/window/presenter.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/error_log.h"
#include "sdk/framework/full_screen.h"
#include "sdk/framework/ime_switch.h"
#include "sdk/framework/win_main_args.h"

namespace {

// Only the first registration attempt of the process is made; later windows use that class.
std::atomic<bool> registrationPending{true};

}  // namespace

LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<CWindow*>(platform::GetWindowLongPtr(hwnd, GWLP_USERDATA));
  // Messages that arrive before Create stores the object pointer, including those sent during
  // CreateWindowEx, have no CWindow and go to the default procedure.
  if (!window) return platform::DefWindowProc(hwnd, message, wParam, lParam);
  return window->m_hooks.Dispatch(hwnd, message, wParam, lParam, window->m_previousProc);
}

void GetScreenSize(int* width, int* height) {
  if (width) *width = platform::GetSystemMetrics(SM_CXSCREEN);
  if (height) *height = platform::GetSystemMetrics(SM_CYSCREEN);
}

CWindow::~CWindow() {
  m_hooks.Remove(this);
  if (m_hwnd) platform::DestroyWindow(m_hwnd);
  m_hwnd = nullptr;
}

bool CWindow::IsStandardClass(std::string_view className) {
  // The match is exact and case-sensitive, so "button" is not treated as standard and would
  // register a class of its own.
  static constexpr std::array<std::string_view, 7> standard = {"BUTTON",    "COMBOBOX",  "EDIT",  "LISTBOX",
                                                               "MDICLIENT", "SCROLLBAR", "STATIC"};
  for (std::string_view name : standard) {
    if (className == name) return true;
  }
  return false;
}

int CWindow::Create(const CWindowOption& option, HWND parent) {
  // A second Create (an application run again) must not leave the first window behind, still
  // pointing at this object and holding a second copy of the own hook.
  if (m_hwnd) {
    m_hooks.Remove(this);
    HWND old = std::exchange(m_hwnd, nullptr);
    // User data is cleared before the destroy, so the old window's remaining messages bypass this
    // object's hooks.
    platform::SetWindowLongPtr(old, GWLP_USERDATA, 0);
    platform::DestroyWindow(old);
  }
  m_minimised = false;

  m_fullScreen = IsFullScreen();
  m_option = option;
  bool standard = IsStandardClass(option.className);
  // The flag is cleared before the attempt, so a failed registration is not retried by later
  // windows.
  if (!standard && registrationPending.exchange(false)) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = FrameworkWindowProc;
    wc.hIcon = platform::LoadIcon(AppInstanceHandle, "MAIN");
    // With the default selector 0, the class background is black.
    wc.background = m_backgroundSelector ? RGB(255, 255, 255) : RGB(0, 0, 0);
    wc.lpszMenuName = "IDR_MENU";
    wc.lpszClassName = option.className.c_str();
    // m_hasMenu is only set here, on the registering Create; AdjustRect relies on it for the menu
    // height.
    if (platform::LoadMenu(AppInstanceHandle, "IDR_MENU")) m_hasMenu = true;
    if (!platform::RegisterClassEx(&wc)) {
      ErrorLog::Out("CWindow::CreateでRegisterClassEx失敗"_sj);
      return 1;
    }
    // Its menu's titles wait for the window's first frame (below): not laid out to be taken away.
    platform::HoldMenuBarItemsOfClass(option.className);
  }

  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(&screenWidth, &screenHeight);
  HWND hwnd = nullptr;
  if (m_fullScreen) {
    hwnd = platform::CreateWindowEx(0, option.className.c_str(), option.caption.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                    screenWidth, screenHeight, parent, nullptr, AppInstanceHandle, nullptr);
  } else {
    RECT rect;
    AdjustRect(&rect, option);
    hwnd = platform::CreateWindowEx(
        0, option.className.c_str(), option.caption.c_str(), option.style | (parent ? WS_CHILD : 0), CW_USEDEFAULT,
        CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, AppInstanceHandle, nullptr);
  }
  if (!hwnd) {
    ErrorLog::Out("CWindow::CreateでCreateWindowに失敗。"_sj);
    return 1;
  }
  m_hwnd = hwnd;
  // The window shows the frames the display presents; its menu's titles wait for the first of
  // them, which the loading of their face would otherwise hold up.
  platform::ShowMenuBarAfterFirstFrame(hwnd);

  // With a zero width or height, the window is neither centred nor explicitly shown.
  if (option.width != 0 && option.height != 0) {
    // Centred; the halves round toward minus infinity when the window is larger than the screen.
    if (!m_fullScreen) SetPos((screenWidth - option.width) >> 1, (screenHeight - option.height) >> 1);
    platform::ShowWindow(hwnd, SW_SHOW);
  }
  platform::SetFocus(hwnd);
  platform::SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (standard) {
    // The standard class keeps its own procedure behind the hooks.
    m_previousProc = reinterpret_cast<WNDPROC>(
        platform::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWindowProc)));
  } else {
    m_previousProc = nullptr;
  }
  m_hooks.Add(this);
  return 0;
}

int CWindow::SetPos(int x, int y) {
  // A full-screen window is never moved, yet the call still reports success.
  if (!m_hwnd || m_fullScreen) return 0;
  return platform::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE) ? 0 : 1;
}

void CWindow::SetSize(int width, int height) {
  // Setting an unchanged size raises no flag, so ChangeScreen stays idle unless the full-screen
  // state changed.
  if (width == m_option.width && height == m_option.height) return;
  m_option.width = width;
  m_option.height = height;
  m_sizeChanged = true;
}

void CWindow::ChangeScreen() {
  bool fullScreen = IsFullScreen();
  if (fullScreen == m_fullScreen && !m_sizeChanged) return;
  m_fullScreen = fullScreen;
  m_sizeChanged = false;
  // The new state is recorded even without a window; the next Create reads IsFullScreen itself.
  if (!m_hwnd) return;
  if (fullScreen) {
    platform::SetWindowLongPtr(m_hwnd, GWL_STYLE, WS_POPUP);
    platform::SetMenu(m_hwnd, platform::GetMenu(m_hwnd));
    platform::ShowWindow(m_hwnd, SW_SHOW);
    DisableIME();
  } else {
    int screenWidth = 0, screenHeight = 0;
    GetScreenSize(&screenWidth, &screenHeight);
    int x = (screenWidth - m_option.width) >> 1;
    int y = (screenHeight - m_option.height) >> 1;
    RECT rect;
    AdjustRect(&rect, m_option);
    // The window is centred on its new outer size before the stored style is restored; the centre
    // uses the client size, as Create does.
    platform::SetWindowPos(m_hwnd, nullptr, x, y, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER);
    platform::SetWindowLongPtr(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(m_option.style));
    platform::SetMenu(m_hwnd, platform::GetMenu(m_hwnd));
    platform::ShowWindow(m_hwnd, SW_SHOW);
    EnableIME();
  }
}

void CWindow::AdjustRect(RECT* rect, const CWindowOption& option) const {
  *rect = RECT{0, 0, option.width, option.height};
  DWORD style = option.style;
  bool menu = false;
  // When WS_SYSMENU is set but there is no menu, the flag is dropped and no menu-bar height is
  // added. With a menu, AdjustWindowRect adds that height to the client size.
  if (style & WS_SYSMENU) {
    menu = m_hasMenu || (m_hwnd && platform::GetMenu(m_hwnd));
    if (!menu) style &= ~WS_SYSMENU;
  }
  platform::AdjustWindowRect(rect, style, menu ? 1 : 0);
}

LRESULT CWindow::OnWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_DESTROY:
      // The window only hides and loses its caption and topmost state here; the real destruction
      // comes later.
      platform::ShowWindow(m_hwnd, SW_HIDE);
      platform::SetWindowLongPtr(m_hwnd, GWL_STYLE, WS_POPUP);
      platform::SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      break;
    case WM_SIZE:
      if (wParam == SIZE_RESTORED) m_minimised = false;
      if (wParam == SIZE_MINIMIZED) m_minimised = true;
      break;
    case WM_ACTIVATEAPP:
      if (wParam) m_minimised = false;
      break;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the window's last message, and forgetting the handle keeps the destructor
      // from destroying it a second time.
      m_hwnd = nullptr;
      break;
    default:
      break;
  }
  // Returning 0 lets every message go on to the later hooks.
  return 0;
}
