// Driving the file dialog's browser from tests (platform/dialog/file_dialog.h), as a person pointing and
// double-clicking in it would; its other controls are driven by id (platform/dialog/dialog_test.h).
// Names are the host's (UTF-8), within the folder the browser shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/win_types.h"

namespace platform::file_dialog_test {

// The folder the browser shows (a host path); empty for a handle that is not a file dialog.
std::string ShownFolder(HWND fileDialog);
// The patterns the browser lists files by, joined by " ".
std::string ShownPatterns(HWND fileDialog);
// The user points at an entry of the folder shown; false when it is not there.
bool Point(HWND fileDialog, std::string_view name);
// The user double-clicks an entry: a folder is entered, a file is taken as IDOK takes it.
bool Open(HWND fileDialog, std::string_view name);
// The dialog made from the caller's template; null without one.
HWND TemplateDialog(HWND fileDialog);
// The places at the browser's left and the cells of its detail view (size, type, date) whose text
// is wider than its room, one line each in UTF-8 ("column 1 \"544 バイト\" needs 80 pixels, has 64",
// "place \"コンピュータ\" needs ..."), once the folder shown has been read (waiting up to two seconds
// for it); empty when every text shows whole.
std::vector<std::string> CutCells(HWND fileDialog);

}  // namespace platform::file_dialog_test
