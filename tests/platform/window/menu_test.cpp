/*
 * Exercises the menu-handle layer without any window: building menus from items and sub-menus,
 * reading items back, changing checks, grey states, text and ids, reporting changes to an
 * observer, and building menus and bitmaps from registered resources. StateMenu gives the state
 * tests a fresh two-level tree, which its destructor frees whole through the bar. Addressing by
 * command searches the bar's sub-menus as well, so the state cases reach items two levels down
 * through the bar handle. Resource tests register a table or byte buffer under a name or number
 * and then load copies from it.
 */
#include "platform/window/menu.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

#include "platform/draw/bitmap_resource.h"

namespace {

TEST(Menu, ItemsSubMenusAndRefusals) {
  HMENU bar = CreateMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(sub, MF_STRING | MF_CHECKED, 101, "&One\tCtrl+1"));
  // The text passed with a separator is dropped; it reads back empty below.
  ASSERT_TRUE(AppendMenu(sub, MF_SEPARATOR, 0, "ignored"));
  // Without MF_BYPOSITION, 101 is an id. Zero is inserted before One and becomes place 0.
  ASSERT_TRUE(InsertMenu(sub, 101, MF_STRING | MF_GRAYED, 100, "Zero"));
  // Position 99 is past the end, and the insert still succeeds by appending Two at place 3.
  ASSERT_TRUE(InsertMenu(sub, 99, MF_BYPOSITION | MF_STRING | MF_MENUBREAK, 102, "Two"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(sub), "&File"));
  EXPECT_FALSE(AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(sub), "again"));  // already a child
  EXPECT_EQ(GetMenuItemCount(sub), 4);
  platform::MenuItemInfo info;
  ASSERT_TRUE(GetMenuItemInfoAt(sub, 0, info));
  EXPECT_EQ(info.id, 100u);
  EXPECT_TRUE(info.flags & MF_GRAYED);
  ASSERT_TRUE(GetMenuItemInfoAt(sub, 1, info));
  // The text comes back exactly as given, with the ampersand and the tab part.
  EXPECT_EQ(info.text, "&One\tCtrl+1");
  ASSERT_TRUE(GetMenuItemInfoAt(sub, 2, info));
  EXPECT_TRUE(info.flags & MF_SEPARATOR);
  EXPECT_EQ(info.text, "");
  ASSERT_TRUE(GetMenuItemInfoAt(sub, 3, info));
  EXPECT_EQ(info.id, 102u);
  EXPECT_FALSE(GetMenuItemInfoAt(sub, 4, info));
  platform::MenuIcon icon;
  // Only pixels[0] is set, and it is read back through info.icon.
  icon.pixels[0] = 0x123456;
  EXPECT_TRUE(SetMenuItemIcon(sub, 1, icon));
  ASSERT_TRUE(GetMenuItemInfoAt(sub, 1, info));
  ASSERT_NE(info.icon, nullptr);
  EXPECT_EQ(info.icon->pixels[0], 0x123456u);
  ASSERT_TRUE(GetMenuItemInfoAt(bar, 0, info));
  EXPECT_EQ(info.submenu, sub);
  // Destroying the bar frees its sub-menus; stale handles are refused.
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(DestroyMenu(bar));
  // -1 marks a handle that is no longer valid.
  EXPECT_EQ(GetMenuItemCount(sub), -1);
  EXPECT_FALSE(AppendMenu(sub, MF_STRING, 1, "x"));
}

// A bar with a popup holding a nested popup, as a resource would make it.
struct StateMenu {
  // Members are initialised before this body runs. The result is bar: Menu (sub), Quit 301; sub:
  // One 101, separator, greyed Two 102, Nested (inner); inner: Inner 201.
  StateMenu() {
    AppendMenu(inner, MF_STRING, 201, "Inner");
    AppendMenu(sub, MF_STRING, 101, "One");
    AppendMenu(sub, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sub, MF_STRING | MF_GRAYED, 102, "Two");
    AppendMenu(sub, MF_POPUP, reinterpret_cast<uintptr_t>(inner), "Nested");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(sub), "Menu");
    AppendMenu(bar, MF_STRING, 301, "Quit");
  }
  // Only the bar is destroyed; sub and inner go with it as its children.
  ~StateMenu() { DestroyMenu(bar); }
  HMENU bar = CreateMenu();
  HMENU sub = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
};

