// Property sheets: a dialog of our own with a tab widget over the pages and OK, Cancel and Help; the
// pages are dialogs made inside the tabs when they first show.
#include "platform/dialog/property_sheet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/dialog/dialog_qt.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/text/sjis_literal.h"

namespace platform {
namespace {

constexpr const char* kSheetKey = "PropertySheet";

struct Sheet {
  std::vector<PROPSHEETPAGE> pages;  // the copies the pages' WM_INITDIALOG points at
  std::vector<DialogTemplate> templates;
  std::vector<std::string> keys;
  std::vector<QWidget*> hosts;  // the tabs' widgets, owned by the tab widget
  std::vector<HWND> made;       // null until the page first shows
  QPointer<QTabWidget> tabs;
  HWND hwnd = nullptr;
  int start = 0;
  int current = -1;
  bool reverting = false;  // the tab is being put back after a page kept the sheet on itself
};

thread_local std::string propertySheetLastError;

INT_PTR SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

Sheet* SheetOf(HWND hwnd) {
  DialogWindow* dialog = DialogFromHandle(hwnd);
  if (!dialog || dialog->dialogProc() != SheetProc) return nullptr;
  LONG_PTR value = 0;
  dialog->extraLong(DWLP_USER, &value);
  return reinterpret_cast<Sheet*>(value);
}

// The page's answer: its DWLP_MSGRESULT when it handled the notification, else 0. A value left
// there by an earlier message must not count as this answer.
LRESULT Notify(Sheet& sheet, int index, UINT code) {
  const HWND page = sheet.made[static_cast<size_t>(index)];
  if (!page || !IsWindow(page)) return 0;
  SetWindowLongPtr(page, DWLP_MSGRESULT, 0);
  PSHNOTIFY notify;
  notify.hdr.hwndFrom = sheet.hwnd;
  notify.hdr.idFrom = 0;
  notify.hdr.code = code;
  return SendMessage(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

// The sheet grows to hold a page that needs more than its template did (texts its procedure put
// in); it never shrinks under the user.
void FitSheet(HWND hwnd) {
  DialogWindow* dialog = DialogFromHandle(hwnd);
  if (!dialog) return;
  if (QLayout* layout = dialog->canvas()->layout()) layout->activate();
  dialog->QMainWindow::layout()->activate();
  dialog->setFixedSize(dialog->size().expandedTo(dialog->sizeHint()));
}

void Show(Sheet& sheet, int index) {
  const auto i = static_cast<size_t>(index);
  if (!sheet.made[i]) {
    const PROPSHEETPAGE& page = sheet.pages[i];
    DialogWindow* made = CreatePageDialog(sheet.templates[i], sheet.keys[i], sheet.hosts[i], sheet.hwnd,
                                          page.pfnDlgProc, reinterpret_cast<LPARAM>(&sheet.pages[i]));
    if (!made) return;
    sheet.made[i] = made;
    // At the top of its tab, as laid out: a page smaller than the sheet is not spread over it.
    static_cast<QBoxLayout*>(sheet.hosts[i]->layout())->addWidget(made, 0, Qt::AlignTop);
    made->show();
    FitSheet(sheet.hwnd);
    if (Control* first = made->firstTabStop()) first->takeDialogFocus();
  }
  sheet.current = index;
  EnableWindow(GetDlgItem(sheet.hwnd, IDHELP), (sheet.pages[i].dwFlags & PSP_HASHELP) != 0);
  Notify(sheet, index, PSN_SETACTIVE);
}

void TabChosen(Sheet& sheet, int index) {
  if (sheet.reverting || index < 0 || index >= static_cast<int>(sheet.pages.size()) || index == sheet.current) return;
  if (sheet.current >= 0 && Notify(sheet, sheet.current, PSN_KILLACTIVE)) {
    sheet.reverting = true;
    sheet.tabs->setCurrentIndex(sheet.current);
    sheet.reverting = false;
    return;
  }
  Show(sheet, index);
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages whatever control has the focus: a page's list or edit
// would otherwise keep the key for itself, and the pages after it could be reached only by the
// mouse. The keys are looked at before any control of the sheet sees them.
class PageKeys final : public QObject {
 public:
  explicit PageKeys(QTabWidget* tabs) : QObject(tabs), m_tabs(tabs) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !m_tabs) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    const Qt::KeyboardModifiers held = key->modifiers();
    if (!(held & Qt::ControlModifier) || (held & (Qt::AltModifier | Qt::MetaModifier))) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_tabs->window() || !m_tabs->isEnabled()) return false;
    const int count = m_tabs->count();
    if (count == 0) return true;
    const bool back = key->key() == Qt::Key_Backtab || (held & Qt::ShiftModifier);
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + (back ? count - 1 : 1)) % count);
    return true;
  }

 private:
  QPointer<QTabWidget> m_tabs;
};

void Build(Sheet& sheet) {
  auto* tabs = new QTabWidget;
  sheet.tabs = tabs;
  new PageKeys(tabs);
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    const PROPSHEETPAGE& page = sheet.pages[i];
    const std::string title =
        (page.dwFlags & PSP_USETITLE) && page.pszTitle ? std::string(page.pszTitle) : sheet.templates[i].caption;
    auto* host = new QWidget;
    // Each tab holds the room its page's template needs before any page is made: the sheet takes
    // the size of its largest page once, cuts no page at its first size, and keeps that size from
    // page to page.
    host->setMinimumSize(PageSizeHint(sheet.templates[i], sheet.keys[i], sheet.hwnd));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    sheet.hosts.push_back(host);
    tabs->addTab(host, SjisToQString(title));
  }
  EmbedInDialog(sheet.hwnd, tabs, 0);
  tabs->setCurrentIndex(sheet.start);
  const HWND hwnd = sheet.hwnd;
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [hwnd](int index) {
    if (Sheet* s = SheetOf(hwnd)) TabChosen(*s, index);
  });
  Show(sheet, sheet.start);
  // The start page is made before the sheet shows, when the toolkit has not sized its controls
  // yet: fitted then, the sheet would open too small for it. Fit again once it shows.
  QTimer::singleShot(0, tabs, [hwnd] { FitSheet(hwnd); });
}

