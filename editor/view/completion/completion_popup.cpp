/*
 * Runs the completion popup window. Show gathers candidates through CCompletionCandidates, fills
 * the list box, places the window with PlaceCompletionPopup and shows it without activating it.
 * Hide, Select and InsertSelected work from there. m_nCurKouhoIdx is both the selection and the
 * shown state (-1 means hidden), and the pane's m_bHokan flag is set or cleared with it on each
 * show, hide and destroy. The pane forwards keys to HandleKey, and mouse choices arrive through
 * OnSelChange and OnDoubleClick. When CreateOnFirstShow stored an owner, the window itself is made
 * by the first Show that has a list to display.
 */
#include "editor/view/completion/completion_popup.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/ui/tip_wnd.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/completion/completion_placement.h"
#include "editor/view/pane/edit_view.h"
#include "platform/core/clock.h"
#include "platform/desktop/monitor.h"

using namespace platform;

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

void CCompletionPopup::RegisterTemplate() {
  // call_once registers the template a single time, however many popups call Create or from how
  // many threads.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
      b.ToolWindow();
      b.ListBox(kList).Width(24).Lines(8);
    });
  });
}

// Once this object is gone, the pane's flag must not still say a popup is shown.
CCompletionPopup::~CCompletionPopup() {
  if (m_pcEditView) m_pcEditView->m_bHokan = false;
}

bool CCompletionPopup::Create(HINSTANCE instance, HWND owner, CEditView* pane) {
  RegisterTemplate();
  m_pcEditView = pane;
  if (!DoModeless(instance, owner, kTemplate, 0, SW_HIDE)) return false;
  RECT rect{};
  GetWindowRect(m_hWnd, &rect);
  // The window's created size is the first remembered size; after that OnSize replaces it only
  // with sizes the user gives.
  m_size = SIZE{Width(rect), Height(rect)};
  return true;
}

// Only records what Create needs. Show calls Create with these values and clears the owner, so
// Create is attempted at most once.
void CCompletionPopup::CreateOnFirstShow(HINSTANCE instance, HWND owner, CEditView* pane) {
  m_instance = instance;
  m_owner = owner;
  m_pcEditView = pane;
}

void CCompletionPopup::SetPane(CEditView* pane) {
  // For the same pane nothing changes, and a shown list stays shown.
  if (pane == m_pcEditView) return;
  if (IsShown()) Hide();
  m_pcEditView = pane;
}

INT_PTR CCompletionPopup::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
  // The size grip lets the user resize the frameless popup, and OnSize keeps those sizes.
  CreateSizeGrip();
  return 0;
}

INT_PTR CCompletionPopup::OnSize(WPARAM wParam, LPARAM lParam) {
  // Only the user's sizes are kept: one shrunk to fit a screen edge is for that offer alone.
  if (!m_bPlacing && m_bInited && wParam != SIZE_MINIMIZED) {
    const int width = LOWORD(lParam);
    const int height = HIWORD(lParam);
    // A zero width or height is ignored, so a collapsed window never becomes the remembered size.
    if (width > 0 && height > 0) m_size = SIZE{width, height};
  }
  return CDialogBase::OnSize(wParam, lParam);
}

INT_PTR CCompletionPopup::OnDestroy() {
  // From here on the popup reads as hidden, and the pane's flag follows.
  m_nCurKouhoIdx = -1;
  if (m_pcEditView) m_pcEditView->m_bHokan = false;
  return CDialogBase::OnDestroy();
}

