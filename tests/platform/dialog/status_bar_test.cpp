// Status bar controls: parts and their texts, the part the parent draws itself, the clicks the
// parent hears, the size grip and the progress bar on the bar.
#include "platform/dialog/status_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSizeGrip>
#include <string>
#include <vector>

#include "frame_window.h"
#include "platform/paint/dc_draw.h"
#include "platform/dialog/dialog.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/sys_color.h"
#include "platform/core/clock.h"
#include "platform/window/window_qt.h"

namespace {

using namespace platform;
using platform_test::ClickWidget;
using platform_test::Frame;
using platform_test::FrameFixture;
using platform_test::FrameSeen;
using platform_test::FrameSeenOf;
using platform_test::PumpFrame;

// The parent hears this id as wParam and as ctlId or idFrom in the bar's messages.
constexpr int kBarId = 123;
// Seven parts as an edit window lays them out: the message part takes the rest.
constexpr int kEdges[] = {150, 250, 290, 330, 380, 410, -1};

// Each test gets a frame from `windows` and a new bar on it with a size grip and the seven parts
// of kEdges.
class StatusBarTest : public testing::Test {
 protected:
  void SetUp() override {
    bar = CreateStatusWindow(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "", windows.frame, kBarId);
    ASSERT_NE(bar, nullptr);
    // SETPARTS takes the count in wParam and the right edges in lParam.
    ASSERT_TRUE(SendMessage(bar, SB_SETPARTS, 7, reinterpret_cast<LPARAM>(kEdges)));
    widget = ChildFromHandle(bar)->widget();
  }
  // The rectangle is in the bar's coordinates; a part SB_GETRECT refuses fails the test.
  RECT PartRect(int part) {
    RECT r{};
    EXPECT_TRUE(SendMessage(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // The middle of a part, in the bar's coordinates, which the tests use as widget points for
  // clicks.
  QPoint Inside(int part) {
    const RECT r = PartRect(part);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  FrameFixture windows;
  HWND bar = nullptr;
  QWidget* widget = nullptr;
};

TEST_F(StatusBarTest, TheBarLiesAlongTheBottomAndItsPartsEndWhereTheProgramSays) {
  RECT client{};
  GetClientRect(windows.frame, &client);
  EXPECT_EQ(widget->geometry(), QRect(0, client.bottom - kStatusBarHeight, client.right, kStatusBarHeight));
  // The expected parts below rely on a 400-pixel bar.
  ASSERT_EQ(client.right, 400);

  struct Case {
    const char* name;
    int part;
    int left, right;
  };
  // Part 6 starts at 410, past the 400-pixel bar, and its -1 edge would end at 400, so it comes
  // out empty at 410.
  const Case cases[] = {
      {"first part from the left end", 0, 0, 150},
      {"a middle part from its neighbour's edge", 3, 290, 330},
      {"a part past the bar's end is empty", 6, 410, 410},
  };
  for (const Case& c : cases) {
    const RECT r = PartRect(c.part);
    EXPECT_EQ(r.left, c.left) << c.name;
    EXPECT_EQ(r.right, c.right) << c.name;
  }
  MoveWindow(windows.frame, 40, 40, 500, 150, 1);
  // The bar is told of the new size itself; after that its last part reaches the new right end at
  // 500.
  SendMessage(bar, WM_SIZE, 0, 0);
  EXPECT_EQ(widget->geometry(), QRect(0, 150 - kStatusBarHeight, 500, kStatusBarHeight));
  EXPECT_EQ(PartRect(6).right, 500);  // the last part reaches the bar's end
  int edges[8] = {};
  // SB_GETPARTS returns the count, 7, and gives back the edges as set, keeping -1 rather than a
  // width.
  EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 7);
  EXPECT_EQ(edges[1], 250);
  EXPECT_EQ(edges[6], -1);
  // Counts of 0 and 257 are refused.
  EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(kEdges)));
  EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(kEdges)));
}

