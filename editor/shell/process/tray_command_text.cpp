/*
 * Builds the command-line texts the tray passes to new edit windows, and the texts of its
 * window-list items. Every piece goes through AppendPiece, which drops empty pieces and puts a
 * single space only between non-empty ones, so a missing path or a skipped option leaves no stray
 * space. A recent-file record becomes a quoted path followed by 1-based position options, a code
 * option and the read-only flag.
 */
#include "editor/shell/process/tray_command_text.h"

#include "sdk/framework/editor_process_factory.h"

#include <cstdint>
#include <cstring>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/process/launch_arguments.h"
#include "editor/shell/window/window_list_menu.h"
#include "platform/text/sjis_literal.h"

namespace {

void AppendPiece(std::string& text, const std::string& piece) {
  if (piece.empty()) return;
  if (!text.empty()) text += ' ';
  text += piece;
}

// A stored 0-based value as the 1-based option, written in 64 bits: the record comes from shared
// memory, and INT32_MAX + 1 must not wrap.
void AppendOneBased(std::string& text, const char* name, int32_t value) {
  // A negative stored value writes no option at all; otherwise nX of 4 becomes "-X=5".
  if (value < 0) return;
  AppendPiece(text, std::string("-") + name + "=" + std::to_string(int64_t{value} + 1));
}

// A fixed-size text field of the record, never read past its end.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

std::string EditorLaunchText(const char* text, int code, bool readOnly) {
  std::string out;
  if (text) AppendPiece(out, text);
  // Only a code equal to kDetectCharCode is left out; any other code, negative ones included, is
  // written as it stands.
  if (code != kDetectCharCode) AppendPiece(out, "-CODE=" + std::to_string(code));
  if (readOnly) AppendPiece(out, "-R");
  return out;
}

std::string EditorLaunchTextForFile(const RecentFileRecord& record, bool readOnly) {
  std::string out;
  const std::string path = FieldText(record.szPath);
  // With an empty path, out stays empty, so the first option that follows gets no leading space.
  if (!path.empty()) out = '"' + DoubleQuotes(path) + '"';
  AppendOneBased(out, "X", record.nX);
  AppendOneBased(out, "Y", record.nY);
  AppendOneBased(out, "VX", record.nViewLeftCol);
  AppendOneBased(out, "VY", record.nViewTopLine);
  // Unlike EditorLaunchText, this also drops a negative stored code.
  if (record.nCharCode >= 0 && record.nCharCode != kDetectCharCode)
    AppendPiece(out, "-CODE=" + std::to_string(record.nCharCode));
  if (readOnly) AppendPiece(out, "-R");
  return out;
}

std::string PathToken(const char* path) {
  if (!path) return {};
  return EditorCommandToken(path);
}

std::string TrayWindowItemText(int position, const RecentFileRecord& info, CShareData* nicknames) {
  static constexpr WindowItemWords kTrayWords{"…"_sj, "（無題）"_sj, true};
  return WindowListItemText(position, info, false, nicknames, kTrayWords);
}
