// Pop-up menus through the hook that takes the user's place, and the URL opener's seam.
#include "platform/dialog/popup_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <memory>
#include <tuple>

#include <string>
#include <vector>

#include "platform/text/sjis_literal.h"
#include "platform/desktop/url_opener.h"
#include "platform/window/menu.h"
#include "tests/platform/png_fixture.h"
#include "platform/window/window_qt.h"
#include "tests/platform/recording_window.h"

namespace {

using namespace platform;
using platform_test::ChildWindowFixture;
using platform_test::PumpTranslated;
using platform_test::Seen;

// 10 "&Copy", 11 grey "&Paste", a sub-menu with 12 "切り取り(&T)", a separator.
struct TestMenu {
  // The sub-menu is attached by passing its handle as the item id with MF_POPUP. The separator
  // carries id 0 and no text.
  TestMenu() {
    menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 10, "&Copy");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 11, "&Paste");
    AppendMenu(sub, MF_STRING, 12, "切り取り(&T)"_sj);
    AppendMenu(menu, MF_POPUP, reinterpret_cast<uintptr_t>(sub), "&More");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  }
  ~TestMenu() { DestroyMenu(menu); }
  HMENU menu;
};

// The child window records the messages it receives. TearDown removes the hook, so no later test
// gets a canned answer.
class PopupMenuTest : public testing::Test {
 protected:
  void TearDown() override { SetPopupMenuHook({}); }
  ChildWindowFixture windows;
  TestMenu menus;
};

// The hook returns the id the user picks, or 0 for a dismissal. With TPM_RETURNCMD that id is
// returned. Without it, the call returns 1 and posts WM_COMMAND with the id as wParam. A grey item
// or an unknown id counts as no choice: the call returns 0 and posts nothing.
TEST_F(PopupMenuTest, ChoicesAreReturnedOrPosted) {
  struct Case {
    const char* name;
    UINT answer;
    UINT flags;
    BOOL result;
    std::vector<WPARAM> posted;  // WM_COMMAND wParams the window receives
  };
  const Case cases[] = {
      {"chosen, returned", 10, TPM_RETURNCMD, 10, {}},
      {"chosen in a sub-menu, returned", 12, TPM_RETURNCMD | TPM_RIGHTBUTTON, 12, {}},
      {"chosen, posted", 10, 0, 1, {10}},
      {"dismissed", 0, TPM_RETURNCMD, 0, {}},
      {"dismissed, nothing posted", 0, 0, 0, {}},
      {"a grey item cannot be chosen", 11, TPM_RETURNCMD, 0, {}},
      {"an id the menu lacks", 99, 0, 0, {}},
  };
  for (const Case& c : cases) {
    POINT asked{};
    std::string firstText;
    // The hook also gets the requested screen point and the menu itself, whose first item is read
    // to check that the right menu arrived.
    SetPopupMenuHook([&](HMENU m, POINT at) {
      asked = at;
      MenuItemInfo first;
      GetMenuItemInfoAt(m, 0, first);
      firstText = first.text;
      return c.answer;
    });
    EXPECT_EQ(TrackPopupMenu(menus.menu, c.flags, 300, 200, 0, windows.child, nullptr), c.result) << c.name;
    EXPECT_EQ(asked.x, 300) << c.name;
    EXPECT_EQ(asked.y, 200) << c.name;
    EXPECT_EQ(firstText, "&Copy") << c.name;
    // Posted commands arrive only once the queue is pumped. Clearing the record afterwards lets
    // each case start from nothing.
    PumpTranslated();
    std::vector<WPARAM> posted;
    for (const Seen& s : platform_test::SeenBy(windows.child, [](UINT m) { return m == WM_COMMAND; })) {
      posted.push_back(s.wParam);
    }
    EXPECT_EQ(posted, c.posted) << c.name;
    platform_test::SeenMessages().clear();
  }
}

