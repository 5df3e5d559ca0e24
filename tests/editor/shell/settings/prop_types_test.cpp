/*
 * Tests the four-page type settings sheet as CSettingsSheets runs it on type 1's record: its
 * title, tabs, template and layout, which page it opens on, and that Cancel leaves the record byte
 * for byte while OK writes back only pages that were shown. They also cover how the colour
 * chooser's custom colours are seeded per run, the Help topic, and the error box when the sheet
 * cannot run. Each test plays the user inside the shown-dialog hook that Run installs.
 * SheetButtons brackets the test's actions, and the hook closes whatever sheet the actions leave
 * open, so every run returns.
 */
#include "editor/shell/settings/prop_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/settings_sheets.h"
#include "editor/shell/settings/type_color_page.h"
#include "editor/shell/settings/type_regex_page.h"
#include "editor/shell/settings/type_screen_page.h"
#include "editor/shell/settings/type_support_page.h"
#include "platform/dialog/dialog_test.h"
#include "sheet_buttons.h"
#include "sheet_layout_check.h"
#include "platform/window/gui_app.h"
#include "platform/dialog/property_sheet.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "platform/window/window.h"

namespace {

namespace dt = platform::dialog_test;

class TypeSheetTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    CShareData::InitDefaults(*record);
    CPropTypes::RegisterTemplates();
    sheets = std::make_unique<CSettingsSheets>(record.get());
  }
  void TearDown() override { dt::SetShownHook(nullptr); }

  // Runs the type sheet on type 1's record as the document does; the action plays the user and
  // ends the sheet (whatever it leaves open is cancelled).
  bool Run(int page, const std::function<void(HWND)>& action) {
    dt::SetShownHook([&](HWND sheet) {
      shown = sheet;
      // SheetButtons::Begin comes before the action and EndIfOpen after it, so an action that
      // presses nothing still ends the sheet and RunTypeSheet returns.
      SheetButtons::Begin();
      action(sheet);
      SheetButtons::EndIfOpen(sheet);
    });
    const bool ok = sheets->RunTypeSheet(page, &record->TypeList[1]);
    // The hook captures `action` by reference, which is valid only because it is removed before
    // Run returns.
    dt::SetShownHook(nullptr);
    return ok;
  }
  CPropTypes& Sheet() { return sheets->TypeSheet(); }
  // The edit is cleared first so that the typed text replaces the page's value instead of joining
  // it; the result is what dt::Type reports.
  static bool Retype(HWND page, int id, const std::string& text) {
    platform::SetDlgItemText(page, id, "");
    return dt::Type(page, id, text);
  }

  std::unique_ptr<SharedSettings> record = std::make_unique<SharedSettings>();
  std::unique_ptr<CSettingsSheets> sheets;
  HWND shown = nullptr;
};

TEST_F(TypeSheetTest, EveryPageShowsWholeAtTheSizeTheSheetOpensWith) {
  std::vector<std::string> faults;
  Run(0, [&](HWND sheet) { faults = SheetLayoutFaults(sheet, 4); });
  EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(TypeSheetTest, HasItsTitleAndFourPages) {
  Run(0, [](HWND sheet) {
    EXPECT_EQ(platform::GetWindowText(sheet), "タイプ別設定"_sj);
    EXPECT_EQ(dt::SheetTabs(sheet), (std::vector<std::string>{"スクリーン"_sj, "カラー"_sj, "支援"_sj,
                                                              "正規表現キーワード"_sj}));
    EXPECT_EQ(dt::TemplateOf(dt::SheetPage(sheet, 0)), "5101");
  });
}

struct StartCase {
  const char* name;
  int lastShown;  // the page the user left the sheet on before (-1: none)
  int argument;
  int opens;
};

// Traced: argument 7 lies beyond the last page, 3, so it opens page 3. Argument -5 opens page 0
// even though page 3 was left last, since only -1 resumes.
const StartCase kStartCases[] = {
    {"MinusOneOpensThePageUsedLast", 2, -1, 2},
    {"MinusOneBeforeAnyRunOpensTheFirst", -1, -1, 0},
    {"BeyondTheLastOpensTheLast", -1, 7, 3},
    {"AnotherNegativeOpensTheFirst", 3, -5, 0},
    {"APageByItsIndex", -1, 1, 1},
};

// Each case gets a fresh fixture. The page to resume is therefore set by a first run within the
// same test, which leaves the sheet on lastShown.
class StartPageTable : public TypeSheetTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartPageTable, OpensOnThePage) {
  const StartCase& c = GetParam();
  if (c.lastShown >= 0) Run(0, [&](HWND sheet) { EXPECT_TRUE(dt::SelectPage(sheet, c.lastShown)); });
  int current = -2;
  Run(c.argument, [&](HWND sheet) { current = dt::CurrentPage(sheet); });
  EXPECT_EQ(current, c.opens);
}

