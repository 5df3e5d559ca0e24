// Inside the platform layer only: the window behind a dialog's handle, its controls, and the
// templates they are made from (platform/dialog/dialog.h is the interface).
#pragma once

#include <QPointer>
#include <QString>
#include <QValidator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/window/window_qt.h"

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace platform {

// One declaration of a template: a control, or a box that holds others.
struct ControlDecl {
  enum class Node { kControl, kRow, kColumn, kOverlay, kStretch };
  ControlDecl() = default;
  explicit ControlDecl(Node n) : node(n) {}
  Node node = Node::kControl;
  ControlKind kind = ControlKind::kStaticText;
  int id = 0;
  std::string text;  // Shift-JIS
  bool isDefault = false;
  bool newGroup = false;
  bool noPrefix = false;
  bool disabled = false;
  bool editLabels = false;  // a list view
  bool ownerDraw = false;   // a list box
  int width = 0;  // average characters, 0 for the natural width
  int lines = 0;
  std::vector<ControlDecl> children;  // of a row, a column or a group box
  bool operator==(const ControlDecl&) const = default;
};

struct DialogTemplate {
  std::string caption;  // Shift-JIS
  bool resizable = false;
  bool toolWindow = false;
  ControlDecl root{ControlDecl::Node::kColumn};
  bool operator==(const DialogTemplate&) const = default;
};

struct DialogBuilder::Impl {
  DialogTemplate& made;
  std::vector<std::vector<ControlDecl>*> boxes;  // the box being filled is the last
  ControlDecl* last = nullptr;
};

// The edit limit when none is set.
constexpr int kDefaultEditLimit = 32767;

// The one rule for text going into an edit: of what is inserted, the characters that have a
// Shift-JIS code, as far as `room` bytes hold them (a line break counting as CR LF). `refused` is
// set when anything was left out.
QString FitShiftJis(const QString& inserted, int64_t room, bool* refused);
// Shift-JIS bytes of a text, a line break counting as CR LF.
int64_t ShiftJisBytes(const QString& text);
// What the user is told when input is refused.
void RefuseInput();

// A progress bar's range and position as the program set them, and its messages (PBM_SETRANGE,
// PBM_SETRANGE32, PBM_SETPOS, PBM_GETPOS) shown on the toolkit's bar; 0 for any other message.
// Dialogs' bars and the status bar's share them.
struct ProgressState {
  int min = 0;
  int max = 100;
  int pos = 0;
  bool repainted = false;  // the bar has been drawn as min, max and pos say
  bool rangeDrawn = false;  // the bar has been drawn since the range was set
  uint32_t drawnMs = 0;     // when it was drawn last (NowMs)
};
LRESULT ProgressMessage(ProgressState& state, QProgressBar& bar, UINT message, WPARAM wParam, LPARAM lParam);

class DialogWindow;

class Control final : public ChildWindow {
 public:
  Control(DialogWindow& dialog, const ControlDecl& decl, QWidget* widget, int radioGroup);

  DialogWindow& dialog() const;
  ControlKind kind() const { return m_kind; }
  int radioGroup() const { return m_radioGroup; }
  bool isDefault() const { return m_isDefault; }
  bool noPrefix() const { return m_noPrefix; }
  int limit() const { return m_limit; }
  void setLimit(int limit) { m_limit = limit; }
  // The text a one-line edit (or a combo's edit) last took, which the validator compares with.
  QString& acceptedText() { return m_acceptedText; }
  // Set while the program (not the user) changes the control's text.
  bool settingText() const { return m_settingText; }

  LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override;
  void setText(std::string_view text) override;
  std::string text() const override;
  bool placedByLayout() const override { return true; }
  QWidget* clientWidget() const override;

  UINT check() const;
  void setCheck(UINT state);
  std::vector<std::string> items() const;
  int selection() const;
  void setSelection(int index);
  int progressMin() const { return m_progress.min; }
  int progressMax() const { return m_progress.max; }
  int progressPos() const { return m_progress.pos; }

  // The user's actions, with their notifications (the test calls drive these).
  void userClick();
  void userSelect(int index);
  void userDoubleClick(int index);
  void userDropDown();

  QAbstractButton* button() const;
  QLineEdit* lineEdit() const;  // a one-line edit, or a combo box's edit
  QPlainTextEdit* multiLineEdit() const;
  QComboBox* combo() const;
  QListWidget* list() const;
  QProgressBar* progress() const;
  QLabel* label() const;
  QTreeWidget* listView() const;
  QTreeWidget* treeView() const;

  void notify(WORD code);
  // Takes the focus as the dialog's own Tab gives it (its first control on opening, a property
  // sheet's page shown): an edit shows its whole text selected, so that typing replaces what the
  // program put there. A window not yet active selects nothing when it is activated later.
  void takeDialogFocus();

 private:
  LRESULT comboMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT listMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT itemMessage(int operation, WPARAM wParam, LPARAM lParam);
  int itemCount() const;
  QString itemText(int index) const;

  DialogWindow& m_dialog;
  ControlKind m_kind;
  int m_radioGroup;
  bool m_isDefault;
  bool m_noPrefix;
  int m_limit = kDefaultEditLimit;
  QString m_acceptedText;
  bool m_settingText = false;
  std::string m_rawText;  // a static's or group's text as set, with its "&"
  ProgressState m_progress;
};

// Keeps a one-line edit within its limit and to characters with a Shift-JIS code.
class ShiftJisValidator final : public QValidator {
 public:
  ShiftJisValidator(Control& control, QObject* parent) : QValidator(parent), m_control(control) {}
  State validate(QString& input, int& pos) const override;

 private:
  Control& m_control;
};

// What a running modal loop keeps of its dialog.
struct ModalState {
  bool ended = false;
  INT_PTR result = 0;
};

class DialogWindow final : public Window {
 public:
  // With a page host the dialog is a property sheet's page: a child window inside that widget.
  DialogWindow(const DialogTemplate& decl, Window* owner, DLGPROC proc, std::string templateName,
               QWidget* pageHost = nullptr);
  ~DialogWindow() override;

  // The template the dialog was made from: its number as text ("134") or its name.
  const std::string& templateName() const { return m_templateName; }
  DLGPROC dialogProc() const { return m_proc; }
  bool isPage() const { return m_page; }
  LONG_PTR msgResult() const { return m_msgResult; }
  ModalState* modal() const { return m_modal; }
  void setModal(ModalState* state) { m_modal = state; }
  const std::vector<Control*>& controls() const { return m_controls; }
  Control* control(int id) const;
  Control* controlOf(const QWidget* widget) const;
  // The first control that takes Tab (WM_INITDIALOG's wParam), or null.
  Control* firstTabStop() const;

  // While above zero, the program is changing controls: they send no notifications.
  int& quiet() { return m_quiet; }
  void notify(Control& control, WORD code);
  // WM_COMMAND as Enter, Esc or the close button send it for that button id.
  void pressButton(int id);
  // Enter where the focus is, or (with a control) in that control: a push button there is
  // pressed; anywhere else the default button is, or IDOK without one.
  void pressEnter();
  void pressEnter(Control* at);
  // The control that has the dialog's focus, in the dialog or in a page or template inside it.
  Control* focusedControl() const;
  void sendHelp();
  void sendContextMenu(Control& control, QPoint globalPos);

  // WM_SIZE and WM_MOVE for what changed since they were last sent.
  void reportGeometry();
  // Centred on the owner (or the screen), on the screen.
  void centre(Window* owner);
  // A dialog of fixed size grows, once WM_INITDIALOG is done, to what its controls now need (texts
  // the procedure put in), within the screen; still centred when it was. A procedure that restored
  // the dialog's last placement there has shown it already: it grows where it stands.
  void fitContents();

  // A dialog is placed and measured by its client area: the frame is the window manager's, and
  // its size is not known before the dialog shows (nor at once after, on X11), so a rectangle
  // that included it would not come back the same.
  void place(std::optional<QPoint> position, std::optional<QSize> size) override;
  QRect placeRect() const override { return geometry(); }
  QRect screenRect() const override { return geometry(); }
  bool extraLong(int index, LONG_PTR* value) const override;
  bool setExtraLong(int index, LONG_PTR value) override;

 protected:
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void applyFlags() override;
  void applyGeometry() override;
  void clientResized(QSize size) override;

 private:
  void build(const ControlDecl& decl, QWidget* parent, QBoxLayout* layout, int& radioGroup, bool& inRadioRun);

  std::string m_templateName;
  bool m_resizable;
  bool m_toolWindow;
  bool m_page;
  DLGPROC m_proc;
  LONG_PTR m_msgResult = 0;
  LONG_PTR m_user = 0;
  ModalState* m_modal = nullptr;
  std::vector<Control*> m_controls;  // in declaration order; owned as child windows
  int m_quiet = 0;
  std::optional<QSize> m_reportedSize;
  WPARAM m_reportedType = SIZE_RESTORED;
  std::optional<QPoint> m_reportedPos;
  std::optional<QPoint> m_centredAt;  // where centre() put it, and on what
  QRect m_centreArea;
};

// The list view's side (dialog_list_view.cpp): its widget, the signals that become its
// notifications, its messages, and what tests read of it.
QWidget* MakeListView(QWidget* parent);
void ConnectListView(Control& control);
LRESULT ListViewMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam);
struct ListViewContents {
  std::vector<std::string> columns;  // the headers
  std::vector<int> widths;           // pixels
  std::vector<std::vector<std::string>> rows;
  int focused = -1;
};
ListViewContents ListViewState(const Control& control);
// The user's selection of a row (LVN_ITEMCHANGED) and double click on one (NM_DBLCLK).
void ListViewUserSelect(Control& control, int row);
void ListViewUserDoubleClick(Control& control, int row);

