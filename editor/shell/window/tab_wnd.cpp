/*
 * Runs the tab bar: a child window holding a tab control with one tab per edit window in the
 * shared list, plus a drop-down list button drawn at its right end. All reads and requests about
 * other windows go through ITabWindows, which MakeSharedTabWindows backs with the shared data.
 * OnWindowListChanged receives every change to the window list and updates the tabs. In grouped
 * mode it also hides or shows this window so only one window of the group is in view. Tab mouse
 * events come through OnNotify: a click activates a window, and a drag reorders the shared window
 * numbers and posts kTabReordered to all windows. Icons are cached by file extension.
 */
#include "editor/shell/window/tab_wnd.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "editor/foundation/ui/system_utils.h"
#include "editor/view/pane/edit_window.h"
#include "platform/input/cursor.h"
#include "platform/paint/dc_draw.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/file_type_icon.h"
#include "platform/desktop/ipc.h"
#include "platform/window/menu.h"
#include "platform/dialog/popup_menu.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/sys_color.h"
#include "platform/dialog/tab_control.h"
#include "platform/window/timer.h"
#include "platform/window/window_dc.h"
#include "platform/window/window_tree.h"

namespace {

constexpr char kTabWndClassName[] = "CTabWnd";
constexpr int kTabControlId = 1;
constexpr UINT_PTR kHoverTimer = 1;
constexpr int kListMenuFirst = 100;
constexpr int kTextLimit = 259;
constexpr int kTipLimit = 1023;
constexpr int kTabWndAppIconResource = 230;
constexpr int kGrepIconResource = 240;
constexpr int kAppImage = 0;
constexpr int kGrepImage = 1;
const char* const kUntitled = "(無題)"_sj;

// The coordinates are cast to signed 16 bits, so a point left of or above the window stays
// negative; OnTimer relies on this when it sends an outside point.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

// Half-open: the right and bottom edges lie outside.
bool Inside(const RECT& rc, POINT pt) { return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom; }

// The shared list and other processes' windows through their requests.
class SharedTabWindows final : public ITabWindows {
 public:
  explicit SharedTabWindows(CShareData& share) : m_share(share) {}

  std::vector<EditWindowEntry> List() override { return m_share.GetEditWindowList(true); }
  bool Reorder(EditWindowId dragged, EditWindowId target) override {
    SharedSettings* s = m_share.GetShareData();
    if (!s) return false;
    // Which windows live is asked before the lock: no lock is held across a request.
    std::vector<EditWindowId> live;
    // Only windows that answer are reordered; records of dead windows keep their numbers.
    for (const EditWindowEntry& e : m_share.GetEditWindowList(false)) live.push_back(e.hwnd);
    CShareData::RecordLock lock(m_share);
    // The count is clamped so a damaged count never walks past the record array.
    const int count = std::clamp(s->nEditWindowCount, 0, kEditWindowSlots);
    return ReorderWindowNumbers(s->EditWindowList, count, live, dragged, target);
  }
  void PostToAll(UINT message, WPARAM wParam, LPARAM lParam, EditWindowId last) override {
    m_share.PostToAllEditWindows(message, wParam, lParam, last);
  }
  void Post(EditWindowId window, UINT message, WPARAM wParam, LPARAM lParam) override {
    platform::ipc::PostMessage(window, message, wParam, lParam);
  }
  bool IsVisible(EditWindowId window) override { return platform::ipc::IsWindowVisible(window); }
  bool IsIconic(EditWindowId window) override { return platform::ipc::IsIconic(window); }
  void ShowWindow(EditWindowId window, int command) override { platform::ipc::ShowWindow(window, command); }
  void Activate(EditWindowId window, const WINDOWPLACEMENT* placement) override {
    platform::ipc::Activate(window, placement);
  }
  bool IsForegroundProcess(EditWindowId window) override {
    // True only when the window belongs to this process and this process has an active window.
    return platform::ipc::ProcessOf(window) == ::getpid() && platform::GetActiveWindow() != nullptr;
  }
  RecentFileRecord FileInfo(EditWindowId window) override { return m_share.AskWindowFileInfo(window); }
  const SharedSettings* Settings() override { return m_share.GetShareData(); }

 private:
  CShareData& m_share;
};

}  // namespace

std::unique_ptr<ITabWindows> MakeSharedTabWindows(CShareData& share) { return std::make_unique<SharedTabWindows>(share); }

int SameTabWidth(int stripWidth, int tabCount) {
  if (tabCount <= 0) return kTabItemWidth;
  // The width is the strip width less 8, shared equally, kept between 60 and kTabItemWidth; for
  // example a 500-wide strip with 10 tabs gives 49, raised to 60.
  return std::clamp((stripWidth - 8) / tabCount, 60, kTabItemWidth);
}

