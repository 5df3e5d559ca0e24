// The pane's life and window: construction, the windowless core's image, the pane window with its
// children, the message table, focus, sizing and the document's pane port.
#include "editor/view/pane/edit_view.h"

#include <algorithm>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/tip_wnd.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/edit_window.h"
#include "editor/view/pane/split_box_wnd.h"
#include "platform/input/caret.h"
#include "platform/core/clock.h"
#include "platform/paint/dc_text.h"
#include "platform/core/first_frame_mark.h"
#include "platform/desktop/desktop.h"
#include "platform/window/ime_composition.h"
#include "platform/input/ime_query.h"
#include "platform/input/input_method.h"
#include "platform/input/key_state.h"
#include "platform/window/scroll_bar.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/timer.h"
#include "platform/input/wheel_scroll.h"
#include "platform/window/window_dc.h"

namespace {

// Every pane's Create registers this class, and the name is also used as the window title.
constexpr char kClassName[] = "EditorClient";
// The mouse rests this long before the keyword tip shows.
constexpr DWORD kTipDelayMs = 300;

// The pane whose window is being made: its procedure meets WM_CREATE before CreateWindowEx returns.
CEditView* g_creatingPane = nullptr;

// The pane pointer lives in the window's single extra slot (cbWndExtra is sizeof(LONG_PTR)). It is
// set on WM_CREATE and zeroed on WM_DESTROY, so this returns null outside that span.
CEditView* PaneOf(HWND hwnd) { return reinterpret_cast<CEditView*>(platform::GetWindowLongPtr(hwnd, 0)); }

void EditViewTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  // Ticks for a window whose slot no longer holds a pane are ignored.
  if (CEditView* pane = PaneOf(hwnd)) pane->OnTimer();
}

// What the timer does (the keyword tip, a drag's scrolling) follows the user's input: it rests
// once the tip's delay has passed with no input, so that an idle window is not woken 32 times a
// second for each of its panes.
bool StartPaneTimer(HWND hwnd) {
  // Covers the tip's delay plus three more periods, so the tip can still fire before the timer
  // rests. Integer division rounds down: with a 25 ms interval this gives 300 / 25 + 3 = 15
  // periods.
  constexpr UINT kQuietPeriods = kTipDelayMs / CEditView::kTimerInterval + 3;
  // False when the platform timer cannot be set; Create warns about it, while OnTimer ignores the
  // result.
  return platform::SetInputTimer(hwnd, CEditView::kTimerId, CEditView::kTimerInterval, EditViewTimerProc,
                                 kQuietPeriods) != 0;
}

}  // namespace

// What the input method asks of the pane window: the caret's cell, the pane's font, the text around
// the caret for reconversion, and the text colours for its preedit.
class PaneImeQueries final : public platform::ImeQueryProvider {
 public:
  explicit PaneImeQueries(CEditView& view) : m_view(view) {}
  RECT ImeCaretRect() override { return m_view.ImeCompositionRect(); }
  const platform::Font* ImeFont() override { return m_view.GetFontFor(false, false); }
  platform::ImeReconversion ImeReconversionText() override {
    CEditView::ReconvertText text = m_view.HandleReconvertString();
    // The reconversion target's start and length pass through exactly as HandleReconvertString
    // computed them.
    return platform::ImeReconversion{std::move(text.text), text.targetStart, text.targetLength};
  }
  platform::TextColors ImePreeditColors() override {
    // The preedit uses colour entry 0's text and background colours.
    const ColorItem& text = m_view.ColorOf(0);
    return platform::TextColors{text.colText, text.colBack, true};
  }

 private:
  CEditView& m_view;
};

namespace {

// The desktop's wheel setting.
class NoWheel : public IWheelSettings {
 public:
  // Passes on the desktop setting unchanged, including an empty optional.
  std::optional<int> WheelScrollLines() const override { return platform::WheelScrollLines(); }
};
NoWheel g_noWheel;
IWheelSettings* g_wheel = &g_noWheel;

}  // namespace

IWheelSettings* GetWheelSettings() { return g_wheel; }
// Null restores the desktop default, so GetWheelSettings never returns null.
void SetWheelSettings(IWheelSettings* s) { g_wheel = s ? s : &g_noWheel; }

// ---- Life ----------------------------------------------------------------------------------------

