// The status bar control: a widget that paints its parts itself (texts in the program's Japanese
// face, owner-drawn parts from a memory context the parent draws into) and tells the parent of
// double clicks and right clicks on a part.
#include "platform/dialog/status_bar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSizeGrip>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/paint/dc_text.h"
#include "platform/draw/font.h"
#include "platform/draw/mem_dc.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/app_style.h"
#include "platform/window/sys_color.h"
#include "platform/window/window_image.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// Height of the size grip in pixels; its bottom edge sits on the bar's bottom edge, so the grip
// fills only part of the bar's 22-pixel height.
constexpr int kGripHeight = 16;

// As wide as the room the parent's layout leaves for it at the bar's right end.
int GripWidth() { return GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL); }

// Builds a toolkit colour from the red, green and blue bytes of a COLORREF, so painting can use
// the system colours.
QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// One part of the bar. SB_SETPARTS changes only right, so a part keeps its text, flags and data
// when the parts are set again.
struct Part {
  // A right edge in bar coordinates, or -1 to run to the bar's end; edge() resolves it against the
  // bar's current width.
  int right = -1;  // -1: to the bar's end
  std::string text;
  // Holds only the bits of SB_SETTEXT's wParam above the low byte, because the low byte is the
  // part index.
  WPARAM flags = 0;  // SBT_ bits
  uintptr_t data = 0;  // an owner-drawn part's value
};

class StatusBarControl;