TEST_F(StatusBarTest, TextsStayWithTheirPartsAndTellTheirFlags) {
  struct Case {
    const char* name;
    WPARAM part;
    std::string text;
    WPARAM flags;
  };
  const Case cases[] = {
      {"message without a border", 0, "", SBT_NOBORDERS},
      {"caret place", 1, "   12 行   34 列"_sj, 0},
      {"line end", 2, "CRLF", 0},
      {"mode", 6, "挿入"_sj, 0},
  };
  // wParam joins the part's index with the SBT_ flags.
  for (const Case& c : cases)
    ASSERT_TRUE(SendMessage(bar, SB_SETTEXT, c.part | c.flags, reinterpret_cast<LPARAM>(c.text.c_str()))) << c.name;
  // A new layout of the parts keeps the texts.
  SendMessage(bar, SB_SETPARTS, 7, reinterpret_cast<LPARAM>(kEdges));
  for (const Case& c : cases) {
    // The length is in the low word and the flags in the high word, so the borderless empty
    // message part reads length 0 with SBT_NOBORDERS.
    const LRESULT length = SendMessage(bar, SB_GETTEXTLENGTH, c.part, 0);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(length)), c.text.size()) << c.name;
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(length)), c.flags) << c.name;
    // The buffer is filled with 'x' and one longer than the text, so a missing terminator would
    // show as extra characters.
    std::string got(c.text.size() + 1, 'x');
    SendMessage(bar, SB_GETTEXT, c.part, reinterpret_cast<LPARAM>(got.data()));
    EXPECT_EQ(std::string(got.c_str()), c.text) << c.name;
  }
  // There is no part 7 in a bar of seven parts.
  EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 7, reinterpret_cast<LPARAM>("x")));
}

// The recording mark is drawn by the parent: it gets the part's rectangle inside its border and a
// context over the bar's picture, and what it draws there is what the part shows.
TEST_F(StatusBarTest, AnOwnerDrawnPartShowsWhatTheParentDrewThere) {
  // With SBT_OWNERDRAW the lParam is the part's item data instead of text, and SB_GETTEXT gives
  // that value back.
  ASSERT_TRUE(SendMessage(bar, SB_SETTEXT, 5 | SBT_OWNERDRAW, 0x5EC));
  EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 5, 0), 0x5EC);
  bool hadFont = false;
  // Frame().draw runs when the frame hears WM_DRAWITEM for the bar.
  Frame().draw = [&hadFont](const DRAWITEMSTRUCT& item) {
    hadFont = item.hDC->TextState().font != nullptr;  // "REC" is written in the bar's font
    // A red block at the part's left edge, as wide as "REC" might be.
    for (int y = item.rcItem.top + 2; y < item.rcItem.bottom - 2; ++y)
      for (int x = item.rcItem.left; x < item.rcItem.left + 10; ++x) SetPixel(item.hDC, x, y, RGB(255, 0, 0));
  };
  // Grabbing the widget paints it, which is what asks the parent to draw part 5; so the draws are
  // read after the grab.
  const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::vector<FrameSeen> draws = FrameSeenOf(WM_DRAWITEM);
  ASSERT_GE(draws.size(), 1u);
  EXPECT_TRUE(hadFont);
  EXPECT_EQ(draws[0].ctlId, static_cast<UINT>(kBarId));
  EXPECT_EQ(draws[0].wParam, static_cast<WPARAM>(kBarId));
  EXPECT_EQ(draws[0].item, 5);
  EXPECT_EQ(draws[0].itemData, 0x5ECu);
  const RECT outer = PartRect(5);
  const RECT inner = draws[0].rect;
  // The parent's rectangle is the part's, inset by one pixel at each side for the border.
  EXPECT_EQ(inner.left, outer.left + 1);
  EXPECT_EQ(inner.right, outer.right - 1);
  const int mid = (inner.top + inner.bottom) / 2;
  // Three pixels in lies in the 10-pixel red block; fifteen pixels in lies past it and shows the
  // button face colour.
  EXPECT_EQ(shot.pixel(inner.left + 3, mid), qRgb(255, 0, 0));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(shot.pixel(inner.left + 15, mid), qRgb(GetRValue(face), GetGValue(face), GetBValue(face)));
  // Other parts are not drawn by the parent.
  for (const FrameSeen& s : draws) EXPECT_EQ(s.item, 5);
}