INT_PTR SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* sheet = reinterpret_cast<Sheet*>(lParam);
      SetWindowLongPtr(hwnd, DWLP_USER, lParam);
      sheet->hwnd = hwnd;
      Build(*sheet);
      return 0;  // the page took the focus
    }
    case WM_COMMAND: {
      Sheet* sheet = SheetOf(hwnd);
      if (!sheet) return 0;
      switch (LOWORD(wParam)) {
        case IDOK:
          if (sheet->current >= 0 && Notify(*sheet, sheet->current, PSN_KILLACTIVE)) return 1;
          EndDialog(hwnd, 1);
          return 1;
        case IDCANCEL:
          EndDialog(hwnd, 0);
          return 1;
        case IDHELP:
          if (sheet->current >= 0) Notify(*sheet, sheet->current, PSN_HELP);
          return 1;
        default:
          return 0;
      }
    }
    case WM_DESTROY: {
      Sheet* sheet = SheetOf(hwnd);
      if (!sheet) return 0;
      if (sheet->tabs) sheet->tabs->blockSignals(true);
      for (HWND& page : sheet->made) {
        if (page && IsWindow(page)) DestroyWindow(page);
        page = nullptr;
      }
      return 1;
    }
    default:
      return 0;
  }
}

INT_PTR Fail(std::string text) {
  propertySheetLastError = std::move(text);
  return -1;
}

}  // namespace

INT_PTR PropertySheet(const PROPSHEETHEADER* header) {
  propertySheetLastError.clear();
  if (!header) return Fail("PropertySheet: no header");
  if (!header->ppsp || header->nPages == 0) return Fail("PropertySheet: no pages");
  EnsureGuiApp();
  if (!IsGuiThread()) return Fail("PropertySheet: called off the GUI thread");

  Sheet sheet;
  sheet.pages.assign(header->ppsp, header->ppsp + header->nPages);
  for (UINT i = 0; i < header->nPages; ++i) {
    const PROPSHEETPAGE& page = sheet.pages[i];
    DialogTemplate decl;
    std::string key;
    if (!FindDialogTemplate(page.pszTemplate, &decl, &key)) {
      const std::string name = !page.pszTemplate ? "(none)"
                               : IS_INTRESOURCE(page.pszTemplate)
                                   ? std::to_string(reinterpret_cast<uintptr_t>(page.pszTemplate))
                                   : std::string(page.pszTemplate);
      return Fail("PropertySheet: page " + std::to_string(i) + ": the dialog template " + name +
                  " is not registered");
    }
    sheet.templates.push_back(std::move(decl));
    sheet.keys.push_back(std::move(key));
  }
  sheet.made.assign(header->nPages, nullptr);
  sheet.start = static_cast<int>(std::min(header->nStartPage, header->nPages - 1));

  DialogTemplate decl;
  DialogBuilder::Impl impl{decl, {&decl.root.children}, nullptr};
  DialogBuilder b(impl);
  b.Caption(header->pszCaption ? header->pszCaption : "");
  b.Row([&] {
    b.Stretch();
    b.PushButton(IDOK, "OK").Default();
    b.PushButton(IDCANCEL, "キャンセル"_sj);
    b.PushButton(IDHELP, "ヘルプ"_sj);
  });
  const INT_PTR result =
      RunModalDialog(decl, kSheetKey, header->hwndParent, SheetProc, reinterpret_cast<LPARAM>(&sheet), 0);
  if (result < 0) return Fail("PropertySheet: the sheet could not be made");
  return result;
}

std::string PropertySheetErrorText() { return propertySheetLastError; }

namespace dialog_test {

bool SelectPage(HWND hwnd, int index) {
  Sheet* sheet = SheetOf(hwnd);
  if (!sheet || !sheet->tabs || index < 0 || index >= static_cast<int>(sheet->pages.size())) return false;
  if (!sheet->tabs->isEnabled() || !IsWindowEnabled(hwnd)) return false;
  sheet->tabs->tabBar()->setCurrentIndex(index);
  return true;
}

HWND SheetPage(HWND hwnd, int index) {
  Sheet* sheet = SheetOf(hwnd);
  if (!sheet || index < 0 || index >= static_cast<int>(sheet->made.size())) return nullptr;
  return sheet->made[static_cast<size_t>(index)];
}

int CurrentPage(HWND hwnd) {
  Sheet* sheet = SheetOf(hwnd);
  return sheet ? sheet->current : -1;
}

std::vector<std::string> SheetTabs(HWND hwnd) {
  Sheet* sheet = SheetOf(hwnd);
  std::vector<std::string> titles;
  if (!sheet || !sheet->tabs) return titles;
  for (int i = 0; i < sheet->tabs->count(); ++i) titles.push_back(QStringToSjis(sheet->tabs->tabText(i)));
  return titles;
}

}  // namespace dialog_test

}  // namespace platform
