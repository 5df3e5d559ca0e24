// What every editor process has: the instance it was given, its main window (the tray window or
// the edit window), its command line and its access to the shared settings record. The game runs
// an editor process through CProcessBase::Run; the resident and the edit-window process fill in
// the three steps.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/foundation/settings/share_data.h"
#include "sdk/framework/editor_process_factory.h"
#include "platform/core/win_types.h"

// The caption of every message the processes show.
constexpr const char* kProcessCaption = "tovara";

// The names of what the processes share with each other. A test gives its own, so that it never
// meets an editor the user runs.
struct EditorProcessNames {
  std::string record = "CShareData";
  std::string mutex = "MutexTovaraEditor";
  std::string residentMutex = "MutexTovaraEditorCP";
  std::string readyEvent = "EventTovaraEditorCPInitialized";
  std::string initMutex = "MutexTovaraEditorInit";

  // Every name with the suffix added.
  static EditorProcessNames WithSuffix(std::string_view suffix);
};

// How long a start waits for the resident (to be ready for input, then to be ready) and for the
// start of another edit window.
struct EditorProcessLimits {
  std::chrono::milliseconds residentIdle{10000};
  std::chrono::milliseconds residentReady{10000};
  std::chrono::milliseconds initMutex{15000};
};

// Until a process's window runs its own loop, a quit signal (SIGINT, SIGTERM, SIGHUP) ends the
// process's start: a message box the start sits in closes as its close button would, and a quit is
// left behind for whatever follows (a modal dialog ends on it, a window made meanwhile closes at
// once in its loop). For the object's lifetime; what another installs meanwhile (the session's end,
// by the resident's tray) stays after it.
class StartQuitWatch {
 public:
  StartQuitWatch();
  ~StartQuitWatch();
  StartQuitWatch(const StartQuitWatch&) = delete;
  StartQuitWatch& operator=(const StartQuitWatch&) = delete;

 private:
  std::function<void()> m_previous;
};

class CEditorProcess : public CProcessBase {
 public:
  // settingsFile: empty for the settings file's own place, which is fixed here, as the process
  // starts: the executable may be replaced on disk while the process runs, and the settings it
  // read must go back to the same file.
  CEditorProcess(HINSTANCE hInstance, const char* pszCmdLine, EditorProcessNames names,
                 std::string settingsFile = {});
  // Detaches the shared record.
  ~CEditorProcess() override;
  CEditorProcess(const CEditorProcess&) = delete;
  CEditorProcess& operator=(const CEditorProcess&) = delete;

  // Initialize (under a StartQuitWatch), then, only when that succeeded, RunMessageLoop and Finish.
  bool Run() final;

  HWND GetMainWindow() const { return m_hWnd; }
  CShareData& GetShareData() { return m_cShareData; }
  SharedSettings* GetSharedRecord() const { return m_pShareData; }

 protected:
  // Attaches the shared record; the derived steps call it first.
  virtual bool Initialize() { return AttachShareData(); }
  virtual bool RunMessageLoop() = 0;
  virtual void Finish() = 0;

  // False, after saying that another version runs, when the record cannot be attached. A record
  // this process makes holds the settings file before any other process sees it, whichever
  // process comes first (an edit window starts beside the resident, not after it): the file is
  // read once for the record's life, and no window is ever made from the defaults instead.
  bool AttachShareData();
  // The settings file into the record (telling whether it was damaged: cut short, or no settings
  // file), and back.
  virtual bool LoadSettings(bool* damaged);
  const std::string& SettingsPath() const { return m_settingsPath; }
  // What the load gave when this process made the record; nothing when it attached to another's.
  struct SettingsLoad {
    bool read = false;
    bool damaged = false;
  };
  const std::optional<SettingsLoad>& LoadOnAttach() const { return m_loadOnAttach; }

  HINSTANCE m_hInstance;
  HWND m_hWnd = nullptr;
  // The command line as the process was started with it (the caller's text may not outlive it).
  std::string m_szCmdLine;
  const EditorProcessNames m_names;
  CShareData m_cShareData;
  SharedSettings* m_pShareData = nullptr;

 private:
  const std::string m_settingsPath;
  std::optional<SettingsLoad> m_loadOnAttach;
};