std::string TabText(const char* caption) {
  // Null and empty captions both read as untitled. The text is at most kMaxPath-1 bytes, and each
  // "&" is doubled, so "a&b" becomes "a&&b".
  if (!caption || !*caption) return kUntitled;
  std::string text;
  const std::string_view whole(caption, strnlen(caption, kMaxPath - 1));
  for (size_t i = 0; i < whole.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(whole[i]);
    // A double-byte character is copied whole: only a character of its own is an "&".
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      text += whole[i];
      // A lead byte at the end of the text is copied alone.
      if (i + 1 < whole.size()) text += whole[++i];
      continue;
    }
    text += whole[i];
    if (c == '&') text += '&';
  }
  return text;
}

// Gives the dragged window the target's number and shifts the live windows between them by one, so
// the set of numbers is unchanged. Example: A1 B2 C3 D4, with A dragged onto C: C takes 2, B takes
// 1, A takes 3, giving B1 C2 A3 D4. Returns false when either window is 0 or not live, or when
// both are the same.
bool ReorderWindowNumbers(EditWindowEntry* entries, int count, const std::vector<EditWindowId>& live,
                          EditWindowId dragged, EditWindowId target) {
  if (!entries || dragged == target || dragged == 0 || target == 0) return false;
  std::vector<EditWindowEntry*> order;
  for (int i = 0; i < count; ++i) {
    if (std::find(live.begin(), live.end(), entries[i].hwnd) != live.end()) order.push_back(&entries[i]);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const EditWindowEntry* a, const EditWindowEntry* b) { return a->nWindowNumber < b->nWindowNumber; });
  int p = -1, q = -1;
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    if (order[static_cast<size_t>(i)]->hwnd == dragged) p = i;
    if (order[static_cast<size_t>(i)]->hwnd == target) q = i;
  }
  if (p < 0 || q < 0 || p == q) return false;
  const int saved = order[static_cast<size_t>(q)]->nWindowNumber;
  // The loop walks from the target toward the dragged window, each entry taking its neighbour's
  // number before that neighbour is overwritten.
  const int step = p < q ? -1 : 1;
  for (int i = q; i != p; i += step) {
    order[static_cast<size_t>(i)]->nWindowNumber = order[static_cast<size_t>(i + step)]->nWindowNumber;
  }
  order[static_cast<size_t>(p)]->nWindowNumber = saved;
  return true;
}

// ---- The bar ----------------------------------------------------------------------------------

CTabWnd::CTabWnd(IEditWindow& owner, std::unique_ptr<ITabWindows> windows)
    : m_owner(owner), m_windows(std::move(windows)) {
  AppendClassInheritance("CTabWnd");
}

CTabWnd::~CTabWnd() { DestroyBar(); }

EditWindowId CTabWnd::OwnWindow() const { return m_owner.WindowId(); }

// Grouped mode: tabs shown and windows not kept separate; only then are windows hidden behind one
// another.
bool CTabWnd::Grouped() const {
  const SharedSettings* s = m_windows->Settings();
  return s && s->Common.bDispTabWnd && !s->Common.bDispTabWndMultiWin;
}

HWND CTabWnd::CreateBar(HINSTANCE hInstance, HWND hwndParent) {
  if (m_hWnd) return m_hWnd;
  m_hInstance = hInstance;
  m_hwndParent = hwndParent;
  m_hwndTab = nullptr;
  m_eDragState = 0;
  m_bHovering = m_bListBtnHilighted = false;
  RegisterWC(nullptr, nullptr, platform::LoadCursor(nullptr, IDC_ARROW), platform::GetSysColorBrush(COLOR_BTNFACE),
             nullptr, kTabWndClassName);
  if (!CWnd::Create(0, kTabWndClassName, kTabWndClassName, WS_CHILD | WS_VISIBLE, 0, 0, 0, kTabBarHeight, nullptr)) return nullptr;
  // The strip starts 0 wide at (1, 3); OnSize gives it the bar's width less the list button's
  // room.
  m_hwndTab = platform::CreateWindowEx(0, "SysTabControl32", "", WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_FIXEDWIDTH |
                                       TCS_FORCELABELLEFT, 1, 3, 0, kTabBarHeight, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kTabControlId)), hInstance, nullptr);
  if (m_hwndTab) {
    platform::SendMessage(m_hwndTab, TCM_SETITEMSIZE, 0, MAKELPARAM(kTabItemWidth, kTabItemHeight));
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    lf.lfCharSet = 128;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x31;
    const std::string_view face = "ＭＳ Ｐゴシック"_sj;
    face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    platform::SendMessage(m_hwndTab, WM_SETFONT, reinterpret_cast<WPARAM>(&lf), 1);
    // The image list comes first: SetTab asks GetImageIndex, which reads m_bImages and the list.
    CreateImageList();
    RebuildTabs();
  }
  platform::ShowWindow(m_hWnd, SW_SHOW);
  platform::InvalidateRect(m_hWnd, nullptr, 1);
  return m_hWnd;
}

