/*
 * Tests a modal property sheet of three pages built from registered dialog templates. A shown hook
 * hands the open sheet to each test's actions, which click, type, press keys and select pages
 * through the dialog_test helpers, and every test's actions end by closing the sheet. All pages
 * share one procedure that records each init, notification, add-button click and destroy in
 * `heard` as "page:event", so a test checks the order of those events. `keepingPage` lets a test
 * make one page refuse to be left. SetUp rebuilds the page array and header before each test, and
 * TearDown clears the hook.
 */
#include "platform/dialog/property_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "platform/window/window_tree.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

// Template numbers the three pages are registered under; a page's number in `heard` is not one of
// these but its index 0 to 2, taken from its lParam.
constexpr int kPageA = 9101;
constexpr int kPageB = 9102;
constexpr int kPageC = 9103;
// Control ids every page template shares, so a test can reach the same control on whichever page
// is current.
constexpr int kEdit = 1001;
constexpr int kPageList = 1002;
constexpr int kPageAdd = 1003;
constexpr int kPageMemo = 1004;
constexpr int kPageKinds = 1005;

// What the pages heard, as "page:event" (the page's number is its PROPSHEETPAGE's lParam).
std::vector<std::string> heard;
// The page that keeps the sheet on itself when asked to leave (-1: none).
int keepingPage = -1;
// The lParam of the latest WM_INITDIALOG, kept so a test can compare it with the caller's own page
// array.
LPARAM initPointer = 0;

// Any code not named here is recorded as "notify?", so an unexpected notification makes an
// expected list fail instead of going unseen.
std::string EventName(UINT code) {
  switch (code) {
    case PSN_SETACTIVE:
      return "set";
    case PSN_KILLACTIVE:
      return "kill";
    case PSN_HELP:
      return "help";
    default:
      return "notify?";
  }
}

// WM_INITDIALOG stores the page's number in DWLP_USER, and every later message reads it back from
// there; WM_DESTROY is recorded so a test can see which pages were ever made.
INT_PTR PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read before the switch on every message; it holds the page's number only once WM_INITDIALOG
  // has stored it.
  const auto page = static_cast<int>(GetWindowLongPtr(hwnd, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      initPointer = lParam;
      const auto* psp = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
      SetWindowLongPtr(hwnd, DWLP_USER, psp->lParam);
      heard.push_back(std::to_string(psp->lParam) + ":init");
      return 1;
    }
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const PSHNOTIFY*>(lParam);
      // Every notification must come from the sheet, which is the page's parent, and not from the
      // page itself or another window.
      EXPECT_EQ(GetParent(hwnd), n->hdr.hwndFrom);
      heard.push_back(std::to_string(page) + ":" + EventName(n->hdr.code));
      // Answering PSN_KILLACTIVE with 1 in DWLP_MSGRESULT tells the sheet not to leave this page;
      // returning 1 marks the message handled so that result is used.
      if (n->hdr.code == PSN_KILLACTIVE && page == keepingPage) {
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 1);
        return 1;
      }
      return 0;
    }
    case WM_COMMAND:
      // Only a click on the page's own add button is recorded, so a test can tell Enter pressed
      // that button rather than the sheet's OK.
      if (LOWORD(wParam) == kPageAdd && HIWORD(wParam) == BN_CLICKED) heard.push_back(std::to_string(page) + ":add");
      return 0;
    case WM_DESTROY:
      heard.push_back(std::to_string(page) + ":destroy");
      return 1;
    default:
      return 0;
  }
}

// Every page holds a labelled edit in one row and a drop-down, list box, multi-line edit and push
// button in a second, so each kind of focusable control is there for the keyboard tests.
void Page(DialogBuilder& b, std::string_view caption) {
  b.Caption(caption);
  b.Row([&] {
    b.StaticText(-1, "名前:"_sj);
    b.Edit(kEdit).Width(20);
  });
  b.Row([&] {
    b.DropDownList(kPageKinds).Width(10);
    b.ListBox(kPageList).Lines(3);
    b.MultiLineEdit(kPageMemo).Lines(3);
    b.PushButton(kPageAdd, "追加(&A)"_sj);
  });
}

