// A dialog's layout as a person sees it: a text the procedure puts in before the dialog shows fits
// (the dialog grows to it, still centred), and the checks of platform/dialog/dialog_test.h find a
// text cut later, a control outside the dialog and an access key given twice.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

constexpr int kLabel = 100;
constexpr int kLongLabel = 9201;
constexpr int kTwoKeys = 9202;
constexpr const char* kVersion = "tovara_regexp 1.0 (Oniguruma 6.9.8, Shift-JIS, every option there is)";

INT_PTR FillsAtInit(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) SetDlgItemText(hwnd, kLabel, kVersion);
  return message == WM_INITDIALOG;
}

// As a dialog opened again does: its texts put in, then the place and size it had last time, which
// shows it at once.
INT_PTR FillsThenRestoresPlacement(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return 0;
  SetDlgItemText(hwnd, kLabel, kVersion);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(hwnd, &placement);
  placement.showCmd = SW_SHOWNORMAL;
  placement.rcNormalPosition = *reinterpret_cast<const RECT*>(lParam);
  SetWindowPlacement(hwnd, &placement);
  return 1;
}

INT_PTR Nothing(HWND, UINT, WPARAM, LPARAM) { return 0; }

class DialogLayoutCheck : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureGuiApp();
    RegisterDialogTemplate(kLongLabel, [](DialogBuilder& b) {
      b.Caption("検索"_sj);
      b.Row([&] {
        b.CheckBox(1010, "正規表現(&E)"_sj);
        b.StaticText(kLabel, " ").NoPrefix().Width(8);
      });
      b.PushButton(IDOK, "OK");
    });
    RegisterDialogTemplate(kTwoKeys, [](DialogBuilder& b) {
      b.StaticText(-1, "ファイル(&F)"_sj);
      b.Edit(1001);
      b.PushButton(IDOK, "検索(&F)"_sj);
      b.PushButton(IDCANCEL, "キャンセル(&X)"_sj);
    });
  }
};

TEST_F(DialogLayoutCheck, ATextPutInAtInitShowsWholeAndTheDialogStaysCentred) {
  const HWND before = CreateDialogParam(nullptr, MAKEINTRESOURCE(kLongLabel), nullptr, Nothing, 0);
  const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kLongLabel), nullptr, FillsAtInit, 0);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(before, SW_SHOW);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetWindowText(GetDlgItem(dialog, kLabel)), kVersion);
  EXPECT_EQ(dt::LayoutFaults(dialog), std::vector<std::string>{});
  RECT small{}, grown{};
  GetWindowRect(before, &small);
  GetWindowRect(dialog, &grown);
  EXPECT_GT(grown.right - grown.left, small.right - small.left);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_NEAR((grown.left + grown.right) / 2, screen.center().x(), 2);
  DestroyWindow(before);
  DestroyWindow(dialog);
}

TEST_F(DialogLayoutCheck, ATextPutInBeforeALastPlacementShowsWholeWhereTheDialogWas) {
  const HWND before = CreateDialogParam(nullptr, MAKEINTRESOURCE(kLongLabel), nullptr, Nothing, 0);
  ASSERT_NE(before, nullptr);
  RECT small{};
  GetWindowRect(before, &small);
  DestroyWindow(before);
  // The size saved is the one the dialog had before the text went in.
  const RECT last{40, 50, 40 + small.right - small.left, 50 + small.bottom - small.top};
  const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kLongLabel), nullptr, FillsThenRestoresPlacement,
                                        reinterpret_cast<LPARAM>(&last));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(dt::LayoutFaults(dialog), std::vector<std::string>{});
  RECT now{};
  GetWindowRect(dialog, &now);
  EXPECT_GT(now.right - now.left, last.right - last.left);
  EXPECT_EQ(now.left, last.left);
  EXPECT_EQ(now.top, last.top);
  DestroyWindow(dialog);
}

TEST_F(DialogLayoutCheck, TheChecksFindACutTextAndAKeyGivenTwice) {
  const HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kLongLabel), nullptr, Nothing, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dt::LayoutFaults(dialog), std::vector<std::string>{"the dialog does not show"});
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(dt::LayoutFaults(dialog), std::vector<std::string>{});
  // Put in once the dialog's size is settled, the text has no room.
  SetDlgItemText(dialog, kLabel, kVersion);
  const std::vector<std::string> cut = dt::LayoutFaults(dialog);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].rfind("control 100 ", 0), 0u) << cut[0];
  EXPECT_NE(cut[0].find(" needs "), std::string::npos) << cut[0];
  DestroyWindow(dialog);

  const HWND keys = CreateDialogParam(nullptr, MAKEINTRESOURCE(kTwoKeys), nullptr, Nothing, 0);
  ASSERT_NE(keys, nullptr);
  ShowWindow(keys, SW_SHOW);
  const std::vector<std::string> twice = dt::LayoutFaults(keys);
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_EQ(twice[0].rfind("access key F is given to", 0), 0u) << twice[0];
  DestroyWindow(keys);
}

}  // namespace
