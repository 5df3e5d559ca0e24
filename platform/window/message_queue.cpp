// The GUI thread's message queue. Input that the toolkit delivers is appended by the window's event
// handlers; posted messages travel as toolkit events (so that posting from any thread wakes a
// waiting pump) and join the queue when the toolkit delivers them.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/unseen_sync.h"
#include "platform/window/gui_app.h"
#include "platform/window/ime_composition.h"
#include "platform/window/key_text.h"
#include "platform/window/modifier_keys.h"
#include "platform/core/ready_pipe.h"
#include "platform/window/timer.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

QEvent::Type PostedType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QEvent::Type CallType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// What any thread hands the GUI thread. The GUI thread reads one only after the toolkit's queue
// brought it, which the thread sanitizer is told of (see unseen_sync.h).
class HandedEvent : public QEvent {
 public:
  explicit HandedEvent(Type type) : QEvent(type) {}
  ~HandedEvent() override { unseen_sync::Acquire(this); }
  HandedEvent(const HandedEvent&) = delete;
  HandedEvent& operator=(const HandedEvent&) = delete;
};

class PostedEvent final : public HandedEvent {
 public:
  PostedEvent(const MSG& msg, uint64_t serial, bool quit)
      : HandedEvent(PostedType()), msg(msg), serial(serial), quit(quit) {}
  MSG msg;
  uint64_t serial;  // of the window it was posted to: a later window at the same address is another
  bool quit;
};

class CallEvent final : public HandedEvent {
 public:
  explicit CallEvent(std::function<void()> fn) : HandedEvent(CallType()), fn(std::move(fn)) {}
  std::function<void()> fn;
};

// A key's message keeps the modifiers heard with the key, and a key-down the text it typed, for
// whoever processes it later.
struct Queued {
  MSG msg;
  std::optional<ModifierKeys> modifiers;
  std::string keyText;
};

// Touched on the GUI thread only.
struct QueueState {
  std::deque<Queued> messages;
  bool quit = false;
  int exitCode = 0;
};

QueueState& Queue() {
  static QueueState queue;
  return queue;
}

void SetQuit(int exitCode) {
  Queue().quit = true;
  Queue().exitCode = exitCode;
}

// The serial a message to the handle carries: a window's own, or for a control its window's (GUI
// thread only).
uint64_t PostSerial(HWND hwnd) {
  const uint64_t serial = LiveSerial(hwnd);
  if (serial != 0 || !IsChildHandle(hwnd) || !IsGuiThread()) return serial;
  Window* top = TopWindowFromHandle(hwnd);
  return top ? LiveSerial(top) : 0;
}

class Receiver final : public QObject {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == CallType()) {
      unseen_sync::Acquire(event);
      static_cast<CallEvent*>(event)->fn();
      return true;
    }
    if (event->type() != PostedType()) return QObject::event(event);
    unseen_sync::Acquire(event);
    auto* posted = static_cast<PostedEvent*>(event);
    if (posted->quit) {
      SetQuit(static_cast<int>(posted->msg.wParam));
    } else if (!posted->msg.hwnd || PostSerial(posted->msg.hwnd) == posted->serial) {
      QueueMessage(posted->msg);
    }
    return true;
  }
};

// The object that posted messages are addressed to; lives on the GUI thread. Null before the
// toolkit's application exists.
Receiver* TheReceiver() {
  static std::mutex mutex;
  static Receiver* receiver = nullptr;  // lives as long as the process
  std::lock_guard lock(mutex);
  if (!receiver) {
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    receiver = new Receiver;
    receiver->moveToThread(app->thread());
  }
  return receiver;
}

// Which kinds of message a PeekMessage looks at.
struct Kinds {
  bool input = true;
  bool other = true;
};

Kinds KindsOf(UINT removeFlags) {
  constexpr UINT kOther = PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE;
  if ((removeFlags & (PM_QS_INPUT | kOther)) == 0) return {};
  return {(removeFlags & PM_QS_INPUT) != 0, (removeFlags & kOther) != 0};
}

bool Matches(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax, Kinds kinds = {}) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (!(IsUserInputMessage(m.message) ? kinds.input : kinds.other)) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return m.message >= filterMin && m.message <= filterMax;
}

// The first matching message.
bool Take(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, Kinds kinds = {}) {
  auto& q = Queue();
  for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
    if (!Matches(it->msg, hwnd, filterMin, filterMax, kinds)) continue;
    *msg = it->msg;
    if (remove) {
      HandOutMessageModifiers(it->modifiers);
      HandOutKeyText(it->msg, std::move(it->keyText));
      q.messages.erase(it);
    }
    return true;
  }
  return false;
}

