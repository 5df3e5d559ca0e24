// A scroll-bar control is a QScrollBar whose value always shows the position the program set: the
// toolkit's own moves are taken back and told to the parent instead, as the program expects to
// move the bar itself.
#include "platform/window/scroll_bar.h"

#include <QScrollBar>
#include <algorithm>
#include <memory>

#include "platform/window/window_qt.h"

namespace platform {
namespace {

// Keeps the range, page and position itself; the QScrollBar only mirrors them through show(), so
// they are what GetScrollInfo reports.
class ScrollBarControl final : public ChildWindow {
 public:
  ScrollBarControl(Window& parent, QScrollBar* bar, int id, bool vertical)
      : ChildWindow(parent, bar, id), m_bar(bar), m_vertical(vertical) {
    // With tracking off, a drag moves only the slider position and leaves the value where show()
    // put it.
    m_bar->setTracking(false);
    QObject::connect(m_bar, &QAbstractSlider::actionTriggered, m_bar, [this](int action) { act(action); });
    QObject::connect(m_bar, &QAbstractSlider::sliderMoved, m_bar, [this](int place) { track(place); });
    QObject::connect(m_bar, &QAbstractSlider::sliderReleased, m_bar, [this] { released(); });
    show();
  }

  // Example: range 0..99 with page 10 gives size 100, so the page stays 10, lastPos is 90, and a
  // position of 95 becomes 90. An nMax below nMin is raised to nMin.
  void set(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
      m_min = info.nMin;
      m_max = std::max(info.nMax, info.nMin);
    }
    if (info.fMask & SIF_PAGE) m_page = info.nPage;
    if (info.fMask & SIF_POS) m_pos = info.nPos;
    // In long long because nMax - nMin + 1 can exceed int when the range spans the whole int
    // range.
    const long long size = static_cast<long long>(m_max) - m_min + 1;
    m_page = static_cast<UINT>(std::min<long long>(m_page, size));
    m_pos = std::clamp(m_pos, m_min, lastPos());
    show();
  }

  void get(SCROLLINFO* info) const {
    if (info->fMask & SIF_RANGE) {
      info->nMin = m_min;
      info->nMax = m_max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = m_page;
    if (info->fMask & SIF_POS) info->nPos = m_pos;
    // During a drag this is the thumb's place, which the value does not follow; otherwise it is
    // the position.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_dragging ? m_bar->sliderPosition() : m_pos;
  }

  int pos() const { return m_pos; }

 private:
  int lastPos() const {
    // An empty page counts as 1, so lastPos is m_max: range 0..99 with page 0 gives 99, and with
    // page 10 gives 90.
    return static_cast<int>(std::max<long long>(m_min, static_cast<long long>(m_max) - std::max<long long>(m_page, 1) + 1));
  }

  // The bar as the program set it.
  void show() {
    // Blocks the bar's signals so that these sets are not taken for the user's moves and sent on
    // to the parent.
    const QSignalBlocker quiet(m_bar);
    m_bar->setRange(m_min, lastPos());
    // nPage is unsigned and can exceed what the toolkit's int page step holds, so it is capped at
    // the int maximum.
    m_bar->setPageStep(static_cast<int>(std::min<UINT>(m_page, 0x7FFFFFFF)));
    m_bar->setSingleStep(1);
    m_bar->setValue(m_pos);
    m_bar->setSliderPosition(m_pos);
  }

  void notify(WORD code, int place) {
    // Only the low 16 bits of the place fit beside the code; the full value is read through
    // nTrackPos.
    const WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(place));
    parent().send(m_vertical ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(handle()));
  }

  void act(int action) {
    WORD code = SB_ENDSCROLL;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      // Any other action, such as SliderMove or SliderNoAction, sends nothing from here; drags are
      // told by track() and released().
      default: return;
    }
    // The toolkit has moved the slider already: it goes back, for the parent to move.
    m_bar->setSliderPosition(m_pos);
    notify(code, 0);
    notify(SB_ENDSCROLL, 0);
    // Shows the position as it stands after the parent answered; if the parent did not move the
    // bar, this puts it back.
    show();
  }

  void track(int place) {
    // While this is set, get() reports the slider's place as nTrackPos.
    m_dragging = true;
    notify(SB_THUMBTRACK, place);
  }

  void released() {
    // A press and release on the thumb without any move sends nothing.
    if (!m_dragging) return;
    const int place = m_bar->sliderPosition();
    notify(SB_THUMBPOSITION, place);
    // Cleared only after SB_THUMBPOSITION, so that a parent reading nTrackPos while handling it
    // still gets the dragged place.
    m_dragging = false;
    notify(SB_ENDSCROLL, 0);
    show();
  }

  QScrollBar* m_bar;
  bool m_vertical;
  int m_min = 0;
  int m_max = 100;
  UINT m_page = 0;
  int m_pos = 0;
  bool m_dragging = false;
};

// Only SB_CTL is served; any other bar, or a handle that is not a scroll-bar control, gives
// nullptr.
ScrollBarControl* ControlOf(HWND hwnd, int bar) {
  if (bar != SB_CTL) return nullptr;
  return dynamic_cast<ScrollBarControl*>(ChildFromHandle(hwnd));
}

}  // namespace

HWND CreateScrollBarControl(Window& parent, DWORD style, QRect rect, int id) {
  const bool vertical = (style & SBS_VERT) != 0;
  auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent.canvas());
  bar->setGeometry(rect);
  bar->setVisible((style & WS_VISIBLE) != 0);
  bar->setFocusPolicy(Qt::NoFocus);
  return AddChildWindow(std::make_unique<ScrollBarControl>(parent, bar, id, vertical));
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL) {
  ScrollBarControl* control = ControlOf(hwnd, bar);
  if (!control || !info) return 0;
  control->set(*info);
  // The position after clamping, which can differ from info->nPos.
  return control->pos();
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  ScrollBarControl* control = ControlOf(hwnd, bar);
  if (!control || !info) return 0;
  control->get(info);
  return 1;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollBarControl* control = ControlOf(hwnd, bar);
  if (!control) return 0;
  const int before = control->pos();
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  // Goes through SetScrollInfo, so the new position is clamped to the range as well.
  SetScrollInfo(hwnd, bar, &info, redraw);
  return before;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarControl* control = ControlOf(hwnd, bar);
  return control ? control->pos() : 0;
}

}  // namespace platform
