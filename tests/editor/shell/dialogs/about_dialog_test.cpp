// The about box: its texts, and the link's colours by pixels as the mouse comes and goes (also
// when it leaves with no move over the link, which the 200 ms timer notices); a click opens it.
#include "editor/shell/dialogs/about_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "box_font_engine.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/dialogs/shell_dialogs.h"
#include "platform/desktop/cursor_pos.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/sys_color.h"
#include "platform/desktop/url_opener.h"
#include "platform/window/window.h"
#include "platform/paint/window_grab.h"
#include "shown_dialog.h"
#include "test_paths.h"
#include "tests/platform/recording_window.h"

namespace {

namespace dt = platform::dialog_test;

// Rebuilds a COLORREF from a 32-bit pixel whose bytes lie blue, green, red from x * 4 on; RGB
// takes them in the reverse order, so px[2] is red and px[0] is blue.
COLORREF PixelOf(const platform::Bitmap& bitmap, int x, int y) {
  const uint8_t* px = bitmap.Row(y) + x * 4;
  return RGB(px[2], px[1], px[0]);
}

// What the link shows: its background at the left edge (the text starts at x = 2) and how many
// pixels carry each text colour.
struct LinkLook {
  COLORREF background = 0;
  int blue = 0;
  int darkRed = 0;
};

// Paints any pending update before the grab, so the pixels show the colours after the message just
// sent; if the grab fails, the returned look is all zero and every comparison below fails.
LinkLook Look(HWND link) {
  platform::UpdateWindow(link);
  LinkLook look;
  const auto shown = platform::GrabClientArea(link);
  if (!shown) return look;
  // The bottom-left pixel lies left of where the text starts, so it holds only the background,
  // whatever the text is.
  look.background = PixelOf(*shown, 0, shown->Height() - 1);
  for (int y = 0; y < shown->Height(); ++y) {
    for (int x = 0; x < shown->Width(); ++x) {
      const COLORREF c = PixelOf(*shown, x, y);
      // Only pixels exactly equal to a colour are counted, so smoothed glyph edges in blended
      // shades count for neither colour.
      look.blue += c == CHyperlinkStatic::kLinkColor;
      look.darkRed += c == CHyperlinkStatic::kHoverColor;
    }
  }
  return look;
}

// x and y are cast to unsigned before packing, so -3 lands in the low word as 0xFFFD, which a
// handler reading that word as a signed 16-bit value gets back as -3, outside the client area.
LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

// The lambda runs once the dialog is shown: it reads the four texts, saves a picture and clicks
// OK, which is what lets DoModal below return.
TEST(AboutDialog, ShowsTheVersionTheExecutablesTimeAndTheTeamsTexts) {
  InstallShellDialogs();
  std::string version, modified, info, link;
  ShownDialog shown([&](HWND d) {
    EXPECT_EQ(dt::TemplateOf(d), "115");
    version = dt::Query(d, CAboutDialog::kVersion)->text;
    modified = dt::Query(d, CAboutDialog::kLastModified)->text;
    info = dt::Query(d, CAboutDialog::kInfo)->text;
    link = dt::Query(d, CAboutDialog::kLink)->text;
    platform_test::PumpTranslated();
    dt::SaveImage(d, (TestBinaryDir() + "/about_dialog.png").c_str());
    dt::Click(d, IDOK);
  });
  CAboutDialog dialog;
  dialog.DoModal(nullptr, nullptr);
  DWORD ms = 0, ls = 0;
  ReadVersionResource(nullptr, 0, &ms, &ls);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Ver. %d.%d.%d.%d (V 1200)", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
  EXPECT_EQ(version, expected);
  // Only the shape of the date and time is checked, because the executable's time differs from
  // build to build.
  EXPECT_TRUE(std::regex_match(modified, std::regex(R"(Last Modified: \d{4}/\d{1,2}/\d{1,2} \d\d:\d\d:\d\d)")))
      << modified;
  EXPECT_FALSE(info.empty());
  EXPECT_EQ(link, CAboutDialog::HelpFileAddress());
  EXPECT_TRUE(link.starts_with("file:///")) << link;
}

// The URL opener hook is replaced so that the click records the address instead of opening it; the
// previous hook is put back after DoModal.
TEST(HyperlinkStatic, ColoursFollowTheMouseAndAClickOpensTheText) {
  BoxFontScope fonts;
  std::string opened;
  const platform::UrlOpenerHook previous = platform::SetUrlOpenerHook([&](const std::string& url) {
    opened = url;
    return true;
  });
  LinkLook plain, hovered, left, leftByTimer;
  bool hoveredFlag = false;
  CAboutDialog dialog;
  ShownDialog shown([&](HWND d) {
    const HWND link = dialog.m_cUrlWnd.GetHwnd();
    ASSERT_NE(link, nullptr);
    // The link already holds the dialog's control, so a second Attach on it is refused.
    EXPECT_FALSE(dialog.m_cUrlWnd.Attach(platform::GetDlgItem(d, CAboutDialog::kLink)));
    // The link takes its control's place once the dialog's loop runs.
    platform_test::PumpTranslated();
    plain = Look(link);
    platform::SendMessage(link, WM_MOUSEMOVE, 0, Point(4, 4));
    hovered = Look(link);
    dt::SaveImage(d, (TestBinaryDir() + "/about_dialog_hovered_link.png").c_str());
    hoveredFlag = dialog.m_cUrlWnd.IsHovered();
    // A move to x = -3 is left of the link, so the link must count it as the mouse leaving.
    platform::SendMessage(link, WM_MOUSEMOVE, 0, Point(-3, 4));
    left = Look(link);
    // Back over it, then the mouse is elsewhere without a move that reaches the link.
    platform::SendMessage(link, WM_MOUSEMOVE, 0, Point(4, 4));
    platform::SetCursorClientPos(link, -20, -20);
    // The loop pumps messages for up to two seconds, giving the 200 ms timer time to notice that
    // the cursor is gone and clear the hover.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (dialog.m_cUrlWnd.IsHovered() && std::chrono::steady_clock::now() < end) {
      platform_test::PumpTranslated();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    leftByTimer = Look(link);
    // A left button press on the link opens its text through the hook set above, which stores it
    // in opened.
    platform::SendMessage(link, WM_LBUTTONDOWN, MK_LBUTTON, Point(4, 4));
    dt::Click(d, IDOK);
  });
  dialog.DoModal(nullptr, nullptr);
  platform::SetUrlOpenerHook(previous);

  const COLORREF face = platform::GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(plain.background, face);
  EXPECT_GT(plain.blue, 0);
  EXPECT_EQ(plain.darkRed, 0);
  EXPECT_TRUE(hoveredFlag);
  EXPECT_EQ(hovered.background, CHyperlinkStatic::kHoverBackground);
  EXPECT_GT(hovered.darkRed, 0);
  EXPECT_EQ(hovered.blue, 0);
  EXPECT_EQ(left.background, face);
  // After leaving, the blue count must equal the first look's, so the text is drawn again in full
  // in the link colour.
  EXPECT_EQ(left.blue, plain.blue);
  EXPECT_EQ(leftByTimer.background, face);
  EXPECT_EQ(leftByTimer.darkRed, 0);
  EXPECT_EQ(leftByTimer.blue, plain.blue);
  EXPECT_EQ(opened, CAboutDialog::HelpFileAddress());
}

// A null window is refused and leaves the link with no window.
TEST(HyperlinkStatic, AttachRefusesAWindowThatIsNotThere) {
  CHyperlinkStatic link;
  EXPECT_FALSE(link.Attach(nullptr));
  EXPECT_EQ(link.GetHwnd(), nullptr);
}

}  // namespace
