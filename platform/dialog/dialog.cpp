// Dialog windows: templates, the window that a template makes, the dialog manager's messages and
// the modal loop.
#include "platform/dialog/dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/dialog/dialog_qt.h"
#include "platform/window/gui_app.h"
#include "platform/window/modal_watch.h"

namespace platform {
namespace {

// ---- Templates ------------------------------------------------------------------------------

std::mutex templateMutex;

// A function-local static is built on its first call, so the map exists whenever a registration
// first reaches it. Every access in this file holds templateMutex. The std::less<> comparator
// allows lookups without first building a std::string key.
std::map<std::string, DialogTemplateFn, std::less<>>& Templates() {
  static std::map<std::string, DialogTemplateFn, std::less<>> templates;
  return templates;
}

// The key a template is registered under: its number in decimal, or its name.
std::string TemplateKey(const char* name) {
  // A numeric template goes in as a pointer-sized integer: MAKEINTRESOURCE(130) gives the key
  // "130". That is the same key RegisterDialogTemplate(int) stores, so numbered lookups and
  // numbered registrations meet.
  if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

// The declaring function is copied while the lock is held and then run after the lock is released.
// A template's function may therefore register or look up templates itself without locking the
// non-recursive mutex twice. On an unknown key nothing is declared and made is left as it was.
bool FindTemplate(const std::string& key, DialogTemplate* made) {
  DialogTemplateFn declare;
  {
    std::lock_guard lock(templateMutex);
    auto it = Templates().find(key);
    if (it == Templates().end()) return false;
    declare = it->second;
  }
  // The box stack starts with the root's children, so top-level declarations land there. last
  // starts null, so Options called before any control change nothing.
  DialogBuilder::Impl impl{*made, {&made->root.children}, nullptr};
  DialogBuilder builder(impl);
  declare(builder);
  return true;
}

// A single hook is shared by every dialog. RunModalDialog copies it when it starts, so a later
// change affects only dialogs run after that change.
std::function<void(HWND)>& ShownHookSlot() {
  static std::function<void(HWND)> hook;
  return hook;
}

// ---- The dialog manager's side of a dialog's messages ---------------------------------------

LRESULT DefaultDialogProcessing(DialogWindow& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_CLOSE becomes a Cancel press, so the procedure sees WM_COMMAND with IDCANCEL whether the
  // user closed the window or pressed Esc. The icon messages are answered from the dialog's own
  // icon slots. Every other message answers 0.
  switch (message) {
    case WM_CLOSE:
      dialog.pressButton(IDCANCEL);
      return 0;
    case WM_SETICON:
      return reinterpret_cast<LRESULT>(dialog.setIcon(wParam, reinterpret_cast<HICON>(lParam)));
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(dialog.icon(wParam));
    default:
      return 0;
  }
}

// The procedure runs first, and its return value says whether it handled the message. For
// WM_INITDIALOG and the two list-box key messages, that return value is itself the answer. For any
// other handled message, the answer is the DWLP_MSGRESULT value the procedure stored through
// setExtraLong. Unhandled messages fall to the defaults above.
LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogWindow* dialog = DialogFromHandle(hwnd);
  // The handle no longer names a dialog (it is already destroyed, or it is some other window), so
  // there is nothing to run.
  if (!dialog) return 0;
  // The procedure may destroy its own dialog: the object stays until the message is answered.
  Window::BusyScope busy(*dialog);
  const DLGPROC proc = dialog->dialogProc();
  const INT_PTR handled = proc ? proc(hwnd, message, wParam, lParam) : 0;
  // If the procedure destroyed the window, no dialog state may be read any more, so its raw return
  // value is the answer.
  if (!IsWindow(hwnd)) return handled;
  switch (message) {
    case WM_INITDIALOG:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return handled;
    default:
      break;
  }
  if (handled) return dialog->msgResult();
  return DefaultDialogProcessing(*dialog, message, wParam, lParam);
}

// The background comes from the Qt palette's Window role, so the dialog matches the running style.
// For example, a palette colour of (240, 240, 240) becomes RGB(240, 240, 240).
COLORREF DialogBackground() {
  const QColor c = QApplication::palette().color(QPalette::Window);
  return RGB(c.red(), c.green(), c.blue());
}

// A rectangle moved into the work area of the screen under its centre (or the nearest one).
QRect IntoWorkArea(QRect r) {
  // Here is a worked example. The work area spans x 0..1919, and a rect 400 wide has its left edge
  // at 1700: min(1700, 1920-400=1520) gives 1520, and max(0, 1520) keeps 1520. A rect wider than
  // the work area ends with its left edge on work.left, because the max is taken last.
  QScreen* screen = QGuiApplication::screenAt(r.center());
  if (!screen) {
    r = OntoScreen(r);
    screen = QGuiApplication::screenAt(r.center());
  }
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return r;
  const QRect work = screen->availableGeometry();
  const int x = std::max(work.left(), std::min(r.left(), work.right() + 1 - r.width()));
  const int y = std::max(work.top(), std::min(r.top(), work.bottom() + 1 - r.height()));
  r.moveTopLeft(QPoint(x, y));
  return r;
}

// Whether a label's text has an access key ("&" before a character other than "&").
bool HasAccessKey(const std::string& text) {
  // "&&" stands for a literal ampersand and is skipped as a pair. For example, "&Name" gives true,
  // "Save && Exit" gives false, and a lone "&" at the very end gives false, because the loop stops
  // before the last character.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

// Makes the dialog, or (with a host) a page of a property sheet inside that widget, and sends its
// first messages.
DialogWindow* MakeDialogWindow(const DialogTemplate& decl, const std::string& key, HWND owner, DLGPROC proc,
                               LPARAM param, ModalState* modal, QWidget* pageHost = nullptr) {
  // The steps run in a fixed order. The dialog is passed to AddLiveWindow before any message, so
  // handle lookups find it. It is centred before its first WM_SIZE/WM_MOVE, so those report the
  // final place. WM_INITDIALOG carries the first tab stop and asks, by a nonzero return, that it
  // take focus. Fitting runs last because the procedure may have changed texts or embedded
  // widgets. Any send may destroy the dialog, and then nullptr is returned.
  Window* ownerWindow = TopWindowFromHandle(owner);
  auto* dialog = new DialogWindow(decl, ownerWindow, proc, key, pageHost);
  const HWND hwnd = dialog;
  AddLiveWindow(dialog);
  // The modal state is attached before any message. An EndDialog called from WM_INITDIALOG
  // therefore marks the state instead of hiding the window.
  dialog->setModal(modal);
  if (!pageHost) dialog->centre(ownerWindow);
  dialog->reportGeometry();
  // A procedure that destroyed the dialog while handling WM_SIZE or WM_MOVE gets no WM_INITDIALOG.
  if (!IsWindow(hwnd)) return nullptr;
  Control* first = dialog->firstTabStop();
  const LRESULT focusFirst = dialog->send(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->handle() : nullptr), param);
  if (!IsWindow(hwnd)) return nullptr;
  if (focusFirst && first) first->takeDialogFocus();
  if (!pageHost) dialog->fitContents();
  return dialog;
}

// This is the modeless path; it passes no modal state. It returns nullptr for a null name, a call
// off the GUI thread, or an unknown template.
DialogWindow* CreateDialogWindow(const char* templateName, HWND owner, DLGPROC proc, LPARAM param,
                                 ModalState* modal) {
  if (!templateName) return nullptr;
  EnsureGuiApp();
  if (!IsGuiThread()) return nullptr;
  const std::string key = TemplateKey(templateName);
  DialogTemplate decl;
  if (!FindTemplate(key, &decl)) return nullptr;
  return MakeDialogWindow(decl, key, owner, proc, param, modal);
}

}  // namespace

// ---- Builder --------------------------------------------------------------------------------

DialogBuilder::Options& DialogBuilder::Options::Default() {
  // Each option changes the control added most recently, through impl.last. After Row, Column,
  // Overlay or Stretch, last is null and the option does nothing. Width and Lines clamp negatives
  // to 0.
  if (m_builder.m_impl.last) m_builder.m_impl.last->isDefault = true;
  return *this;
}
DialogBuilder::Options& DialogBuilder::Options::NewGroup() {
  if (m_builder.m_impl.last) m_builder.m_impl.last->newGroup = true;
  return *this;
}
DialogBuilder::Options& DialogBuilder::Options::Width(int characters) {
  if (m_builder.m_impl.last) m_builder.m_impl.last->width = std::max(characters, 0);
  return *this;
}
DialogBuilder::Options& DialogBuilder::Options::Lines(int lines) {
  if (m_builder.m_impl.last) m_builder.m_impl.last->lines = std::max(lines, 0);
  return *this;
}
DialogBuilder::Options& DialogBuilder::Options::NoPrefix() {
  if (m_builder.m_impl.last) m_builder.m_impl.last->noPrefix = true;
  return *this;
}
DialogBuilder::Options& DialogBuilder::Options::Disabled() {
  if (m_builder.m_impl.last) m_builder.m_impl.last->disabled = true;
  return *this;
}

DialogBuilder::Options& DialogBuilder::Options::EditLabels() {
  if (m_builder.m_impl.last) m_builder.m_impl.last->editLabels = true;
  return *this;
}
DialogBuilder::Options& DialogBuilder::Options::OwnerDraw() {
  if (m_builder.m_impl.last) m_builder.m_impl.last->ownerDraw = true;
  return *this;
}

// The caption is stored as given. The constructor converts it with SjisToQString when it sets the
// window title.
void DialogBuilder::Caption(std::string_view text) { m_impl.made.caption = std::string(text); }
void DialogBuilder::Resizable() { m_impl.made.resizable = true; }
// A tool window is always resizable as well. This keeps it out of both the constructor's
// setFixedSize and fitContents.
void DialogBuilder::ToolWindow() {
  m_impl.made.toolWindow = true;
  m_impl.made.resizable = true;
}

namespace {

// Adds a box and fills it with what the function declares.
ControlDecl& AddBox(DialogBuilder::Impl& impl, ControlDecl decl, const std::function<void()>& contents) {
  // The new box goes into the innermost open box. Its children vector then becomes the target of
  // everything contents declares, and it is popped afterwards so that later declarations return to
  // the outer box. While contents runs, last points inside the children; afterwards it points at
  // the box itself.
  std::vector<ControlDecl>& box = *impl.boxes.back();
  box.push_back(std::move(decl));
  ControlDecl& added = box.back();
  // The pointer to added.children stays valid during contents: only that vector and deeper ones
  // grow, never box.
  impl.boxes.push_back(&added.children);
  if (contents) contents();
  impl.boxes.pop_back();
  // The box's own vector did not change while its contents were declared, so this still holds.
  impl.last = &box.back();
  return box.back();
}

}  // namespace

// last is cleared after the box is added, so any Options chained after Row apply to no control.
// Group, by contrast, keeps last on the group box so that options like Disabled apply to it.
void DialogBuilder::Row(const std::function<void()>& contents) {
  AddBox(m_impl, ControlDecl{ControlDecl::Node::kRow}, contents);
  m_impl.last = nullptr;
}

void DialogBuilder::Column(const std::function<void()>& contents) {
  AddBox(m_impl, ControlDecl{ControlDecl::Node::kColumn}, contents);
  m_impl.last = nullptr;
}

void DialogBuilder::Overlay(const std::function<void()>& contents) {
  AddBox(m_impl, ControlDecl{ControlDecl::Node::kOverlay}, contents);
  m_impl.last = nullptr;
}

// A group box is both a control and a container. build creates its children inside the group box
// widget with a layout of their own.
DialogBuilder::Options& DialogBuilder::Group(int id, std::string_view text, const std::function<void()>& contents) {
  ControlDecl decl;
  decl.kind = ControlKind::kGroupBox;
  decl.id = id;
  decl.text = std::string(text);
  AddBox(m_impl, std::move(decl), contents);
  return m_options;
}

// Stretch is a layout spacer, not a control. Options after it apply to nothing.
void DialogBuilder::Stretch() {
  m_impl.boxes.back()->push_back(ControlDecl{ControlDecl::Node::kStretch});
  m_impl.last = nullptr;
}

namespace {

// The control is appended to the innermost open box. last points into that vector, and the next
// push into the same vector always comes from a call that replaces or clears last.
DialogBuilder::Options& Add(DialogBuilder::Impl& impl, DialogBuilder::Options& options, ControlKind kind, int id,
                            std::string_view text) {
  ControlDecl decl;
  decl.kind = kind;
  decl.id = id;
  decl.text = std::string(text);
  impl.boxes.back()->push_back(std::move(decl));
  impl.last = &impl.boxes.back()->back();
  return options;
}

}  // namespace

// The list, tree and other widget kinds below take no text. Only labelled kinds pass one on.
DialogBuilder::Options& DialogBuilder::PushButton(int id, std::string_view text) {
  return Add(m_impl, m_options, ControlKind::kPushButton, id, text);
}
DialogBuilder::Options& DialogBuilder::CheckBox(int id, std::string_view text) {
  return Add(m_impl, m_options, ControlKind::kCheckBox, id, text);
}
DialogBuilder::Options& DialogBuilder::RadioButton(int id, std::string_view text) {
  return Add(m_impl, m_options, ControlKind::kRadioButton, id, text);
}
DialogBuilder::Options& DialogBuilder::StaticText(int id, std::string_view text) {
  return Add(m_impl, m_options, ControlKind::kStaticText, id, text);
}
DialogBuilder::Options& DialogBuilder::Edit(int id, std::string_view text) {
  return Add(m_impl, m_options, ControlKind::kEdit, id, text);
}
DialogBuilder::Options& DialogBuilder::MultiLineEdit(int id, std::string_view text) {
  return Add(m_impl, m_options, ControlKind::kMultiLineEdit, id, text);
}
DialogBuilder::Options& DialogBuilder::DropDownList(int id) {
  return Add(m_impl, m_options, ControlKind::kDropDownList, id, {});
}
DialogBuilder::Options& DialogBuilder::ComboBox(int id) { return Add(m_impl, m_options, ControlKind::kComboBox, id, {}); }
DialogBuilder::Options& DialogBuilder::ListBox(int id) { return Add(m_impl, m_options, ControlKind::kListBox, id, {}); }
DialogBuilder::Options& DialogBuilder::ListView(int id) { return Add(m_impl, m_options, ControlKind::kListView, id, {}); }
DialogBuilder::Options& DialogBuilder::TreeView(int id) { return Add(m_impl, m_options, ControlKind::kTreeView, id, {}); }
DialogBuilder::Options& DialogBuilder::UpDown(int id) { return Add(m_impl, m_options, ControlKind::kUpDown, id, {}); }
DialogBuilder::Options& DialogBuilder::TabControl(int id) {
  return Add(m_impl, m_options, ControlKind::kTabControl, id, {});
}
DialogBuilder::Options& DialogBuilder::HotKey(int id) { return Add(m_impl, m_options, ControlKind::kHotKey, id, {}); }
DialogBuilder::Options& DialogBuilder::ProgressBar(int id) {
  return Add(m_impl, m_options, ControlKind::kProgressBar, id, {});
}

bool RegisterDialogTemplate(int id, DialogTemplateFn declare) {
  // The id is cut to a WORD before it becomes text, to match TemplateKey. For example, 130 is
  // stored as "130", and 65666 is also stored as "130".
  return RegisterDialogTemplate(std::to_string(static_cast<WORD>(id)), std::move(declare));
}

bool RegisterDialogTemplate(std::string_view name, DialogTemplateFn declare) {
  // An empty name or an empty function is refused with false. Registering a name again replaces
  // its function.
  if (name.empty() || !declare) return false;
  std::lock_guard lock(templateMutex);
  Templates()[std::string(name)] = std::move(declare);
  return true;
}

// This returns the shared slot itself: whatever is assigned to it applies to every modal dialog
// started afterwards.
std::function<void(HWND)>& DialogShownHook() { return ShownHookSlot(); }

std::vector<std::string> RegisteredTemplateKeys() {
  std::lock_guard lock(templateMutex);
  std::vector<std::string> keys;
  // The keys come out in the map's string order, so "10" comes before "9".
  for (const auto& entry : Templates()) keys.push_back(entry.first);
  return keys;
}

// ---- DialogWindow ---------------------------------------------------------------------------

DialogWindow::DialogWindow(const DialogTemplate& decl, Window* owner, DLGPROC proc, std::string templateName,
                           QWidget* pageHost)
    : Window(DialogWindowProc, DialogBackground(),
             pageHost ? WS_CHILD : WS_CAPTION | WS_SYSMENU | (decl.resizable ? WS_THICKFRAME | WS_MAXIMIZEBOX : 0),
             QSize(0, 0)),
      m_templateName(std::move(templateName)),
      m_resizable(decl.resizable),
      m_toolWindow(decl.toolWindow),
      m_page(pageHost != nullptr),
      m_proc(proc) {
  // A page becomes a plain child widget of its host. A dialog with an owner is parented to the
  // owner's window; one without an owner stays top-level.
  if (pageHost) {
    setParent(pageHost, Qt::Widget);
  } else if (owner) {
    setParent(owner);
  }
  // This comes after setParent because the one-argument QWidget::setParent resets the window
  // flags, which applyFlags then sets again.
  applyFlags();
  applyGeometry();
  setWindowTitle(SjisToQString(decl.caption));
  canvas()->setFocusPolicy(Qt::NoFocus);
  canvas()->setMouseTracking(false);

  // radioGroup and inRadioRun are shared by the whole tree walk, so every radio group in the
  // dialog gets its own number.
  auto* layout = new QVBoxLayout(canvas());
  int radioGroup = 0;
  bool inRadioRun = false;
  for (const ControlDecl& child : decl.root.children) build(child, canvas(), layout, radioGroup, inRadioRun);

  // A tool window's controls take no focus from the window that keeps typing.
  if (m_toolWindow) {
    for (Control* c : m_controls) {
      if (QWidget* w = c->widget()) w->setFocusPolicy(Qt::NoFocus);
    }
  }
  // Tab follows the declarations; a label's access key moves to the next control that takes Tab.
  QWidget* previous = nullptr;
  // Only controls that take focus are chained, in declaration order. Each one follows the previous
  // one, so the first declared focusable control is the first Tab stop.
  for (Control* c : m_controls) {
    QWidget* w = c->widget();
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  // A label such as "&Name:" followed by an edit gets the edit as its buddy, so Alt+N moves focus
  // to the edit. Labels marked NoPrefix, or without an access key, are skipped. A label with no
  // focusable control after it gets no buddy.
  for (size_t i = 0; i < m_controls.size(); ++i) {
    Control* c = m_controls[i];
    if (c->kind() != ControlKind::kStaticText || c->noPrefix() || !HasAccessKey(c->text())) continue;
    for (size_t j = i + 1; j < m_controls.size(); ++j) {
      QWidget* w = m_controls[j]->widget();
      if (w && w->focusPolicy() != Qt::NoFocus) {
        c->label()->setBuddy(w);
        break;
      }
    }
    c->setText(c->text());  // shown again now that it has a buddy
  }

  // The layout is activated and the window adjusted so that the size reflects the controls before
  // any message reports it.
  layout->activate();
  adjustSize();
  // A page takes the room its sheet gives it.
  if (!m_resizable && !m_page) setFixedSize(size());
  // The client area is laid out now, not when the dialog first shows.
  QMainWindow::layout()->activate();
}

DialogWindow::~DialogWindow() {
  // The controls' widgets go while their Control objects (which their signals name) still exist.
  qDeleteAll(canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// The template tree is built recursively. Rows and columns nest layouts but share the parent
// widget. A run of adjacent radio buttons shares one group number, any other control ends the run,
// and NewGroup starts a new group inside a run. For example, Radio, Radio, Check, Radio gives
// groups 1, 1, then 2.
void DialogWindow::build(const ControlDecl& decl, QWidget* parent, QBoxLayout* layout, int& radioGroup,
                         bool& inRadioRun) {
  switch (decl.node) {
    case ControlDecl::Node::kRow:
    case ControlDecl::Node::kColumn: {
      auto* box = decl.node == ControlDecl::Node::kRow ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                       : static_cast<QBoxLayout*>(new QVBoxLayout);
      layout->addLayout(box);
      for (const ControlDecl& child : decl.children) build(child, parent, box, radioGroup, inRadioRun);
      return;
    }
    case ControlDecl::Node::kOverlay: {
      // Every child goes into the grid's one cell; each is built into a box first, as a row's are.
      auto* grid = new QGridLayout;
      grid->setContentsMargins(0, 0, 0, 0);
      layout->addLayout(grid);
      for (const ControlDecl& child : decl.children) {
        // The scratch layout lives on the stack. Every item it received is taken out and put into
        // the grid cell before the scratch layout is destroyed.
        QVBoxLayout scratch;
        build(child, parent, &scratch, radioGroup, inRadioRun);
        while (QLayoutItem* item = scratch.takeAt(0)) grid->addItem(item, 0, 0);
      }
      return;
    }
    case ControlDecl::Node::kStretch:
      layout->addStretch(1);
      return;
    case ControlDecl::Node::kControl:
      break;
  }
  if (decl.kind == ControlKind::kRadioButton) {
    if (!inRadioRun || decl.newGroup) ++radioGroup;
    inRadioRun = true;
  } else {
    inRadioRun = false;
  }
  Control* control = CreateControl(*this, decl, parent, radioGroup);
  m_controls.push_back(control);
  layout->addWidget(control->widget());
  // The group box's children start a fresh run, innerRun, but keep the shared counter, so their
  // numbers continue after those outside.
  if (decl.kind == ControlKind::kGroupBox) {
    auto* inner = new QVBoxLayout(control->widget());
    bool innerRun = false;
    for (const ControlDecl& child : decl.children) build(child, control->widget(), inner, radioGroup, innerRun);
  }
}

// If two controls share an id, the first in declaration order wins. Controls whose handles are no
// longer live children are skipped.
Control* DialogWindow::control(int id) const {
  for (Control* c : m_controls) {
    if (c->id() == id && IsChildHandle(c->handle())) return c;
  }
  return nullptr;
}

// The walk climbs from the widget itself to its parents, so a widget inside a control, such as a
// combo box's inner editor, maps to that control. It stops at the dialog.
Control* DialogWindow::controlOf(const QWidget* widget) const {
  for (; widget && widget != this; widget = widget->parentWidget()) {
    for (Control* c : m_controls) {
      if (c->widget() == widget) return c;
    }
  }
  return nullptr;
}

// This picks the first control in declaration order that takes focus, is enabled and is not
// hidden. It becomes WM_INITDIALOG's wParam, and nullptr is passed when there is none.
Control* DialogWindow::firstTabStop() const {
  for (Control* c : m_controls) {
    QWidget* w = c->widget();
    if (w && w->focusPolicy() != Qt::NoFocus && w->isEnabled() && !w->isHidden()) return c;
  }
  return nullptr;
}

// While m_quiet is above zero, no notification is sent. The low word of wParam is the id, the high
// word is the code, and lParam is the control's handle.
void DialogWindow::notify(Control& control, WORD code) {
  if (m_quiet > 0) return;
  send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(control.id()), code), reinterpret_cast<LPARAM>(control.handle()));
}

// A disabled button refuses the press, and the procedure hears nothing. An id with no control
// still sends WM_COMMAND, with a null lParam, so IDOK and IDCANCEL reach the procedure even when
// the template declares no such button.
void DialogWindow::pressButton(int id) {
  Control* c = control(id);
  if (c && c->button() && !c->widget()->isEnabled()) {
    RefuseInput();
    return;
  }
  send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), reinterpret_cast<LPARAM>(c ? c->handle() : nullptr));
}

