// A dialog's controls: the toolkit widget of each kind, its messages and its notifications, and
// the one rule that keeps edits within their limits and Shift-JIS.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/core/key_map.h"
#include "platform/dialog/dialog_qt.h"
#include "platform/dialog/tab_control.h"
#include "platform/text/sjis.h"
#include "platform/window/beep.h"

namespace platform {
namespace {

// Both '\n' and U+2029 count as a line break: the plain-text edit's selectedText() gives its
// breaks as U+2029, while its plain text and typed input use '\n'.
bool IsLineBreak(char32_t c) { return c == '\n' || c == QChar::ParagraphSeparator; }

// Shift-JIS bytes of one character; 0 for one without a code.
int CharBytes(char32_t c) {
  // A line break costs two bytes because multi-line text leaves this interface as CR LF, so "ab"
  // plus a break counts 4 against the limit.
  if (IsLineBreak(c)) return 2;
  // A NUL is treated as a character without a code, so it is refused like one.
  if (c == 0) return 0;
  const uint16_t code = UnicodeToSjisCode(c);
  // UnicodeToSjisCode gives 0 when the character has no Shift-JIS code; a code above 0xFF is a
  // lead and trail byte pair, one up to 0xFF a single byte such as ASCII 'A'.
  if (code == 0) return 0;
  return code > 0xFF ? 2 : 1;
}

// "&x" shown as x, "&&" as "&": a label without a control to move to still hides its markers.
QString WithoutAccessMarks(const QString& text) {
  // Each '&' that has a character after it is dropped and that character kept: "&&Save &As"
  // becomes "&Save As". A lone '&' at the very end stays, so "a&" is unchanged.
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Case-blind comparison of Shift-JIS texts: only single-byte letters fold, never a trail byte.
bool SjisEqualNoCase(std::string_view a, std::string_view b, bool prefixOnly) {
  // b is the searched text and a the item. With prefixOnly the item need only be at least as long,
  // so "Apple" matches "ap"; otherwise the lengths must be equal.
  if (prefixOnly ? a.size() < b.size() : a.size() != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // A double-byte character is compared byte for byte and its trail byte skipped, because trail
    // bytes can fall in the ASCII letter range and must never be folded.
    if (IsSjisLead(cb)) {
      if (ca != cb || i + 1 >= b.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    // Only 'a' to 'z' fold, to upper case by subtracting 32; every other single byte must match
    // exactly.
    const auto fa = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
    const auto fb = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
    if (fa != fb) return false;
  }
  return true;
}

// The list search of CB_FINDSTRING and its relatives: from the item after start around to start.
int FindItem(const std::vector<std::string>& items, int start, std::string_view text, bool exact) {
  // An empty list gives -1 at once, which also keeps the modulo below from dividing by zero.
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  // The search starts after start and wraps around: with 3 items and start 1 it looks at 2, 0, 1.
  // A start of -1 or one out of range searches from item 0.
  const int first = start < 0 || start >= n ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    if (SjisEqualNoCase(items[static_cast<size_t>(i)], text, !exact)) return i;
  }
  return -1;
}

// Writes the text and a NUL into the caller's buffer and returns the length without the NUL; a
// null buffer gives -1, the list error value.
LRESULT CopyOut(const std::string& text, LPARAM lParam) {
  auto* out = reinterpret_cast<char*>(lParam);
  if (!out) return -1;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return static_cast<LRESULT>(text.size());
}

// A null lParam is read as empty text, so adding or searching with null uses "".
std::string TextParam(LPARAM lParam) { return lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string(); }

// ---- The widgets ----------------------------------------------------------------------------

// A push button squeezed by a window narrower than its row (a bar across a window) gives up the
// style's spare room before any of its label: its least width is its label's.
class DialogPushButton final : public QPushButton {
 public:
  // The Preferred horizontal policy lets a layout shrink the button below its size hint, down to
  // minimumSizeHint, while the vertical policy stays as the style set it.
  DialogPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
  }

  QSize minimumSizeHint() const override {
    const QSize hint = sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's margins around the label, measured on a button wider than any label.
    option.rect = QRect(0, 0, 4096, hint.height());
    // On a 4096-pixel button the style's spare room is whatever the contents rectangle does not
    // take, e.g. 4096 − 4080 = 16.
    const int margins =
        option.rect.width() - style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    // The width is measured with mnemonics shown, so the "&" markers take no room.
    int label = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    if (!icon().isNull()) label += iconSize().width() + 4;
    // The least width is the label plus the margins, e.g. 40 + 16 = 56, but never more than the
    // size hint.
    return {std::min(hint.width(), label + margins), hint.height()};
  }
};

class CheckBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // A click makes a grey box checked, a checked one unchecked.
  void nextCheckState() override {
    // Tristate is switched off on the first click, so the grey state, which only
    // setCheck(BST_INDETERMINATE) turns on, cannot come back from clicking: grey → checked →
    // unchecked → checked.
    const bool wasChecked = checkState() == Qt::Checked;
    setTristate(false);
    setCheckState(wasChecked ? Qt::Unchecked : Qt::Checked);
  }
};

class RadioButton final : public QRadioButton {
 public:
  RadioButton(const QString& text, QWidget* parent, DialogWindow& dialog, int group)
      : QRadioButton(text, parent), m_dialog(dialog), m_group(group) {
    // Toolkit exclusivity is off because the groups are the template's radio groups, not the
    // widgets' parents; nextCheckState keeps the rule itself.
    setAutoExclusive(false);
  }

