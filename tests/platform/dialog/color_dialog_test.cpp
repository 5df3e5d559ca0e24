/*
 * Tests ChooseColorDialog through the hook SetColorChooserHook installs in place of a real
 * chooser. The hook sees the owner, the starting colour and the 16 custom colours. It writes the
 * chosen colour and may edit the custom colours, and its return value says whether a colour was
 * chosen. The custom colours come back to the caller's array whether or not a colour is chosen,
 * but the colour itself changes only on a choice. A null colour or a null array skips the hook,
 * and with no hook the call fails and writes a message to stderr.
 */
#include "platform/dialog/color_dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

class ColorDialogTest : public testing::Test {
 protected:
  // Clearing the hook after each test means a test that sets none meets the path with no hook at
  // all.
  void TearDown() override { SetColorChooserHook(nullptr); }
  // Zeroed for each test and handed to ChooseColorDialog; what the hook does to its CustomColors
  // shows up here afterwards.
  COLORREF custom[16] = {};
};

TEST_F(ColorDialogTest, AChoiceGivesTheColourAndTheCustomColoursAsTheUserLeftThem) {
  // Each slot gets its own value from its index. Slot 6, for example, is RGB(6, 12, 18), which the
  // last check uses to show that a slot the hook did not touch keeps its value.
  for (int i = 0; i < 16; ++i) custom[i] = RGB(i, 2 * i, 3 * i);
  HWND owner = reinterpret_cast<HWND>(0x1234);
  SetColorChooserHook([&](const ColorChooserRequest& request, COLORREF& chosen, CustomColors& colors) {
    EXPECT_EQ(request.owner, owner);
    EXPECT_EQ(request.color, RGB(10, 20, 30));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(colors[static_cast<size_t>(i)], RGB(i, 2 * i, 3 * i));
    colors[5] = RGB(255, 0, 128);
    chosen = RGB(1, 2, 3);
    return true;
  });
  COLORREF color = RGB(10, 20, 30);
  EXPECT_TRUE(ChooseColorDialog(owner, &color, custom));
  EXPECT_EQ(color, RGB(1, 2, 3));
  EXPECT_EQ(custom[5], RGB(255, 0, 128));
  EXPECT_EQ(custom[6], RGB(6, 12, 18));
}

TEST_F(ColorDialogTest, CancelKeepsTheColourButTheCustomColoursComeBack) {
  SetColorChooserHook([](const ColorChooserRequest&, COLORREF& chosen, CustomColors& colors) {
    colors[0] = RGB(9, 9, 9);
    chosen = RGB(7, 7, 7);  // not taken: nothing was chosen
    return false;
  });
  COLORREF color = RGB(40, 50, 60);
  EXPECT_FALSE(ChooseColorDialog(nullptr, &color, custom));
  EXPECT_EQ(color, RGB(40, 50, 60));
  EXPECT_EQ(custom[0], RGB(9, 9, 9));
}

TEST_F(ColorDialogTest, TheTopByteIsNoColourGoingInOrOut) {
  SetColorChooserHook([](const ColorChooserRequest& request, COLORREF& chosen, CustomColors&) {
    EXPECT_EQ(request.color, 0x00ABCDEFu);
    chosen = 0xFF112233;
    return true;
  });
  // The top byte is dropped both ways: 0x7FABCDEF reaches the hook as 0x00ABCDEF, and the hook's
  // 0xFF112233 comes back as 0x00112233.
  COLORREF color = 0x7FABCDEF;
  EXPECT_TRUE(ChooseColorDialog(nullptr, &color, custom));
  EXPECT_EQ(color, 0x00112233u);
}

TEST_F(ColorDialogTest, NothingIsAskedWithoutAColourOrCustomColours) {
  bool asked = false;
  SetColorChooserHook([&](const ColorChooserRequest&, COLORREF&, CustomColors&) { return asked = true; });
  COLORREF color = 0;
  EXPECT_FALSE(ChooseColorDialog(nullptr, nullptr, custom));
  EXPECT_FALSE(ChooseColorDialog(nullptr, &color, nullptr));
  EXPECT_FALSE(asked);
}

TEST_F(ColorDialogTest, WithoutAHookOrAScreenNothingIsChosen) {
  // There is no hook here, so the call goes down the failing path, and its stderr message must
  // name the colour chooser.
  testing::internal::CaptureStderr();
  COLORREF color = RGB(1, 1, 1);
  EXPECT_FALSE(ChooseColorDialog(nullptr, &color, custom));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(color, RGB(1, 1, 1));
  EXPECT_NE(said.find("colour chooser"), std::string::npos);
}

}  // namespace
