// A bar the edit window lays out between its toolbar and its status bar: the function-key bar and
// the tab bar (CFuncKeyWnd, CTabWnd); tests may put stand-ins in their places.
#pragma once

#include "platform/core/win_types.h"

class IFrameBar {
 public:
  virtual ~IFrameBar() = default;
  // Makes the bar inside the frame; false when it cannot be made.
  virtual bool Open(HINSTANCE instance, HWND frame) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The frame's WM_SIZE reached the bar: its height now (0 while closed).
  virtual int OnFrameSize(WPARAM sizeType, int width, int height) = 0;
  // Places the bar in the frame's client area.
  virtual void Move(int x, int y, int width, int height) = 0;
  // The size grip at the bar's right end (the function-key bar at the bottom carries it when there
  // is no status bar).
  virtual void SetSizeGrip(bool on) = 0;
  virtual bool HasSizeGrip() const = 0;
  // Hidden while the print preview shows.
  virtual void Show(bool show) = 0;
  // The bar's own timer runs only while the frame is active.
  virtual void SetTimer(bool on) = 0;
  // The shared window list changed (the tab bar follows it): the change's kind and the window.
  // Told also while the bar is closed.
  virtual void OnWindowListChanged(WPARAM /*kind*/, LPARAM /*window*/) {}
};
