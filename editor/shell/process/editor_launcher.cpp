/*
 * Starts new edit-window processes. Launch and LaunchForFile first check the edit-window limit and
 * build the command text, then Start runs the platform launcher in a chosen folder, optionally
 * waiting for the new process to be ready, and reports any failure in a message box that names
 * this executable. Install makes this object the launcher that documents use and the one that
 * starts the debug output window; the destructor undoes both only if Install ran.
 */
#include "editor/shell/process/editor_launcher.h"

#include <optional>
#include <string>

#include "editor/foundation/settings/edit_window_limit.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/process/tray_command_text.h"
#include "platform/window/message_box.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"

namespace {


// An empty string when the module's file name cannot be read, so the failure message then shows ''
// instead of a path.
std::string ExecutablePath() {
  std::string path;
  if (!platform::ExactModuleFileName(path)) return {};
  return path;
}

}  // namespace

CEditorLauncher::CEditorLauncher(CShareData& share, platform::ProcessLauncher& launcher)
    : m_share(share), m_launcher(launcher) {}

CEditorLauncher::~CEditorLauncher() {
  if (!m_installed) return;
  // The document launcher is cleared only while it is still this object, so a launcher installed
  // later stays in place; the output-window hook is cleared either way.
  if (GetDocLauncher() == this) SetDocLauncher(nullptr);
  CShareData::SetOutputWindowLauncher(nullptr);
}

void CEditorLauncher::Install() {
  SetDocLauncher(this);
  // The output window starts with -DEBUGMODE, no code and wait set, so the caller is held until
  // the new process is ready or the limit passes.
  CShareData::SetOutputWindowLauncher([this] { Launch(nullptr, "-DEBUGMODE", 0, false, true, nullptr); });
  m_installed = true;
}

bool CEditorLauncher::BelowWindowLimit() {
  return BelowEditWindowLimit(m_share.GetShareData(), nullptr);
}

bool CEditorLauncher::Launch(HWND owner, const char* text, int code, bool readOnly, bool wait, const char* folder) {
  if (!BelowWindowLimit()) return false;
  return Start(owner, EditorLaunchText(text, code, readOnly), wait, folder);
}

bool CEditorLauncher::LaunchForFile(HWND owner, const RecentFileRecord& record, bool readOnly, bool wait) {
  if (!BelowWindowLimit()) return false;
  // The limit is checked here and again inside Launch. The whole record goes into the command
  // text, and the code passed is kDetectCharCode.
  return Launch(owner, EditorLaunchTextForFile(record, readOnly).c_str(), kDetectCharCode, readOnly, wait, nullptr);
}

bool CEditorLauncher::Start(HWND owner, const std::string& text, bool wait, const char* folder) {
  // A null or empty folder falls back to EditorCurrentFolder. Only a wait request sets a limit;
  // without one the launcher is given nullopt.
  const std::string where = folder && *folder ? std::string(folder) : EditorCurrentFolder();
  const std::optional<std::chrono::milliseconds> limit =
      wait ? std::optional<std::chrono::milliseconds>(kLaunchReadyLimit) : std::nullopt;
  const platform::ProcessLauncher::Result result = m_launcher.Launch(text, where, limit);
  switch (result.status) {
    case platform::ProcessLauncher::Status::kStarted:
      return true;
    case platform::ProcessLauncher::Status::kStartFailed:
      ShowMessageBox(owner, MB_OK | MB_ICONERROR, kEditorCaption, "'%s'\nプロセスの起動に失敗しました。\n%s"_sj,
                     ExecutablePath().c_str(), result.errorText.c_str());
      return false;
    case platform::ProcessLauncher::Status::kNotReady:
      ShowMessageBox(owner, MB_OK | MB_ICONERROR, kEditorCaption, "'%s'\nプロセスの起動に失敗しました。"_sj,
                     ExecutablePath().c_str());
      return false;
  }
  // This is reached only by a status that none of the cases above names, and it counts as a
  // failure.
  return false;
}
