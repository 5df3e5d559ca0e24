// A dialog's list view in report style: columns over rows of texts, one row selected at most,
// columns that may keep a share of the list's width, headers the user clicks, rows sorted by the
// program's function, check boxes before the rows, and the messages and notifications of a list view.
#include <QHeaderView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QValidator>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/dialog/dialog_qt.h"
#include "platform/text/sjis.h"

namespace platform {
namespace {

class ListViewWidget final : public QTreeWidget {
 public:
  // Rows are flat top-level items, at most one selected and always whole. No columns exist until
  // LVM_INSERTCOLUMN adds them. The last section does not stretch, so widths the program sets stay
  // as set. The header is clickable so that sectionClicked can become LVN_COLUMNCLICK.
  explicit ListViewWidget(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
  }

  // Set by ConnectListView. While it is null, keyPressEvent sends no LVN_KEYDOWN and takes the
  // toolkit's own handling.
  Control* control = nullptr;

  // InsertColumn is the only code here that adds a column, and it inserts an entry at the same
  // index, so this vector stays one entry per column. SetColumn and LVM_SETCOLUMNWIDTH index it
  // directly and reset the entry to 0.
  std::vector<int> percents;  // per column; 0 for a width in pixels
  // The LVS_EX_ bits as LVM_SETEXTENDEDLISTVIEWSTYLE last left them. Only LVS_EX_CHECKBOXES and
  // LVS_EX_FULLROWSELECT change what the widget does.
  DWORD extendedStyle = 0;
  // Label editing: whether the list allows it, the row being edited, and the text the edit gave.
  bool editLabels = false;
  // -1 while no edit is open. LVM_EDITLABEL sets it and the closeEditor handler in
  // AllowLabelEditing resets it.
  int editingRow = -1;
  // Stays empty unless the delegate's setModelData ran, so an edit that closes without committing
  // counts as cancelled.
  std::optional<std::string> editedText;

  bool hasCheckBoxes() const { return (extendedStyle & LVS_EX_CHECKBOXES) != 0; }
  // Gives a row its check box (clear) or takes it away.
  void applyCheckBox(QTreeWidgetItem& item) const {
    // Turning boxes on keeps a state the row already had and starts others clear. The told role
    // takes the current state, so NotifyCheck stays silent until the user actually flips the box.
    // Turning boxes off clears the check-state role, which removes the drawn box.
    if (hasCheckBoxes()) {
      item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
      if (!item.data(0, Qt::CheckStateRole).isValid()) item.setCheckState(0, Qt::Unchecked);
      item.setData(0, kToldCheckRole, item.checkState(0) == Qt::Checked);
    } else {
      item.setFlags(item.flags() & ~Qt::ItemIsUserCheckable);
      item.setData(0, Qt::CheckStateRole, QVariant());
      item.setData(0, kToldCheckRole, QVariant());
    }
  }
  // The box's state as the procedure last knew it: a change of the item that leaves it alone is
  // no check.
  static constexpr int kToldCheckRole = Qt::UserRole + 1;

  // These helpers give null or -1 for rows that do not exist, so callers can pass -1 or any index
  // without a range check of their own.
  int rowCount() const { return topLevelItemCount(); }
  QTreeWidgetItem* row(int index) const {
    return index >= 0 && index < rowCount() ? topLevelItem(index) : nullptr;
  }
  int rowOf(QTreeWidgetItem* item) const { return item ? indexOfTopLevelItem(item) : -1; }
  int selectedRow() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : rowOf(selected.first());
  }
  int focusedRow() const { return rowOf(currentItem()); }

  // The width the longest text of the column's rows needs, every row counted (the header not).
  int contentWidth(int column) const {
    int width = 0;
    for (int r = 0; r < rowCount(); ++r) {
      width = std::max(width, sizeHintForIndex(indexFromItem(row(r), column)).width());
    }
    return width;
  }

