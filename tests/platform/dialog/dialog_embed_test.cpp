// A dialog laid into a window's client area is a child there: it takes the size its parent gives
// it with MoveWindow, wider or narrower than its controls need (a bar across a window of any
// width), and shows its own background over the whole of it.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_embed.h"
#include "platform/dialog/dialog_qt.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

namespace {

using namespace platform;

constexpr int kTemplate = 4711;

INT_PTR BarProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

const char* ParentClass() {
  static const char* const name = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "EmbeddedDialogParent";
    wc.background = RGB(200, 0, 0);
    RegisterClassEx(&wc);
    return "EmbeddedDialogParent";
  }();
  return name;
}

TEST(EmbeddedDialog, TakesTheSizeItsParentGivesIt) {
  EnsureGuiApp();
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Row([&] {
      b.PushButton(IDOK, "OK");
      b.PushButton(IDCANCEL, "Cancel");
      b.Stretch();
    });
  });
  const HWND parent = CreateWindowEx(0, ParentClass(), "parent", WS_CAPTION | WS_VISIBLE, 10, 10, 900, 300, nullptr,
                                     nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  const HWND bar = CreateDialogParam(nullptr, MAKEINTRESOURCE(kTemplate), parent, BarProc, 0);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(EmbedDialog(bar, parent));
  ShowWindow(bar, SW_SHOW);
  RECT natural{};
  ASSERT_TRUE(GetClientRect(bar, &natural));
  const int height = natural.bottom - natural.top;
  ASSERT_GT(height, 0);
  ASSERT_LT(natural.right - natural.left, 800) << "the bar's controls need less than the test's widths";

  const struct {
    const char* name;
    int width;
  } cases[] = {{"wider than its controls", 850}, {"narrower than its controls", 60}, {"back to wide", 800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MoveWindow(bar, 0, 0, c.width, height, 1));
    RECT client{};
    ASSERT_TRUE(GetClientRect(bar, &client));
    EXPECT_EQ(client.right - client.left, c.width);
    EXPECT_EQ(client.bottom - client.top, height);
    QWidget* widget = DialogFromHandle(bar);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(0, 0, c.width, height));
    // The dialog's background reaches its right edge: nothing of the parent shows through there.
    const QImage shown = widget->grab().toImage();
    ASSERT_EQ(shown.width(), c.width);
    EXPECT_EQ(shown.pixelColor(c.width - 1, height / 2), widget->palette().color(QPalette::Window));
  }
  DestroyWindow(bar);
  DestroyWindow(parent);
}

}  // namespace
