#include "platform/input/key_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

#include "platform/window/gui_app.h"

namespace platform {
namespace {

// A modifier held, and whether its press came from the keyboard (a native key code) rather than
// from simulated input.
struct Modifier {
  bool down = false;
  bool fromKeyboard = false;
};

struct Held {
  Modifier shift;
  Modifier control;
  Modifier alt;
};

Held& TheHeld() {
  static Held held;
  return held;
}

// Watches every key event the toolkit delivers in the program, whichever widget takes it.
class KeyWatcher final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Modifier now{event->type() == QEvent::KeyPress, key->nativeScanCode() != 0};
        switch (key->key()) {
          case Qt::Key_Shift: TheHeld().shift = now; break;
          case Qt::Key_Control: TheHeld().control = now; break;
          case Qt::Key_Alt: TheHeld().alt = now; break;
          default: break;
        }
        break;
      }
      case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
          TheHeld() = Held{};
        }
        break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }
};

void InstallKeyWatcher() {
  auto* app = QCoreApplication::instance();
  app->installEventFilter(new KeyWatcher(app));  // a child of the application: it goes with it
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallKeyWatcher)

SHORT GetKeyState(int virtualKey) {
  if (!IsGuiThread()) return 0;
  // Without a screen there is no keyboard to ask: what it answers is left over from earlier events.
  const bool screen = HasScreen();
  const Qt::KeyboardModifiers desktop = screen ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
  // A key pressed on the keyboard may be released where the program never hears it: a shortcut
  // that opens a modal dialog has its release sent to the window the dialog has just blocked, and
  // the toolkit drops it. Where the desktop tells the state, it decides for such a press; a
  // simulated press lasts until its simulated release.
  const auto down = [&](const Modifier& held, Qt::KeyboardModifier mask) {
    return (held.down && !(held.fromKeyboard && screen)) || (desktop & mask) != 0;
  };
  const Held& held = TheHeld();
  bool isDown = false;
  switch (virtualKey) {
    case VK_SHIFT: isDown = down(held.shift, Qt::ShiftModifier); break;
    case VK_CONTROL: isDown = down(held.control, Qt::ControlModifier); break;
    case VK_MENU: isDown = down(held.alt, Qt::AltModifier); break;
    default: break;
  }
  return isDown ? static_cast<SHORT>(0x8000) : 0;
}

}  // namespace platform