  // A share is of the viewport, with integer division: a 480-pixel viewport gives a 25% column
  // 480*25/100 = 120 pixels. Columns with 0 keep their pixel width.
  void applyPercents() {
    const int width = viewport()->width();
    for (size_t c = 0; c < percents.size(); ++c) {
      if (percents[c] > 0) setColumnWidth(static_cast<int>(c), width * percents[c] / 100);
    }
  }

 protected:
  // The base class runs first so that the viewport already has its new width when the shares are
  // recomputed.
  void resizeEvent(QResizeEvent* event) override {
    QTreeWidget::resizeEvent(event);
    applyPercents();
  }
  // A true answer from NotifyKeyDown means the procedure took the key, so the list does not move
  // its selection.
  void keyPressEvent(QKeyEvent* event) override {
    if (control && NotifyKeyDown(*control, *event, LVN_KEYDOWN)) return;
    QTreeWidget::keyPressEvent(event);
  }
};

// Null for any control whose widget is not a list view; every entry point below checks for that.
ListViewWidget* Widget(const Control& control) { return dynamic_cast<ListViewWidget*>(control.widget()); }

// The longest label the user may type, in Shift-JIS bytes.
constexpr int64_t kLabelLimit = 259;

// Keeps a label's edit to characters with a Shift-JIS code, within the limit.
class LabelValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  // FitShiftJis cuts the input to what fits in 259 Shift-JIS bytes of characters that have a code.
  // When it had to cut, the user is told and the caret is kept inside the shorter text. The result
  // is always Acceptable because the input has already been rewritten to fit.
  State validate(QString& input, int& pos) const override {
    bool refused = false;
    const QString fit = FitShiftJis(input, kLabelLimit, &refused);
    if (refused) {
      RefuseInput();
      input = fit;
      pos = std::min(pos, static_cast<int>(input.size()));
    }
    return Acceptable;
  }
};

// The edit over a label: what it gives goes to the procedure, never straight into the row.
class LabelDelegate final : public QStyledItemDelegate {
 public:
  // Parented to the list, so the list owns the delegate and deletes it with itself.
  LabelDelegate(ListViewWidget& list) : QStyledItemDelegate(&list), m_list(list) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setValidator(new LabelValidator(line));
    return editor;
  }
  // The model is never written. The row keeps its old text until the procedure accepts the new one
  // in NotifyEndLabelEdit.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) m_list.editedText = QStringToSjis(line->text());
  }

 private:
  ListViewWidget& m_list;
};

// Tells the procedure how the edit of a row ended; an answer of TRUE takes the text into the row.
void NotifyEndLabelEdit(HWND self, int row, const std::optional<std::string>& text) {
  // This runs from the queue, so the control is found again by its handle and may already be gone.
  // A quiet dialog hears nothing. The copy gives the procedure a writable buffer whose cchTextMax
  // counts the terminating zero; a null pszText tells it the edit was cancelled. The lookup is
  // repeated after send because the procedure may destroy or rebuild the list. The accepted text
  // goes in quietly, so itemChanged raises no check notification.
  auto* control = dynamic_cast<Control*>(ChildFromHandle(self));
  ListViewWidget* list = control ? Widget(*control) : nullptr;
  if (!list || control->dialog().quiet() > 0) return;
  std::string copy = text.value_or(std::string());
  NMLVDISPINFO info;
  info.hdr = NMHDR{self, static_cast<uintptr_t>(control->id()), LVN_ENDLABELEDIT};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.pszText = text ? copy.data() : nullptr;
  info.item.cchTextMax = text ? static_cast<int>(copy.size() + 1) : 0;
  const LRESULT accepted =
      control->dialog().send(WM_NOTIFY, static_cast<WPARAM>(control->id()), reinterpret_cast<LPARAM>(&info));
  control = dynamic_cast<Control*>(ChildFromHandle(self));
  list = control ? Widget(*control) : nullptr;
  if (!accepted || !text || !list) return;
  if (QTreeWidgetItem* item = list->row(row)) {
    QuietControls quiet(control->dialog());
    item->setText(0, SjisToQString(*text));
  }
}

