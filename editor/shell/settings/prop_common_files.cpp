#include "editor/shell/settings/prop_common_files.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/open_file_dialog.h"
#include "platform/file.h"
#include "platform/sjis_literal.h"

namespace {

std::optional<std::string> Choose(HWND page, CPropCommon& sheet, const char* pattern, bool save) {
  const char* folder = sheet.m_pShareData ? sheet.m_pShareData->szIMPORTFOLDER : "";
  COpenFileDialog dialog;
  dialog.Setup(sheet.m_hInstance, page, pattern, folder);
  char path[kMaxPath + 1] = {};
  std::snprintf(path, sizeof path, "%s", folder);
  const bool chosen = save ? dialog.SelectSavePath(path) : dialog.SelectOpenPath(path);
  if (!chosen) return std::nullopt;
  if (sheet.m_pShareData) {
    // The folder part keeps its trailing "/", so the next dialog starts inside it.
    const char* slash = std::strrchr(path, '/');
    const size_t length = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    char* target = sheet.m_pShareData->szIMPORTFOLDER;
    if (length < sizeof(sheet.m_pShareData->szIMPORTFOLDER)) {
      std::memcpy(target, path, length);
      target[length] = '\0';
    }
  }
  return std::string(path);
}

}  // namespace

std::optional<std::string> ChooseImportFile(HWND page, CPropCommon& sheet, const char* pattern) {
  return Choose(page, sheet, pattern, false);
}

std::optional<std::string> ChooseExportFile(HWND page, CPropCommon& sheet, const char* pattern) {
  return Choose(page, sheet, pattern, true);
}

std::optional<std::string> ReadImportFile(HWND page, const std::string& path) {
  platform::ReadOnlyFile file;
  std::string bytes;
  bool ok = file.Open(path, platform::PathMode::kExact);
  while (ok) {
    unsigned char chunk[65536];
    const int64_t got = file.ReadSome(bytes.size(), chunk);
    if (got < 0) ok = false;
    if (got <= 0) break;
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
  }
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