 protected:
  // A click checks the button and unchecks the others of its group; a checked one stays checked.
  void nextCheckState() override {
    // Every control of the dialog is scanned, and setCheck unchecks the others of the same group
    // number quietly; this button is then checked even if it already was.
    for (Control* c : m_dialog.controls()) {
      if (c->kind() == ControlKind::kRadioButton && c->radioGroup() == m_group && c->widget() != this) {
        c->setCheck(BST_UNCHECKED);
      }
    }
    setChecked(true);
  }

 private:
  DialogWindow& m_dialog;
  int m_group;
};

class DropDown final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // The pointer is filled in by CreateControl right after the widget is made; until then no
  // CBN_DROPDOWN is sent.
  void showPopup() override {
    // The program may fill the list when it hears that it opens.
    if (control) control->notify(CBN_DROPDOWN);
    QComboBox::showPopup();
  }
  Control* control = nullptr;
};

class MultiLineEditWidget final : public QPlainTextEdit {
 public:
  // Tab moves the focus, as in a dialog, instead of being typed into the text.
  explicit MultiLineEditWidget(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }
  Control* control = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    QString text = event->text();
    // Enter is handled as the text "\n", so a line break is counted against the limit like any
    // typed character.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) text = QStringLiteral("\n");
    // Only plain typing is fitted: keys with Ctrl, Alt or Meta, editing and moving keys, and keys
    // without text go straight to the toolkit.
    const bool typed = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                       std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == '\n' || c == '\t' || c.isSurrogate(); });
    if (!typed) {
      QPlainTextEdit::keyPressEvent(event);
      return;
    }
    const QString fitted = fit(text);
    // When the whole text fits, the toolkit handles the key itself and keeps its usual behaviour;
    // otherwise only the part that fits is inserted and the key is accepted, so nothing more goes
    // in. With a limit of 10 and 9 bytes used, a double-byte character fits nothing and only
    // beeps.
    if (fitted == text) {
      QPlainTextEdit::keyPressEvent(event);
    } else {
      if (!fitted.isEmpty()) insertPlainText(fitted);
      event->accept();
    }
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    const QString commit = event->commitString();
    // Only the committed text is fitted; the pre-edit text is left alone, since it is not yet part
    // of the edit.
    const QString fitted = commit.isEmpty() ? commit : fit(commit);
    if (fitted == commit) {
      QPlainTextEdit::inputMethodEvent(event);
      return;
    }
    // A new event with the same pre-edit, attributes and replacement range, but the cut commit
    // text, goes to the toolkit in place of the original.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
  }

  void insertFromMimeData(const QMimeData* source) override {
    if (!source || !source->hasText()) return;
    QString text = source->text();
    // Pasted or dropped CR LF and lone CR become '\n', so each break counts once at two bytes and
    // the edit holds only '\n'.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    const QString fitted = fit(text);
    // Pasting text with nothing that fits inserts nothing; a source without text is ignored
    // entirely.
    if (!fitted.isEmpty()) insertPlainText(fitted);
  }

 private:
  QString fit(const QString& text) {
    // A widget not yet tied to its Control uses kDefaultEditLimit.
    const int limit = control ? control->limit() : kDefaultEditLimit;
    // The selection is replaced by the insertion, so its bytes are free: limit 20, text 15 bytes,
    // 3 of them selected gives 12 used and room for 8.
    const int64_t used = ShiftJisBytes(toPlainText()) - ShiftJisBytes(textCursor().selectedText());
    bool refused = false;
    QString fitted = FitShiftJis(text, limit - used, &refused);
    if (refused) RefuseInput();
    return fitted;
  }
};

QWidget* MakeWidget(DialogWindow& dialog, const ControlDecl& decl, QWidget* parent, int radioGroup) {
  const QString text = SjisToQString(decl.text);
  switch (decl.kind) {
    case ControlKind::kPushButton: {
      QPushButton* b = decl.ownerDraw ? MakeOwnerDrawnButton(text, parent) : new DialogPushButton(text, parent);
      // Auto-default is off, so a push button that takes the focus does not become the toolkit's
      // default; only the button declared Default is one.
      b->setAutoDefault(false);
      b->setDefault(decl.isDefault);
      return b;
    }
    case ControlKind::kCheckBox:
      return new CheckBox(text, parent);
    case ControlKind::kRadioButton:
      return new RadioButton(text, parent, dialog, radioGroup);
    case ControlKind::kGroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::kStaticText: {
      auto* l = new QLabel(parent);
      // Plain text, so a label's text is never read as rich text; the text itself is put in later
      // by setText.
      l->setTextFormat(Qt::PlainText);
      return l;
    }
    case ControlKind::kEdit:
      return new QLineEdit(parent);
    case ControlKind::kMultiLineEdit:
      return new MultiLineEditWidget(parent);
    case ControlKind::kDropDownList:
    case ControlKind::kComboBox: {
      auto* c = new DropDown(parent);
      if (decl.kind == ControlKind::kComboBox) {
        c->setEditable(true);
        // Enter in the combo's edit does not add the typed text to the list, and without a
        // completer the edit holds only what is typed.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
      }
      return c;
    }
    case ControlKind::kListBox: {
      auto* l = new QListWidget(parent);
      // One selected row at most, matching the single index of LB_GETCURSEL.
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      return l;
    }
    case ControlKind::kListView:
      return MakeListView(parent);
    case ControlKind::kTreeView:
      return MakeTreeView(parent);
    case ControlKind::kUpDown:
      return MakeUpDown(parent);
    case ControlKind::kTabControl:
      return MakeTabControl(parent);
    case ControlKind::kHotKey:
      return MakeHotKey(parent);
    case ControlKind::kProgressBar: {
      auto* p = new QProgressBar(parent);
      p->setTextVisible(false);
      // A new progress bar runs from 0 to 100 at 0 and shows no percentage text.
      p->setRange(0, 100);
      p->setValue(0);
      return p;
    }
  }
  // A kind the switch does not handle gets a plain empty widget.
  return new QWidget(parent);
}

}  // namespace