Control* DialogWindow::focusedControl() const {
  QWidget* focus = focusWidget();
  // The control belongs to the dialog nearest to it: this one, or a page or template inside it.
  for (QWidget* w = focus; w; w = w->parentWidget()) {
    if (auto* dialog = dynamic_cast<const DialogWindow*>(w)) return dialog->controlOf(focus);
    if (w == this) break;
  }
  return nullptr;
}

void DialogWindow::pressEnter() { pressEnter(focusedControl()); }

// at->dialog() may be a page inside this dialog, so that page's procedure gets the click. The
// order is: the focused push button, then the first push button marked default, then IDOK.
void DialogWindow::pressEnter(Control* at) {
  // A push button that has the focus is the one the user means, whatever the default is: the
  // default stands only for the controls that are no buttons.
  if (at && at->kind() == ControlKind::kPushButton) {
    at->dialog().pressButton(at->id());
    return;
  }
  for (Control* c : m_controls) {
    if (c->kind() == ControlKind::kPushButton && c->isDefault()) {
      pressButton(c->id());
      return;
    }
  }
  pressButton(IDOK);
}

void DialogWindow::sendHelp() {
  HELPINFO info;
  // The focus is looked up only among this dialog's own controls. When none has it, the dialog
  // itself is the item. The struct lives on the stack and is valid only during the send.
  Control* focused = controlOf(focusWidget());
  info.iCtrlId = focused ? focused->id() : 0;
  info.hItemHandle = focused ? focused->handle() : this;
  const QPoint mouse = QCursor::pos();
  info.MousePos = POINT{mouse.x(), mouse.y()};
  send(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void DialogWindow::sendContextMenu(Control& control, QPoint globalPos) {
  // Each coordinate is packed into 16 bits, so a negative x left of the primary screen, such as
  // -10, travels as its low 16 bits.
  send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control.handle()),
       MAKELPARAM(static_cast<unsigned>(globalPos.x()), static_cast<unsigned>(globalPos.y())));
}

