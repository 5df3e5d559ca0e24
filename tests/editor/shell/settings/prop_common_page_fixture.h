// Driving one page of the common settings sheet: the sheet opens on the page over a fresh record,
// the test acts as the user, then the sheet moves to another page (so the page reads its controls)
// and is cancelled, leaving what the page read in the sheet's copy. Dialogs the page opens meanwhile
// (file dialogs) go to `nested`, or are cancelled.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/settings/input_dialog_port.h"
#include "editor/shell/settings/settings_sheets.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/window/timer.h"
#include "tests/scoped_named_objects.h"
#include "editor/foundation/test_record.h"

// The sheets of a document over a fresh record with the defaults.
class CommonSheetTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    CShareData::InitDefaults(*record);
    share.Attach(record.get(), names.c_str());
    sheets.Create(nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { platform::dialog_test::SetShownHook(nullptr); }

  CPropCommon& sheet() { return sheets.Common(); }

  const ScopedNamedObjects names{"PropCommonPage-test"};
  TestRecord record = MakeTestRecord();
  CShareData share;
  CSettingsSheets sheets;
};

class PropCommonPageTest : public CommonSheetTest {
 protected:
  void TearDown() override {
    CommonSheetTest::TearDown();
    SetInputDialogRunner(nullptr);
  }

  void OnPage(int pageIndex, const std::function<void(HWND page)>& user, bool fromRecord = true) {
    namespace dt = platform::dialog_test;
    bool inSheet = false;
    dt::SetShownHook([&](HWND dialog) {
      if (inSheet) {
        if (nested) {
          nested(dialog);
        } else {
          dt::Click(dialog, IDCANCEL);
        }
        return;
      }
      inSheet = true;
      HWND page = dt::SheetPage(dialog, pageIndex);
      ASSERT_NE(page, nullptr);
      user(page);
      dt::SelectPage(dialog, pageIndex == 0 ? 1 : 0);
      dt::Click(dialog, IDCANCEL);
    });
    if (fromRecord) sheets.Common().CopyFromShareData();
    sheets.Common().DoPropertySheet(pageIndex);
    dt::SetShownHook(nullptr);
  }
  // The page's 300 ms timer, ticked at once.
  static void Tick(HWND page) { platform::SendMessage(page, WM_TIMER, 1, 0); }
  // A file dialog answered with a path.
  void AnswerFileDialogWith(const std::string& path) {
    nested = [path](HWND dialog) {
      platform::dialog_test::Type(dialog, 1148, path);
      platform::dialog_test::Click(dialog, IDOK);
    };
  }

  std::function<void(HWND)> nested;
};
