// A dialog's tab control: a strip of tabs, each with a text and a value of the program's, over the
// controls the program shows for the chosen tab. The user's pick is TCN_SELCHANGE; what the
// program does through TCM_ messages is quiet.
#include <QTabBar>
#include <algorithm>

#include "platform/dialog/dialog_qt.h"
#include "platform/text/sjis.h"
#include "platform/dialog/tab_control.h"

namespace platform {
namespace {

class TabStrip final : public QTabBar {
 public:
  explicit TabStrip(QWidget* parent) : QTabBar(parent) {
    setExpanding(false);
    setUsesScrollButtons(true);
    setMovable(false);
    setFocusPolicy(Qt::TabFocus);
    // The strip is empty while the dialog is laid out and sized; the tabs come later, from the
    // procedure. It keeps a tab's height from the start, so that they have their row.
    addTab(QStringLiteral("X"));
    setMinimumHeight(sizeHint().height());
    removeTab(0);
  }
};

TabStrip* Strip(const Control& control) { return dynamic_cast<TabStrip*>(control.widget()); }

LRESULT InsertTab(TabStrip& strip, int at, const TCITEM* item) {
  if (!item || at < 0) return -1;
  at = std::min(at, strip.count());
  const QString text = (item->mask & TCIF_TEXT) && item->pszText ? SjisToQString(item->pszText) : QString();
  const int index = strip.insertTab(at, text);
  if (item->mask & TCIF_PARAM) strip.setTabData(index, QVariant::fromValue<qlonglong>(item->lParam));
  return index;
}

LRESULT SetTab(TabStrip& strip, int index, const TCITEM* item) {
  if (!item || index < 0 || index >= strip.count()) return 0;
  if (item->mask & TCIF_TEXT) strip.setTabText(index, SjisToQString(item->pszText ? item->pszText : ""));
  if (item->mask & TCIF_PARAM) strip.setTabData(index, QVariant::fromValue<qlonglong>(item->lParam));
  return 1;
}

LRESULT GetTab(const TabStrip& strip, int index, TCITEM* item) {
  if (!item || index < 0 || index >= strip.count()) return 0;
  if (item->mask & TCIF_TEXT) CopyShiftJisOut(strip.tabText(index), item->pszText, item->cchTextMax);
  if (item->mask & TCIF_PARAM) item->lParam = static_cast<LPARAM>(strip.tabData(index).toLongLong());
  return 1;
}

}  // namespace

QWidget* MakeTabControl(QWidget* parent) { return new TabStrip(parent); }

void ConnectTabControl(Control& control) {
  TabStrip* strip = Strip(control);
  if (!strip) return;
  Control* c = &control;
  QObject::connect(strip, &QTabBar::currentChanged, strip, [c](int) {
    NMHDR hdr;
    SendControlNotify(*c, hdr, TCN_SELCHANGE);
  });
}

LRESULT TabControlMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
  TabStrip* strip = Strip(control);
  if (!strip) return 0;
  QuietControls quiet(control.dialog());
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    case TCM_INSERTITEM:
      return InsertTab(*strip, index, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_SETITEM:
      return SetTab(*strip, index, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETITEM:
      return GetTab(*strip, index, reinterpret_cast<TCITEM*>(lParam));
    case TCM_DELETEITEM:
      if (index < 0 || index >= strip->count()) return 0;
      strip->removeTab(index);
      return 1;
    case TCM_DELETEALLITEMS:
      while (strip->count() > 0) strip->removeTab(strip->count() - 1);
      return 1;
    case TCM_GETITEMCOUNT:
      return strip->count();
    case TCM_GETCURSEL:
      return strip->currentIndex();
    case TCM_SETCURSEL: {
      if (index < 0 || index >= strip->count()) return -1;
      const int old = strip->currentIndex();
      strip->setCurrentIndex(index);
      return old;
    }
    default:
      return 0;
  }
}

std::vector<std::string> TabControlTexts(const Control& control) {
  std::vector<std::string> out;
  if (const TabStrip* strip = Strip(control)) {
    for (int i = 0; i < strip->count(); ++i) out.push_back(QStringToSjis(strip->tabText(i)));
  }
  return out;
}

int TabControlCurrent(const Control& control) {
  const TabStrip* strip = Strip(control);
  return strip ? strip->currentIndex() : -1;
}

void TabControlUserSelect(Control& control, int index) {
  // The toolkit's own signal tells the procedure, as a click on the tab would.
  if (TabStrip* strip = Strip(control); strip && index >= 0 && index < strip->count()) strip->setCurrentIndex(index);
}

}  // namespace platform