// ---- The rule for text going into an edit ---------------------------------------------------

int64_t ShiftJisBytes(const QString& text) {
  // Counts the bytes a text would take once stored in Shift-JIS, e.g. "a", a double-byte kana and
  // a line break take 1 + 2 + 2 = 5.
  int64_t bytes = 0;
  for (const char32_t c : text.toUcs4()) {
    const int n = CharBytes(c);
    bytes += n ? n : 1;  // what has no code is never let in; count it as the '?' it would become
  }
  return bytes;
}

// A character without a code is dropped alone and the rest still goes in; the first character that
// does not fit stops everything after it, so the cut always falls on a whole character. With room
// 3, "ab" plus a double-byte character and "c" gives "ab". *refused is only ever set, so the
// caller starts it false.
QString FitShiftJis(const QString& inserted, int64_t room, bool* refused) {
  QString out;
  for (const char32_t c : inserted.toUcs4()) {
    const int n = CharBytes(c);
    if (n == 0) {
      *refused = true;
      continue;
    }
    if (n > room) {
      *refused = true;
      break;
    }
    room -= n;
    // U+2029 from a selection comes out as '\n', the edit's own break.
    if (IsLineBreak(c)) {
      out += QChar('\n');
    } else {
      out += QString::fromUcs4(&c, 1);
    }
  }
  return out;
}

void RefuseInput() { MessageBeep(MB_OK); }

QValidator::State ShiftJisValidator::validate(QString& input, int& pos) const {
  // Text the program sets is taken unchanged, without the limit check or a beep.
  if (m_control.settingText()) return Acceptable;
  const QString& before = m_control.acceptedText();
  if (input == before) return Acceptable;
  // What changed lies between the part both texts start with and the part both end with.
  qsizetype head = 0;
  const qsizetype shorter = std::min(input.size(), before.size());
  while (head < shorter && input[head] == before[head]) ++head;
  // A head ending on a high surrogate steps back one, so a pair whose low half differs is taken
  // whole into the insertion.
  if (head > 0 && input[head - 1].isHighSurrogate()) --head;
  qsizetype tail = 0;
  while (tail < shorter - head && input[input.size() - 1 - tail] == before[before.size() - 1 - tail]) ++tail;
  // A tail starting on a low surrogate steps back one, so its high half is not split from it.
  if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;
  QString inserted = input.mid(head, input.size() - head - tail);
  // One line: what is pasted ends at its first line break.
  for (qsizetype i = 0; i < inserted.size(); ++i) {
    if (inserted[i] == '\r' || inserted[i] == '\n') {
      inserted.truncate(i);
      break;
    }
  }
  // Room is the limit minus the bytes of the unchanged head and tail of the old text; the text
  // between them is being replaced.
  const int64_t kept = ShiftJisBytes(before.left(head)) + ShiftJisBytes(before.right(tail));
  bool refused = false;
  const QString fitted = FitShiftJis(inserted, m_control.limit() - kept, &refused);
  if (refused) RefuseInput();
  // The result is always Acceptable: too much input is cut instead of refused, and the caret goes
  // right after what was inserted.
  input = input.left(head) + fitted + input.right(tail);
  pos = static_cast<int>(head + fitted.size());
  return Acceptable;
}

// ---- Control --------------------------------------------------------------------------------

Control::Control(DialogWindow& dialog, const ControlDecl& decl, QWidget* widget, int radioGroup)
    : ChildWindow(dialog, widget, decl.id),
      m_dialog(dialog),
      m_kind(decl.kind),
      m_radioGroup(radioGroup),
      m_isDefault(decl.isDefault),
      m_noPrefix(decl.noPrefix),
      m_rawText(decl.text) {}

DialogWindow& Control::dialog() const { return m_dialog; }

// Each accessor gives null when the widget is of another kind, so callers test the result to
// choose their branch.
QAbstractButton* Control::button() const { return qobject_cast<QAbstractButton*>(widget()); }
QLineEdit* Control::lineEdit() const {
  // A line edit is the widget itself or the edit of an editable combo box; a drop-down list has
  // none.
  if (auto* edit = qobject_cast<QLineEdit*>(widget())) return edit;
  if (auto* c = combo()) return c->lineEdit();
  return nullptr;
}
QPlainTextEdit* Control::multiLineEdit() const { return qobject_cast<QPlainTextEdit*>(widget()); }
QComboBox* Control::combo() const { return qobject_cast<QComboBox*>(widget()); }
QListWidget* Control::list() const { return qobject_cast<QListWidget*>(widget()); }
QProgressBar* Control::progress() const { return qobject_cast<QProgressBar*>(widget()); }
QLabel* Control::label() const { return qobject_cast<QLabel*>(widget()); }
QTreeWidget* Control::listView() const {
  // List views and tree views are both tree widgets, so only the kind tells them apart.
  return m_kind == ControlKind::kListView ? qobject_cast<QTreeWidget*>(widget()) : nullptr;
}
QTreeWidget* Control::treeView() const {
  return m_kind == ControlKind::kTreeView ? qobject_cast<QTreeWidget*>(widget()) : nullptr;
}

