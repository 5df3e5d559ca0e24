/*
 * DisplayModeSwitch keeps an emulated display mode made of an exclusive flag, a window, a width, a
 * height and a depth. SetCooperativeLevel decides whether the instance is exclusive, and
 * SetDisplayMode works only at the exclusive fullscreen level, so the level must be set first. A
 * policy installed through the free function SetDisplayModePolicy can veto requests that are
 * otherwise valid, and vetoed requests leave the mode as it was. Each test makes its own hidden
 * window from a class that is registered once.
 */
#include "platform/desktop/display_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/window.h"

namespace {

using namespace platform;

// The static lambda registers the class only on the first call, since registering the same name
// twice would fail. The window has no WS_VISIBLE and stays hidden.
HWND MakeWindow() {
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DisplayModeTestClass";
    return RegisterClassEx(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, "DisplayModeTestClass", "", WS_CAPTION, 0, 0, 64, 48, nullptr, nullptr, nullptr,
                        nullptr);
}

// The policy is set through a free function rather than on an instance. Clearing it to an empty
// one on scope exit keeps it from reaching later tests.
struct PolicyScope {
  explicit PolicyScope(DisplayModePolicy policy) { SetDisplayModePolicy(std::move(policy)); }
  ~PolicyScope() { SetDisplayModePolicy({}); }
};

// Only exactly DDSCL_NORMAL or exactly DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN is accepted, and only
// the normal level may go without a window. A refused call leaves the exclusive flag as it was.
TEST(DisplayModeSwitch, CooperativeLevels) {
  HWND hwnd = MakeWindow();
  ASSERT_NE(hwnd, nullptr);
  DisplayModeSwitch modes;
  const struct {
    HWND window;
    DWORD flags;
    HRESULT result;
  } cases[] = {
      {hwnd, DDSCL_NORMAL, DD_OK},
      {nullptr, DDSCL_NORMAL, DD_OK},
      {hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DD_OK},
      {nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
      {hwnd, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
      {hwnd, DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
      {hwnd, DDSCL_NORMAL | DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
      {hwnd, 0, DDERR_INVALIDPARAMS},
  };
  for (const auto& c : cases) {
    const bool wasExclusive = modes.Mode().exclusive;
    EXPECT_EQ(modes.SetCooperativeLevel(c.window, c.flags), c.result) << c.flags;
    if (c.result == DD_OK) {
      // This holds because only two flag values succeed, so anything other than DDSCL_NORMAL here
      // is the exclusive fullscreen pair.
      EXPECT_EQ(modes.Mode().exclusive, c.flags != DDSCL_NORMAL);
      EXPECT_EQ(modes.Mode().window, c.window);
    } else {
      EXPECT_EQ(modes.Mode().exclusive, wasExclusive);
    }
  }
  DestroyWindow(hwnd);
}

// Before the exclusive level, SetDisplayMode answers DDERR_NOEXCLUSIVEMODE. After it, sides from 1
// to 16384 and depths of 8, 16, 24 or 32 are accepted, while 0, negative, 16385 and 15 are
// refused.
TEST(DisplayModeSwitch, ModesOfSaneSizeAndDepthAtTheExclusiveLevel) {
  HWND hwnd = MakeWindow();
  DisplayModeSwitch modes;
  EXPECT_EQ(modes.SetDisplayMode(640, 480, 32), DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(modes.SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  const struct {
    int width, height, depth;
    HRESULT result;
  } cases[] = {
      {640, 480, 8, DD_OK},         {640, 480, 16, DD_OK},       {1, 1, 24, DD_OK},
      {16384, 16384, 32, DD_OK},    {0, 480, 32, DDERR_INVALIDPARAMS}, {640, 0, 32, DDERR_INVALIDPARAMS},
      {16385, 480, 32, DDERR_INVALIDPARAMS}, {640, 16385, 32, DDERR_INVALIDPARAMS},
      {-640, 480, 32, DDERR_INVALIDPARAMS},  {640, 480, 15, DDERR_INVALIDPARAMS},
      {640, 480, 0, DDERR_INVALIDPARAMS},    {640, 480, 64, DDERR_INVALIDPARAMS},
  };
  for (const auto& c : cases) {
    // A copy is taken so the comparison after the call still sees the mode from before it.
    const EmulatedDisplayMode before = modes.Mode();
    EXPECT_EQ(modes.SetDisplayMode(c.width, c.height, c.depth), c.result)
        << c.width << "x" << c.height << "x" << c.depth;
    const EmulatedDisplayMode& after = modes.Mode();
    const EmulatedDisplayMode& expected =
        c.result == DD_OK ? EmulatedDisplayMode{true, hwnd, c.width, c.height, c.depth} : before;
    EXPECT_EQ(after.width, expected.width);
    EXPECT_EQ(after.height, expected.height);
    EXPECT_EQ(after.depth, expected.depth);
  }
  // Leaving the exclusive level gives the desktop its mode back.
  ASSERT_EQ(modes.SetCooperativeLevel(hwnd, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(modes.Mode().depth, 0);
  EXPECT_EQ(modes.Mode().width, 0);
  DestroyWindow(hwnd);
}

// Requests that pass validation go to the policy, and it can refuse both mode changes and level
// changes. A refusal returns DDERR_UNSUPPORTEDMODE and changes nothing. The zero-width request is
// rejected before the policy is asked, which is why only three requests are recorded.
TEST(DisplayModeSwitch, APolicyRefusesWhatItNamesAndNothingChanges) {
  HWND hwnd = MakeWindow();
  DisplayModeSwitch modes;
  ASSERT_EQ(modes.SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(modes.SetDisplayMode(800, 600, 32), DD_OK);
  std::vector<DisplayModeRequest> asked;
  PolicyScope scope([&](const DisplayModeRequest& r) {
    asked.push_back(r);
    // Returning false refuses the request: here that means any 16-bit mode and any drop back to
    // the normal level.
    return !(r.kind == DisplayModeRequest::Kind::DisplayMode && r.depth == 16) &&
           !(r.kind == DisplayModeRequest::Kind::CooperativeLevel && r.flags == DDSCL_NORMAL);
  });
  EXPECT_EQ(modes.SetDisplayMode(800, 600, 16), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(modes.Mode().depth, 32);
  EXPECT_EQ(modes.SetCooperativeLevel(hwnd, DDSCL_NORMAL), DDERR_UNSUPPORTEDMODE);
  EXPECT_TRUE(modes.Mode().exclusive);
  EXPECT_EQ(modes.SetDisplayMode(1024, 768, 24), DD_OK);
  // Invalid requests are refused before the policy is asked.
  EXPECT_EQ(modes.SetDisplayMode(0, 768, 24), DDERR_INVALIDPARAMS);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].depth, 16);
  EXPECT_EQ(asked[1].flags, DDSCL_NORMAL);
  EXPECT_EQ(asked[2].width, 1024);
  EXPECT_EQ(modes.RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(modes.Mode().depth, 0);
  DestroyWindow(hwnd);
}

}  // namespace
