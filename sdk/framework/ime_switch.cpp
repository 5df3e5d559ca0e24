/*
 * Turns the window's input method on or off, calling the platform only when the stored state
 * changes.
 */
#include "sdk/framework/ime_switch.h"

#include <atomic>
#include <cstdint>

#include "platform/input/input_method.h"
#include "sdk/framework/window_application.h"

namespace {

// 0 not set yet, 1 enabled, 2 disabled.
std::atomic<int32_t> imeState{0};

}  // namespace

void EnableIME() {
  // exchange tests and stores in one step, so threads calling at once make a single platform call.
  if (imeState.exchange(1) != 1) platform::EnableInputMethod(GetAppWindowHandle(), true);
}

void DisableIME() {
  if (imeState.exchange(2) != 2) platform::EnableInputMethod(GetAppWindowHandle(), false);
}
