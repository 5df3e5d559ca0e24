// The toolbar page: catalogue buttons by category into the toolbar's entries, both lists drawn by
// the page, the toolbar read back when the page is left.
#include <memory>
#include <string>

#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/commands/icon_bitmap.h"
#include "editor/shell/commands/menu_drawer.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/sys_color.h"
#include "platform/draw/text_out.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;
// The toolbar page's index in the common sheet, the eleventh tab, which the fixture's OnPage opens
// on and then leaves for page 0.
constexpr int kPropCommonToolbarPage = 10;
const std::string kPropCommonToolbarSeparator = "───────────"_sj;

class PropCommonToolbarTest : public PropCommonPageTest {
 protected:
  // The base SetUp has already created the sheets without icons; they are created again with the
  // loaded icon bitmap and the menu drawer, which the page's drawn lists need.
  void SetUp() override {
    PropCommonPageTest::SetUp();
    ASSERT_TRUE(icons.Load(nullptr));
    sheets.Create(nullptr, nullptr, &icons, &drawer);
    // The first three catalogue buttons of category 0, as their entries.
    for (int i = 0; i < CCommandCatalog::GetCategorySize(0) && found < 3; ++i) {
      const int entry = drawer.FindCatalogueEntry(catalog.GetCommandId(0, i));
      // Commands without a positive drawer entry are skipped, because 0 in nTBB is a separator and
      // a button needs an entry the drawer can draw.
      if (entry <= 0) continue;
      entries[found] = entry;
      char name[256] = {};
      catalog.GetCommandName(catalog.GetCommandId(0, i), name, sizeof name);
      names[found++] = name;
    }
    ASSERT_EQ(found, 3);
    // The record's toolbar becomes entries[0], separator, entries[1], flat. entries[2] stays off
    // it so that the adders have a third button to add.
    CommonSettings& c = record->Common;
    c.nToolBarButtonNum = 3;
    c.nTBB[0] = entries[0];
    c.nTBB[1] = 0;
    c.nTBB[2] = entries[1];
    c.bToolBarIsFlat = 1;
  }
  // Reads the sheet's copy, not the record: OnPage cancels the sheet, so the page's read-back
  // lands only in m_Common.
  std::vector<int> Stored() {
    const CommonSettings& c = sheet().m_Common;
    return std::vector<int>(c.nTBB, c.nTBB + c.nToolBarButtonNum);
  }

  CIconBitmap icons;
  CMenuDrawer drawer{record.get()};
  CCommandCatalog catalog{record.get()};
  int entries[3] = {};
  std::string names[3];
  int found = 0;
};