CEditView::CEditView() {
  CShareData* share = CShareData::GetInstance();
  // Without shared data the pane starts with none; AttachDocument may later supply the document's.
  m_pShareData = share ? share->GetShareData() : nullptr;
  m_hdcView = std::make_unique<platform::MemDC>();
  // Without the library, search hits and keywords of regular expressions are simply not shown.
  m_CurRegexp.Load();
  // Fonts and geometry exist before any window does, so the pane has metrics from the start;
  // AttachDocument and Create compute them again.
  CreateFonts();
  RecalcGeometry();
  // The tip delay counts from construction until input restarts it.
  m_dwTipTimer = platform::NowMs();
  m_cUnderLine.Bind(this);
  m_cHistory.SetMaxCount(kHistoryMax);
}

CEditView::~CEditView() {
  // The window goes first, so WM_DESTROY runs while the members it touches still exist. The tip
  // and split boxes follow, and the font and bitmap are deselected from the memory DC before it is
  // freed.
  if (m_hWnd) platform::DestroyWindow(m_hWnd);
  m_pcTipWnd.reset();
  m_pcsbwVSplitBox.reset();
  m_pcsbwHSplitBox.reset();
  if (m_hdcView) {
    platform::SelectFont(m_hdcView.get(), nullptr);
    m_hdcView->SelectBitmap(nullptr);
  }
}

void CEditView::AttachDocument(CEditDoc* pcEditDoc, int nMyIndex) {
  m_pcEditDoc = pcEditDoc;
  m_nMyIndex = nMyIndex;
  // The document's shared record, when it has one, replaces the one found at construction.
  if (pcEditDoc && pcEditDoc->m_pShareData) m_pShareData = pcEditDoc->m_pShareData;
  // Each attach makes a fresh highlighter bound to the document's type, so nothing is kept from a
  // previous document.
  m_pRegexKeyword = std::make_unique<CRegexHighlighter>();
  m_pRegexKeyword->BindType(&Type());
  CreateFonts();
  UpdateCharMetrics();
  m_cUnderLine.Bind(this);
}

void CEditView::SetClientSize(int width, int height) {
  ResizeImage(width, height);
  RecalcGeometry();
  RepaintAll();
}

// Returns 1 once the pane window exists and 0 when it cannot be made. Failures of the child
// windows do not fail the call; CDocViews treats a 0 from pane 0 as fatal.
int CEditView::Create(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc, int nMyIndex, bool bShow) {
  m_hInstance = hInstance;
  m_hwndParent = hwndParent;
  AttachDocument(pcEditDoc, nMyIndex);

  WNDCLASSEX wc;
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK reach the pane.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = EditViewWindowProc;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hInstance = hInstance;
  wc.hIcon = platform::LoadIcon(nullptr, IDI_APPLICATION);
  wc.hIconSm = wc.hIcon;
  wc.lpszClassName = kClassName;
  platform::RegisterClassEx(&wc);  // 0 once the class exists: harmless

  // Hidden unless asked: the splitter shows the panes a split needs.
  const DWORD style = WS_CHILD | WS_CLIPCHILDREN | (bShow ? WS_VISIBLE : 0);
  g_creatingPane = this;
  const HWND hwnd = platform::CreateWindowEx(0, kClassName, kClassName, style, CW_USEDEFAULT, CW_USEDEFAULT,
                                             CW_USEDEFAULT, CW_USEDEFAULT, hwndParent, nullptr, hInstance, this);
  // Cleared straight away so that WM_CREATE for another window cannot pick up this pane.
  g_creatingPane = nullptr;
  if (!hwnd) {
    // A null m_hWnd is what ShowSplitBoxes, HandleSize and DispatchMessage treat as having no
    // window.
    m_hWnd = nullptr;
    return 0;
  }
  m_hWnd = hwnd;
  // Typed Japanese reaches the pane through the input method, which asks the pane where and how.
  platform::EnableInputMethod(m_hWnd, true);
  // The pane owns the provider, which has to last as long as the window's input method uses it.
  m_pImeQueries = std::make_unique<PaneImeQueries>(*this);
  platform::SetImeQueryProvider(m_hWnd, m_pImeQueries.get());
  RegisterDropTarget();

  m_pcTipWnd = std::make_unique<CTipWnd>();
  m_pcTipWnd->Create(hInstance, m_hWnd);
  m_pcsbwVSplitBox = std::make_unique<CSplitBoxWnd>();
  m_pcsbwVSplitBox->Create(hInstance, m_hWnd, 1);
  m_pcsbwHSplitBox = std::make_unique<CSplitBoxWnd>();
  m_pcsbwHSplitBox->Create(hInstance, m_hWnd, 0);
  m_hwndVScrollBar = platform::CreateWindowEx(0, "SCROLLBAR", nullptr, WS_VISIBLE | WS_CHILD | SBS_VERT, 0, 0, 0, 0,
                                              m_hWnd, nullptr, hInstance, nullptr);
  // The horizontal bar is made only when the common setting asks for it; PlaceChildWindows skips
  // it while it is null.
  if (Common().bScrollBarHorz) {
    m_hwndHScrollBar = platform::CreateWindowEx(0, "SCROLLBAR", nullptr, WS_VISIBLE | WS_CHILD | SBS_HORZ, 0, 0, 0, 0,
                                                m_hWnd, nullptr, hInstance, nullptr);
  }
  CreateCornerBox(Common().nFUNCKEYWND_Place == 0);

  // Metrics are recomputed once the window and its children exist.
  UpdateCharMetrics();
  if (bShow) platform::ShowWindow(m_hWnd, SW_SHOW);
  RepaintAll();

  // A failed timer is not fatal: after the warning the pane works without the keyword tip or drag
  // scrolling.
  if (!StartPaneTimer(m_hWnd)) {
    ShowMessageBox(
        m_hWnd, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, "tovara", "%s",
        "CEditView::Create()\nタイマーが起動できません。\nシステムリソースが不足しているのかもしれません。"_sj);
  }
  m_cUnderLine.Bind(this);
  return 1;
}

