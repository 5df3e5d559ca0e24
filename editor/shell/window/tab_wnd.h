// The tab bar: a strip with one tab per edit window of the shared window list, kept in step in
// every edit window through the window-list notices (MYWM_TAB_WINDOW_NOTIFY), and a list button at
// its right end. A click on another window's tab switches to that window; dragging a tab onto
// another reorders the windows for every bar. In the grouped mode only the active window shows and
// all take one placement; in the separate mode every window stays visible. GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/wnd.h"
#include "editor/shell/window/frame_bar.h"
#include "platform/draw/mem_dc.h"

class IEditWindow;

// The bar's height, and the strip's place in it.
constexpr int kTabBarHeight = 24;
constexpr int kTabItemWidth = 200;
constexpr int kTabItemHeight = 19;
// The commands a tab's right and middle button run in that tab's window.
constexpr int kTabRightClickCommand = 31524;
constexpr int kTabMiddleClickCommand = 31320;
// The window-list notices' codes.
enum TabNotice : int {
  kTabReordered = 0,
  kTabAdded = 1,
  kTabRemoved = 2,
  kTabActivated = 3,
  kTabChanged = 4,
  kTabGrouped = 5,
  kTabSeparate = 6,
};

// The width of every tab when all are one width: the strip's width less 8, shared by the tabs,
// kept within 60 and 200.
int SameTabWidth(int stripWidth, int tabCount);
// A tab's text: the caption with each "&" doubled (the strip shows "&&" as one), "(無題)" for none.
std::string TabText(const char* caption);
// Moves the dragged window to the target's place in the order of the live windows (numbers of
// the entries whose windows are listed in live); the windows between shift one step toward the
// dragged one's old place. False, changing nothing, when either is not live or both are one.
bool ReorderWindowNumbers(EditWindowEntry* entries, int count, const std::vector<EditWindowId>& live,
                          EditWindowId dragged, EditWindowId target);

// What the bar asks of the shared list and of the windows (another process's through its
// requests). Tests give their own.
class ITabWindows {
 public:
  virtual ~ITabWindows() = default;
  // The live windows in their order (by window number).
  virtual std::vector<EditWindowEntry> List() = 0;
  // ReorderWindowNumbers on the shared list, under its lock.
  virtual bool Reorder(EditWindowId dragged, EditWindowId target) = 0;
  virtual void PostToAll(UINT message, WPARAM wParam, LPARAM lParam, EditWindowId last) = 0;
  virtual void Post(EditWindowId window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual bool IsVisible(EditWindowId window) = 0;
  virtual bool IsIconic(EditWindowId window) = 0;
  virtual void ShowWindow(EditWindowId window, int command) = 0;
  // Shown as it stands (a minimised one restored, a maximised one kept so) and brought to the
  // front, placed first when a placement is given.
  virtual void Activate(EditWindowId window, const WINDOWPLACEMENT* placement) = 0;
  // Whether the window's process is the one of the window in front.
  virtual bool IsForegroundProcess(EditWindowId window) = 0;
  // The window's file information (its answer to MYWM_GETFILEINFO) under the exchange lock.
  virtual RecentFileRecord FileInfo(EditWindowId window) = 0;
  virtual const SharedSettings* Settings() = 0;
};
std::unique_ptr<ITabWindows> MakeSharedTabWindows(CShareData& share);

class CTabWnd final : public CWnd, public IFrameBar {
 public:
  CTabWnd(IEditWindow& owner, std::unique_ptr<ITabWindows> windows);
  ~CTabWnd() override;

  HWND CreateBar(HINSTANCE hInstance, HWND hwndParent);
  void DestroyBar();
  void OnWindowListChanged(WPARAM code, LPARAM window) override;
  // The tab list as a menu at the screen point: the tabs' texts, or their files' paths.
  void TrackTabListMenu(int x, int y, bool fullPath);
  void ShowHideWindow(EditWindowId window, bool show);
  void ActivateWindow(EditWindowId window, bool activate);
  void ForceForeground(EditWindowId window);
  // Moves the dragged tab's window to the target tab's place; false when nothing changed.
  bool ReorderWindows(int from, int to);

  // What tests read and drive.
  HWND TabControl() const { return m_hwndTab; }
  int TabCount() const;
  std::string TabTextAt(int index) const;
  EditWindowId TabWindowAt(int index) const;
  // The icon the tab shows; null while the tabs show none.
  HICON ImageOfTab(int index) const;
  int FindTab(EditWindowId window) const;
  int PressState() const { return m_eDragState; }
  // The mouse on the strip, as its messages reach the bar (point in the strip's coordinates);
  // true when the bar took it.
  bool OnTabMouse(UINT message, POINT pt);
  // The text of a tab's tip.
  std::string TipText(int index);
  // The items of the tab-list menu in their order: the tab index and its text.
  std::vector<std::pair<int, std::string>> TabListItems(bool fullPath) const;

  // ---- IFrameBar -----------------------------------------------------------------------------
  bool Open(HINSTANCE instance, HWND frame) override { return CreateBar(instance, frame) != nullptr; }
  void Close() override { DestroyBar(); }
  bool IsOpen() const override { return m_hWnd != nullptr; }
  int OnFrameSize(WPARAM, int, int) override { return m_hWnd ? kTabBarHeight : 0; }
  void Move(int x, int y, int width, int height) override;
  void SetSizeGrip(bool) override {}
  bool HasSizeGrip() const override { return false; }
  void Show(bool show) override;
  void SetTimer(bool) override {}

 protected:
  LRESULT OnPaint(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnLButtonDown(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnRButtonDown(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMouseMove(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnTimer(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSize(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnDestroy(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnNotify(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  EditWindowId OwnWindow() const;
  bool Grouped() const;
  void RebuildTabs();
  void FollowGroupWithoutTabs(int code, EditWindowId window);
  void LayoutTabs();
  void CreateImageList();
  int GetImageIndex(const EditWindowEntry* entry);
  void SetTab(int index, const EditWindowEntry* entry, EditWindowId window, bool insert);
  void OnTabLButtonUp(POINT pt);
  int HitTest(POINT pt) const;
  RECT ListButtonRect() const;
  void DrawListButton(HDC dc);
  // A press on the list button opens the tab list below it: the texts, or the files' paths.
  void OnListButtonPress(HWND hwnd, LPARAM lParam, bool fullPath);
  void SelectTab(int index);

  IEditWindow& m_owner;
  std::unique_ptr<ITabWindows> m_windows;
  HWND m_hwndTab = nullptr;
  int m_eDragState = 0;  // 0 none, 1 a tab pressed, 2 a tab dragged
  int m_nSrcTab = -1;
  // The icons the tabs and the menu show: the application's, the grep window's, then file types'.
  std::vector<HICON> m_images;
  std::vector<std::string> m_imageKinds;
  bool m_bImages = false;
  bool m_bHovering = false;
  bool m_bListBtnHilighted = false;
  std::string m_tip;
};
