#include "editor/shell/process/edit_window_process.h"

#include <cstring>
#include <string>
#include <utility>

#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/process/clipboard_hand_over.h"
#include "platform/window/beep.h"
#include "platform/desktop/ipc.h"
#include "platform/core/quit_signal.h"
#include "platform/window/modal_watch.h"
#include "platform/window/window.h"
#include "platform/text/sjis_literal.h"

CEditWindowProcess::CEditWindowProcess(HINSTANCE hInstance, const char* pszCmdLine, EditorProcessNames names,
                                       const CCommandLineOptions& options, ProcessEditWindowMaker makeWindow,
                                       IGrepModeRunner* grep, std::shared_ptr<platform::ProcessLauncher> launcher,
                                       std::chrono::milliseconds initLimit,
                                       std::unique_ptr<CResidentStartWatch> residentWatch, std::string settingsFile)
    : CEditorProcess(hInstance, pszCmdLine, std::move(names), std::move(settingsFile)),
      m_options(options),
      m_makeWindow(std::move(makeWindow)),
      m_pGrep(grep),
      m_launcher(std::move(launcher)),
      m_initLimit(initLimit),
      m_pcResidentWatch(std::move(residentWatch)) {}

CEditWindowProcess::~CEditWindowProcess() {
  m_pcEditWnd.reset();
  // The window is gone from the screen; the record stays held until the resident has it.
  if (m_pcResidentWatch) m_pcResidentWatch->Settle();
  m_pcResidentWatch.reset();
  // What this process copied outlives it: the resident keeps it on the clipboard.
  if (m_pShareData) HandOverClipboardToResident(m_pShareData);
  m_pcLauncher.reset();
  m_hMutexInit.Close();
}

bool CEditWindowProcess::AcquireInitMutex() {
  switch (m_hMutexInit.CreateOwned(m_names.initMutex, m_initLimit)) {
    case platform::NamedMutex::Result::kOwned:
    case platform::NamedMutex::Result::kHeld:
      return true;
    case platform::NamedMutex::Result::kExists:
      ShowMessageBox(nullptr, MB_OK | MB_ICONERROR | MB_TOPMOST, kProcessCaption, "%s",
                     "エディタまたはシステムがビジー状態です。\nしばらく待って開きなおしてください。"_sj);
      return false;
    case platform::NamedMutex::Result::kFailed:
      break;
  }
  platform::MessageBeep(MB_ICONHAND);
  ShowMessageBox(nullptr, MB_OK | MB_ICONERROR | MB_TOPMOST, kProcessCaption, "%s",
                 "CreateMutex()失敗。\n終了します。"_sj);
  return false;
}

void CEditWindowProcess::MoveOpenWindow(EditWindowId window, const RecentFileRecord& request) {
  if (request.nY >= 0) {
    CShareData::ExchangeLock lock(m_cShareData);
    int32_t column = request.nX;
    int32_t line = request.nY;
    if (request.nX < 0) {
      // The column stays where that window's caret is.
      platform::ipc::SendMessage(window, MYWM_GETCARETPOS, 0, 0);
      int32_t ignored = 0;
      ReadExchangePosition(*m_pShareData, &column, &ignored);
    }
    WriteExchangePosition(*m_pShareData, column, line);
    platform::ipc::SendMessage(window, MYWM_SETCARETPOS, 0, 0);
  }
  ActivateEditWindow(window);
}

bool CEditWindowProcess::ListWindow(const char* path, const RecentFileRecord& request) {
  if (!AcquireInitMutex()) return false;
  // Another start on the file may have listed its window since this one looked; the list tells it
  // without a question to any window, so the mutex is held for no other process's answer.
  EditWindowId open = 0;
  const bool elsewhere = path && m_cShareData.FindEditWindowByListedPath(path, &open);
  bool listed = false;
  if (!elsewhere) {
    const bool normal = !m_options.m_bDebugMode && !m_options.m_bGrepMode;
    listed = m_pcEditWnd->List(normal ? path : nullptr);
    if (listed && m_options.m_bDebugMode) m_pcEditWnd->BecomeOutputWindow();
  }
  m_hMutexInit.Close();
  if (elsewhere) MoveOpenWindow(open, request);
  return listed;
}

GrepLaunchRequest CEditWindowProcess::GrepRequest() const {
  GrepLaunchRequest request;
  request.key = std::string(m_options.m_cmGrepKey.View());
  request.files = std::string(m_options.m_cmGrepFile.View());
  request.folder = std::string(m_options.m_cmGrepFolder.View());
  request.subFolder = m_options.m_bGrepSubFolder;
  request.loHiCase = m_options.m_bGrepLoHiCase;
  request.regularExp = m_options.m_bGrepRegularExp;
  request.outputLine = m_options.m_bGrepOutputLine;
  request.wordOnly = m_options.m_bGrepWordOnly;
  request.outputStyle = m_options.m_nGrepOutputStyle;
  request.code = m_options.m_nGrepCharSet;
  return request;
}