TEST(Menu, StatesByCommandAndByPosition) {
  struct Case {
    const char* name;
    int (*change)(HMENU, UINT, UINT);
    UINT item, flags;
    int previous;    // what the change returns
    int stateAfter;  // GetMenuState of the same item afterwards (by the same addressing)
  };
  // previous is the state bit the change replaced. For "check by position", place 2 of sub is the
  // greyed Two: the call returns MF_UNCHECKED, and the state afterwards is MF_CHECKED | MF_GRAYED.
  // Place 4 is past the end and gives -1.
  const Case cases[] = {
      {"check an item of a sub-menu", CheckMenuItem, 101, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {"check an item of a nested sub-menu", CheckMenuItem, 201, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {"check an item on the bar", CheckMenuItem, 301, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {"uncheck an unchecked item", CheckMenuItem, 101, MF_UNCHECKED, MF_UNCHECKED, 0},
      {"check an id the menu lacks", CheckMenuItem, 40004, MF_CHECKED, -1, -1},
      {"enable a grey item", EnableMenuItem, 102, MF_ENABLED, MF_GRAYED, 0},
      {"grey an item", EnableMenuItem, 101, MF_GRAYED, MF_ENABLED, MF_GRAYED},
      {"disable an item", EnableMenuItem, 201, MF_DISABLED, MF_ENABLED, MF_DISABLED},
      {"enable an id the menu lacks", EnableMenuItem, 999, MF_ENABLED, -1, -1},
      {"check by position", CheckMenuItem, 2, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED, MF_CHECKED | MF_GRAYED},
      {"a position past the end", CheckMenuItem, 4, MF_BYPOSITION | MF_CHECKED, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh StateMenu per case keeps each case's change out of the next one.
    StateMenu m;
    HMENU target = (c.flags & MF_BYPOSITION) ? m.sub : m.bar;
    EXPECT_EQ(c.change(target, c.item, c.flags), c.previous);
    // Only the MF_BYPOSITION bit of flags is passed, so the state is read with the same addressing
    // as the change.
    EXPECT_EQ(GetMenuState(target, c.item, c.flags & MF_BYPOSITION), c.stateAfter);
  }
  StateMenu m;
  EXPECT_EQ(GetMenuState(m.bar, 0, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
  // A separator's state is MF_SEPARATOR and nothing else.
  EXPECT_EQ(GetMenuState(m.sub, 1, MF_BYPOSITION), static_cast<int>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(nullptr, 101, 0), -1);
}

TEST(Menu, ModifyChangesTextAndIdButNeverMakesOrBreaksASubMenu) {
  StateMenu m;
  // Returns 0 because One was unchecked. It sets the mark that the ModifyMenu below drops.
  EXPECT_EQ(CheckMenuItem(m.bar, 101, MF_CHECKED), 0);
  ASSERT_TRUE(ModifyMenu(m.bar, 101, MF_BYCOMMAND | MF_STRING, 105, "Five"));
  platform::MenuItemInfo info;
  ASSERT_TRUE(GetMenuItemInfoAt(m.sub, 0, info));
  EXPECT_EQ(info.id, 105u);
  EXPECT_EQ(info.text, "Five");
  EXPECT_EQ(info.flags, MF_STRING);  // the new flags replace the old, the check mark with them
  // Id 101 no longer exists after the change to 105.
  EXPECT_EQ(GetMenuState(m.bar, 101, 0), -1);
  // By position on sub, place 0 is the item that is now 105. The bar then finds it by its new id
  // 106.
  ASSERT_TRUE(ModifyMenu(m.sub, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 106, "Six"));
  EXPECT_EQ(GetMenuState(m.bar, 106, 0), static_cast<int>(MF_GRAYED));
  // Passing the same sub-menu again with MF_POPUP only renames the item.
  ASSERT_TRUE(ModifyMenu(m.bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(m.sub), "Renamed"));
  ASSERT_TRUE(GetMenuItemInfoAt(m.bar, 0, info));
  EXPECT_EQ(info.text, "Renamed");
  EXPECT_EQ(info.submenu, m.sub);
  EXPECT_FALSE(ModifyMenu(m.bar, 0, MF_BYPOSITION | MF_STRING, 7, "x"));  // would orphan the sub-menu
  // A different sub-menu is refused, as is turning the plain item 301 into a popup on the next
  // line.
  EXPECT_FALSE(ModifyMenu(m.bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<uintptr_t>(m.inner), "x"));
  EXPECT_FALSE(ModifyMenu(m.bar, 301, MF_POPUP, reinterpret_cast<uintptr_t>(m.inner), "x"));
  EXPECT_FALSE(ModifyMenu(m.bar, 777, MF_STRING, 7, "x"));
  // A plain item may become a separator, and its text is dropped.
  ASSERT_TRUE(ModifyMenu(m.bar, 301, MF_SEPARATOR, 0, "ignored"));
  ASSERT_TRUE(GetMenuItemInfoAt(m.bar, 1, info));
  EXPECT_EQ(info.flags, MF_SEPARATOR);
  EXPECT_EQ(info.text, "");
}

TEST(Menu, EveryChangedItemIsReportedOnceWithItsKey) {
  std::vector<platform::MenuItemInfo> seen;
  // The observer is set before StateMenu is built, yet only three reports arrive. Building with
  // AppendMenu and the repeated check are not reported.
  platform::SetMenuItemObserver([&seen](const platform::MenuItemInfo& item) { seen.push_back(item); });
  StateMenu m;
  platform::MenuItemInfo one;
  ASSERT_TRUE(GetMenuItemInfoAt(m.sub, 0, one));
  EXPECT_NE(one.key, 0u);
  CheckMenuItem(m.bar, 101, MF_CHECKED);
  CheckMenuItem(m.bar, 101, MF_CHECKED);  // no change, no report
  EnableMenuItem(m.bar, 101, MF_GRAYED);
  ModifyMenu(m.bar, 101, MF_STRING, 101, "Uno");
  platform::SetMenuItemObserver({});
  ASSERT_EQ(seen.size(), 3u);
  // Each report carries the key read before any change, including the text change made by
  // ModifyMenu with the same id.
  for (const auto& item : seen) EXPECT_EQ(item.key, one.key);
  EXPECT_EQ(seen[0].flags, MF_CHECKED);
  // The flags accumulate: the check, then the grey state added to it.
  EXPECT_EQ(seen[1].flags, MF_CHECKED | MF_GRAYED);
  EXPECT_EQ(seen[2].text, "Uno");
}

TEST(MenuResource, ATableBuildsAFreshTreeOnEveryLoad) {
  using E = platform::MenuResourceEntry;
  using K = E::Kind;
  // kPopup opens a level with its caption, items and separators go into the innermost open level,
  // and kEnd closes it. This table builds File { Open, separator, Recent { a } } and puts Exit on
  // the bar.
  const E table[] = {{K::kPopup, 0, "&File"},  {K::kItem, 11, "&Open"}, {K::kSeparator, 0, nullptr},
                     {K::kPopup, 0, "Recent"}, {K::kItem, 12, "a"},     {K::kEnd, 0, nullptr},
                     {K::kEnd, 0, nullptr},    {K::kItem, 13, "E&xit"}};
  ASSERT_TRUE(platform::RegisterMenuResource("TEST_TREE", table));
  HMENU bar = platform::LoadMenuResourceByName("TEST_TREE");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  platform::MenuItemInfo file, exit, open, sep, recent, a;
  ASSERT_TRUE(GetMenuItemInfoAt(bar, 0, file));
  ASSERT_TRUE(GetMenuItemInfoAt(bar, 1, exit));
  EXPECT_EQ(file.text, "&File");
  EXPECT_EQ(exit.id, 13u);
  EXPECT_EQ(exit.text, "E&xit");
  ASSERT_EQ(GetMenuItemCount(file.submenu), 3);
  ASSERT_TRUE(GetMenuItemInfoAt(file.submenu, 0, open));
  ASSERT_TRUE(GetMenuItemInfoAt(file.submenu, 1, sep));
  ASSERT_TRUE(GetMenuItemInfoAt(file.submenu, 2, recent));
  EXPECT_EQ(open.id, 11u);
  EXPECT_EQ(sep.flags, MF_SEPARATOR);
  ASSERT_EQ(GetMenuItemCount(recent.submenu), 1);
  ASSERT_TRUE(GetMenuItemInfoAt(recent.submenu, 0, a));
  EXPECT_EQ(a.id, 12u);
  // A second load is a menu of its own: a check on one leaves the other alone.
  HMENU other = platform::LoadMenuResourceByName("TEST_TREE");
  ASSERT_NE(other, bar);
  // Id 12 is found by command in Recent, two levels under this bar.
  CheckMenuItem(bar, 12, MF_CHECKED);
  // 0 means unchecked and enabled, so the check on bar did not reach other.
  EXPECT_EQ(GetMenuState(other, 12, 0), 0);
  DestroyMenu(bar);
  DestroyMenu(other);
  EXPECT_EQ(platform::LoadMenuResourceByName("NO_SUCH_MENU"), nullptr);
}

TEST(MenuResource, BadTablesAreRefusedAndLeaveTheOldOne) {
  using E = platform::MenuResourceEntry;
  using K = E::Kind;
  const E good[] = {{K::kItem, 1, "one"}};
  ASSERT_TRUE(platform::RegisterMenuResource("TEST_BAD", good));
  struct Case {
    const char* name;
    std::vector<E> table;
  } cases[] = {
      {"a popup that never closes", {{K::kPopup, 0, "p"}, {K::kItem, 1, "x"}}},
      {"an end without its popup", {{K::kItem, 1, "x"}, {K::kEnd, 0, nullptr}}},
      {"an item without a caption", {{K::kItem, 1, nullptr}}},
      {"a popup without a caption", {{K::kPopup, 0, nullptr}, {K::kEnd, 0, nullptr}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each bad table is refused and leaves the registered one in place.
    EXPECT_FALSE(platform::RegisterMenuResource("TEST_BAD", c.table));
    HMENU menu = platform::LoadMenuResourceByName("TEST_BAD");
    // State 0 means item 1 of the old table loads unchecked and enabled.
    EXPECT_EQ(GetMenuState(menu, 1, 0), 0);
    platform::MenuItemInfo info;
    ASSERT_TRUE(GetMenuItemInfoAt(menu, 0, info));
    EXPECT_EQ(info.text, "one");
    DestroyMenu(menu);
  }
  EXPECT_FALSE(platform::RegisterMenuResource("", good));
}

TEST(BitmapResource, RegisteredBytesDecodeAndBadOnesAreRefused) {
  // A 2 x 1 24-bit BMP: blue, then red.
  const uint8_t bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,   0, 40, 0, 0, 0,   2, 0, 0,
                         0,   1,   0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,   8, 0,  0, 0, 0,   0, 0, 0,
                         0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 255, 0, 0,  0, 0, 255, 0, 0};
  {
    // The registry keeps the picture, not the caller's bytes.
    std::vector<uint8_t> bytes(std::begin(bmp), std::end(bmp));
    ASSERT_TRUE(platform::RegisterBitmapResource(4242, bytes));
    std::fill(bytes.begin(), bytes.end(), 0);
  }
  auto b = platform::LoadBitmapResource(4242);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Width(), 2);
  // The mask ignores the top byte of each 32-bit pixel, so only the colour bytes are compared.
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(b->Row(0))[0] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(b->Row(0))[1] & 0xFFFFFF, 0xFF0000u);
  // Each load is a bitmap of its own: drawing into one leaves the next load as registered.
  reinterpret_cast<uint32_t*>(b->Row(0))[0] = 0x123456;
  auto again = platform::LoadBitmapResource(4242);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(again->Row(0))[0] & 0xFFFFFF, 0x0000FFu);
  const uint8_t junk[] = {1, 2, 3};
  // A 3-byte buffer is refused, and nothing is registered under 4243.
  EXPECT_FALSE(platform::RegisterBitmapResource(4243, junk));
  EXPECT_EQ(platform::LoadBitmapResource(4243), nullptr);
  EXPECT_EQ(platform::LoadBitmapFile("/no/such/file.bmp"), nullptr);
}

}  // namespace
