// The push button: a QPushButton on the parent's canvas that tells its parent of clicks.
#include "platform/dialog/push_button.h"

#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cstring>

#include "platform/draw/freetype_font_engine.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// The label as a tip shows it: "&" marks gone, "&&" one "&".
QString WithoutAccessMarks(const QString& label) {
  QString out;
  for (qsizetype i = 0; i < label.size(); ++i) {
    if (label[i] == QLatin1Char('&') && i + 1 < label.size()) ++i;
    out += label[i];
  }
  return out;
}

// A push button whose label may start at its left edge, and whose label, when the button is too
// narrow for it, ends in an ellipsis and shows whole as the button's tip: the style draws the
// button, the label is drawn over it in the button's font and text colour.
class LabelButton final : public QPushButton {
 public:
  LabelButton(QWidget* parent, bool left) : QPushButton(parent), m_left(left) {}

  void setLabel(const QString& label) {
    setText(label);
    updateTip();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect inside = labelRect(option);
    painter.setClipRect(inside);
    const Qt::Alignment align = (m_left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    style()->drawItemText(&painter, inside, int(align) | Qt::TextShowMnemonic, option.palette, isEnabled(),
                          shown(label, inside.width()), QPalette::ButtonText);
  }
  void resizeEvent(QResizeEvent* event) override {
    QPushButton::resizeEvent(event);
    updateTip();
  }

 private:
  QRect labelRect(const QStyleOptionButton& option) const {
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -1, 0);
  }
  QString shown(const QString& label, int width) const {
    return fontMetrics().elidedText(label, Qt::ElideRight, width, Qt::TextShowMnemonic);
  }
  // A cut label is shown whole as the tip; a whole one needs none.
  void updateTip() {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = text();
    const bool cut = shown(label, labelRect(option).width()) != label;
    setToolTip(cut ? WithoutAccessMarks(label) : QString());
  }

  bool m_left;
};

class PushButton final : public ChildWindow {
 public:
  PushButton(Window& top, LabelButton* button, int id) : ChildWindow(top, button, id), m_button(button) {}

  LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_SETFONT) return ChildWindow::send(message, wParam, lParam);
    const auto* lf = reinterpret_cast<const LOGFONT*>(wParam);
    if (!lf || !m_button) return 0;
    const std::string_view face(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
    QFont font(QString::fromLatin1(FreeTypeFontEngine::FamilyForFaceName(face)));
    font.setPixelSize(std::max(1, std::abs(static_cast<int>(lf->lfHeight))));
    m_button->setFont(font);
    m_button->setLabel(m_button->text());
    return 0;
  }
  void setText(std::string_view text) override {
    m_text = std::string(text);
    if (m_button) m_button->setLabel(SjisToQString(m_text));
  }
  std::string text() const override { return m_text; }

 private:
  QPointer<LabelButton> m_button;
  std::string m_text;
};

}  // namespace

HWND CreatePushButton(DWORD style, QRect rect, HWND parent, int id) {
  Window* host = WindowFromHandle(parent);
  if (!host) return nullptr;
  auto* button = new LabelButton(host->canvas(), (style & BS_LEFT) != 0);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  button->setGeometry(rect);
  const HWND hwnd = AddChildWindow(std::make_unique<PushButton>(*host, button, id));
  QObject::connect(button, &QPushButton::clicked, button, [parent, hwnd, id] {
    PostMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
  });
  button->setVisible((style & WS_VISIBLE) != 0);
  button->raise();
  return hwnd;
}

}  // namespace platform
