#include "platform/window/gui_app.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/unseen_sync.h"
#include "platform/window/app_style.h"
#include "platform/window/window_qt.h"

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
    // Every event passes here first, one another thread posted too (unseen_sync.h).
    unseen_sync::Acquire(event);
    NotePointerEvent(*receiver, *event);
    if (receiver->isWidgetType()) {
      if (auto* window = dynamic_cast<Window*>(static_cast<QWidget*>(receiver)->window())) {
        Window::BusyScope busy(*window);
        return QApplication::notify(receiver, event);
      }
    }
    return QApplication::notify(receiver, event);
  }
};

std::mutex stopsLock;
std::vector<void (*)()>& Stops() {
  static std::vector<void (*)()> stops;
  return stops;
}

// Calls the stops given so far (and any a stop gives meanwhile), the last given first.
void RunStops() {
  for (;;) {
    void (*stop)() = nullptr;
    {
      std::lock_guard guard(stopsLock);
      if (Stops().empty()) return;
      stop = Stops().back();
      Stops().pop_back();
    }
    stop();
  }
}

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
  QApplication::setStyle(MakeAppStyle());  // owned by the application
  QApplication::setFont(JapaneseUiFont(), "QMenuBar");
  QApplication::setFont(JapaneseUiFont(), "QMenu");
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
  RunStops();
  FlushPendingDeletes();
  delete QCoreApplication::instance();
}

void StopBeforeGuiAppEnds(void (*stop)()) {
  std::lock_guard guard(stopsLock);
  if (stop && std::find(Stops().begin(), Stops().end(), stop) == Stops().end()) Stops().push_back(stop);
}

void EnsureGuiApp() {
  if (QCoreApplication::instance()) return;
  // Reachable through the toolkit's own instance pointer to the end; see GuiApp for why it is
  // never destroyed from here.
  MakeApp();
}

void UseOnePaintHelperThread() {
  // The toolkit's painting shares the process's common pool; nothing else of this program uses it.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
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