void Control::notify(WORD code) { m_dialog.notify(*this, code); }

void Control::takeDialogFocus() {
  if (!widget()) return;
  // Takes the focus as Tab would, and a line edit selects all its text as a dialog's edit does
  // when tabbed into.
  widget()->setFocus(Qt::TabFocusReason);
  if (QLineEdit* edit = lineEdit()) edit->selectAll();
}

void Control::setText(std::string_view text) {
  if (!widget()) return;
  const QString q = SjisToQString(text);
  switch (m_kind) {
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      button()->setText(q);
      return;
    case ControlKind::kGroupBox:
      static_cast<QGroupBox*>(widget())->setTitle(q);
      return;
    case ControlKind::kStaticText:
      // The text is kept as given, markers and all, so text() returns what was set rather than
      // what shows.
      m_rawText = std::string(text);
      // With a control to move to, the label shows the access key itself.
      label()->setText(m_noPrefix || label()->buddy() ? q : WithoutAccessMarks(q));
      return;
    case ControlKind::kEdit: {
      // settingText makes the validator take the text whole and keeps the textChanged handler from
      // sending EN_CHANGE; the one EN_CHANGE below is the only notification. The accepted text
      // becomes the base of the validator's next comparison.
      m_settingText = true;
      lineEdit()->setText(q);
      m_acceptedText = lineEdit()->text();
      m_settingText = false;
      // A text the program puts into an edit the user is not in shows from its start (the toolkit
      // would leave the caret after it, and a long text would show only its end).
      if (lineEdit()->window()->focusWidget() != lineEdit()) lineEdit()->setCursorPosition(0);
      notify(EN_CHANGE);
      return;
    }
    case ControlKind::kMultiLineEdit: {
      QString lines = q;
      // Line ends from the program, CR LF or a lone CR, become '\n'; settingText keeps EN_CHANGE
      // from being sent.
      lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      lines.replace('\r', '\n');
      m_settingText = true;
      multiLineEdit()->setPlainText(lines);
      m_settingText = false;
      return;
    }
    case ControlKind::kComboBox: {
      // Setting a combo's text sends no notification.
      QuietControls quiet(m_dialog);
      m_settingText = true;
      lineEdit()->setText(q);
      m_acceptedText = lineEdit()->text();
      m_settingText = false;
      // A combo box that has the focus shows new text selected, so that typing replaces it (a
      // search dialog opened again over a new word).
      if (combo()->hasFocus()) lineEdit()->selectAll();
      return;
    }
    case ControlKind::kDropDownList: {
      QuietControls quiet(m_dialog);
      // A drop-down list has no edit: the text selects the item with the same text (letters in any
      // case), and a text that is no item leaves the selection as it was.
      const int found = FindItem(items(), -1, text, true);
      if (found >= 0) combo()->setCurrentIndex(found);
      return;
    }
    // These kinds have no text to set, and setText does nothing to them.
    case ControlKind::kListBox:
    case ControlKind::kListView:
    case ControlKind::kTreeView:
    case ControlKind::kUpDown:
    case ControlKind::kHotKey:
    case ControlKind::kProgressBar:
    case ControlKind::kTabControl:
      return;
  }
}

std::string Control::text() const {
  if (!widget()) return {};
  switch (m_kind) {
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return QStringToSjis(button()->text());
    case ControlKind::kGroupBox:
      return QStringToSjis(static_cast<QGroupBox*>(widget())->title());
    case ControlKind::kStaticText:
      // A static text gives back the raw text, its "&" markers included.
      return m_rawText;
    case ControlKind::kEdit:
    case ControlKind::kComboBox:
    case ControlKind::kHotKey:
      return QStringToSjis(lineEdit()->text());
    case ControlKind::kMultiLineEdit: {
      QString lines = multiLineEdit()->toPlainText();
      // Multi-line text goes out with CR LF line ends.
      lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
      return QStringToSjis(lines);
    }
    case ControlKind::kDropDownList:
      // A drop-down list with nothing chosen gives an empty text.
      return combo()->currentIndex() >= 0 ? QStringToSjis(combo()->currentText()) : std::string();
    case ControlKind::kListBox:
    case ControlKind::kListView:
    case ControlKind::kTreeView:
    case ControlKind::kUpDown:
    case ControlKind::kProgressBar:
    case ControlKind::kTabControl:
      return {};
  }
  return {};
}