void CEditView::CreateCornerBox(bool bSizeGrip) {
  // Any existing corner box is replaced: a size-grip scrollbar when asked, otherwise a blank
  // static that fills the corner between the bars.
  if (m_hwndSizeBox) platform::DestroyWindow(m_hwndSizeBox);
  m_bSizeBoxIsGrip = bSizeGrip;
  m_hwndSizeBox =
      bSizeGrip ? platform::CreateWindowEx(0, "SCROLLBAR", nullptr, WS_VISIBLE | WS_CHILD | SBS_SIZEBOX | SBS_SIZEGRIP,
                                           0, 0, 0, 0, m_hWnd, nullptr, m_hInstance, nullptr)
                : platform::CreateWindowEx(0, "STATIC", "", WS_VISIBLE | WS_CHILD, 0, 0, 0, 0, m_hWnd, nullptr,
                                           m_hInstance, nullptr);
}

void CEditView::ShowSplitBoxes(bool bVertical, bool bHorizontal, bool bSizeGrip) {
  // Split boxes are made on demand and destroyed when not wanted; the corner box is always remade,
  // then the children are laid out again at the last client size.
  if (!m_hWnd) return;
  if (bVertical && !m_pcsbwVSplitBox) {
    m_pcsbwVSplitBox = std::make_unique<CSplitBoxWnd>();
    m_pcsbwVSplitBox->Create(m_hInstance, m_hWnd, 1);
  } else if (!bVertical) {
    m_pcsbwVSplitBox.reset();
  }
  if (bHorizontal && !m_pcsbwHSplitBox) {
    m_pcsbwHSplitBox = std::make_unique<CSplitBoxWnd>();
    m_pcsbwHSplitBox->Create(m_hInstance, m_hWnd, 0);
  } else if (!bHorizontal) {
    m_pcsbwHSplitBox.reset();
  }
  CreateCornerBox(bSizeGrip);
  if (m_hwndSizeBox) platform::ShowWindow(m_hwndSizeBox, SW_SHOW);
  HandleSize(m_nClientWidth, m_nClientHeight);
}

// ---- Messages ------------------------------------------------------------------------------------

LRESULT CEditView::EditViewWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CEditView* pane = PaneOf(hwnd);
  // WM_CREATE arrives before the slot holds the pane; any other message for a window without a
  // pane goes to the default procedure.
  if (!pane && uMsg == WM_CREATE) pane = g_creatingPane;
  if (!pane) return platform::DefWindowProc(hwnd, uMsg, wParam, lParam);
  if (uMsg == WM_COMMAND) {
    // Commands of the pane's children belong to the splitter and the edit window above it.
    platform::SendMessage(pane->m_hwndParent, WM_COMMAND, wParam, lParam);
    // After forwarding the command, the default procedure still sees it.
    return platform::DefWindowProc(hwnd, uMsg, wParam, lParam);
  }
  return pane->DispatchEvent(hwnd, uMsg, wParam, lParam);
}