void ListViewUserClickHeader(Control& control, int column);

// What list views and tree views share: a notification to the dialog (none while the program
// changes controls), a text copied out as Shift-JIS cut on a whole character (the bytes copied),
// and a key pressed in them told as LVN_KEYDOWN or TVN_KEYDOWN. The key's own handling follows
// unless the result is true (the toolkit's copy key, which would put a cell's text on the
// clipboard behind the procedure's back).
void SendControlNotify(Control& control, NMHDR& hdr, UINT code);
LRESULT CopyShiftJisOut(const QString& text, char* out, int size);
bool NotifyKeyDown(Control& control, const class QKeyEvent& event, UINT code);

// The tree view's side (dialog_tree_view.cpp).
QWidget* MakeTreeView(QWidget* parent);
void ConnectTreeView(Control& control);
LRESULT TreeViewMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam);
struct TreeViewRow {
  HTREEITEM item = nullptr;
  int depth = 0;  // 0 for the top level
  std::string text;
  bool expanded = false;
  bool selected = false;
};
// Every item, collapsed or not, parents before their children, siblings in order.
std::vector<TreeViewRow> TreeViewState(const Control& control);
// The user's selection of an item (TVN_SELCHANGED) and double click on one (NM_DBLCLK), by its
// place in TreeViewState.
void TreeViewUserSelect(Control& control, int index);
void TreeViewUserDoubleClick(Control& control, int index);

