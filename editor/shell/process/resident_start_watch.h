// The resident that an edit window's start did not wait for. The window shows itself while the
// resident starts (it needs nothing of it to do so: the settings are in the shared record already,
// and the resident's tray window is looked up when the window ends); afterwards the resident's
// start is watched from the window's loop, never blocking it, and the user is told, as a start that
// waited would have said, when it never came. The window stays whatever the outcome: what the user
// typed meanwhile is not lost to a process that failed beside it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "editor/shell/process/editor_process.h"
#include "platform/desktop/process.h"
#include "platform/core/win_types.h"
#include "platform/window/timer.h"

class CResidentStartWatch {
 public:
  enum class State {
    kWaiting,
    kReady,          // the resident runs and is ready
    kGone,           // it ended without becoming the resident; it said why itself (silent here)
    kNeverIdle,      // started, but neither ready for input nor ended within the first limit
    kNeverReady,     // a resident runs but never said it was ready within both limits
  };

  // child: the process this start launched, with its ready pipe; none when the start found a
  // resident that was not ready yet (or the launcher could not tell). executablePath: for the
  // message.
  CResidentStartWatch(EditorProcessNames names, EditorProcessLimits limits, std::optional<platform::ChildProcess> child,
                      std::string executablePath);
  ~CResidentStartWatch();
  CResidentStartWatch(const CResidentStartWatch&) = delete;
  CResidentStartWatch& operator=(const CResidentStartWatch&) = delete;

  // One look at the resident, elapsed since the watch was made; never waits.
  State Look(std::chrono::milliseconds elapsed);
  // Looks on a timer of the window until the outcome is known, then tells it (once).
  void Start(HWND window);
  // The outcome's message, as the start that waited would have shown it.
  void Tell(State state) const;
  State Outcome() const { return m_outcome; }

 private:
  static void OnTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);
  void Stop();

  const EditorProcessNames m_names;
  const EditorProcessLimits m_limits;
  std::optional<platform::ChildProcess> m_child;
  const std::string m_executablePath;
  const std::chrono::steady_clock::time_point m_started;
  HWND m_window = nullptr;
  State m_outcome = State::kWaiting;
};