void CEditView::ActivateFromInput() {
  // Focus goes through the edit window when there is one; the document is told this pane is active
  // only if it is not already.
  if (m_pEditWnd) {
    m_pEditWnd->TakeFocus();
  } else if (m_hWnd) {
    platform::SetFocus(m_hWnd);
  }
  if (m_pcEditDoc && !IsActivePane()) m_pcEditDoc->SetActivePane(m_nMyIndex);
}

LRESULT CEditView::DispatchEvent(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The signed 16-bit casts keep positions left of or above the pane negative, as happens while a
  // drag is held outside it.
  const int x = static_cast<int16_t>(LOWORD(lParam));
  const int y = static_cast<int16_t>(HIWORD(lParam));
  switch (uMsg) {
    case WM_CREATE:
      platform::SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(this));
      m_hWnd = hwnd;
      return 0;
    case WM_DESTROY:
      // Teardown runs in order. The timer stops so no tick reaches a half-torn pane, the drop
      // target is revoked, and child windows are destroyed with their handles cleared. Last, the
      // slot is zeroed so later messages fall to DefWindowProc.
      platform::KillTimer(hwnd, kTimerId);
      RevokeDropTarget();
      for (HWND* child : {&m_hwndVScrollBar, &m_hwndHScrollBar, &m_hwndSizeBox}) {
        if (*child) platform::DestroyWindow(*child);
        *child = nullptr;
      }
      m_pcsbwVSplitBox.reset();
      m_pcsbwHSplitBox.reset();
      platform::SetWindowLongPtr(hwnd, 0, 0);
      m_hWnd = nullptr;
      return 0;
    case WM_SIZE:
      HandleSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SETFOCUS:
      HandleSetFocus();
      // Gaining focus refreshes the document's caption as well.
      if (m_pcEditDoc) m_pcEditDoc->UpdateCaption(false);
      return 0;
    case WM_KILLFOCUS:
      HandleKillFocus();
      return 0;
    case WM_PAINT: {
      // The window shows the pane's image: painting the part into it is all a paint needs.
      PAINTSTRUCT ps;
      platform::BeginPaint(hwnd, &ps);
      PaintView(GetViewDC(), &ps.rcPaint);
      platform::EndPaint(hwnd, &ps);
      // The start-up benchmark's moment; nothing without its variable.
      platform::MarkFirstFramePainted();
      return 0;
    }
    case WM_CLOSE:
      platform::DestroyWindow(hwnd);
      return 0;
    case WM_KEYUP:
      // Releasing a key resets m_nLastCommand, which ends the current run of that command.
      m_nLastCommand = 0;
      return 0;
    case WM_SYSKEYUP:
      m_nLastCommand = 0;
      // System key releases still reach DefWindowProc, so releasing Alt keeps activating the menu.
      return platform::DefWindowProc(hwnd, uMsg, wParam, lParam);
    case WM_CHAR:
      RunCommand(cmd::kChar, true, static_cast<LPARAM>(wParam), 0, 0, 0);
      return 0;
    case WM_IME_CHAR:
      // In insert mode the whole result string came with WM_IME_COMPOSITION.
      if (!IsInsertMode()) RunCommand(cmd::kCharIme, true, static_cast<LPARAM>(wParam), 0, 0, 0);
      return 0;
    case WM_IME_COMPOSITION:
      // Only the finished result string is inserted; composition updates go on to DefWindowProc.
      if (IsInsertMode() && (lParam & GCS_RESULTSTR)) {
        const std::string text = platform::ImeResultString(hwnd);
        if (!text.empty()) {
          RunCommand(cmd::kInsText, true, reinterpret_cast<LPARAM>(text.c_str()), static_cast<LPARAM>(text.size()), 1,
                     0);
        }
      }
      return platform::DefWindowProc(hwnd, uMsg, wParam, lParam);
    case WM_IME_REQUEST:
      // The text around the caret is served through the pane's query provider; what comes here is
      // the input method replacing part of it.
      if (wParam == IMR_CONFIRMRECONVERTSTRING) HandleConfirmReconvert(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      if (m_pEditWnd) m_pEditWnd->TakeFocus();
      const HWND bar = reinterpret_cast<HWND>(lParam);
      // The 16-bit position in wParam is replaced by the 32-bit track position when the bar
      // reports one, so long documents are not cut at 65535.
      int pos = static_cast<int16_t>(HIWORD(wParam));
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      if (bar && platform::GetScrollInfo(bar, SB_CTL, &info)) pos = info.nTrackPos;
      // GetKeyState is negative while Shift is down; holding Shift stops the caret from following
      // the scroll.
      const bool follow = platform::GetKeyState(VK_SHIFT) >= 0;
      if (uMsg == WM_VSCROLL) {
        const int before = m_nViewTopLine;
        OnVScrollBar(LOWORD(wParam), pos * m_nVScrollRate);
        // The caret follows by the distance actually scrolled: a top line going from 10 to 25
        // follows by 15.
        if (follow && m_nViewTopLine != before) FollowVertically(m_nViewTopLine - before);
      } else {
        const int before = m_nViewLeftCol;
        OnHScrollBar(LOWORD(wParam), pos);
        if (follow && m_nViewLeftCol != before) FollowHorizontally(m_nViewLeftCol - before);
      }
      // Scrolling a pane also makes it the active pane.
      if (m_pcEditDoc && !IsActivePane()) m_pcEditDoc->SetActivePane(m_nMyIndex);
      return 0;
    }
    case WM_MOUSEMOVE:
      HandleMouseMove(wParam, x, y);
      return 0;
    case WM_LBUTTONDOWN:
      // The pane is activated before the click is handled, so the click acts on the active pane.
      ActivateFromInput();
      HandleLButtonDown(wParam, x, y);
      return 0;
    case WM_LBUTTONUP:
      HandleLButtonUp(wParam, x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      HandleLButtonDblClk(wParam, x, y);
      return 0;
    case WM_RBUTTONUP:
      HandleRButtonUp(wParam, x, y);
      return 0;
    case WM_RBUTTONDBLCLK:
      if (m_pEditWnd) m_pEditWnd->TakeFocus();
      return 0;
    case WM_MBUTTONDOWN:
      HandleMButtonDown(wParam, x, y);
      return 0;
    case WM_XBUTTONDOWN:
      if (HIWORD(wParam) == XBUTTON1) HandleXButton1Down(LOWORD(wParam), x, y);
      if (HIWORD(wParam) == XBUTTON2) HandleXButton2Down(LOWORD(wParam), x, y);
      // TRUE is returned after the X buttons, as Windows expects for this message.
      return 1;
    case WM_MOUSEWHEEL:
      HandleMouseWheel(wParam);
      return 0;
    case WM_ENTERMENULOOP:
      // Entering a menu restarts the tip delay, hides the tip and completion, and OnTimer checks
      // m_bInMenuLoop to stay quiet.
      m_bInMenuLoop = true;
      m_dwTipTimer = platform::NowMs();
      if (m_pcTipWnd) m_pcTipWnd->HideTip();
      HideCompletion();
      return 0;
    case WM_EXITMENULOOP:
      m_bInMenuLoop = false;
      return 0;
    case MYWM_DOSPLIT:
      // Split requests are answered by the parent splitter.
      return platform::SendMessage(m_hwndParent, uMsg, wParam, lParam);
    case MYWM_SETACTIVEPANE:
      // The document learns first; the index is then posted to the parent, which handles it after
      // this message returns.
      if (m_pcEditDoc) m_pcEditDoc->SetActivePane(m_nMyIndex);
      platform::PostMessage(m_hwndParent, MYWM_SETACTIVEPANE, static_cast<WPARAM>(m_nMyIndex), 0);
      return 0;
    default:
      return platform::DefWindowProc(hwnd, uMsg, wParam, lParam);
  }
}

