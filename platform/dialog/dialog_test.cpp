/*
 * Lets tests act on a dialog as its user would, and read back what each control shows. Each action
 * looks up the dialog by its handle, checks that the user could reach the control, then goes
 * through the control's own user methods or sends synthetic Qt key, input-method and context-menu
 * events, so the procedure's notifications run before the call returns. Typing turns printable
 * ASCII into key presses and everything else into input-method commits. The reading functions
 * build ControlState snapshots from the live widgets on each call and keep nothing between calls.
 */
#include "platform/dialog/dialog_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>

#include "platform/dialog/dialog_qt.h"
#include "platform/core/key_map.h"
#include "platform/text/sjis.h"

namespace platform::dialog_test {
namespace {

// The control, when the user could reach it.
Control* Reachable(HWND dialog, int id) {
  // A dialog that is hidden or has input disabled makes all of its controls unreachable, as does a
  // control whose own widget is disabled or not visible.
  DialogWindow* d = DialogFromHandle(dialog);
  if (!d || !d->inputEnabled() || !d->isVisible()) return nullptr;
  Control* c = d->control(id);
  if (!c || !c->widget() || !c->widget()->isEnabled() || !c->widget()->isVisible()) return nullptr;
  return c;
}

QWidget* TextTarget(Control& c) {
  // A one-line edit wins; otherwise the multi-line edit, which is null for controls that have
  // neither.
  if (QLineEdit* edit = c.lineEdit()) return edit;
  return c.multiLineEdit();
}

// Sends press and release with the same key and text, as one keystroke reaches the widget.
void SendKey(QWidget* target, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

bool TypeText(HWND dialog, int id, const QString& text) {
  Control* c = Reachable(dialog, id);
  QWidget* target = c ? TextTarget(*c) : nullptr;
  if (!target) return false;
  // The user clicks after the text, then types.
  target->setFocus(Qt::MouseFocusReason);
  // Only one of these two casts can succeed, so the caret goes to the end of whichever edit it is.
  if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->end(false);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) edit->moveCursor(QTextCursor::End);
  for (const char32_t ch : text.toUcs4()) {
    const QString one = QString::fromUcs4(&ch, 1);
    // Qt's letter key codes are the upper-case ASCII values, so 'a' (0x61) is sent as key 0x41
    // with the text "a". The other printable characters are their own key codes.
    if (ch >= 0x20 && ch < 0x7F) {
      SendKey(target, ch >= 'a' && ch <= 'z' ? static_cast<int>(ch - 32) : static_cast<int>(ch), one);
    } else if (ch == '\n') {
      // A newline is sent as the Return key with the text "\r". Every other character, including
      // control characters other than '\n', goes through the input-method commit below.
      SendKey(target, Qt::Key_Return, QStringLiteral("\r"));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(one);
      QApplication::sendEvent(target, &commit);
    }
  }
  return true;
}

}  // namespace

ShownHook SetShownHook(ShownHook hook) {
  // Moves the current hook out before installing the new one, so the caller gets the old hook
  // back.
  ShownHook old = std::move(DialogShownHook());
  DialogShownHook() = std::move(hook);
  return old;
}

bool Click(HWND dialog, int id) {
  Control* c = Reachable(dialog, id);
  // Only buttons and combo boxes take a click here; every other kind refuses.
  if (!c || (!c->button() && !c->combo())) return false;
  c->userClick();
  return true;
}

// The Shift-JIS text is turned into UTF-8 before it becomes a QString.
bool Type(HWND dialog, int id, std::string_view text) { return TypeText(dialog, id, QString::fromStdString(SjisToUtf8(text))); }

bool TypeUtf8(HWND dialog, int id, std::string_view utf8) {
  return TypeText(dialog, id, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

bool Paste(HWND dialog, int id, std::string_view utf8) {
  Control* c = Reachable(dialog, id);
  if (!c) return false;
  // This replaces the application clipboard's text before the paste, even when the control turns
  // out not to be an edit.
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (QLineEdit* edit = c->lineEdit()) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->paste();
    return true;
  }
  if (QPlainTextEdit* edit = c->multiLineEdit()) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->paste();
    return true;
  }
  return false;
}

bool Select(HWND dialog, int id, int index) {
  Control* c = Reachable(dialog, id);
  if (!c || (!c->combo() && !c->list() && !c->listView() && !c->treeView() && c->kind() != ControlKind::kTabControl)) {
    return false;
  }
  // The index is checked against the control's items() list, whatever the kind; an index out of
  // range refuses before anything changes.
  if (index < 0 || index >= static_cast<int>(c->items().size())) return false;
  c->userSelect(index);
  return true;
}

bool CheckRow(HWND dialog, int id, int row, bool checked) {
  Control* c = Reachable(dialog, id);
  if (!c || !c->listView()) return false;
  // The range of rows comes from the check list, so a list view with no check boxes (an empty
  // list) refuses every row.
  const std::vector<bool> checks = ListViewChecks(*c);
  if (row < 0 || row >= static_cast<int>(checks.size())) return false;
  ListViewUserCheck(*c, row, checked);
  return true;
}

bool DoubleClick(HWND dialog, int id, int index) {
  Control* c = Reachable(dialog, id);
  if (!c || (!c->list() && !c->listView() && !c->treeView()) || index < 0 || index >= static_cast<int>(c->items().size())) {
    return false;
  }
  c->userDoubleClick(index);
  return true;
}

bool ClickHeader(HWND dialog, int id, int column) {
  Control* c = Reachable(dialog, id);
  // Columns are bounded by the list view's columnCount.
  if (!c || !c->listView() || column < 0 || column >= c->listView()->columnCount()) return false;
  ListViewUserClickHeader(*c, column);
  return true;
}

bool Spin(HWND dialog, int id, bool up) {
  Control* c = Reachable(dialog, id);
  if (!c || c->kind() != ControlKind::kUpDown) return false;
  UpDownUserClick(*c, up);
  return true;
}

bool EndLabelEdit(HWND dialog, int id, std::optional<std::string_view> text) {
  Control* c = Reachable(dialog, id);
  if (!c || c->kind() != ControlKind::kListView) return false;
  // The string_view is copied into a std::string, so the text lives for the whole call.
  return ListViewUserEndLabelEdit(*c, text ? std::optional<std::string>(std::string(*text)) : std::nullopt);
}

ItemImage ListItemImage(HWND dialog, int id, int index) {
  ItemImage image;
  DialogWindow* d = DialogFromHandle(dialog);
  Control* c = d ? d->control(id) : nullptr;
  // Unlike the user actions, the two image functions skip Reachable, so hidden or disabled
  // controls still draw.
  if (!c || c->kind() != ControlKind::kListBox) return image;
  // On failure a fresh ItemImage is returned, so any partly filled size or pixels are dropped.
  if (!OwnerDrawnItemPixels(*c, index, image.width, image.height, image.pixels)) return ItemImage{};
  return image;
}

ItemImage ControlImage(HWND dialog, int id) {
  ItemImage image;
  DialogWindow* d = DialogFromHandle(dialog);
  Control* c = d ? d->control(id) : nullptr;
  QWidget* widget = c ? c->widget() : nullptr;
  // A control with an empty size gives an empty image without grabbing anything.
  if (!widget || widget->size().isEmpty()) return image;
  if (!GrabPixels(*widget, widget->rect(), image.width, image.height, image.pixels)) return ItemImage{};
  return image;
}

bool KeyDown(HWND dialog, int id, int virtualKey, unsigned modifiers) {
  Control* c = Reachable(dialog, id);
  if (!c) return false;
  // The toolkit's key that makes this code.
  int qtKey = 0;
  for (int candidate : {static_cast<int>(Qt::Key_Return), static_cast<int>(Qt::Key_Escape), static_cast<int>(Qt::Key_Tab),
                        static_cast<int>(Qt::Key_Backspace), static_cast<int>(Qt::Key_Delete), static_cast<int>(Qt::Key_Insert),
                        static_cast<int>(Qt::Key_Home), static_cast<int>(Qt::Key_End), static_cast<int>(Qt::Key_PageUp),
                        static_cast<int>(Qt::Key_PageDown), static_cast<int>(Qt::Key_Left), static_cast<int>(Qt::Key_Right),
                        static_cast<int>(Qt::Key_Up), static_cast<int>(Qt::Key_Down), static_cast<int>(Qt::Key_Space)}) {
    // Each candidate is mapped to its virtual-key code and compared. The last match wins, and the
    // loop runs through all of them.
    if (KeyCodeFromQtKey(candidate, false).vk == virtualKey) qtKey = candidate;
  }
  // Digit and letter virtual-key codes equal their ASCII values, which are also their Qt key
  // codes.
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) qtKey = virtualKey;
  // The function keys F1 to F24 are searched only when nothing else matched.
  for (int f = 0; f < 24 && qtKey == 0; ++f) {
    if (KeyCodeFromQtKey(Qt::Key_F1 + f, false).vk == virtualKey) qtKey = Qt::Key_F1 + f;
  }
  // An unknown code refuses before the focus moves or any event is sent.
  if (qtKey == 0) return false;
  QWidget* target = c->widget();
  if (QWidget* text = TextTarget(*c)) target = text;
  target->setFocus(Qt::MouseFocusReason);
  Qt::KeyboardModifiers held = Qt::NoModifier;
  const std::pair<unsigned, std::pair<int, Qt::KeyboardModifier>> mods[] = {
      {kShift, {Qt::Key_Shift, Qt::ShiftModifier}}, {kControl, {Qt::Key_Control, Qt::ControlModifier}}, {kAlt, {Qt::Key_Alt, Qt::AltModifier}}};
  // Modifier keys are pressed in the order Shift, Control, Alt. Each press carries the modifiers
  // held so far, including its own.
  for (const auto& [bit, key] : mods) {
    if (!(modifiers & bit)) continue;
    held |= key.second;
    QKeyEvent press(QEvent::KeyPress, key.first, held);
    QApplication::sendEvent(target, &press);
  }
  QString text;
  // Letters carry text only without Ctrl or Alt, in upper case only with Shift. For example, 'A'
  // with kShift gives "A", and with no modifiers gives "a".
  if (qtKey >= 'A' && qtKey <= 'Z' && !(held & (Qt::ControlModifier | Qt::AltModifier))) {
    text = QChar((held & Qt::ShiftModifier) ? qtKey : qtKey + 32);
  } else if (qtKey >= '0' && qtKey <= '9' && !(held & (Qt::ControlModifier | Qt::AltModifier))) {
    text = QChar(qtKey);
  } else if (qtKey == Qt::Key_Tab) {
    text = QStringLiteral("\t");  // as the keyboard gives it, with Ctrl held too
  }
  SendKey(target, qtKey, text, held);
  // The modifiers are released in reverse order, and each bit is cleared before its own release
  // event.
  for (auto it = std::rbegin(mods); it != std::rend(mods); ++it) {
    if (!(modifiers & it->first)) continue;
    held &= ~it->second.second;
    QKeyEvent release(QEvent::KeyRelease, it->second.first, held);
    QApplication::sendEvent(target, &release);
  }
  return true;
}

