// A list box's mouse buttons as messages to a procedure the program put in place of the list's own,
// which passes on what the list should still do with them: the toolkit's list handles an event only
// once the message made of it reaches the list's own procedure.
#include <QListWidget>
#include <QMouseEvent>
#include <vector>

#include "platform/dialog/dialog_qt.h"

namespace platform {
namespace {

// A toolkit event on its way through a replaced procedure, and whether the list's own procedure
// let it through. Nested: a procedure may run a modal loop that delivers another click.
struct InFlight {
  HWND list;
  UINT message;
  bool passed;
};

std::vector<InFlight*>& Flights() {
  static std::vector<InFlight*> flights;
  return flights;
}

// The button message of a toolkit mouse event; 0 for the events that have none here.
UINT ButtonMessage(const QEvent& event) {
  const auto type = event.type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick) return 0;
  const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
  if (button != Qt::LeftButton && button != Qt::RightButton) return 0;
  const bool left = button == Qt::LeftButton;
  switch (type) {
    case QEvent::MouseButtonPress:
      return left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    case QEvent::MouseButtonRelease:
      return left ? WM_LBUTTONUP : WM_RBUTTONUP;
    default:
      return left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
  }
}

class ListMouse final : public QObject {
 public:
  ListMouse(HWND list, QObject* parent) : QObject(parent), m_list(list) {}

  bool eventFilter(QObject*, QEvent* event) override {
    const UINT message = ButtonMessage(*event);
    if (!message) return false;
    auto* control = dynamic_cast<Control*>(ChildFromHandle(m_list));
    if (!control || !control->proc()) return false;
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    InFlight flight{m_list, message, false};
    Flights().push_back(&flight);
    {
      // The procedure may destroy the dialog; its widgets then wait for the event to be done.
      Window::BusyScope busy(control->dialog());
      control->dispatch(message, MouseKeys(mouse.buttons(), mouse.modifiers()), PointParam(mouse.position().toPoint()));
    }
    std::erase(Flights(), &flight);
    if (!ChildFromHandle(m_list)) return true;
    return !flight.passed;
  }

 private:
  HWND m_list;
};

}  // namespace

void ConnectListMouse(Control& control) {
  QListWidget* list = control.list();
  if (list) list->viewport()->installEventFilter(new ListMouse(control.handle(), list));
}

bool IsListMouseMessage(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
         message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK;
}

void ListOwnMouse(Control& control, UINT message) {
  auto& flights = Flights();
  for (auto it = flights.rbegin(); it != flights.rend(); ++it) {
    if ((*it)->list == control.handle() && (*it)->message == message) {
      (*it)->passed = true;
      return;
    }
  }
}

}  // namespace platform
