// A dialog's hot-key control: it shows and keeps the last key pressed in it with the modifiers held,
// as a virtual key and HOTKEYF_ bits.
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/dialog/dialog_qt.h"
#include "platform/core/key_map.h"

namespace platform {
namespace {

class HotKeyWidget final : public QLineEdit {
 public:
  explicit HotKeyWidget(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);  // the text only shows the key; typing never edits it
    setContextMenuPolicy(Qt::NoContextMenu);
    show(0);
  }

  Control* control = nullptr;
  WORD value() const { return m_value; }

  void set(WORD value, bool byUser) {
    m_value = value;
    show(value);
    if (byUser && control) control->notify(EN_CHANGE);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr) {
      return;  // a modifier alone is no hot key
    }
    const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
      event->ignore();  // the dialog's
      return;
    }
    if (plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
      set(0, true);
      return;
    }
    const KeyCode code = KeyCodeFromQtKey(key, (mods & Qt::KeypadModifier) != 0);
    if (code.vk == 0 || code.vk > 0xFF) return;
    BYTE flags = 0;
    if (mods & Qt::ShiftModifier) flags |= HOTKEYF_SHIFT;
    if (mods & Qt::ControlModifier) flags |= HOTKEYF_CONTROL;
    if (mods & Qt::AltModifier) flags |= HOTKEYF_ALT;
    if (code.extended) flags |= HOTKEYF_EXT;
    set(static_cast<WORD>(code.vk | (flags << 8)), true);
  }
  void keyReleaseEvent(QKeyEvent*) override {}

 private:
  // What the control shows: "なし" for none, else the modifiers and the key ("Ctrl + Alt + Z").
  void show(WORD value) {
    const int vk = value & 0xFF;
    const int flags = value >> 8;
    if (vk == 0) {
      setText(QString::fromUtf16(u"なし"));
      return;
    }
    QString text;
    if (flags & HOTKEYF_SHIFT) text += QStringLiteral("Shift + ");
    if (flags & HOTKEYF_CONTROL) text += QStringLiteral("Ctrl + ");
    if (flags & HOTKEYF_ALT) text += QStringLiteral("Alt + ");
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
      text += QChar(vk);
    } else if (vk >= 0x70 && vk <= 0x87) {
      text += QStringLiteral("F%1").arg(vk - 0x6F);
    } else if (vk == 0x20) {
      text += QStringLiteral("Space");
    } else {
      text += QStringLiteral("0x%1").arg(vk, 2, 16, QLatin1Char('0'));
    }
    setText(text);
  }

  WORD m_value = 0;
};

}  // namespace

QWidget* MakeHotKey(QWidget* parent) { return new HotKeyWidget(parent); }

void ConnectHotKey(Control& control) {
  if (auto* widget = dynamic_cast<HotKeyWidget*>(control.widget())) widget->control = &control;
}

LRESULT HotKeyMessage(Control& control, UINT message, WPARAM wParam, LPARAM) {
  auto* widget = dynamic_cast<HotKeyWidget*>(control.widget());
  if (!widget) return 0;
  if (message == HKM_GETHOTKEY) return widget->value();
  widget->set(static_cast<WORD>(wParam & 0xFFFF), false);
  return 0;
}

}  // namespace platform
