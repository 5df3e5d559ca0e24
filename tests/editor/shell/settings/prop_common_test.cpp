// The common settings sheet: the page it opens on, its private copy (Cancel leaves the record as it
// was, OK writes the copy back) and how it fails.
#include "editor/shell/settings/prop_common.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/settings_sheets.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/system/named_lock.h"
#include "platform/dialog/property_sheet.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "platform/window/window.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"
#include "tests/editor/shell/settings/sheet_layout_check.h"

namespace {

namespace dt = platform::dialog_test;

class PropCommonTest : public CommonSheetTest {
 protected:
  // Runs the common sheet as the document does, with the test's actions as the user.
  bool Run(int start, const std::function<void(HWND)>& user) {
    dt::SetShownHook([&](HWND sheet) { user(sheet); });
    const bool ok = sheets.RunCommonSheet(start);
    dt::SetShownHook(nullptr);
    return ok;
  }
};

TEST_F(PropCommonTest, TheStartPage) {
  struct Case {
    const char* name;
    int leftOn;  // the page the user left the sheet on the time before (-1: not opened before)
    int start;
    int shown;
  };
  const Case cases[] = {
      {"the page shown last, for -1", 13, -1, 13},
      {"the first page, for -1 the first time", -1, -1, 0},
      {"the last page, beyond it", 2, 20, 14},
      {"the first page, for other negatives", 13, -5, 0},
      {"the page asked for", 13, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSettingsSheets fresh;
    fresh.Create(nullptr, nullptr, nullptr, nullptr);
    if (c.leftOn >= 0) {
      dt::SetShownHook([&](HWND s) {
        dt::SelectPage(s, c.leftOn);
        dt::Click(s, IDCANCEL);
      });
      fresh.RunCommonSheet(0);
    }
    int shown = -2;
    std::string title;
    dt::SetShownHook([&](HWND s) {
      shown = dt::CurrentPage(s);
      title = platform::GetWindowText(s);
      dt::Click(s, IDCANCEL);
    });
    EXPECT_FALSE(fresh.RunCommonSheet(c.start));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(title, "共通設定"_sj);
  }
}

TEST_F(PropCommonTest, TheFifteenPagesInOrder) {
  std::vector<std::string> tabs;
  Run(0, [&](HWND s) {
    tabs = dt::SheetTabs(s);
    dt::Click(s, IDCANCEL);
  });
  const std::vector<std::string> expected = {
      "全般"_sj,     "ウィンドウ"_sj,     "編集"_sj,         "ファイル"_sj, "バックアップ"_sj,
      "書式"_sj,     "クリッカブルURL"_sj, "Grep",            "キー割り当て"_sj, "カスタムメニュー"_sj,
      "ツールバー"_sj, "強調キーワード"_sj,   "支援"_sj,         "マクロ"_sj,   "ファイル名表示"_sj};
  EXPECT_EQ(tabs, expected);
}

TEST_F(PropCommonTest, EveryPageShowsWholeAtTheSizeTheSheetOpensWith) {
  std::vector<std::string> faults;
  Run(0, [&](HWND s) {
    faults = SheetLayoutFaults(s, CPropCommon::kPageCount);
    dt::Click(s, IDCANCEL);
  });
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// What a user's edits on the pages do to the sheet's copy.
void EditTheCopy(CPropCommon& s) {
  s.m_Common.bAutoCloseDlgFind = 7;  // no page shows it, so no page reads it back
  s.m_nKeyNameArrNum = 5;
  std::strcpy(s.m_pKeyNameArr[0].szKeyName, "Z");
  s.m_CKeyWordSetMgr->AddSet("set", true);
  const int set = s.m_CKeyWordSetMgr->GetSetCount() - 1;
  s.m_CKeyWordSetMgr->AddKeyword(set, "zeta");
  s.m_CKeyWordSetMgr->AddKeyword(set, "alpha");
  s.m_Types_nKeyWordSetIdx[2][0] = set;
  std::strcpy(s.m_MacroTable[0].Name, "m");
  std::strcpy(s.m_szMACROFOLDER, "/macros/");
  s.m_nTransformFileNameArrNum = 1;
  std::strcpy(s.m_szTransformFileNameFrom[0], "/home/u/");
  std::strcpy(s.m_szTransformFileNameTo[0], "~/");
}

TEST_F(PropCommonTest, CancelLeavesTheRecordAsItWas) {
  const auto before = std::make_unique<SharedSettings>(*record);
  EXPECT_FALSE(Run(0, [&](HWND s) {
    for (int page = 0; page < CPropCommon::kPageCount; ++page) dt::SelectPage(s, page);
    EditTheCopy(sheet());
    dt::Click(s, IDCANCEL);
  }));
  EXPECT_EQ(std::memcmp(before.get(), record.get(), sizeof(SharedSettings)), 0);
}

TEST_F(PropCommonTest, OkWritesTheCopyBackWithTheKeyCountAndEverySetSorted) {
  ASSERT_TRUE(Run(0, [&](HWND s) {
    EditTheCopy(sheet());
    dt::Click(s, IDOK);
  }));
  EXPECT_EQ(record->Common.bAutoCloseDlgFind, 7);
  EXPECT_EQ(record->nKeyAssignCount, 5);
  EXPECT_STREQ(record->KeyAssigns[0].szKeyName, "Z");
  const int set = record->KeywordSets.GetSetCount() - 1;
  EXPECT_STREQ(record->KeywordSets.GetSetName(set), "set");
  for (int i = 0; i < record->KeywordSets.GetSetCount(); ++i) EXPECT_TRUE(record->KeywordSets.m_bSorted[i]) << i;
  EXPECT_STREQ(record->KeywordSets.GetKeyword(set, 0), "alpha");
  EXPECT_EQ(record->TypeList[2].nKeywordSelect[0], set);
  EXPECT_STREQ(record->MacroSlots[0].Name, "m");
  EXPECT_STREQ(record->szMACROFOLDER, "/macros/");
  EXPECT_EQ(record->nNicknameCount, 1);
  EXPECT_STREQ(record->szNicknameTo[0], "~/");
}

// The copy of the keyword sets waits for a process that is sorting one of the record's sets, so it
// never takes keywords half moved: here it sees what the holder changed before letting go.
TEST_F(PropCommonTest, TheKeywordSetsAreCopiedUnderTheSortLock) {
  ASSERT_GT(record->KeywordSets.GetSetCount(), 0);
  record->KeywordSets.SetSetName(0, "before");
  platform::NamedLock sorting;
  ASSERT_EQ(sorting.OpenWaiting("CShareData.KeywordSets", std::chrono::milliseconds(1000)),
            platform::NamedLock::Result::kAcquired);
  std::thread copy([&] { sheet().CopyFromShareData(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  record->KeywordSets.SetSetName(0, "after");
  sorting.Close();
  copy.join();
  EXPECT_STREQ(sheet().m_CKeyWordSetMgr->GetSetName(0), "after");
}

// A page reads its controls back (clamping what it shows) only when it was shown.
TEST_F(PropCommonTest, OnlyAShownPageReadsBack) {
  struct Case {
    const char* name;
    int start;
    bool visitGeneral;
    int stored;  // the scroll lines, 50 in the record, 1 to 10 on the page
  };
  const Case cases[] = {
      {"opened elsewhere, never shown", 3, false, 50},
      {"shown on opening", 0, false, 10},
      {"shown on a visit", 3, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShareData::InitDefaults(*record);
    record->Common.nRepeatedScrollLineNum = 50;
    ASSERT_TRUE(Run(c.start, [&](HWND s) {
      if (c.visitGeneral) {
        dt::SelectPage(s, 0);
        dt::SelectPage(s, c.start);
      }
      dt::Click(s, IDOK);
    }));
    EXPECT_EQ(record->Common.nRepeatedScrollLineNum, c.stored);
  }
}

// The Help button opens the help file at the shown page's topic.
TEST_F(PropCommonTest, HelpOpensTheShownPagesTopic) {
  std::vector<platform::WinHelpRequest> requests;
  const platform::WinHelpHook previous = platform::SetWinHelpHook([&](const platform::WinHelpRequest& r) {
    requests.push_back(r);
    return 1;
  });
  for (int page : {0, 4, 12, 14}) {
    SCOPED_TRACE(page);
    requests.clear();
    Run(page, [&](HWND s) {
      dt::Click(s, IDHELP);
      dt::Click(s, IDCANCEL);
    });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(requests[0].data, static_cast<uintptr_t>(CommandToHelpId(32000 + page)));
    EXPECT_NE(requests[0].data, 0u);
    EXPECT_EQ(requests[0].helpFile, std::string(sheet().m_szHelpFile));
  }
  // F1 on a control, and the context menu, ask for the page's context help.
  for (const UINT message : {static_cast<UINT>(WM_HELP), static_cast<UINT>(WM_CONTEXTMENU)}) {
    SCOPED_TRACE(message);
    requests.clear();
    HWND control = nullptr;
    Run(4, [&](HWND s) {
      HWND page = dt::SheetPage(s, 4);
      HELPINFO info;
      info.iCtrlId = 1076;
      control = platform::GetDlgItem(page, 1076);
      info.hItemHandle = control;
      platform::SendMessage(page, message, reinterpret_cast<WPARAM>(info.hItemHandle),
                            message == WM_HELP ? reinterpret_cast<LPARAM>(&info) : 0);
      dt::Click(s, IDCANCEL);
    });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, static_cast<UINT>(message == WM_HELP ? HELP_WM_HELP : HELP_CONTEXTMENU));
    EXPECT_EQ(requests[0].window, control);
  }
  platform::SetWinHelpHook(previous);
}

TEST_F(PropCommonTest, ASheetThatCannotShowSaysSoAndCountsAsCancel) {
  MessageBoxCapture boxes;
  int result = 0;
  // A sheet can only show on the GUI thread; elsewhere it fails as a missing page would.
  std::thread([&] { result = sheet().DoPropertySheet(3); }).join();
  EXPECT_EQ(result, -1);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "作者に教えて欲しいエラー"_sj);
  EXPECT_EQ(boxes.requests[0].text.rfind("CPropCommon::DoPropertySheet()内でエラーが出ました。\npsh.nStartPage=[3]\n::PropertySheet()失敗\n\n"_sj, 0), 0u)
      << boxes.requests[0].text;
  EXPECT_TRUE(boxes.requests[0].flags & MB_TOPMOST);
}

}  // namespace
