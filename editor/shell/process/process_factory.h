// The editor's side of the process factory: which process a command line asks for, and making
// sure a resident runs (started when none does) for an edit window. The edit window does not wait
// for the resident: it shows itself while the resident starts and watches that start from its loop
// (resident_start_watch.h). InstallEditorProcessFactory makes it what CEditorProcessFactory::Create
// serves.
#pragma once

#include <memory>
#include <string>

#include "editor/shell/process/command_line.h"
#include "editor/shell/process/edit_window_process.h"
#include "editor/shell/process/editor_process.h"
#include "editor/shell/process/resident_start_watch.h"
#include "platform/desktop/process.h"

struct EditorProcessSetup {
  EditorProcessNames names;
  EditorProcessLimits limits;
  // Starts the resident and, in the resident, every edit window; null: this executable.
  std::shared_ptr<platform::ProcessLauncher> launcher;
  ProcessEditWindowMaker makeWindow;
  // The grep windows' search; null: a grep window opens empty.
  std::shared_ptr<IGrepModeRunner> grep;
  // The resident's settings file; empty: the settings file's own place.
  std::string settingsFile;
  // What the command line's parse asks of the system; null: the host's.
  const CommandLineSystem* system = nullptr;
};

class CEditorProcessMaker {
 public:
  explicit CEditorProcessMaker(EditorProcessSetup setup);

  // A resident process for "-NOWIN" when none runs (null when one does); else an edit-window
  // process, which starts the resident once its window shows when none runs.
  std::unique_ptr<CProcessBase> Create(HINSTANCE hInstance, const char* pszCmdLine) const;

  // The system is always recent enough.
  static bool CheckOsVersion() { return true; }
  static bool IsResidentModeRequested(const CCommandLineOptions& options) { return options.m_bNoWindow; }
  bool ResidentProcessExists() const;
  // Starts the resident ("-NOWIN" in "/") without waiting for it.
  static platform::ProcessLauncher::Started LaunchResidentProcess(platform::ProcessLauncher& launcher);
  // Whether the resident says it is ready, now.
  bool ResidentProcessReady() const;
  // For the messages: the executable as the command line's system tells it.
  std::string ExecutablePath() const;

 private:
  EditorProcessSetup m_setup;
};

// What CEditorProcessFactory::Create serves from now on.
void InstallEditorProcessFactory(EditorProcessSetup setup);
