// Delivers every message waiting in the calling thread's queue: what a window's test does between
// the input it posts and the answer it checks.
#pragma once

#include "platform/window/window.h"

inline void Pump() {
  MSG msg;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
}
