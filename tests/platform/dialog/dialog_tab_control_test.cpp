/*
 * Checks a tab control declared in a dialog template: tabs the program inserts, changes, selects
 * and deletes through TCM_ messages send nothing, while a pick made through dt::Select reaches the
 * dialog procedure as one WM_NOTIFY with TCN_SELCHANGE. TabProc logs every WM_NOTIFY together with
 * the current tab read back at that moment, so the test can see whether the selection has already
 * moved when the notice arrives. Send and Insert wrap SendDlgItemMessage to the tab control. The
 * whole sequence runs in one test, each step depending on the tabs the step before left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/dialog/tab_control.h"
#include "platform/window/window.h"
#include "shown_dialog_fixture.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

constexpr int kDialogTabControlTemplate = 9103;
constexpr int kTabs = 400;
constexpr int kFirstPage = 401;
constexpr int kSecondPage = 402;

void TabTemplate(DialogBuilder& b) {
  b.Caption("tabs");
  b.TabControl(kTabs);
  b.Overlay([&] {
    b.ListBox(kFirstPage);
    b.ListBox(kSecondPage);
  });
  b.PushButton(IDCANCEL, "Cancel");
}

struct DialogTabControlNotice {
  WPARAM id;
  UINT code;
  int idFrom;
  LRESULT current;  // the tab current when the procedure hears it
};
std::vector<DialogTabControlNotice> tabNotices;

INT_PTR TabProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The current tab is read inside the notification, which is what the current field records.
    tabNotices.push_back({wParam, hdr->code, static_cast<int>(hdr->idFrom), SendDlgItemMessage(dialog, kTabs, TCM_GETCURSEL, 0, 0)});
  }
  return message == WM_INITDIALOG ? 1 : 0;
}

class DialogTabControlTest : public ShownDialogTest {
 protected:
  DialogTabControlTest() : ShownDialogTest(kDialogTabControlTemplate, TabProc) {}
  static void SetUpTestSuite() { RegisterDialogTemplate(kDialogTabControlTemplate, TabTemplate); }
  void SetUp() override {
    tabNotices.clear();
    ShownDialogTest::SetUp();
  }
  // lParam is a struct pointer, or nullptr for messages that take none.
  LRESULT Send(UINT message, WPARAM wParam, const void* lParam) {
    return SendDlgItemMessage(dialog, kTabs, message, wParam, reinterpret_cast<LPARAM>(lParam));
  }
  LRESULT Insert(int at, const char* text, LPARAM param) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(text);
    item.lParam = param;
    return Send(TCM_INSERTITEM, static_cast<WPARAM>(at), &item);
  }
};

TEST_F(DialogTabControlTest, TheProgramsTabsAreQuietAndTheUsersPickIsHeardOnce) {
  EXPECT_EQ(Send(TCM_GETCURSEL, 0, nullptr), -1) << "no tab yet";
  EXPECT_EQ(Insert(0, "ファイル"_sj, 10), 0);
  EXPECT_EQ(Insert(5, "フォルダ"_sj, 11), 1) << "past the end appends";
  // Inserting at 1 pushes the tab at index 1 to 2, giving the order the Query check below expects.
  EXPECT_EQ(Insert(1, "検索"_sj, 12), 1);
  EXPECT_EQ(Send(TCM_GETITEMCOUNT, 0, nullptr), 3);
  EXPECT_EQ(Send(TCM_GETCURSEL, 0, nullptr), 0) << "the first tab inserted is the current one";
  EXPECT_EQ(Send(TCM_SETCURSEL, 2, nullptr), 0) << "the old current tab";
  EXPECT_EQ(Send(TCM_SETCURSEL, 7, nullptr), -1) << "no such tab";
  Pump();
  EXPECT_TRUE(tabNotices.empty()) << "the program's changes send nothing";
  RECT strip{};
  GetWindowRect(GetDlgItem(dialog, kTabs), &strip);
  EXPECT_GT(strip.bottom - strip.top, 10) << "tabs added after the dialog was laid out still have their row";

  const dt::ControlState state = dt::Query(dialog, kTabs).value();
  EXPECT_EQ(state.kind, ControlKind::kTabControl);
  EXPECT_EQ(state.items, (std::vector<std::string>{"ファイル"_sj, "検索"_sj, "フォルダ"_sj}));
  EXPECT_EQ(state.selection, 2);

  // Five bytes hold four bytes of text and the terminator; each of these kana takes two Shift JIS
  // bytes, so exactly two whole characters fit.
  char text[5] = {};
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_EQ(Send(TCM_GETITEM, 0, &item), 1);
  EXPECT_EQ(std::string(text), "ファ"_sj) << "cut on a whole character";
  EXPECT_EQ(item.lParam, 10);
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("GREP");
  ASSERT_EQ(Send(TCM_SETITEM, 1, &item), 1);
  EXPECT_EQ(dt::Query(dialog, kTabs)->items[1], "GREP");

  ASSERT_TRUE(dt::Select(dialog, kTabs, 1));
  ASSERT_EQ(tabNotices.size(), 1u);
  EXPECT_EQ(tabNotices[0].code, TCN_SELCHANGE);
  EXPECT_EQ(tabNotices[0].id, static_cast<WPARAM>(kTabs));
  EXPECT_EQ(tabNotices[0].idFrom, kTabs);
  EXPECT_EQ(tabNotices[0].current, 1) << "the new tab is current when the procedure hears it";
  tabNotices.clear();
  ASSERT_TRUE(dt::Select(dialog, kTabs, 1));
  EXPECT_TRUE(tabNotices.empty()) << "the current tab picked again is no change";
  EXPECT_FALSE(dt::Select(dialog, kTabs, 3)) << "no such tab";

  // Deleting index 0 succeeds and 9 is past the end and gives 0; deleting all leaves no tabs, and
  // none of it sends a notice.
  EXPECT_EQ(Send(TCM_DELETEITEM, 0, nullptr), 1);
  EXPECT_EQ(Send(TCM_DELETEITEM, 9, nullptr), 0);
  EXPECT_EQ(Send(TCM_DELETEALLITEMS, 0, nullptr), 1);
  EXPECT_EQ(Send(TCM_GETITEMCOUNT, 0, nullptr), 0);
  Pump();
  EXPECT_TRUE(tabNotices.empty());
}

}  // namespace