bool PressKey(HWND dialog, Key key) {
  DialogWindow* d = DialogFromHandle(dialog);
  // This needs only a visible dialog; unlike the control actions, it does not check inputEnabled.
  if (!d || !d->isVisible()) return false;
  QWidget* target = d->focusWidget();
  if (!target) target = d;
  switch (key) {
    case Key::kEnter: SendKey(target, Qt::Key_Return, QStringLiteral("\r")); break;
    case Key::kEscape: SendKey(target, Qt::Key_Escape, QString(QChar(0x1B))); break;
    case Key::kTab: SendKey(target, Qt::Key_Tab, QStringLiteral("\t")); break;
    // Back-tab is sent as the Backtab key with Shift held and no text.
    case Key::kBackTab: SendKey(target, Qt::Key_Backtab, {}, Qt::ShiftModifier); break;
    case Key::kF1: SendKey(target, Qt::Key_F1); break;
  }
  return true;
}

bool ContextMenu(HWND dialog, int id) {
  Control* c = Reachable(dialog, id);
  if (!c) return false;
  QWidget* target = c->widget();
  // For a list box and a list view the event goes to the viewport, the area that draws the items.
  // It lands at the centre of the target's rectangle.
  if (auto* list = c->list()) target = list->viewport();
  if (auto* view = c->listView()) target = view->viewport();
  const QPoint local = target->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
  QApplication::sendEvent(target, &event);
  return true;
}

