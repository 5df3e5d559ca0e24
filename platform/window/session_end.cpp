/*
 * Ends the session for the registered top-level windows when the session manager asks or a quit
 * signal arrives. An agent parented to the application object is made at the first registration
 * and holds guarded pointers to the windows. EndSession sends WM_QUERYENDSESSION to each live
 * window in registration order until one refuses. It then sends WM_ENDSESSION with the outcome to
 * each window that was asked, and destroys all of them only if every one agreed.
 */
#include "platform/window/session_end.h"

#include <QGuiApplication>
#include <QPointer>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif
#include <vector>

#include "platform/window/gui_app.h"
#include "platform/core/quit_signal.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// What the session's end needs to know, kept by the application object so that it goes with it.
class SessionEndAgent final : public QObject {
 public:
  explicit SessionEndAgent(QCoreApplication& app) : QObject(&app) {
#ifndef QT_NO_SESSIONMANAGER
    if (auto* gui = qobject_cast<QGuiApplication*>(&app)) {
      QObject::connect(gui, &QGuiApplication::commitDataRequest, this, [](QSessionManager& manager) {
        // Asked first: a window may put a question to the user before it agrees.
        const bool mayAsk = manager.allowsInteraction();
        // Cancelling is done only where the manager allows interaction.
        if (!EndSession() && mayAsk) manager.cancel();
      });
    }
#endif
    InstallQuitSignals();
    SetQuitSignalCallback([] { EndSession(); });
  }

  // Guarded pointers read null once a window is destroyed, so stale entries are skipped.
  std::vector<QPointer<Window>> windows;
  bool answering = false;
};

SessionEndAgent* Agent(bool make) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  const std::vector<SessionEndAgent*> agents = ChildrenOfType<SessionEndAgent>(*app);
  if (!agents.empty()) return agents.front();
  return make ? new SessionEndAgent(*app) : nullptr;  // owned by the application
}

bool Alive(const QPointer<Window>& window) { return window && IsWindow(window.data()); }

}  // namespace

bool SetSessionEndWindow(HWND hwnd, bool registered) {
  if (!IsGuiThread()) return false;
  Window* window = WindowFromHandle(hwnd);
  // A window embedded in another cannot register.
  if (registered && (!window || window->embeddingWindow())) return false;
  SessionEndAgent* agent = Agent(registered);
  // Unregistering when no agent exists yet has nothing to remove, so it succeeds.
  if (!agent) return !registered;
  auto& windows = agent->windows;
  // Drops dead entries and any earlier entry for this window, so each window is listed once and
  // registering again moves it to the end.
  std::erase_if(windows, [window](const QPointer<Window>& w) { return !Alive(w) || w.data() == window; });
  if (registered) windows.emplace_back(window);
  return true;
}

bool EndSession() {
  if (!IsGuiThread()) return false;
  SessionEndAgent* agent = Agent(false);
  if (!agent) return true;
  // A second EndSession started from inside one of the messages fails at once instead of asking
  // again.
  if (agent->answering) return false;
  agent->answering = true;
  // A snapshot, so registrations changed while messages are being handled do not disturb the loops
  // below.
  std::vector<QPointer<Window>> windows;
  for (const auto& w : agent->windows) {
    if (Alive(w)) windows.push_back(w);
  }
  bool agreed = true;
  size_t asked = 0;
  // Example: with three windows where the second refuses, asked ends at 2, and the third is
  // neither asked nor told.
  for (; asked < windows.size() && agreed; ++asked) {
    if (Alive(windows[asked])) agreed = SendMessage(windows[asked].data(), WM_QUERYENDSESSION, 0, 0) != 0;
  }
  for (size_t i = 0; i < asked; ++i) {
    if (Alive(windows[i])) SendMessage(windows[i].data(), WM_ENDSESSION, agreed ? 1 : 0, 0);
  }
  if (agreed) {
    for (const auto& w : windows) {
      if (Alive(w)) DestroyWindow(w.data());
    }
  }
  agent->answering = false;
  return agreed;
}

}  // namespace platform