// Values are compared with the last report, so a move, a resize and a state change arriving
// together send each message only once and only on a change. For example, maximising to an
// unchanged size still sends WM_SIZE because the type changed.
void DialogWindow::reportGeometry() {
  if (!IsWindow(this)) return;  // still being made: the first report comes when it is live
  const WPARAM type = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
  // The client area is the whole of the window's geometry (a dialog has no menu bar).
  const QSize client = geometry().size();
  const QPoint origin = geometry().topLeft();
  // Recorded before sending: the procedure may move the dialog again while it handles one.
  const bool sized = !m_reportedSize || *m_reportedSize != client || m_reportedType != type;
  const bool moved = !m_reportedPos || *m_reportedPos != origin;
  m_reportedSize = client;
  m_reportedType = type;
  m_reportedPos = origin;
  const HWND self = this;
  if (sized) send(WM_SIZE, type, MAKELPARAM(static_cast<unsigned>(client.width()), static_cast<unsigned>(client.height())));
  // WM_SIZE's handler may have destroyed the dialog, so WM_MOVE is sent only if it still lives.
  if (moved && IsWindow(self)) {
    send(WM_MOVE, 0, MAKELPARAM(static_cast<unsigned>(origin.x()), static_cast<unsigned>(origin.y())));
  }
}