// A column out of range is ignored, and a null text leaves an empty cell.
void SetCell(ListViewWidget& list, QTreeWidgetItem& item, int column, const char* text) {
  if (column < 0 || column >= list.columnCount()) return;
  item.setText(column, SjisToQString(text ? std::string_view(text) : std::string_view()));
}

// State image 1 is the clear box and 2 the checked one; INDEXTOSTATEIMAGEMASK puts the index in
// bits 12 and up.
UINT CheckImage(bool checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1); }

// The row >= 0 guards matter because selectedRow and focusedRow return -1 when there is none, and
// a row of -1 would otherwise match them and read as selected.
UINT StateOf(const ListViewWidget& list, int row) {
  UINT state = 0;
  if (row == list.selectedRow() && row >= 0) state |= LVIS_SELECTED;
  if (row == list.focusedRow() && row >= 0) state |= LVIS_FOCUSED;
  if (list.hasCheckBoxes()) {
    if (const QTreeWidgetItem* item = list.row(row)) state |= CheckImage(item->checkState(0) == Qt::Checked);
  }
  return state;
}

// ClearAndSelect keeps the selection to one row. Focus is only ever given, never taken away. The
// image is (state & mask & LVIS_STATEIMAGEMASK) >> 12: 0x2000 gives 2, which checks the box. Image
// 0 and any index above 2 leave the box alone.
void SetState(ListViewWidget& list, int row, UINT state, UINT mask) {
  QTreeWidgetItem* item = list.row(row);
  if (!item) return;
  const QModelIndex index = list.indexFromItem(item);
  QItemSelectionModel* model = list.selectionModel();
  if (mask & LVIS_SELECTED) {
    if (state & LVIS_SELECTED) {
      model->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
      model->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
  }
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) model->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  const UINT image = (state & mask & LVIS_STATEIMAGEMASK) >> 12;
  if (list.hasCheckBoxes() && (image == 1 || image == 2)) item->setCheckState(0, image == 2 ? Qt::Checked : Qt::Unchecked);
}

// The index is clamped to 0..count, so with 3 columns an index of 7 appends at 3 and -1 inserts at
// 0; the index actually used is returned. setHeaderLabels replaces every header, so all labels are
// gathered first. Widths are saved beforehand because the toolkit keeps widths by position, not by
// column.
LRESULT InsertColumn(ListViewWidget& list, int at, const LVCOLUMN* column) {
  if (!column) return -1;
  const int count = list.columnCount();
  at = std::clamp(at, 0, count);
  QStringList headers;
  for (int c = 0; c < count; ++c) headers << list.headerItem()->text(c);
  headers.insert(at, (column->mask & LVCF_TEXT) && column->pszText ? SjisToQString(column->pszText) : QString());
  std::vector<int> widths;
  for (int c = 0; c < count; ++c) widths.push_back(list.columnWidth(c));
  list.setColumnCount(count + 1);
  list.setHeaderLabels(headers);
  // The rows' texts move one column to the right from the new one.
  for (int r = 0; r < list.rowCount(); ++r) {
    QTreeWidgetItem* item = list.row(r);
    for (int c = count; c > at; --c) item->setText(c, item->text(c - 1));
    item->setText(at, QString());
  }
  // An old column at or past the new index is now one place to the right, so its saved width goes
  // to c + 1.
  for (int c = 0; c < count; ++c) list.setColumnWidth(c < at ? c : c + 1, widths[static_cast<size_t>(c)]);
  const bool percent = (column->mask & LVCF_PERCENT) != 0;
  // A percent column's cx is its share, clamped to 0..100. A stored 0 means a pixel width.
  list.percents.insert(list.percents.begin() + at, percent ? std::clamp(column->cx, 0, 100) : 0);
  if (column->mask & LVCF_FMT) {
    // Only the exact right and center values map; any other fmt is left aligned.
    const Qt::Alignment align = column->fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                                : column->fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
    list.headerItem()->setTextAlignment(at, align | Qt::AlignVCenter);
  }
  // For a percent column, cx was the share, so its width comes from applyPercents and LVCF_WIDTH
  // is not read.
  if (percent) {
    list.applyPercents();
  } else if (column->mask & LVCF_WIDTH) {
    list.setColumnWidth(at, std::max(column->cx, 0));
  }
  return at;
}

