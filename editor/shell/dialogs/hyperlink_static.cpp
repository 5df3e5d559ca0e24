/*
 * Replaces a static control in a dialog with a drawn link window of its own class. Attach creates
 * that window over the control with the control's text and id, then stores the object pointer in
 * the window's extra bytes; WindowProc uses From to route messages back to the object. Hover is
 * tracked by mouse moves plus a timer, painting switches colours and background, and a click sends
 * WM_COMMAND with the control's id to the dialog. Destroying the window detaches the object, and
 * destroying a still-attached object destroys the window.
 */
#include "editor/shell/dialogs/hyperlink_static.h"

#include <mutex>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "platform/input/cursor.h"
#include "platform/desktop/cursor_pos.h"
#include "platform/paint/dc_draw.h"
#include "platform/paint/dc_text.h"
#include "platform/dialog/dialog.h"
#include "platform/window/sys_color.h"
#include "platform/window/timer.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"
#include "platform/window/window_tree.h"

using namespace platform;

namespace {

constexpr const char* kClassName = "TovaraHyperlinkStatic";
// Texts are cut to kTextLimit - 1 bytes, both at Attach and at each paint.
constexpr int kTextLimit = 512;
// Posted at Attach: the dialog's layout places its controls only when it shows, after the dialog's
// own set-up, so the link takes its control's place once the dialog's loop runs.
constexpr UINT kPlaceMessage = WM_APP + 1;

void RegisterLinkClass() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEX wc;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CHyperlinkStatic::WindowProc;
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(kCursorLink));
    // The extra bytes hold the object pointer at offset 0, which From reads.
    wc.cbWndExtra = 8;
    wc.background = GetSysColor(COLOR_BTNFACE);
    RegisterClassEx(&wc);
  });
}

// The keyboard focus shows as a frame around the client area.
void DrawFocusFrame(HDC dc, const RECT& rc) {
  std::optional<Pen> pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  if (!pen) return;
  HPEN old = SelectObject(dc, &*pen);
  MoveToEx(dc, rc.left, rc.top, nullptr);
  LineTo(dc, rc.right - 1, rc.top);
  LineTo(dc, rc.right - 1, rc.bottom - 1);
  LineTo(dc, rc.left, rc.bottom - 1);
  LineTo(dc, rc.left, rc.top);
  SelectObject(dc, old);
}

// Null before Attach stores the pointer and after Detach clears it; WindowProc then uses default
// handling.
CHyperlinkStatic* From(HWND hwnd) { return reinterpret_cast<CHyperlinkStatic*>(GetWindowLongPtr(hwnd, 0)); }

}  // namespace

CHyperlinkStatic::~CHyperlinkStatic() {
  if (m_hWnd) DestroyWindow(m_hWnd);
}

