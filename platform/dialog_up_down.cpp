// A dialog's up-down control: two arrows beside an edit. It keeps no number of its own: each click
// of an arrow asks the procedure (UDN_DELTAPOS), which writes the edit.
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/dialog_qt.h"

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

void NotifyDelta(Control& control, int delta) {
  NMUPDOWN nm;
  nm.iDelta = delta;
  SendControlNotify(control, nm.hdr, UDN_DELTAPOS);
}

}  // namespace

QWidget* MakeUpDown(QWidget* parent) { return new UpDownWidget(parent); }

void ConnectUpDown(Control& control) {
  auto* widget = dynamic_cast<UpDownWidget*>(control.widget());
  if (!widget) return;
  Control* c = &control;
  QObject::connect(widget->up, &QToolButton::clicked, widget, [c] { NotifyDelta(*c, -1); });
  QObject::connect(widget->down, &QToolButton::clicked, widget, [c] { NotifyDelta(*c, 1); });
}

void UpDownUserClick(Control& control, bool up) {
  auto* widget = dynamic_cast<UpDownWidget*>(control.widget());
  if (widget) (up ? widget->up : widget->down)->click();
}

}  // namespace platform
