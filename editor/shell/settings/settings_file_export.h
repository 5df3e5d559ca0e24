// Writing a settings file the sheets export: the file is replaced in one step, so a failure leaves
// the old file whole, and every failure is told (owner's message box, caption "tovara").
#pragma once

#include <string_view>

#include "platform/core/win_types.h"

// True when the bytes are in place. A file that cannot be made (a folder without write permission,
// a file without any write bit) gives "ファイルを開けませんでした。\n\n%s", any later failure
// "ファイルの書き込みに失敗しました。\n\n%s", with the path.
bool ExportSettingsFile(HWND owner, const char* path, std::string_view bytes);
