#include "platform/window/modifier_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <cstdint>

#include "platform/window/gui_app.h"

namespace platform {
namespace {

// Touched on the GUI thread only.
struct Heard {
  HeardModifierKeys keys;
  uint64_t changes = 0;  // counts every change, so that a recorded state knows whether it is still the latest
};

Heard& TheHeard() {
  static Heard heard;
  return heard;
}

struct Recorded {
  std::optional<ModifierKeys> keys;
  uint64_t changesAtHandOut = 0;
};

Recorded& TheRecorded() {
  static Recorded recorded;
  return recorded;
}

void Set(HeardModifier& key, HeardModifier now) {
  if (key.down != now.down) ++TheHeard().changes;
  key = now;
}

// Watches every key event the toolkit delivers in the program, before the widget that takes it:
// the message a window queues for the key records what was heard with it.
class KeyWatcher final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        Heed(*static_cast<QKeyEvent*>(event));
        break;
      case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
          HeardModifierKeys& keys = TheHeard().keys;
          Set(keys.shift, {});
          Set(keys.control, {});
          Set(keys.alt, {});
        }
        break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void Heed(const QKeyEvent& key) {
    HeardModifierKeys& keys = TheHeard().keys;
    const bool fromKeyboard = key.nativeScanCode() != 0;
    if (fromKeyboard) {
      // The desktop's own state at this key, before the key itself: it knows of releases that
      // went elsewhere. Simulated input names no modifiers but by their own keys.
      const Qt::KeyboardModifiers state = key.modifiers();
      const auto from = [&](Qt::KeyboardModifier mask) {
        const bool down = (state & mask) != 0;
        return HeardModifier{down, down};
      };
      Set(keys.shift, from(Qt::ShiftModifier));
      Set(keys.control, from(Qt::ControlModifier));
      Set(keys.alt, from(Qt::AltModifier));
    }
    const HeardModifier now{key.type() == QEvent::KeyPress, fromKeyboard};
    switch (key.key()) {
      case Qt::Key_Shift: Set(keys.shift, now); break;
      case Qt::Key_Control: Set(keys.control, now); break;
      case Qt::Key_Alt: Set(keys.alt, now); break;
      default: break;
    }
  }
};

void InstallKeyWatcher() {
  auto* app = QCoreApplication::instance();
  app->installEventFilter(new KeyWatcher(app));  // a child of the application: it goes with it
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallKeyWatcher)

const HeardModifierKeys& HeardModifiers() {
  static const HeardModifierKeys none;
  return IsGuiThread() ? TheHeard().keys : none;
}

ModifierKeys HeardModifiersDown() {
  const HeardModifierKeys& keys = HeardModifiers();
  return {keys.shift.down, keys.control.down, keys.alt.down};
}

std::optional<ModifierKeys> RecordedModifiers() {
  if (!IsGuiThread()) return std::nullopt;
  const Recorded& recorded = TheRecorded();
  if (recorded.changesAtHandOut != TheHeard().changes) return std::nullopt;
  return recorded.keys;
}

void HandOutMessageModifiers(std::optional<ModifierKeys> recorded) {
  TheRecorded() = {recorded, TheHeard().changes};
}

void QueueFoundEmpty() { TheRecorded() = {}; }

}  // namespace platform
