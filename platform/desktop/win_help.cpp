/*
 * WinHelp packs its arguments into a WinHelpRequest, copies the one process-wide hook out under
 * helpHookMutex, and gives the request to that hook or, without one, to OpenWithDesktop. The
 * desktop path turns the help file into an exact host path, checks that a file (not a folder) is
 * there, and builds a "file:" address for OpenUrl, with a keyword as fragment on HTML pages. A
 * failure to open ends in a message box from ShowHelpFileFailure.
 */
#include "platform/desktop/win_help.h"

#include <QFileInfo>
#include <QUrl>
#include <mutex>

#include "platform/desktop/url_opener.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/message_box.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

std::mutex helpHookMutex;
WinHelpHook& HelpHookSlot() {
  static WinHelpHook hook;
  return hook;
}

bool IsHtmlPage(const QString& hostPath) {
  const QString suffix = QFileInfo(hostPath).suffix().toLower();
  return suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("xhtml");
}

BOOL OpenWithDesktop(const WinHelpRequest& request) {
  if (request.command == HELP_QUIT) return 1;
  // Only HELP_KEY with a nonzero data gives a keyword, read as a NUL-terminated text at that
  // address; every other command opens the file at its start.
  const char* keyword = request.command == HELP_KEY && request.data ? reinterpret_cast<const char*>(request.data) : "";
  const HelpFileOpen outcome = OpenHelpFile(request.helpFile, keyword);
  if (outcome == HelpFileOpen::kOpened) return 1;
  ShowHelpFileFailure(request.window, request.helpFile, outcome, "ヘルプ"_sj);
  return 0;
}

}  // namespace

WinHelpHook SetWinHelpHook(WinHelpHook hook) {
  std::lock_guard lock(helpHookMutex);
  WinHelpHook old = std::move(HelpHookSlot());
  HelpHookSlot() = std::move(hook);
  return old;
}

BOOL WinHelp(HWND window, const char* helpFile, UINT command, uintptr_t data) {
  WinHelpRequest request;
  request.window = window;
  request.helpFile = helpFile ? helpFile : "";
  request.command = command;
  request.data = data;
  if ((command == HELP_WM_HELP || command == HELP_CONTEXTMENU) && data) {
    // Pairs are read until both members are zero, so a pair such as (5, 0) is kept and the loop
    // goes on past it.
    for (const auto* table = reinterpret_cast<const uint32_t*>(data); table[0] || table[1]; table += 2) {
      request.helpIds.emplace_back(table[0], table[1]);
    }
  }
  WinHelpHook hook;
  {
    std::lock_guard lock(helpHookMutex);
    // The hook is copied and called after the lock is released, so a hook that installs another
    // hook does not deadlock.
    hook = HelpHookSlot();
  }
  return hook ? hook(request) : OpenWithDesktop(request);
}

HelpFileOpen OpenHelpFile(std::string_view path, std::string_view keyword) {
  std::string host;
  // A path that ExactHostPath refuses counts as missing, the same as an absent file.
  if (!ExactHostPath(path, host)) return HelpFileOpen::kMissing;
  const QString hostPath = QString::fromStdString(host);
  const QFileInfo info(hostPath);
  if (!info.exists() || info.isDir()) return HelpFileOpen::kMissing;
  QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
  // The suffix is compared in lower case, so for "Find" on "A.HTM" the address ends "#Find", while
  // on a ".txt" file the keyword is dropped.
  if (!keyword.empty() && IsHtmlPage(hostPath)) url.setFragment(SjisToQString(keyword));
  // The encoded form is ASCII, and so the same in Shift-JIS.
  return OpenUrl(url.toEncoded().toStdString()) ? HelpFileOpen::kOpened : HelpFileOpen::kNoProgram;
}

void ShowHelpFileFailure(HWND owner, std::string_view path, HelpFileOpen outcome, const char* caption) {
  std::string text;
  switch (outcome) {
    case HelpFileOpen::kOpened:
      return;
    case HelpFileOpen::kMissing:
      text = "ヘルプファイル "_sj + std::string(path) + " が見つかりません。"_sj;
      break;
    case HelpFileOpen::kNoProgram:
      text = std::string(path) + "\n\nこの種類のヘルプファイルを開くプログラムがありません。"_sj;
      break;
  }
  MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace platform
