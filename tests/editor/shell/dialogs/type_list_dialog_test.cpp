// The type list: its entries, and what OK, apply, a double click and Cancel give.
#include "editor/shell/dialogs/type_list_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/foundation/document/doc_fixture.h"
#include "platform/dialog/dialog_test.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

class TypeListDialogTest : public DocFixture {
 protected:
  TypeListDialogTest() : DocFixture("TypeListDialog-test") {}
};

TEST_F(TypeListDialogTest, EntriesNameTheTypeAndItsExtensions) {
  // Only entries 1 and 2 are filled in, yet the list still shows all 20 entries of the record.
  std::strcpy(record->TypeList[1].szTypeName, "Text");
  std::strcpy(record->TypeList[1].szTypeExts, "txt,log");
  std::strcpy(record->TypeList[2].szTypeName, "Plain");
  // An empty extension string drops the bracketed part, so this entry reads just "Plain".
  record->TypeList[2].szTypeExts[0] = '\0';
  std::vector<std::string> items;
  int selection = -1;
  ShownDialog shown([&](HWND d) {
    items = dt::Query(d, CTypeListDialog::kList)->items;
    selection = dt::Query(d, CTypeListDialog::kList)->selection;
    dt::Click(d, IDCANCEL);
  });
  // The type starts at 5; the list opens with entry 5 selected, and Cancel makes DoModal return
  // false and leaves the value at 5.
  int type = 5;
  CTypeListDialog dialog;
  EXPECT_FALSE(dialog.DoModal(nullptr, nullptr, &type));
  EXPECT_EQ(type, 5);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(items[1], "Text ( txt,log )");
  EXPECT_EQ(items[2], "Plain");
  EXPECT_EQ(selection, 5);
}

TEST_F(TypeListDialogTest, EachEndGivesItsResult) {
  const struct {
    const char* name;
    std::function<void(HWND)> act;
    bool ok;
    int type;
  } cases[] = {
      {"a double click on the third entry applies it",
       [](HWND d) { dt::DoubleClick(d, CTypeListDialog::kList, 2); }, true, 2 + 0x10000},
      {"OK opens the selected type's settings",
       [](HWND d) {
         // OK hands back the bare index, here 7. A double click or the apply button adds 0x10000
         // to the index, which is how these ends differ from OK.
         dt::Select(d, CTypeListDialog::kList, 7);
         dt::Click(d, IDOK);
       },
       true, 7},
      {"the apply button",
       [](HWND d) {
         dt::Select(d, CTypeListDialog::kList, 19);
         dt::Click(d, CTypeListDialog::kApply);
       },
       true, 19 + 0x10000},
      {"Esc cancels", [](HWND d) { dt::PressKey(d, dt::Key::kEscape); }, false, 0},
  };
  // Each row gets a fresh hook and dialog, and the hook is restored as each ShownDialog leaves
  // scope. The type starts at 0, which the Esc row expects to find unchanged.
  for (const auto& c : cases) {
    ShownDialog shown(c.act);
    int type = 0;
    CTypeListDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr, nullptr, &type), c.ok) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

}  // namespace