// A negative index is refused, and an index past the end appends. The check box is applied before
// any state so that LVIS_STATEIMAGEMASK can set it.
LRESULT InsertItem(ListViewWidget& list, const LVITEM* lv) {
  if (!lv || lv->iItem < 0) return -1;
  const int at = std::min(lv->iItem, list.rowCount());
  auto* item = new QTreeWidgetItem;
  list.insertTopLevelItem(at, item);
  list.applyCheckBox(*item);
  if (lv->mask & LVIF_TEXT) SetCell(list, *item, 0, lv->pszText);
  if (lv->mask & LVIF_PARAM) item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(lv->lParam));
  if (lv->mask & LVIF_STATE) SetState(list, at, lv->state, lv->stateMask);
  return at;
}

// LVM_SETITEMTEXT passes textOnly and ignores the mask. A subitem out of range fails before the
// parameter or state changes, so nothing else changes.
LRESULT SetItem(ListViewWidget& list, int row, const LVITEM* lv, bool textOnly) {
  QTreeWidgetItem* item = lv ? list.row(row) : nullptr;
  if (!item) return 0;
  if (textOnly || (lv->mask & LVIF_TEXT)) {
    if (lv->iSubItem < 0 || lv->iSubItem >= list.columnCount()) return 0;
    SetCell(list, *item, lv->iSubItem, lv->pszText);
  }
  if (textOnly) return 1;
  if (lv->mask & LVIF_PARAM) item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(lv->lParam));
  if (lv->mask & LVIF_STATE) SetState(list, row, lv->state, lv->stateMask);
  return 1;
}

// The parameter lives on column 0's UserRole, whichever subitem is asked for. The state returned
// keeps only the stateMask bits.
LRESULT GetItem(const ListViewWidget& list, LVITEM* lv) {
  QTreeWidgetItem* item = lv ? list.row(lv->iItem) : nullptr;
  if (!item) return 0;
  if (lv->mask & LVIF_TEXT) {
    if (lv->iSubItem < 0 || lv->iSubItem >= list.columnCount()) return 0;
    CopyShiftJisOut(item->text(lv->iSubItem), lv->pszText, lv->cchTextMax);
  }
  if (lv->mask & LVIF_PARAM) lv->lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong());
  if (lv->mask & LVIF_STATE) lv->state = StateOf(list, lv->iItem) & lv->stateMask;
  return 1;
}

// The search starts after start, so -1 begins at row 0. Every requested flag must hold, and flags
// of 0 accept the very next row.
LRESULT NextItem(const ListViewWidget& list, int start, UINT flags) {
  for (int r = std::max(start + 1, 0); r < list.rowCount(); ++r) {
    const UINT state = StateOf(list, r);
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
    return r;
  }
  return -1;
}

// The width returned is the current pixel width, even for a column that keeps a share.
LRESULT GetColumn(const ListViewWidget& list, int column, LVCOLUMN* out) {
  if (!out || column < 0 || column >= list.columnCount()) return 0;
  if (out->mask & LVCF_TEXT) CopyShiftJisOut(list.headerItem()->text(column), out->pszText, out->cchTextMax);
  if (out->mask & LVCF_WIDTH) out->cx = list.columnWidth(column);
  if (out->mask & LVCF_SUBITEM) out->iSubItem = column;
  if (out->mask & LVCF_FMT) {
    const int align = list.headerItem()->textAlignment(column) & Qt::AlignHorizontal_Mask;
    out->fmt = align == Qt::AlignRight ? LVCFMT_RIGHT : align == Qt::AlignHCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
  }
  return 1;
}

