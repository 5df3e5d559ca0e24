/*
 * Does the program's one-time setup and runs the editor for a command line. PrepareEditor
 * registers resources and dialogs, installs the macro engines and job UI, and finally installs the
 * process factory. RunEditorCommandLine asks that factory for a process and runs it. It turns any
 * escaping exception into one line on the error stream and status 1.
 */
#include "editor/shell/process/editor_start.h"

#include <exception>
#include <memory>

#include "sdk/framework/editor_process_factory.h"

#include "editor/foundation/ui/job_ui.h"
#include "editor/shell/process/control_tray.h"
#include "editor/shell/process/grep_mode.h"
#include "editor/shell/process/process_edit_window.h"
#include "editor/shell/process/process_factory.h"
#include "editor/shell/process/resident_process.h"
#include "editor/script_macros/script_macro_mgr.h"
#include "editor/shell/commands/editor_icon_strip.h"
#include "editor/shell/macros/ppa_macro_mgr.h"
#include "editor/shell/dialogs/shell_dialogs.h"
#include "editor/shell/dialogs/history_dialog.h"
#include "editor/shell/window/edit_menu_bar.h"
#include "editor/view/pane/doc_views.h"
#include "platform/window/menu.h"
#include "platform/window/toolkit_translation.h"

void PrepareEditor() {
  RegisterEditMenuResource();
  RegisterTrayMenuResource();
  RegisterExitingNoticeTemplate();
  RegisterEditorAppIcon();
  platform::UseMenuBars();
  // The editor speaks Japanese whatever the locale: so do the toolkit's dialogs inside it.
  platform::UseToolkitTranslation(platform::TranslationWhen::kAlways);
  InstallDocViews();
  InstallMacroEngine(MacroEngineKind::kPpa, &PpaMacroEngine);
  InstallMacroEngine(MacroEngineKind::kScript, &ScriptMacroEngine);
  InstallShellDialogs();
  InstallHistoryDialog();
  // Loads, saves, re-wraps and large replaces let the windows' messages through (a quit among them
  // ends them) and show the replace's progress.
  InstallJobUi();
  // Only makeWindow and grep are set. Names, limits, settings file and system keep their defaults,
  // and CEditorProcessMaker supplies a SelfLauncher for the empty launcher.
  EditorProcessSetup setup;
  setup.makeWindow = MakeProcessEditWindow;
  setup.grep = std::make_shared<CGrepModeRunner>();
  InstallEditorProcessFactory(std::move(setup));
}

int RunEditorCommandLine(HINSTANCE instance, const char* commandLine, std::FILE* errors) {
  try {
    std::unique_ptr<CProcessBase> process = CEditorProcessFactory().Create(instance, commandLine);
    // A null process, such as a second "-NOWIN" while a resident runs, and Run's false result both
    // still end with status 0.
    if (process) process->Run();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(errors, "tovara: the editor stopped on an unexpected error: %s\n", error.what());
  } catch (...) {
    std::fputs("tovara: the editor stopped on an unexpected error\n", errors);
  }
  // Reached only after a catch, so the message is written out before status 1 returns.
  std::fflush(errors);
  return 1;
}