void CEditView::OnTimer() {
  // Nothing happens while this pane is the source of a drag.
  if (m_bDragSource) return;
  if (m_bBeginSelect) {
    // A drag held outside the pane keeps the selection growing and the text scrolling, with no
    // input to keep the timer awake.
    if (m_hWnd) StartPaneTimer(m_hWnd);
    // While selecting, the timer keeps itself alive, and with the mouse outside the last mouse
    // position is replayed so the selection grows and the text scrolls.
    if (m_hWnd && !IsMouseInPane()) HandleMouseMove(0, m_ptMouseRollPos.x, m_ptMouseRollPos.y);
    return;
  }
  // No tip appears without keyword help for the type, without a caret, inside a menu, after a tip
  // has already been shown (m_dwTipTimer is 0), or with the mouse outside the pane.
  if (!Type().bUseKeyWordHelp || m_nCaretWidth <= 0 || m_bInMenuLoop || m_dwTipTimer == 0 || !IsMouseInPane()) return;
  // With the timer at 1000, a check at 1300 still waits (300 is not over 300), while one at 1301
  // goes on. Unsigned subtraction stays right across a wrap of the clock.
  if (platform::NowMs() - m_dwTipTimer <= kTipDelayMs) return;
  CMemory word;
  // Only a word from the selection's first line that LookUpKeyword accepts shows a tip.
  if (!m_pcTipWnd || !GetSelectedFirstLine(&word) || !LookUpKeyword(word.GetPtr(), word.GetLength())) return;
  POINT mouse{};
  platform::GetCursorPos(&mouse);
  m_pcTipWnd->m_cKey.AssignFrom(m_cTipWord);
  m_pcTipWnd->m_KeyWasHit = 1;
  // The tip is placed one character height below the mouse.
  m_pcTipWnd->ShowTip(mouse.x, mouse.y + m_nCharHeight, m_cTipText.GetPtr(), nullptr);
  // Zero marks the tip as shown until input restarts the timer, and the mouse position is kept.
  m_dwTipTimer = 0;
  m_poTipCurPos = mouse;
}