// Setting a width fixes the column in pixels and drops its share, so later resizes no longer
// change it.
LRESULT SetColumn(ListViewWidget& list, int column, const LVCOLUMN* in) {
  if (!in || column < 0 || column >= list.columnCount()) return 0;
  if (in->mask & LVCF_TEXT) list.headerItem()->setText(column, SjisToQString(in->pszText ? std::string_view(in->pszText) : std::string_view()));
  if (in->mask & LVCF_WIDTH) {
    list.percents[static_cast<size_t>(column)] = 0;
    list.setColumnWidth(column, std::max(in->cx, 0));
  }
  return 1;
}

// A row that never got LVIF_PARAM has no data, which reads as 0.
LPARAM ParamOf(const QTreeWidgetItem* item) { return static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong()); }

// The compare function sees each row's lParam, and a negative result puts a before b. stable_sort
// keeps equal rows in their old order. Selection and focus are held as item pointers, not indexes,
// because every row moves when the rows are taken out and added back.
LRESULT SortItems(ListViewWidget& list, LPARAM sortParam, PFNLVCOMPARE compare) {
  if (!compare) return 0;
  QTreeWidgetItem* selected = list.row(list.selectedRow());
  QTreeWidgetItem* focused = list.currentItem();
  std::vector<QTreeWidgetItem*> rows;
  while (list.rowCount() > 0) rows.push_back(list.takeTopLevelItem(0));
  std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    return compare(ParamOf(a), ParamOf(b), sortParam) < 0;
  });
  for (QTreeWidgetItem* item : rows) list.addTopLevelItem(item);
  if (focused) list.setCurrentItem(focused, 0, QItemSelectionModel::NoUpdate);
  if (selected) SetState(list, list.rowOf(selected), LVIS_SELECTED, LVIS_SELECTED);
  return 1;
}

// Falls back to the font height when the list is empty or the hint is 0, so LVM_GETCOUNTPERPAGE
// never divides by zero. A 200-pixel viewport with 20-pixel rows gives 10.
int RowHeight(const ListViewWidget& list) {
  const int h = list.rowCount() > 0 ? list.sizeHintForRow(0) : 0;
  return h > 0 ? h : list.fontMetrics().height();
}

// Only a change that leaves a row selected is told; clearing the selection sends nothing.
void NotifySelection(Control& control) {
  ListViewWidget* list = Widget(control);
  if (!list) return;
  const int row = list->selectedRow();
  if (row < 0) return;
  NMLISTVIEW nm;
  nm.iItem = row;
  nm.uNewState = StateOf(*list, row);
  nm.uChanged = LVIF_STATE;
  nm.lParam = static_cast<LPARAM>(list->row(row)->data(0, Qt::UserRole).toLongLong());
  SendControlNotify(control, nm.hdr, LVN_ITEMCHANGED);
}

// A check box the user changed (the program's changes are quiet, and a change of the row's text
// finds the box as the procedure knew it).
void NotifyCheck(Control& control, QTreeWidgetItem* item, int column) {
  ListViewWidget* list = Widget(control);
  if (!list || !item || column != 0 || !list->hasCheckBoxes()) return;
  const bool checked = item->checkState(0) == Qt::Checked;
  const QVariant told = item->data(0, ListViewWidget::kToldCheckRole);
  if (told.isValid() && told.toBool() == checked) return;
  item->setData(0, ListViewWidget::kToldCheckRole, checked);
  const int row = list->rowOf(item);
  NMLISTVIEW nm;
  nm.iItem = row;
  nm.uNewState = StateOf(*list, row);
  nm.uOldState = (nm.uNewState & ~LVIS_STATEIMAGEMASK) | CheckImage(!checked);
  nm.uChanged = LVIF_STATE;
  nm.lParam = ParamOf(item);
  SendControlNotify(control, nm.hdr, LVN_ITEMCHANGED);
}

