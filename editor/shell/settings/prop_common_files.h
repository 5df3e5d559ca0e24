// The import and export buttons of the list pages: choosing the file in the open or save dialog,
// which starts in the record's import folder and moves it to the chosen file's folder, and
// reading the chosen file whole.
#pragma once

#include <optional>
#include <string>

#include "editor/shell/settings/prop_common.h"

// Both settings sheets' import and export dialogs: the chosen path, or none after Cancel; the
// dialog starts in the record's import folder, which then becomes the chosen file's folder.
std::optional<std::string> ChooseSettingsFilePath(HINSTANCE instance, HWND page, SharedSettings* record,
                                                  const char* pattern, bool save);
// A path field's browse button: the open dialog starts at the field's path (an absolute one as it
// is, another beside the executable); the chosen path replaces the field and the edit's text.
// False after Cancel or for a path that does not fit the field.
bool ChooseFileIntoField(HINSTANCE instance, HWND page, int editId, char* field, const char* pattern);

// The list pages' forms of the above. pattern is the dialog's filter ("*.key").
std::optional<std::string> ChooseImportFile(HWND page, CPropCommon& sheet, const char* pattern);
std::optional<std::string> ChooseExportFile(HWND page, CPropCommon& sheet, const char* pattern);
// The file's bytes; none after telling "ファイルを開けませんでした。\n\n%s".
std::optional<std::string> ReadImportFile(HWND page, const std::string& path);
// Both: the chosen file and its bytes, or none after Cancel or a file that cannot be read.
struct ImportedFile {
  std::string path;
  std::string bytes;
};
std::optional<ImportedFile> ImportFile(HWND page, CPropCommon& sheet, const char* pattern);
