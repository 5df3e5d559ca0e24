// Push buttons outside dialogs: what the parent hears of a click, a grey button's silence, and
// where the label starts with and without BS_LEFT.
#include "platform/dialog/push_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <optional>
#include <vector>

#include "frame_window.h"
#include "platform/window/window_qt.h"

namespace {

using namespace platform;
using platform_test::ClickWidget;
using platform_test::Frame;
using platform_test::FrameFixture;
using platform_test::FrameSeen;
using platform_test::FrameSeenOf;
using platform_test::PumpFrame;

constexpr int kId = 7;

class PushButtonTest : public testing::Test, protected FrameFixture {
 protected:
  HWND Make(DWORD style) {
    return CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | style, 10, 5, 200, 22, frame,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(kId)), nullptr, nullptr);
  }
  static QPushButton* WidgetOf(HWND button) { return qobject_cast<QPushButton*>(ChildFromHandle(button)->widget()); }
  // The leftmost column where the label's ink differs from the button's face, on the middle row.
  static std::optional<int> FirstInkColumn(HWND button) {
    QPushButton* widget = WidgetOf(button);
    const QImage image = widget->grab().toImage();
    const int y = image.height() / 2;
    for (int x = 6; x < image.width() - 8; ++x) {
      for (int dy = -3; dy <= 3; ++dy) {
        // Each row's face colour is read a little inside the right edge, where no label reaches.
        if (image.pixel(x, y + dy) != image.pixel(image.width() - 8, y + dy)) return x;
      }
    }
    return std::nullopt;
  }
};

TEST_F(PushButtonTest, AClickTellsTheParentAndAGreyButtonSaysNothing) {
  const HWND button = Make(0);
  ASSERT_NE(button, nullptr);
  SetWindowText(button, "F1");
  EXPECT_EQ(GetWindowText(button), "F1");
  EXPECT_EQ(WidgetOf(button)->focusPolicy(), Qt::NoFocus);

  Frame().seen.clear();
  ClickWidget(WidgetOf(button), QPoint(5, 5));
  PumpFrame();
  std::vector<FrameSeen> commands = FrameSeenOf(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kId, BN_CLICKED));
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(button));

  EnableWindow(button, 0);
  Frame().seen.clear();
  ClickWidget(WidgetOf(button), QPoint(5, 5));
  PumpFrame();
  EXPECT_TRUE(FrameSeenOf(WM_COMMAND).empty());
}

TEST_F(PushButtonTest, BsLeftStartsTheLabelAtTheLeftEdge) {
  struct Case {
    const char* name;
    DWORD style;
    int minColumn;
    int maxColumn;
  };
  // A short label on a 200-pixel button: centred it starts far from the left edge.
  const Case cases[] = {
      {"left", BS_LEFT, 0, 20},
      {"centred", 0, 60, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND button = Make(c.style);
    ASSERT_NE(button, nullptr);
    SetWindowText(button, "MMMM");
    PumpFrame();
    const std::optional<int> ink = FirstInkColumn(button);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GE(*ink, c.minColumn);
    EXPECT_LE(*ink, c.maxColumn);
    DestroyWindow(button);
  }
}

// A label the button is too narrow for ends in an ellipsis, and the button's tip shows it whole;
// a label that fits has no tip. Either alignment, and again when the button is made wider.
TEST_F(PushButtonTest, ALabelTooLongForTheButtonIsCutWithAnEllipsisAndShownWholeAsItsTip) {
  for (const DWORD style : {DWORD{BS_LEFT}, DWORD{0}}) {
    SCOPED_TRACE(style == BS_LEFT ? "left" : "centred");
    const HWND button = Make(style);
    ASSERT_NE(button, nullptr);
    MoveWindow(button, 10, 5, 48, 22, 1);
    SetWindowText(button, "Next &Bookmark && More");
    PumpFrame();
    EXPECT_EQ(WidgetOf(button)->toolTip(), QStringLiteral("Next Bookmark & More"));
    MoveWindow(button, 10, 5, 400, 22, 1);
    PumpFrame();
    EXPECT_TRUE(WidgetOf(button)->toolTip().isEmpty());
    SetWindowText(button, "F1");
    EXPECT_TRUE(WidgetOf(button)->toolTip().isEmpty());
    DestroyWindow(button);
  }
}

}  // namespace
