// What tests check of a dialog's layout as a person sees it: texts that do not fit their controls,
// controls outside the dialog, access keys given twice (platform/dialog/dialog_test.h).
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/dialog/dialog_qt.h"
#include "platform/dialog/dialog_test.h"

namespace platform::dialog_test {
namespace {

// The text as drawn: with access marks, "&" before a character is not drawn and "&&" is one "&".
QString Drawn(const QString& text, bool marks) {
  if (!marks) return text;
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The access key a text marks (upper case), or a null character.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

struct Extent {
  int width = 0;
  int height = 0;
};

Extent TextExtent(const QFontMetrics& metrics, const QString& text) {
  Extent e;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) e.width = std::max(e.width, metrics.horizontalAdvance(line));
  e.height = static_cast<int>(lines.size()) * metrics.height();
  return e;
}

std::string Name(const Control& c, const QString& text) {
  return "control " + std::to_string(c.id()) + " \"" + text.toStdString() + "\"";
}

// The room a control draws its text in, and the text; false for a control whose text is its content
// (an edit, a list) rather than its label.
bool LabelRoom(Control& c, QRect* room, QString* text, bool* marks) {
  QWidget* w = c.widget();
  switch (c.kind()) {
    case ControlKind::kStaticText: {
      QLabel* label = c.label();
      if (!label) return false;
      *text = label->text();
      *marks = label->buddy() != nullptr && !c.noPrefix();
      *room = label->contentsRect();
      return true;
    }
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      QAbstractButton* button = c.button();
      if (!button || button->text().isEmpty()) return false;
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      option.icon = button->icon();
      option.iconSize = button->iconSize();
      const QStyle::SubElement element = c.kind() == ControlKind::kPushButton ? QStyle::SE_PushButtonContents
                                         : c.kind() == ControlKind::kCheckBox ? QStyle::SE_CheckBoxContents
                                                                              : QStyle::SE_RadioButtonContents;
      *room = w->style()->subElementRect(element, &option, button);
      *text = button->text();
      *marks = true;
      return true;
    }
    case ControlKind::kGroupBox: {
      auto* box = qobject_cast<QGroupBox*>(w);
      if (!box || box->title().isEmpty()) return false;
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.textAlignment = box->alignment();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      option.lineWidth = 1;
      const QRect title = w->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
      // The title starts where the style puts it and may run to the box's right edge.
      *room = QRect(title.left(), title.top(), box->width() - title.left(), title.height());
      *text = box->title();
      *marks = true;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::vector<std::string> RegisteredTemplates() { return RegisteredTemplateKeys(); }

std::vector<std::string> LayoutFaults(HWND dialog) {
  DialogWindow* d = DialogFromHandle(dialog);
  if (!d) return {"not a dialog"};
  // The toolkit settles the sizes of a window's widgets only once it shows.
  if (!d->window()->isVisible()) return {"the dialog does not show"};
  // Laid out as it would show: from its top-level window down to its controls.
  d->window()->ensurePolished();
  std::vector<QWidget*> chain;
  for (QWidget* w = d->canvas(); w; w = w->parentWidget()) chain.push_back(w);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (QLayout* layout = (*it)->layout()) layout->activate();
  }
  const QRect client = d->canvas()->rect();
  std::vector<std::string> faults;
  std::map<QChar, std::vector<std::string>> keys;
  for (Control* c : d->controls()) {
    QWidget* w = c->widget();
    if (!w || !w->isVisibleTo(d)) continue;
    const QRect place(w->mapTo(d->canvas(), QPoint(0, 0)), w->size());
    QRect room;
    QString text;
    bool marks = false;
    const bool labelled = LabelRoom(*c, &room, &text, &marks);
    const QString drawn = labelled ? Drawn(text, marks) : QString();
    if (!client.contains(place)) {
      faults.push_back(Name(*c, drawn) + " at " + std::to_string(place.x()) + ", " + std::to_string(place.y()) + " (" +
                       std::to_string(place.width()) + " x " + std::to_string(place.height()) +
                       ") reaches outside the dialog's " + std::to_string(client.width()) + " x " +
                       std::to_string(client.height()));
    }
    if (!labelled) continue;
    const Extent need = TextExtent(w->fontMetrics(), drawn);
    if (need.width > room.width() || need.height > std::max(room.height(), w->fontMetrics().height())) {
      faults.push_back(Name(*c, drawn) + " needs " + std::to_string(need.width) + " x " + std::to_string(need.height) +
                       " pixels, has " + std::to_string(room.width()) + " x " + std::to_string(room.height()));
    }
    if (marks && c->kind() != ControlKind::kGroupBox) {
      const QChar key = AccessKey(text);
      if (!key.isNull()) keys[key].push_back(Name(*c, drawn));
    }
  }
  for (const auto& [key, holders] : keys) {
    if (holders.size() < 2) continue;
    std::string line = "access key " + QString(key).toStdString() + " is given to";
    for (const std::string& holder : holders) line += " " + holder;
    faults.push_back(line);
  }
  return faults;
}

}  // namespace platform::dialog_test
