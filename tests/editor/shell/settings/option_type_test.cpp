// OptionType in an edit window opens the type sheet of its document's type on the page used last;
// OK writes the type into the shared record, Cancel leaves the record byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/shell/settings/type_screen_page.h"
#include "platform/dialog/dialog_test.h"
#include "sheet_buttons.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/shell/window/edit_wnd_fixture.h"

namespace {

namespace dt = platform::dialog_test;
// The command id sent to the edit window as WM_COMMAND to open the type sheet.
constexpr int kOptionType = 31111;

class OptionTypeTest : public EditWndFixture {
 protected:
  void TearDown() override {
    dt::SetShownHook(nullptr);
    EditWndFixture::TearDown();
  }
  // The shown hook fires while SendMessage is running. It records how many sheets appeared, their
  // title and the page the sheet opened on, then runs action between SheetButtons::Begin and
  // EndIfOpen. The hook is cleared before action, which it captures by reference, goes out of
  // scope.
  void OptionType(CEditWnd* w, const std::function<void(HWND)>& action) {
    sheetsShown = 0;
    dt::SetShownHook([&](HWND sheet) {
      ++sheetsShown;
      title = platform::GetWindowText(sheet);
      page = dt::CurrentPage(sheet);
      SheetButtons::Begin();
      action(sheet);
      SheetButtons::EndIfOpen(sheet);
    });
    platform::SendMessage(w->Window(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(kOptionType), 0), 0);
    dt::SetShownHook(nullptr);
  }
  static void SetTabWidth(HWND sheet, const char* text) {
    const HWND screen = dt::SheetPage(sheet, 0);
    // The edit is emptied first so the typed text replaces the width instead of adding to it.
    platform::SetDlgItemText(screen, screen_page::kTabWidth, "");
    dt::Type(screen, screen_page::kTabWidth, text);
  }

  int sheetsShown = 0;
  std::string title;
  // -2 is no page index, so a sheet that never showed can be told apart.
  int page = -2;
};

TEST_F(OptionTypeTest, OkWritesTheDocumentsTypeAndCancelLeavesTheRecord) {
  CEditWnd* w = Make(File("a.txt", "text\r\n").c_str());
  ASSERT_NE(w, nullptr);
  const int type = w->Document().m_nSettingType;
  record->TypeList[type].nTabWidth = 4;

  // A full copy of the record, compared byte for byte after Cancel.
  const auto before = std::make_unique<SharedSettings>(*record);
  OptionType(w, [](HWND sheet) {
    SetTabWidth(sheet, "9");
    dt::SelectPage(sheet, 2);
    SheetButtons::Cancel(sheet);
  });
  EXPECT_EQ(sheetsShown, 1);
  EXPECT_EQ(title, "タイプ別設定"_sj);
  EXPECT_EQ(page, 0) << "the first run starts on the first page";
  EXPECT_EQ(std::memcmp(before.get(), record.get(), sizeof(SharedSettings)), 0);

  // This run opens on page 2, the page the cancelled run left, so the last page is kept even on
  // Cancel.
  OptionType(w, [](HWND sheet) {
    dt::SelectPage(sheet, 0);
    SetTabWidth(sheet, "9");
    SheetButtons::Ok(sheet);
  });
  EXPECT_EQ(page, 2) << "the page left last time";
  EXPECT_EQ(record->TypeList[type].nTabWidth, 9);
  EXPECT_EQ(w->Document().m_cLayoutMgr.GetTabWidth(), 9) << "the window took the change";
}

}  // namespace
