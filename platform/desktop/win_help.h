// Help files: WinHelp, behind a hook that tests answer, and the desktop's programs behind it.
//
// Contract:
// - With a hook installed, WinHelp hands it the request and answers what it answers; nothing else
//   happens.
// - Without one, HELP_QUIT closes nothing and answers TRUE; every other command opens the help file
//   through the desktop (OpenHelpFile), HELP_KEY at its keyword. There is no help viewer of our own:
//   the program that the desktop has for the file's kind shows it from its start, so a topic number
//   (HELP_CONTEXT) or a control's pair (HELP_WM_HELP, HELP_CONTEXTMENU) picks nothing inside it.
//   When the file does not open, a box owned by the window says why (ShowHelpFileFailure, caption
//   "ヘルプ") and WinHelp answers FALSE.
// - OpenHelpFile(path, keyword) takes an exact path (platform/system/path.h) and gives it to the
//   desktop's opener (platform/desktop/url_opener.h, whose hook tests answer) as a "file:" address;
//   an HTML page (".htm", ".html", ".xhtml") gets a keyword as its fragment ("#keyword"), the one
//   place such a file can be opened at; other formats open at their start. kMissing when nothing is
//   there under that path (or the path is refused), kNoProgram when the desktop has no program for
//   that kind of file (or no opener at all).
// - ShowHelpFileFailure(owner, path, outcome, caption) shows "ヘルプファイル %s が見つかりません。" for a
//   missing file and "%s\n\nこの種類のヘルプファイルを開くプログラムがありません。" when nothing opens it
//   (the exclamation icon); nothing for kOpened.
// GUI thread (the opener needs it); WinHelp's hook may be called from any.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/win_types.h"

// Commands.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_CONTEXTMENU = 0x000A;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_WM_HELP = 0x000C;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;

namespace platform {

struct WinHelpRequest {
  HWND window = nullptr;
  std::string helpFile;  // Shift-JIS
  UINT command = 0;
  uintptr_t data = 0;
  // For HELP_WM_HELP and HELP_CONTEXTMENU: the (control id, help id) pairs of the table that data
  // points at, up to its terminating pair of zeros.
  std::vector<std::pair<uint32_t, uint32_t>> helpIds;
};

using WinHelpHook = std::function<BOOL(const WinHelpRequest&)>;
// Installs a hook (an empty one restores the default) and returns the previous one.
WinHelpHook SetWinHelpHook(WinHelpHook hook);

// data: for HELP_WM_HELP and HELP_CONTEXTMENU a table of DWORD pairs ending in two zeros, for
// HELP_CONTEXT the topic, for HELP_KEY and HELP_COMMAND a Shift-JIS text.
BOOL WinHelp(HWND window, const char* helpFile, UINT command, uintptr_t data);

enum class HelpFileOpen { kOpened, kMissing, kNoProgram };

// path and keyword in Shift-JIS; an empty keyword opens the file at its start.
HelpFileOpen OpenHelpFile(std::string_view path, std::string_view keyword);
void ShowHelpFileFailure(HWND owner, std::string_view path, HelpFileOpen outcome, const char* caption);

}  // namespace platform
