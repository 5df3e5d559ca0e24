/*
 * Turns simulated actions into toolkit events aimed at a window's widgets, so they go through the
 * same handlers as real input. Window actions and the application's state change are queued with
 * invokeMethod, while mouse, wheel and key events are posted with postEvent. HeldButtons is state
 * shared by every mouse and wheel call: a press or double click adds its button, a release removes
 * it, and each event carries the whole set. A handle is resolved when the call is made, and one
 * that names no live window or control does nothing.
 */
#include "platform/window/simulated_input.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include "platform/window/window_qt.h"

namespace platform {
namespace {

// Side buttons become Back and Forward; Left and any other value fall to the default, the left
// button.
Qt::MouseButton QtButton(MouseButton button) {
  switch (button) {
    case MouseButton::Right: return Qt::RightButton;
    case MouseButton::Middle: return Qt::MiddleButton;
    case MouseButton::X1: return Qt::BackButton;
    case MouseButton::X2: return Qt::ForwardButton;
    default: return Qt::LeftButton;
  }
}

// Buttons held down, as the toolkit reports them with each mouse event.
Qt::MouseButtons& HeldButtons() {
  // One set for all windows: a press never released stays held in every later move, wheel and
  // click.
  static Qt::MouseButtons held;
  return held;
}

// Only the three SimulatedModifier bits map; other bits are dropped. For example, 3 gives Shift
// and Control.
Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
  Qt::KeyboardModifiers out;
  if (modifiers & kSimShift) out |= Qt::ShiftModifier;
  if (modifiers & kSimControl) out |= Qt::ControlModifier;
  if (modifiers & kSimAlt) out |= Qt::AltModifier;
  return out;
}

template <class F>
void Later(Window* window, F action) {
  // The guard skips an action whose window is deleted before the queued call runs.
  QPointer<Window> guard(window);
  QMetaObject::invokeMethod(
      window, [guard, action] { if (guard) action(*guard); }, Qt::QueuedConnection);
}

// What takes a window's mouse input: its canvas, or the widget of a control's client area.
QWidget* MouseTarget(HWND hwnd) {
  // A Window takes the mouse at its canvas; a control takes it at its client widget, and only
  // while it has a widget.
  if (Window* window = WindowFromHandle(hwnd)) return window->canvas();
  ChildWindow* child = ChildFromHandle(hwnd);
  return child && child->widget() ? child->clientWidget() : nullptr;
}

}  // namespace

void SimulateCloseButton(HWND hwnd) {
  if (Window* window = WindowFromHandle(hwnd)) Later(window, [](Window& w) { w.close(); });
}

void SimulateMinimize(HWND hwnd) {
  if (Window* window = WindowFromHandle(hwnd)) Later(window, [](Window& w) { w.showMinimized(); });
}

void SimulateRestore(HWND hwnd) {
  if (Window* window = WindowFromHandle(hwnd)) Later(window, [](Window& w) { w.restore(); });
}

void SimulateAppActive(bool active) {
  auto* app = QCoreApplication::instance();
  // Without an application object nothing is queued.
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [active] {
        // Sent to the application itself, where its event filters hear the change just as they
        // hear a real one.
        QApplicationStateChangeEvent event(active ? Qt::ApplicationActive : Qt::ApplicationInactive);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
      },
      Qt::QueuedConnection);
}

void SimulateMouseButton(HWND hwnd, MouseButton button, bool down, int x, int y, unsigned modifiers) {
  QWidget* target = MouseTarget(hwnd);
  if (!target) return;
  Qt::MouseButton b = QtButton(button);
  // The set is updated before the event is built, so a press lists its own button among those held
  // and a release no longer does.
  if (down) {
    HeldButtons() |= b;
  } else {
    HeldButtons() &= ~Qt::MouseButtons(b);
  }
  QPointF local(x, y);
  // The global position comes from the target's place at posting time; postEvent takes ownership
  // of the event.
  QCoreApplication::postEvent(target, new QMouseEvent(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local,
                                                      target->mapToGlobal(local), b, HeldButtons(), QtModifiers(modifiers)));
}

void SimulateMouseDoubleClick(HWND hwnd, MouseButton button, int x, int y, unsigned modifiers) {
  QWidget* target = MouseTarget(hwnd);
  if (!target) return;
  const Qt::MouseButton b = QtButton(button);
  // The release that follows through SimulateMouseButton takes the button out again.
  HeldButtons() |= b;
  QPointF local(x, y);
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonDblClick, local, target->mapToGlobal(local), b,
                                                      HeldButtons(), QtModifiers(modifiers)));
}

void SimulateMouseMove(HWND hwnd, int x, int y, unsigned modifiers) {
  QWidget* target = MouseTarget(hwnd);
  if (!target) return;
  QPointF local(x, y);
  // A move names no button of its own but carries those held, so a drag reads as one.
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton,
                                                      HeldButtons(), QtModifiers(modifiers)));
}

void SimulateWheel(HWND hwnd, int delta, int x, int y, unsigned modifiers) {
  // Only a Window's canvas takes the wheel; a control handle does nothing.
  Window* window = WindowFromHandle(hwnd);
  if (!window) return;
  QPointF local(x, y);
  // The angle is (0, delta). Canvas::wheelEvent uses it when it is not zero: 120 is one notch.
  QCoreApplication::postEvent(window->canvas(),
                              new QWheelEvent(local, window->canvas()->mapToGlobal(local), QPoint(), QPoint(0, delta),
                                              HeldButtons(), QtModifiers(modifiers), Qt::NoScrollPhase, false));
}

void SimulateWheelPixels(HWND hwnd, int pixels, int x, int y, unsigned modifiers) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) return;
  QPointF local(x, y);
  // The angle is zero, so Canvas::wheelEvent uses pixels × 5 / 2: 48 pixels make 120, one notch.
  // ScrollUpdate keeps the carried remainder, which ScrollBegin would reset.
  QCoreApplication::postEvent(window->canvas(),
                              new QWheelEvent(local, window->canvas()->mapToGlobal(local), QPoint(0, pixels), QPoint(),
                                              HeldButtons(), QtModifiers(modifiers), Qt::ScrollUpdate, false));
}

void SimulateKey(HWND hwnd, int qtKey, bool down, bool keypad, bool autoRepeat) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) return;
  // With empty text and no modifiers apart from keypad, Window::key ignores a key that has no
  // virtual key in the current layout.
  QCoreApplication::postEvent(window, new QKeyEvent(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey,
                                                    keypad ? Qt::KeypadModifier : Qt::NoModifier, QString(), autoRepeat));
}

void SimulateTypedKey(HWND hwnd, int qtKey, std::string_view sjisText, unsigned modifiers) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) return;
  // Both events carry the text, but Window::key passes it on only with the press, and not when Alt
  // is held.
  const QString text = SjisToQString(sjisText);
  const Qt::KeyboardModifiers held = QtModifiers(modifiers);
  // Posted in this order, the press arrives before its release.
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, qtKey, held, text));
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, qtKey, held, text));
}

}  // namespace platform