// The window is centred on the owner's rect, or else on the primary screen's work area. For an
// area 0,0 1920x1040, the centre is (959, 519), so a 400x300 dialog goes to (759, 369). The place
// and area are kept so that fitContents re-centres only a dialog nobody has moved since.
void DialogWindow::centre(Window* owner) {
  const QSize size = geometry().size();
  QRect area;
  if (owner) {
    area = owner->screenRect();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  const QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
  setGeometry(IntoWorkArea(QRect(topLeft, size)));
  m_centredAt = geometry().topLeft();
  m_centreArea = area;
}

// Only fixed-size top-level dialogs are fitted. The size grows to the size hint but never shrinks,
// and growth stops at the screen's work area unless the window is already bigger than that. A
// dialog still where centre put it is re-centred on the same area; otherwise its top-left stays.
void DialogWindow::fitContents() {
  if (m_resizable || m_page) return;
  canvas()->layout()->activate();
  QMainWindow::layout()->activate();
  QSize wanted = size().expandedTo(sizeHint());
  QScreen* screen = QGuiApplication::screenAt(geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) wanted = wanted.boundedTo(screen->availableGeometry().size().expandedTo(size()));
  if (wanted == size()) return;
  const bool centred = m_centredAt && *m_centredAt == geometry().topLeft();
  QRect r(geometry().topLeft(), wanted);
  if (centred) {
    r.moveCenter(m_centreArea.center());
    r = IntoWorkArea(r);
  }
  setFixedSize(wanted);
  setGeometry(r);
  if (centred) m_centredAt = geometry().topLeft();
}

void DialogWindow::place(std::optional<QPoint> position, std::optional<QSize> size) {
  const QRect now = geometry();
  // The asked size is clamped to the window's limits. For example, asking for 100x50 with a
  // minimum of 200x150 gives 200x150.
  const QSize wanted = size ? size->expandedTo(minimumSize()).boundedTo(maximumSize()) : now.size();
  setGeometry(QRect(position ? *position : now.topLeft(), wanted));
  // A hidden window lays its contents out only when it shows; the client area must be right at once.
  if (!isVisible()) {
    layout()->invalidate();
    layout()->activate();
  }
  // moveEvent and resizeEvent may already have reported the new geometry. The comparison in
  // reportGeometry keeps the messages from repeating.
  reportGeometry();
}

// Only the three dialog slots are answered here. Any other index returns false and leaves value
// untouched.
bool DialogWindow::extraLong(int index, LONG_PTR* value) const {
  switch (index) {
    case DWLP_MSGRESULT:
      *value = m_msgResult;
      return true;
    case DWLP_DLGPROC:
      *value = reinterpret_cast<LONG_PTR>(m_proc);
      return true;
    case DWLP_USER:
      *value = m_user;
      return true;
    default:
      return false;
  }
}

// DialogWindowProc reads the procedure anew for each message, so a new DWLP_DLGPROC takes effect
// on the very next message.
bool DialogWindow::setExtraLong(int index, LONG_PTR value) {
  switch (index) {
    case DWLP_MSGRESULT:
      m_msgResult = value;
      return true;
    case DWLP_DLGPROC:
      m_proc = reinterpret_cast<DLGPROC>(value);
      return true;
    case DWLP_USER:
      m_user = value;
      return true;
    default:
      return false;
  }
}

void DialogWindow::changeEvent(QEvent* event) {
  // Not the plain window's minimise messages: a dialog reports every state with its size.
  QMainWindow::changeEvent(event);
  // Minimise, maximise and restore each reach the procedure as a WM_SIZE type.
  if (event->type() == QEvent::WindowStateChange) reportGeometry();
}

void DialogWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  reportGeometry();
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  reportGeometry();
}