// Each row starts again from the unchanged record (OnPage copies it in), acts on the page, and
// checks the copy and the toolbar list's selection afterwards.
TEST_F(PropCommonToolbarTest, EachControlShowsTheToolbarAndIsReadBack) {
  struct Row {
    const char* name;
    std::function<void(HWND)> act;
    std::function<std::vector<int>(const int*)> stored;
    int selected;
  };
  const Row rows[] = {
      {"the lists and the flat check",
       [this](HWND page) {
         EXPECT_EQ(dt::Query(page, 1138)->items, (std::vector<std::string>{names[0], kPropCommonToolbarSeparator, names[1]}));
         EXPECT_EQ(dt::Query(page, 1112)->items[0], names[0]);
         EXPECT_EQ(dt::Query(page, 1076)->check, static_cast<UINT>(BST_CHECKED));
       },
       [](const int* e) { return std::vector<int>{e[0], 0, e[1]}; }, -1},
      {"append the chosen button",
       [](HWND page) {
         dt::Select(page, 1112, 2);
         dt::Click(page, 1141);
       },
       [](const int* e) { return std::vector<int>{e[0], 0, e[1], e[2]}; }, 3},
      {"insert it at the selection, the next selected",
       [](HWND page) {
         dt::Select(page, 1112, 2);
         dt::Select(page, 1138, 1);
         dt::Click(page, 1142);
       },
       [](const int* e) { return std::vector<int>{e[0], e[2], 0, e[1]}; }, 2},
      {"a separator at the top without a selection",
       [](HWND page) { dt::Click(page, 1088); },
       [](const int* e) { return std::vector<int>{0, e[0], 0, e[1]}; }, 0},
      {"the row break at the selection",
       [](HWND page) {
         dt::Select(page, 1138, 2);
         dt::Click(page, 1089);
       },
       [](const int* e) { return std::vector<int>{e[0], 0, 384, e[1]}; }, 2},
      {"delete the last selects the new last",
       [](HWND page) {
         dt::Select(page, 1138, 2);
         dt::Click(page, 1087);
       },
       [](const int* e) { return std::vector<int>{e[0], 0}; }, 1},
      {"up", [](HWND page) {
         dt::Select(page, 1138, 2);
         dt::Click(page, 1143);
       },
       [](const int* e) { return std::vector<int>{e[0], e[1], 0}; }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int selected = -2;
    OnPage(kPropCommonToolbarPage, [&](HWND page) {
      row.act(page);
      selected = dt::Query(page, 1138)->selection;
    });
    EXPECT_EQ(Stored(), row.stored(entries));
    EXPECT_EQ(selected, row.selected);
  }
  // Unticking the flat check is read back as 0 into the copy. The record still has three buttons
  // because the sheet was cancelled.
  OnPage(kPropCommonToolbarPage, [](HWND page) { dt::Click(page, 1076); });
  EXPECT_EQ(sheet().m_Common.bToolBarIsFlat, 0);
  EXPECT_EQ(record->Common.nToolBarButtonNum, 3) << "cancel leaves the record";
}

TEST_F(PropCommonToolbarTest, At384EntriesTheAddersAreDisabled) {
  // Every slot is filled: even slots hold entries[0], odd slots hold separators. Toolbar item 5 is
  // therefore a separator.
  CommonSettings& c = record->Common;
  c.nToolBarButtonNum = kToolBarButtonSlots;
  for (int i = 0; i < kToolBarButtonSlots; ++i) c.nTBB[i] = i % 2 ? 0 : entries[0];
  OnPage(kPropCommonToolbarPage, [](HWND page) {
    dt::Select(page, 1112, 0);
    dt::Select(page, 1138, 5);
    // Button enabling is only refreshed on the page's timer, so each state is checked after a
    // tick.
    Tick(page);
    for (int id : {1088, 1089, 1141, 1142}) EXPECT_FALSE(dt::Query(page, id)->enabled) << id;
    // Deleting item 5 frees one slot and re-enables the adders. Appending catalogue item 0 refills
    // the list to 384, puts entries[0] in slot 383 and disables the adder again.
    dt::Click(page, 1087);
    Tick(page);
    for (int id : {1088, 1089, 1141, 1142}) EXPECT_TRUE(dt::Query(page, id)->enabled) << id;
    dt::Click(page, 1141);
    Tick(page);
    EXPECT_FALSE(dt::Query(page, 1141)->enabled);
    EXPECT_EQ(dt::Query(page, 1138)->items.size(), 384u);
  });
  EXPECT_EQ(sheet().m_Common.nToolBarButtonNum, kToolBarButtonSlots);
  EXPECT_EQ(sheet().m_Common.nTBB[383], entries[0]);
}

TEST_F(PropCommonToolbarTest, ItemsAreDrawnWithIconAndHighlight) {
  const uint32_t window = platform::ColorRefToPixel(platform::GetSysColor(COLOR_WINDOW));
  const uint32_t highlight = platform::ColorRefToPixel(platform::GetSysColor(COLOR_HIGHLIGHT));
  dt::ItemImage button, separator;
  OnPage(kPropCommonToolbarPage, [&](HWND page) {
    dt::Select(page, 1138, 0);
    button = dt::ListItemImage(page, 1138, 0);
    separator = dt::ListItemImage(page, 1138, 1);
  });
  ASSERT_GE(button.height, 18);
  // Pixels are row-major, so (x, y) is at y * width + x.
  auto at = [](const dt::ItemImage& image, int x, int y) { return image.pixels[static_cast<size_t>(y * image.width + x)]; };
  bool icon = false;
  // The icon sits in the 16×16 square from (2, 2). Some pixel there must differ from the window
  // colour, while the selected item's text at x 20 shows the highlight.
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 18; ++x) icon = icon || at(button, x, y) != window;
  EXPECT_TRUE(icon) << "the button's icon at 2, 2";
  EXPECT_EQ(at(button, 20, button.height / 2), highlight) << "the selected item's text area";
  EXPECT_EQ(at(button, 0, 0), window);
  // A separator's first 18 columns stay wholly in the window colour.
  for (int y = 0; y < separator.height; ++y)
    for (int x = 0; x < 18; ++x) ASSERT_EQ(at(separator, x, y), window) << "a separator has no icon";
}

}  // namespace
