// The pane window: what Create makes, sizes the pane ignores, and the right-click menu through the
// menu hook.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../commands/recording_handlers.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/ui/tip_wnd.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/split_box_wnd.h"
#include "menu_capture.h"
#include "pane_window_fixture.h"
#include "platform/paint/attached_image.h"
#include "platform/input/caret.h"
#include "platform/core/clock.h"
#include "platform/desktop/cursor_pos.h"
#include "platform/desktop/desktop.h"
#include "platform/window/ime_composition.h"
#include "platform/input/ime_query.h"
#include "platform/window/menu.h"
#include "platform/desktop/monitor.h"
#include "platform/dialog/popup_menu.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

using PaneWindowTest = PaneWindowFixture;

// Held down and released around a scroll, through SimulateKey, to show that Shift keeps the
// partner pane from following.
constexpr int kKeyShift = 0x01000020;  // the toolkit's number of the Shift key

// The fixture's own pane, made by Create and moved to 640 x 480: its title, its visibility, its
// scroll bars, size box and tip window, and a view image as big as the client area.
TEST_F(PaneWindowTest, CreateMakesTheWindowAndItsChildren) {
  ASSERT_NE(view->Window(), nullptr);
  EXPECT_EQ(platform::GetWindowText(view->Window()), "EditorClient");
  EXPECT_TRUE(platform::IsWindowVisible(view->Window()));
  EXPECT_NE(view->m_hwndVScrollBar, nullptr);
  EXPECT_NE(view->m_hwndHScrollBar, nullptr) << "bScrollBarHorz is on by default";
  EXPECT_NE(view->m_hwndSizeBox, nullptr);
  EXPECT_NE(view->m_pcTipWnd, nullptr);
  // The client size is what the fixture's MoveWindow gave, not the frame's size, which is 20
  // pixels larger each way.
  EXPECT_EQ(view->m_nClientWidth, kWidth);
  EXPECT_EQ(view->m_nClientHeight, kHeight);
  ASSERT_NE(view->GetViewImage(), nullptr);
  EXPECT_EQ(view->GetViewImage()->Width(), kWidth);
  EXPECT_EQ(view->GetViewImage()->Height(), kHeight);
  // The scroll bars take their strips off the text area.
  EXPECT_EQ(view->m_nViewCx, kWidth - view->m_nViewAlignLeft - platform::GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(view->m_nViewCy, kHeight - view->m_nViewAlignTop - platform::GetSystemMetrics(SM_CYHSCROLL));
}

// Made with a false last argument, the pane stays hidden, and with bScrollBarHorz cleared first it
// gets no horizontal bar; the fourth argument becomes m_nMyIndex.
TEST_F(PaneWindowTest, HiddenUnlessAskedAndWithoutHorizontalBarWhenOff) {
  common().bScrollBarHorz = 0;
  CEditView pane;
  // Create answers 1 when it made the window and 0 when it did not.
  ASSERT_EQ(pane.Create(nullptr, top, doc.get(), 1, false), 1);
  EXPECT_FALSE(platform::IsWindowVisible(pane.Window()));
  EXPECT_EQ(pane.m_hwndHScrollBar, nullptr);
  EXPECT_EQ(pane.m_nMyIndex, 1);
}

TEST_F(PaneWindowTest, WithoutItsWindowCreateMakesNothingFurther) {
  // A frame destroyed at once leaves a handle that names no window, so the pane cannot be made as
  // its child.
  const HWND gone =
      platform::CreateWindowEx(0, TopClass(), "gone", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  platform::DestroyWindow(gone);
  CEditView pane;
  // With no window made, Create stops before the tip window and the children: every one of them
  // stays null.
  EXPECT_EQ(pane.Create(nullptr, gone, doc.get(), 2, true), 0);
  EXPECT_EQ(pane.Window(), nullptr);
  EXPECT_EQ(pane.m_pcTipWnd, nullptr);
  EXPECT_EQ(pane.m_hwndVScrollBar, nullptr);
  EXPECT_EQ(pane.m_hwndSizeBox, nullptr);
}

TEST_F(PaneWindowTest, ZeroSizeIsIgnored) {
  // Saved before the zero-size message, so the checks below show that nothing moved.
  const int cx = view->m_nViewCx;
  const int rows = view->m_nViewRowNum;
  // A 0 x 0 size keeps the client size, the text width, the row count and the image as they were.
  platform::SendMessage(view->Window(), WM_SIZE, 0, MAKELPARAM(0, 0));
  EXPECT_EQ(view->m_nClientWidth, kWidth);
  EXPECT_EQ(view->m_nViewCx, cx);
  EXPECT_EQ(view->m_nViewRowNum, rows);
  ASSERT_NE(view->GetViewImage(), nullptr);
  EXPECT_EQ(view->GetViewImage()->Width(), kWidth);

  // A real size does reach the pane: the image follows it, and rows are the text height divided by
  // the line height, rounded down; for example, (200 - 20 - 16) / 16 gives 10 rows.
  platform::SendMessage(view->Window(), WM_SIZE, 0, MAKELPARAM(320, 200));
  EXPECT_EQ(view->GetViewImage()->Width(), 320);
  EXPECT_EQ(view->m_nViewRowNum,
            (200 - view->m_nViewAlignTop - platform::GetSystemMetrics(SM_CYHSCROLL)) / view->LineHeight());
}

TEST_F(PaneWindowTest, WindowShowsThePanesOwnImageAtEverySize) {
  // The window holds the pane's own bitmap; after a move to 300 x 200 the pane has a new image 300
  // wide, and the window holds that one.
  EXPECT_EQ(platform::AttachedWindowImage(view->Window()), view->GetViewImage());
  platform::MoveWindow(view->Window(), 0, 0, 300, 200, 1);
  ASSERT_NE(view->GetViewImage(), nullptr);
  EXPECT_EQ(view->GetViewImage()->Width(), 300);
  EXPECT_EQ(platform::AttachedWindowImage(view->Window()), view->GetViewImage());
}

// Told the size it has (as a window is when shown and laid out), the pane keeps its image, and its
// window shows it, even a window that had let go of it.
TEST_F(PaneWindowTest, TheSameSizeAgainKeepsTheImageTheWindowShows) {
  // Kept to compare by address: the same size must not make a new image.
  const platform::Bitmap* image = view->GetViewImage();
  ASSERT_NE(image, nullptr);
  platform::SendMessage(view->Window(), WM_SIZE, 0, MAKELPARAM(kWidth, kHeight));
  EXPECT_EQ(view->GetViewImage(), image);
  EXPECT_EQ(platform::AttachedWindowImage(view->Window()), image);
  // With the window detached from the image, the same size again attaches the kept image once more
  // rather than making another.
  platform::AttachWindowImage(view->Window(), nullptr);
  platform::SendMessage(view->Window(), WM_SIZE, 0, MAKELPARAM(kWidth, kHeight));
  EXPECT_EQ(view->GetViewImage(), image);
  EXPECT_EQ(platform::AttachedWindowImage(view->Window()), image);
}

// A new image is owed its window's next paint whole: a repaint before that paint would be drawn
// over unseen, so it draws nothing, and that paint draws it all; once painted, a repaint draws at
// once.
TEST_F(PaneWindowTest, ARepaintBeforeTheWindowsPaintIsLeftToThatPaint) {
  // Reads one 32-bit pixel and keeps the low 24 bits, dropping the top byte.
  const auto pixel = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(view->GetViewImage()->Row(y))[x] & 0xFFFFFF;
  };
  // True when every pixel is zero in those bits, as the new image stands before anything draws on
  // it.
  const auto blank = [&] {
    for (int y = 0; y < view->GetViewImage()->Height(); ++y)
      for (int x = 0; x < view->GetViewImage()->Width(); ++x)
        if (pixel(x, y) != 0) return false;
    return true;
  };
  // Moved without repainting, so the new image is left owing the window's paint.
  platform::MoveWindow(view->Window(), 0, 0, 300, 200, 0);
  ASSERT_NE(view->GetViewImage(), nullptr);
  ASSERT_EQ(view->GetViewImage()->Width(), 300);
  ASSERT_TRUE(platform::WindowImageOwesPaint(view->Window(), nullptr));
  view->Redraw();
  EXPECT_TRUE(blank()) << "drawn before the paint that draws it all";

  // Lets the toolkit deliver that paint.
  Pump();
  EXPECT_FALSE(platform::WindowImageOwesPaint(view->Window(), nullptr));
  ASSERT_FALSE(blank()) << "the window's paint drew the pane";
  const int x = view->m_nViewAlignLeft + 5, y = view->m_nViewAlignTop + 5;
  const uint32_t painted = pixel(x, y);
  // Flips the colour of one text pixel; only a Redraw that draws at once puts the painted value
  // back.
  reinterpret_cast<uint32_t*>(view->GetViewImage()->Row(y))[x] = painted ^ 0xFFFFFF;
  view->Redraw();
  EXPECT_EQ(pixel(x, y), painted) << "a repaint after the window's paint draws at once";
}

// The edit window, dragged larger, moves its pane to the new size: the window's paint that follows
// draws the pane's new image all over, ruler and text, as it stood before the pane was smaller.
TEST_F(PaneWindowTest, AWindowGrownBackShowsThePaneAsBefore) {
  // The third line of 200 characters runs past the pane's width.
  SetText("first line\r\nsecond\r\n" + std::string(200, 'x'));
  Pump();
  const std::vector<uint32_t> before = Snapshot();
  platform::MoveWindow(view->Window(), 0, 0, 300, 200, 1);
  Pump();
  platform::MoveWindow(view->Window(), 0, 0, kWidth, kHeight, 1);
  Pump();
  ASSERT_EQ(view->GetViewImage()->Width(), kWidth);
  EXPECT_FALSE(platform::WindowImageOwesPaint(view->Window(), nullptr));
  // Shrunk to 300 x 200 and grown back, every pixel matches the snapshot taken before.
  EXPECT_TRUE(Snapshot() == before);
}

// Text added at the end of a pane scrolled to its end, as another process's output arrives: the
// pane shows what a fresh paint of it shows, also when its window is out of sight meanwhile (the
// toolkit then paints nothing until it shows again, while the pane's image scrolls on).
TEST_F(PaneWindowTest, TextAddedAtTheEndDrawsAsAFreshPaint) {
  struct Case {
    const char* name;
    bool outOfSight;
  };
  // The second case hides the frame while the text is added and shows it again before the pump.
  for (const Case& c : {Case{"in sight", false}, Case{"out of sight while the text comes", true}}) {
    SCOPED_TRACE(c.name);
    std::string text;
    // Forty lines, more than the pane's rows, so going to the end scrolls and the top line moves
    // past 0.
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\r\n";
    SetText(text);
    view->RunCommand(30351, true, 0, 0, 0, 0);  // GoFileEnd
    Pump();
    ASSERT_GT(view->m_nViewTopLine, 0) << "the text is taller than the pane";
    if (c.outOfSight) platform::ShowWindow(top, SW_HIDE);
    for (const char* added : {"exit code: 2\r\n", "1\r\n2\r\n3\r\n4\r\n5\r\n", "exit code: 0\r\n"}) {
      // kAddTail takes the text and its length in bytes as its first two arguments; going to the
      // end after each addition keeps the pane scrolled to the last line.
      view->RunCommand(cmd::kAddTail, true, reinterpret_cast<LPARAM>(added), static_cast<LPARAM>(strlen(added)), 0, 0);
      view->RunCommand(30351, true, 0, 0, 0, 0);
    }
    if (c.outOfSight) platform::ShowWindow(top, SW_SHOW);
    Pump();
    ASSERT_FALSE(platform::WindowImageOwesPaint(view->Window(), nullptr));
    const std::vector<uint32_t> shown = Snapshot();
    // RepaintClient draws the whole image afresh from the document, so any difference shows that
    // the drawing done as the text came left something behind.
    view->RepaintClient();
    const std::vector<uint32_t> fresh = Snapshot();
    const int width = view->GetViewImage()->Width();
    // The failure message turns the index of the first differing pixel into a row by dividing it
    // by the image width.
    const auto differs = std::mismatch(shown.begin(), shown.end(), fresh.begin());
    EXPECT_TRUE(differs.first == shown.end())
        << "first differing pixel row " << (differs.first - shown.begin()) / width;
  }
}

// ---- Messages -----------------------------------------------------------------------------------

// Typed characters become commands; in insert mode an input-method character is left to the
// result string that came before it.
TEST_F(PaneWindowTest, TypedCharactersBecomeCommands) {
  // Each case gives the message, its character, the insert mode, the commands expected and the
  // first argument of the first command.
  struct Case {
    const char* name;
    UINT message;
    WPARAM character;
    bool insertMode;
    std::vector<int> ids;
    LPARAM argument;
  };
  const Case cases[] = {
      {"character", WM_CHAR, 'a', true, {cmd::kChar}, 'a'},
      {"character, overwriting", WM_CHAR, 'a', false, {cmd::kChar}, 'a'},
      {"input-method character, inserting", WM_IME_CHAR, 0x82A0, true, {}, 0},
      {"input-method character, overwriting", WM_IME_CHAR, 0x82A0, false, {cmd::kCharIme}, 0x82A0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so Ids holds only the commands of this round's message.
    RecordingHandlers handlers{cmd::kChar, cmd::kCharIme, cmd::kInsText};
    view->SetInsertMode(c.insertMode);
    platform::SendMessage(view->Window(), c.message, c.character, 0);
    EXPECT_EQ(handlers.Ids(), c.ids);
    // The argument is checked only when a command ran.
    if (!handlers.calls.empty()) { EXPECT_EQ(handlers.calls[0].call.lparam[0], c.argument); }
  }
}

TEST_F(PaneWindowTest, KeyReleaseForgetsTheLastCommand) {
  // Both key-release messages set m_nLastCommand back to 0, whatever command came last.
  for (const UINT message : {WM_KEYUP, WM_SYSKEYUP}) {
    view->m_nLastCommand = cmd::kChar;
    platform::SendMessage(view->Window(), message, 'A', 0);
    EXPECT_EQ(view->m_nLastCommand, 0) << message;
  }
}

TEST_F(PaneWindowTest, ActivationRequestMakesThePaneActive) {
  // Starts with pane 1 active; the message makes the pane that got it, index 0, the active one and
  // answers 0.
  doc->m_nActivePaneIndex = 1;
  EXPECT_EQ(platform::SendMessage(view->Window(), MYWM_SETACTIVEPANE, 0, 0), 0);
  EXPECT_EQ(doc->GetActivePane(), 0);
}

TEST_F(PaneWindowTest, InputMethodAsksThePane) {
  // Create registers this provider for the pane's window.
  platform::ImeQueryProvider* queries = platform::GetImeQueryProvider(view->Window());
  ASSERT_NE(queries, nullptr);
  EXPECT_EQ(queries->ImeFont(), view->GetFontFor(false, false));
  SetText("abcdef\r\nabcdef\r\nabcdef\r\n");
  view->PlaceCursor(3, 2, true, 20);
  const RECT caret = queries->ImeCaretRect();
  EXPECT_EQ(caret.left, view->m_nViewAlignLeft + 3 * view->ColumnWidth());
  EXPECT_EQ(caret.top, view->m_nViewAlignTop + 2 * view->LineHeight());
  EXPECT_EQ(caret.bottom - caret.top, view->m_nCharHeight);
  // Set after the provider was fetched, so the colours are read when asked for: the text and
  // background of Colors[0] become the pre-edit colours.
  type().Colors[0].colText = RGB(1, 2, 3);
  type().Colors[0].colBack = RGB(4, 5, 6);
  EXPECT_EQ(queries->ImePreeditColors().text, RGB(1, 2, 3));
  EXPECT_EQ(queries->ImePreeditColors().background, RGB(4, 5, 6));
}

TEST_F(PaneWindowTest, WithoutSplitBoxesTheScrollBarsTakeTheirWholeStrips) {
  // Without either split box and with the third argument true, the size box becomes a grip and the
  // bars reach the edges of their strips.
  view->ShowSplitBoxes(false, false, true);
  EXPECT_EQ(view->m_pcsbwVSplitBox, nullptr);
  EXPECT_EQ(view->m_pcsbwHSplitBox, nullptr);
  EXPECT_TRUE(view->m_bSizeBoxIsGrip);
  const int bw = platform::GetSystemMetrics(SM_CXVSCROLL);
  const int bh = platform::GetSystemMetrics(SM_CYHSCROLL);
  // The vertical bar runs from the top down to the horizontal bar's strip, leaving the corner to
  // the size box.
  const RECT v = splitter_test::PlaceOf(view->m_hwndVScrollBar);
  EXPECT_EQ(v.left, kWidth - bw);
  EXPECT_EQ(v.top, 0);
  EXPECT_EQ(v.bottom, kHeight - bh);
  const RECT h = splitter_test::PlaceOf(view->m_hwndHScrollBar);
  EXPECT_EQ(h.left, 0);
  EXPECT_EQ(h.top, kHeight - bh);
  EXPECT_EQ(h.right, kWidth - bw);
  const RECT corner = splitter_test::PlaceOf(view->m_hwndSizeBox);
  EXPECT_EQ(corner.left, kWidth - bw);
  EXPECT_EQ(corner.top, kHeight - bh);

  // With both split boxes the size box is still shown but is no longer a grip.
  view->ShowSplitBoxes(true, true, false);
  ASSERT_NE(view->m_pcsbwVSplitBox, nullptr);
  ASSERT_NE(view->m_pcsbwHSplitBox, nullptr);
  EXPECT_FALSE(view->m_bSizeBoxIsGrip);
  EXPECT_TRUE(platform::IsWindowVisible(view->m_hwndSizeBox));
  // The split boxes take the first 7 pixels of each strip, the scroll bars the rest.
  const RECT vBox = splitter_test::PlaceOf(view->m_pcsbwVSplitBox->GetHwnd());
  EXPECT_EQ(vBox.left, kWidth - bw);
  EXPECT_EQ(vBox.top, 0);
  EXPECT_EQ(vBox.bottom, 7);
  EXPECT_EQ(splitter_test::PlaceOf(view->m_hwndVScrollBar).top, 7);
  const RECT hBox = splitter_test::PlaceOf(view->m_pcsbwHSplitBox->GetHwnd());
  EXPECT_EQ(hBox.left, 0);
  EXPECT_EQ(hBox.right, 7);
  EXPECT_EQ(hBox.top, kHeight - bh);
  EXPECT_EQ(splitter_test::PlaceOf(view->m_hwndHScrollBar).left, 7);
}

// The call must return 0 rather than loop.
TEST_F(PaneWindowTest, SplitRequestGoesToTheParent) {
  // The parent here is a plain window; the request must not come back to the pane.
  EXPECT_EQ(platform::SendMessage(view->Window(), MYWM_DOSPLIT, 10, 20), 0);
}

TEST_F(PaneWindowTest, FocusMakesAndTakesTheCaret) {
  SetText("abc\r\n");
  view->m_nCaretPosX = 40;  // past what the text holds: the focus pulls it back
  view->m_nCaretPosY = 7;
  platform::SetFocus(view->Window());
  Pump();
  EXPECT_TRUE(view->m_bFocused);
  EXPECT_GT(view->m_nCaretWidth, 0);
  EXPECT_EQ(view->m_nCaretPosY, 1);
  EXPECT_EQ(view->m_nCaretPosX, 0);
  // Giving the focus to the frame takes it from the pane, and its caret width drops to 0.
  platform::SetFocus(top);
  Pump();
  EXPECT_FALSE(view->m_bFocused);
  EXPECT_EQ(view->m_nCaretWidth, 0);
}

// The caret is one for the whole program: a pane that has no window never made it, so losing the
// focus must leave the caret of the pane that has it.
TEST_F(PaneWindowTest, PaneWithoutWindowLeavesAnotherPanesCaret) {
  SetText("abc\r\n");
  platform::SetFocus(view->Window());
  Pump();
  POINT caret{};
  ASSERT_TRUE(platform::GetCaretPos(&caret));
  // Attached to the document as pane 1 and sized, but never made by Create.
  CEditView windowless;
  windowless.AttachDocument(doc.get(), 1);
  windowless.SetClientSize(kWidth, kHeight);
  // Both ways of losing the focus are tried: the document's port and the focus message handler.
  for (const bool byPort : {false, true}) {
    SCOPED_TRACE(byPort ? "document's port" : "focus message");
    windowless.m_nCaretWidth = 2;
    if (byPort) {
      windowless.OnFocusLost();
    } else {
      windowless.HandleKillFocus();
    }
    EXPECT_EQ(windowless.m_nCaretWidth, 0);
    // GetCaretPos still succeeds, so the focused pane's caret is still there.
    EXPECT_TRUE(platform::GetCaretPos(&caret));
  }
}

// ---- Scroll bars --------------------------------------------------------------------------------

std::string Lines(int count) {
  // count lines of one "a" each, each ended by CR LF.
  std::string text;
  for (int i = 0; i < count; ++i) text += "a\r\n";
  return text;
}

// Adds a windowless partner as pane 1 and makes it the active pane, so a scroll in pane 0 shows
// both whether the partner follows and that pane 0 becomes active.
class ScrollMessageTest : public PaneWindowFixture {
 protected:
  void SetUp() override {
    PaneWindowFixture::SetUp();
    common().nRepeatedScrollLineNum = 3;
    partner.SetEditWindow(&editWindow);
    partner.AttachDocument(doc.get(), 1);
    partner.SetClientSize(kWidth, kHeight);
    // The ports are copied, changed and set back whole; TearDown takes the partner out the same
    // way before the fixture's own TearDown runs.
    DocPorts ports = doc->Ports();
    ports.panes[1] = &partner;
    doc->SetPorts(ports);
    doc->m_nActivePaneIndex = 1;
  }
  void TearDown() override {
    DocPorts ports = doc->Ports();
    ports.panes[1] = nullptr;
    doc->SetPorts(ports);
    PaneWindowFixture::TearDown();
  }
  // The code goes in the low word of wParam and the thumb position in the high word.
  void Scroll(WORD code, WORD position = 0) {
    platform::SendMessage(view->Window(), WM_VSCROLL, MAKEWPARAM(code, position), 0);
  }
  CEditView partner;
};

TEST_F(ScrollMessageTest, PartnerFollowsUnlessShiftIsHeldAndThePaneBecomesActive) {
  SetText(Lines(300));
  // One step scrolls both panes by 3 lines, makes pane 0 active and gives the edit window the
  // focus.
  Scroll(SB_LINEDOWN);
  EXPECT_EQ(view->m_nViewTopLine, 3);
  EXPECT_EQ(partner.m_nViewTopLine, 3);
  EXPECT_EQ(doc->GetActivePane(), 0);
  EXPECT_GE(editWindow.focusTaken, 1);

  // Pumped after pressing and after releasing, so the pane sees Shift as held while the scroll
  // comes.
  platform::SimulateKey(view->Window(), kKeyShift, true);
  Pump();
  Scroll(SB_LINEDOWN);
  platform::SimulateKey(view->Window(), kKeyShift, false);
  Pump();
  // 3 + 3 = 6 for this pane, while the partner stays at 3.
  EXPECT_EQ(view->m_nViewTopLine, 6);
  EXPECT_EQ(partner.m_nViewTopLine, 3) << "Shift scrolls this pane alone";
}

TEST_F(ScrollMessageTest, ThumbPositionIsScaledBackToLines) {
  SetText(Lines(70000));
  ASSERT_EQ(view->m_nVScrollRate, 2);
  Scroll(SB_THUMBPOSITION, 100);
  EXPECT_EQ(view->m_nViewTopLine, 200);
}

// ---- Right-click menu ----------------------------------------------------------------------------

class ContextMenuTest : public PaneWindowFixture {
 protected:
  // Custom menu 0 gets four items, ids 30602, a separator (0), 30604 and 30401, with access keys
  // 'C', none, 'P' and none; the fake edit window reports 30604 as disabled, so that item is grey.
  void SetUp() override {
    PaneWindowFixture::SetUp();
    CommonSettings& c = common();
    c.nCMIN[0] = 4;
    c.nCMIF[0][0] = 30602;
    c.nCMIF[0][1] = 0;
    c.nCMIF[0][2] = 30604;
    c.nCMIF[0][3] = 30401;
    c.nCMIK[0][0] = 'C';
    c.nCMIK[0][1] = 0;
    c.nCMIK[0][2] = 'P';
    c.nCMIK[0][3] = 0;
    editWindow.disabled[30604] = true;
  }
  // Keyword help on, the caret there, the mouse over the pane and "word" selected.
  void ArmDictionary() {
    SetText("word rest\r\nnext");
    type().bUseKeyWordHelp = 1;
    snprintf(type().szKeyWordHelpFile, sizeof(type().szKeyWordHelpFile), "%s", dictionary.path.c_str());
    view->m_nCaretWidth = 2;
    view->m_sSelect = SelectRange{0, 0, 0, 4};
    // A point well inside the pane's client area.
    ASSERT_TRUE(platform::SetCursorClientPos(view->Window(), 100, 100));
  }
  DictionaryFile dictionary;
};

TEST_F(ContextMenuTest, ItemsFromCustomMenuZeroWithAccessKeysAndGreyItems) {
  // Answers 30602, and ShowContextMenu returns whatever id the menu answered.
  MenuCapture capture(30602);
  EXPECT_EQ(view->ShowContextMenu(), 30602);
  ASSERT_EQ(capture.shows, 1);
  ASSERT_EQ(capture.items.size(), 4u);
  EXPECT_EQ(capture.items[0].id, 30602u);
  // The text is the fake's command name followed by " (&C)", built from the access key; an item
  // whose key is 0 gets no suffix, as item 3 shows.
  EXPECT_EQ(capture.items[0].text, "cmd30602 (&C)");
  EXPECT_FALSE(capture.items[0].grey);
  EXPECT_TRUE(capture.items[1].separator);
  EXPECT_EQ(capture.items[2].text, "cmd30604 (&P)");
  EXPECT_TRUE(capture.items[2].grey);
  EXPECT_EQ(capture.items[3].text, "cmd30401");
  EXPECT_FALSE(capture.items[3].grey);
  // With keyword help off, no word is stored for lookup.
  EXPECT_EQ(view->m_cTipWord.GetLength(), 0) << "keyword help is off: nothing looked up";
}

TEST_F(ContextMenuTest, GreyItemCannotBeChosen) {
  // Choosing a grey item makes ShowContextMenu return 0 rather than its id.
  MenuCapture capture(30604);
  EXPECT_EQ(view->ShowContextMenu(), 0);
}

TEST_F(ContextMenuTest, DictionaryItemComesFirstCutOnAWholeCharacterWithAmpersandsDoubled) {
  ArmDictionary();
  // 79 bytes, then a kanji whose second byte would be the 81st: the kanji goes whole.
  dictionary.Set("word", "a&b" + std::string(76, 'x') + "漢字"_sj);
  // The dictionary item has id 2000 and comes first, followed by a separator and then the four
  // custom items: six in all.
  MenuCapture capture(2000);
  EXPECT_EQ(view->ShowContextMenu(), 2000);
  ASSERT_EQ(capture.items.size(), 6u);
  EXPECT_EQ(capture.items[0].id, 2000u);
  // "a&b" and 76 x's make 79 bytes; the two-byte character would end at byte 81, so it is dropped
  // whole, and the ampersand is doubled so the menu shows it as it is.
  EXPECT_EQ(capture.items[0].text, "a&&b" + std::string(76, 'x'));
  EXPECT_TRUE(capture.items[1].separator);
  EXPECT_EQ(capture.items[2].text, "cmd30602 (&C)");
  // The word looked up is kept in m_cTipWord.
  EXPECT_EQ(view->m_cTipWord.View(), "word");

  // The same word again comes from the cache, not from the file.
  dictionary.Set("word", "changed");
  // Answers 0, so only the items are looked at.
  MenuCapture again(0);
  view->ShowContextMenu();
  ASSERT_FALSE(again.items.empty());
  EXPECT_EQ(again.items[0].text, "a&&b" + std::string(76, 'x'));
}

TEST_F(ContextMenuTest, NoDictionaryItemWithoutItsConditions) {
  ArmDictionary();
  dictionary.Set("word", "meaning");
  const char* const cases[] = {"keyword help off", "no caret",      "no selection",
                               "menu open",        "mouse outside", "word unknown"};
  // Each round re-arms every condition, then breaks one; m_bInMenuLoop is cleared by hand because
  // case 3 sets it.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(cases[i]);
    ArmDictionary();
    view->m_bInMenuLoop = false;
    switch (i) {
      case 0:
        type().bUseKeyWordHelp = 0;
        break;
      case 1:
        view->m_nCaretWidth = 0;
        break;
      case 2:
        view->m_sSelect.Clear();
        break;
      case 3:
        view->m_bInMenuLoop = true;
        break;
      case 4:
        // Client coordinates outside the pane.
        platform::SetCursorClientPos(view->Window(), -50, -50);
        break;
      default:
        // Selects "rest", which the dictionary does not hold.
        view->m_sSelect = SelectRange{0, 5, 0, 9};
        break;
    }
    MenuCapture capture(0);
    EXPECT_EQ(view->ShowContextMenu(), 0);
    // Only the four custom items: no dictionary item and no separator before them.
    ASSERT_EQ(capture.items.size(), 4u);
    EXPECT_NE(capture.items[0].id, 2000u);
  }
}

// A selection running onto a second line is looked up by its part on the first line only.
TEST_F(ContextMenuTest, SelectedFirstLineIsLookedUp) {
  ArmDictionary();
  dictionary.Set("rest", "found");
  view->m_sSelect = SelectRange{0, 5, 1, 2};  // "rest", CR LF, "ne"
  MenuCapture capture(0);
  view->ShowContextMenu();
  EXPECT_EQ(view->m_cTipWord.View(), "rest");
  EXPECT_EQ(capture.items[0].id, 2000u);
  EXPECT_EQ(capture.items[0].text, "found");
}

// ---- Keyword tip ---------------------------------------------------------------------------------

using KeywordTipTest = ContextMenuTest;

// The window's rectangle in screen coordinates.
RECT WindowRect(HWND hwnd) {
  RECT rect{};
  platform::GetWindowRect(hwnd, &rect);
  return rect;
}

TEST_F(KeywordTipTest, TimerShowsTheTipOnceTheMouseRestedMoreThan300Ms) {
  // A clock held at 5000 ms, which OnTimer reads as the time now.
  platform::ManualClock clock(5000);
  ArmDictionary();
  dictionary.Set("word", "meaning");
  // The rest time counts from here; the tip needs more than 300 ms of it.
  view->m_dwTipTimer = clock.now();
  const HWND tip = view->m_pcTipWnd->GetHwnd();
  ASSERT_NE(tip, nullptr);

  // At exactly 300 ms no tip shows and the timer keeps its start of 5000.
  clock.Advance(300);
  view->OnTimer();
  EXPECT_FALSE(platform::IsWindowVisible(tip));
  EXPECT_EQ(view->m_dwTipTimer, 5000u);

  // At 301 ms the tip shows with the dictionary text, its left edge at the mouse's x and its top
  // one character height below the mouse; m_dwTipTimer drops to 0.
  clock.Advance(1);
  view->OnTimer();
  EXPECT_TRUE(platform::IsWindowVisible(tip));
  EXPECT_EQ(view->m_dwTipTimer, 0u) << "tip shown";
  EXPECT_EQ(view->m_pcTipWnd->m_cInfo.View(), "meaning");
  POINT mouse{};
  ASSERT_TRUE(platform::GetCursorPos(&mouse));
  EXPECT_EQ(view->m_poTipCurPos.x, mouse.x);
  EXPECT_EQ(WindowRect(tip).left, mouse.x);
  EXPECT_EQ(WindowRect(tip).top, mouse.y + view->m_nCharHeight);

  // A menu hides it and re-arms the time.
  platform::SendMessage(view->Window(), WM_ENTERMENULOOP, 0, 0);
  EXPECT_FALSE(platform::IsWindowVisible(tip));
  // The rest time starts again from the clock's present time.
  EXPECT_EQ(view->m_dwTipTimer, clock.now());
  clock.Advance(1000);
  // Even 1000 ms later the open menu keeps the tip hidden.
  view->OnTimer();
  EXPECT_FALSE(platform::IsWindowVisible(tip)) << "not while the menu is open";
  // Leaving the menu clears m_bInMenuLoop, letting the timer show tips again.
  platform::SendMessage(view->Window(), WM_EXITMENULOOP, 0, 0);
  EXPECT_FALSE(view->m_bInMenuLoop);
}

TEST_F(KeywordTipTest, UnknownWordShowsNothing) {
  platform::ManualClock clock(5000);
  ArmDictionary();
  dictionary.Set("other", "meaning");
  view->m_dwTipTimer = clock.now();
  clock.Advance(1000);
  view->OnTimer();
  EXPECT_FALSE(platform::IsWindowVisible(view->m_pcTipWnd->GetHwnd()));
  // The timer keeps its start, since only a tip shown sets it to 0.
  EXPECT_EQ(view->m_dwTipTimer, 5000u);
}

TEST_F(KeywordTipTest, CompletionTipGoesLeftOfAPopupAtTheScreensRightEdge) {
  ArmDictionary();
  dictionary.Set("word", "a long enough meaning");
  MONITORINFO monitor;
  ASSERT_TRUE(
      platform::GetMonitorInfo(platform::MonitorFromWindow(view->Window(), MONITOR_DEFAULTTOPRIMARY), &monitor));
  // The monitor's work area, so the popups below sit at its left and right edges.
  const RECT work = monitor.rcWork;
  const HWND tip = view->m_pcTipWnd->GetHwnd();

  // An unknown word answers false and shows nothing.
  EXPECT_FALSE(view->ShowKeywordTipFor(10, 20, "unknown", nullptr));
  EXPECT_FALSE(platform::IsWindowVisible(tip));

  // A popup near the work area's left edge: the tip starts at the given x, the popup's right edge.
  const RECT leftPopup{work.left + 10, work.top + 10, work.left + 60, work.top + 100};
  ASSERT_TRUE(view->ShowKeywordTipFor(leftPopup.right, work.top + 20, "word", &leftPopup));
  EXPECT_TRUE(platform::IsWindowVisible(tip));
  EXPECT_EQ(WindowRect(tip).left, leftPopup.right);
  EXPECT_EQ(view->m_dwTipTimer, 0u);
  // With the tip shown and m_dwTipTimer at 0, a second call shows nothing and answers false.
  EXPECT_FALSE(view->ShowKeywordTipFor(leftPopup.right, work.top + 20, "word", &leftPopup)) << "already shown";

  // A nonzero timer lets the next call show the tip again.
  view->m_dwTipTimer = 1;
  const RECT rightPopup{work.right - 60, work.top + 10, work.right - 10, work.top + 100};
  ASSERT_TRUE(view->ShowKeywordTipFor(rightPopup.right, work.top + 20, "word", &rightPopup));
  const RECT shown = WindowRect(tip);
  // No room on the right, so the tip goes left of the popup with 8 pixels between; for example, a
  // tip 150 wide beside a popup starting at 1860 gets its left edge at 1860 - 150 - 8 = 1702.
  EXPECT_EQ(shown.left, rightPopup.left - (shown.right - shown.left) - 8);
}

}  // namespace
