// A dialog's up-down control: two arrows beside an edit. Without a range it keeps no number of its
// own: each click of an arrow asks the procedure (UDN_DELTAPOS), which writes the edit. Given a
// range, it steps the signed number of its buddy (the edit declared before it) within that range.
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "platform/dialog/dialog_qt.h"

namespace platform {
namespace {

class UpDownWidget final : public QWidget {
 public:
  explicit UpDownWidget(QWidget* parent) : QWidget(parent), up(new QToolButton(this)), down(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* arrow : {up, down}) {
      arrow->setAutoRepeat(true);  // held down, it clicks again and again
      arrow->setFocusPolicy(Qt::NoFocus);
      // The arrows split the control's height and ask for none of their own.
      arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
      layout->addWidget(arrow);
    }
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);
    // As tall as the edit it sits beside, never taller: two arrows of their natural height, or a
    // share of a page's spare height, would stretch the row and the group box holding it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override {
    if (editHeight == 0) {
      QLineEdit probe;
      probe.setFont(font());
      editHeight = probe.sizeHint().height();
    }
    return {up->sizeHint().width(), editHeight};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

  QToolButton* up;
  QToolButton* down;
  // The range as the program set it; the default one (100 down to 0) makes the up arrow a step of
  // -1, as the arrows always told without a range.
  bool ranged = false;
  int lower = 100;
  int upper = 0;
  int pos = 0;

  int low() const { return std::min(lower, upper); }
  int high() const { return std::max(lower, upper); }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) {
      editHeight = 0;
      updateGeometry();
    }
    QWidget::changeEvent(event);
  }

 private:
  mutable int editHeight = 0;
};

UpDownWidget* Arrows(const Control& control) { return dynamic_cast<UpDownWidget*>(control.widget()); }

// The edit declared right before the up-down.
Control* Buddy(const Control& control) {
  const std::vector<Control*>& controls = control.dialog().controls();
  const auto it = std::find(controls.begin(), controls.end(), &control);
  if (it == controls.begin() || it == controls.end()) return nullptr;
  Control* before = *(it - 1);
  return before->kind() == ControlKind::kEdit ? before : nullptr;
}

// The buddy's number, when it holds one.
bool BuddyNumber(const Control& control, int* value) {
  const Control* buddy = Buddy(control);
  if (!buddy) return false;
  BOOL ok = 0;
  const UINT number = GetDlgItemInt(&buddy->dialog(), buddy->id(), &ok, 1);
  if (!ok) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

void WriteBuddy(const Control& control, int value) {
  if (const Control* buddy = Buddy(control)) SetDlgItemInt(&buddy->dialog(), buddy->id(), static_cast<UINT>(value), 1);
}

void Step(Control& control, bool upArrow) {
  UpDownWidget* w = Arrows(control);
  if (!w) return;
  const int towardsUpper = w->upper >= w->lower ? 1 : -1;
  const int delta = upArrow ? towardsUpper : -towardsUpper;
  int shown = w->pos;
  const bool numbered = w->ranged && BuddyNumber(control, &shown);
  const int current = w->ranged ? std::clamp(shown, w->low(), w->high()) : shown;
  NMUPDOWN nm;
  nm.iPos = current;
  nm.iDelta = delta;
  SendControlNotify(control, nm.hdr, UDN_DELTAPOS);
  if (!w->ranged) return;
  const int next = static_cast<int>(std::clamp<int64_t>(int64_t{current} + delta, w->low(), w->high()));
  w->pos = next;
  // At an end, a buddy that already shows the number is left alone.
  if (next != shown || !numbered) WriteBuddy(control, next);
}

}  // namespace

QWidget* MakeUpDown(QWidget* parent) { return new UpDownWidget(parent); }

void ConnectUpDown(Control& control) {
  auto* widget = dynamic_cast<UpDownWidget*>(control.widget());
  if (!widget) return;
  Control* c = &control;
  QObject::connect(widget->up, &QToolButton::clicked, widget, [c] { Step(*c, true); });
  QObject::connect(widget->down, &QToolButton::clicked, widget, [c] { Step(*c, false); });
}

LRESULT UpDownMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDownWidget* w = Arrows(control);
  if (!w) return 0;
  switch (message) {
    case UDM_SETRANGE32:
      w->ranged = true;
      w->lower = static_cast<int32_t>(wParam);
      w->upper = static_cast<int32_t>(lParam);
      w->pos = std::clamp(w->pos, w->low(), w->high());
      return 0;
    case UDM_GETRANGE32:
      if (auto* lower = reinterpret_cast<int*>(wParam)) *lower = w->lower;
      if (auto* upper = reinterpret_cast<int*>(lParam)) *upper = w->upper;
      return 0;
    case UDM_SETPOS32: {
      const int old = w->pos;
      w->pos = std::clamp(static_cast<int>(static_cast<int32_t>(lParam)), w->low(), w->high());
      WriteBuddy(control, w->pos);
      return old;
    }
    case UDM_GETPOS32: {
      int value = 0;
      const bool fits = BuddyNumber(control, &value) && value >= w->low() && value <= w->high();
      if (auto* error = reinterpret_cast<BOOL*>(lParam)) *error = fits ? 0 : 1;
      return fits ? value : w->pos;
    }
    default:
      return 0;
  }
}

void UpDownUserClick(Control& control, bool up) {
  auto* widget = dynamic_cast<UpDownWidget*>(control.widget());
  if (widget) (up ? widget->up : widget->down)->click();
}

}  // namespace platform