bool CEditWindowProcess::StartGrepMode() {
  GrepLaunchRequest request = GrepRequest();
  if (m_options.m_bGrepDlg) {
    m_cShareData.AddSearchKey(request.key.c_str());
    m_cShareData.AddGrepFile(request.files.c_str());
    m_cShareData.AddGrepFolder(request.folder.c_str());
    CommonSettings& common = m_pShareData->Common;
    common.bGrepSubFolder = request.subFolder;
    common.bSearchLoHiCase = request.loHiCase;
    common.bSearchRegularExp = request.regularExp;
    common.nGrepCharSet = request.code;
    common.bGrepOutputLine = request.outputLine;
    common.bSearchWordOnly = request.wordOnly;
    common.nGrepOutputStyle = request.outputStyle;
    if (m_pGrep) m_pGrep->RunGrepDialog(*m_pcEditWnd, request);
    return true;
  }
  std::string longFolder;
  if (GetLongPath(request.folder.c_str(), longFolder)) request.folder = longFolder;
  if (m_pGrep) m_pGrep->RunGrep(*m_pcEditWnd, request);
  return true;
}

bool CEditWindowProcess::Initialize() {
  // The mutex orders the starts, not a person reading a message: any box or dialog of this start
  // lets it go first.
  const platform::ScopedModalWatch release([this] { m_hMutexInit.Close(); });
  if (!AttachShareData()) return false;
  if (m_launcher) {
    m_pcLauncher = std::make_unique<CEditorLauncher>(m_cShareData, *m_launcher);
    m_pcLauncher->Install();
  }
  const RecentFileRecord request = m_options.m_fi;
  const char* path = request.szPath[0] ? request.szPath : nullptr;
  // A file already open is found without making a window; ListWindow looks again, under the mutex.
  EditWindowId open = 0;
  if (path && m_cShareData.FindEditWindowByListedPath(path, &open)) {
    MoveOpenWindow(open, request);
    return false;
  }

  // Still 0 while a resident started beside this window makes its tray: the window looks the tray
  // up again when it ends.
  const EditWindowId resident = m_pShareData->hwndResident;
  if (m_makeWindow) m_pcEditWnd = m_makeWindow(m_cShareData, request);
  if (!m_pcEditWnd) return false;
  // Made outside the mutex: on a busy machine making a window takes long, and every start makes
  // its own at once.
  m_hWnd = m_pcEditWnd->Create(m_hInstance, resident);
  if (!m_hWnd) return false;
  if (!ListWindow(path, request)) {
    m_pcEditWnd.reset();
    m_hWnd = nullptr;
    return false;
  }
  // Once the window exists (and before a grep dialog's own loop), its loop watches the resident.
  const auto watchResident = [this] {
    if (m_pcResidentWatch) m_pcResidentWatch->Start(m_hWnd);
  };
  if (m_options.m_bDebugMode) {
    m_pcEditWnd->Open(nullptr, 0, false, -1);
  } else if (m_options.m_bGrepMode) {
    m_pcEditWnd->Open(nullptr, 0, false, -1);
    watchResident();
    return StartGrepMode();
  } else {
    const int type = request.szTypeText[0] ? m_cShareData.GetTypeByExtension(request.szTypeText) : -1;
    m_pcEditWnd->Open(path, request.nCharCode, m_options.m_bReadOnly, type);
    if (path) m_pcEditWnd->ApplyPositionRequest(request);
  }
  watchResident();
  return true;
}

bool CEditWindowProcess::RunMessageLoop() {
  if (!m_pcEditWnd || !m_hWnd) return false;
  // A quit signal closes the window as its close button does (the user is asked about unsaved
  // changes); in the game's process the game's own handling comes back afterwards.
  HWND hwnd = m_hWnd;
  auto previous = platform::SetQuitSignalCallback([hwnd] { platform::PostMessage(hwnd, WM_CLOSE, 0, 0); });
  const std::optional<int> othersQuit = m_pcEditWnd->RunMessageLoop();
  platform::SetQuitSignalCallback(std::move(previous));
  // The window's end asks its loop to stop; that request must not stop the loop of whoever runs
  // this process (the game, in debug mode). Only the quit is taken: what else waits is the host's,
  // for its own loop, and a quit one of those messages asks for stays the host's.
  MSG msg;
  platform::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  // The game asked to end while the window ran: its loop still has to hear it, with its code.
  if (othersQuit) platform::PostQuitMessage(*othersQuit);
  return true;
}
