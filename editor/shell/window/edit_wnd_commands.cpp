// What the view's file, view and window commands ask of the frame: the bars on and off and the
// window-list popup.
#include <algorithm>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/window/edit_wnd.h"
#include "editor/shell/window/tab_wnd.h"
#include "editor/shell/window/window_list_menu.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/ipc.h"

void CEditWnd::ToggleBar(Bar bar) {
  SharedSettings* s = Settings();
  if (!s || !m_hWnd) return;
  CommonSettings& c = s->Common;
  switch (bar) {
    case Bar::kToolBar:
      if (m_hwndToolBar) RemoveToolBar();
      else BuildToolBar();
      c.bDispTOOLBAR = m_hwndToolBar ? 1 : 0;
      break;
    case Bar::kStatusBar:
      if (m_hwndStatusBar) RemoveStatusBar();
      else BuildStatusBar();
      c.bDispSTATUSBAR = m_hwndStatusBar ? 1 : 0;
      // The frame's caption area shows the message the status bar no longer does, and the other way.
      platform::InvalidateRect(m_hWnd, nullptr, 1);
      break;
    case Bar::kFuncKeyBar:
    case Bar::kTabBar: {
      // A bar that could not be made leaves its setting on: the toggle then turns it off.
      IFrameBar& frameBar = bar == Bar::kFuncKeyBar ? *m_pFuncKeyBar : *m_pTabBar;
      int32_t& setting = bar == Bar::kFuncKeyBar ? c.bDispFUNCKEYWND : c.bDispTabWnd;
      if (frameBar.IsOpen() || setting) {
        frameBar.Close();
        setting = 0;
      } else {
        frameBar.Open(m_hInstance, m_hWnd);
        setting = 1;
      }
      if (bar == Bar::kFuncKeyBar && m_pFuncKeyBar->IsOpen()) {
        m_pFuncKeyBar->SetSizeGrip(c.nFUNCKEYWND_Place != 0 && !m_hwndStatusBar && !IsMaximized());
      }
      break;
    }
  }
  SendSizeAgain();
  PlaceImeWindow();
  if (bar == Bar::kTabBar) TellOthersOfTabs();
}

void CEditWnd::TellOthersOfTabs() {
  const CommonSettings& c = Settings()->Common;
  // Every window shows the tabs or none does: the others hear of the setting as of any other.
  for (const EditWindowEntry& other : m_share.GetEditWindowList(false)) {
    if (other.hwnd != m_id) platform::ipc::PostMessage(other.hwnd, MYWM_CHANGESETTING, 0, 0);
  }
  // Grouped, the windows gather behind this one's tabs, in its place; without tabs they are shown
  // again, or the ones the group hid could not be reached.
  if (!c.bDispTabWndMultiWin) {
    if (c.bDispTabWnd) KeepPlacement();
    m_share.PostToAllEditWindows(MYWM_TAB_WINDOW_NOTIFY, c.bDispTabWnd ? kTabGrouped : kTabSeparate,
                                 static_cast<LPARAM>(m_id), m_id);
  }
}

void CEditWnd::FollowTabSetting() {
  const SharedSettings* s = Settings();
  if (!s || !m_hWnd) return;
  const bool wanted = s->Common.bDispTabWnd != 0;
  if (wanted == m_pTabBar->IsOpen()) return;
  // A bar that cannot be made leaves the setting as it is: the other windows keep theirs.
  if (wanted) m_pTabBar->Open(m_hInstance, m_hWnd);
  else m_pTabBar->Close();
}

void CEditWnd::ShowWindowListMenu(bool atMouse) {
  if (!m_hWnd) return;
  POINT cursor{};
  platform::GetCursorPos(&cursor);
  RECT pane{};
  if (HWND paneWindow = ActivePaneWindow()) platform::GetWindowRect(paneWindow, &pane);
  else platform::GetWindowRect(m_hWnd, &pane);
  RECT work{};
  GetMonitorRectsOfWindow(m_hWnd, &work, nullptr);
  const POINT at = WindowListMenuAnchor(atMouse, cursor, pane, work);
  // The tab bar lists the windows as its tabs do.
  if (auto* tabs = dynamic_cast<CTabWnd*>(m_pTabBar.get()); tabs && tabs->IsOpen()) {
    tabs->TrackTabListMenu(at.x, at.y, false);
    return;
  }
  const int command = m_cMenuBar.TrackWindowListMenu(m_hWnd, at);
  if (command != 0) platform::PostMessage(m_hWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
}
