#include "platform/window/app_style.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIcon>
#include <QIconEngine>
#include <QMainWindow>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cmath>

namespace platform {
namespace {

// Two chevrons pointing the way a menu bar's hidden items lie (right, or down), drawn only when a
// bar too narrow for its titles shows them.
class ChevronIcon final : public QIconEngine {
 public:
  explicit ChevronIcon(bool down) : m_down(down) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(mode == QIcon::Disabled ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x40, 0x40, 0x40), 1.5));
    painter->translate(rect.topLeft());
    painter->scale(rect.width() / 16.0, rect.height() / 16.0);
    if (m_down) {
      painter->translate(16, 0);
      painter->rotate(90);
    }
    for (const qreal x : {4.0, 9.0}) painter->drawPolyline(QPolygonF({{x, 4.0}, {x + 3.5, 8.0}, {x, 12.0}}));
    painter->restore();
  }
  QIconEngine* clone() const override { return new ChevronIcon(m_down); }

 private:
  bool m_down;
};

// The toolkit's own style but for two things its windows pay for at their first showing, and the
// width of a menu item.
class AppStyle final : public QProxyStyle {
 public:
  // A menu is as wide as its widest text measured in whole pixels, but the style draws a text in
  // one pixel less than that and shortens a text that does not fit to the fraction (with an
  // ellipsis in its middle): the widest item of a menu lost its middle ("この絵を壁紙…する").
  // Each item takes the room its text needs counted in fractions, rounded up, and that pixel.
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item || item->text.isEmpty()) return result;
    const QString text = item->text.left(item->text.indexOf(u'\t'));
    constexpr int kFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;
    const int whole = QFontMetrics(item->font).size(kFlags, text).width();
    const qreal exact = QFontMetricsF(item->font).size(kFlags, text).width();
    const int missing = static_cast<int>(std::ceil(exact)) + 1 - whole;
    if (missing > 0) result.rwidth() += missing;
    return result;
  }

  // The chevrons of a menu bar too narrow for its titles. The style reads that icon from an image
  // file as every menu bar is made, and the first image file read loads every image plug-in there
  // is: a few milliseconds and some memory of each program's first window, for an icon that a
  // window as wide as its menu never shows.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) return QIcon(new ChevronIcon(false));
    if (which == SP_ToolBarVerticalExtensionButton) return QIcon(new ChevronIcon(true));
    return QProxyStyle::standardIcon(which, option, widget);
  }

  // A window's client area (the central widget of its main window) takes its place at once. The
  // toolkit would move it through an animation of no length each time the window is laid out,
  // whose first use on a thread registers a per-thread timer with the dynamic loader: a wait on its
  // lock while a library loads beside the first showing of the window (SDL does).
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Widget_Animation_Duration && widget && qobject_cast<const QMainWindow*>(widget->parentWidget()))
      return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

QStyle* MakeAppStyle() { return new AppStyle; }

QFont JapaneseUiFont() { return QFont(QStringLiteral("IPAPGothic")); }

}  // namespace platform
