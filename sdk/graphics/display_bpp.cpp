/*
 * Reports the display's colour depth: the exclusive-mode depth of the shared mode-switch object
 * when set and nonzero, else the desktop's, cached after measuring.
 */
#include "sdk/graphics/display_bpp.h"

#include "platform/core/clock.h"
#include "platform/desktop/desktop.h"
#include "sdk/graphics/direct_draw_base.h"

namespace {

// -1 means not yet measured; a zero reading is retried once after one second.
int cachedBpp = -1;

int MeasureBpp() {
  if (const platform::DisplayModeSwitch* modes = CDirectDrawBase::Object()) {
    const platform::EmulatedDisplayMode& mode = modes->Mode();
    if (mode.exclusive && mode.depth != 0) return mode.depth;
  }
  return platform::DesktopBitsPerPixel();
}

}  // namespace

int GetDisplayBpp() {
  if (cachedBpp == -1) GetDesktopBpp();
  return cachedBpp;
}

void GetDesktopBpp() {
  cachedBpp = MeasureBpp();
  if (cachedBpp == 0) {
    platform::SleepMs(1000);
    cachedBpp = MeasureBpp();
  }
}
