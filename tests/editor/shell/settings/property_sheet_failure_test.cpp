/*
 * Checks what is reported when a property sheet fails because its only page names a template that
 * nobody registered. A message-box hook records each request instead of showing it. A shown-hook
 * fails the test if any sheet reaches the screen. The failure text must be the given format,
 * filled with the start page and the platform's reason, and it must appear once, unowned.
 */
#include "editor/shell/settings/property_sheet_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog_test.h"
#include "platform/window/message_box.h"
#include "platform/dialog/property_sheet.h"
#include "platform/text/sjis_literal.h"

namespace {

TEST(PropertySheetFailure, AnUnregisteredPageIsToldWithTheSheetsTextAndThePlatformsReason) {
  std::vector<platform::MessageBoxRequest> told;
  // The hook answers IDOK so nothing waits for a person, and it keeps every request so the count
  // can be checked.
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    told.push_back(r);
    return IDOK;
  });
  // The sheet has to fail before it is shown; any sheet that appears means the failing template
  // was never reached.
  platform::dialog_test::SetShownHook([](HWND) { ADD_FAILURE() << "a sheet showed"; });
  PROPSHEETPAGE page;
  page.dwFlags = PSP_USETITLE | PSP_HASHELP;
  page.pszTemplate = MAKEINTRESOURCE(9391);  // registered by nobody
  page.pszTitle = "全般"_sj;
  PROPSHEETHEADER header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.pszCaption = "共通設定"_sj;
  header.nPages = 1;
  header.ppsp = &page;
  // -1 is the failure result, and it is what makes the report below worth sending.
  ASSERT_EQ(platform::PropertySheet(&header), -1);
  const char* format = "CPropCommon::DoPropertySheet()内でエラーが出ました。\npsh.nStartPage=[%d]\n::PropertySheet()失敗\n\n%s\n"_sj;
  // The start page 0 fills %d and the platform's reason fills %s, giving exactly the text built in
  // expected.
  ReportPropertySheetFailure(format, 0);
  // Both hooks are cleared before any assertion, so an ASSERT that returns early cannot leave them
  // installed for later tests.
  platform::SetMessageBoxHook(nullptr);
  platform::dialog_test::SetShownHook(nullptr);

  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].owner, nullptr);
  EXPECT_EQ(told[0].caption, "作者に教えて欲しいエラー"_sj);
  EXPECT_EQ(told[0].flags, MB_ICONINFORMATION | MB_TOPMOST);
  const std::string expected = "CPropCommon::DoPropertySheet()内でエラーが出ました。\npsh.nStartPage=[0]\n::PropertySheet()失敗\n\n"_sj +
                               platform::PropertySheetErrorText() + "\n";
  EXPECT_EQ(told[0].text, expected);
  // The platform's reason carries the missing template's number, so the report names the page that
  // failed.
  EXPECT_NE(told[0].text.find("9391"), std::string::npos);
}

}  // namespace
