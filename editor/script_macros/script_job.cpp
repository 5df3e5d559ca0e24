#include "editor/script_macros/script_job.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "editor/foundation/ui/cancel_dialog.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/core/quit_signal.h"
#include "platform/dialog/dialog.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "platform/window/window_tree.h"

namespace {

constexpr int kCancelTemplate = 191;
constexpr int kMessageControl = 1330;
// Shorter scripts never show the dialog: a flash of it would only startle.
constexpr std::chrono::seconds kDialogDelay{1};
// How often the GUI thread lets the dialog have its messages while it waits for the script.
constexpr std::chrono::milliseconds kPumpPeriod{20};
constexpr std::chrono::microseconds kSpin{100};

HWND TopLevelOf(HWND hwnd) {
  while (HWND parent = platform::GetParent(hwnd)) hwnd = parent;
  return hwnd;
}

// The scripts that run now, the outermost first (GUI thread only): a script may run another.
std::vector<CScriptJob*>& Running() {
  static std::vector<CScriptJob*> jobs;
  return jobs;
}

// Lists a job among the running ones for its run.
class RunningScope {
 public:
  explicit RunningScope(CScriptJob* job) : m_job(job) { Running().push_back(job); }
  ~RunningScope() { std::erase(Running(), m_job); }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  CScriptJob* m_job;
};

}  // namespace

CScriptJob::CScriptJob(HWND pane, std::string_view name)
    : m_pane(pane), m_frame(pane ? TopLevelOf(pane) : nullptr), m_name(name), m_quitSignals(platform::QuitSignalCount()) {}

bool CScriptJob::StopRequested() const { return m_stop.load() || platform::QuitSignalCount() != m_quitSignals; }

template <typename Condition, typename TimePoint>
void CScriptJob::WaitUntil(Condition condition, TimePoint until) {
  const auto spinEnd = std::chrono::steady_clock::now() + kSpin;
  for (unsigned i = 1;; ++i) {
    if (condition()) return;
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= spinEnd) break;
    std::this_thread::yield();
  }
  std::unique_lock lock(m_mutex);
  m_wake.wait_until(lock, until, condition);
}

bool CScriptJob::OnGui(const std::function<void()>& function) {
  {
    std::lock_guard lock(m_mutex);
    m_served = false;
    m_request = &function;
  }
  m_wake.notify_all();
  while (!m_served) WaitUntil([this] { return m_served.load(); }, std::chrono::steady_clock::now() + kPumpPeriod);
  return m_ran;
}

bool CScriptJob::HoldClose(HWND frame) {
  bool held = false;
  for (CScriptJob* job : Running()) {
    if (!frame || job->m_frame != frame) continue;
    // The outermost script hands the request back, once every script on the window has stopped.
    if (!held) job->m_closeAsked = true;
    job->m_stop = true;
    held = true;
  }
  return held;
}

void CScriptJob::Serve(const std::function<void()>& request) {
  // Whatever a request does may have destroyed the window (another path to DestroyWindow than a
  // close request): a later one would edit a document nobody sees any more.
  if (m_pane && !m_paneGone && !platform::IsWindow(m_pane)) {
    m_paneGone = true;
    m_stop = true;
  }
  m_ran = false;
  try {
    if (!m_paneGone) {
      request();
      m_ran = true;
    }
  } catch (...) {
    Answer();
    throw;
  }
  Answer();
}

void CScriptJob::Answer() {
  {
    std::lock_guard lock(m_mutex);
    m_served = true;
  }
  m_wake.notify_all();
}

void CScriptJob::Pump(HWND dialog, const int& canceled) {
  const bool quit = !PumpPendingMessages(dialog);
  if (m_pane && !platform::IsWindow(m_pane)) m_paneGone = true;
  if (quit || canceled || m_paneGone) m_stop = true;
}

void CScriptJob::StopAndJoin(std::thread& worker) {
  m_stop = true;
  m_paneGone = true;
  while (!m_finished) {
    WaitUntil([this] { return m_request.load() || m_finished.load(); }, std::chrono::steady_clock::now() + kPumpPeriod);
    if (const std::function<void()>* request = m_request.exchange(nullptr)) Serve(*request);
  }
  worker.join();
}

int32_t CScriptJob::Run(const std::function<int32_t()>& body) {
  const RunningScope running(this);
  int32_t result = 0;
  std::thread worker([&] {
    result = body();
    {
      std::lock_guard lock(m_mutex);
      m_finished = true;
    }
    m_wake.notify_all();
  });
  try {
    ServeUntilFinished();
  } catch (...) {
    // A thread still joinable at its end would end the process.
    StopAndJoin(worker);
    throw;
  }
  worker.join();
  if (m_closeAsked && platform::IsWindow(m_frame)) platform::PostMessage(m_frame, WM_CLOSE, 0, 0);
  return result;
}

void CScriptJob::ServeUntilFinished() {
  const auto dialogAt = std::chrono::steady_clock::now() + kDialogDelay;
  CCancelDialog cancel;
  HWND dialog = nullptr;
  bool pumping = false;
  for (;;) {
    const auto until = pumping ? std::chrono::steady_clock::now() + kPumpPeriod : dialogAt;
    WaitUntil([this] { return m_request.load() || m_finished.load(); }, until);
    if (const std::function<void()>* request = m_request.exchange(nullptr)) {
      Serve(*request);
      continue;
    }
    if (m_finished) break;
    if (!pumping && std::chrono::steady_clock::now() >= dialogAt) {
      pumping = true;
      dialog = cancel.DoModeless(nullptr, m_frame, kCancelTemplate);
      if (dialog) platform::SetDlgItemText(dialog, kMessageControl, ("マクロ "_sj + m_name + " を実行中です。"_sj).c_str());
    }
    if (pumping) Pump(dialog, cancel.m_bCanceled);
  }
}