// lParam is filled only when the row exists.
void NotifyDoubleClick(Control& control, int row, int column) {
  ListViewWidget* list = Widget(control);
  if (!list) return;
  NMITEMACTIVATE nm;
  nm.iItem = row;
  nm.iSubItem = column;
  nm.uNewState = StateOf(*list, row);
  if (QTreeWidgetItem* item = list->row(row)) nm.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong());
  SendControlNotify(control, nm.hdr, NM_DBLCLK);
}

// A header click names no row, so iItem is -1.
void NotifyColumnClick(Control& control, int column) {
  NMLISTVIEW nm;
  nm.iItem = -1;
  nm.iSubItem = column;
  SendControlNotify(control, nm.hdr, LVN_COLUMNCLICK);
}

}  // namespace

QWidget* MakeListView(QWidget* parent) { return new ListViewWidget(parent); }

// The Control pointer is captured by the lambdas, and each connection has the list as its context,
// so the connections end when the list is destroyed.
void ConnectListView(Control& control) {
  ListViewWidget* list = Widget(control);
  if (!list) return;
  list->control = &control;
  Control* c = &control;
  QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [c](int column) { NotifyColumnClick(*c, column); });
  QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [c] { NotifySelection(*c); });
  QObject::connect(list, &QTreeWidget::itemChanged, list, [c](QTreeWidgetItem* item, int column) { NotifyCheck(*c, item, column); });
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, list, [c, list](QTreeWidgetItem* item, int column) {
    NotifyDoubleClick(*c, list->rowOf(item), column);
  });
}

// NoEditTriggers means clicks and keys never open an editor; only LVM_EDITLABEL does.
void AllowLabelEditing(Control& control) {
  ListViewWidget* list = Widget(control);
  if (!list) return;
  list->editLabels = true;
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);  // only LVM_EDITLABEL starts an edit
  auto* delegate = new LabelDelegate(*list);
  list->setItemDelegateForColumn(0, delegate);
  const HWND self = control.handle();
  QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, list,
                   [list, self](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                     // Reset before notifying so that the procedure can start a new edit. Escape's
                     // RevertModelCache, or a close without setModelData, leaves the text empty,
                     // which the notification reports as cancelled.
                     const int row = list->editingRow;
                     std::optional<std::string> text = std::move(list->editedText);
                     if (hint == QAbstractItemDelegate::RevertModelCache) text.reset();
                     list->editingRow = -1;
                     list->editedText.reset();
                     if (row < 0) return;
                     // Once the toolkit is done with its editor: the procedure may rebuild the list.
                     QMetaObject::invokeMethod(list, [self, row, text] { NotifyEndLabelEdit(self, row, text); },
                                               Qt::QueuedConnection);
                   });
}

// Returns false when no editor is open on the row being edited. The given text replaces the
// editor's whole content through its validator. Return commits and Escape cancels. The two flushes
// deliver the queued editor close and then the queued LVN_ENDLABELEDIT before this returns.
bool ListViewUserEndLabelEdit(Control& control, const std::optional<std::string>& text) {
  ListViewWidget* list = Widget(control);
  QTreeWidgetItem* item = list ? list->row(list->editingRow) : nullptr;
  auto* editor = item ? qobject_cast<QLineEdit*>(list->indexWidget(list->indexFromItem(item, 0))) : nullptr;
  if (!editor) return false;
  if (text) {
    editor->selectAll();
    editor->insert(SjisToQString(*text));
  }
  QKeyEvent key(QEvent::KeyPress, text ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor, &key);
  // The toolkit closes its editor through its delegate's queue, and the notification follows
  // through the list's.
  QCoreApplication::sendPostedEvents(list->itemDelegateForColumn(0), QEvent::MetaCall);
  QCoreApplication::sendPostedEvents(list, QEvent::MetaCall);
  return true;
}