// ---- Size and focus ------------------------------------------------------------------------------

void CEditView::PlaceChildWindows(int width, int height) {
  // The vertical bar runs down the right edge and the horizontal bar along the bottom. Each is
  // shortened by its split box at the start and by the corner box where they meet. For example,
  // width 500 with a 17-pixel bar puts the vertical bar at x 483; the max(0, ...) keeps sizes
  // non-negative in tiny panes.
  const int barWidth = platform::GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = platform::GetSystemMetrics(SM_CYHSCROLL);
  const int right = width - barWidth;
  const int bottom = height - barHeight;
  int vTop = 0;
  if (m_pcsbwVSplitBox && m_pcsbwVSplitBox->GetHwnd()) {
    platform::MoveWindow(m_pcsbwVSplitBox->GetHwnd(), right, 0, barWidth, kSplitBoxSize, 1);
    vTop = kSplitBoxSize;
  }
  if (m_hwndVScrollBar) platform::MoveWindow(m_hwndVScrollBar, right, vTop, barWidth, std::max(0, bottom - vTop), 1);
  int hLeft = 0;
  if (m_pcsbwHSplitBox && m_pcsbwHSplitBox->GetHwnd()) {
    platform::MoveWindow(m_pcsbwHSplitBox->GetHwnd(), 0, bottom, kSplitBoxSize, barHeight, 1);
    hLeft = kSplitBoxSize;
  }
  if (m_hwndHScrollBar) platform::MoveWindow(m_hwndHScrollBar, hLeft, bottom, std::max(0, right - hLeft), barHeight, 1);
  if (m_hwndSizeBox) platform::MoveWindow(m_hwndSizeBox, right, bottom, barWidth, barHeight, 1);
}

void CEditView::HandleSize(int nWidth, int nHeight) {
  // A 0 by 0 size is skipped, so the image and layout keep their last size. The order then
  // matters: the image, the children, the geometry, the bars, and finally the paint.
  if (!m_hWnd || (nWidth == 0 && nHeight == 0)) return;
  ResizeImage(nWidth, nHeight);
  PlaceChildWindows(nWidth, nHeight);
  RecalcGeometry();
  UpdateScrollBars();
  RepaintAll();
}

void CEditView::HandleSetFocus() {
  int column = m_nCaretPosX;
  int line = m_nCaretPosY;
  // The stored caret is checked against the document, and when ClampPositionToEnd returns true the
  // cursor is placed at the position it yields before the caret is drawn.
  if (m_pcEditDoc && ClampPositionToEnd(&column, &line)) PlaceCursor(column, line, false, 20);
  UpdateCaret();
  SetImeCompositionFont();
  m_bRedrawRuler = true;
  RepaintRulerNow();
  m_bFocused = true;
  DrawBracketHighlight(true);
}