// The up-down control's side (dialog_up_down.cpp): the user clicks an arrow; its UDM_ messages.
QWidget* MakeUpDown(QWidget* parent);
void ConnectUpDown(Control& control);
void UpDownUserClick(Control& control, bool up);
LRESULT UpDownMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog tab control's side (dialog_tab_control.cpp): its widget, TCN_SELCHANGE, its TCM_
// messages, the tabs' texts and the current one, and the user picking a tab.
QWidget* MakeTabControl(QWidget* parent);
void ConnectTabControl(Control& control);
LRESULT TabControlMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam);
std::vector<std::string> TabControlTexts(const Control& control);
int TabControlCurrent(const Control& control);
void TabControlUserSelect(Control& control, int index);

// A list view's check boxes, row by row (empty without LVS_EX_CHECKBOXES), and the user clicking one.
std::vector<bool> ListViewChecks(const Control& control);
void ListViewUserCheck(Control& control, int row, bool checked);

// List-view label editing (dialog_list_view.cpp): the user types over the label being edited and
// ends the edit (nullopt: Esc); false when no edit is under way.
void AllowLabelEditing(Control& control);
bool ListViewUserEndLabelEdit(Control& control, const std::optional<std::string>& text);

// Owner-drawn list boxes and push buttons (dialog_owner_draw.cpp): the delegate that has the
// procedure draw the items, the item height messages, and an item drawn now into pixels (0x00RRGGBB
// by rows); a button whose face the procedure draws, made and then tied to its control.
void MakeOwnerDrawn(Control& control);
LRESULT OwnerDrawMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam);
bool OwnerDrawnItemPixels(Control& control, int index, int& width, int& height, std::vector<uint32_t>& pixels);
QPushButton* MakeOwnerDrawnButton(const QString& text, QWidget* parent);
void ConnectOwnerDrawnButton(Control& control);
// A part of a widget as it shows, drawn now, in pixels 0x00RRGGBB by rows; false when nothing came.
bool GrabPixels(QWidget& widget, const QRect& part, int& width, int& height, std::vector<uint32_t>& pixels);