class PropertySheetTest : public testing::Test {
 protected:
  // Registered once for the whole suite; tests needing other layouts register further template
  // numbers of their own.
  static void SetUpTestSuite() {
    RegisterDialogTemplate(kPageA, [](DialogBuilder& b) { Page(b, "A"); });
    RegisterDialogTemplate(kPageB, [](DialogBuilder& b) { Page(b, "B"); });
    RegisterDialogTemplate(kPageC, [](DialogBuilder& b) { Page(b, "テンプレートの題"_sj); });
  }
  void SetUp() override {
    heard.clear();
    keepingPage = -1;
    // Page 0 has a title and help, page 1 a title without help, and page 2 no title, so its tab
    // must take the template's caption; the last value is the page's number heard in its events.
    pages[0] = {sizeof(PROPSHEETPAGE), PSP_USETITLE | PSP_HASHELP, nullptr, MAKEINTRESOURCE(kPageA), "全般"_sj, PageProc, 0};
    pages[1] = {sizeof(PROPSHEETPAGE), PSP_USETITLE, nullptr, MAKEINTRESOURCE(kPageB), "ウィンドウ"_sj, PageProc, 1};
    pages[2] = {sizeof(PROPSHEETPAGE), PSP_HASHELP, nullptr, MAKEINTRESOURCE(kPageC), nullptr, PageProc, 2};
    // The pages are given as PROPSHEETPAGE structures through ppsp, and the sheet has no Apply
    // button.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    // The caption is a fixture member, so this pointer stays valid for the whole test.
    header.pszCaption = caption.c_str();
    header.nPages = 3;
    header.ppsp = pages;
  }
  // Clearing the hook keeps one test's actions from running in a later test's sheet; the test that
  // calls PropertySheet directly relies on no hook being set.
  void TearDown() override { dt::SetShownHook(nullptr); }

  // Runs the sheet with the test's actions as the user.
  INT_PTR Run(UINT start, const std::function<void(HWND)>& user) {
    header.nStartPage = start;
    // The hook runs once the sheet is shown and while PropertySheet has not yet returned, so every
    // action happens inside the modal sheet.
    dt::SetShownHook([&](HWND sheet) {
      shown = sheet;
      user(sheet);
    });
    // The tests expect 1 after OK, 0 after Cancel or the close box, and -1 when the sheet fails
    // before showing.
    return PropertySheet(&header);
  }

  const std::string caption = "共通設定"_sj;
  PROPSHEETPAGE pages[3];
  PROPSHEETHEADER header;
  HWND shown = nullptr;
};

TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownAndHearSetAndKillActive) {
  const INT_PTR result = Run(1, [](HWND sheet) {
    EXPECT_EQ(dt::CurrentPage(sheet), 1);
    EXPECT_EQ(dt::SheetPage(sheet, 0), nullptr);
    EXPECT_EQ(dt::SheetPage(sheet, 2), nullptr);
    EXPECT_EQ(GetParent(dt::SheetPage(sheet, 1)), sheet);
    EXPECT_TRUE(dt::SelectPage(sheet, 2));
    EXPECT_TRUE(dt::SelectPage(sheet, 1));  // made once: no second init
    EXPECT_TRUE(dt::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, 1);
  // Start on page 1: it alone is made. Selecting 2 makes page 2; selecting 1 again only sets it.
  // OK asks page 1 to leave, then the two made pages are destroyed; page 0 never inits or
  // destroys.
  const std::vector<std::string> expected = {"1:init", "1:set",  "1:kill",    "2:init",   "2:set",
                                             "2:kill", "1:set", "1:kill", "1:destroy", "2:destroy"};
  EXPECT_EQ(heard, expected);
}

TEST_F(PropertySheetTest, TheInitPointerIsTheSheetsCopyOfThePageWithTheCallersValue) {
  Run(0, [](HWND sheet) { dt::Click(sheet, IDCANCEL); });
  const auto* psp = reinterpret_cast<const PROPSHEETPAGE*>(initPointer);
  ASSERT_NE(psp, nullptr);
  // Only page 0 was made, so initPointer is its init lParam, and it must not be the address of the
  // caller's array element.
  EXPECT_NE(psp, &pages[0]);
}

TEST_F(PropertySheetTest, CancelGivesZeroAndAsksNoPageToLeave) {
  EXPECT_EQ(Run(0, [](HWND sheet) { EXPECT_TRUE(dt::Click(sheet, IDCANCEL)); }), 0);
  // Cancel ends the sheet without a kill to the current page.
  EXPECT_EQ(heard, (std::vector<std::string>{"0:init", "0:set", "0:destroy"}));
  // The close box answers the same as Cancel.
  EXPECT_EQ(Run(0, [](HWND sheet) { EXPECT_TRUE(dt::CloseButton(sheet)); }), 0);
}

TEST_F(PropertySheetTest, EnterAndEscInAPageAreTheSheetsOkAndCancel) {
  // The typed newline is Enter in the page's edit and ends the sheet as OK; Escape there ends it
  // as Cancel.
  EXPECT_EQ(Run(0, [](HWND sheet) { dt::Type(dt::SheetPage(sheet, 0), kEdit, "x\n"); }), 1);
  EXPECT_EQ(Run(0, [](HWND sheet) { dt::KeyDown(dt::SheetPage(sheet, 0), kEdit, VK_ESCAPE); }), 0);
}

// A push button of the page with the focus is what Enter presses: the sheet stays open.
TEST_F(PropertySheetTest, EnterOnAPagesPushButtonPressesThatButton) {
  bool open = false;
  EXPECT_EQ(Run(0, [&](HWND sheet) {
              const HWND page = dt::SheetPage(sheet, 0);
              SetFocus(GetDlgItem(page, kPageAdd));
              EXPECT_EQ(dt::FocusedControl(page), kPageAdd);
              EXPECT_TRUE(dt::PressKey(sheet, dt::Key::kEnter));
              // Read inside the actions, because once they end the sheet is gone.
              open = IsWindow(sheet) && IsWindowVisible(sheet);
              dt::Click(sheet, IDCANCEL);
            }),
            0);
  EXPECT_TRUE(open) << "Enter on the page's button closed the sheet";
  // The add click is recorded and no kill follows, since only Cancel closed the sheet.
  EXPECT_EQ(heard, (std::vector<std::string>{"0:init", "0:set", "0:add", "0:destroy"}));
}

// Ctrl+Tab and Ctrl+Shift+Tab reach every page from any control of a page, round at the ends.
TEST_F(PropertySheetTest, CtrlTabTurnsThePagesFromEveryControl) {
  Run(0, [](HWND sheet) {
    // Each id starts from page 0, because the backward cycle of the id before ends there.
    for (const int id : {kEdit, kPageKinds, kPageList, kPageMemo, kPageAdd}) {
      SCOPED_TRACE(id);
      std::vector<int> seen;
      for (int step = 0; step < 3; ++step) {
        const HWND page = dt::SheetPage(sheet, dt::CurrentPage(sheet));
        // The current page's list box and drop-down are given items before each key, so those
        // controls hold items when Ctrl+Tab reaches them.
        SendDlgItemMessage(page, kPageList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        SendDlgItemMessage(page, kPageKinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kind"));
        EXPECT_TRUE(dt::KeyDown(page, id, VK_TAB, dt::kControl));
        seen.push_back(dt::CurrentPage(sheet));
      }
      // Forward from page 0: 1, 2, then round to 0; backward from 0: 2, 1, 0.
      EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
      seen.clear();
      for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(dt::KeyDown(dt::SheetPage(sheet, dt::CurrentPage(sheet)), id, VK_TAB, dt::kControl | dt::kShift));
        seen.push_back(dt::CurrentPage(sheet));
      }
      EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
    }
    dt::Click(sheet, IDCANCEL);
  });
}

TEST_F(PropertySheetTest, APageThatAnswersKillActiveKeepsTheSheetOnItself) {
  // Page 0 answers every PSN_KILLACTIVE with "stay".
  keepingPage = 0;
  const INT_PTR result = Run(0, [](HWND sheet) {
    EXPECT_TRUE(dt::SelectPage(sheet, 1));
    // The sheet stays on page 0, and page 1 is never made.
    EXPECT_EQ(dt::CurrentPage(sheet), 0);
    EXPECT_EQ(dt::SheetPage(sheet, 1), nullptr);
    // OK also asks the current page to leave, so the refusal keeps the sheet open.
    EXPECT_TRUE(dt::Click(sheet, IDOK));
    EXPECT_TRUE(IsWindow(sheet));  // still open
    // Once page 0 lets go, OK closes the sheet and the result is 1.
    keepingPage = -1;
    EXPECT_TRUE(dt::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, 1);
}

TEST_F(PropertySheetTest, TheTitleIsTheCaptionAndHelpFollowsThePage) {
  Run(2, [&](HWND sheet) {
    EXPECT_EQ(GetWindowText(sheet), caption);
    // Pages 0 and 1 show their titles; page 2 has no PSP_USETITLE, so its tab shows the template's
    // caption.
    EXPECT_EQ(dt::SheetTabs(sheet), (std::vector<std::string>{"全般"_sj, "ウィンドウ"_sj, "テンプレートの題"_sj}));
    // Page 2 has PSP_HASHELP, so Help is enabled; page 1 has not, so moving there greys it.
    EXPECT_TRUE(dt::Query(sheet, IDHELP)->enabled);
    EXPECT_TRUE(dt::Click(sheet, IDHELP));
    dt::SelectPage(sheet, 1);
    EXPECT_FALSE(dt::Query(sheet, IDHELP)->enabled);
    dt::Click(sheet, IDCANCEL);
  });
  // The help click reaches only page 2 as PSN_HELP, before its kill on leaving; page 0 is never
  // made.
  EXPECT_EQ(heard, (std::vector<std::string>{"2:init", "2:set", "2:help", "2:kill", "1:init", "1:set", "1:destroy",
                                             "2:destroy"}));
}

TEST_F(PropertySheetTest, AStartPageBeyondTheLastOpensTheLast) {
  // Twenty is past the last index 2, so the sheet opens on page 2.
  Run(20, [](HWND sheet) {
    EXPECT_EQ(dt::CurrentPage(sheet), 2);
    dt::Click(sheet, IDCANCEL);
  });
}

TEST_F(PropertySheetTest, AnUnregisteredPageTemplateFailsBeforeAnythingShows) {
  // 9199 is never registered, so the sheet fails with -1, the hook never runs, no page is made and
  // the error text names the number.
  pages[1].pszTemplate = MAKEINTRESOURCE(9199);
  EXPECT_EQ(Run(0, [](HWND) { ADD_FAILURE() << "shown"; }), -1);
  EXPECT_TRUE(heard.empty());
  EXPECT_NE(PropertySheetErrorText().find("9199"), std::string::npos) << PropertySheetErrorText();

  pages[1].pszTemplate = MAKEINTRESOURCE(kPageB);
  // With page 1's template restored, a successful run leaves the error text empty.
  EXPECT_EQ(Run(0, [](HWND sheet) { dt::Click(sheet, IDCANCEL); }), 0);
  EXPECT_EQ(PropertySheetErrorText(), "");
}

TEST_F(PropertySheetTest, WithoutAScreenOrAHookTheSheetAnswersCancel) {
  // No hook is set, so no actions run; the sheet answers 0 and no page is made. What it writes to
  // stderr is captured and dropped.
  testing::internal::CaptureStderr();
  EXPECT_EQ(PropertySheet(&header), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(heard.empty());
}

}  // namespace

namespace {

// The sheet opens at the size its start page asks for, not only once another tab is chosen: the
// page's edit has its natural height and lies inside the sheet.
TEST_F(PropertySheetTest, TheSheetOpensAtItsStartPagesSize) {
  // Both rectangles come from GetWindowRect, so they are in the same screen coordinates and can be
  // compared directly.
  RECT sheetRect{}, editRect{};
  Run(0, [&](HWND sheet) {
    GetWindowRect(sheet, &sheetRect);
    GetWindowRect(GetDlgItem(dt::SheetPage(sheet, 0), kEdit), &editRect);
    dt::Click(sheet, IDCANCEL);
  });
  // Sixteen pixels is the least height counted as the edit's natural height.
  EXPECT_GE(editRect.bottom - editRect.top, 16);
  EXPECT_GE(editRect.left, sheetRect.left);
  EXPECT_LE(editRect.right, sheetRect.right);
  EXPECT_GE(editRect.top, sheetRect.top);
  EXPECT_LE(editRect.bottom, sheetRect.bottom);
}

// The sheet takes the size of its largest page once: opened on a small page it already holds a page
// four times as wide, whose texts then show whole, and choosing that page changes nothing.
TEST_F(PropertySheetTest, TheSheetOpensAtItsLargestPagesSizeAndKeepsIt) {
  // A page about four times as wide as the others, put in place of page 1, which the sheet does
  // not open on.
  constexpr int kPageWide = 9104;
  RegisterDialogTemplate(kPageWide, [](DialogBuilder& b) {
    b.Row([&] {
      b.StaticText(-1, "とても長い説明の文がこのページの幅を決めます"_sj);
      b.Edit(kEdit).Width(60);
    });
    b.CheckBox(1002, "もう一つの長いチェックボックスの文"_sj);
  });
  pages[1].pszTemplate = MAKEINTRESOURCE(kPageWide);
  RECT opened{}, later{};
  std::vector<std::string> faults;
  Run(0, [&](HWND sheet) {
    GetClientRect(sheet, &opened);
    EXPECT_TRUE(dt::SelectPage(sheet, 1));
    GetClientRect(sheet, &later);
    faults = dt::LayoutFaults(dt::SheetPage(sheet, 1));
    dt::Click(sheet, IDCANCEL);
  });
  // Selecting the wide page leaves the client size as it was opened.
  EXPECT_EQ(later.right - later.left, opened.right - opened.left);
  EXPECT_EQ(later.bottom - later.top, opened.bottom - opened.top);
  // No layout faults on the wide page means its texts show whole.
  EXPECT_EQ(faults, std::vector<std::string>{});
  // The size was learnt without the wide page's procedure: it heard nothing before it showed.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string("1:init")), 1);
}

}  // namespace

namespace {

// A sheet learns its pages' sizes once, but a page whose template changed is measured again: the
// sheet opened on another page after the change already holds the wider page.
TEST_F(PropertySheetTest, APageWhoseTemplateChangedIsMeasuredAgain) {
  constexpr int kPageSmall = 9105;
  constexpr int kPageGrowing = 9106;
  // declare(n) builds a page whose static text repeats one word n times, so the page's width grows
  // with n.
  const auto declare = [](size_t words) {
    return [words](DialogBuilder& b) {
      std::string text;
      for (size_t i = 0; i < words; ++i) text += "説明"_sj;
      b.StaticText(-1, text);
      b.Edit(kEdit);
    };
  };
  RegisterDialogTemplate(kPageSmall, declare(1));
  pages[0].pszTemplate = MAKEINTRESOURCE(kPageSmall);
  pages[1].pszTemplate = MAKEINTRESOURCE(kPageGrowing);
  // Only pages 0 and 1 are used here.
  header.nPages = 2;
  const auto openedWidth = [&] {
    RECT opened{};
    Run(0, [&](HWND sheet) {
      GetClientRect(sheet, &opened);
      dt::Click(sheet, IDCANCEL);
    });
    return opened.right - opened.left;
  };
  // Registered before the first run, so the first measurement sees two words.
  RegisterDialogTemplate(kPageGrowing, declare(2));
  const int narrow = openedWidth();
  // A second run without any change opens at the same width.
  EXPECT_EQ(openedWidth(), narrow);
  RegisterDialogTemplate(kPageGrowing, declare(60));
  // With sixty words the sheet opens more than 200 pixels wider, though it opens on page 0.
  EXPECT_GT(openedWidth(), narrow + 200);
  RegisterDialogTemplate(kPageGrowing, declare(2));
  // Shrinking the template back brings the sheet back to the narrow width, so the larger size is
  // not kept once the template no longer needs it.
  EXPECT_EQ(openedWidth(), narrow);
}

}  // namespace
