#include "editor/shell/process/resident_start_watch.h"

#include <thread>
#include <utility>

#include "editor/foundation/text/show_message_box.h"
#include "platform/system/named_event.h"
#include "platform/system/named_mutex.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/timer.h"

namespace {

constexpr UINT kWatchPeriodMs = 50;

}  // namespace

bool ResidentSaysReady(const EditorProcessNames& names) {
  // An event that cannot be opened counts as ready.
  return platform::NamedEvent::Wait(names.readyEvent, std::chrono::milliseconds(0)) !=
         platform::NamedEvent::WaitResult::kTimeout;
}

CResidentStartWatch::CResidentStartWatch(EditorProcessNames names, EditorProcessLimits limits, Launch launch,
                                         std::string executablePath)
    : m_names(std::move(names)),
      m_limits(limits),
      m_launch(std::move(launch)),
      m_executablePath(std::move(executablePath)),
      m_started(std::chrono::steady_clock::now()) {}

CResidentStartWatch::~CResidentStartWatch() { Stop(); }

bool CResidentStartWatch::LaunchResident() {
  if (!m_launch) return true;
  platform::ProcessLauncher::Started started = m_launch();
  m_launch = nullptr;
  m_launched = true;
  m_started = std::chrono::steady_clock::now();
  if (started.status != platform::ProcessLauncher::Status::kStarted) {
    m_launchError = std::move(started.errorText);
    return false;
  }
  m_child = std::move(started.child);
  return true;
}

CResidentStartWatch::State CResidentStartWatch::Look(std::chrono::milliseconds elapsed) {
  using platform::ChildProcess;
  const bool resident = platform::NamedMutex::OwnerExists(m_names.residentMutex);
  if (resident && ResidentSaysReady(m_names)) return State::kReady;
  // The resident that ran when the window started, and was not ready yet, has ended: no other will
  // come of it, and a start that waited would have given up at once, silently.
  if (!resident && !m_launched) return State::kGone;
  // The launched process closes its ready pipe when its loop first waits or when it ends; with no
  // resident then, it ended without becoming one (or another that won the race ended since).
  bool idle = true;
  if (m_child) {
    switch (m_child->WaitForInputIdle(std::chrono::milliseconds(0))) {
      case ChildProcess::IdleResult::kReady:
        if (!resident) return State::kGone;
        break;
      case ChildProcess::IdleResult::kTimeout:
        idle = false;
        break;
      case ChildProcess::IdleResult::kFailed:  // nothing to tell by: the limits alone decide
        m_child.reset();
        break;
    }
  }
  if (!idle) return elapsed >= m_limits.residentIdle ? State::kNeverIdle : State::kWaiting;
  const std::chrono::milliseconds limit = m_limits.residentReady + (m_child ? m_limits.residentIdle : std::chrono::milliseconds(0));
  if (elapsed < limit) return State::kWaiting;
  return resident ? State::kNeverReady : State::kGone;
}

void CResidentStartWatch::Tell(State state) const {
  switch (state) {
    case State::kNotStarted:
      ShowMessageBox(nullptr, MB_OK | MB_ICONERROR, kProcessCaption, "'%s'\nプロセスの起動に失敗しました。\n%s"_sj,
                     m_executablePath.c_str(), m_launchError.c_str());
      return;
    case State::kNeverIdle:
      ShowMessageBox(nullptr, MB_OK | MB_ICONERROR, kProcessCaption, "'%s'\nコントロールプロセスの起動に失敗しました。"_sj,
                     m_executablePath.c_str());
      return;
    case State::kNeverReady:
      ShowMessageBox(nullptr, MB_OK | MB_ICONERROR | MB_TOPMOST, kProcessCaption, "%s",
                     "エディタまたはシステムがビジー状態です。\nしばらく待って開きなおしてください。"_sj);
      return;
    case State::kWaiting:
    case State::kReady:
    case State::kGone:
      return;
  }
}

void CResidentStartWatch::Start(HWND window) {
  if (m_window || !window) return;
  m_window = window;
  // The timer's id is this watch, which the timer's procedure finds again by it.
  if (!platform::SetTimer(window, reinterpret_cast<UINT_PTR>(this), kWatchPeriodMs, &OnTimer)) m_window = nullptr;
}

void CResidentStartWatch::Settle() {
  if (!m_window || m_outcome != State::kWaiting) return;
  Stop();
  State state = State::kWaiting;
  if (m_launch && !LaunchResident()) state = State::kNotStarted;
  while (state == State::kWaiting) {
    state = Look(Elapsed());
    if (state == State::kWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Conclude(state);
}

std::chrono::milliseconds CResidentStartWatch::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started);
}

void CResidentStartWatch::Conclude(State state) {
  Stop();
  m_child.reset();
  m_outcome = state;
  Tell(state);
}

void CResidentStartWatch::Stop() {
  if (m_window) platform::KillTimer(m_window, reinterpret_cast<UINT_PTR>(this));
  m_window = nullptr;
}

void CResidentStartWatch::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto* watch = reinterpret_cast<CResidentStartWatch*>(id);
  State state = State::kWaiting;
  if (watch->m_launch) {
    // The window has shown itself by its loop's first tick: the resident's start no longer
    // competes with it.
    if (!watch->LaunchResident()) state = State::kNotStarted;
  } else {
    state = watch->Look(watch->Elapsed());
  }
  if (state != State::kWaiting) watch->Conclude(state);
}