UINT Control::check() const {
  QAbstractButton* b = button();
  if (!b) return BST_UNCHECKED;
  // Only a check box can be indeterminate; radio and push buttons are checked or not.
  if (auto* box = qobject_cast<QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked) return BST_INDETERMINATE;
  return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void Control::setCheck(UINT state) {
  QAbstractButton* b = button();
  // Push buttons keep no check state, so setting one does nothing.
  if (!b || m_kind == ControlKind::kPushButton) return;
  QuietControls quiet(m_dialog);
  if (auto* box = qobject_cast<QCheckBox*>(b)) {
    // Tristate is on only while the box is grey; any state other than checked or indeterminate
    // unchecks.
    box->setTristate(state == BST_INDETERMINATE);
    box->setCheckState(state == BST_INDETERMINATE ? Qt::PartiallyChecked : state == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
    return;
  }
  b->setChecked(state == BST_CHECKED);
}

std::vector<std::string> Control::items() const {
  std::vector<std::string> out;
  if (listView()) {
    // A list view gives each row's first column, a tree view each item's text in the order
    // TreeViewState lists them; these are the texts the item searches look through.
    for (std::vector<std::string>& row : ListViewState(*this).rows) out.push_back(row.empty() ? std::string() : std::move(row[0]));
    return out;
  }
  if (treeView()) {
    for (TreeViewRow& row : TreeViewState(*this)) out.push_back(std::move(row.text));
    return out;
  }
  if (m_kind == ControlKind::kTabControl) return TabControlTexts(*this);
  for (int i = 0; i < itemCount(); ++i) out.push_back(QStringToSjis(itemText(i)));
  return out;
}

int Control::selection() const {
  if (QComboBox* c = combo()) return c->currentIndex();
  if (QListWidget* l = list()) {
    const QList<QListWidgetItem*> selected = l->selectedItems();
    // A list box gives its first selected row, -1 with none.
    return selected.isEmpty() ? -1 : l->row(selected.first());
  }
  if (QTreeWidget* v = listView()) {
    const QList<QTreeWidgetItem*> selected = v->selectedItems();
    // A list view's index is the selected row's place among the top-level rows.
    return selected.isEmpty() ? -1 : v->indexOfTopLevelItem(selected.first());
  }
  if (m_kind == ControlKind::kTabControl) return TabControlCurrent(*this);
  if (treeView()) {
    // A tree view's index is the selected item's place in TreeViewState's order, -1 when none is
    // selected.
    const std::vector<TreeViewRow> rows = TreeViewState(*this);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].selected) return static_cast<int>(i);
    }
  }
  return -1;
}

void Control::setSelection(int index) {
  QuietControls quiet(m_dialog);
  if (QComboBox* c = combo()) {
    m_settingText = true;
    // An index out of range clears the choice; an editable combo then also empties its edit, and
    // the accepted text follows what the edit now holds.
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    if (m_kind == ControlKind::kComboBox && index < 0) c->lineEdit()->clear();
    m_settingText = false;
    if (c->lineEdit()) m_acceptedText = c->lineEdit()->text();
  } else if (QListWidget* l = list()) {
    if (index >= 0 && index < l->count()) {
      // In range, the row becomes current and so selected; otherwise the selection and the current
      // row are both cleared.
      l->setCurrentRow(index);
    } else {
      l->clearSelection();
      l->setCurrentRow(-1);
    }
  }
}

void Control::userClick() {
  if (QAbstractButton* b = button()) {
    // Acts as the user would: click() changes the check and emits clicked, which sends BN_CLICKED;
    // a combo box opens its list, which sends CBN_DROPDOWN.
    b->click();
  } else if (combo()) {
    userDropDown();
  }
}

void Control::userSelect(int index) {
  if (QComboBox* c = combo()) {
    // The popup is closed, the selection set quietly, and the user's notification then sent once
    // by hand.
    c->hidePopup();
    setSelection(index);
    notify(CBN_SELCHANGE);
  } else if (list()) {
    setSelection(index);
    notify(LBN_SELCHANGE);
  } else if (listView()) {
    ListViewUserSelect(*this, index);
  } else if (treeView()) {
    TreeViewUserSelect(*this, index);
  } else if (m_kind == ControlKind::kTabControl) {
    TabControlUserSelect(*this, index);
  }
}

void Control::userDoubleClick(int index) {
  if (listView()) {
    ListViewUserDoubleClick(*this, index);
    return;
  }
  if (treeView()) {
    TreeViewUserDoubleClick(*this, index);
    return;
  }
  if (!list()) return;
  // A double click in a list box selects the row first, then sends LBN_DBLCLK.
  userSelect(index);
  notify(LBN_DBLCLK);
}

void Control::userDropDown() {
  if (QComboBox* c = combo()) c->showPopup();
}

QWidget* Control::clientWidget() const {
  // Inside the frame, as a list box's client area lies inside its border: where the owner draws
  // its items and where its clicks are told.
  if (QListWidget* l = list()) return l->viewport();
  return widget();
}

