// A property sheet's OK and Cancel pressed from a test's shown-hook; the sheet ends once the hook
// returns, and a hook that pressed neither cancels it (SheetButtons::EndIfOpen).
#pragma once

#include <gtest/gtest.h>

#include "platform/dialog/dialog_test.h"

struct SheetButtons {
  static void Ok(HWND sheet) {
    EXPECT_TRUE(platform::dialog_test::Click(sheet, IDOK));
    ended = true;
  }
  static void Cancel(HWND sheet) {
    EXPECT_TRUE(platform::dialog_test::Click(sheet, IDCANCEL));
    ended = true;
  }
  static void Begin() { ended = false; }
  static void EndIfOpen(HWND sheet) {
    if (!ended) Cancel(sheet);
  }
  static inline bool ended = false;
};