int CCompletionPopup::Show(POINT point, int charHeight, int charStep, std::string_view word,
                           std::string_view wordListPath, bool ignoreCase, bool documentWords, CMemory* single) {
  // Each Show starts over, dropping the candidates of any earlier word before the word list and
  // the document are read.
  m_candidates.Reset(word, ignoreCase);
  if (m_pcEditView) {
    m_candidates.AddWordList(m_pcEditView->m_cDicMgr, wordListPath);
    if (documentWords && m_pcEditView->m_pcEditDoc) {
      // The physical caret position lets the candidates skip the word being typed at the caret.
      m_candidates.AddDocumentWords(m_pcEditView->m_pcEditDoc->m_cDocLineMgr, m_pcEditView->m_nCaretPosY_PHY,
                                    m_pcEditView->m_nCaretPosX_PHY);
    }
  }
  const int count = m_candidates.Count();
  if (count == 0) {
    Hide();
    return 0;
  }
  // With a single-candidate output, one match is handed back instead of shown, and the list window
  // is neither touched nor made.
  if (count == 1 && single) {
    const std::string_view only = m_candidates.At(0);
    single->Assign(only.data(), static_cast<int>(only.size()));
    return 1;
  }
  // Made once: a popup that could not be made, or that went with its owner, stays away.
  if (!m_hWnd && m_owner) Create(m_instance, std::exchange(m_owner, nullptr), m_pcEditView);
  // Without a window the count is still returned, but IsShown stays false and m_bHokan is not set.
  if (!m_hWnd) return count;

  const HWND list = GetDlgItem(m_hWnd, kList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i) {
    // At gives a view without a terminator, so each candidate is copied into a std::string for its
    // NUL-terminated text.
    const std::string text(m_candidates.At(i));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }

  MONITORINFO monitor;
  RECT work{0, 0, 0, 0};
  const HMONITOR screen = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
  // The work area of the monitor nearest the word bounds the placement. It stays the empty
  // rectangle when that monitor's information cannot be read.
  if (screen && GetMonitorInfo(screen, &monitor)) work = monitor.rcWork;
  const RECT placed = PlaceCompletionPopup(point, charHeight, charStep, m_size, work);
  // m_bPlacing is set around MoveWindow only, because the WM_SIZE it sends arrives during the call
  // and OnSize must not keep this size.
  m_bPlacing = true;
  MoveWindow(m_hWnd, placed.left, placed.top, Width(placed), Height(placed), 1);
  m_bPlacing = false;
  const bool wasShown = IsShown();
  // The index is set before Select because Select returns early while IsShown, which reads this
  // index, is false.
  m_nCurKouhoIdx = 0;
  if (m_pcEditView) m_pcEditView->m_bHokan = true;
  // The pane keeps the focus: the list is shown, never activated.
  if (!wasShown) ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  Select(0);
  return count;
}

void CCompletionPopup::Hide() {
  m_nCurKouhoIdx = -1;
  if (m_hWnd) ShowWindow(m_hWnd, SW_HIDE);
  if (m_pcEditView) {
    m_pcEditView->m_bHokan = false;
    if (m_pcEditView->m_pcTipWnd) m_pcEditView->m_pcTipWnd->HideTip();
  }
}

int CCompletionPopup::Selection() const { return IsShown() ? m_nCurKouhoIdx : -1; }

std::string CCompletionPopup::CandidateAt(int index) const { return std::string(m_candidates.At(index)); }

void CCompletionPopup::Select(int index) {
  if (!IsShown()) return;
  // A move past either end stops there. With 5 candidates, Up from row 0 asks for -1 and stays at
  // 0, and Page Down by 7 from row 3 lands on 4.
  index = std::clamp(index, 0, std::max(m_candidates.Count() - 1, 0));
  m_nCurKouhoIdx = index;
  if (m_hWnd) SendDlgItemMessage(m_hWnd, kList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowTipForSelection();
}

void CCompletionPopup::ShowTipForSelection() {
  if (!m_pcEditView || !m_hWnd || !IsShown()) return;
  // The old tip goes first. The tip timer is started only when it reads 0, and it is stored as at
  // least 1 so a clock reading of 0 still counts as started.
  if (m_pcEditView->m_pcTipWnd) m_pcEditView->m_pcTipWnd->HideTip();
  // A new row asks for its own tip, however recently the last one showed.
  if (m_pcEditView->m_dwTipTimer == 0) m_pcEditView->m_dwTipTimer = std::max<uint32_t>(NowMs(), 1);
  const HWND list = GetDlgItem(m_hWnd, kList);
  RECT row{};
  RECT client{};
  // A tip is shown only when the row's rectangle is obtained and the row lies wholly inside the
  // list's client area; a row scrolled out of view gets none.
  if (!list || SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(m_nCurKouhoIdx), reinterpret_cast<LPARAM>(&row)) < 0 ||
      !GetClientRect(list, &client) || row.top < client.top || row.bottom > client.bottom) {
    return;
  }
  RECT popup{};
  RECT listOnScreen{};
  GetWindowRect(m_hWnd, &popup);
  GetWindowRect(list, &listOnScreen);
  const std::string word = CandidateAt(m_nCurKouhoIdx);
  // The tip is anchored at the popup's right edge, level with the row's top on screen (the list's
  // top plus the row's offset).
  m_pcEditView->ShowKeywordTipFor(popup.right, listOnScreen.top + row.top, word.c_str(), &popup);
}

