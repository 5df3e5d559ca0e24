// The edit window: its start (size, place, show state, the window limit), the other processes'
// requests, closing among several windows, its end, and dropped files.
#include "editor/shell/window/edit_wnd.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "edit_wnd_fixture.h"
#include "editor/shell/commands/menu_drawer.h"
#include "editor/shell/process/command_line.h"
#include "platform/dialog/dialog.h"
#include "platform/desktop/ipc.h"
#include "platform/input/drag_drop.h"
#include "platform/paint/icon_file.h"
#include "platform/desktop/monitor.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "platform/window/timer.h"
#include "platform/window/window_tree.h"
#include "editor/view/pane/edit_view.h"
#include "editor/foundation/ui/system_utils.h"

namespace {

using EditWndTest = EditWndFixture;

// Parses a command line as a starting process would, with the host's command-line conventions, and
// returns the file request it builds. This request is what Make and EditWindowStartRect take.
RecentFileRecord Requested(const char* commandLine) {
  CCommandLineOptions options;
  options.Parse(commandLine, HostCommandLineSystem());
  return options.m_fi;
}

RECT WorkArea() {
  RECT work{};
  platform::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// Creation registers the window in the shared list at slot 0, builds the toolbar, status bar,
// accelerators and a menu bar with every popup, and wires the document's frame port back to the
// window. It does this without any message box.
TEST_F(EditWndTest, CreateMakesTheListedWindowWithItsBarsAndMenu) {
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  HWND hwnd = w->Window();
  EXPECT_TRUE(platform::IsWindowVisible(hwnd));
  EXPECT_EQ(record->nEditWindowCount, 1);
  EXPECT_EQ(record->EditWindowList[0].hwnd, w->WindowId());
  EXPECT_NE(w->ToolBar(), nullptr);
  EXPECT_NE(w->StatusBar(), nullptr);
  EXPECT_NE(w->Accelerators(), nullptr);
  HMENU bar = platform::GetMenu(hwnd);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), kEditMenuPopupCount);
  ASSERT_NE(w->Document().Ports().splitter, nullptr);
  EXPECT_EQ(w->Document().Ports().frame, static_cast<IDocFrame*>(w));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditWndTest, StartRectangleTakesTheRequestOverTheSavedSize) {
  // The command line keeps the numbers given less one, and the window takes them as they are.
  const RECT work{0, 0, 1600, 1200};
  record->Common.bSaveWindowSize = 1;
  record->Common.nWinSizeCX = 500;
  record->Common.nWinSizeCY = 400;
  record->Common.nSaveWindowPos = 1;
  record->Common.nWinPosX = 30;
  record->Common.nWinPosY = 40;
  struct Case {
    const char* name;
    const char* commandLine;
    EditWindowStart want;
  };
  // In the third case -SX=1 leaves a width of 0, so the width falls back to two thirds of the work
  // area, 1600 * 2 / 3 = 1066. -SY=2 gives a height of 1, and the negative -WX is kept as given.
  const Case cases[] = {
      {"saved", "", {30, 40, 500, 400, false}},
      {"SX=800 is 799 wide", "-SX=800", {30, 40, 799, 400, false}},
      {"place and size asked", "-WX=-5 -WY=7 -SX=1 -SY=2", {-5, 7, 1600 * 2 / 3, 1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EditWindowStart got = EditWindowStartRect(*record, Requested(c.commandLine), work);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.cx, c.want.cx);
    EXPECT_EQ(got.cy, c.want.cy);
    EXPECT_EQ(got.tabPlacement, c.want.tabPlacement);
  }
  // With tabs shown in one window, the saved placement wins over -SX=800. Its rectangle is offset
  // by the work area's origin, giving 10 + 100 = 110 and 20 + 50 = 70, and it keeps its own size
  // of 300 by 200.
  record->Common.bDispTabWnd = 1;
  record->Common.bDispTabWndMultiWin = 0;
  record->wpSavedEditWindow.length = sizeof(WINDOWPLACEMENT);
  record->wpSavedEditWindow.rcNormalPosition = RECT{10, 20, 310, 220};
  const EditWindowStart tab = EditWindowStartRect(*record, Requested("-SX=800"), RECT{100, 50, 1600, 1200});
  EXPECT_TRUE(tab.tabPlacement);
  EXPECT_EQ(tab.x, 110);
  EXPECT_EQ(tab.y, 70);
  EXPECT_EQ(tab.cx, 300);
  EXPECT_EQ(tab.cy, 200);
}

// -SX=600 and -SY=300 give a client area of 599 by 299, the less-one numbers, measured without the
// frame.
TEST_F(EditWndTest, RequestedSizeIsTheWindowsClientSize) {
  CEditWnd* w = Make(nullptr, Requested("-WX=0 -WY=0 -SX=600 -SY=300"));
  ASSERT_NE(w, nullptr);
  const RECT client = Client(w->Window());
  EXPECT_EQ(client.right - client.left, 599);
  EXPECT_EQ(client.bottom - client.top, 299);
}

TEST_F(EditWndTest, ShowStateAtStartFollowsTheSavedSizeType) {
  struct Case {
    const char* name;
    int saveWindowSize;
    int sizeType;
    bool minimized;
  };
  // Only bSaveWindowSize 2 together with size type 1 starts minimised. Size type 1 is ignored when
  // the size is saved without its state (1) or not saved (0).
  const Case cases[] = {{"saved minimised", 2, 1, true},
                        {"size saved only", 1, 1, false},
                        {"nothing saved", 0, 1, false},
                        {"saved restored", 2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record->Common.bSaveWindowSize = c.saveWindowSize;
    record->Common.nWinSizeType = c.sizeType;
    CEditWnd* w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(platform::IsIconic(w->Window()) != 0, c.minimized);
    // Each window is destroyed and its destruction pumped before the next case, so the window list
    // and count start empty again.
    windows.clear();
    Pump();
  }
}

TEST_F(EditWndTest, WindowIsKeptInsideTheWorkArea) {
  const RECT work = WorkArea();
  const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
  // Guards the assumption that a 200 by 150 client with its frame fits inside the work area, so
  // only the third case needs cutting.
  ASSERT_GT(workWidth, 300);
  ASSERT_GT(workHeight, 300);
  struct Case {
    const char* name;
    std::string commandLine;
    bool cut;
  };
  const Case cases[] = {
      {"off the bottom right", "-WX=" + std::to_string(work.right - 50) + " -WY=" + std::to_string(work.bottom - 50) +
                                   " -SX=201 -SY=151",
       false},
      {"off the top left", "-WX=" + std::to_string(work.left - 500) + " -WY=" + std::to_string(work.top - 500) +
                               " -SX=201 -SY=151",
       false},
      {"larger than the work area", "-WX=0 -WY=0 -SX=" + std::to_string(workWidth + 401) +
                                        " -SY=" + std::to_string(workHeight + 301),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEditWnd* w = Make(nullptr, Requested(c.commandLine.c_str()));
    ASSERT_NE(w, nullptr);
    const RECT outer = Outer(w->Window());
    EXPECT_GE(outer.left, work.left);
    EXPECT_GE(outer.top, work.top);
    EXPECT_LE(outer.right, work.right);
    EXPECT_LE(outer.bottom, work.bottom);
    // A window larger than the work area is cut to exactly its size. The others are only moved
    // inside, keeping the 200 by 150 client that -SX=201 and -SY=151 ask for.
    if (c.cut) {
      EXPECT_EQ(outer.right - outer.left, workWidth);
      EXPECT_EQ(outer.bottom - outer.top, workHeight);
    } else {
      const RECT client = Client(w->Window());
      EXPECT_EQ(client.right - client.left, 200);
      EXPECT_EQ(client.bottom - client.top, 150);
    }
    windows.clear();
    Pump();
  }
}

// With the count already at the limit, Create shows exactly one message box and returns false, so
// Make returns null. The text is compared byte for byte with the literal.
TEST_F(EditWndTest, TheWindowLimitRefusesTheWindowWithItsMessage) {
  record->nEditWindowCount = kEditWindowLimit;
  EXPECT_EQ(Make(), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("編集ウィンドウ数の上限は256です。\nこれ以上は同時に開けません。"_sj));
  // Resets the count so that TearDown and later windows are not held at the limit.
  record->nEditWindowCount = 0;
}

TEST_F(EditWndTest, LineRequestCopiesAtMost32000BytesAndAnswersTheFullLength) {
  std::string line(40000, ' ');
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
  const std::string path = File("long.txt", line + "\r\nnext\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  // The buffer is zeroed first, so the comparison proves the window wrote the first
  // kExchangeTextSize bytes and not leftover data.
  std::memset(record->szExchangeText, 0, sizeof record->szExchangeText);
  // The answer is the line's full length including its line end, 40000 + 2 = 40002, even though
  // only the first kExchangeTextSize bytes are copied.
  EXPECT_EQ(platform::SendMessage(w->Window(), MYWM_GETLINEDATA, 0, 0), 40002);
  EXPECT_EQ(std::memcmp(record->szExchangeText, line.data(), kExchangeTextSize), 0);
  EXPECT_EQ(platform::SendMessage(w->Window(), MYWM_GETLINEDATA, 1, 0), 6);
  EXPECT_EQ(std::string(record->szExchangeText, 6), "next\r\n");
  EXPECT_EQ(platform::SendMessage(w->Window(), MYWM_GETLINEDATA, 2, 0), 0);
  EXPECT_EQ(platform::SendMessage(w->Window(), MYWM_GETLINEDATA, static_cast<WPARAM>(-1), 0), 0);
}

TEST_F(EditWndTest, CaretRequestsPlaceAndReportTheCaretInDocumentPositions) {
  const std::string path = File("caret.txt", "zero\r\none\r\ntwo\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* name;
    int32_t column, line;
    int32_t wantColumn, wantLine;
  };
  const Case cases[] = {{"inside", 2, 1, 2, 1}, {"beyond the end goes to the end", 0, 1000, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t to[2] = {c.column, c.line};
    // The exchange text carries two int32 values, column first and then line, both ways.
    std::memcpy(record->szExchangeText, to, sizeof to);
    platform::SendMessage(w->Window(), MYWM_SETCARETPOS, 0, 0);
    // The two values are overwritten with 0x55 bytes, so a GET that wrote nothing would fail the
    // comparison.
    std::memset(record->szExchangeText, 0x55, 8);
    platform::SendMessage(w->Window(), MYWM_GETCARETPOS, 0, 0);
    int32_t got[2];
    std::memcpy(got, record->szExchangeText, sizeof got);
    EXPECT_EQ(got[0], c.wantColumn);
    EXPECT_EQ(got[1], c.wantLine);
  }
}

TEST_F(EditWndTest, CaretRequestKeepsASixthOfThePanesRowsAroundTheCaret) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line\r\n";
  const std::string path = File("rows.txt", text);
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  auto* view = dynamic_cast<CEditView*>(w->Document().Ports().panes[0]);
  ASSERT_NE(view, nullptr);
  const int rows = view->m_nViewRowNum;
  ASSERT_GE(rows, 12);
  const int margin = rows / 6;
  struct Case {
    const char* name;
    int32_t line;
    int wantTop;
  };
  // Going down the caret stops the margin and two rows above the bottom; going up, the margin
  // below the top.
  const Case cases[] = {{"down", 150, 150 + margin + 2 - rows}, {"up", 40, 40 - margin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t to[2] = {3, c.line};
    std::memcpy(record->szExchangeText, to, sizeof to);
    platform::SendMessage(w->Window(), MYWM_SETCARETPOS, 0, 0);
    EXPECT_EQ(view->ViewTopLine(), c.wantTop);
    EXPECT_EQ(view->Caret().y, c.line);
    // The requested column is also remembered as the column for later vertical moves.
    EXPECT_EQ(view->m_nCaretPosX_Prev, 3);
  }
}

TEST_F(EditWndTest, AddedTextGoesAtTheEndWithTheCaretAfterIt) {
  const std::string path = File("added.txt", "one\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  // The added text carries one line break, so the document grows from one line to three, and the
  // two bytes after the break form the last line.
  std::snprintf(record->szExchangeText, kExchangeTextSize, "%s", "two\r\n\x95\x5C");
  platform::SendMessage(w->Window(), MYWM_ADDSTRING, 0, 0);
  CEditDoc& doc = w->Document();
  ASSERT_EQ(doc.m_cDocLineMgr.GetLineCount(), 3);
  int length = 0;
  const char* last = doc.m_cDocLineMgr.GetLine(2)->GetText(&length);
  EXPECT_EQ(std::string(last, static_cast<size_t>(length)), "\x95\x5C");
  const POINT caret = doc.Ports().panes[static_cast<size_t>(doc.GetActivePane())]->Caret();
  EXPECT_EQ(caret.y, 2);
  EXPECT_EQ(caret.x, 2);
}

// A close request that comes while the save question is open (the resident's close of every window
// beside the window's own quit signal, both from one logout) is not asked again: the one question
// decides, and the window is still whole when it is answered.
TEST_F(EditWndTest, ACloseRequestDuringTheSaveQuestionIsNotAskedAgain) {
  struct Case {
    const char* name;
    // first is sent directly; second is dispatched from inside the first's save question, the way
    // that question's own message loop would.
    UINT first, second;  // the request being answered, and the one that comes meanwhile
    int answer;
    bool closed;
  };
  const Case cases[] = {
      {"quit signal, then the resident's request; kept", WM_CLOSE, MYWM_CLOSE, IDCANCEL, false},
      {"quit signal, then the resident's request; saved", WM_CLOSE, MYWM_CLOSE, IDYES, true},
      {"resident's request, then the quit signal; discarded", MYWM_CLOSE, WM_CLOSE, IDNO, true},
      {"session end, then the close button; discarded", WM_QUERYENDSESSION, WM_CLOSE, IDNO, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File("asked-once.txt", "kept\r\n");
    CEditWnd* w = Make(path.c_str());
    ASSERT_NE(w, nullptr);
    const HWND hwnd = w->Window();
    w->Document().SetModified(true, false);
    int asked = 0;
    LRESULT secondResult = -1;
    bool wholeAfterSecond = false;
    const platform::MessageBoxHook before = platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
      // Only the first question dispatches the second request, so a second question would raise
      // asked to 2 and fail the count.
      if (++asked == 1) {
        // What the question's own message loop would dispatch meanwhile.
        secondResult = platform::SendMessage(hwnd, c.second, 0, 0);
        wholeAfterSecond = platform::IsWindow(hwnd) != 0 && w->Window() == hwnd;
      }
      return c.answer;
    });
    platform::SendMessage(hwnd, c.first, 0, 0);
    Pump();
    platform::SetMessageBoxHook(before);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(secondResult, 0) << "the second request is refused while the first is answered";
    EXPECT_TRUE(wholeAfterSecond);
    EXPECT_EQ(platform::IsWindow(hwnd) != 0, !c.closed);
    // A kept window still holds its modified flag; clearing it lets windows.clear destroy the
    // window without asking again.
    if (!c.closed) w->Document().SetModified(false, false);
    windows.clear();
    Pump();
  }
}

TEST_F(EditWndTest, EveryCloseRequestAsksTheDocumentAndAnswersItsWay) {
  struct Case {
    const char* name;
    UINT message;
    int answer;  // to the save question
    LRESULT result;
    bool closed;
  };
  // WM_CLOSE answers 0 either way. MYWM_CLOSE and WM_QUERYENDSESSION answer 1 only when the
  // document agreed to close, and in that case the window is gone and unlisted.
  const Case cases[] = {
      {"close refused", WM_CLOSE, IDCANCEL, 0, false},
      {"close agreed", WM_CLOSE, IDNO, 0, true},
      {"request refused", MYWM_CLOSE, IDCANCEL, 0, false},
      {"request agreed", MYWM_CLOSE, IDNO, 1, true},
      {"session end refused", WM_QUERYENDSESSION, IDCANCEL, 0, false},
      {"session end agreed", WM_QUERYENDSESSION, IDNO, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    // The hook is installed before Make, so any question raised while the window is created would
    // also be counted.
    const platform::MessageBoxHook before = platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
      ++asked;
      return c.answer;
    });
    CEditWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->Document().SetModified(true, false);
    const HWND hwnd = w->Window();
    EXPECT_EQ(platform::SendMessage(hwnd, c.message, 0, 0), c.result);
    Pump();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(platform::IsWindow(hwnd) != 0, !c.closed);
    EXPECT_EQ(record->nEditWindowCount, c.closed ? 0 : 1);
    platform::SetMessageBoxHook(before);
    // Clears the flag so that teardown does not raise a second question.
    w->Document().SetModified(false, false);
    windows.clear();
    Pump();
  }
}

TEST_F(EditWndTest, MovingAndClosingKeepThePlacementAndThePositionWhenAsked) {
  struct Case {
    const char* name;
    int savePos;
    bool close;  // else a move
    bool keepsPosition;
  };
  // A move or close always records the placement; the X and Y position are recorded only when
  // nSaveWindowPos is set.
  const Case cases[] = {{"moved, position kept", 1, false, true},
                        {"moved, position not kept", 0, false, false},
                        {"closed, position kept", 1, true, true},
                        {"closed, position not kept", 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record->Common.nSaveWindowPos = c.savePos;
    CEditWnd* w = Make();
    ASSERT_NE(w, nullptr);
    const HWND hwnd = w->Window();
    // forget zeroes the placement's length and sets the position to -1, so each expectation below
    // can only pass if the window wrote the values again.
    const auto forget = [&] {
      record->wpSavedEditWindow = WINDOWPLACEMENT{};
      record->wpSavedEditWindow.length = 0;
      record->Common.nWinPosX = record->Common.nWinPosY = -1;
    };
    forget();
    // Moved as the window manager moves it: the window hears of it by itself.
    platform::SetWindowPos(hwnd, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    const RECT outer = Outer(hwnd);
    ASSERT_EQ(outer.left, 40);
    if (c.close) {
      // In the close cases everything is forgotten after the move, so only MYWM_CLOSE can have
      // written the values checked next.
      forget();
      platform::SendMessage(hwnd, MYWM_CLOSE, 0, 0);
    }
    EXPECT_EQ(record->wpSavedEditWindow.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(record->wpSavedEditWindow.rcNormalPosition.left, outer.left);
    EXPECT_EQ(record->wpSavedEditWindow.rcNormalPosition.top, outer.top);
    EXPECT_EQ(record->Common.nWinPosX, c.keepsPosition ? outer.left : -1);
    EXPECT_EQ(record->Common.nWinPosY, c.keepsPosition ? outer.top : -1);
    windows.clear();
    Pump();
  }
}

// A window the grouped tabs hid may be moved as it goes out of sight: the place every window of
// the group takes stays where the window in view stands.
TEST_F(EditWndTest, AHiddenWindowsMoveLeavesTheGroupsPlace) {
  record->Common.nSaveWindowPos = 1;
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  const HWND hwnd = w->Window();
  platform::SetWindowPos(hwnd, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  ASSERT_EQ(record->wpSavedEditWindow.rcNormalPosition.left, 40);
  // Once hidden, neither the platform move nor an explicit WM_MOVE to 140,150 changes the recorded
  // 40,50.
  platform::ShowWindow(hwnd, SW_HIDE);
  Pump();
  platform::SetWindowPos(hwnd, nullptr, 140, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  platform::SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(140, 150));
  EXPECT_EQ(record->wpSavedEditWindow.rcNormalPosition.left, 40);
  EXPECT_EQ(record->wpSavedEditWindow.rcNormalPosition.top, 50);
  EXPECT_EQ(record->Common.nWinPosX, 40);
}

TEST_F(EditWndTest, ActivePaneRequestTakesTheFirstOrTheLastVisiblePane) {
  struct Case {
    const char* name;
    WPARAM splitX;
    LPARAM splitY;
    int last;
  };
  // The expected last pane shows how panes are numbered: a left and right split ends at 1, an
  // upper and lower split at 2, and four panes at 3.
  const Case cases[] = {{"unsplit", 0, 0, 0},
                        {"upper and lower", 0, 100, 2},
                        {"left and right", 100, 0, 1},
                        {"four panes", 100, 100, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEditWnd* w = Make();
    ASSERT_NE(w, nullptr);
    const IDocSplitter* splitter = w->Document().Ports().splitter;
    ASSERT_NE(splitter, nullptr);
    // MYWM_DOSPLIT takes the vertical and horizontal split positions in wParam and lParam; 0
    // leaves that axis unsplit.
    if (c.splitX || c.splitY) platform::SendMessage(splitter->Window(), MYWM_DOSPLIT, c.splitX, c.splitY);
    Pump();
    // wParam -1 with lParam 1 picks the last visible pane, and with lParam 0 the first.
    platform::SendMessage(w->Window(), MYWM_SETACTIVEPANE, static_cast<WPARAM>(-1), 1);
    EXPECT_EQ(w->Document().GetActivePane(), c.last);
    platform::SendMessage(w->Window(), MYWM_SETACTIVEPANE, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(w->Document().GetActivePane(), 0);
    // Any other request changes nothing.
    platform::SendMessage(w->Window(), MYWM_SETACTIVEPANE, 2, 1);
    EXPECT_EQ(w->Document().GetActivePane(), 0);
    windows.clear();
    Pump();
  }
}

TEST_F(EditWndTest, FileInfoRequestFillsTheExchangeRecord) {
  const std::string path = File("info.txt", "x\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  // Zeroed first, so a path found afterwards was written by this request.
  std::memset(&record->ExchangeFileInfo, 0, sizeof record->ExchangeFileInfo);
  platform::SendMessage(w->Window(), MYWM_GETFILEINFO, 0, 0);
  EXPECT_EQ(std::string(record->ExchangeFileInfo.szPath), path);
}

// A window brought forward heads the window list (which tells the other windows, whose grouped
// tabs then hide them), though the keyboard goes back to its pane without passing the frame.
TEST_F(EditWndTest, AWindowBroughtForwardHeadsTheWindowList) {
  CEditWnd* first = Make();
  CEditWnd* second = Make();
  ASSERT_TRUE(first && second);
  // The window made last heads the list until another window is activated.
  ASSERT_EQ(record->EditWindowList[0].hwnd, second->WindowId());
  platform::SendMessage(first->Window(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(record->EditWindowList[0].hwnd, first->WindowId());
  // Losing the activation changes nothing.
  platform::SendMessage(first->Window(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  platform::SendMessage(second->Window(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_EQ(record->EditWindowList[0].hwnd, first->WindowId());
}

TEST_F(EditWndTest, ClosingOneOfSeveralShowsTheNextListedWindowOnlyWhenHidden) {
  CEditWnd* first = Make();
  CEditWnd* second = Make();
  CEditWnd* third = Make();
  ASSERT_TRUE(first && second && third);
  // The list holds the most recently made first: third, second, first.
  ASSERT_EQ(record->EditWindowList[0].hwnd, third->WindowId());
  platform::ShowWindow(second->Window(), SW_HIDE);
  Pump();
  // MYWM_CLOSE answers 1 when the window closed. Third headed the list, so the next listed window
  // is second, which was hidden and is now shown.
  EXPECT_EQ(platform::SendMessage(third->Window(), MYWM_CLOSE, 0, 0), 1);
  Pump();
  EXPECT_FALSE(platform::IsWindow(third->Window()));
  EXPECT_TRUE(platform::IsWindowVisible(second->Window()));
  EXPECT_EQ(record->nEditWindowCount, 2);
  // The last listed window wraps to the first listed one.
  ASSERT_EQ(record->EditWindowList[1].hwnd, first->WindowId());
  platform::ShowWindow(second->Window(), SW_HIDE);
  Pump();
  // After third is gone the list is second, first. Closing first, the last listed, wraps to second
  // at slot 0 and shows it again.
  EXPECT_EQ(platform::SendMessage(first->Window(), MYWM_CLOSE, 0, 0), 1);
  Pump();
  EXPECT_TRUE(platform::IsWindowVisible(second->Window()));
  // A window that is shown is left as it is.
  CEditWnd* fourth = Make();
  ASSERT_NE(fourth, nullptr);
  // Minimised still counts as shown, so closing fourth leaves second iconic rather than restoring
  // it.
  platform::ShowWindow(second->Window(), SW_SHOWMINIMIZED);
  Pump();
  EXPECT_EQ(platform::SendMessage(fourth->Window(), MYWM_CLOSE, 0, 0), 1);
  Pump();
  EXPECT_TRUE(platform::IsIconic(second->Window()));
}

TEST_F(EditWndTest, DestroyUnlistsReleasesTheOutputRoleTellsTheResidentAndQuits) {
  // A recording window registered by name stands in for the resident, so the messages it is posted
  // can be seen in the queue.
  const HWND resident = platform::CreateWindowEx(0, platform_test::RecordingClass(), "resident", 0, 0, 0, 10, 10,
                                                 nullptr, nullptr, nullptr, nullptr);
  const EditWindowId residentId = platform::ipc::RegisterWindow(resident, "TrayWindow");
  ASSERT_NE(residentId, 0u);
  CEditWnd* w = Make(nullptr, kEmptyRecentFileRecord, residentId);
  ASSERT_NE(w, nullptr);
  const HWND hwnd = w->Window();
  // Making the window the output window sets hwndOutput; destruction has to clear it.
  w->SetAsOutputWindow();
  ASSERT_EQ(record->hwndOutput, w->WindowId());
  platform_test::SeenMessages().clear();
  // DestroyWindow runs the teardown at once; the quit and the resident's notice are only posted,
  // so the loop below drains the queue to find them.
  platform::DestroyWindow(hwnd);
  EXPECT_EQ(w->Window(), nullptr);
  EXPECT_EQ(record->hwndOutput, 0u);
  EXPECT_EQ(record->nEditWindowCount, 0);
  bool quit = false, notified = false;
  MSG msg;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) quit = true;
    if (msg.hwnd == resident && msg.message == MYWM_NOTIFYCLOSE) notified = true;
    platform::DispatchMessage(&msg);
  }
  EXPECT_TRUE(quit);
  EXPECT_TRUE(notified);
  // Unregisters the id before destroying the window it names.
  platform::ipc::UnregisterWindow(residentId);
  platform::DestroyWindow(resident);
}

TEST_F(EditWndTest, DroppedFilesLoadHereStartNewWindowsOrActivateTheirWindow) {
  const std::string a = File("a.txt", "A\r\n"), b = File("b.txt", "B\r\n"), c = File("c d.txt", "C\r\n");
  struct Case {
    const char* name;
    bool dropAndClose;
    bool startModified;
    std::string wantHere;
    std::vector<std::string> wantLaunched;
  };
  // c's name holds a space, so it is launched inside quotes. A modified window keeps its document
  // and launches every file. Drop-and-close loads only the first file in place, after the close
  // question is answered no, and launches nothing.
  const Case cases[] = {
      {"empty window takes the first", false, false, a, {b, "\"" + c + "\""}},
      {"used window starts a process per file", false, true, "", {a, b, "\"" + c + "\""}},
      {"drop and close takes only the first", true, true, a, {}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    record->Common.bDropFileAndClose = t.dropAndClose;
    launcher.launched.clear();
    boxes.clear();
    CEditWnd* w = Make();
    ASSERT_NE(w, nullptr);
    if (t.startModified) w->Document().m_bIsModified = true;
    // The close question of a modified document is answered "no" (do not save).
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDNO;
    });
    w->OnDropFiles({a, b, c});
    EXPECT_EQ(std::string(w->Document().m_szFilePath), t.wantHere);
    std::vector<std::string> launched;
    for (const auto& l : launcher.launched) {
      launched.push_back(l.text);
      // Each launch carries the 99 that Make passed to Create and is never read-only.
      EXPECT_EQ(l.code, 99);
      EXPECT_FALSE(l.readOnly);
    }
    EXPECT_EQ(launched, t.wantLaunched);
    // Cleared so that destroying the window raises no question.
    w->Document().m_bIsModified = false;
    windows.clear();
    Pump();
  }
}

TEST_F(EditWndTest, DroppingAFileAnotherWindowShowsOpensNothing) {
  const std::string a = File("shown.txt", "A\r\n");
  CEditWnd* owner = Make(a.c_str());
  CEditWnd* empty = Make();
  ASSERT_TRUE(owner && empty);
  // The hidden owner is brought back into view instead of the file being opened again in this
  // window or in a new process.
  platform::ShowWindow(owner->Window(), SW_HIDE);
  Pump();
  empty->OnDropFiles({a});
  Pump();
  EXPECT_EQ(empty->Document().m_szFilePath[0], '\0');
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_TRUE(platform::IsWindowVisible(owner->Window()));
}

}  // namespace

namespace {

TEST_F(EditWndTest, AppIconsAreTheDrawnResource230WithoutAFileBesideTheProgram) {
  HICON big = nullptr, small = nullptr;
  // The big icon must be 32 by 32.
  CEditWnd::LoadAppIcons(&big, &small);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  SIZE size{};
  ASSERT_TRUE(platform::GetIconSize(big, &size));
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(size.cy, 32);
  // A file name the platform knows no type of keeps the application's icons.
  HICON typeBig = nullptr, typeSmall = nullptr;
  // With a null name the file-type lookup hands back the very handles of the application icons.
  CEditWnd::LoadFileTypeIcons(nullptr, &typeBig, &typeSmall);
  EXPECT_EQ(typeBig, big);
  EXPECT_EQ(typeSmall, small);
}

}  // namespace

namespace {

// CopyAcceleratorTable with a null buffer returns the number of entries in the table.
int AcceleratorCount(const CEditWnd& w) { return CopyAcceleratorTable(w.Accelerators(), nullptr, 0); }

TEST_F(EditWndTest, AcceleratorsAreBuiltAtCreationAndAgainOnSettingsChange) {
  record->nKeyAssignCount = 1;
  CShareData::SetKeyAssignment(*record, 0, 'S', "S", {0, 0, 30103, 0, 0, 0, 0, 0});
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  const int before = AcceleratorCount(*w);
  EXPECT_GT(before, 0);
  record->nKeyAssignCount = 2;
  CShareData::SetKeyAssignment(*record, 1, 'T', "T", {0, 30104, 0, 0, 0, 0, 0, 0});
  // Editing the shared record alone rebuilds nothing. Only MYWM_CHANGESETTING makes the window
  // rebuild its table from the two assignments, and the shared handle stays 0.
  EXPECT_EQ(AcceleratorCount(*w), before);
  platform::SendMessage(w->Window(), MYWM_CHANGESETTING, 0, 0);
  EXPECT_GT(AcceleratorCount(*w), before);
  EXPECT_EQ(record->hSharedAccel, 0u);
}

TEST_F(EditWndTest, HelpOnAMenuItemOpensTheCommandsTopic) {
  std::vector<platform::WinHelpRequest> asked;
  const platform::WinHelpHook previous = platform::SetWinHelpHook([&](const platform::WinHelpRequest& request) {
    asked.push_back(request);
    return 1;
  });
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* name;
    int contextType;
    int command;
    bool asks;
  };
  const int withTopic = 30103;
  // Precondition: the command must have a help id, otherwise the first case could not ask for a
  // topic.
  ASSERT_NE(CommandToHelpId(withTopic), 0);
  const Case cases[] = {{"menu item with a topic", kHelpOnMenuItem, withTopic, true},
                        {"menu item without a topic", kHelpOnMenuItem, 0, false},
                        {"not a menu item", HELPINFO_WINDOW, withTopic, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    HELPINFO info;
    info.iContextType = c.contextType;
    info.iCtrlId = c.command;
    // WM_HELP answers 1 in every case. Only a menu item whose command has a topic opens help, with
    // HELP_CONTEXT and that command's help id.
    EXPECT_EQ(platform::SendMessage(w->Window(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(asked[0].command, HELP_CONTEXT);
      EXPECT_EQ(asked[0].data, static_cast<uintptr_t>(CommandToHelpId(withTopic)));
    }
  }
  platform::SetWinHelpHook(previous);
}

TEST_F(EditWndTest, TheLoopEndsWithTheWindowAndTheSearchBoxEnterKeepsItsText) {
  // Adds the search box's button to the toolbar settings before Make, so the toolbar builds a
  // search box.
  record->Common.nTBB[record->Common.nToolBarButtonNum++] = CMenuDrawer(record.get()).FindCatalogueEntry(kSearchBoxCommand);
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->SearchBox(), nullptr);
  platform::SetWindowText(w->SearchBox(), "needle");
  // The Enter is queued ahead of the close, so the loop stores "needle" at the head of the search
  // history before the window ends.
  platform::PostMessage(w->SearchBox(), WM_KEYDOWN, 0x0D, 1);
  platform::PostMessage(w->Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(w->RunMessageLoop(), std::nullopt) << "the window's own end is no one else's quit";
  EXPECT_EQ(w->Window(), nullptr);
  ASSERT_GE(record->nSearchKeyCount, 1);
  EXPECT_STREQ(record->szSearchKeys[0], "needle");
}

// The frame keeps its active caption while what takes the activation is its own: a window inside it
// or a dialog it owns; anything else makes it inactive.
TEST_F(EditWndTest, TheFrameStaysActiveWhileItsOwnDialogHasTheActivation) {
  // Distinct caption texts make the frame's window text show which activation state it painted.
  std::snprintf(record->Common.szWinCaptionActive, sizeof record->Common.szWinCaptionActive, "%s", "on");
  std::snprintf(record->Common.szWinCaptionInactive, sizeof record->Common.szWinCaptionInactive, "%s", "off");
  ASSERT_TRUE(platform::RegisterDialogTemplate("EditWndOwnedDialog", [](platform::DialogBuilder& b) {
    b.Caption("owned");
    b.PushButton(IDOK, "OK");
  }));
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  CEditWnd* other = Make();
  ASSERT_NE(other, nullptr);
  const HWND frame = w->Window();
  const HWND ownDialog = platform::CreateDialogParam(nullptr, "EditWndOwnedDialog", frame, nullptr, 0);
  const HWND othersDialog = platform::CreateDialogParam(nullptr, "EditWndOwnedDialog", other->Window(), nullptr, 0);
  ASSERT_NE(ownDialog, nullptr);
  ASSERT_NE(othersDialog, nullptr);
  // This dialog's owner is ownDialog and not the frame, so taking the activation makes the frame
  // inactive.
  const HWND nestedDialog = platform::CreateDialogParam(nullptr, "EditWndOwnedDialog", ownDialog, nullptr, 0);
  ASSERT_NE(nestedDialog, nullptr);
  ASSERT_EQ(platform::GetWindow(nestedDialog, platform::GW_OWNER), ownDialog);
  struct Case {
    const char* name;
    WORD state;
    HWND taker;  // lParam: the window taking the activation
    const char* caption;
  } cases[] = {
      {"activated", WA_ACTIVE, nullptr, "on"},
      {"a dialog it owns takes it", WA_INACTIVE, ownDialog, "on"},
      {"a pane inside it takes it", WA_INACTIVE, w->Document().Ports().panes[0]->Window(), "on"},
      {"another window takes it", WA_INACTIVE, other->Window(), "off"},
      {"another window's dialog takes it", WA_INACTIVE, othersDialog, "off"},
      {"a dialog its own dialog owns takes it", WA_INACTIVE, nestedDialog, "off"},
      {"none of ours takes it", WA_INACTIVE, nullptr, "off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The caption is reset to "-" before each case, so each case has to rewrite it.
    platform::SetWindowText(frame, "-");
    platform::SendMessage(frame, WM_ACTIVATE, MAKEWPARAM(c.state, 0), reinterpret_cast<LPARAM>(c.taker));
    EXPECT_EQ(platform::GetWindowText(frame), c.caption);
  }
  platform::DestroyWindow(nestedDialog);
  platform::DestroyWindow(ownDialog);
  platform::DestroyWindow(othersDialog);
  Pump();
}

// How often a second the timers of the frame and of every window inside it wake the process, and
// which they are.
double WakesPerSecond(HWND frame, std::string* which) {
  double wakes = 0;
  // Each timer is counted only when the top of its parent chain is the frame. Its rate is 1000 /
  // elapse, so a 500 ms timer adds 2 wakes a second.
  for (const platform::TickingTimer& t : platform::TickingTimers()) {
    HWND top = t.hwnd;
    while (platform::GetParent(top)) top = platform::GetParent(top);
    if (top != frame) continue;
    wakes += 1000.0 / t.elapse;
    *which += "timer " + std::to_string(t.id) + " every " + std::to_string(t.elapse) + " ms\n";
  }
  return wakes;
}

// An idle window waits for input: a moment after the user's last move only the half-second tick of
// auto-save and the change watch still wakes it (the caret's blink is the toolkit's own). Before,
// each of the four panes woke it 32 times a second, the function keys 10 and the toolbar 3.
TEST_F(EditWndTest, AnIdleWindowWakesOnlyForItsHalfSecondTick) {
  // The toolbar, function keys and status bar are all shown, so any timer they keep running would
  // add to the count.
  record->Common.bDispTOOLBAR = 1;
  record->Common.bDispFUNCKEYWND = 1;
  record->Common.bDispSTATUSBAR = 1;
  CEditWnd* w = Make(File("a.c", "int a;\n").c_str());
  ASSERT_NE(w, nullptr);
  const HWND frame = w->Window();
  const HWND pane = w->Document().Ports().panes[0]->Window();
  platform::SendMessage(frame, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  // Pumps every 5 ms until the rate drops to 2 or five seconds pass, then returns the rate at that
  // moment.
  const auto settle = [&] {
    std::string which;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (WakesPerSecond(frame, &which) > 2.0 && std::chrono::steady_clock::now() < limit) {
      which.clear();
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    which.clear();
    return WakesPerSecond(frame, &which);
  };
  const auto listed = [&] {
    std::string which;
    WakesPerSecond(frame, &which);
    return which;
  };
  // On failure, listed() names every timer still ticking, with its id and period.
  EXPECT_DOUBLE_EQ(settle(), 2.0) << listed();
  EXPECT_EQ(listed(), "timer " + std::to_string(kTickTimer) + " every 500 ms\n");

  // The user's input wakes what follows it, and the window falls quiet again afterwards.
  platform::PostMessage(pane, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  Pump();
  std::string which;
  EXPECT_GT(WakesPerSecond(frame, &which), 2.0);
  EXPECT_DOUBLE_EQ(settle(), 2.0) << listed();
}

// In debug mode the game shares the process: a quit it asks for while the window's loop runs is taken
// by that loop. The window closes as from its close button (unsaved changes asked about; a cancel
// keeps it open until the user closes it) and the request comes back out with its code.
TEST_F(EditWndTest, AQuitOfAnotherInTheProcessClosesTheWindowAsItsCloseButtonDoes) {
  struct Case {
    const char* name;
    // Answers past the end of the list default to IDCANCEL, so an unexpected extra question makes
    // the asked count fail.
    std::vector<int> answers;  // to the unsaved-changes question, in turn
  } cases[] = {
      {"discarded at the question", {IDNO}},
      {"cancelled, then discarded at the user's own close", {IDCANCEL, IDNO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File("quit.txt", "kept\r\n");
    CEditWnd* w = Make(path.c_str());
    ASSERT_NE(w, nullptr);
    const HWND hwnd = w->Window();
    w->Document().SetModified(true, false);
    std::vector<bool> standingWhenAsked;
    size_t asked = 0;
    const platform::MessageBoxHook before = platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      standingWhenAsked.push_back(platform::IsWindow(hwnd) && platform::IsWindowVisible(hwnd));
      const int answer = asked < c.answers.size() ? c.answers[asked] : IDCANCEL;
      ++asked;
      // The user closes the window later, by hand.
      if (answer == IDCANCEL) platform::PostMessage(hwnd, WM_CLOSE, 0, 0);
      return answer;
    });
    // The quit is posted before the loop runs, so the loop takes it as its first message.
    platform::PostQuitMessage(3);
    const std::optional<int> othersQuit = w->RunMessageLoop();
    platform::SetMessageBoxHook(before);
    // The loop hands back the other quit's code, 3, after the window has ended.
    EXPECT_EQ(othersQuit, std::optional<int>(3));
    EXPECT_EQ(w->Window(), nullptr);
    EXPECT_FALSE(platform::IsWindow(hwnd));
    EXPECT_EQ(asked, c.answers.size());
    EXPECT_EQ(standingWhenAsked, std::vector<bool>(c.answers.size(), true));
    EXPECT_EQ(record->nEditWindowCount, 0);
    // The window's own quit is all that is left: the caller takes it before posting the other again.
    MSG msg;
    bool ownQuit = false;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The window's own quit carries code 0; reaching code 3 here would mean it was posted
        // twice.
        ownQuit = msg.wParam == 0;
        break;
      }
      platform::DispatchMessage(&msg);
    }
    EXPECT_TRUE(ownQuit);
    windows.clear();
    boxes.clear();
  }
}

// The game's quit can still wait behind a message that ends the window (there is one quit at a
// time, and the window's own end asks for one): the window's end must not swallow the game's.
TEST_F(EditWndTest, AQuitOfAnotherStillWaitingWhenTheWindowEndsIsReturned) {
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  const HWND hwnd = w->Window();
  // The close is queued ahead of the quit, so the window ends while the other quit is still
  // waiting.
  platform::PostMessage(hwnd, WM_CLOSE, 0, 0);
  platform::PostQuitMessage(3);
  EXPECT_EQ(w->RunMessageLoop(), std::optional<int>(3));
  EXPECT_FALSE(platform::IsWindow(hwnd));
  EXPECT_TRUE(boxes.empty()) << "an unchanged document closes without a question";
  // One quit is left, the window's own, for the caller to take before it asks again for the game's.
  EXPECT_TRUE(platform::PendingQuitCode().has_value());
  MSG msg;
  EXPECT_TRUE(platform::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(platform::PendingQuitCode(), std::nullopt);
}

}  // namespace

namespace {

TEST_F(EditWndTest, FilesDraggedOntoThePaneReachTheWindowAsADrop) {
  const std::string a = File("drag a.txt", "A\r\n"), b = File("drag-b.txt", "B\r\n");
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  platform::ForeignDrag drag;
  drag.files = {a, b};
  const HWND pane = w->Document().Ports().panes[0]->Window();
  // The pane accepts a file drag as a copy. The empty window opens the first file and launches b
  // unquoted, because its name has no space.
  EXPECT_EQ(platform::DropFromOutside(pane, POINT{20, 20}, drag), DROPEFFECT_COPY);
  Pump();
  EXPECT_EQ(std::string(w->Document().m_szFilePath), a);
  ASSERT_EQ(launcher.launched.size(), 1u);
  EXPECT_EQ(launcher.launched[0].text, b);
  // Text dragged onto the pane is still the pane's.
  platform::ForeignDrag text;
  text.utf8Text = "typed";
  platform::DropFromOutside(pane, POINT{20, 20}, text);
  Pump();
  // Text dropped on the pane leaves the launch count at one.
  EXPECT_EQ(launcher.launched.size(), 1u);
}

}  // namespace

namespace {

TEST_F(EditWndTest, ExitAllClosesEveryWindowThenEndsTheResident) {
  const HWND resident = platform::CreateWindowEx(0, platform_test::RecordingClass(), "resident", 0, 0, 0, 10, 10,
                                                 nullptr, nullptr, nullptr, nullptr);
  const EditWindowId residentId = platform::ipc::RegisterWindow(resident, "TrayWindow");
  record->hwndResident = residentId;
  // With the confirmation switched off, the command closes both windows without a question and
  // then posts WM_CLOSE to the registered resident.
  record->Common.bExitConfirm = 0;
  CEditWnd* first = Make();
  CEditWnd* second = Make();
  ASSERT_TRUE(first && second);
  platform_test::SeenMessages().clear();
  platform::SendMessage(first->Window(), WM_COMMAND, MAKEWPARAM(30195, 0), 0);
  Pump();
  EXPECT_EQ(first->Window(), nullptr);
  EXPECT_EQ(second->Window(), nullptr);
  EXPECT_EQ(record->nEditWindowCount, 0);
  EXPECT_FALSE(platform_test::SeenBy(resident, [](UINT m) { return m == WM_CLOSE; }).empty());
  // The record is unhooked and the id unregistered first; the resident may already have destroyed
  // itself on WM_CLOSE, so it is destroyed only if it still exists.
  record->hwndResident = 0;
  platform::ipc::UnregisterWindow(residentId);
  if (platform::IsWindow(resident)) platform::DestroyWindow(resident);
}

}  // namespace

namespace {

TEST_F(EditWndTest, WindowListEntryTakesTextsCutOnWholeCharacters) {
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  // "/" plus 257 letters makes 258 bytes, so the two-byte character that follows would end at byte
  // 260.
  std::string longPath = "/";
  while (longPath.size() < 258) longPath += "a";
  longPath += "漢字"_sj;  // the first character would end at byte 260
  // The entry keeps the first 258 bytes and stops before the character rather than splitting it. A
  // null caption leaves the tab caption empty, and true sets bGrepWindow.
  w->UpdateWindowListEntry(longPath.c_str(), nullptr, true);
  const EditWindowEntry& entry = record->EditWindowList[0];
  ASSERT_EQ(entry.hwnd, w->WindowId());
  EXPECT_EQ(std::string(entry.szFilePath), longPath.substr(0, 258));
  EXPECT_EQ(entry.szTabCaption[0], '\0');
  EXPECT_EQ(entry.bGrepWindow, 1);
}

TEST_F(EditWndTest, TopMostModesToggleSetAndClear) {
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  struct Step {
    int mode;
    bool topmost;
  };
  // Mode 0 toggles, 1 sets and 2 clears. Modes 7 and -1 leave the state as the previous step left
  // it.
  const Step steps[] = {{0, true}, {0, false}, {1, true}, {1, true}, {7, true}, {2, false}, {2, false}, {-1, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mode);
    w->SetTopMost(s.mode);
    EXPECT_EQ(w->IsTopMost(), s.topmost);
  }
}

}  // namespace
