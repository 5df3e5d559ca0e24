// The desktop's lines per wheel notch.
#include "platform/input/wheel_scroll.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "platform/window/gui_app.h"

namespace {

TEST(WheelScrollTest, TheDesktopsSettingFollowsItsChanges) {
  platform::EnsureGuiApp();
  QStyleHints* hints = QGuiApplication::styleHints();
  const int before = hints->wheelScrollLines();
  // The new hint shows in WheelScrollLines at once, so the value is read when asked rather than
  // kept.
  hints->setWheelScrollLines(11);
  EXPECT_EQ(platform::WheelScrollLines(), 11);
  hints->setWheelScrollLines(before);
  EXPECT_EQ(platform::WheelScrollLines(), before);
}

TEST(WheelScrollTest, NoneOffTheGuiThread) {
  platform::EnsureGuiApp();
  // It starts as 0, not nullopt, so only an empty result from the call itself can pass.
  std::optional<int> lines = 0;
  std::thread([&] { lines = platform::WheelScrollLines(); }).join();
  EXPECT_EQ(lines, std::nullopt);
}

}  // namespace
