// Owner-drawn list boxes: a delegate that has the dialog's procedure draw each item as it shows
// (WM_DRAWITEM into a memory device context over a picture), with one height for every item.
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/dialog_qt.h"
#include "platform/mem_dc.h"
#include "platform/sys_color.h"

namespace platform {
namespace {

// Draws no item itself: each paint makes a picture, has the dialog's procedure draw into it
// through WM_DRAWITEM, and copies the item's part onto the list.
class OwnerDrawDelegate final : public QStyledItemDelegate {
 public:
  // The first height is the list font's line height, at least 1, so rows have a size before any
  // height is set.
  OwnerDrawDelegate(Control& control, QListWidget& list)
      : QStyledItemDelegate(&list), m_self(control.handle()), m_height(std::max(list.fontMetrics().height(), 1)) {}

  int height() const { return m_height; }
  void setHeight(int height) { m_height = std::max(height, 1); }

  // Every row is m_height tall whatever the item holds, as MakeOwnerDrawn also tells the list with
  // setUniformItemSizes.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), m_height);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The control is looked up by handle at each paint, so one that is gone draws nothing.
    auto* control = dynamic_cast<Control*>(ChildFromHandle(m_self));
    const QRect r = option.rect;
    if (!control || r.isEmpty()) return;
    // The picture reaches from the viewport's origin to the item's bottom-right corner, so the
    // procedure draws at rcItem in the list's coordinates: an item at (0,40) sized 200x16 gets a
    // 200x56 picture, and only its rows 40 to 55 are copied back.
    auto picture = CreateDIBSection32(r.right() + 1, r.bottom() + 1);
    if (!picture) return;
    // Filled with the window colour first, so whatever the procedure leaves undrawn shows as
    // background; the COLORREF is repacked as 0x00RRGGBB for Format_RGB32.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const uint32_t pixel = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    for (int y = 0; y < picture->Height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(picture->Row(y));
      std::fill(row, row + picture->Width(), pixel);
    }
    MemDC dc;
    dc.SelectBitmap(picture.get());
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(control->id());
    item.itemID = static_cast<UINT>(index.row());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                     ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0);
    item.hwndItem = m_self;
    item.hDC = &dc;
    // rcItem's right and bottom lie one past QRect's inclusive right() and bottom().
    item.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    item.itemData = static_cast<uintptr_t>(index.data(Qt::UserRole).toLongLong());
    control->dialog().send(WM_DRAWITEM, static_cast<WPARAM>(control->id()), reinterpret_cast<LPARAM>(&item));
    // Wraps the picture's bits without a copy; the picture lives until paint returns.
    const QImage shown(picture->Bits(), picture->Width(), picture->Height(), picture->Pitch(), QImage::Format_RGB32);
    painter->drawImage(r.topLeft(), shown, r);
  }

 private:
  HWND m_self;
  int m_height;
};

OwnerDrawDelegate* DelegateOf(Control& control) {
  QListWidget* list = control.list();
  return list ? dynamic_cast<OwnerDrawDelegate*>(list->itemDelegate()) : nullptr;
}

}  // namespace

void MakeOwnerDrawn(Control& control) {
  QListWidget* list = control.list();
  if (!list) return;
  list->setUniformItemSizes(true);
  list->setItemDelegate(new OwnerDrawDelegate(control, *list));
}

// Any message but LB_GETITEMHEIGHT sets the height from lParam's low word: 0x10014 sets 20, while
// 0 or above 255 gives LB_ERR. doItemsLayout makes the list ask sizeHint again.
LRESULT OwnerDrawMessage(Control& control, UINT message, WPARAM, LPARAM lParam) {
  OwnerDrawDelegate* delegate = DelegateOf(control);
  if (!delegate) return LB_ERR;
  if (message == LB_GETITEMHEIGHT) return delegate->height();
  const int height = static_cast<int>(lParam & 0xFFFF);
  if (height <= 0 || height > 255) return LB_ERR;
  delegate->setHeight(height);
  control.list()->doItemsLayout();
  return LB_OKAY;
}

// The item is scrolled into view first, as grab takes only what the viewport shows; pixels come
// back row by row as 0x00RRGGBB.
bool OwnerDrawnItemPixels(Control& control, int index, int& width, int& height, std::vector<uint32_t>& pixels) {
  QListWidget* list = control.list();
  QListWidgetItem* item = list && DelegateOf(control) ? list->item(index) : nullptr;
  if (!item) return false;
  list->scrollToItem(item);
  const QRect r = list->visualItemRect(item);
  if (r.isEmpty()) return false;
  const QImage image = list->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
  width = image.width();
  height = image.height();
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = row[x] & 0xFFFFFF;
  }
  return true;
}

}  // namespace platform
