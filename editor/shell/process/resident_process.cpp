#include "editor/shell/process/resident_process.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/process/control_tray.h"
#include "editor/shell/process/grep_mode.h"
#include "editor/shell/process/launch_arguments.h"
#include "platform/core/ready_pipe.h"
#include "platform/window/beep.h"
#include "platform/dialog/dialog.h"
#include "platform/system/file_ops.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"

namespace {

constexpr const char* kCreateMutexFailed = "CreateMutex()失敗。\n終了します。"_sj;

INT_PTR ExitingNoticeProc(HWND, UINT uMsg, WPARAM, LPARAM) { return uMsg == WM_INITDIALOG ? 1 : 0; }

}  // namespace

bool RegisterExitingNoticeTemplate() {
  return platform::RegisterDialogTemplate(kExitingNoticeTemplate, [](platform::DialogBuilder& b) {
    b.Caption(kProcessCaption);
    b.StaticText(-1, "設定を保存しています。しばらくお待ちください。"_sj);
  });
}

CResidentProcess::CResidentProcess(HINSTANCE hInstance, const char* pszCmdLine, EditorProcessNames names,
                                   std::shared_ptr<platform::ProcessLauncher> launcher, std::string settingsFile)
    : CEditorProcess(hInstance, pszCmdLine, std::move(names), std::move(settingsFile)),
      m_launcher(std::move(launcher)) {}

CResidentProcess::~CResidentProcess() {
  m_pcEditApp.reset();
  m_hEventCPInitialized.Close();
  m_hMutexCP.Close();
  m_hMutex.Close();
}

void CResidentProcess::ShowFailure(const char* text) {
  platform::MessageBeep(MB_ICONHAND);
  ShowMessageBox(nullptr, MB_OK | MB_ICONERROR | MB_TOPMOST, kProcessCaption, "%s", text);
}

bool CResidentProcess::SettingsFileMissing() const {
  const std::string path = SettingsPath();
  if (path.empty()) return false;
  struct stat st {};
  return ::lstat(platform::HostPath(path).c_str(), &st) != 0 && errno == ENOENT;
}

bool CResidentProcess::SaveSettings() { return m_cShareData.IOSettings(false, SettingsPath()); }

void CResidentProcess::TakeSettings() {
  bool damaged = false;
  bool read = false;
  if (const std::optional<SettingsLoad>& load = LoadOnAttach()) {
    read = load->read;
    damaged = load->damaged;
  } else {
    // Another process made the record: an edit window that started beside this resident (it read
    // the file as it made the record), or a resident killed while its edit windows went on (the
    // record holds what changed since the file was written). Reading the file over it again would
    // lose that; only what the file is decides what becomes of it.
    read = CShareData::InspectSettingsFile(SettingsPath(), &damaged);
  }
  if (read) {
    if (damaged) KeepDamagedSettings();
  } else if (!SettingsFileMissing()) {
    // A file that is there but cannot be read is still the user's: writing over it would lose it.
    m_bKeepUnreadableSettings = true;
  } else {
    // No settings file yet: the record (the defaults, in a new one) becomes the first one.
    SaveSettings();
  }
}

void CResidentProcess::KeepDamagedSettings() {
  // What it held that this run could not read (the keyword sets of a file cut short) would go with
  // the first write: the file as it is stays beside it, or, where it cannot, is never written over.
  const std::string path = SettingsPath();
  if (!platform::CopyFileAtomically(path, path + kDamagedSettingsSuffix, platform::PathMode::kLookup))
    m_bKeepUnreadableSettings = true;
  m_bTellDamagedSettings = true;
}

void CResidentProcess::TellDamagedSettings() const {
  const std::string path = SettingsPath();
  if (m_bKeepUnreadableSettings) {
    ShowMessageBox(nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kProcessCaption,
                   "設定ファイル\n%s\nは途中で切れているか、設定ファイルではありません。\n"
                   "元のファイルを残せないため、設定は保存しません。"_sj,
                   path.c_str());
    return;
  }
  ShowMessageBox(nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kProcessCaption,
                 "設定ファイル\n%s\nは途中で切れているか、設定ファイルではありません。\n"
                 "読み取れた設定だけを使います。元のファイルは\n%s%s\nとして残しました。"_sj,
                 path.c_str(), path.c_str(), kDamagedSettingsSuffix);
}

bool CResidentProcess::Initialize() {
  if (m_hMutex.CreateNotOwned(m_names.mutex) != platform::NamedMutex::Result::kHeld) {
    ShowFailure(kCreateMutexFailed);
    return false;
  }
  // A resident that lost the race finds the winner's event; the mark below then sends it home.
  if (m_hEventCPInitialized.Create(m_names.readyEvent) == platform::NamedEvent::Result::kFailed) {
    ShowFailure("CreateEvent()失敗。\n終了します。"_sj);
    return false;
  }
  switch (m_hMutexCP.CreateOwned(m_names.residentMutex)) {
    case platform::NamedMutex::Result::kOwned:
      break;
    case platform::NamedMutex::Result::kExists:
      return false;  // another resident runs
    default:
      ShowFailure(kCreateMutexFailed);
      return false;
  }
  if (!AttachShareData()) return false;
  TakeSettings();

  if (!m_launcher) m_launcher = std::make_shared<platform::SelfLauncher>(kEditorLaunchMarker);
  m_pcEditApp = std::make_unique<CEditApp>(m_cShareData, *m_launcher);
  m_pcEditApp->SetSettingsFile(SettingsPath());
  m_pcEditApp->SetSettingsWritable(!m_bKeepUnreadableSettings);
  // Started for an edit window (its start watches this one come up) or after edit windows (they
  // made the record): a window that is gone before the tray's first look must not leave this
  // process running for nobody.
  if (!m_cShareData.MadeRecord() || platform::StartedWithReadyPipe()) m_pcEditApp->FollowWindowsListedBefore();
  m_pcGrepDialog = std::make_unique<CTrayGrepDialog>();
  m_pcEditApp->SetGrepDialog(m_pcGrepDialog.get());
  m_hWnd = m_pcEditApp->Create(m_hInstance);
  if (!m_hWnd) {
    ShowFailure("ウィンドウの作成に失敗しました。\n起動できません。"_sj);
    return false;
  }
  m_pcEditApp->Launcher().Install();
  m_pShareData->hwndResident = m_pcEditApp->GetTrayWindowId();

  if (!m_hEventCPInitialized.Set()) {
    ShowFailure("SetEvent()失敗。\n終了します。"_sj);
    return false;
  }
  return true;
}

bool CResidentProcess::RunMessageLoop() {
  if (!m_pcEditApp || !m_hWnd) return false;
  // Said once the resident is ready, so that the start that waits for it is not held up.
  if (m_bTellDamagedSettings) {
    m_bTellDamagedSettings = false;
    TellDamagedSettings();
  }
  return m_pcEditApp->RunMessageLoop();
}

void CResidentProcess::Finish() {
  HWND notice = nullptr;
  if (m_pShareData && m_pShareData->Common.bDispExitingDialog == 1) {
    notice = platform::CreateDialogParam(m_hInstance, MAKEINTRESOURCE(kExitingNoticeTemplate), nullptr,
                                         ExitingNoticeProc, 0);
    if (notice) platform::ShowWindow(notice, SW_SHOW);
  }
  if (!m_bKeepUnreadableSettings) SaveSettings();
  if (notice) platform::DestroyWindow(notice);
  if (m_pShareData) {
    m_pShareData->hwndResident = 0;
    // Accelerator tables stay in their processes: the field is never set.
    m_pShareData->hSharedAccel = 0;
  }
}
