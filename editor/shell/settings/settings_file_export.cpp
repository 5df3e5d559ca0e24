/*
 * Writes exported settings bytes through an AtomicFileWriter at exactly the given path and commits
 * them. A failure to open or to commit shows an error box on the owner that names the path, with
 * the text chosen by the failure.
 */
#include "editor/shell/settings/settings_file_export.h"

#include "editor/foundation/text/show_message_box.h"
#include "platform/system/file.h"
#include "platform/text/sjis_literal.h"

bool ExportSettingsFile(HWND owner, const char* path, std::string_view bytes) {
  if (!path) return false;
  // The path is the one the save dialog gave: exact, never found by another spelling.
  platform::AtomicFileWriter writer(path, platform::PathMode::kExact);
  // A writer that never opened counts as kCannotCreate, so the message box picks the
  // could-not-open text.
  platform::WriteStatus status = platform::WriteStatus::kCannotCreate;
  if (writer.IsOpen()) {
    writer.Write(bytes);
    status = writer.Commit();
  }
  if (status == platform::WriteStatus::kOk) return true;
  ShowMessageBox(owner, MB_ICONERROR, "tovara",
                 status == platform::WriteStatus::kCannotCreate ? "ファイルを開けませんでした。\n\n%s"_sj
                                                                : "ファイルの書き込みに失敗しました。\n\n%s"_sj,
                 path);
  return false;
}