// The widget the toolkit shows. It hands painting and mouse events to the control it points at,
// and with SBARS_SIZEGRIP it keeps the grip at its bottom-right corner.
class StatusBarWidget final : public ControlSurface {
 public:
  explicit StatusBarWidget(QWidget* parent) : ControlSurface(parent) {}
  // Set by CreateStatusBarControl just after the control is made; while it is null, paints and
  // clicks do nothing.
  StatusBarControl* control = nullptr;
  QPointer<QSizeGrip> grip;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override {
    // Moves the grip back to the bottom-right corner at each resize.
    if (grip) grip->setGeometry(width() - GripWidth(), height() - kGripHeight, GripWidth(), kGripHeight);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class StatusBarControl final : public ChildWindow {
 public:
  StatusBarControl(Window& top, StatusBarWidget* bar, int id, HWND notify)
      : ChildWindow(top, bar, id), m_bar(bar), m_notify(notify) {
    // Starts with one part whose right is -1, so the whole bar is one part until SB_SETPARTS is
    // sent.
    m_parts.resize(1);
  }

  LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case SB_SETPARTS: {
        // lParam points to an array of wParam ints. Counts of 0 or above kMaxStatusParts, and a
        // null array, are refused with 0 and leave the parts as they were.
        const auto* edges = reinterpret_cast<const int*>(lParam);
        if (wParam == 0 || wParam > kMaxStatusParts || !edges) return 0;
        // resize keeps the leading parts' texts and flags; new parts start empty, and dropped
        // parts lose their text.
        m_parts.resize(wParam);
        for (size_t i = 0; i < wParam; ++i) m_parts[i].right = edges[i];
        update();
        return 1;
      }
      case SB_GETPARTS: {
        auto* out = reinterpret_cast<int*>(lParam);
        // Copies at most wParam edges, so a buffer smaller than the part count is not overrun. The
        // return value is always the full count, whatever wParam is.
        if (out)
          for (size_t i = 0; i < std::min<size_t>(wParam, m_parts.size()); ++i) out[i] = m_parts[i].right;
        return static_cast<LRESULT>(m_parts.size());
      }
      case SB_GETRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out || wParam >= m_parts.size()) return 0;
        const QRect r = partRect(wParam);
        *out = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
      }
      case SB_SETTEXT: {
        // The low byte of wParam is the part index and the rest is the flags; for example, 0x1002
        // sets part 2 as owner-drawn.
        const size_t index = wParam & 0xFF;
        if (index >= m_parts.size()) return 0;
        Part& part = m_parts[index];
        part.flags = wParam & ~WPARAM{0xFF};
        // An owner-drawn part keeps lParam as an opaque value and clears its text, while a text
        // part clears the value. A part therefore never holds both at once.
        if (part.flags & SBT_OWNERDRAW) {
          part.data = static_cast<uintptr_t>(lParam);
          part.text.clear();
        } else {
          const char* text = reinterpret_cast<const char*>(lParam);
          part.text = text ? text : "";
          part.data = 0;
        }
        update();
        return 1;
      }
      case SB_GETTEXT:
      case SB_GETTEXTLENGTH: {
        const size_t index = wParam & 0xFF;
        if (index >= m_parts.size()) return 0;
        const Part& part = m_parts[index];
        // An owner-drawn part answers both messages with its stored value and copies nothing.
        if (part.flags & SBT_OWNERDRAW) return static_cast<LRESULT>(part.data);
        if (message == SB_GETTEXT && lParam) {
          std::memcpy(reinterpret_cast<char*>(lParam), part.text.c_str(), part.text.size() + 1);
        }
        // The length goes in the low word and the flags in the high word. SBT_NOBORDERS (0x0100)
        // and SBT_OWNERDRAW (0x1000) both fit in 16 bits.
        return MAKELPARAM(static_cast<unsigned>(part.text.size()), static_cast<unsigned>(part.flags));
      }
      case WM_SIZE:
        // The bar follows its parent's size only when it is sent WM_SIZE; it does not track the
        // parent by itself.
        autoSize();
        return 0;
      default:
        return ChildWindow::send(message, wParam, lParam);
    }
  }

  void autoSize() {
    if (!m_bar) return;
    const QWidget* host = m_bar->parentWidget();
    const int width = host ? host->width() : m_bar->width();
    // With no parent widget, the y position works out to 0 (kStatusBarHeight - kStatusBarHeight),
    // which puts the bar at the top.
    const int height = host ? host->height() : kStatusBarHeight;
    m_bar->setGeometry(0, height - kStatusBarHeight, width, kStatusBarHeight);
  }

  // The part's whole rectangle, its border included.
  QRect partRect(size_t index) const {
    // Each part starts where the part before it ends. For example, with edges {100, 200, -1} and a
    // bar 500 wide, the parts span 0–100, 100–200 and 200–500.
    const int left = index == 0 ? 0 : edge(index - 1);
    // An edge left of the part's start gives a width of 0, and paint skips such a part.
    const int right = std::max(left, edge(index));
    // The part starts 2 pixels down and is kStatusBarHeight - 2 high, so it reaches the bar's
    // bottom.
    return QRect(left, 2, right - left, kStatusBarHeight - 2);
  }

  void paint(QPainter& painter) {
    if (!m_bar) return;
    // The picture and its context are made at most once per paint, on the first owner-drawn part.
    // Later owner-drawn parts draw into the same picture.
    std::unique_ptr<Bitmap> picture;
    MemDC dc;
    for (size_t i = 0; i < m_parts.size(); ++i) {
      const Part& part = m_parts[i];
      const QRect outer = partRect(i);
      if (outer.width() <= 0) continue;
      const bool bordered = !(part.flags & SBT_NOBORDERS);
      const QRect inner = bordered ? outer.adjusted(1, 1, -1, -1) : outer;
      if (bordered) {
        // The shadow colour on the top and left and the highlight on the bottom and right give
        // each part a sunken border.
        painter.setPen(Colour(GetSysColor(COLOR_BTNSHADOW)));
        painter.drawLine(outer.topLeft(), outer.topRight() - QPoint(1, 0));
        painter.drawLine(outer.topLeft(), outer.bottomLeft());
        painter.setPen(Colour(GetSysColor(COLOR_BTNHIGHLIGHT)));
        painter.drawLine(outer.bottomLeft(), outer.bottomRight());
        painter.drawLine(outer.topRight(), outer.bottomRight());
      }
      if (part.flags & SBT_OWNERDRAW) {
        if (!picture) picture = Picture(dc);
        // If the picture can't be made, owner-drawn parts keep only their border.
        if (!picture) continue;
        DRAWITEMSTRUCT item;
        item.CtlID = static_cast<UINT>(id());
        item.itemID = static_cast<UINT>(i);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = handle();
        item.hDC = &dc;
        item.rcItem = RECT{inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height()};
        item.itemData = part.data;
        // SendMessage returns only after the parent has drawn into dc. Only after that is the
        // part's inner rectangle copied from the picture to the same place on the bar.
        SendMessage(m_notify, WM_DRAWITEM, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(&item));
        painter.drawImage(inner.topLeft(), PictureImage(*picture), inner);
        continue;
      }
      painter.setPen(m_bar->palette().color(QPalette::WindowText));
      // The text is inset 2 pixels from the left and 1 from the right, centred vertically on one
      // line, and converted from Shift-JIS.
      painter.drawText(inner.adjusted(2, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       SjisToQString(part.text));
    }
  }

  void mouse(UINT code, QPoint at) {
    // Stays -1 when the point lies in no part; for example, under a zero-width part or to the
    // right of a shorter last edge.
    int part = -1;
    for (size_t i = 0; i < m_parts.size(); ++i)
      if (partRect(i).contains(at)) {
        part = static_cast<int>(i);
        break;
      }
    const HWND self = handle();
    // Sent once the toolkit is done with the click: the parent may open a menu of its own.
    QMetaObject::invokeMethod(
        m_bar,
        [self, code, part, at] {
          // Looks the control up again by its handle when the queued call runs, so nothing is sent
          // if the control was removed in the meantime. The bar as context also drops the call if
          // the widget is gone.
          auto* bar = dynamic_cast<StatusBarControl*>(ChildFromHandle(self));
          if (!bar) return;
          NMMOUSE notice;
          notice.hdr = NMHDR{self, static_cast<uintptr_t>(bar->id()), code};
          // -1 is sign-extended through intptr_t, so dwItemSpec holds the all-ones value the
          // parent reads as -1.
          notice.dwItemSpec = static_cast<uintptr_t>(static_cast<intptr_t>(part));
          notice.pt = POINT{at.x(), at.y()};
          SendMessage(bar->m_notify, WM_NOTIFY, static_cast<WPARAM>(bar->id()), reinterpret_cast<LPARAM>(&notice));
        },
        Qt::QueuedConnection);
  }

 private:
  int edge(size_t index) const {
    const int right = m_parts[index].right;
    // A -1 edge follows the bar's width at the moment it is asked, so the last part grows and
    // shrinks with the bar.
    const int width = m_bar ? m_bar->width() : 0;
    return right < 0 ? width : right;
  }

  void update() {
    if (m_bar) m_bar->update();
  }

  // A picture of the bar in the button face colour, selected into the context.
  std::unique_ptr<Bitmap> Picture(MemDC& dc) const {
    // The picture is as wide as the bar, at least 1 pixel, and kStatusBarHeight high, so each
    // part's rectangle in bar coordinates lies inside it.
    auto picture = FilledPicture(QSize(std::max(m_bar->width(), 1), kStatusBarHeight), GetSysColor(COLOR_BTNFACE));
    if (!picture) return nullptr;
    dc.SelectBitmap(picture.get());
    // The bar's own font, as a control's context comes with it.
    if (!m_font) {
      LOGFONT lf;
      // A negative lfHeight asks for a character height of 12 pixels.
      lf.lfHeight = -12;
      lf.lfWeight = 400;
      lf.lfCharSet = 128;  // SHIFTJIS_CHARSET
      const std::string_view face = "ＭＳ Ｐゴシック"_sj;
      // Copies at most LF_FACESIZE - 1 bytes and leaves the rest of lfFaceName as it was.
      face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
      m_font = CreateFontIndirect(&lf);
    }
    if (m_font) SelectFont(&dc, &*m_font);
    return picture;
  }

  QPointer<StatusBarWidget> m_bar;
  // The parent's handle, which receives WM_DRAWITEM and WM_NOTIFY.
  HWND m_notify;
  std::vector<Part> m_parts;
  mutable std::optional<Font> m_font;
};

void StatusBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (control) control->paint(painter);
}

void StatusBarWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Accepting the event keeps the click from reaching the widgets below. Only a left double click
  // is reported.
  event->accept();
  if (control && event->button() == Qt::LeftButton) control->mouse(NM_DBLCLK, event->position().toPoint());
}

void StatusBarWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Only a right-button release is reported; every other release is accepted and ignored.
  if (control && event->button() == Qt::RightButton) control->mouse(NM_RCLICK, event->position().toPoint());
}

}  // namespace

HWND CreateStatusBarControl(DWORD style, HWND parent, int id) {
  Window* host = WindowFromHandle(parent);
  if (!host) return nullptr;
  // The bar is a child of the host's canvas, so its geometry is in the parent's client
  // coordinates.
  auto* bar = new StatusBarWidget(host->canvas());
  bar->setFont(JapaneseUiFont());
  auto control = std::make_unique<StatusBarControl>(*host, bar, id, parent);
  // Kept before the unique_ptr is moved into AddChildWindow, so the widget and the sizing step can
  // still reach the control.
  StatusBarControl* raw = control.get();
  bar->control = raw;
  if (style & SBARS_SIZEGRIP) bar->grip = new QSizeGrip(bar);
  const HWND hwnd = AddChildWindow(std::move(control));
  // Sized only after the control is registered, so the bar starts at the bottom of the parent at
  // full width.
  raw->autoSize();
  bar->setVisible((style & WS_VISIBLE) != 0);
  // Raised above the canvas's other children so later controls don't cover it.
  bar->raise();
  return hwnd;
}

HWND CreateStatusWindow(LONG style, const char* text, HWND parent, UINT id) {
  const HWND hwnd = CreateStatusBarControl(static_cast<DWORD>(style), parent, static_cast<int>(id));
  // The text goes to part 0 with no flags, which gives it a border and draws it as text.
  if (hwnd && text) SendMessage(hwnd, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return hwnd;
}

}  // namespace platform