// A null menu or a null owner returns 0 before the hook is consulted, so asked stays 0.
TEST_F(PopupMenuTest, RefusesWhatIsNotThere) {
  int asked = 0;
  SetPopupMenuHook([&](HMENU, POINT) {
    ++asked;
    return 10u;
  });
  EXPECT_EQ(TrackPopupMenu(nullptr, TPM_RETURNCMD, 0, 0, 0, windows.child, nullptr), 0);
  EXPECT_EQ(TrackPopupMenu(menus.menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(asked, 0);
}

// What a person would see: the items with their ids, and choosing one posts nothing by itself
// (TrackPopupMenu does as its flags say).
TEST_F(PopupMenuTest, TheShownMenuCarriesIdsAndPostsNothing) {
  // Separators and sub-menu entries are skipped, leaving ids 10 and 11 as read from
  // kMenuIdProperty. The grey 11 is disabled. Triggering an action posts no command by itself.
  std::unique_ptr<QMenu> shown(MakePopupQMenu(menus.menu, *TopWindowFromHandle(windows.child)));
  std::vector<UINT> ids;
  std::vector<bool> enabled;
  for (QAction* action : shown->actions()) {
    if (action->isSeparator() || action->menu()) continue;
    ids.push_back(action->property(kMenuIdProperty).toUInt());
    enabled.push_back(action->isEnabled());
  }
  EXPECT_EQ(ids, (std::vector<UINT>{10, 11}));
  EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
  shown->actions().front()->trigger();
  PumpTranslated();
  EXPECT_TRUE(platform_test::SeenBy(windows.child, [](UINT m) { return m == WM_COMMAND; }).empty());
}

// A radio item's check shows as the choice of a group (the toolkit draws that mark only for an
// action of an exclusive group); a plain check stays a check of its own.
TEST_F(PopupMenuTest, ARadioCheckIsTheChoiceOfAGroup) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING | MFT_RADIOCHECK, 20, "one");
  AppendMenu(menu, MF_STRING | MFT_RADIOCHECK | MF_CHECKED, 21, "two");
  AppendMenu(menu, MF_STRING | MF_CHECKED, 22, "ticked");
  // The state bits show that AppendMenu kept both the radio type and the check.
  EXPECT_EQ(GetMenuState(menu, 21, MF_BYCOMMAND) & (MFT_RADIOCHECK | MF_CHECKED), MFT_RADIOCHECK | MF_CHECKED);
  std::unique_ptr<QMenu> shown(MakePopupQMenu(menu, *TopWindowFromHandle(windows.child)));
  const QList<QAction*> actions = shown->actions();
  ASSERT_EQ(actions.size(), 3);
  // Only the radio items share the exclusive group: 20 is unchecked and 21 is checked. The plain
  // checked 22 has no group.
  const QActionGroup* group = actions[1]->actionGroup();
  ASSERT_NE(group, nullptr) << "the checked radio item belongs to a group";
  EXPECT_TRUE(group->isExclusive());
  EXPECT_TRUE(actions[1]->isCheckable() && actions[1]->isChecked());
  EXPECT_EQ(actions[0]->actionGroup(), group);
  EXPECT_FALSE(actions[0]->isChecked());
  EXPECT_EQ(actions[2]->actionGroup(), nullptr);
  EXPECT_TRUE(actions[2]->isChecked());
  // The QMenu is released before the HMENU it was built from is destroyed.
  shown.reset();
  DestroyMenu(menu);
}

// An icon becomes a menu icon at the menu's size, what it does not cover left transparent.
TEST(MenuIconOfTest, ScalesTheIconAndKeepsItsTransparency) {
  // A 32×32 image whose left 16 columns are one opaque colour and whose remainder is transparent.
  // Scaled to 16×16, only columns 0 to 7 stay covered, so (6,9) is opaque and (9,9) and (15,15)
  // are transparent.
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixel(x, y, qRgb(0xC0, 0x10, 0x20));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  const std::string file(bytes.constData(), static_cast<size_t>(bytes.size()));
  // The PNG bytes are registered under a resource name so that LoadIcon can find them.
  ASSERT_TRUE(RegisterIconResource("#menu-icon-test", platform_test::Bytes(file)));
  const HICON icon = LoadIcon(nullptr, "#menu-icon-test");
  ASSERT_NE(icon, nullptr);
  MenuIcon out;
  ASSERT_TRUE(MenuIconOf(icon, out));
  for (const auto& [x, y, transparent] : {std::tuple{0, 0, false}, {6, 9, false}, {9, 9, true}, {15, 15, true}}) {
    // Pixels are stored row by row at the 16-pixel width, and each colour is compared as RGB
    // without alpha.
    const size_t i = static_cast<size_t>(y * 16 + x);
    EXPECT_EQ(out.transparent[i], transparent) << x << "," << y;
    if (!transparent) {
      EXPECT_EQ(out.pixels[i], 0xC01020u) << x << "," << y;
    }
  }
  // A null icon returns false and leaves the output's pixels as they were.
  MenuIcon untouched;
  untouched.pixels.fill(7);
  EXPECT_FALSE(MenuIconOf(nullptr, untouched));
  EXPECT_EQ(untouched.pixels[0], 7u);
}

TEST(UrlOpenerTest, AddressesReachTheOpenerWhole) {
  struct Case {
    const char* name;
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"a web address", "http://x.jp", true},
      {"shell characters stay in the address", "http://x.jp/a$b;c&d!e", true},
      {"mail", "mailto:a@x.jp", true},
      {"empty", "", false},
      {"no scheme", "x.jp/index.html", false},
  };
  std::vector<std::string> given;
  // The hook replaces the real opener and is restored at the end. An address with a scheme reaches
  // it whole, shell characters included. An empty or scheme-less address returns false without
  // calling it.
  const UrlOpenerHook before = SetUrlOpenerHook([&](const std::string& url) {
    given.push_back(url);
    return true;
  });
  for (const Case& c : cases) {
    given.clear();
    EXPECT_EQ(OpenUrl(c.url), c.opened) << c.name;
    EXPECT_EQ(given, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.name;
  }
  SetUrlOpenerHook(before);
}

}  // namespace