bool CCompletionPopup::HandleKey(int virtualKey, bool shift, bool ctrl, bool alt) {
  if (!IsShown() || !m_pcEditView) return false;
  const CommonSettings& common = m_pcEditView->Common();
  const int count = m_candidates.Count();
  // Space moves the selection like Down, and Shift+Space like Up. With Ctrl or Alt held, Space
  // goes on to the pane.
  if (virtualKey == VK_SPACE) {
    if (shift && !ctrl && !alt) virtualKey = VK_UP;
    else if (!shift && !ctrl && !alt) virtualKey = VK_DOWN;
    else return false;
  }
  // Rows a page holds: the list's height in rows of the first.
  const auto pageRows = [&] {
    RECT row{};
    RECT client{};
    const HWND list = m_hWnd ? GetDlgItem(m_hWnd, kList) : nullptr;
    if (!list || SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) < 0 ||
        !GetClientRect(list, &client) || row.bottom <= row.top) {
      return 1;
    }
    // For example, a client area 160 high with rows 16 high holds 10 rows, so a page moves 9, one
    // fewer than fit.
    return std::max(1, (client.bottom - client.top) / (row.bottom - row.top) - 1);
  };
  switch (virtualKey) {
    case VK_RETURN:
    case VK_TAB:
    case VK_RIGHT: {
      // Each accept key inserts only when its common setting is on; otherwise it goes on to the
      // pane as an ordinary key.
      const int32_t accepts = virtualKey == VK_RETURN ? common.bHokanKey_RETURN
                              : virtualKey == VK_TAB  ? common.bHokanKey_TAB
                                                      : common.bHokanKey_RIGHT;
      if (!accepts) return false;
      InsertSelected();
      return true;
    }
    case VK_ESCAPE:
    case VK_LEFT:
      // Completion ends; the key still does what it does in the pane.
      m_pcEditView->EndCompletion();
      Hide();
      return false;
    case VK_UP:
      Select(m_nCurKouhoIdx - 1);
      return true;
    case VK_DOWN:
      Select(m_nCurKouhoIdx + 1);
      return true;
    case VK_HOME:
      Select(0);
      return true;
    case VK_END:
      // With an empty list count - 1 is -1, which Select clamps to 0.
      Select(count - 1);
      return true;
    case VK_PRIOR:
      Select(m_nCurKouhoIdx - pageRows());
      return true;
    case VK_NEXT:
      Select(m_nCurKouhoIdx + pageRows());
      return true;
    default:
      return false;
  }
}

void CCompletionPopup::InsertSelected() {
  if (!IsShown() || !m_pcEditView) return;
  // The text and pane are taken first. The popup is hidden and completion ended before the
  // replacement, so a RefreshCompletion during the edit would return at once.
  const std::string text = CandidateAt(m_nCurKouhoIdx);
  CEditView* pane = m_pcEditView;
  Hide();
  pane->EndCompletion();
  pane->ReplaceWordBeforeCaret(text);
}

INT_PTR CCompletionPopup::OnButtonClicked(int wID) {
  if (wID == IDOK) {
    InsertSelected();
    return 1;
  }
  // Cancel only hides the popup; unlike Escape in HandleKey, it leaves the pane's completion mode
  // on.
  if (wID == IDCANCEL) {
    Hide();
    return 1;
  }
  return CDialogBase::OnButtonClicked(wID);
}

INT_PTR CCompletionPopup::OnDoubleClick(int wID) {
  if (wID != kList) return 0;
  const auto chosen = static_cast<int>(SendDlgItemMessage(m_hWnd, kList, LB_GETCURSEL, 0, 0));
  // The clicked row becomes the selection, capped at the last candidate, and a failed LB_GETCURSEL
  // (-1) keeps the current selection.
  if (chosen >= 0 && IsShown()) m_nCurKouhoIdx = std::min(chosen, m_candidates.Count() - 1);
  InsertSelected();
  return 1;
}

INT_PTR CCompletionPopup::OnSelChange(HWND, int wID) {
  if (wID != kList || !IsShown()) return 0;
  const auto chosen = static_cast<int>(SendDlgItemMessage(m_hWnd, kList, LB_GETCURSEL, 0, 0));
  // Rows outside the gathered range are ignored. The index is set directly rather than through
  // Select, so no LB_SETCURSEL goes back to the list.
  if (chosen >= 0 && chosen < m_candidates.Count()) {
    m_nCurKouhoIdx = chosen;
    ShowTipForSelection();
  }
  return 1;
}