// WM_QUIT, once PostQuitMessage has asked for it.
bool TakeQuit(MSG* msg, bool remove) {
  auto& q = Queue();
  if (!q.quit) return false;
  *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0};
  if (remove) {
    q.quit = false;
    HandOutMessageModifiers(std::nullopt);
  }
  return true;
}

// Nothing of what was handed out waits any more: the modifiers recorded with it are history.
void NothingToTake() {
  if (Queue().messages.empty()) QueueFoundEmpty();
  MarkInputIdle();
}

// The toolkit owns the event once posted.
void Post(Receiver* receiver, std::unique_ptr<HandedEvent> event) {
  unseen_sync::Release(event.get());
  QCoreApplication::postEvent(receiver, event.release());
}

void ProcessToolkitEvents(QEventLoop::ProcessEventsFlags flags) {
  QCoreApplication::processEvents(flags);
  // The toolkit deletes what was let go of outside its own event handlers only when an event loop
  // of its own returns, and the program runs none: without this the menus of every rebuilt bar
  // stayed for the whole session (and were looked at again on every pump).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FlushPendingDeletes();
}

}  // namespace

void QueueMessage(const MSG& msg, std::optional<ModifierKeys> modifiers, std::string keyText) {
  Queue().messages.push_back({msg, modifiers, std::move(keyText)});
  if (IsUserInputMessage(msg.message)) NoteUserInput();
}

void QueueMessageFirst(const MSG& msg, std::optional<ModifierKeys> modifiers) {
  Queue().messages.push_front({msg, modifiers, {}});
}

void DropQueuedMessages(HWND hwnd) {
  DropQueuedMessagesIf([hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

bool IsMessageQueued(const std::function<bool(const MSG&)>& match) {
  const auto& messages = Queue().messages;
  return std::any_of(messages.begin(), messages.end(), [&](const Queued& q) { return match(q.msg); });
}

void DropQueuedMessagesIf(const std::function<bool(const MSG&)>& match) {
  std::erase_if(Queue().messages, [&](const Queued& q) { return match(q.msg); });
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  uint64_t serial = hwnd ? PostSerial(hwnd) : 0;
  if (hwnd && serial == 0) return 0;
  Receiver* receiver = TheReceiver();
  if (!receiver) return 0;
  Post(receiver, std::make_unique<PostedEvent>(MSG{hwnd, message, wParam, lParam}, serial, false));
  return 1;
}

void PostQuitMessage(int exitCode) {
  if (IsGuiThread()) {
    SetQuit(exitCode);
  } else if (Receiver* receiver = TheReceiver()) {
    Post(receiver, std::make_unique<PostedEvent>(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0}, 0, true));
  }
}

bool PostCallToGuiThread(std::function<void()> fn) {
  Receiver* receiver = TheReceiver();
  if (!receiver) return false;
  Post(receiver, std::make_unique<CallEvent>(std::move(fn)));
  return true;
}

std::optional<int> PendingQuitCode() {
  if (!IsGuiThread() || !Queue().quit) return std::nullopt;
  return Queue().exitCode;
}

// The quit message comes only when nothing else is waiting, toolkit events included.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg || !IsGuiThread()) return -1;
  for (;;) {
    if (Take(msg, hwnd, filterMin, filterMax, true)) return 1;
    ProcessToolkitEvents(QEventLoop::AllEvents);
    if (Take(msg, hwnd, filterMin, filterMax, true)) return 1;
    if (TakeQuit(msg, true)) return 0;
    NothingToTake();
    ProcessToolkitEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg || !IsGuiThread()) return 0;
  bool remove = (removeFlags & PM_REMOVE) != 0;
  const Kinds kinds = KindsOf(removeFlags);
  if (Take(msg, hwnd, filterMin, filterMax, remove, kinds)) return 1;
  ProcessToolkitEvents(QEventLoop::AllEvents);
  if (Take(msg, hwnd, filterMin, filterMax, remove, kinds)) return 1;
  if (kinds.other && TakeQuit(msg, remove)) return 1;
  NothingToTake();
  return 0;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  Window* window = WindowFromHandle(msg->hwnd);
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // A timer with a procedure of its own: the procedure takes it instead of the window.
    if (!window) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, NowMs());
    return 0;
  }
  if (window && msg->message == WM_IME_COMPOSITION) return DispatchComposition(*window, *msg);
  if (window) return window->send(msg->message, msg->wParam, msg->lParam);
  ChildWindow* child = ChildFromHandle(msg->hwnd);
  return child ? child->send(msg->message, msg->wParam, msg->lParam) : 0;
}

}  // namespace platform
