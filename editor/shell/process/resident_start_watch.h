// The resident that an edit window's start did not wait for. The window shows itself first (it
// needs nothing of the resident to do so: the settings are in the shared record already, and the
// resident's tray window is looked up when the window ends); then its loop starts the resident,
// when none ran, so that the two starts do not compete for the machine, and watches that start,
// never blocking, telling the user what a start that waited would have said when the resident
// never came. The window stays whatever the outcome: what the user typed meanwhile is not lost to
// a process that failed beside it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "editor/shell/process/editor_process.h"
#include "platform/desktop/process.h"
#include "platform/core/win_types.h"
#include "platform/window/timer.h"

// Whether the resident says it is ready, now (one that cannot be asked counts as ready).
bool ResidentSaysReady(const EditorProcessNames& names);

class CResidentStartWatch {
 public:
  enum class State {
    kWaiting,
    kReady,       // the resident runs and is ready
    kGone,        // no resident runs: the launched process ended without becoming it (it said why
                  // itself), or the one not ready yet ended; silent here
    kNotStarted,  // the resident could not be started at all
    kNeverIdle,   // started, but neither ready for input nor ended within the first limit
    kNeverReady,  // a resident runs but never said it was ready within both limits
  };
  // Starts the resident without waiting for it.
  using Launch = std::function<platform::ProcessLauncher::Started()>;

  // launch: how the window's loop starts the resident; empty when a resident runs but was not
  // ready yet. executablePath: for the messages.
  CResidentStartWatch(EditorProcessNames names, EditorProcessLimits limits, Launch launch, std::string executablePath);
  ~CResidentStartWatch();
  CResidentStartWatch(const CResidentStartWatch&) = delete;
  CResidentStartWatch& operator=(const CResidentStartWatch&) = delete;

  // Starts the resident (once; the limits count from here): false when it could not be started.
  bool LaunchResident();
  // One look at the resident, elapsed since the launch (or since the watch was made when there was
  // none to make); never waits.
  State Look(std::chrono::milliseconds elapsed);
  // On a timer of the window: the launch at its first tick, then looks until the outcome is known,
  // which is told once.
  void Start(HWND window);
  // As the window's process ends: a resident still to come gets the shared record before this
  // process lets go of it, or what the window changed in it (its file among the recent ones) would
  // go with the last holder. A launch still due is made now, the start waited for within the
  // limits, and what a start that waited would have said is said. Nothing for a watch that never
  // started (no window was made) or that knows its outcome.
  void Settle();
  // The outcome's message, as the start that waited would have shown it.
  void Tell(State state) const;
  State Outcome() const { return m_outcome; }

 private:
  static void OnTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);
  void Stop();
  // Since the launch, or since the watch was made.
  std::chrono::milliseconds Elapsed() const;
  // The outcome known: the timer stopped before the message (whose own loop would run it again),
  // the launched process let go, the outcome kept and told.
  void Conclude(State state);

  const EditorProcessNames m_names;
  const EditorProcessLimits m_limits;
  Launch m_launch;
  const std::string m_executablePath;
  // The launched process with its ready pipe, while it is watched; none where the launcher cannot
  // tell or there was nothing to launch.
  std::optional<platform::ChildProcess> m_child;
  std::string m_launchError;
  // Whether this watch started a resident: one it only waited for cannot come back once gone.
  bool m_launched = false;
  std::chrono::steady_clock::time_point m_started;
  HWND m_window = nullptr;
  State m_outcome = State::kWaiting;
};