// A list box's mouse buttons (dialog_list_mouse.cpp). Once the program replaced the list's
// procedure, each press, release and double click of the left and right buttons goes to that
// procedure as the button message, at once, while the toolkit holds the event back; the toolkit's
// own handling of the event (selection, focus) happens only if the message reaches the list's own
// procedure, which then calls ListOwnMouse.
void ConnectListMouse(Control& control);
bool IsListMouseMessage(UINT message);
void ListOwnMouse(Control& control, UINT message);

// The hot-key control (dialog_hot_key.cpp).
QWidget* MakeHotKey(QWidget* parent);
void ConnectHotKey(Control& control);
LRESULT HotKeyMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam);

// While one lives, the program is changing the dialog's controls: they send no notifications.
class QuietControls {
 public:
  explicit QuietControls(DialogWindow& dialog) : m_dialog(dialog) { ++m_dialog.quiet(); }
  ~QuietControls() { --m_dialog.quiet(); }
  QuietControls(const QuietControls&) = delete;
  QuietControls& operator=(const QuietControls&) = delete;

 private:
  DialogWindow& m_dialog;
};

// Puts a toolkit dialog made part of the window (a file, folder or font browser) into a dialog's
// top box at a place, where it takes the room the dialog has; then sizes and centres the dialog.
void EmbedInDialog(HWND dialog, QWidget* widget, int place);

DialogWindow* DialogFromHandle(HWND hwnd);
// A registered template, declared, and the key it is registered under; false when there is none.
bool FindDialogTemplate(const char* templateName, DialogTemplate* made, std::string* key);
// Runs a dialog made from a template modally, as DialogBoxParam does; without a screen and without
// a test's shown-hook it answers `withoutScreen` at once.
INT_PTR RunModalDialog(const DialogTemplate& decl, const std::string& key, HWND owner, DLGPROC proc, LPARAM param,
                       INT_PTR withoutScreen);
// A property sheet's page: the dialog made inside the host widget, a child window of the sheet (its
// Enter and Esc are the sheet's); it hears WM_INITDIALOG with the value given.
DialogWindow* CreatePageDialog(const DialogTemplate& decl, const std::string& key, QWidget* host, HWND sheet,
                               DLGPROC proc, LPARAM param);
// The keys every template is registered under, in their order.
std::vector<std::string> RegisteredTemplateKeys();
// The size a property sheet's page of that template takes, learnt by laying the template out
// (without a procedure) and dropping it again.
QSize PageSizeHint(const DialogTemplate& decl, const std::string& key, HWND sheet);
// Makes the widget of a declared control on the parent and registers it as the dialog's child.
Control* CreateControl(DialogWindow& dialog, const ControlDecl& decl, QWidget* parent, int radioGroup);
// The test's shown-hook (platform/dialog/dialog_test.h).
std::function<void(HWND)>& DialogShownHook();

}  // namespace platform
