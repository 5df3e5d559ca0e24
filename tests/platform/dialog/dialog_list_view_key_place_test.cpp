// Keys pressed in a dialog's list view are told by their place where the place decides the code,
// as a window's keys are: the ro key of a Japanese keyboard, which the toolkit reports as a
// backslash, is VK_OEM_102.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/window_qt.h"

namespace {

using namespace platform;

constexpr int kList = 300;
std::vector<WORD> keys;

INT_PTR KeyProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_KEYDOWN)
    keys.push_back(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
  return 0;
}

TEST(ListViewKeyPlace, TheRoKeyIsKnownByItsPlace) {
  RegisterDialogTemplate("ListViewKeyPlace", [](DialogBuilder& b) { b.ListView(kList).Width(30).Lines(3); });
  const HWND dialog = CreateDialogParam(nullptr, "ListViewKeyPlace", nullptr, &KeyProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  ChildWindow* list = ChildFromHandle(GetDlgItem(dialog, kList));
  ASSERT_NE(list, nullptr);
  const struct {
    const char* name;
    quint32 native;
    WORD vk;
  } cases[] = {
      {"the ro key (kernel key 89)", 97, VK_OEM_102},
      {"no native code: the character's key", 0, VK_OEM_5},
  };
  for (const auto& c : cases) {
    keys.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backslash, Qt::NoModifier, c.native, 0, 0, "\\");
    QCoreApplication::sendEvent(list->widget(), &press);
    ASSERT_FALSE(keys.empty()) << c.name;
    EXPECT_EQ(keys.front(), c.vk) << c.name;
  }
  DestroyWindow(dialog);
}

}  // namespace
