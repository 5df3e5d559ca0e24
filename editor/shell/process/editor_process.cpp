/*
 * Gives every editor process its common base. The constructor fixes the settings path and the
 * shared-object names, where WithSuffix appends one suffix to all five names. Run calls Initialize
 * while a StartQuitWatch is alive, so a quit signal during start-up posts a quit and closes open
 * message boxes. Only a successful start clears dead local sockets, runs the loop and finishes.
 * AttachShareData keeps the settings load's result only when the record's Init calls back.
 */
#include "editor/shell/process/editor_process.h"

#include <utility>

#include "editor/foundation/text/show_message_box.h"
#include "platform/core/quit_signal.h"
#include "platform/system/local_socket.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

EditorProcessNames EditorProcessNames::WithSuffix(std::string_view suffix) {
  EditorProcessNames names;
  for (std::string* name : {&names.record, &names.mutex, &names.residentMutex, &names.readyEvent, &names.initMutex})
    name->append(suffix);
  return names;
}

CEditorProcess::CEditorProcess(HINSTANCE hInstance, const char* pszCmdLine, EditorProcessNames names,
                               std::string settingsFile)
    : m_hInstance(hInstance),
      m_szCmdLine(pszCmdLine ? pszCmdLine : ""),
      m_names(std::move(names)),
      m_settingsPath(settingsFile.empty() ? CShareData::GetIniFilePath() : std::move(settingsFile)) {}

CEditorProcess::~CEditorProcess() {
  // m_pShareData is set only after Init succeeded, so a process whose attach failed has no view to
  // unmap.
  if (m_pShareData) m_cShareData.UnmapView();
}

namespace {

void EndStartOnQuit() {
  platform::PostQuitMessage(0);
  platform::EndMessageBoxes();
}

}  // namespace

StartQuitWatch::StartQuitWatch() : m_previous(platform::SetQuitSignalCallback(&EndStartOnQuit)) {}

StartQuitWatch::~StartQuitWatch() {
  // Putting m_previous back returns whatever was installed meanwhile. If that is still
  // EndStartOnQuit, the restore stands. Otherwise the newer callback, including one that is not a
  // plain function pointer, is installed again over the previous one, so it outlives this watch.
  std::function<void()> current = platform::SetQuitSignalCallback(std::move(m_previous));
  const auto* mine = current.target<void (*)()>();
  if (!mine || *mine != &EndStartOnQuit) platform::SetQuitSignalCallback(std::move(current));
}

bool CEditorProcess::Run() {
  bool started = false;
  {
    // The inner scope ends the watch before RunMessageLoop, so quits during the window's own loop
    // no longer post an extra quit.
    const StartQuitWatch quitWatch;
    started = Initialize();
  }
  if (!started) return false;
  // Windows and residents killed along with the record that listed them leave sockets nobody will
  // ask about again; each start clears them, out of the start-up's way.
  platform::RemoveDeadLocalSockets();
  RunMessageLoop();
  Finish();
  return true;
}

bool CEditorProcess::LoadSettings(bool* damaged) { return m_cShareData.IOSettings(true, m_settingsPath, damaged); }

bool CEditorProcess::AttachShareData() {
  // Reset first, so LoadOnAttach stays empty unless this very Init calls load.
  m_loadOnAttach.reset();
  const auto load = [this] {
    SettingsLoad loaded;
    loaded.read = LoadSettings(&loaded.damaged);
    m_loadOnAttach = loaded;
  };
  if (!m_cShareData.Init(m_names.record.c_str(), load)) {
    ShowMessageBox(nullptr, MB_OK | MB_ICONERROR, kProcessCaption, "%s",
                   "異なるバージョンのエディタを同時に起動することはできません。"_sj);
    return false;
  }
  m_pShareData = m_cShareData.GetShareData();
  return true;
}