void DialogWindow::clientResized(QSize) { reportGeometry(); }

// Only keys the focused control did not accept arrive here. Ignored events go on to the parent
// widget.
void DialogWindow::keyPressEvent(QKeyEvent* event) {
  // Keys that the focused control left alone.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    event->ignore();
    return;
  }
  // A page's Enter and Esc are its sheet's buttons: they go on up to the sheet.
  if (m_page && event->key() != Qt::Key_F1) {
    event->ignore();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      pressButton(IDCANCEL);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      pressEnter();
      return;
    case Qt::Key_F1:
      sendHelp();
      return;
    default:
      event->ignore();
      return;
  }
}

// Releases are always left to the parent.
void DialogWindow::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

// Tab moves through the order the constructor set.
bool DialogWindow::focusNextPrevChild(bool next) { return QMainWindow::focusNextPrevChild(next); }

// Flags are set only when they differ, because setWindowFlags hides a shown window, as Qt
// documents.
void DialogWindow::applyFlags() {
  if (m_page) {
    if (windowFlags() != Qt::WindowFlags(Qt::Widget)) setWindowFlags(Qt::Widget);
    return;
  }
  if (m_toolWindow) {
    // The kind a tip is: placed exactly where asked, and no platform activates it when it shows.
    const Qt::WindowFlags tool = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (tool != windowFlags()) setWindowFlags(tool);
    return;
  }
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (m_resizable) flags |= Qt::WindowMaximizeButtonHint;
  if (flags != windowFlags()) setWindowFlags(flags);
}

