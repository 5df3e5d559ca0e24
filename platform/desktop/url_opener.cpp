#include "platform/desktop/url_opener.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

#include "platform/desktop/mime_programs.h"
#include "platform/window/gui_app.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// Touched on the GUI thread only.
UrlOpenerHook& UrlOpenerHookSlot() {
  static UrlOpenerHook hook;
  return hook;
}

}  // namespace

bool OpenUrl(std::string_view sjisUrl) {
  if (!IsGuiThread() || sjisUrl.empty()) return false;
  const QUrl url(SjisToQString(sjisUrl), QUrl::TolerantMode);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  if (UrlOpenerHookSlot()) return UrlOpenerHookSlot()(std::string(sjisUrl));
  if (url.isLocalFile() && !DesktopHasProgramFor(url.toLocalFile().toStdString())) return false;
  // The desktop's opener takes the address as a single argument of a program it starts.
  return QDesktopServices::openUrl(url);
}

UrlOpenerHook SetUrlOpenerHook(UrlOpenerHook hook) { return std::exchange(UrlOpenerHookSlot(), std::move(hook)); }

}  // namespace platform
