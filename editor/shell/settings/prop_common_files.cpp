/*
 * Finds settings files through the open and save dialogs and reads them whole. ChooseImportFile
 * and ChooseExportFile pass the sheet's instance and shared record to ChooseSettingsFilePath,
 * which starts in the record's import folder and stores the new folder back into it.
 * ReadImportFile loads the chosen file, and ImportFile chains the choosing and the reading.
 * ChooseFileIntoField serves a single path field and leaves the import folder alone.
 */
#include "editor/shell/settings/prop_common_files.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/open_file_dialog.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/system/file.h"
#include "platform/text/sjis_literal.h"

std::optional<std::string> ChooseSettingsFilePath(HINSTANCE instance, HWND page, SharedSettings* record,
                                                  const char* pattern, bool save) {
  // Without a record the dialog starts with an empty folder, and nothing is stored back.
  const char* folder = record ? record->szIMPORTFOLDER : "";
  COpenFileDialog dialog;
  dialog.Setup(instance, page, pattern, folder);
  char path[kMaxPath + 1] = {};
  // The buffer starts with the folder, cut to fit by snprintf if it is too long, and the dialog
  // returns its choice in the same buffer.
  std::snprintf(path, sizeof path, "%s", folder);
  const bool chosen = save ? dialog.SelectSavePath(path) : dialog.SelectOpenPath(path);
  if (!chosen) return std::nullopt;
  if (record) {
    // The folder part keeps its trailing "/", so the next dialog starts inside it.
    const char* slash = std::strrchr(path, '/');
    // For "/a/b/x.mnu" the length is 5, keeping "/a/b/"; a path with no '/' stores an empty
    // folder.
    const size_t length = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    char* target = record->szIMPORTFOLDER;
    // A folder too long for the record's field leaves the field as it was.
    if (length < sizeof(record->szIMPORTFOLDER)) {
      std::memcpy(target, path, length);
      target[length] = '\0';
    }
  }
  return std::string(path);
}

bool ChooseFileIntoField(HINSTANCE instance, HWND page, int editId, char* field, const char* pattern) {
  const std::string start = IsAbsolutePath(field) ? std::string(field) : GetExeRelativePath(field);
  char path[kMaxPath] = {};
  // A start path too long for the buffer leaves it empty, so the dialog starts with no path.
  if (start.size() < sizeof path) std::memcpy(path, start.c_str(), start.size() + 1);
  COpenFileDialog dialog;
  dialog.Setup(instance, page, pattern, path);
  if (!dialog.SelectOpenPath(path)) return false;
  const size_t length = strnlen(path, kMaxPath);
  // A path that fills the whole buffer without a NUL is rejected. Otherwise the field is zeroed
  // first, so its bytes after the path are zero.
  if (length >= static_cast<size_t>(kMaxPath)) return false;
  std::memset(field, 0, kMaxPath);
  std::memcpy(field, path, length);
  SetDlgItemText(page, editId, field);
  return true;
}

std::optional<std::string> ChooseImportFile(HWND page, CPropCommon& sheet, const char* pattern) {
  return ChooseSettingsFilePath(sheet.m_hInstance, page, sheet.m_pShareData, pattern, false);
}

std::optional<std::string> ChooseExportFile(HWND page, CPropCommon& sheet, const char* pattern) {
  return ChooseSettingsFilePath(sheet.m_hInstance, page, sheet.m_pShareData, pattern, true);
}

std::optional<std::string> ReadImportFile(HWND page, const std::string& path) {
  platform::ReadOnlyFile file;
  std::string bytes;
  bool ok = file.Open(path, platform::PathMode::kExact);
  while (ok) {
    unsigned char chunk[65536];
    // Each read asks for the bytes at offset bytes.size(), into a 64 KiB chunk. A negative result
    // is an error, and zero ends the loop at end of file.
    const int64_t got = file.ReadSome(bytes.size(), chunk);
    if (got < 0) ok = false;
    if (got <= 0) break;
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
  }
  // A failed open and a failed read lead to the same message.
  if (ok) return bytes;
  ShowMessageBox(page, MB_ICONERROR, "tovara", "ファイルを開けませんでした。\n\n%s"_sj, path.c_str());
  return std::nullopt;
}

std::optional<ImportedFile> ImportFile(HWND page, CPropCommon& sheet, const char* pattern) {
  auto path = ChooseImportFile(page, sheet, pattern);
  if (!path) return std::nullopt;
  auto bytes = ReadImportFile(page, *path);
  if (!bytes) return std::nullopt;
  return ImportedFile{std::move(*path), std::move(*bytes)};
}
