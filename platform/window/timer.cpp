// Each timer is a toolkit timer on the GUI thread that queues WM_TIMER into our own message queue.
#include "platform/window/timer.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/window/gui_app.h"
#include "platform/window/ime_composition.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

constexpr UINT kMinimumElapse = 10;

struct Timer {
  uint64_t serial = 0;  // of the window: a later window at the same address has no timers
  TIMERPROC proc = nullptr;
  std::unique_ptr<QTimer> qt;
  bool restsWhenIdle = false;
  bool resting = false;
  UINT quietLimit = 1;  // quiet period ends in a row that make it rest
  UINT quiet = 0;
  uint64_t inputSeen = 0;  // the input count at the last period end
};

using Key = std::pair<HWND, UINT_PTR>;

// Touched on the GUI thread only.
struct TimerState {
  std::map<Key, Timer> timers;
  uint64_t inputCount = 1;
  int resting = 0;  // how many timers rest, so that input costs nothing while none does
};

TimerState& State() {
  static TimerState state;
  return state;
}

std::map<Key, Timer>& Timers() { return State().timers; }

bool IsTimerMessage(const MSG& m, HWND hwnd, UINT_PTR id) {
  return m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id;
}

void Rest(Timer& timer) {
  timer.qt->stop();
  timer.resting = true;
  ++State().resting;
}

void Wake(Timer& timer) {
  if (!timer.resting) return;
  timer.resting = false;
  --State().resting;
  timer.quiet = 0;
  timer.qt->start();
}

void Forget(std::map<Key, Timer>::iterator it) {
  if (it->second.resting) --State().resting;
  Timers().erase(it);
}

void Fire(HWND hwnd, UINT_PTR id) {
  auto& timers = Timers();
  auto it = timers.find({hwnd, id});
  if (it == timers.end()) return;
  Timer& timer = it->second;
  if (LiveSerial(hwnd) != timer.serial) {
    // The window is gone; its timer goes once the toolkit has left this timer's signal.
    timer.qt.release()->deleteLater();
    Forget(it);
    return;
  }
  if (timer.restsWhenIdle) {
    if (timer.inputSeen == State().inputCount) {
      if (++timer.quiet >= timer.quietLimit) {
        Rest(timer);
        return;
      }
    } else {
      timer.quiet = 0;
    }
    timer.inputSeen = State().inputCount;
  }
  if (IsMessageQueued([&](const MSG& m) { return IsTimerMessage(m, hwnd, id); })) return;
  QueueMessage(MSG{hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(timer.proc)});
}

UINT_PTR Start(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, bool restsWhenIdle, UINT quietLimit) {
  if (!IsGuiThread() || id == 0) return 0;
  const uint64_t serial = LiveSerial(hwnd);
  if (serial == 0) return 0;
  Timer& timer = Timers()[{hwnd, id}];
  if (timer.serial != serial) {
    // New, or left behind by a window that had the same address.
    if (timer.resting) --State().resting;
    timer = Timer{};
    timer.serial = serial;
    timer.qt = std::make_unique<QTimer>();
    QObject::connect(timer.qt.get(), &QTimer::timeout, [hwnd, id] { Fire(hwnd, id); });
  }
  if (timer.resting) {
    timer.resting = false;
    --State().resting;
  }
  timer.proc = proc;
  timer.restsWhenIdle = restsWhenIdle;
  timer.quietLimit = std::max<UINT>(quietLimit, 1);
  timer.quiet = 0;
  // One below the count: the first period end ticks whatever the user did.
  timer.inputSeen = State().inputCount - 1;
  timer.qt->start(static_cast<int>(std::clamp<UINT>(elapse, kMinimumElapse, INT32_MAX)));
  return id;
}

}  // namespace

bool IsUserInputMessage(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) || (message >= WM_MOUSEMOVE && message <= WM_XBUTTONDBLCLK) ||
         (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) || message == WM_IME_CHAR ||
         message == WM_COMMAND || message == WM_SYSCOMMAND;
}

void NoteUserInput() {
  TimerState& state = State();
  ++state.inputCount;
  if (state.resting == 0) return;
  for (auto& [key, timer] : state.timers) Wake(timer);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) { return Start(hwnd, id, elapse, proc, false, 1); }

UINT_PTR SetInputTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, UINT quietPeriods) {
  return Start(hwnd, id, elapse, proc, true, quietPeriods);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!IsGuiThread()) return 0;
  auto& timers = Timers();
  auto it = timers.find({hwnd, id});
  if (it == timers.end()) return 0;
  const bool running = LiveSerial(hwnd) == it->second.serial;
  // Called from inside the timer's own signal the toolkit timer must outlive the call.
  it->second.qt->stop();
  it->second.qt.release()->deleteLater();
  Forget(it);
  DropQueuedMessagesIf([&](const MSG& m) { return IsTimerMessage(m, hwnd, id); });
  return running ? 1 : 0;
}

std::vector<TickingTimer> TickingTimers() {
  std::vector<TickingTimer> ticking;
  if (!IsGuiThread()) return ticking;
  for (const auto& [key, timer] : Timers()) {
    if (timer.resting || !timer.qt || !timer.qt->isActive() || LiveSerial(key.first) != timer.serial) continue;
    ticking.push_back({key.first, key.second, static_cast<UINT>(timer.qt->interval())});
  }
  return ticking;
}

}  // namespace platform
