#include "editor/shell/process/process_factory.h"

#include <new>
#include <utility>

#include "editor/shell/process/launch_arguments.h"
#include "editor/shell/process/resident_process.h"
#include "platform/system/named_mutex.h"

namespace {

// The resident's command line and folder: nothing of its starter's folder is kept busy.
constexpr char kResidentCommandLine[] = "-NOWIN";
constexpr char kResidentFolder[] = "/";

}  // namespace

CEditorProcessMaker::CEditorProcessMaker(EditorProcessSetup setup) : m_setup(std::move(setup)) {
  if (!m_setup.launcher) m_setup.launcher = std::make_shared<platform::SelfLauncher>(kEditorLaunchMarker);
}

std::unique_ptr<CProcessBase> CEditorProcessMaker::Create(HINSTANCE hInstance, const char* pszCmdLine) const {
  // A start that sits in a box (a file name the command line refuses) is ended by a quit signal too.
  const StartQuitWatch quitWatch;
  try {
    const CommandLineSystem& system = m_setup.system ? *m_setup.system : HostCommandLineSystem();
    const CCommandLineOptions* options = CCommandLineOptions::GetInstance(pszCmdLine ? pszCmdLine : "", system);
    if (!options) return nullptr;
    if (!CheckOsVersion()) return nullptr;
    if (IsResidentModeRequested(*options)) {
      if (ResidentProcessExists()) return nullptr;
      return std::make_unique<CResidentProcess>(hInstance, pszCmdLine, m_setup.names, m_setup.launcher,
                                                m_setup.settingsFile);
    }
    // The window needs nothing of the resident to show itself: whichever process makes the shared
    // record reads the settings file into it first, and the window finds the tray again as it ends.
    // So the resident is started from the window's loop once the window shows.
    std::unique_ptr<CResidentStartWatch> watch;
    if (!ResidentProcessExists()) {
      auto launch = [launcher = m_setup.launcher] { return LaunchResidentProcess(*launcher); };
      watch = std::make_unique<CResidentStartWatch>(m_setup.names, m_setup.limits, launch, ExecutablePath());
    } else if (!ResidentProcessReady()) {
      watch = std::make_unique<CResidentStartWatch>(m_setup.names, m_setup.limits, nullptr, ExecutablePath());
    }
    return std::make_unique<CEditWindowProcess>(hInstance, pszCmdLine, m_setup.names, *options, m_setup.makeWindow,
                                                m_setup.grep.get(), m_setup.launcher, m_setup.limits.initMutex,
                                                std::move(watch), m_setup.settingsFile);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool CEditorProcessMaker::ResidentProcessExists() const {
  return platform::NamedMutex::OwnerExists(m_setup.names.residentMutex);
}

std::string CEditorProcessMaker::ExecutablePath() const {
  const CommandLineSystem& system = m_setup.system ? *m_setup.system : HostCommandLineSystem();
  return system.ExecutablePath();
}

platform::ProcessLauncher::Started CEditorProcessMaker::LaunchResidentProcess(platform::ProcessLauncher& launcher) {
  return launcher.Start(kResidentCommandLine, kResidentFolder);
}

bool CEditorProcessMaker::ResidentProcessReady() const { return ResidentSaysReady(m_setup.names); }

void InstallEditorProcessFactory(EditorProcessSetup setup) {
  auto maker = std::make_shared<const CEditorProcessMaker>(std::move(setup));
  SetEditorProcessCreator([maker](HINSTANCE hInstance, const char* pszCmdLine) {
    return maker->Create(hInstance, pszCmdLine);
  });
}