void DialogWindow::applyGeometry() {
  // The controls' layout gives the size; the window fits around it.
  layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  canvas()->setMinimumSize(0, 0);
  canvas()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// This gives nullptr for a dead handle or a window that is not a dialog.
DialogWindow* DialogFromHandle(HWND hwnd) { return dynamic_cast<DialogWindow*>(WindowFromHandle(hwnd)); }

// ---- The functions --------------------------------------------------------------------------

INT_PTR DialogBoxParam(HINSTANCE, const char* templateName, HWND owner, DLGPROC proc, LPARAM param) {
  // The result is -1 for a null name, a call off the GUI thread, or an unknown template. Without a
  // screen, the answer is IDCANCEL.
  if (!templateName) return -1;
  EnsureGuiApp();
  if (!IsGuiThread()) return -1;
  const std::string key = TemplateKey(templateName);
  {
    std::lock_guard lock(templateMutex);
    if (!Templates().count(key)) return -1;
  }
  DialogTemplate decl;
  if (!FindTemplate(key, &decl)) return -1;
  return RunModalDialog(decl, key, owner, proc, param, IDCANCEL);
}

INT_PTR RunModalDialog(const DialogTemplate& decl, const std::string& key, HWND owner, DLGPROC proc, LPARAM param,
                       INT_PTR withoutScreen) {
  // BeforeModalWait runs before anything is built. With neither a hook nor a screen, the dialog is
  // never made and withoutScreen is returned.
  EnsureGuiApp();
  if (!IsGuiThread()) return -1;
  BeforeModalWait();
  const std::function<void(HWND)> hook = ShownHookSlot();
  if (!hook && !HasScreen()) {
    std::fprintf(stderr, "dialog %s: no screen to show it on, answered %d\n", key.c_str(),
                 static_cast<int>(withoutScreen));
    return withoutScreen;
  }

  ModalState state;
  DialogWindow* dialog = MakeDialogWindow(decl, key, owner, proc, param, &state);
  if (!dialog) return -1;
  const HWND hwnd = dialog;
  Window* ownerWindow = TopWindowFromHandle(owner);
  const QPointer<Window> ownerGuard(ownerWindow);
  // EnableWindow returns 0 when the owner was enabled before the call. disabledOwner is therefore
  // true only if this call disabled it, and a nested dialog leaves re-enabling to the dialog that
  // disabled the owner.
  const bool disabledOwner = ownerWindow && EnableWindow(ownerWindow, 0) == 0;

  bool quit = false;
  // An EndDialog called during WM_INITDIALOG has already ended the dialog. It is then never shown
  // and its result is returned at once.
  if (!state.ended) {
    dialog->show();
    dialog->activateWindow();
    if (hook) {
      // The hook is queued, so it runs only once the loop below is taking messages. The guard and
      // IsWindow skip it for a dialog destroyed before then.
      const QPointer<DialogWindow> guard(dialog);
      QMetaObject::invokeMethod(
          dialog, [guard, hook, hwnd] { if (guard && IsWindow(hwnd)) hook(hwnd); }, Qt::QueuedConnection);
    }
    MSG msg;
    while (!state.ended && IsWindow(hwnd)) {
      const BOOL got = GetMessage(&msg, nullptr, 0, 0);
      if (got == 0) {
        // The quit is the outer loop's too: it goes back into the queue.
        quit = true;
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      // Messages for this dialog, its pages and outside controls are dispatched inside
      // IsDialogMessage. Only messages it refuses are translated and dispatched here.
      if (!IsDialogMessage(hwnd, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
  // When the loop ended on a quit, the answer is 0.
  const INT_PTR result = quit ? 0 : state.result;
  // The owner first, so that it takes the activation back from the dialog.
  if (disabledOwner && ownerGuard && IsWindow(ownerWindow)) EnableWindow(ownerWindow, 1);
  // The state pointer is cleared first, since it names this function's local variable, which is
  // gone once the function returns.
  if (DialogWindow* still = DialogFromHandle(hwnd)) {
    still->setModal(nullptr);
    DestroyWindow(hwnd);
  }
  return result;
}

// This is a modeless dialog. EndDialog only hides it, so the caller destroys it.
HWND CreateDialogParam(HINSTANCE, const char* templateName, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateDialogWindow(templateName, owner, proc, param, nullptr);
}

bool FindDialogTemplate(const char* templateName, DialogTemplate* made, std::string* key) {
  // A null name or a null output gives false. key is written only on success.
  if (!templateName || !made) return false;
  const std::string found = TemplateKey(templateName);
  if (!FindTemplate(found, made)) return false;
  if (key) *key = found;
  return true;
}

DialogWindow* CreatePageDialog(const DialogTemplate& decl, const std::string& key, QWidget* host, HWND sheet,
                               DLGPROC proc, LPARAM param) {
  // A page gets no modal state, and MakeDialogWindow neither centres nor fits it.
  if (!host || !IsGuiThread()) return nullptr;
  return MakeDialogWindow(decl, key, sheet, proc, param, nullptr, host);
}

namespace {

// What a page measured, and what the measure depends on besides its template.
struct MeasuredPage {
  DialogTemplate decl;
  QString font;
  QString style;
  // This is 0 when there is no primary screen.
  qreal dpi = 0;
  QSize size;
};

// A sheet asks the size of every page each time it opens, and making a page to measure it costs
// as much as making it to show: a page is measured again only when its template, the font, the
// style or the screen's resolution changed.
std::map<std::string, MeasuredPage>& MeasuredPages() {
  static std::map<std::string, MeasuredPage> pages;
  return pages;
}

// A real page is built with no procedure inside a stack widget only to read its size hint. The
// page is destroyed afterwards; one that stays alive because it is busy is detached, so the
// scratch widget's destructor does not delete it.
QSize MeasurePage(const DialogTemplate& decl, const std::string& key, HWND sheet) {
  QWidget scratch;
  auto* layout = new QVBoxLayout(&scratch);
  layout->setContentsMargins(0, 0, 0, 0);
  DialogWindow* page = MakeDialogWindow(decl, key, sheet, nullptr, 0, nullptr, &scratch);
  if (!page) return {};
  const HWND hwnd = page;
  layout->addWidget(page);
  layout->activate();
  const QSize size = page->sizeHint().expandedTo(page->minimumSizeHint());
  const QPointer<DialogWindow> guard(page);
  DestroyWindow(hwnd);
  // A window busy with an event goes later: then not with the scratch widget.
  if (guard) guard->setParent(nullptr);
  return size;
}

}  // namespace

// An entry is reused only when the template, the font key, the style name and the resolution all
// match. An invalid size, from a page that was not made, is returned but not cached.
QSize PageSizeHint(const DialogTemplate& decl, const std::string& key, HWND sheet) {
  if (!IsGuiThread()) return {};
  const QString font = QApplication::font().key();
  const QString style = QApplication::style()->name();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInch() : 0;
  const auto found = MeasuredPages().find(key);
  if (found != MeasuredPages().end()) {
    const MeasuredPage& page = found->second;
    if (page.decl == decl && page.font == font && page.style == style && page.dpi == dpi) return page.size;
  }
  const QSize size = MeasurePage(decl, key, sheet);
  if (size.isValid()) MeasuredPages()[key] = {decl, font, style, dpi, size};
  return size;
}

// A modal dialog is marked ended with its result, and the loop destroys it later. A modeless one
// is only hidden. A handle that is not a dialog gives 0.
BOOL EndDialog(HWND hwnd, INT_PTR result) {
  DialogWindow* dialog = DialogFromHandle(hwnd);
  if (!dialog) return 0;
  if (ModalState* state = dialog->modal()) {
    state->ended = true;
    state->result = result;
    // Wakes the loop, which may be waiting for a message.
    PostMessage(hwnd, WM_NULL, 0, 0);
  } else {
    dialog->hide();
  }
  return 1;
}

// place is an index in the canvas's top-level box, and a negative index appends, as QBoxLayout
// does. The widget gets stretch 1. The dialog is then resized and re-centred over its parent
// window.
void EmbedInDialog(HWND hwnd, QWidget* widget, int place) {
  DialogWindow* window = DialogFromHandle(hwnd);
  auto* layout = window ? qobject_cast<QBoxLayout*>(window->canvas()->layout()) : nullptr;
  if (!layout || !widget) return;
  layout->insertWidget(place, widget, 1);
  layout->activate();
  window->adjustSize();
  window->centre(dynamic_cast<Window*>(window->parentWidget()));
}

// The result is 1 whenever the message was dispatched here. It is 0 when the message belongs to a
// window outside this dialog and its embedded pages, leaving the caller to translate and dispatch
// it.
BOOL IsDialogMessage(HWND hwnd, MSG* msg) {
  DialogWindow* dialog = DialogFromHandle(hwnd);
  if (!dialog && msg && msg->hwnd == hwnd && ChildFromHandle(hwnd)) {
    // A control outside a dialog (a toolbar's search box) takes the messages queued for it.
    DispatchMessage(msg);
    return 1;
  }
  if (!dialog || !msg) return 0;
  // A page's controls are its sheet's too.
  Window* top = TopWindowFromHandle(msg->hwnd);
  while (top && top != dialog) top = top->embeddingWindow();
  if (!top) return 0;
  // Enter and Esc sent to a control as keys act as they do when pressed there.
  auto* control = dynamic_cast<Control*>(ChildFromHandle(msg->hwnd));
  // A multi-line edit keeps both Enter and Esc, which reach it as keys. Other controls turn them
  // into the dialog's presses.
  if (msg->message == WM_KEYDOWN && control && control->kind() != ControlKind::kMultiLineEdit) {
    if (msg->wParam == VK_RETURN) {
      dialog->pressEnter(control);
      return 1;
    }
    if (msg->wParam == VK_ESCAPE) {
      dialog->pressButton(IDCANCEL);
      return 1;
    }
  }
  DispatchMessage(msg);
  return 1;
}

// This is nullptr when the dialog is gone or no live control has the id.
HWND GetDlgItem(HWND hwnd, int id) {
  DialogWindow* dialog = DialogFromHandle(hwnd);
  Control* c = dialog ? dialog->control(id) : nullptr;
  return c ? c->handle() : nullptr;
}

// This is 0 for a handle that is not a child window.
int GetDlgCtrlID(HWND control) {
  ChildWindow* child = ChildFromHandle(control);
  return child ? child->id() : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowText(control, text ? text : "") : 0;
}

UINT GetDlgItemText(HWND dialog, int id, char* text, int size) {
  // A null buffer or a size of 0 or less returns 0 and leaves the buffer alone. A missing control
  // leaves an empty string.
  if (!text || size <= 0) return 0;
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    text[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // When signed, the bits are read as int32: the value 0xFFFFFFFF shows as "-1".
  const std::string text = isSigned ? std::to_string(static_cast<int32_t>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

// Spaces may surround the number, and a leading '-' is taken only when signed. Anything else fails
// with translated 0 and returns 0. For example, " -42 " signed returns -42 as a UINT with
// translated 1; "12a" fails, and so does an unsigned "-5". Values are accepted within the 32-bit
// range, or -2147483648..2147483647 when signed.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = 0;
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  const std::string text = GetWindowText(control);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  const size_t digits = i;
  uint64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > 0xFFFFFFFFull) return 0;
    ++i;
  }
  if (i == digits) return 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return 0;
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = 1;
  return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

// Any existing control answers 1, whatever the button does with BM_SETCHECK.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  SendMessage(control, BM_SETCHECK, check, 0);
  return 1;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

// The range is inclusive, and only buttons in it change. A check id outside the range unchecks
// them all. The result is 1 even when no control lies in the range.
BOOL CheckRadioButton(HWND hwnd, int first, int last, int check) {
  DialogWindow* dialog = DialogFromHandle(hwnd);
  if (!dialog) return 0;
  for (Control* c : dialog->controls()) {
    if (c->id() < first || c->id() > last || !c->button() || !IsChildHandle(c->handle())) continue;
    c->setCheck(c->id() == check ? BST_CHECKED : BST_UNCHECKED);
  }
  return 1;
}

}  // namespace platform