void CTabWnd::DestroyBar() {
  if (!m_hWnd) return;
  platform::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  m_hwndTab = nullptr;
}

LRESULT CTabWnd::OnDestroy(HWND hwnd, UINT, WPARAM, LPARAM) {
  platform::KillTimer(hwnd, kHoverTimer);
  if (m_hwndTab) platform::DestroyWindow(m_hwndTab);
  m_hwndTab = nullptr;
  m_images.clear();
  m_imageKinds.clear();
  m_bImages = false;
  m_eDragState = 0;
  return 0;
}

void CTabWnd::Move(int x, int y, int width, int height) {
  if (!m_hWnd) return;
  platform::MoveWindow(m_hWnd, x, y, width, height, 1);
  OnSize(m_hWnd, WM_SIZE, 0, 0);
}

void CTabWnd::Show(bool show) {
  if (m_hWnd) platform::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

// ---- Tabs -------------------------------------------------------------------------------------

int CTabWnd::TabCount() const {
  return m_hwndTab ? static_cast<int>(platform::SendMessage(m_hwndTab, TCM_GETITEMCOUNT, 0, 0)) : 0;
}

std::string CTabWnd::TabTextAt(int index) const {
  char text[kTextLimit + 1] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  // A failed read, or no strip, gives an empty text.
  item.cchTextMax = sizeof text;
  if (!m_hwndTab || !platform::SendMessage(m_hwndTab, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return {};
  return text;
}

HICON CTabWnd::ImageOfTab(int index) const {
  TCITEM item;
  item.mask = TCIF_IMAGE;
  item.iImage = -1;
  if (!m_bImages || !m_hwndTab ||
      !platform::SendMessage(m_hwndTab, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return nullptr;
  // A tab without an image (-1), or an index beyond the cache, gives no icon.
  return item.iImage >= 0 && item.iImage < static_cast<int>(m_images.size())
             ? m_images[static_cast<size_t>(item.iImage)]
             : nullptr;
}

EditWindowId CTabWnd::TabWindowAt(int index) const {
  TCITEM item;
  item.mask = TCIF_PARAM;
  if (!m_hwndTab || !platform::SendMessage(m_hwndTab, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return 0;
  // Each tab's lParam holds its window's id, set by SetTab; 0 means the read failed.
  return static_cast<EditWindowId>(item.lParam);
}

int CTabWnd::FindTab(EditWindowId window) const {
  const int count = TabCount();
  for (int i = 0; i < count; ++i)
    if (TabWindowAt(i) == window) return i;
  return -1;
}

void CTabWnd::SetTab(int index, const EditWindowEntry* entry, EditWindowId window, bool insert) {
  const std::string text = TabText(entry ? entry->szTabCaption : nullptr);
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  // The text's buffer lives until the send returns, which is as long as the control needs it.
  item.pszText = const_cast<char*>(text.c_str());
  item.iImage = GetImageIndex(entry);
  item.lParam = static_cast<LPARAM>(window);
  platform::SendMessage(m_hwndTab, insert ? TCM_INSERTITEM : TCM_SETITEM, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(&item));
}

void CTabWnd::SelectTab(int index) { platform::SendMessage(m_hwndTab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0); }

// Tabs follow the list's order. The own window's tab is selected, or the first tab when the own
// window is not listed.
void CTabWnd::RebuildTabs() {
  if (!m_hwndTab) return;
  platform::SendMessage(m_hwndTab, TCM_DELETEALLITEMS, 0, 0);
  int own = -1;
  const std::vector<EditWindowEntry> list = m_windows->List();
  for (const EditWindowEntry& entry : list) {
    const int at = TabCount();
    SetTab(at, &entry, entry.hwnd, true);
    if (entry.hwnd == OwnWindow()) own = at;
  }
  if (own >= 0) SelectTab(own);
  else if (TabCount() > 0) SelectTab(0);
}

void CTabWnd::OnWindowListChanged(WPARAM wParam, LPARAM lParam) {
  // Without a bar or strip, the window still follows the group's hiding and showing.
  if (!m_hWnd || !m_hwndTab) {
    FollowGroupWithoutTabs(static_cast<int>(wParam), static_cast<EditWindowId>(lParam));
    return;
  }
  // Any drag in progress is cancelled: the tab indexes it holds may no longer be valid.
  m_eDragState = 0;
  platform::SendMessage(m_hwndTab, TCM_SETDRAGCURSOR_, static_cast<WPARAM>(TabDragCursor::kNormal), 0);
  const auto window = static_cast<EditWindowId>(lParam);
  const EditWindowId own = OwnWindow();
  const bool wasEmpty = TabCount() == 0;
  int code = static_cast<int>(wParam);
  // On an empty strip, an addition rebuilds from the whole list, so the first notice fills in
  // every existing window and not just the new one.
  if (wasEmpty && code == kTabAdded) code = kTabReordered;
  const int tab = FindTab(window);
  switch (code) {
    case kTabReordered:
      RebuildTabs();
      break;
    case kTabAdded:
      // A new tab shows as untitled with the default icon until a kTabChanged notice brings its
      // entry.
      if (tab < 0) SetTab(TabCount(), nullptr, window, true);
      if (window == own) {
        ShowHideWindow(own, true);
        SelectTab(FindTab(window));
      } else {
        // Another window's arrival hides this one, though only in grouped mode (see
        // ShowHideWindow).
        ShowHideWindow(own, false);
      }
      break;
    case kTabRemoved:
      if (tab >= 0) {
        // The window that closed may have been the one in view: the first listed takes its place.
        const std::vector<EditWindowEntry> list = m_windows->List();
        // Only the window now listed first comes forward, and only when it is hidden; the others
        // stay as they are.
        if (!list.empty() && list.front().hwnd == own && !m_windows->IsVisible(own)) {
          ShowHideWindow(own, true);
          ForceForeground(own);
        }
        platform::SendMessage(m_hwndTab, TCM_DELETEITEM, static_cast<WPARAM>(tab), 0);
      }
      break;
    case kTabActivated:
      if (tab < 0) {
        // A tab not yet in the strip means the strip is behind the list, so it is built again.
        RebuildTabs();
      } else if (window != own) {
        ShowHideWindow(own, false);
      } else {
        if (!m_windows->IsVisible(own)) ShowHideWindow(own, true);
        SelectTab(tab);
      }
      break;
    case kTabChanged:
      if (tab < 0) {
        RebuildTabs();
      } else {
        const std::vector<EditWindowEntry> list = m_windows->List();
        const auto it = std::find_if(list.begin(), list.end(), [&](const EditWindowEntry& e) { return e.hwnd == window; });
        SetTab(tab, it == list.end() ? nullptr : &*it, window, false);
      }
      break;
    case kTabGrouped:
      if (tab >= 0 && window != own) ShowHideWindow(own, false);
      break;
    case kTabSeparate:
      // Leaving the group shows this window without activating it.
      if (tab >= 0 && window != own) ActivateWindow(own, false);
      break;
    default:
      break;
  }
  // A strip with no tabs is hidden; the layout then sets the same width for the tabs left.
  platform::ShowWindow(m_hwndTab, TabCount() > 0 ? SW_SHOW : SW_HIDE);
  LayoutTabs();
  platform::InvalidateRect(m_hwndTab, nullptr, 1);
}

// A window without a strip of its own (the tabs were switched on elsewhere, or its strip could not
// be made) still belongs to the group: it hides, shows and comes forward as one with tabs does.
void CTabWnd::FollowGroupWithoutTabs(int code, EditWindowId window) {
  const EditWindowId own = OwnWindow();
  // A notice about this window itself needs nothing here.
  if (window == own) return;
  // The list asks every window whether it still stands: only what needs it asks, since many
  // windows starting at once tell each other of every change.
  const auto list = [this] { return m_windows->List(); };
  // Fetched only when a case needs it, and at most once for each notice.
  const auto listed = [&] {
    const std::vector<EditWindowEntry> windows = list();
    return std::any_of(windows.begin(), windows.end(), [&](const EditWindowEntry& e) { return e.hwnd == window; });
  };
  switch (code) {
    case kTabAdded:
    case kTabActivated:
    case kTabGrouped:
      // Only the group hides a window behind another.
      if (Grouped() && listed()) ShowHideWindow(own, false);
      break;
    case kTabRemoved:
      if (!m_windows->IsVisible(own)) {
        const std::vector<EditWindowEntry> windows = list();
        if (!windows.empty() && windows.front().hwnd == own) {
          ShowHideWindow(own, true);
          ForceForeground(own);
        }
      }
      break;
    case kTabSeparate:
      if (listed()) ActivateWindow(own, false);
      break;
    default:
      break;
  }
}

// ---- Windows ----------------------------------------------------------------------------------

void CTabWnd::ShowHideWindow(EditWindowId window, bool show) {
  // Window 0 (no tab) is ignored. Showing always goes through ActivateWindow; hiding happens only
  // in grouped mode.
  if (window == 0) return;
  const SharedSettings* s = m_windows->Settings();
  if (show) {
    ActivateWindow(window, true);
    return;
  }
  if (s && s->Common.bDispTabWnd && !s->Common.bDispTabWndMultiWin) m_windows->ShowWindow(window, SW_HIDE);
}

void CTabWnd::ActivateWindow(EditWindowId window, bool activate) {
  if (!activate) {
    m_windows->ShowWindow(window, SW_SHOWNOACTIVATE);
    return;
  }
  // A window of this process that is already visible while the process is active is left as it is.
  if (m_windows->IsForegroundProcess(window) && m_windows->IsVisible(window)) return;
  // In the grouped mode the window takes the placement every window shares, a minimised one
  // too: restored in a place of its own it would no longer cover the others.
  const SharedSettings* s = m_windows->Settings();
  WINDOWPLACEMENT placement{};
  // The saved placement is used only when its length field matches WINDOWPLACEMENT.
  const bool placed = Grouped() && s && s->wpSavedEditWindow.length == sizeof(WINDOWPLACEMENT);
  if (placed) placement = s->wpSavedEditWindow;
  // Outside grouped mode a minimised window is only restored, not activated.
  if (!placed && m_windows->IsIconic(window)) {
    m_windows->ShowWindow(window, SW_RESTORE);
    return;
  }
  m_windows->Activate(window, placed ? &placement : nullptr);
}

void CTabWnd::ForceForeground(EditWindowId window) {
  // Bringing a window to the front is a request the window manager may refuse.
  m_windows->Activate(window, nullptr);
}

bool CTabWnd::ReorderWindows(int from, int to) {
  // Tab indexes turn into window ids here; a negative index, the same index twice, or an
  // unreadable tab gives false.
  if (from < 0 || to < 0 || from == to) return false;
  const EditWindowId dragged = TabWindowAt(from);
  const EditWindowId target = TabWindowAt(to);
  if (!dragged || !target) return false;
  return m_windows->Reorder(dragged, target);
}

// ---- The strip's mouse --------------------------------------------------------------------------

int CTabWnd::HitTest(POINT pt) const {
  // -1 when there is no strip or the point lies on no tab.
  if (!m_hwndTab) return -1;
  TCHITTESTINFO hit;
  hit.pt = pt;
  return static_cast<int>(platform::SendMessage(m_hwndTab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

bool CTabWnd::OnTabMouse(UINT message, POINT pt) {
  const int tab = HitTest(pt);
  switch (message) {
    // Drag state: 0 idle, 1 pressed on tab m_nSrcTab, 2 dragging. A press outside any tab is not
    // taken.
    case WM_LBUTTONDOWN:
      if (tab < 0) return false;
      m_eDragState = 1;
      m_nSrcTab = tab;
      return true;
    case WM_MOUSEMOVE:
      if (m_eDragState == 0) return false;
      // Moving within the pressed tab keeps it a click; leaving it makes the press a drag.
      if (m_eDragState == 1 && tab == m_nSrcTab) return true;
      m_eDragState = 2;
      platform::SendMessage(m_hwndTab, TCM_SETDRAGCURSOR_,
                            static_cast<WPARAM>(tab < 0 || tab == m_nSrcTab ? TabDragCursor::kNo : TabDragCursor::kDrop), 0);
      return true;
    case WM_LBUTTONUP:
      OnTabLButtonUp(pt);
      return true;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A right or middle press cancels any drag.
      m_eDragState = 0;
      platform::SendMessage(m_hwndTab, TCM_SETDRAGCURSOR_, static_cast<WPARAM>(TabDragCursor::kNormal), 0);
      return true;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (tab < 0) return false;
      const EditWindowId window = TabWindowAt(tab);
      // The clicked window comes forward first, then the command is posted to it, so the command
      // runs in that window and not in this one.
      ShowHideWindow(window, true);
      const int command = message == WM_RBUTTONUP ? kTabRightClickCommand : kTabMiddleClickCommand;
      m_windows->Post(window, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
      return true;
    }
    default:
      return false;
  }
}

void CTabWnd::OnTabLButtonUp(POINT pt) {
  const int target = HitTest(pt);
  const int own = FindTab(OwnWindow());
  if (m_eDragState == 1) {
    // A click on the own tab does nothing; a click on another tab brings its window forward.
    if (target == m_nSrcTab && target != own && target >= 0) ShowHideWindow(TabWindowAt(target), true);
  } else if (m_eDragState == 2) {
    const bool ownDragged = m_nSrcTab == own;
    if (ReorderWindows(m_nSrcTab, target)) {
      // lParam carries this window's id only when it was the one dragged, and 0 otherwise.
      m_windows->PostToAll(MYWM_TAB_WINDOW_NOTIFY, kTabReordered, ownDragged ? static_cast<LPARAM>(OwnWindow()) : 0,
                           OwnWindow());
    }
  }
  // The drag state and cursor are reset whatever the release did.
  m_eDragState = 0;
  platform::SendMessage(m_hwndTab, TCM_SETDRAGCURSOR_, static_cast<WPARAM>(TabDragCursor::kNormal), 0);
}

LRESULT CTabWnd::OnNotify(HWND, UINT, WPARAM, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_hwndTab) return 0;
  if (header->code == TCN_MOUSE_) {
    const auto* mouse = reinterpret_cast<const NMTABMOUSE*>(lParam);
    return OnTabMouse(mouse->message, mouse->pt) ? 1 : 0;
  }
  if (header->code == TTN_GETDISPINFO) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // The text is kept in m_tip so the pointer handed back stays valid after this returns; idFrom
    // is taken as the tab index.
    m_tip = TipText(static_cast<int>(header->idFrom));
    tip->lpszText = m_tip.data();
  }
  return 0;
}

std::string CTabWnd::TipText(int index) {
  const EditWindowId window = TabWindowAt(index);
  if (!window) return {};
  const RecentFileRecord info = m_windows->FileInfo(window);
  const SharedSettings* s = m_windows->Settings();
  std::string text;
  // The order of choice: file path, then grep text, then the output window's label, then untitled.
  if (info.szPath[0]) {
    text.assign(info.szPath, strnlen(info.szPath, kMaxPath));
  } else if (info.bGrepWindow) {
    text.assign(info.szGrepText, strnlen(info.szGrepText, sizeof info.szGrepText));
  } else if (s && s->hwndOutput == window) {
    text = "(アウトプットウインドウ)"_sj;
  } else {
    text = kUntitled;
  }
  // The tip is cut to kTipLimit bytes without splitting a double-byte character.
  return text.substr(0, platform::SjisWholePrefix(text, kTipLimit));
}

// ---- Geometry and painting --------------------------------------------------------------------------

void CTabWnd::LayoutTabs() {
  const SharedSettings* s = m_windows->Settings();
  if (!m_hwndTab || !s) return;
  const bool wantImages = s->Common.bDispTabIcon != 0;
  // Switching icons on or off makes every tab's image index wrong, so the image list and the tabs
  // are both built again.
  if (m_bImages != wantImages) {
    CreateImageList();
    RebuildTabs();
  }
  auto style = static_cast<DWORD>(platform::SendMessage(m_hwndTab, TCM_GETSTYLE_, 0, 0));
  // Without equal widths the fixed-width style is dropped and the control sizes each tab by its
  // text.
  if (!s->Common.bSameTabWidth) {
    if (style & TCS_FIXEDWIDTH) {
      platform::SendMessage(m_hwndTab, TCM_SETSTYLE_, 0, style & ~(TCS_FIXEDWIDTH | TCS_FORCELABELLEFT));
    }
    return;
  }
  if (!(style & TCS_FIXEDWIDTH)) {
    style |= TCS_FIXEDWIDTH | TCS_FORCELABELLEFT;
    platform::SendMessage(m_hwndTab, TCM_SETSTYLE_, 0, style);
  }
  const int count = TabCount();
  if (count <= 0) return;
  RECT rc{};
  platform::GetClientRect(m_hwndTab, &rc);
  platform::SendMessage(m_hwndTab, TCM_SETITEMSIZE, 0, MAKELPARAM(SameTabWidth(rc.right - rc.left, count), kTabItemHeight));
}

LRESULT CTabWnd::OnSize(HWND hwnd, UINT, WPARAM, LPARAM) {
  if (!m_hWnd) return 0;
  RECT rc{};
  platform::GetWindowRect(hwnd, &rc);
  // The strip leaves 21 pixels at the right for the list button; for example a bar 400 wide gives
  // a strip 379 wide, and the button covers 382 to 398.
  if (m_hwndTab) platform::MoveWindow(m_hwndTab, 1, 3, std::max(0, static_cast<int>(rc.right - rc.left) - 21), kTabBarHeight, 1);
  LayoutTabs();
  platform::InvalidateRect(hwnd, nullptr, 0);
  return 0;
}

RECT CTabWnd::ListButtonRect() const {
  RECT rc{};
  platform::GetClientRect(m_hWnd, &rc);
  const int left = rc.right - 18;
  // A 16 by 16 square, 5 down and 2 in from the client area's right edge.
  return RECT{left, 5, left + 16, 5 + 16};
}

void CTabWnd::DrawListButton(HDC dc) {
  const RECT button = ListButtonRect();
  if (m_bListBtnHilighted) {
    platform::Brush menu = platform::CreateSolidBrush(platform::GetSysColor(COLOR_MENU));
    platform::FillRect(dc, &button, &menu);
    if (auto pen = platform::CreatePen(0, 1, platform::GetSysColor(COLOR_HIGHLIGHT))) {
      HPEN old = platform::SelectObject(dc, &*pen);
      platform::MoveToEx(dc, button.left, button.top, nullptr);
      platform::LineTo(dc, button.right - 1, button.top);
      platform::LineTo(dc, button.right - 1, button.bottom - 1);
      platform::LineTo(dc, button.left, button.bottom - 1);
      platform::LineTo(dc, button.left, button.top);
      platform::SelectObject(dc, old);
    }
  }
  // The down arrow: the polygon (4, 7), (7, 10), (8, 10), (11, 7), filled and outlined.
  const COLORREF colour = platform::GetSysColor(m_bListBtnHilighted ? COLOR_MENUTEXT : COLOR_BTNTEXT);
  if (auto pen = platform::CreatePen(0, 1, colour)) {
    HPEN old = platform::SelectObject(dc, &*pen);
    // Four rows, each one pixel shorter at both ends; LineTo leaves out its end point, so row 0
    // covers 4 to 11 and row 3 covers 7 to 8.
    for (int row = 0; row <= 3; ++row) {
      const int y = button.top + 7 + row;
      platform::MoveToEx(dc, button.left + 4 + row, y, nullptr);
      platform::LineTo(dc, button.left + 11 - row + 1, y);
    }
    platform::SelectObject(dc, old);
  }
}

LRESULT CTabWnd::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC dc = platform::BeginPaint(hwnd, &ps);
  RECT rc{};
  platform::GetClientRect(hwnd, &rc);
  platform::Brush face = platform::CreateSolidBrush(platform::GetSysColor(COLOR_BTNFACE));
  platform::FillRect(dc, &rc, &face);
  DrawListButton(dc);
  // An etched edge along the top: a shaded line over a lit one.
  const std::pair<int, int> lines[] = {{0, COLOR_BTNSHADOW}, {1, COLOR_BTNHIGHLIGHT}};
  for (const auto& [y, colour] : lines) {
    if (auto pen = platform::CreatePen(0, 1, platform::GetSysColor(colour))) {
      HPEN old = platform::SelectObject(dc, &*pen);
      platform::MoveToEx(dc, rc.left, y, nullptr);
      platform::LineTo(dc, rc.right, y);
      platform::SelectObject(dc, old);
    }
  }
  platform::EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CTabWnd::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam) {
  const POINT pt = PointOf(lParam);
  RECT rc{};
  platform::GetClientRect(hwnd, &rc);
  const bool inside = Inside(rc, pt);
  if (inside != m_bHovering) {
    m_bHovering = inside;
    // While the pointer is inside, a 200 ms timer watches for its leaving, since no move message
    // comes once it is outside.
    if (inside) platform::SetTimer(hwnd, kHoverTimer, 200, nullptr);
    else platform::KillTimer(hwnd, kHoverTimer);
  }
  const RECT button = ListButtonRect();
  const bool hot = inside && Inside(button, pt);
  if (hot != m_bListBtnHilighted) {
    m_bListBtnHilighted = hot;
    // Only the button is repainted, without erasing.
    platform::InvalidateRect(hwnd, &button, 0);
  }
  return 0;
}

LRESULT CTabWnd::OnTimer(HWND hwnd, UINT, WPARAM wParam, LPARAM) {
  if (wParam != kHoverTimer) return 0;
  POINT pt{};
  platform::GetCursorPos(&pt);
  platform::MapWindowPoints(nullptr, hwnd, &pt, 1);
  RECT rc{};
  platform::GetClientRect(hwnd, &rc);
  // When the cursor has left, a move with the outside point is sent, and OnMouseMove clears the
  // hover and the highlight.
  if (!Inside(rc, pt)) platform::SendMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  return 0;
}

void CTabWnd::OnListButtonPress(HWND hwnd, LPARAM lParam, bool fullPath) {
  const RECT button = ListButtonRect();
  if (!Inside(button, PointOf(lParam))) return;
  // The menu opens at the button's bottom-left corner, in screen coordinates. The left button
  // lists tab texts; the right button lists full paths.
  POINT at{button.left, button.bottom};
  platform::MapWindowPoints(hwnd, nullptr, &at, 1);
  TrackTabListMenu(at.x, at.y, fullPath);
}

LRESULT CTabWnd::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM lParam) {
  OnListButtonPress(hwnd, lParam, false);
  return 0;
}

LRESULT CTabWnd::OnRButtonDown(HWND hwnd, UINT, WPARAM, LPARAM lParam) {
  OnListButtonPress(hwnd, lParam, true);
  return 0;
}

// ---- The tab list ---------------------------------------------------------------------------------

std::vector<std::pair<int, std::string>> CTabWnd::TabListItems(bool fullPath) const {
  std::vector<std::pair<int, std::string>> items;
  const int count = TabCount();
  std::vector<EditWindowEntry> list;
  if (fullPath) list = m_windows->List();
  for (int i = 0; i < count; ++i) {
    std::string text = TabTextAt(i);
    if (fullPath) {
      const EditWindowId window = TabWindowAt(i);
      for (const EditWindowEntry& e : list) {
        // A path is a menu text too: its "&" is doubled as the tabs' own texts are.
        if (e.hwnd == window && e.szFilePath[0]) text = TabText(e.szFilePath);
      }
    }
    // Each item pairs its tab index with its text, cut to kTextLimit bytes at a whole character.
    items.emplace_back(i, text.substr(0, platform::SjisWholePrefix(text, kTextLimit)));
  }
  const SharedSettings* s = m_windows->Settings();
  if (s && s->Common.bSortTabList) {
    // By the texts' bytes, equal texts in the tabs' order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
      // Ties on text fall back to the tab index.
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
  }
  return items;
}

void CTabWnd::TrackTabListMenu(int x, int y, bool fullPath) {
  if (!m_hWnd || TabCount() == 0) return;
  const std::vector<std::pair<int, std::string>> items = TabListItems(fullPath);
  const int current = static_cast<int>(platform::SendMessage(m_hwndTab, TCM_GETCURSEL, 0, 0));
  HMENU menu = CreatePopupMenu();
  for (const auto& [index, text] : items) {
    // Each item shows its tab's icon while the tabs show theirs; the current tab's is the choice
    // of the group, marked as a radio button is.
    platform::MenuIcon icon;
    const HICON image = ImageOfTab(index);
    const bool iconShown = image && platform::MenuIconOf(image, icon);
    const UINT flags =
        MF_STRING | MFT_RADIOCHECK | (index == current ? MF_CHECKED : 0) | (iconShown ? MF_OWNERDRAW : 0);
    // Item IDs start at kListMenuFirst, so the tab index is the ID less that.
    AppendMenu(menu, flags, static_cast<uintptr_t>(kListMenuFirst + index), text.c_str());
    if (iconShown) SetMenuItemIcon(menu, GetMenuItemCount(menu) - 1, icon);
  }
  RECT work{};
  if (GetMonitorRectsOfPoint(x, y, &work, nullptr)) {
    // The menu is kept from starting left of, or below, the work area of the monitor the point is
    // on.
    x = std::max(x, static_cast<int>(work.left));
    y = std::min(y, static_cast<int>(work.bottom));
  }
  const int chosen = static_cast<int>(platform::TrackPopupMenu(menu, TPM_RETURNCMD, x, y, 0, m_hWnd, nullptr));
  DestroyMenu(menu);
  // TPM_RETURNCMD gives 0 when nothing is chosen, which stays below kListMenuFirst.
  if (chosen >= kListMenuFirst) ShowHideWindow(TabWindowAt(chosen - kListMenuFirst), true);
}

// ---- Icons --------------------------------------------------------------------------------------

void CTabWnd::CreateImageList() {
  const SharedSettings* s = m_windows->Settings();
  m_images.clear();
  m_imageKinds.clear();
  m_bImages = s && s->Common.bDispTabIcon;
  if (m_bImages) {
    m_images.push_back(LoadIconFile(nullptr, kTabWndAppIconResource, "my_appicon.ico", true));
    m_images.push_back(LoadIconFile(nullptr, kGrepIconResource, "my_grepicon.ico", true));
    // Slots 0 and 1 hold the fixed application and grep icons; their empty kinds are placeholders,
    // since the extension search starts at 2.
    m_imageKinds = {"", ""};
  }
  if (m_hwndTab) {
    platform::SendMessage(m_hwndTab, TCM_SETIMAGELIST, m_images.size(), reinterpret_cast<LPARAM>(m_images.data()));
  }
}

int CTabWnd::GetImageIndex(const EditWindowEntry* entry) {
  if (!m_bImages) return -1;
  // A window without a path gets the grep icon if it is a grep window, and the application icon
  // otherwise.
  if (!entry || !entry->szFilePath[0]) return entry && entry->bGrepWindow ? kGrepImage : kAppImage;
  const std::string path(entry->szFilePath, strnlen(entry->szFilePath, kMaxPath - 1));
  const size_t dot = path.find_last_of("./");
  // Only a "." after the last "/" starts an extension: "a/b.txt" gives ".txt", and "d.v/file"
  // gives none.
  const std::string kind = dot != std::string::npos && path[dot] == '.' ? path.substr(dot) : std::string();
  const auto known = std::find(m_imageKinds.begin() + 2, m_imageKinds.end(), kind);
  if (known != m_imageKinds.end()) return static_cast<int>(known - m_imageKinds.begin());
  HICON icon = platform::FileTypeIcon(path, 16);
  // A type with no icon gets the application image and is not cached, so it is asked again next
  // time.
  if (!icon) return kAppImage;
  m_images.push_back(icon);
  m_imageKinds.push_back(kind);
  // The grown list is sent again, since the vector's storage may have moved.
  platform::SendMessage(m_hwndTab, TCM_SETIMAGELIST, m_images.size(), reinterpret_cast<LPARAM>(m_images.data()));
  return static_cast<int>(m_images.size()) - 1;
}