LRESULT Control::send(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!widget()) return 0;
  switch (m_kind) {
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      if (message == BM_GETCHECK) return check();
      if (message == BM_SETCHECK) {
        setCheck(static_cast<UINT>(wParam));
        return 0;
      }
      break;
    case ControlKind::kEdit:
    case ControlKind::kMultiLineEdit:
      if (message == EM_LIMITTEXT) {
        // A limit of 0 or one above INT_MAX means INT_MAX bytes; e.g. EM_LIMITTEXT with 0 then
        // makes EM_GETLIMITTEXT give 2147483647.
        m_limit = wParam == 0 || wParam > INT_MAX ? INT_MAX : static_cast<int>(wParam);
        return 0;
      }
      if (message == EM_GETLIMITTEXT) return m_limit;
      break;
    case ControlKind::kDropDownList:
    case ControlKind::kComboBox:
      if (message >= CB_LIMITTEXT && message <= CB_FINDSTRINGEXACT) return comboMessage(message, wParam, lParam);
      break;
    case ControlKind::kListBox:
      if (IsListMouseMessage(message)) {
        // The list's own handling of a button message is done here, after any replacement
        // procedure has passed it on.
        ListOwnMouse(*this, message);
        return 0;
      }
      // Tested before the LB_ range below because 0x01A0 and 0x01A1 lie inside 0x0180–0x01A2.
      if (message == LB_SETITEMHEIGHT || message == LB_GETITEMHEIGHT) return OwnerDrawMessage(*this, message, wParam, lParam);
      if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT) return listMessage(message, wParam, lParam);
      break;
    case ControlKind::kProgressBar:
      if (message >= PBM_SETRANGE && message <= PBM_GETPOS) return ProgressMessage(m_progress, *progress(), message, wParam, lParam);
      break;
    case ControlKind::kListView:
      if (message >= LVM_GETITEMCOUNT && message <= LVM_GETEXTENDEDLISTVIEWSTYLE) return ListViewMessage(*this, message, wParam, lParam);
      break;
    case ControlKind::kTreeView:
      if (message >= TVM_INSERTITEM && message <= TVM_SORTCHILDRENCB) return TreeViewMessage(*this, message, wParam, lParam);
      break;
    case ControlKind::kHotKey:
      if (message == HKM_SETHOTKEY || message == HKM_GETHOTKEY) return HotKeyMessage(*this, message, wParam, lParam);
      break;
    case ControlKind::kUpDown:
      if (message >= UDM_SETRANGE32 && message <= UDM_GETPOS32) return UpDownMessage(*this, message, wParam, lParam);
      break;
    case ControlKind::kTabControl:
      if (message >= TCM_GETITEMCOUNT && message <= TCM_SETCURSEL) return TabControlMessage(*this, message, wParam, lParam);
      break;
    case ControlKind::kGroupBox:
    case ControlKind::kStaticText:
      break;
  }
  // Whatever the kind does not take goes to the window's handling of any child.
  return ChildWindow::send(message, wParam, lParam);
}

namespace {

// The item messages of list boxes and combo boxes, which mean the same for both.
enum class ItemOp { kAdd, kInsert, kDelete, kReset, kCount, kGetSel, kSetSel, kGetText, kGetTextLen, kFind, kFindExact, kSelect, kGetData, kSetData, kNone };

ItemOp ComboItemOp(UINT message) {
  switch (message) {
    case CB_ADDSTRING: return ItemOp::kAdd;
    case CB_INSERTSTRING: return ItemOp::kInsert;
    case CB_DELETESTRING: return ItemOp::kDelete;
    case CB_RESETCONTENT: return ItemOp::kReset;
    case CB_GETCOUNT: return ItemOp::kCount;
    case CB_GETCURSEL: return ItemOp::kGetSel;
    case CB_SETCURSEL: return ItemOp::kSetSel;
    case CB_GETLBTEXT: return ItemOp::kGetText;
    case CB_GETLBTEXTLEN: return ItemOp::kGetTextLen;
    case CB_FINDSTRING: return ItemOp::kFind;
    case CB_FINDSTRINGEXACT: return ItemOp::kFindExact;
    case CB_SELECTSTRING: return ItemOp::kSelect;
    case CB_GETITEMDATA: return ItemOp::kGetData;
    case CB_SETITEMDATA: return ItemOp::kSetData;
    default: return ItemOp::kNone;
  }
}

ItemOp ListItemOp(UINT message) {
  switch (message) {
    case LB_ADDSTRING: return ItemOp::kAdd;
    case LB_INSERTSTRING: return ItemOp::kInsert;
    case LB_DELETESTRING: return ItemOp::kDelete;
    case LB_RESETCONTENT: return ItemOp::kReset;
    case LB_GETCOUNT: return ItemOp::kCount;
    case LB_GETCURSEL: return ItemOp::kGetSel;
    case LB_SETCURSEL: return ItemOp::kSetSel;
    case LB_GETTEXT: return ItemOp::kGetText;
    case LB_GETTEXTLEN: return ItemOp::kGetTextLen;
    case LB_FINDSTRING: return ItemOp::kFind;
    case LB_FINDSTRINGEXACT: return ItemOp::kFindExact;
    case LB_SELECTSTRING: return ItemOp::kSelect;
    case LB_GETITEMDATA: return ItemOp::kGetData;
    case LB_SETITEMDATA: return ItemOp::kSetData;
    default: return ItemOp::kNone;
  }
}

}  // namespace

int Control::itemCount() const {
  if (QComboBox* c = combo()) return c->count();
  return list() ? list()->count() : 0;
}

QString Control::itemText(int index) const {
  if (QComboBox* c = combo()) return c->itemText(index);
  return list()->item(index)->text();
}

LRESULT Control::comboMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_LIMITTEXT:
      // The combo's limit follows EM_LIMITTEXT's rule but answers 1.
      m_limit = wParam == 0 || wParam > INT_MAX ? INT_MAX : static_cast<int>(wParam);
      return 1;
    case CB_SETEXTENDEDUI:
      // Extended UI is accepted and has no effect.
      return CB_OKAY;
    default:
      return itemMessage(static_cast<int>(ComboItemOp(message)), wParam, lParam);
  }
}

LRESULT Control::listMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LB_GETITEMRECT) {
    QListWidget* l = list();
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    auto* rect = reinterpret_cast<RECT*>(lParam);
    // An index outside the list or a null RECT gives -1, LB_ERR.
    if (!rect || index < 0 || index >= l->count()) return -1;
    const QRect r = l->visualItemRect(l->item(index));
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return 1;
  }
  return itemMessage(static_cast<int>(ListItemOp(message)), wParam, lParam);
}