TEST_F(StatusBarTest, DoubleAndRightClicksNameThePartUnderTheMouse) {
  struct Case {
    const char* name;
    int part;  // where the click lands; -1 past the last edge
    bool right;
    UINT code;
  };
  // A finite last edge at 460 leaves room past every part, where the click at 470 lands.
  const int finite[] = {150, 250, 290, 330, 380, 410, 460};
  const Case cases[] = {
      {"double click on the mode", 6, false, NM_DBLCLK},
      {"double click on the recording mark", 5, false, NM_DBLCLK},
      {"right click on the line end", 2, true, NM_RCLICK},
      {"past every part", -1, true, NM_RCLICK},
  };
  SendMessage(bar, SB_SETPARTS, 7, reinterpret_cast<LPARAM>(finite));
  for (const Case& c : cases) {
    Frame().seen.clear();
    const QPoint at = c.part >= 0 ? Inside(c.part) : QPoint(470, kStatusBarHeight / 2);
    if (c.right) {
      ClickWidget(widget, at, Qt::RightButton);
    } else {
      QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(widget, &twice);
    }
    // Only once the frame's messages are pumped does the parent hear the click.
    EXPECT_TRUE(FrameSeenOf(WM_NOTIFY).empty()) << c.name;  // after the toolkit's event
    PumpFrame();
    const std::vector<FrameSeen> notes = FrameSeenOf(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u) << c.name;
    EXPECT_EQ(notes[0].code, c.code) << c.name;
    // The part under the mouse, or -1 past the last edge.
    EXPECT_EQ(notes[0].item, c.part) << c.name;
    EXPECT_EQ(notes[0].idFrom, static_cast<uintptr_t>(kBarId)) << c.name;
    EXPECT_EQ(notes[0].wParam, static_cast<WPARAM>(kBarId)) << c.name;
    EXPECT_EQ(notes[0].from, bar) << c.name;
    // The point is in the bar's coordinates, the same as the click.
    EXPECT_EQ(notes[0].pt.x, at.x()) << c.name;
  }
  // A left click alone tells nothing, and is the bar's: the frame under it hears no click.
  Frame().seen.clear();
  // A left click on part 1.
  ClickWidget(widget, Inside(1));
  PumpFrame();
  EXPECT_TRUE(FrameSeenOf(WM_NOTIFY).empty());
  EXPECT_TRUE(FrameSeenOf(WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(FrameSeenOf(WM_LBUTTONUP).empty());
}

TEST_F(StatusBarTest, TheGripIsTheBarsOnlyWhenAskedFor) {
  auto* grip = widget->findChild<QSizeGrip*>();
  ASSERT_NE(grip, nullptr);
  // The grip lies at the bar's right and bottom edges.
  EXPECT_EQ(grip->geometry().right(), widget->width() - 1);
  // The room the edit window's layout leaves for it.
  EXPECT_EQ(grip->width(), GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(grip->geometry().bottom(), widget->height() - 1);
  // A bar made without SBARS_SIZEGRIP has no grip.
  HWND plain = CreateStatusWindow(WS_CHILD | WS_VISIBLE, nullptr, windows.frame, 124);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ChildFromHandle(plain)->widget()->findChild<QSizeGrip*>(), nullptr);
  // Only a window can carry a bar.
  EXPECT_EQ(CreateStatusWindow(WS_CHILD, nullptr, bar, 125), nullptr);
}

TEST_F(StatusBarTest, TheProgressBarLiesOnTheBarAndTakesPostedProgress) {
  // A progress bar made as a child of the status bar, at a place given in the bar's coordinates.
  HWND progress = CreateWindowEx(WS_EX_TOOLWINDOW, "msctls_progress32", nullptr, WS_CHILD, 3, 5, 150, 13, bar, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(progress, nullptr);
  auto* shown = qobject_cast<QProgressBar*>(ChildFromHandle(progress)->widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->parentWidget(), widget);
  EXPECT_EQ(shown->geometry(), QRect(3, 5, 150, 13));
  // Made without WS_VISIBLE, it stays hidden until shown.
  EXPECT_FALSE(IsWindowVisible(progress));
  // Posted messages take effect only once the frame's messages are pumped.
  PostMessage(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  PostMessage(progress, PBM_SETPOS, 40, 0);
  PumpFrame();
  EXPECT_EQ(SendMessage(progress, PBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(shown->value(), 40);
  // PBM_SETPOS returns the previous position, 40; 250 is past the range's end of 100, so 100 is
  // shown.
  EXPECT_EQ(SendMessage(progress, PBM_SETPOS, 250, 0), 40);
  EXPECT_EQ(shown->value(), 100);  // kept within the range
  ShowWindow(progress, SW_SHOW);
  EXPECT_TRUE(shown->isVisibleTo(widget));
}

// The paints a widget gets.
class PaintCount : public QObject {
 public:
  int count = 0;

 protected:
  // Returns false, so each paint still reaches the widget; the filter only counts.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

TEST_F(StatusBarTest, TheProgressBarIsDrawnAtMostOnceAFrameAndAtTheEndsOfItsRangeAtOnce) {
  HWND progress = CreateWindowEx(WS_EX_TOOLWINDOW, "msctls_progress32", nullptr, WS_CHILD | WS_VISIBLE, 3, 5, 150, 13,
                                 bar, nullptr, nullptr, nullptr);
  ASSERT_NE(progress, nullptr);
  auto* shown = qobject_cast<QProgressBar*>(ChildFromHandle(progress)->widget());
  ASSERT_NE(shown, nullptr);
  PaintCount paints;
  shown->installEventFilter(&paints);
  // The clock starts at 5000 and moves only when the test advances it, so every position sent
  // before the advance falls in the same frame.
  platform::ManualClock clock(5000);
  SendMessage(progress, PBM_SETRANGE32, 0, 1000);
  // Pumped so the paints of the new range are done before counting starts.
  PumpFrame();

  paints.count = 0;
  SendMessage(progress, PBM_SETPOS, 1, 0);
  EXPECT_GE(paints.count, 1) << "the first position of a range shows at once";
  EXPECT_EQ(shown->value(), 1);
  const int first = paints.count;
  // Positions 2 to 499 come within the same frame as position 1.
  for (int pos = 2; pos < 500; ++pos) SendMessage(progress, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
  EXPECT_EQ(paints.count, first) << "no drawing within the frame";
  EXPECT_EQ(SendMessage(progress, PBM_GETPOS, 0, 0), 499) << "the position is kept all the same";

  // After 16 ms the next position draws.
  clock.Advance(16);
  SendMessage(progress, PBM_SETPOS, 500, 0);
  EXPECT_GT(paints.count, first) << "the next frame draws the latest position";
  EXPECT_EQ(shown->value(), 500);

  const int second = paints.count;
  SendMessage(progress, PBM_SETPOS, 1000, 0);
  EXPECT_GT(paints.count, second) << "the end of the range shows at once";
  EXPECT_EQ(shown->value(), 1000);
  const int third = paints.count;
  // Position 0, the start of the range, draws at once, though it comes within the same frame.
  SendMessage(progress, PBM_SETPOS, 0, 0);
  EXPECT_GT(paints.count, third) << "so does its start";
  EXPECT_EQ(shown->value(), 0);
  shown->removeEventFilter(&paints);
}

}  // namespace
