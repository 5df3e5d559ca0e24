/*
 * Checks the named properties a window keeps. Before each test the fixture makes one window of the
 * recording class on the GUI app, and after the test it destroys that window if it still exists.
 * Each test sets, reads and removes pointers under names on that window. The fields a and b give
 * two distinct addresses to store, and a result is checked by comparing it with those pointers.
 */
#include "platform/window/window_prop.h"

#include <gtest/gtest.h>

#include "platform/window/gui_app.h"
#include "platform/window/window.h"
#include "tests/platform/recording_window.h"

namespace {

using namespace platform;

class WindowPropTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApp();
    hwnd = CreateWindowEx(0, platform_test::RecordingClass(), "props", 0, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                          nullptr);
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override {
    // PropertiesGoWithTheirWindow destroys the window itself, so IsWindow guards against
    // destroying it a second time.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  HWND hwnd = nullptr;
  // Only the addresses of these two ints serve as property values; their contents are never read.
  int a = 1, b = 2;
};

TEST_F(WindowPropTest, AValueIsKeptUnderItsNameUntilRemoved) {
  EXPECT_EQ(GetProp(hwnd, "colours"), nullptr);
  ASSERT_TRUE(SetProp(hwnd, "colours", &a));
  ASSERT_TRUE(SetProp(hwnd, "other", &b));
  EXPECT_EQ(GetProp(hwnd, "colours"), &a);
  EXPECT_EQ(GetProp(hwnd, "Colours"), nullptr) << "names compare as bytes";
  ASSERT_TRUE(SetProp(hwnd, "colours", &b));
  EXPECT_EQ(GetProp(hwnd, "colours"), &b) << "replaced";
  EXPECT_EQ(RemoveProp(hwnd, "colours"), &b);
  EXPECT_EQ(GetProp(hwnd, "colours"), nullptr);
  EXPECT_EQ(RemoveProp(hwnd, "colours"), nullptr) << "already gone";
  EXPECT_EQ(GetProp(hwnd, "other"), &b) << "the other property stays";
}

TEST_F(WindowPropTest, WhatCannotBeAPropertyIsRefused) {
  struct Case {
    const char* name;
    HWND window;
    const char* prop;
    HANDLE value;
  };
  // Every case must be refused by SetProp and leave nothing that GetProp can read with the same
  // arguments. The made-up handle is the address of a field, which names no window.
  const Case cases[] = {
      {"no window", nullptr, "x", &a},
      {"a made-up handle", reinterpret_cast<HWND>(&a), "x", &a},
      {"no name", hwnd, nullptr, &a},
      {"an empty name", hwnd, "", &a},
      {"a null value", hwnd, "x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(SetProp(c.window, c.prop, c.value));
    EXPECT_EQ(GetProp(c.window, c.prop), nullptr);
  }
}

TEST_F(WindowPropTest, PropertiesGoWithTheirWindow) {
  ASSERT_TRUE(SetProp(hwnd, "colours", &a));
  DestroyWindow(hwnd);
  EXPECT_EQ(GetProp(hwnd, "colours"), nullptr);
  EXPECT_EQ(RemoveProp(hwnd, "colours"), nullptr);
}

}  // namespace
