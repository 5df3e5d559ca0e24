// One page of the type sheet made on its own, as the sheet makes it, over a shared record of the
// test's own (every default) and a sheet whose copy is type 1 of that record. The page is shown
// offscreen so that the user's actions reach it; leaving it is the sheet's notification.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/settings/prop_types.h"
#include "platform/dialog/property_sheet.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"
#include "editor/foundation/test_record.h"

class TypePageFixture : public testing::Test {
 public:
  void SetUp() override {
    platform::EnsureGuiApp();
    CShareData::InitDefaults(*record);
    CPropTypes::RegisterTemplates();
    sheet = std::make_unique<CPropTypes>(record.get());
    sheet->m_Types = record->TypeList[1];
  }
  void TearDown() override { Close(); }

  HWND Open(int pageTemplate, DLGPROC proc) {
    Close();
    // As the sheet hands it over: its copy of the page's description, whose lParam is the sheet.
    description.lParam = reinterpret_cast<LPARAM>(sheet.get());
    page = platform::CreateDialogParam(nullptr, MAKEINTRESOURCE(pageTemplate), nullptr, proc,
                                       reinterpret_cast<LPARAM>(&description));
    if (page) platform::ShowWindow(page, SW_SHOW);
    return page;
  }
  void Close() {
    if (page) platform::DestroyWindow(page);
    page = nullptr;
  }
  LRESULT Notify(UINT code) {
    NMHDR header;
    header.hwndFrom = page;
    header.code = code;
    return platform::SendMessage(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  }
  void Leave() { Notify(PSN_KILLACTIVE); }
  // Lets the toolkit deliver what was posted to it (real input) and runs what it queued.
  static void Pump() {
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
  }

  // What the user leaves in an edit: its text replaced by typing.
  bool Retype(int id, const std::string& text) {
    platform::SetDlgItemText(page, id, "");
    return text.empty() || platform::dialog_test::Type(page, id, text);
  }
  platform::dialog_test::ControlState State(int id) const {
    auto state = platform::dialog_test::Query(page, id);
    EXPECT_TRUE(state.has_value()) << "control " << id;
    return state.value_or(platform::dialog_test::ControlState{});
  }
  std::string Text(int id) const { return State(id).text; }
  bool Checked(int id) const { return State(id).check == BST_CHECKED; }
  bool Enabled(int id) const { return State(id).enabled; }

  TestRecord record = MakeTestRecord();
  std::unique_ptr<CPropTypes> sheet;
  HWND page = nullptr;
  PROPSHEETPAGE description;
};
