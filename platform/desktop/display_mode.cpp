/*
 * Grants or refuses the cooperative level and the display mode by checking the arguments, then
 * asking one process-wide policy kept in a function-local static. A granted request only changes
 * m_mode; nothing on screen changes. SetDisplayMode needs SetCooperativeLevel to have set the
 * exclusive level first.
 */
#include "platform/desktop/display_mode.h"

#include <utility>

#include "platform/window/window.h"

namespace platform {
namespace {

DisplayModePolicy& Policy() {
  static DisplayModePolicy policy;
  return policy;
}

// An empty policy grants every request; otherwise the policy's answer decides.
bool Granted(const DisplayModeRequest& request) { return !Policy() || Policy()(request); }

}  // namespace

DisplayModePolicy SetDisplayModePolicy(DisplayModePolicy policy) {
  return std::exchange(Policy(), std::move(policy));
}

HRESULT DisplayModeSwitch::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  // Only the exact pair counts as exclusive: DDSCL_EXCLUSIVE alone, or with any other bit, falls
  // to the invalid-parameter check.
  const bool exclusive = flags == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  if (!exclusive && flags != DDSCL_NORMAL) return DDERR_INVALIDPARAMS;
  if (exclusive && !IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
  DisplayModeRequest request;
  request.kind = DisplayModeRequest::Kind::CooperativeLevel;
  request.flags = flags;
  if (!Granted(request)) return DDERR_UNSUPPORTEDMODE;
  // Leaving the exclusive level zeroes width, height and depth; the window handle given is still
  // recorded.
  if (!exclusive) RestoreDisplayMode();
  m_mode.exclusive = exclusive;
  m_mode.window = hwnd;
  return DD_OK;
}

HRESULT DisplayModeSwitch::SetDisplayMode(int width, int height, int depth) {
  if (!m_mode.exclusive) return DDERR_NOEXCLUSIVEMODE;
  const bool sizeOk = width >= 1 && width <= kMaxDisplayModeSide && height >= 1 && height <= kMaxDisplayModeSide;
  const bool depthOk = depth == 8 || depth == 16 || depth == 24 || depth == 32;
  if (!sizeOk || !depthOk) return DDERR_INVALIDPARAMS;
  DisplayModeRequest request;
  request.kind = DisplayModeRequest::Kind::DisplayMode;
  request.width = width;
  request.height = height;
  request.depth = depth;
  if (!Granted(request)) return DDERR_UNSUPPORTEDMODE;
  m_mode.width = width;
  m_mode.height = height;
  m_mode.depth = depth;
  return DD_OK;
}

HRESULT DisplayModeSwitch::RestoreDisplayMode() {
  m_mode.width = m_mode.height = m_mode.depth = 0;
  return DD_OK;
}

}  // namespace platform