bool CHyperlinkStatic::Attach(HWND hwndControl) {
  // An object that already owns a window refuses a second Attach.
  if (m_hWnd || !hwndControl || !IsWindow(hwndControl)) return false;
  const HWND dialog = GetParent(hwndControl);
  if (!dialog) return false;
  RegisterLinkClass();
  const std::string text = GetWindowText(hwndControl).substr(0, kTextLimit - 1);
  const int id = GetDlgCtrlID(hwndControl);
  // Created at zero size as the control's sibling and with the same id, so the dialog receives
  // commands under the control's id.
  const HWND link = CreateWindowEx(0, kClassName, text.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dialog,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  if (!link) return false;
  m_hWnd = link;
  m_hwndControl = hwndControl;
  // Placed now, and placed again when the posted message arrives after the layout has moved the
  // control.
  PlaceOverControl();
  PostMessage(link, kPlaceMessage, 0, 0);
  // Messages sent during creation found no pointer and took the default path; from here on they
  // reach this object.
  SetWindowLongPtr(link, 0, reinterpret_cast<LONG_PTR>(this));
  LOGFONT lf = InterfaceFont();
  // The link text uses an underlined copy of the interface font.
  lf.lfUnderline = 1;
  m_hFont = CreateFontIndirect(&lf);
  m_bHovered = 0;
  InvalidateRect(link, nullptr, 1);
  return true;
}

void CHyperlinkStatic::PlaceOverControl() {
  if (!m_hWnd || !IsWindow(m_hwndControl)) return;
  RECT rc{};
  GetWindowRect(m_hwndControl, &rc);
  POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
  // Screen corners are mapped into the dialog's client coordinates; e.g. a control at screen
  // (300,200)-(400,216) in a dialog whose client area starts at (250,150) lands at (50,50), sized
  // 100 by 16.
  MapWindowPoints(nullptr, GetParent(m_hWnd), corners, 2);
  MoveWindow(m_hWnd, corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y, 1);
}

void CHyperlinkStatic::Detach() {
  if (!m_hWnd) return;
  KillTimer(m_hWnd, kLeaveTimer);
  // The pointer is cleared first, so any later message takes the default path instead of reaching
  // this object.
  SetWindowLongPtr(m_hWnd, 0, 0);
  m_hFont.reset();
  m_hWnd = nullptr;
  m_hwndControl = nullptr;
  m_bHovered = 0;
}

LRESULT CHyperlinkStatic::OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  Brush background(m_bHovered ? kHoverBackground : GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &client, &background);
  const std::string text = GetWindowText(hwnd).substr(0, kTextLimit - 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_bHovered ? kHoverColor : kLinkColor);
  const Font* old = SelectFont(dc, m_hFont ? &*m_hFont : nullptr);
  // The text starts 2 pixels from the left edge, at the top.
  TextOutA(dc, 2, 0, text.c_str(), static_cast<int>(text.size()));
  SelectFont(dc, old);
  if (GetFocus() == hwnd) DrawFocusFrame(dc, client);
  EndPaint(hwnd, &ps);
  return 0;
}

void CHyperlinkStatic::OnMouseMove(HWND hwnd, POINT point) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // The right and bottom edges count as outside, matching the client rectangle's exclusive bounds.
  const int inside = point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
  // Only a change of hover state repaints.
  if (inside == m_bHovered) return;
  m_bHovered = inside;
  InvalidateRect(hwnd, nullptr, 1);
  if (inside) {
    // The timer runs only while the pointer hovers.
    SetTimer(hwnd, kLeaveTimer, kLeaveCheckMs, nullptr);
  } else {
    KillTimer(hwnd, kLeaveTimer);
  }
}

LRESULT CHyperlinkStatic::WindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CHyperlinkStatic* self = From(hwnd);
  if (!self) return DefWindowProc(hwnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_PAINT:
      return self->OnPaint(hwnd);
    case WM_ERASEBKGND:
      // Nothing is erased here because OnPaint fills the whole client area itself.
      return 1;
    case kPlaceMessage:
      self->PlaceOverControl();
      return 0;
    case WM_MOUSEMOVE:
      // The coordinates are signed 16-bit, so a point left of or above the window comes through as
      // negative.
      self->OnMouseMove(hwnd, POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
                                    static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))});
      return 0;
    case WM_TIMER: {
      if (wParam != kLeaveTimer) return 0;
      // A mouse that left fast sends no move from outside: the timer looks where it went.
      POINT point{};
      if (!GetCursorClientPos(hwnd, &point)) return 0;
      RECT client{};
      GetClientRect(hwnd, &client);
      if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom)
        SendMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const HWND dialog = GetParent(hwnd);
      // Focus moves first, so the frame is drawn before the dialog handles the command.
      SetFocus(hwnd);
      const int id = static_cast<int>(GetWindowLongPtr(hwnd, GWLP_ID));
      // The notification code in the high word is 0, the same as a button click.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Repainted at once to draw or remove the focus frame.
      InvalidateRect(hwnd, nullptr, 1);
      UpdateWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Detach clears m_hWnd, so the destructor does not destroy a window that is already gone.
      self->Detach();
      return 0;
    default:
      return DefWindowProc(hwnd, uMsg, wParam, lParam);
  }
}