LRESULT Control::itemMessage(int operation, WPARAM wParam, LPARAM lParam) {
  QComboBox* c = combo();
  QListWidget* l = list();
  QuietControls quiet(m_dialog);
  // wParam is read as a signed index, so -1 stays -1.
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  const int count = itemCount();
  const bool valid = index >= 0 && index < count;
  const LRESULT error = -1;  // CB_ERR and LB_ERR alike
  switch (static_cast<ItemOp>(operation)) {
    case ItemOp::kAdd:
    case ItemOp::kInsert: {
      // Adding, or inserting at -1, appends; an insert may also go at count, just past the end.
      const bool append = static_cast<ItemOp>(operation) == ItemOp::kAdd || index == -1;
      if (!append && (index < 0 || index > count)) return error;
      const int at = append ? count : index;
      const QString text = SjisToQString(TextParam(lParam));
      if (c) {
        // An item added to an empty list is not chosen by that: the selection stays as it was.
        const int before = c->currentIndex();
        const QString edited = c->lineEdit() ? c->lineEdit()->text() : QString();
        m_settingText = true;
        c->insertItem(at, text);
        // Inserting into an empty combo makes the toolkit choose the new item; that is undone and
        // the typed text put back.
        if (before < 0 && c->currentIndex() >= 0) {
          c->setCurrentIndex(-1);
          if (c->lineEdit()) c->lineEdit()->setText(edited);
        }
        m_settingText = false;
      } else {
        l->insertItem(at, text);
      }
      // The answer is the new item's index.
      return at;
    }
    case ItemOp::kDelete:
      if (!valid) return error;
      m_settingText = true;
      if (c) {
        c->removeItem(index);
      } else {
        delete l->takeItem(index);
      }
      m_settingText = false;
      // A deletion answers the number of items left.
      return itemCount();
    case ItemOp::kReset:
      m_settingText = true;
      if (c) {
        c->clear();
        // Resetting an editable combo empties its edit as well.
        if (c->lineEdit()) c->lineEdit()->clear();
      } else {
        l->clear();
      }
      m_settingText = false;
      return 0;
    case ItemOp::kCount:
      return count;
    case ItemOp::kGetSel:
      return selection();
    case ItemOp::kSetSel:
      // An invalid index clears the selection and answers -1, even when -1 was asked for.
      setSelection(valid ? index : -1);
      return valid ? index : error;
    case ItemOp::kGetText:
      return valid ? CopyOut(QStringToSjis(itemText(index)), lParam) : error;
    case ItemOp::kGetTextLen:
      return valid ? static_cast<LRESULT>(QStringToSjis(itemText(index)).size()) : error;
    case ItemOp::kFind:
    case ItemOp::kFindExact:
      // Searches start after wParam, wrapping round; only the exact kind compares whole texts.
      return FindItem(items(), index, TextParam(lParam), static_cast<ItemOp>(operation) == ItemOp::kFindExact);
    case ItemOp::kSelect: {
      // Selecting searches by prefix, selects quietly and answers the index found, -1 when none.
      const int found = FindItem(items(), index, TextParam(lParam), false);
      if (found >= 0) setSelection(found);
      return found;
    }
    case ItemOp::kGetData:
      if (!valid) return error;
      // Item data is kept as a qlonglong under UserRole; an item never given any reads as 0.
      return static_cast<LRESULT>((c ? c->itemData(index, Qt::UserRole) : l->item(index)->data(Qt::UserRole)).toLongLong());
    case ItemOp::kSetData:
      if (!valid) return error;
      if (c) {
        c->setItemData(index, QVariant::fromValue<qlonglong>(lParam), Qt::UserRole);
      } else {
        l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(lParam));
      }
      return 1;
    case ItemOp::kNone:
      return 0;
  }
  return 0;
}

// ---- What list views and tree views share -----------------------------------------------------

void SendControlNotify(Control& control, NMHDR& hdr, UINT code) {
  // The header is filled even when nothing is sent, so the caller's structure is always complete.
  hdr.hwndFrom = control.handle();
  hdr.idFrom = static_cast<uintptr_t>(control.id());
  hdr.code = code;
  if (control.dialog().quiet() > 0) return;
  // Sent, not posted: the header lives on the caller's stack only until this call returns.
  control.dialog().send(WM_NOTIFY, static_cast<WPARAM>(control.id()), reinterpret_cast<LPARAM>(&hdr));
}

