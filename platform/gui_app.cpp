#include "platform/gui_app.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QPen>
#include <QPolygonF>
#include <QGuiApplication>
#include <QInputDevice>
#include <QPainter>
#include <QPointingDevice>
#include <QProxyStyle>
#include <QThread>

#include <cstdlib>

#include "platform/window_qt.h"

namespace platform {
namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says on every fixed-size window that it cannot pass size hints on; that
// is true and of no concern, and it would bury every other line of a test run. So are its notes
// that it cannot raise a window or grab the keyboard, which a dialog's dropped-down list asks for.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("does not support propagateSizeHints")) ||
      text.contains(QLatin1String("does not support raise()")) ||
      text.contains(QLatin1String("does not support grabbing the keyboard"))) {
    return;
  }
  if (previousHandler) previousHandler(type, context, text);
}

// Counts every event delivered to a widget of one of our windows as the window being busy, so that
// a window destroyed from inside a control's own event (a button's click ending its dialog) is
// deleted only once that event is over.
class Application final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (receiver->isWidgetType()) {
      if (auto* window = dynamic_cast<Window*>(static_cast<QWidget*>(receiver)->window())) {
        Window::BusyScope busy(*window);
        return QApplication::notify(receiver, event);
      }
    }
    return QApplication::notify(receiver, event);
  }
};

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

// The toolkit's own style but for the chevrons of a menu bar too narrow for its titles. The style
// reads that icon from an image file as every menu bar is made, and the first image file read
// loads every image plug-in there is: a few milliseconds and some memory of each program's first
// window, for an icon that a window as wide as its menu never shows.
class MenuBarStyle final : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) return QIcon(new ChevronIcon(false));
    if (which == SP_ToolBarVerticalExtensionButton) return QIcon(new ChevronIcon(true));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

QApplication* MakeApp() {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  // The toolkit keeps a reference to the argument count and the arguments for its whole life.
  static int argc = 1;
  static char name[] = "vrel";
  static char* argv[] = {name, nullptr};
  if (!previousHandler) previousHandler = qInstallMessageHandler(FilterMessages);
  auto* app = new Application(argc, argv);
  // The default input devices are made here, so that the toolkit's own registry of them (built on
  // first use) outlives the application, which deletes the devices.
  QPointingDevice::primaryPointingDevice();
  QInputDevice::primaryKeyboard();
  // Menus are Japanese: in the proportional Gothic face (as on the system the program comes from)
  // they are drawn by one face, where the desktop's Latin face would have every title look for a
  // fallback face first, which costs the first frame a font search and a second font file.
  QApplication::setStyle(new MenuBarStyle);  // owned by the application
  const QFont menuFont(QStringLiteral("IPAPGothic"));
  QApplication::setFont(menuFont, "QMenuBar");
  QApplication::setFont(menuFont, "QMenu");
  return app;
}

}  // namespace

GuiApp::GuiApp() {
  if (QCoreApplication::instance()) return;
  MakeApp();
  m_owner = true;
}

GuiApp::~GuiApp() {
  if (!m_owner) return;
  FlushPendingDeletes();
  delete QCoreApplication::instance();
}

void EnsureGuiApp() {
  if (QCoreApplication::instance()) return;
  // Reachable through the toolkit's own instance pointer to the end; see GuiApp for why it is
  // never destroyed from here.
  MakeApp();
}

bool IsGuiThread() {
  auto* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

bool HasScreen() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app && QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal";
}

}  // namespace platform
