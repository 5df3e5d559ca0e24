// One script run on a thread of its own, so that the GUI thread stays free to serve it and to let
// the user stop it. The script's calls into the editor come back to the GUI thread, which runs them
// one at a time, so the document is only ever touched there. A run longer than a second shows the
// cancel dialog of long jobs (template 191, the macro's name in its message) over the pane's
// window, which takes no input meanwhile; its cancel, a quit request its pump meets, a close
// request of the window or a quit signal asks the script to stop.
//
// From the script's start to its stop, the window's close requests are held (HoldClose): a request
// that pumps (a replace's dialog, a load or a save) would otherwise close the window under the
// running script, without the question about unsaved text, and the script's later changes would
// go with it. Each one asks the script to stop, and the window gets WM_CLOSE once it has, so that
// the question comes after the script's last change.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/win_types.h"

class CScriptJob {
 public:
  // The pane's window (null without one) and the macro's name for the dialog.
  CScriptJob(HWND pane, std::string_view name);
  CScriptJob(const CScriptJob&) = delete;
  CScriptJob& operator=(const CScriptJob&) = delete;

  // Runs the body on the job's thread and serves its requests until it returns; its value.
  int32_t Run(const std::function<int32_t()>& body);

  // From the body's thread: runs the function on the GUI thread and waits for it. False, and the
  // function not run, once the pane's window is gone or the GUI side has thrown.
  bool OnGui(const std::function<void()>& function);

  // Whether the script should stop; from any thread.
  bool StopRequested() const;

  // From a window's close handling (WM_CLOSE, MYWM_CLOSE, the session's end), on the GUI thread:
  // true when a script runs on that top-level window, whose request is then held as above.
  static bool HoldClose(HWND frame);

 private:
  // Runs the request unless the pane's window is gone, and answers the script's thread either way
  // (also when the request throws).
  void Serve(const std::function<void()>& request);
  void Answer();
  // When the GUI side throws: the script is asked to stop, its further requests go unserved, and
  // its thread is joined once the body has returned.
  void StopAndJoin(std::thread& worker);
  // Serves the body's requests and, after a second, the cancel dialog, until the body returns.
  void ServeUntilFinished();
  // Waits until the condition holds or the time comes; a short spin first, since the script's next
  // call usually follows within microseconds and a sleep and wake-up would cost it ten times more.
  // The spin yields: on a busy machine the other side may be waiting for this very core.
  template <typename Condition, typename TimePoint>
  void WaitUntil(Condition condition, TimePoint until);
  // Lets the dialog and the windows have their messages; notes what asks the script to stop.
  void Pump(HWND dialog, const int& canceled);

  HWND m_pane;
  HWND m_frame;
  std::string m_name;
  const unsigned m_quitSignals;

  std::mutex m_mutex;  // for the waits' wake-ups; the state itself is in atomics
  std::condition_variable m_wake;
  std::atomic<const std::function<void()>*> m_request{nullptr};  // waiting for the GUI thread
  std::atomic<bool> m_served{false};
  bool m_ran = false;  // written before m_served, read after it
  std::atomic<bool> m_finished{false};
  bool m_paneGone = false;  // GUI thread only
  bool m_closeAsked = false;  // GUI thread only
  std::atomic<bool> m_stop{false};
};
