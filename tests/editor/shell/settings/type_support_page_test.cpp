/*
 * Checks the support page of the type settings sheet. On opening, the TypeSettings values show in
 * its controls, and the keyword help checkbox enables that help's label, file field and choose
 * button. A command such as a checkbox click reads the whole page into the settings at once, while
 * text typed after the last command reaches them only when the page is left. Help requests carry
 * the window asked about and the page's table of control and help ids.
 */
#include "editor/shell/settings/type_support_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/win_help.h"
#include "type_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;
using namespace support_page;

// OpenPage asserts that the page opened; an ASSERT inside this helper ends only the helper, not
// the test that called it.
class SupportPageTest : public TypePageFixture {
 public:
  void OpenPage() { ASSERT_TRUE(Open(CPropTypes::kSupportTemplate, &CPropTypes::SupportPageProc)); }
};

TEST_F(SupportPageTest, RecordValuesReachTheControls) {
  TypeSettings& t = sheet->m_Types;
  std::strcpy(t.szHokanFile, "/dict/words.txt");
  std::strcpy(t.szKeyWordHelpFile, "/dict/help.khp");
  std::strcpy(t.szExtHelp, "/help/a.hlp");
  std::strcpy(t.szExtHtmlHelp, "/help/b.chm");
  t.bHokanLoHiCase = 1;
  t.bUseHokanByFile = 0;
  t.bUseKeyWordHelp = 0;
  t.bHtmlHelpIsSingle = 1;
  OpenPage();
  EXPECT_EQ(Text(kHokanFile), "/dict/words.txt");
  EXPECT_EQ(State(kHokanFile).limit, 259);
  EXPECT_EQ(Text(kKeyWordHelpFile), "/dict/help.khp");
  EXPECT_EQ(Text(kExtHelp), "/help/a.hlp");
  EXPECT_EQ(Text(kExtHtmlHelp), "/help/b.chm");
  EXPECT_TRUE(Checked(kHokanLoHiCase));
  EXPECT_FALSE(Checked(kUseHokanByFile));
  EXPECT_TRUE(Checked(kHtmlHelpIsSingle));
  // With bUseKeyWordHelp at 0, the keyword help's label, file field and choose button all start
  // disabled.
  for (const int id : {kKeyWordHelpLabel, kKeyWordHelpFile, kKeyWordHelpChoose}) {
    EXPECT_FALSE(Enabled(id)) << id << " waits for the keyword help";
  }
}

TEST_F(SupportPageTest, EveryCommandReadsThePageAndTheKeywordHelpEnablesItsFile) {
  sheet->m_Types.bUseKeyWordHelp = 0;
  sheet->m_Types.bUseHokanByFile = 0;
  OpenPage();
  // The field is retyped without leaving the page, so the checkbox click that follows must already
  // have copied it into szExtHelp.
  Retype(kExtHelp, "/help/c.hlp");
  ASSERT_TRUE(dt::Click(page, kUseKeyWordHelp));
  EXPECT_EQ(sheet->m_Types.bUseKeyWordHelp, 1);
  EXPECT_STREQ(sheet->m_Types.szExtHelp, "/help/c.hlp") << "read at the command, before the page is left";
  for (const int id : {kKeyWordHelpLabel, kKeyWordHelpFile, kKeyWordHelpChoose}) EXPECT_TRUE(Enabled(id)) << id;
  ASSERT_TRUE(dt::Click(page, kUseHokanByFile));
  EXPECT_EQ(sheet->m_Types.bUseHokanByFile, 1);
  // Typed after the last command, so only leaving the page can carry this text into szHokanFile.
  Retype(kHokanFile, "/dict/other.txt");
  Leave();
  EXPECT_STREQ(sheet->m_Types.szHokanFile, "/dict/other.txt");
}

TEST_F(SupportPageTest, HelpAsksForTheControlAndThePagesTable) {
  OpenPage();
  std::vector<platform::WinHelpRequest> asked;
  // Records each help request and answers 1; the previous hook is put back once both messages have
  // been sent.
  auto previous = platform::SetWinHelpHook([&](const platform::WinHelpRequest& r) {
    asked.push_back(r);
    return 1;
  });
  // Only the control id and the item handle are filled in; the first request must name that item
  // handle as its window.
  HELPINFO info;
  info.iCtrlId = kHokanFile;
  info.hItemHandle = platform::GetDlgItem(page, kHokanFile);
  platform::SendMessage(page, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  // The page's own handle is passed as wParam, so the request goes to the page with
  // HELP_CONTEXTMENU.
  platform::SendMessage(page, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page), 0);
  platform::SetWinHelpHook(previous);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].command, HELP_WM_HELP);
  EXPECT_EQ(asked[0].window, info.hItemHandle);
  // Pairs of control id and help id; both requests must carry this same table in this order.
  const std::vector<std::pair<uint32_t, uint32_t>> table = {{1203, 11500}, {1089, 11501}, {1225, 11510}, {1202, 11511},
                                                            {1470, 11512}, {1201, 11540}, {1088, 11541}};
  EXPECT_EQ(asked[0].helpIds, table);
  EXPECT_EQ(asked[1].command, HELP_CONTEXTMENU);
  EXPECT_EQ(asked[1].window, page);
  EXPECT_EQ(asked[1].helpIds, table);
}

}  // namespace
