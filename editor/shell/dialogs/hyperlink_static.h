// A link in a dialog: the label of a static control drawn underlined in blue, dark red on yellow
// while the mouse is over it; a click reaches the dialog as the control's command. It is a window
// of its own laid over the control it is attached to, with the control's id and text.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/draw/font.h"
#include "platform/core/win_types.h"

class CHyperlinkStatic {
 public:
  static constexpr COLORREF kLinkColor = RGB(0, 0, 255);
  static constexpr COLORREF kHoverColor = RGB(132, 0, 0);
  static constexpr COLORREF kHoverBackground = RGB(255, 255, 0);
  // The timer that notices a mouse which left without a move over the link.
  static constexpr uintptr_t kLeaveTimer = 1;
  static constexpr UINT kLeaveCheckMs = 200;

  CHyperlinkStatic() = default;
  ~CHyperlinkStatic();
  CHyperlinkStatic(const CHyperlinkStatic&) = delete;
  CHyperlinkStatic& operator=(const CHyperlinkStatic&) = delete;

  // False when already attached, when the control does not exist, or when the link's window
  // cannot be made.
  bool Attach(HWND hwndControl);
  // Lays the link over its control again: the dialog calls it when its layout moved the control
  // (WM_SIZE), as the layout is only made when the dialog shows.
  void PlaceOverControl();
  // The link's window (null when not attached).
  HWND GetHwnd() const { return m_hWnd; }
  bool IsHovered() const { return m_bHovered != 0; }

  static LRESULT WindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT OnPaint(HWND hwnd);
  void OnMouseMove(HWND hwnd, POINT point);
  void Detach();

  HWND m_hWnd = nullptr;
  HWND m_hwndControl = nullptr;
  std::optional<platform::Font> m_hFont;
  int m_bHovered = 0;
};
