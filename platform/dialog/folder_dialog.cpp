// The browser is the toolkit's own file dialog, set to folders only and put inside a dialog of the
// dialog facility, without its own name field and buttons: the facility's edit and buttons take
// their place, so the dialog is driven as any other.
#include "platform/dialog/folder_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <sys/stat.h>

#include "platform/window/beep.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_qt.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"

namespace platform {
namespace {

// The same name registers the template in RegisterFolderChooser and opens it in BrowseForFolder,
// so the two must stay equal.
constexpr const char* kFolderTemplate = "FolderChooser";
// The static text that shows the caller's title; its id must differ from kFolderChooserPath
// (1148), the edit.
constexpr int kTitle = 1147;

// Lives on BrowseForFolder's stack for the whole modal call; its address arrives as the
// WM_INITDIALOG lParam and is kept in DWLP_USER. chosen is written only when IDOK accepts.
struct FolderRequest {
  std::string title;
  std::string initial;
  std::string chosen;
};

// The toolkit's file dialog as a part of another window: it never closes itself.
class FolderBrowser final : public QFileDialog {
 public:
  // Qt::Widget turns the toolkit dialog into a plain child widget. Directory mode with
  // ShowDirsOnly lists folders alone. The toolkit's name field, type list and button box are
  // hidden by their object names; a name not found simply leaves that widget shown.
  explicit FolderBrowser(QWidget* parent) : QFileDialog(parent) {
    setWindowFlags(Qt::Widget);
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    setFileMode(QFileDialog::Directory);
    setSizeGripEnabled(false);  // the dialog around it has the frame
    for (const char* name : {"fileNameLabel", "fileNameEdit", "fileTypeLabel", "fileTypeCombo"}) {
      if (auto* w = findChild<QWidget*>(QLatin1String(name))) w->hide();
    }
    if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->hide();
  }

 protected:
  // A QDialog hides itself in done(); a double-click or Enter inside the browser would otherwise
  // blank the embedded part, so only EndDialog in FolderChooserProc ends anything.
  void done(int) override {}
};

// stat follows symbolic links, so a link to a folder counts; a missing or unreadable path gives
// false.
bool IsFolderPath(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a/b//" becomes "/a/b", while "/" stays "/" and an empty path stays empty.
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The exact path the edit names, taken within the browser's folder when it is not absolute.
std::string TypedFolder(HWND dialog, const FolderBrowser* browser) {
  char text[4096];
  GetDlgItemText(dialog, kFolderChooserPath, text, sizeof text);
  std::string path = text;
  // An empty or relative text is joined to the browser's folder: "docs" in /home/u gives
  // "/home/u/docs", and an empty edit gives "/home/u/". When that folder has no exact path, the
  // result is empty, which IDOK refuses.
  if (path.empty() || path[0] != '/') {
    std::string base;
    if (!browser || !ExactPathFromHost(browser->directory().absolutePath().toStdString(), base)) return {};
    path = WithoutFinalSlash(base) + "/" + path;
  }
  return path;
}

// Found by type among the dialog window's children; null when the handle is not a facility dialog
// or no browser was added.
FolderBrowser* FolderBrowserOf(HWND dialog) {
  DialogWindow* window = DialogFromHandle(dialog);
  return window ? window->findChild<FolderBrowser*>() : nullptr;
}

void ShowPicked(HWND dialog, const QString& hostPath) {
  std::string path;
  // Only folders are written. A path with no exact spelling is skipped, so the edit keeps its
  // previous text; cleanPath drops "." levels, ".." levels and doubled slashes first.
  if (!QFileInfo(hostPath).isDir() || !ExactPathFromHost(QDir::cleanPath(hostPath).toStdString(), path)) return;
  SetDlgItemText(dialog, kFolderChooserPath, path.c_str());
}

void AddFolderBrowser(HWND dialog, const std::string& initial) {
  DialogWindow* window = DialogFromHandle(dialog);
  if (!window) return;
  auto* browser = new FolderBrowser(window->canvas());
  std::string hostInitial;
  // The initial folder is applied only when it converts and exists; otherwise the browser keeps
  // its own starting folder while the edit still shows the initial text.
  if (!initial.empty() && ExactHostPath(initial, hostInitial) && IsFolderPath(hostInitial)) {
    browser->setDirectory(QString::fromStdString(hostInitial));
  }
  // Pointing at a folder and entering one both refresh the edit.
  QObject::connect(browser, &QFileDialog::currentChanged, [dialog](const QString& p) { ShowPicked(dialog, p); });
  QObject::connect(browser, &QFileDialog::directoryEntered, [dialog](const QString& p) { ShowPicked(dialog, p); });
  // Below the title, above the edit.
  EmbedInDialog(dialog, browser, 1);
}

INT_PTR FolderChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* request = reinterpret_cast<FolderRequest*>(lParam);
      // Stored before anything else so IDOK can find the request; it stays valid only while
      // DialogBoxParam runs.
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      SetDlgItemText(dialog, kTitle, request->title.c_str());
      SetDlgItemText(dialog, kFolderChooserPath, WithoutFinalSlash(request->initial).c_str());
      AddFolderBrowser(dialog, request->initial);
      return 1;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          auto* request = reinterpret_cast<FolderRequest*>(GetWindowLongPtr(dialog, DWLP_USER));
          const std::string path = TypedFolder(dialog, FolderBrowserOf(dialog));
          std::string host;
          // An empty path (the browser's folder has no exact name), one without a host path, or
          // one that is not an existing folder is refused with a beep, and the dialog stays open.
          if (path.empty() || !ExactHostPath(path, host) || !IsFolderPath(host)) {
            MessageBeep(MB_OK);
            return 1;
          }
          // "/home/u/" is stored as "/home/u".
          request->chosen = WithoutFinalSlash(path);
          EndDialog(dialog, IDOK);
          return 1;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void RegisterFolderChooser() {
  // The function-local static runs the registration once per process, although BrowseForFolder
  // calls this on every use.
  static const bool registered = RegisterDialogTemplate(kFolderTemplate, [](DialogBuilder& b) {
    b.Caption("フォルダーの選択"_sj);
    b.Resizable();
    // Left empty here; WM_INITDIALOG fills it with the caller's title, and NoPrefix keeps any "&"
    // in it literal.
    b.StaticText(kTitle, "").NoPrefix();
    b.Row([&] {
      b.StaticText(-1, "フォルダー(&F):"_sj);
      b.Edit(kFolderChooserPath).Width(40);
    });
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK").Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
    });
  });
  (void)registered;
}

}  // namespace

bool BrowseForFolder(HWND owner, std::string_view title, std::string_view initialFolder, std::string* chosen) {
  RegisterFolderChooser();
  FolderRequest request{std::string(title), std::string(initialFolder), {}};
  const INT_PTR result =
      DialogBoxParam(nullptr, kFolderTemplate, owner, FolderChooserProc, reinterpret_cast<LPARAM>(&request));
  // A cancel, or any result other than IDOK, leaves *chosen untouched; chosen may be null when
  // only the yes or no matters.
  if (result != IDOK) return false;
  if (chosen) *chosen = request.chosen;
  return true;
}

}  // namespace platform
