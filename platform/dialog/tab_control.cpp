// The tab control: a QTabBar on the parent's canvas whose tabs the toolkit never moves; presses,
// drags and tips are the parent's, as the program expects them.
#include "platform/dialog/tab_control.h"

#include <QCursor>
#include <QFont>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QToolTip>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/draw/freetype_font_engine.h"
#include "platform/text/sjis.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// The longest tip in bytes; askTip reads at most one byte more than this.
constexpr size_t kTipLimit = 1023;

// The cursor of a drag over another tab: an arrow carrying a small tab.
QCursor DropCursor() {
  // A 32-pixel transparent picture; the hot spot is at its top-left corner, which is the arrow's
  // tip.
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QPolygon arrow({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17), QPoint(9, 16), QPoint(6, 10),
                        QPoint(11, 10)});
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawPolygon(arrow);
  // The small tab drawn below the arrow: a box with a sloped top.
  painter.drawRect(8, 19, 14, 8);
  painter.drawLine(10, 19, 12, 16);
  painter.drawLine(12, 16, 18, 16);
  painter.drawLine(18, 16, 20, 19);
  return QCursor(picture, 0, 0);
}

class TabBarWidget final : public QTabBar {
 public:
  // Tabs can't be dragged or focused. Tabs that don't fit get scroll buttons, long texts are
  // elided at the right, and icons are 16 by 16 pixels.
  explicit TabBarWidget(QWidget* parent) : QTabBar(parent) {
    setMovable(false);
    setFocusPolicy(Qt::NoFocus);
    setUsesScrollButtons(true);
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setIconSize(QSize(16, 16));
  }

  // Whether the program took the mouse message.
  std::function<bool(UINT, WPARAM, QPoint)> mouse;
  std::function<QString(int)> tipText;
  // When true, every tab takes itemSize whole. Otherwise only itemSize's height is used.
  bool fixedWidth = false;
  QSize itemSize{200, 19};

 protected:
  QSize tabSizeHint(int index) const override {
    // The default itemSize is 200 by 19; TCM_SETITEMSIZE replaces it.
    if (fixedWidth) return itemSize;
    const QSize natural = QTabBar::tabSizeHint(index);
    return QSize(natural.width(), itemSize.height());
  }
  // Matching the minimum to the hint stops the toolkit from shrinking tabs below that size; when
  // room runs out, the scroll buttons appear instead.
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

  void mousePressEvent(QMouseEvent* event) override {
    // A button other than left, right or middle maps to 0 and goes straight to the toolkit.
    if (!offer(event, ButtonMessage(event->button(), true))) QTabBar::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!offer(event, ButtonMessage(event->button(), false))) QTabBar::mouseReleaseEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!offer(event, WM_MOUSEMOVE)) QTabBar::mouseMoveEvent(event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // A second click is a click: the program knows no double click on a tab.
    if (!offer(event, ButtonMessage(event->button(), true))) QTabBar::mouseDoubleClickEvent(event);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const int index = tabAt(help->pos());
      // The parent is asked only when the point is over a tab. An empty answer hides any tip
      // already showing.
      const QString text = index >= 0 && tipText ? tipText(index) : QString();
      if (text.isEmpty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), text, this);
      }
      // The event counts as handled in both cases, so the toolkit never shows its own tab tip.
      return true;
    }
    return QTabBar::event(event);
  }

 private:
  static UINT ButtonMessage(Qt::MouseButton button, bool down) {
    switch (button) {
      case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      default: return 0;
    }
  }
  static WPARAM Keys(const QMouseEvent* event) {
    WPARAM keys = 0;
    // Uses the buttons held as the event reports them: a press includes the button that went down,
    // and a release leaves out the one released.
    if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
  }
  bool offer(QMouseEvent* event, UINT message) {
    // Returns false when no handler is set, so the toolkit's default behaviour applies.
    if (message == 0 || !mouse) return false;
    if (!mouse(message, Keys(event), event->position().toPoint())) return false;
    event->accept();
    return true;
  }
};

class TabControl final : public ChildWindow {
 public:
  TabControl(Window& top, TabBarWidget* bar, int id, HWND notify, DWORD style)
      : ChildWindow(top, bar, id), m_bar(bar), m_notify(notify), m_style(style) {
    m_bar->fixedWidth = (style & TCS_FIXEDWIDTH) != 0;
    // The callbacks capture the control and reach the parent through it. The widget calls them
    // only from its own event handlers.
    m_bar->mouse = [this](UINT message, WPARAM keys, QPoint at) { return offerMouse(message, keys, at); };
    m_bar->tipText = [this](int index) { return askTip(index); };
  }

  LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Once the widget is gone, every message returns 0.
    if (!m_bar) return 0;
    const int index = static_cast<int>(wParam);
    switch (message) {
      case TCM_GETITEMCOUNT:
        return m_bar->count();
      case TCM_INSERTITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item || index < 0) return -1;
        // An index past the end is clamped to the count; for example, index 10 with 3 tabs inserts
        // at 3. The returned index is where the tab went.
        const int at = m_bar->insertTab(std::min(index, m_bar->count()), QString());
        // m_data is kept index-for-index with the tabs, so each insert and removal is done on
        // both.
        m_data.insert(m_data.begin() + at, Data{});
        apply(at, *item);
        return at;
      }
      case TCM_SETITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item || !valid(index)) return 0;
        apply(index, *item);
        return 1;
      }
      case TCM_GETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || !valid(index)) return 0;
        const Data& d = m_data[static_cast<size_t>(index)];
        if (item->mask & TCIF_PARAM) item->lParam = d.param;
        if (item->mask & TCIF_IMAGE) item->iImage = d.image;
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
          // n never splits a two-byte character, so it may be one less than cchTextMax - 1. The
          // terminator always fits in the buffer.
          const size_t n = SjisWholePrefix(d.text, static_cast<size_t>(item->cchTextMax - 1));
          std::memcpy(item->pszText, d.text.data(), n);
          item->pszText[n] = '\0';
        }
        return 1;
      }
      case TCM_DELETEITEM:
        if (!valid(index)) return 0;
        m_bar->removeTab(index);
        m_data.erase(m_data.begin() + index);
        return 1;
      case TCM_DELETEALLITEMS:
        while (m_bar->count() > 0) m_bar->removeTab(m_bar->count() - 1);
        m_data.clear();
        return 1;
      case TCM_GETCURSEL:
        return m_bar->currentIndex();
      case TCM_SETCURSEL: {
        // The old index is read before the check, but an invalid index returns -1 and leaves the
        // selection unchanged.
        const int before = m_bar->currentIndex();
        if (!valid(index)) return -1;
        m_bar->setCurrentIndex(index);
        return before;
      }
      case TCM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out || !valid(index)) return 0;
        const QRect r = m_bar->tabRect(index);
        *out = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
      }
      case TCM_HITTEST: {
        const auto* hit = reinterpret_cast<const TCHITTESTINFO*>(lParam);
        return hit ? m_bar->tabAt(QPoint(hit->pt.x, hit->pt.y)) : -1;
      }
      case TCM_SETITEMSIZE: {
        const QSize before = m_bar->itemSize;
        // The low word is the width and the high word the height; for example, 0x00130064 gives
        // 100 by 19. The height applies whether or not the style has TCS_FIXEDWIDTH.
        m_bar->itemSize = QSize(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
        relayout();
        return MAKELPARAM(before.width(), before.height());
      }
      case TCM_GETITEMSIZE_:
        return MAKELPARAM(m_bar->itemSize.width(), m_bar->itemSize.height());
      case TCM_SETSTYLE_:
        // Of the style bits, only TCS_FIXEDWIDTH changes how the strip behaves.
        m_style = static_cast<DWORD>(lParam);
        m_bar->fixedWidth = (m_style & TCS_FIXEDWIDTH) != 0;
        relayout();
        return 0;
      case TCM_GETSTYLE_:
        return static_cast<LRESULT>(m_style);
      case TCM_SETIMAGELIST: {
        const auto* icons = reinterpret_cast<const HICON*>(lParam);
        m_icons.clear();
        for (size_t i = 0; icons && i < wParam; ++i) {
          const QImage picture = IconImage(icons[i]);
          // An icon that gives no image becomes an empty icon, so the later icons keep their
          // indices.
          m_icons.push_back(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
        }
        // Tabs hold only an index into the list, so every tab's icon is set again from the new
        // list.
        for (int i = 0; i < m_bar->count(); ++i) applyIcon(i);
        return 0;
      }
      case TCM_GETIMAGECOUNT_:
        return static_cast<LRESULT>(m_icons.size());
      case TCM_SETDRAGCURSOR_:
        switch (static_cast<TabDragCursor>(wParam)) {
          case TabDragCursor::kNo: m_bar->setCursor(Qt::ForbiddenCursor); break;
          case TabDragCursor::kDrop: m_bar->setCursor(DropCursor()); break;
          // kNormal and any unknown value bring back the strip's normal cursor.
          default: m_bar->unsetCursor(); break;
        }
        return 0;
      case WM_SETFONT: {
        const auto* lf = reinterpret_cast<const LOGFONT*>(wParam);
        if (!lf) return 0;
        // The face name is read up to LF_FACESIZE bytes, with or without a terminating null.
        const std::string_view face(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
        QFont font(QString::fromLatin1(FreeTypeFontEngine::FamilyForFaceName(face)));
        // The sign of lfHeight is dropped and the size is at least 1 pixel; for example, -12 gives
        // 12 pixels.
        font.setPixelSize(std::max(1, std::abs(static_cast<int>(lf->lfHeight))));
        m_bar->setFont(font);
        return 0;
      }
      default:
        return ChildWindow::send(message, wParam, lParam);
    }
  }

 private:
  // Per-tab state that the toolkit doesn't keep: the raw Shift-JIS text, the icon index (-1 for
  // none) and the program's value.
  struct Data {
    std::string text;
    int image = -1;
    LPARAM param = 0;
  };

  bool valid(int index) const { return index >= 0 && index < static_cast<int>(m_data.size()); }

  void apply(int index, const TCITEM& item) {
    Data& d = m_data[static_cast<size_t>(index)];
    // Only fields named in mask change. A null pszText with TCIF_TEXT sets an empty text.
    if (item.mask & TCIF_TEXT) {
      d.text = item.pszText ? item.pszText : "";
      m_bar->setTabText(index, SjisToQString(d.text));
    }
    if (item.mask & TCIF_IMAGE) {
      d.image = item.iImage;
      applyIcon(index);
    }
    if (item.mask & TCIF_PARAM) d.param = item.lParam;
  }

  void applyIcon(int index) {
    const int image = m_data[static_cast<size_t>(index)].image;
    // An index outside the list, or -1, shows no icon; the tab keeps its index for when a later
    // list has that icon.
    m_bar->setTabIcon(index, image >= 0 && image < static_cast<int>(m_icons.size()) ? m_icons[static_cast<size_t>(image)]
                                                                                    : QIcon());
  }

  void relayout() {
    // The toolkit measures the tabs again when a tab changes; a change of their rule is not one.
    m_bar->setIconSize(m_bar->iconSize());
    m_bar->updateGeometry();
    m_bar->update();
    // Setting tab 0's text to itself is a tab change, so the toolkit measures again; with no tabs
    // there is nothing to measure.
    if (m_bar->count() > 0) m_bar->setTabText(0, m_bar->tabText(0));
  }

  bool offerMouse(UINT message, WPARAM keys, QPoint at) {
    NMTABMOUSE notice;
    notice.hdr.hwndFrom = handle();
    notice.hdr.idFrom = static_cast<uintptr_t>(id());
    notice.hdr.code = TCN_MOUSE_;
    notice.message = message;
    notice.keys = keys;
    notice.pt = POINT{at.x(), at.y()};
    // The parent's non-zero answer means it took the message.
    return SendMessage(m_notify, WM_NOTIFY, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(&notice)) != 0;
  }

  QString askTip(int index) {
    NMTTDISPINFO tip;
    tip.hdr.hwndFrom = handle();
    // idFrom carries the tab's index, not the control's id; wParam carries the id.
    tip.hdr.idFrom = static_cast<uintptr_t>(index);
    tip.hdr.code = TTN_GETDISPINFO;
    SendMessage(m_notify, WM_NOTIFY, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(&tip));
    // If the parent left lpszText null, the text is read from the szText buffer.
    const char* text = tip.lpszText ? tip.lpszText : tip.szText;
    // Reads at most 1024 bytes, so an unterminated buffer isn't scanned past that. The result is
    // then cut to 1023 bytes at a whole character.
    const std::string_view whole(text, strnlen(text, kTipLimit + 1));
    return SjisToQString(whole.substr(0, SjisWholePrefix(whole, kTipLimit)));
  }

  QPointer<TabBarWidget> m_bar;
  HWND m_notify;
  DWORD m_style;
  std::vector<Data> m_data;
  std::vector<QIcon> m_icons;
};

}  // namespace

HWND CreateTabControl(DWORD style, QRect rect, HWND parent, int id) {
  Window* host = WindowFromHandle(parent);
  if (!host) return nullptr;
  auto* bar = new TabBarWidget(host->canvas());
  // rect is in the parent's client coordinates, since the strip is a child of the canvas.
  bar->setGeometry(rect);
  auto control = std::make_unique<TabControl>(*host, bar, id, parent, style);
  const HWND hwnd = AddChildWindow(std::move(control));
  bar->setVisible((style & WS_VISIBLE) != 0);
  // Raised above the canvas's other children, as the status bar is.
  bar->raise();
  return hwnd;
}

}  // namespace platform