void CEditView::HandleKillFocus() {
  DrawBracketHighlight(false);
  m_bFocused = false;
  // The system caret exists only while m_nCaretWidth is above 0, so it is destroyed only then.
  if (m_hWnd && m_nCaretWidth > 0) platform::DestroyCaret();
  m_nCaretWidth = 0;
  m_bCaretShowFlag = false;
  m_bRedrawRuler = true;
  RepaintRulerNow();
  m_dwTipTimer = platform::NowMs();
  if (m_pcTipWnd) m_pcTipWnd->HideTip();
  HideCompletion();
}

// With no document, the pane counts as being in insert mode.
bool CEditView::IsInsertMode() const { return m_pcEditDoc ? m_pcEditDoc->m_bInsMode : true; }

void CEditView::SetInsertMode(bool insert) {
  if (m_pcEditDoc) m_pcEditDoc->m_bInsMode = insert;
}

// ---- The document's pane port --------------------------------------------------------------------

LRESULT CEditView::DispatchMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window means the pane's own.
  return DispatchEvent(window ? window : m_hWnd, message, wParam, lParam);
}

LRESULT CEditView::RunCommand(int command) { return RunCommand(command, true, 0, 0, 0, 0); }

void CEditView::ResetForNewText() {
  // New text starts at the newest history entry, with no selection and the caret at 0,0.
  m_cHistory.MoveToNewest();
  ClearSelection(false);
  UpdateFonts();
  PlaceCursor(0, 0, true, 20);
  m_nCaretPosX_Prev = 0;
}

// Unlike HandleKillFocus, this leaves m_bFocused, the ruler and the tip alone, and hides the
// underline instead.
void CEditView::OnFocusLost() {
  DrawBracketHighlight(false);
  if (m_hWnd && m_nCaretWidth > 0) platform::DestroyCaret();
  m_nCaretWidth = 0;
  m_bCaretShowFlag = false;
  m_cUnderLine.Hide(true);
}

void CEditView::OnFocusGained() {
  if (m_hWnd) platform::SetFocus(m_hWnd);
  RepaintAll();
}

void CEditView::Redraw() { RepaintAll(); }

void CEditView::Invalidate() { InvalidateClient(nullptr); }

void CEditView::RecreateFonts() { UpdateFonts(); }

POINT CEditView::Caret() const { return POINT{m_nCaretPosX, m_nCaretPosY}; }

void CEditView::SetViewTopLeft(int topLine, int leftColumn) {
  // Negative values are clamped to 0, with no upper bound applied here.
  m_nViewTopLine = std::max(0, topLine);
  m_nViewLeftCol = std::max(0, leftColumn);
  UpdateScrollBars();
  InvalidateClient(nullptr);
}

void CEditView::PlaceCaret(POINT position) {
  PlaceCursor(position.x, position.y, true, 20);
  // m_nCaretPosX_Prev takes the column the caret actually landed on.
  m_nCaretPosX_Prev = m_nCaretPosX;
}

PaneMarks CEditView::GetMarks() const {
  PaneMarks marks;
  marks.caret = Caret();
  // The ranges are stored in pairs: entries 0 and 1 are m_sSelect's from and to, 2 and 3 are
  // m_sSelectBgn's, and 4 and 5 are m_sSelectOld's, each with the column as x and the line as y.
  const SelectRange* ranges[3] = {&m_sSelect, &m_sSelectBgn, &m_sSelectOld};
  for (size_t i = 0; i < 3; ++i) {
    marks.ranges[2 * i] = POINT{ranges[i]->nColumnFrom, ranges[i]->nLineFrom};
    marks.ranges[2 * i + 1] = POINT{ranges[i]->nColumnTo, ranges[i]->nLineTo};
  }
  return marks;
}

void CEditView::RestoreMarks(const PaneMarks& marks) {
  PlaceCaret(marks.caret);
  SelectRange* ranges[3] = {&m_sSelect, &m_sSelectBgn, &m_sSelectOld};
  for (size_t i = 0; i < 3; ++i) {
    const POINT from = marks.ranges[2 * i];
    const POINT to = marks.ranges[2 * i + 1];
    // A pair whose from line is negative is skipped, and that range keeps its current value.
    if (from.y < 0) continue;
    *ranges[i] = SelectRange{from.y, from.x, to.y, to.x};
  }
}