LRESULT CopyShiftJisOut(const QString& text, char* out, int size) {
  // A null buffer or a size of 0 or less copies nothing and answers 0.
  if (!out || size <= 0) return 0;
  const std::string sjis = QStringToSjis(text);
  // At most size − 1 bytes on a whole character: size 4 and "a" plus two double-byte characters (5
  // bytes) copy "a" and one of them, 3 bytes.
  const size_t n = SjisWholePrefix(sjis, static_cast<size_t>(size - 1));
  std::memcpy(out, sjis.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

bool NotifyKeyDown(Control& control, const QKeyEvent& event, UINT code) {
  // List views and tree views share one key structure, which needs both layouts to be the same
  // size.
  static_assert(sizeof(NMLVKEYDOWN) == sizeof(NMTVKEYDOWN));
  // The key's place decides its code as it does for a window's keys: under the Japanese layout the
  // key right of P is VK_OEM_3, not the "2" of the "@" it types on a US keyboard.
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  const KeyCode key = LayoutKeyCode(KeyCodeFromQtKey(event.key(), keypad), event.nativeScanCode(), keypad,
                                    CurrentKeyboardLayout());
  // A key with no virtual-key code sends no notification.
  if (key.vk != 0) {
    NMLVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(key.vk);
    SendControlNotify(control, nm.hdr, code);
  }
  // Answers whether the key is the copy shortcut, whether or not a notification went out.
  return event.matches(QKeySequence::Copy);
}

// ---- Making a control -----------------------------------------------------------------------

Control* CreateControl(DialogWindow& dialog, const ControlDecl& decl, QWidget* parent, int radioGroup) {
  QWidget* widget = MakeWidget(dialog, decl, parent, radioGroup);
  auto owned = std::make_unique<Control>(dialog, decl, widget, radioGroup);
  Control* control = owned.get();
  // The widgets that notify or read the limit themselves get their Control; the Control then
  // passes to the child-window list that owns it.
  if (auto* dropDown = dynamic_cast<DropDown*>(widget)) dropDown->control = control;
  if (auto* edit = dynamic_cast<MultiLineEditWidget*>(widget)) edit->control = control;
  AddChildWindow(std::move(owned));

  // Hidden controls keep their place, as they do in a dialog laid out by coordinates.
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);

  const QFontMetrics metrics(widget->font());
  // The width is in average characters: 20 characters at 7 pixels make a minimum of 140 pixels.
  if (decl.width > 0) widget->setMinimumWidth(decl.width * metrics.averageCharWidth());
  // Lines add the frame on both sides and 4 pixels: 5 lines of 15 pixels with a 1-pixel frame make
  // 75 + 2 + 4 = 81.
  if (decl.lines > 0) widget->setMinimumHeight(decl.lines * metrics.lineSpacing() + 2 * widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);
  if (decl.disabled) widget->setEnabled(false);

  switch (decl.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      // clicked comes from the user's clicks and click() only, after nextCheckState has changed
      // the state, so BN_CLICKED sees the new check.
      QObject::connect(control->button(), &QAbstractButton::clicked, widget, [control] { control->notify(BN_CLICKED); });
      if (decl.ownerDraw) ConnectOwnerDrawnButton(*control);
      break;
    case ControlKind::kEdit: {
      QLineEdit* edit = control->lineEdit();
      // The validator fits typing and pasting to the limit; every text change, the program's too,
      // becomes the new accepted text, but only the user's sends EN_CHANGE.
      edit->setValidator(new ShiftJisValidator(*control, edit));
      QObject::connect(edit, &QLineEdit::textChanged, widget, [control](const QString& text) {
        control->acceptedText() = text;
        if (!control->settingText()) control->notify(EN_CHANGE);
      });
      break;
    }
    case ControlKind::kMultiLineEdit:
      QObject::connect(control->multiLineEdit(), &QPlainTextEdit::textChanged, widget, [control] {
        // A multi-line edit sends EN_CHANGE for the user's changes only; the program's set text
        // under settingText.
        if (!control->settingText()) control->notify(EN_CHANGE);
      });
      break;
    case ControlKind::kComboBox: {
      QLineEdit* edit = control->lineEdit();
      edit->setValidator(new ShiftJisValidator(*control, edit));
      QObject::connect(edit, &QLineEdit::textChanged, widget, [control](const QString& text) { control->acceptedText() = text; });
      // textEdited comes only from the user's editing, so CBN_EDITCHANGE never follows the
      // program's changes; the fall-through gives the editable combo CBN_SELCHANGE too.
      QObject::connect(edit, &QLineEdit::textEdited, widget, [control] { control->notify(CBN_EDITCHANGE); });
      [[fallthrough]];
    }
    case ControlKind::kDropDownList:
      // activated comes only when the user chooses an item.
      QObject::connect(control->combo(), &QComboBox::activated, widget, [control] { control->notify(CBN_SELCHANGE); });
      break;
    case ControlKind::kListBox:
      QObject::connect(control->list(), &QListWidget::itemSelectionChanged, widget, [control] { control->notify(LBN_SELCHANGE); });
      QObject::connect(control->list(), &QListWidget::itemDoubleClicked, widget, [control] { control->notify(LBN_DBLCLK); });
      // Owner drawing and the list's own mouse handling are set up after the plain notifications.
      if (decl.ownerDraw) MakeOwnerDrawn(*control);
      ConnectListMouse(*control);
      break;
    case ControlKind::kListView:
      ConnectListView(*control);
      if (decl.editLabels) AllowLabelEditing(*control);
      break;
    case ControlKind::kTreeView:
      ConnectTreeView(*control);
      break;
    case ControlKind::kUpDown:
      ConnectUpDown(*control);
      break;
    case ControlKind::kTabControl:
      ConnectTabControl(*control);
      break;
    case ControlKind::kHotKey:
      ConnectHotKey(*control);
      break;
    case ControlKind::kGroupBox:
    case ControlKind::kStaticText:
    case ControlKind::kProgressBar:
      break;
  }

  // A right click on anything but an edit asks the dialog for its context menu; an edit keeps its own.
  if (decl.kind != ControlKind::kEdit && decl.kind != ControlKind::kMultiLineEdit && decl.kind != ControlKind::kComboBox) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [control, widget](const QPoint& pos) {
      // The click point goes out in screen coordinates.
      control->dialog().sendContextMenu(*control, widget->mapToGlobal(pos));
    });
  }

  // The declared text goes in through setText, so each kind takes it in its own way: a static text
  // hides its markers, a drop-down list selects the matching item.
  control->setText(decl.text);
  return control;
}

}  // namespace platform
