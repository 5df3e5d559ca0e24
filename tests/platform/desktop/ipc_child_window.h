// The other process of the ipc tests: it makes its window, reports the window's ipc id on
// descriptor 3 and serves requests until its standard input closes; and the pump both sides use.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/prctl.h>

#include "child_copy.h"
#include "platform/desktop/ipc.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

namespace ipc_test {

inline void Pump() {
  MSG msg;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
}

// A window of the class, which is registered with the procedure the first time it is asked for.
inline HWND MakeWindowOfClass(const char* className, WNDPROC proc) {
  static std::set<std::string> registered;
  if (!registered.count(className)) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className;
    if (platform::RegisterClassEx(&wc) == 0) return nullptr;
    registered.insert(className);
  }
  return platform::CreateWindowEx(0, className, "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// make: the window, made once the toolkit is there (prepare: anything to do to it before it is
// registered).
template <typename MakeWindow, typename Prepare>
void ServeWindowUntilInputCloses(std::string_view className, MakeWindow make, Prepare prepare) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  platform::EnsureGuiApp();
  HWND hwnd = make();
  prepare(hwnd);
  Pump();
  dprintf(3, "%u\n", platform::ipc::RegisterWindow(hwnd, className));
  for (;;) {
    Pump();
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 2) > 0) break;
  }
}

// The id of the window the copy reports first (as ServeWindowUntilInputCloses does); 0 when it
// reports none.
inline platform::ipc::WindowId ReportedWindowId(ChildCopy& child) {
  return static_cast<platform::ipc::WindowId>(std::strtoul(child.ReadLine().c_str(), nullptr, 10));
}

}  // namespace ipc_test
