// The control-code dialog: its rows, the keys that pick a code at once, double click, OK, Cancel.
#include "editor/shell/dialogs/ctrl_code_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

struct Outcome {
  INT_PTR result = -1;
  int code = -1;
};

Outcome RunWith(const std::function<void(HWND)>& act) {
  ShownDialog shown(act);
  CCtrlCodeDialog dialog;
  Outcome r;
  r.result = dialog.DoModal(nullptr, nullptr, 0);
  r.code = dialog.m_nCode;
  return r;
}

TEST(CtrlCodeDialog, ThirtyThreeRowsWithTheirNotationFirstSelected) {
  std::optional<dt::ControlState> list;
  RunWith([&](HWND d) {
    list = dt::Query(d, CCtrlCodeDialog::kList);
    dt::Click(d, IDCANCEL);
  });
  ASSERT_TRUE(list);
  EXPECT_EQ(list->columns, (std::vector<std::string>{"コード"_sj, "表記"_sj, "名前"_sj, "説明"_sj}));
  ASSERT_EQ(list->rows.size(), 33u);
  EXPECT_EQ(list->rows[0], (std::vector<std::string>{"0x00", "^@", "NUL", "空文字"_sj}));
  EXPECT_EQ(list->rows[27], (std::vector<std::string>{"0x1B", "^[", "ESC", "エスケープ"_sj}));
  EXPECT_EQ(list->rows[32], (std::vector<std::string>{"0x7F", "^?", "DEL", "削除"_sj}));
  EXPECT_EQ(list->selection, 0);
  EXPECT_EQ(list->focusedRow, 0);
}

// What the list view tells of a key pressed in it: the Japanese layout's keys (and 223, which no
// keyboard of ours makes) come as their codes whatever the desktop's layout.
void KeyNotification(HWND d, int key) {
  NMLVKEYDOWN nm;
  nm.hdr.hwndFrom = platform::GetDlgItem(d, CCtrlCodeDialog::kList);
  nm.hdr.idFrom = CCtrlCodeDialog::kList;
  nm.hdr.code = LVN_KEYDOWN;
  nm.wVKey = static_cast<WORD>(key);
  platform::SendMessage(d, WM_NOTIFY, CCtrlCodeDialog::kList, reinterpret_cast<LPARAM>(&nm));
}

// A key of the table picks its code and ends the dialog as OK.
TEST(CtrlCodeDialog, KeysPickTheirCodeAtOnce) {
  const struct {
    const char* name;
    int key;
    int code;
  } cases[] = {
      {"A picks SOH", 65, 0x01},       {"223 is a second key of US", 223, 0x1F}, {"226 picks US", 226, 0x1F},
      {"@ picks NUL", 192, 0x00},      {"[ picks ESC", 219, 0x1B},               {"/ picks DEL", 191, 0x7F},
      {"Z picks SUB", 90, 0x1A},
  };
  for (const auto& c : cases) {
    CCtrlCodeDialog dialog;
    ShownDialog shown([&](HWND d) {
      // Letters are pressed as a person would; the other keys come as the list tells them.
      if (c.key >= 'A' && c.key <= 'Z') {
        EXPECT_TRUE(dt::KeyDown(d, CCtrlCodeDialog::kList, c.key));
      } else {
        KeyNotification(d, c.key);
      }
      // A key that picked nothing leaves the dialog open.
      if (dialog.GetHwnd()) dt::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(nullptr, nullptr, 0), 1) << c.name;
    EXPECT_EQ(dialog.m_nCode, c.code) << c.name;
  }
}

TEST(CtrlCodeDialog, OtherKeysDoNothingAndTheChoiceEndsByOkOrDoubleClick) {
  bool open = false;
  Outcome r = RunWith([&](HWND d) {
    dt::KeyDown(d, CCtrlCodeDialog::kList, '1');
    open = dt::Query(d, CCtrlCodeDialog::kList).has_value() && dt::OpenDialogs().size() == 1;
    dt::Select(d, CCtrlCodeDialog::kList, 9);
    dt::Click(d, IDOK);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0x09);

  r = RunWith([](HWND d) { dt::DoubleClick(d, CCtrlCodeDialog::kList, 13); });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0x0D);

  r = RunWith([](HWND d) { dt::Click(d, IDCANCEL); });
  EXPECT_EQ(r.result, 0);
}

}  // namespace