// Each message runs with the dialog quiet, so changes the program makes through messages raise no
// notifications of their own.
LRESULT ListViewMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
  ListViewWidget* list = Widget(control);
  if (!list) return 0;
  QuietControls quiet(control.dialog());
  // Read as a signed pointer-sized value first, so that a wParam of -1 stays -1.
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    // Fails unless AllowLabelEditing ran. The handle returned is the list's own, not the line
    // edit's.
    case LVM_EDITLABEL: {
      QTreeWidgetItem* item = list->editLabels ? list->row(index) : nullptr;
      if (!item) return 0;
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      list->editingRow = index;
      list->editedText.reset();
      list->scrollToItem(item);
      list->editItem(item, 0);
      return reinterpret_cast<LRESULT>(control.handle());
    }
    case LVM_GETITEMCOUNT:
      return list->rowCount();
    case LVM_GETCOLUMN:
      return GetColumn(*list, index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN:
      return SetColumn(*list, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_SORTITEMS:
      return SortItems(*list, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_INSERTCOLUMN:
      return InsertColumn(*list, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMNWIDTH:
      return index >= 0 && index < list->columnCount() ? list->columnWidth(index) : 0;
    case LVM_SETCOLUMNWIDTH:
      if (index < 0 || index >= list->columnCount()) return 0;
      list->percents[static_cast<size_t>(index)] = 0;
      // LVSCW_AUTOSIZE takes the widest row text; any other negative width becomes 0.
      list->setColumnWidth(index, lParam == LVSCW_AUTOSIZE ? list->contentWidth(index)
                                                           : std::max(static_cast<int>(lParam), 0));
      return 1;
    case LVM_INSERTITEM:
      return InsertItem(*list, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM: {
      const auto* lv = reinterpret_cast<const LVITEM*>(lParam);
      return lv ? SetItem(*list, lv->iItem, lv, false) : 0;
    }
    case LVM_SETITEMTEXT:
      return SetItem(*list, index, reinterpret_cast<const LVITEM*>(lParam), true);
    case LVM_GETITEM:
      return GetItem(*list, reinterpret_cast<LVITEM*>(lParam));
    case LVM_GETITEMTEXT: {
      auto* lv = reinterpret_cast<LVITEM*>(lParam);
      QTreeWidgetItem* item = lv ? list->row(index) : nullptr;
      if (!item || lv->iSubItem < 0 || lv->iSubItem >= list->columnCount()) return 0;
      return CopyShiftJisOut(item->text(lv->iSubItem), lv->pszText, lv->cchTextMax);
    }
    case LVM_DELETEITEM: {
      QTreeWidgetItem* item = list->row(index);
      if (!item) return 0;
      // takeTopLevelItem removes the row and hands it back, and delete frees it.
      delete list->takeTopLevelItem(index);
      return 1;
    }
    case LVM_DELETEALLITEMS:
      list->clear();
      return 1;
    case LVM_GETNEXTITEM:
      return NextItem(*list, index, static_cast<UINT>(lParam));
    case LVM_SETITEMSTATE: {
      const auto* lv = reinterpret_cast<const LVITEM*>(lParam);
      if (!lv) return 0;
      // An index of -1 applies the state to every row. With LVIS_SELECTED, each ClearAndSelect
      // replaces the one before, so only the last row ends up selected.
      if (index == -1) {
        for (int r = 0; r < list->rowCount(); ++r) SetState(*list, r, lv->state, lv->stateMask);
        return 1;
      }
      if (!list->row(index)) return 0;
      SetState(*list, index, lv->state, lv->stateMask);
      return 1;
    }
    case LVM_GETITEMSTATE:
      // lParam is the mask of state bits to report.
      return list->row(index) ? StateOf(*list, index) & static_cast<UINT>(lParam) : 0;
    case LVM_ENSUREVISIBLE:
      if (QTreeWidgetItem* item = list->row(index)) {
        list->scrollToItem(item);
        return 1;
      }
      return 0;
    case LVM_GETTOPINDEX: {
      // The item under viewport point (1, 1) is the topmost visible row. An empty list gives -1,
      // which is returned as 0.
      const int row = list->rowOf(list->itemAt(QPoint(1, 1)));
      return std::max(row, 0);
    }
    case LVM_GETCOUNTPERPAGE:
      return std::max(list->viewport()->height() / RowHeight(*list), 0);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = list->extendedStyle;
      // A wParam of 0 means every bit is replaced by lParam. The previous style is returned.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
      list->extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      list->setAllColumnsShowFocus((list->extendedStyle & LVS_EX_FULLROWSELECT) != 0);
      // Boxes are added or removed only when the LVS_EX_CHECKBOXES bit actually flips.
      if ((old ^ list->extendedStyle) & LVS_EX_CHECKBOXES) {
        for (int r = 0; r < list->rowCount(); ++r) list->applyCheckBox(*list->row(r));
      }
      return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(list->extendedStyle);
    default:
      return 0;
  }
}

// A snapshot for tests, with the texts converted to Shift-JIS. An unknown control gives empty
// contents.
ListViewContents ListViewState(const Control& control) {
  ListViewContents out;
  const ListViewWidget* list = Widget(control);
  if (!list) return out;
  for (int c = 0; c < list->columnCount(); ++c) {
    out.columns.push_back(QStringToSjis(list->headerItem()->text(c)));
    out.widths.push_back(list->columnWidth(c));
  }
  for (int r = 0; r < list->rowCount(); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < list->columnCount(); ++c) cells.push_back(QStringToSjis(list->row(r)->text(c)));
    out.rows.push_back(std::move(cells));
  }
  out.focused = list->focusedRow();
  return out;
}

// Under single selection, setCurrentItem also selects the row, and itemSelectionChanged then sends
// LVN_ITEMCHANGED.
void ListViewUserSelect(Control& control, int row) {
  ListViewWidget* list = Widget(control);
  if (!list || !list->row(row)) return;
  // The toolkit's own selection signal tells the procedure.
  list->setCurrentItem(list->row(row));
  list->scrollToItem(list->row(row));
}

std::vector<bool> ListViewChecks(const Control& control) {
  std::vector<bool> out;
  const ListViewWidget* list = Widget(control);
  if (!list || !list->hasCheckBoxes()) return out;
  for (int r = 0; r < list->rowCount(); ++r) out.push_back(list->row(r)->checkState(0) == Qt::Checked);
  return out;
}

void ListViewUserCheck(Control& control, int row, bool checked) {
  ListViewWidget* list = Widget(control);
  QTreeWidgetItem* item = list ? list->row(row) : nullptr;
  if (!item || !list->hasCheckBoxes()) return;
  // The toolkit's own change signal tells the procedure, as a click on the box would.
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Selects the row first, as a real double click would, then sends NM_DBLCLK for column 0 directly.
void ListViewUserDoubleClick(Control& control, int row) {
  ListViewWidget* list = Widget(control);
  if (!list || !list->row(row)) return;
  ListViewUserSelect(control, row);
  NotifyDoubleClick(control, row, 0);
}

void ListViewUserClickHeader(Control& control, int column) {
  ListViewWidget* list = Widget(control);
  if (!list || column < 0 || column >= list->columnCount()) return;
  // A press and release on the middle of the section, which the header takes as a click.
  QHeaderView* header = list->header();
  // The point is in viewport coordinates: the middle of the section as currently scrolled, at half
  // the header's height.
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
  const QPoint global = header->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &release);
}

}  // namespace platform
