// Tab strips: the mouse offered to the parent first (a taken press leaves the selection alone, an
// untaken one selects), and the tip the parent names for the tab under the mouse.
#include "platform/dialog/tab_control.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QTabBar>
#include <QToolTip>
#include <string>
#include <vector>

#include "frame_window.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window_qt.h"

namespace {

using namespace platform;
using platform_test::ClickWidget;
using platform_test::PumpFrame;

// The strip's id, which the parent hears as idFrom.
constexpr int kStripId = 1;

// What the parent heard: each mouse note and each tab a tip was asked for; `take` is its answer to
// mouse notes, and `tip` the text it gives for tips.
struct ParentState {
  std::vector<NMTABMOUSE> mouse;
  std::vector<uintptr_t> tipAsked;
  bool take = false;
  std::string tip;
};

// A static, so ParentProc and the fixture share one state; SetUp resets it before each test.
ParentState& Parent() {
  static ParentState state;
  return state;
}

// A mouse note is answered 1 when `take` is set, telling the strip the press is taken. The tip
// text points into the static state, so it stays valid after the call.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == TCN_MOUSE_) {
      Parent().mouse.push_back(*reinterpret_cast<const NMTABMOUSE*>(lParam));
      return Parent().take ? 1 : 0;
    }
    if (header->code == TTN_GETDISPINFO) {
      Parent().tipAsked.push_back(header->idFrom);
      reinterpret_cast<NMTTDISPINFO*>(lParam)->lpszText = Parent().tip.data();
      return 0;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class TabControlTest : public testing::Test {
 protected:
  void SetUp() override {
    // The class is registered once per process, on the first SetUp.
    static const bool registered = [] {
      WNDCLASSEX wc;
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = "TabControlTestParent";
      return RegisterClassEx(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    Parent() = ParentState{};
    parent = CreateWindowEx(0, "TabControlTestParent", "parent", WS_CAPTION | WS_VISIBLE, 40, 40, 600, 100, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    strip = CreateWindowEx(0, "SysTabControl32", "", WS_CHILD | WS_VISIBLE | TCS_FIXEDWIDTH, 1, 3, 560, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(kStripId)), nullptr, nullptr);
    ASSERT_NE(strip, nullptr);
    for (const char* text : {"one", "two", "three"}) {
      TCITEM item;
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>(text);
      // Inserting at the current count appends, so the tabs are one, two, three at 0, 1, 2.
      const auto at = static_cast<WPARAM>(SendMessage(strip, TCM_GETITEMCOUNT, 0, 0));
      SendMessage(strip, TCM_INSERTITEM, at, reinterpret_cast<LPARAM>(&item));
    }
    SendMessage(strip, TCM_SETCURSEL, 0, 0);
    PumpFrame();
  }
  void TearDown() override {
    if (IsWindow(parent)) DestroyWindow(parent);
    PumpFrame();
  }
  QTabBar* Bar() const { return qobject_cast<QTabBar*>(ChildFromHandle(strip)->widget()); }
  QPoint Centre(int index) const {
    RECT rc{};
    SendMessage(strip, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  }

  HWND parent = nullptr;
  HWND strip = nullptr;
};

TEST_F(TabControlTest, TheParentHearsThePressFirstAndATakenPressSelectsNothing) {
  struct Case {
    const char* name;
    bool take;
    int selected;  // after a click on tab 2
  };
  // A taken press leaves tab 0 selected; one left to the strip selects tab 2.
  const Case cases[] = {{"taken", true, 0}, {"left to the strip", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SendMessage(strip, TCM_SETCURSEL, 0, 0);
    Parent().mouse.clear();
    Parent().take = c.take;
    const QPoint at = Centre(2);
    ClickWidget(Bar(), at);
    PumpFrame();
    // Both the press and the release are offered to the parent, in that order.
    ASSERT_EQ(Parent().mouse.size(), 2u);
    EXPECT_EQ(Parent().mouse[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(Parent().mouse[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(Parent().mouse[0].hdr.hwndFrom, strip);
    EXPECT_EQ(Parent().mouse[0].pt.x, at.x());
    EXPECT_EQ(Parent().mouse[0].pt.y, at.y());
    TCHITTESTINFO hit;
    hit.pt = Parent().mouse[0].pt;
    // The point the parent got hit-tests to tab 2, so it is in the strip's coordinates.
    EXPECT_EQ(SendMessage(strip, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
    EXPECT_EQ(SendMessage(strip, TCM_GETCURSEL, 0, 0), c.selected);
  }
}

TEST_F(TabControlTest, ATipAsksTheParentForTheTabUnderTheMouse) {
  Parent().tip = "/home/a/ファイル.txt"_sj;
  const QPoint at = Centre(1);
  QHelpEvent help(QEvent::ToolTip, at, Bar()->mapToGlobal(at));
  QCoreApplication::sendEvent(Bar(), &help);
  // The parent is asked once, with the index of the tab under the mouse as idFrom.
  ASSERT_EQ(Parent().tipAsked, (std::vector<uintptr_t>{1}));
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8(u8"/home/a/ファイル.txt"));
  QToolTip::hideText();
}

}  // namespace