bool CloseButton(HWND dialog) {
  DialogWindow* d = DialogFromHandle(dialog);
  if (!d || !d->isVisible()) return false;
  // close() sends the window a close event, as the title bar's button does.
  d->close();
  return true;
}

bool MoveTo(HWND dialog, int x, int y) {
  DialogWindow* d = DialogFromHandle(dialog);
  if (!d || !d->isVisible() || !d->inputEnabled()) return false;
  // setGeometry places the client area, so x and y are that area's top left corner, and the
  // current size is kept.
  d->setGeometry(QRect(QPoint(x, y), d->geometry().size()));
  return true;
}

bool ResizeTo(HWND dialog, int width, int height) {
  DialogWindow* d = DialogFromHandle(dialog);
  // A dialog whose minimum and maximum sizes match cannot be resized and refuses.
  if (!d || !d->isVisible() || !d->inputEnabled() || d->minimumSize() == d->maximumSize()) return false;
  // The requested size is raised to the minimum in each dimension. For example, a minimum of
  // 200x100 with a request of 150x300 gives 200x300.
  d->resize(QSize(width, height).expandedTo(d->minimumSize()));
  return true;
}

std::vector<ControlState> Controls(HWND dialog) {
  std::vector<ControlState> out;
  DialogWindow* d = DialogFromHandle(dialog);
  if (!d) return out;
  for (Control* c : d->controls()) {
    // Entries whose handle is not a child handle, or that have no widget, are left out of the
    // snapshot.
    if (!IsChildHandle(c->handle()) || !c->widget()) continue;
    ControlState s;
    s.kind = c->kind();
    s.id = c->id();
    s.text = c->text();
    s.enabled = c->widget()->isEnabled();
    // isHidden reports only an explicit hide, so controls of a dialog that is not yet shown still
    // count as visible.
    s.visible = !c->widget()->isHidden();
    // The focus widget is mapped back to its control, so a focused inner widget of a control still
    // counts as that control.
    s.focused = d->focusWidget() && d->controlOf(d->focusWidget()) == c;
    s.isDefault = c->isDefault();
    s.check = c->check();
    s.items = c->items();
    s.selection = c->selection();
    // The limit is read only for edits, and the caret only for one-line edits; other kinds keep
    // the defaults.
    if (c->lineEdit() || c->multiLineEdit()) s.limit = c->limit();
    if (QLineEdit* edit = c->lineEdit()) s.caret = edit->cursorPosition();
    s.progressMin = c->progressMin();
    s.progressMax = c->progressMax();
    s.progressPos = c->progressPos();
    if (c->listView()) {
      ListViewContents contents = ListViewState(*c);
      s.columns = std::move(contents.columns);
      s.columnWidths = std::move(contents.widths);
      s.rows = std::move(contents.rows);
      s.focusedRow = contents.focused;
      s.rowChecks = ListViewChecks(*c);
    }
    if (c->treeView()) {
      for (TreeViewRow& row : TreeViewState(*c)) {
        s.tree.push_back({row.item, row.depth, std::move(row.text), row.expanded, row.selected});
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<ControlState> Query(HWND dialog, int id) {
  // This builds the whole snapshot and returns the first entry with that id.
  for (ControlState& s : Controls(dialog)) {
    if (s.id == id) return s;
  }
  return std::nullopt;
}

std::vector<HWND> OpenDialogs() {
  std::vector<HWND> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = dynamic_cast<DialogWindow*>(w);
    // Only top-level widgets that are dialog windows and that IsWindow still accepts are listed.
    if (d && IsWindow(d)) out.push_back(d);
  }
  return out;
}

std::string TemplateOf(HWND dialog) {
  DialogWindow* d = DialogFromHandle(dialog);
  return d ? d->templateName() : std::string();
}

int FocusedControl(HWND dialog) {
  DialogWindow* d = DialogFromHandle(dialog);
  if (!d) return 0;
  // With no focus widget, or one that belongs to no control, the result is 0.
  Control* c = d->controlOf(d->focusWidget());
  return c ? c->id() : 0;
}

bool SaveImage(HWND dialog, const char* pngPath) {
  DialogWindow* d = DialogFromHandle(dialog);
  if (!d || !pngPath) return false;
  // Only the canvas is grabbed, the client area without the frame. The result is false when the
  // PNG cannot be written.
  return d->canvas()->grab().save(QString::fromUtf8(pngPath), "PNG");
}

}  // namespace platform::dialog_test