// The case names become test names, so they are single identifiers.
INSTANTIATE_TEST_SUITE_P(Arguments, StartPageTable, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every page is changed and then cancelled; the whole SharedSettings, not only type 1, must match
// the snapshot.
TEST_F(TypeSheetTest, CancelLeavesTheRecordByteForByte) {
  const auto before = std::make_unique<SharedSettings>(*record);
  EXPECT_FALSE(Run(0, [](HWND sheet) {
    Retype(dt::SheetPage(sheet, 0), screen_page::kTabWidth, "9");
    dt::SelectPage(sheet, 1);
    dt::Click(dt::SheetPage(sheet, 1), color_page::kAllText);
    dt::SelectPage(sheet, 2);
    dt::Click(dt::SheetPage(sheet, 2), support_page::kHokanLoHiCase);
    dt::SelectPage(sheet, 3);
    dt::Click(dt::SheetPage(sheet, 3), regex_page::kDelete);
    dt::SelectPage(sheet, 0);
    SheetButtons::Cancel(sheet);
  }));
  EXPECT_EQ(std::memcmp(before.get(), record.get(), sizeof(SharedSettings)), 0);
}

// The tab width is read back when page 0 is left for page 2; the completion case flag is read when
// OK is pressed with page 2 showing.
TEST_F(TypeSheetTest, OkWritesBackWhatEachShownPageHolds) {
  TypeSettings& type = record->TypeList[1];
  type.nTabWidth = 4;
  type.bHokanLoHiCase = 0;
  EXPECT_TRUE(Run(0, [](HWND sheet) {
    Retype(dt::SheetPage(sheet, 0), screen_page::kTabWidth, "9");
    dt::SelectPage(sheet, 2);
    dt::Click(dt::SheetPage(sheet, 2), support_page::kHokanLoHiCase);
    SheetButtons::Ok(sheet);
  }));
  EXPECT_EQ(type.nTabWidth, 9) << "read when its page was left";
  EXPECT_EQ(type.bHokanLoHiCase, 1) << "read when OK was pressed on it";
}

TEST_F(TypeSheetTest, APageNeverShownNeitherFillsNorReads) {
  TypeSettings& type = record->TypeList[1];
  // Values the colour and keyword pages would change if they read: a guide-line series that shows
  // as nothing, and the change counter that the keyword page moves on.
  const int32_t guides[10] = {-60, 20, 10, 0};
  std::memcpy(type.nVertLineIdx, guides, sizeof guides);
  const int32_t counter = type.nChangeCounter;
  bool colorPageMade = true;
  EXPECT_TRUE(Run(0, [&](HWND sheet) {
    // Page 1 is never selected, so it has no window, which shows that pages are made only when
    // shown.
    colorPageMade = dt::SheetPage(sheet, 1) != nullptr;
    SheetButtons::Ok(sheet);
  }));
  EXPECT_FALSE(colorPageMade);
  EXPECT_EQ(std::memcmp(type.nVertLineIdx, guides, sizeof guides), 0);
  EXPECT_EQ(type.nChangeCounter, counter);
}

// Traced: the first run seeds slots 0 and 1 with type 1's text and back colours (0x102030,
// 0x405060) and leaves slot 2 white. The second run reseeds slot 0 with 0x708090 but keeps the
// 0x0A0A0A that the first run left in slot 5.
TEST_F(TypeSheetTest, EachRunOffersTheTypesTextColoursFirstToTheChooser) {
  for (const COLORREF custom : Sheet().m_dwCustColors) EXPECT_EQ(custom, 0xFFFFFFu) << "white until a run";
  TypeSettings& type = record->TypeList[1];
  type.Colors[0].colText = 0x102030;
  type.Colors[0].colBack = 0x405060;
  Run(0, [&](HWND) {
    EXPECT_EQ(Sheet().m_dwCustColors[0], 0x102030u);
    EXPECT_EQ(Sheet().m_dwCustColors[1], 0x405060u);
    EXPECT_EQ(Sheet().m_dwCustColors[2], 0xFFFFFFu);
    Sheet().m_dwCustColors[5] = 0x0A0A0A;  // as the chooser leaves a colour the user made
  });
  type.Colors[0].colText = 0x708090;
  Run(0, [&](HWND) {
    EXPECT_EQ(Sheet().m_dwCustColors[0], 0x708090u);
    EXPECT_EQ(Sheet().m_dwCustColors[5], 0x0A0A0Au) << "the others outlive the run";
  });
}

TEST_F(TypeSheetTest, HelpShowsThePagesTopic) {
  std::vector<platform::WinHelpRequest> asked;
  auto previous = platform::SetWinHelpHook([&](const platform::WinHelpRequest& r) {
    asked.push_back(r);
    return 1;
  });
  // Page 3 is the regular-expression keyword page, whose Help asks for the topic of command 31118.
  Run(3, [](HWND sheet) { EXPECT_TRUE(dt::Click(sheet, IDHELP)); });
  // The hook is restored before any ASSERT so that an early return cannot leave it installed.
  platform::SetWinHelpHook(previous);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].command, HELP_CONTEXT);
  EXPECT_EQ(asked[0].data, static_cast<uintptr_t>(CommandToHelpId(31118)));
}

TEST_F(TypeSheetTest, ASheetThatCannotRunSaysSoAndChangesNothing) {
  const auto before = std::make_unique<SharedSettings>(*record);
  MessageBoxCapture boxes;
  bool ok = true;
  // Off the user-interface thread the sheet cannot run.
  std::thread([&] { ok = sheets->RunTypeSheet(7, &record->TypeList[1]); }).join();
  EXPECT_FALSE(ok);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "作者に教えて欲しいエラー"_sj);
  EXPECT_EQ(boxes.requests[0].owner, nullptr);
  // The box has no owner and must carry both the information icon and topmost; other flags are
  // ignored.
  EXPECT_EQ(boxes.requests[0].flags & (MB_ICONINFORMATION | MB_TOPMOST), MB_ICONINFORMATION | MB_TOPMOST);
  const std::string head = "CPropTypes::DoPropertySheet()内でエラーが出ました。\npsh.nStartPage=[3]\n::PropertySheet()失敗。\n\n"_sj;
  EXPECT_EQ(boxes.requests[0].text.substr(0, head.size()), head);
  // The text has to continue past the fixed head with at least two more characters, the failure's
  // reason.
  EXPECT_GT(boxes.requests[0].text.size(), head.size() + 1) << "the reason follows";
  EXPECT_EQ(std::memcmp(before.get(), record.get(), sizeof(SharedSettings)), 0);
}

}  // namespace
