// Owner-drawn controls of dialogs: list boxes whose items, and push buttons whose faces, the
// dialog's procedure draws (WM_DRAWITEM into a memory device context over a picture), shown as
// drawn. List items share one height.
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>

#include "platform/dialog/dialog_qt.h"
#include "platform/draw/mem_dc.h"
#include "platform/window/sys_color.h"
#include "platform/window/window_image.h"

namespace platform {
namespace {

// Has the dialog's procedure draw one item of a control into a picture of the size given, filled
// with the colour first, and paints the picture's part inside the item's rectangle at that place.
void DrawByProcedure(Control& control, DRAWITEMSTRUCT& item, QSize pictureSize, COLORREF fill, QPainter& painter) {
  auto picture = FilledPicture(pictureSize, fill);
  if (!picture) return;
  MemDC dc;
  dc.SelectBitmap(picture.get());
  item.CtlID = static_cast<UINT>(control.id());
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = control.handle();
  item.hDC = &dc;
  control.dialog().send(WM_DRAWITEM, static_cast<WPARAM>(control.id()), reinterpret_cast<LPARAM>(&item));
  const RECT& r = item.rcItem;
  const QRect shown(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // The toolkit copies the fourth byte onto a surface that has alpha as it stands; what the
  // procedure drew must show opaque there too.
  const QRect inside = shown & QRect(0, 0, picture->Width(), picture->Height());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(picture->Row(y));
    for (int x = inside.left(); x <= inside.right(); ++x) row[x] |= 0xFF000000u;
  }
  painter.drawImage(shown.topLeft(), PictureImage(*picture), shown);
}

class OwnerDrawDelegate final : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(Control& control, QListWidget& list)
      : QStyledItemDelegate(&list), m_self(control.handle()), m_height(std::max(list.fontMetrics().height(), 1)) {}

  int height() const { return m_height; }
  void setHeight(int height) { m_height = std::max(height, 1); }

  // No width of its own: a list of one column gives every row the viewport's width, so a row never
  // reaches under the vertical scroll bar and the list never scrolls sideways.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(0, m_height); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* control = dynamic_cast<Control*>(ChildFromHandle(m_self));
    const QRect r = option.rect;
    if (!control || r.isEmpty()) return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTBOX;
    item.itemID = static_cast<UINT>(index.row());
    item.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                     ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0);
    item.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    item.itemData = static_cast<uintptr_t>(index.data(Qt::UserRole).toLongLong());
    DrawByProcedure(*control, item, QSize(r.right() + 1, r.bottom() + 1), GetSysColor(COLOR_WINDOW), *painter);
  }

 private:
  HWND m_self;
  int m_height;
};

OwnerDrawDelegate* DelegateOf(Control& control) {
  QListWidget* list = control.list();
  return list ? dynamic_cast<OwnerDrawDelegate*>(list->itemDelegate()) : nullptr;
}

// A push button whose face the procedure draws; it keeps the button's size, focus and clicks.
class OwnerDrawnButton final : public QPushButton {
 public:
  OwnerDrawnButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Every pixel is the procedure's: nothing of the toolkit's own face under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  HWND self = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    auto* control = dynamic_cast<Control*>(ChildFromHandle(self));
    if (!control || width() <= 0 || height() <= 0) return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.itemState = (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
    item.rcItem = RECT{0, 0, width(), height()};
    QPainter painter(this);
    DrawByProcedure(*control, item, size(), GetSysColor(COLOR_BTNFACE), painter);
  }
};

}  // namespace

void MakeOwnerDrawn(Control& control) {
  QListWidget* list = control.list();
  if (!list) return;
  list->setUniformItemSizes(true);
  list->setItemDelegate(new OwnerDrawDelegate(control, *list));
}

QPushButton* MakeOwnerDrawnButton(const QString& text, QWidget* parent) { return new OwnerDrawnButton(text, parent); }

void ConnectOwnerDrawnButton(Control& control) {
  if (auto* button = dynamic_cast<OwnerDrawnButton*>(control.widget())) button->self = control.handle();
}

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

bool OwnerDrawnItemPixels(Control& control, int index, int& width, int& height, std::vector<uint32_t>& pixels) {
  QListWidget* list = control.list();
  QListWidgetItem* item = list && DelegateOf(control) ? list->item(index) : nullptr;
  if (!item) return false;
  list->scrollToItem(item);
  const QRect r = list->visualItemRect(item);
  if (r.isEmpty()) return false;
  return GrabPixels(*list->viewport(), r, width, height, pixels);
}

bool GrabPixels(QWidget& widget, const QRect& part, int& width, int& height, std::vector<uint32_t>& pixels) {
  const QImage image = widget.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return false;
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
