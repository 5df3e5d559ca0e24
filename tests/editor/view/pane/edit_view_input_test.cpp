// Mouse input of a pane without a window: clicks, drags, the wheel, URLs under the caret and the
// mouse bindings, through the handlers the pane window calls.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/view/commands/command_handler_table.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/edit_view.h"
#include "input_test_util.h"
#include "platform/input/cursor.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/url_opener.h"
#include "tests/platform/recording_window.h"
#include "view_fixture.h"

namespace {

// Formats a range as "(lineFrom,columnFrom)-(lineTo,columnTo)", the form the expected selections
// are written in.
std::string Describe(const SelectRange& r) {
  return "(" + std::to_string(r.nLineFrom) + "," + std::to_string(r.nColumnFrom) + ")-(" + std::to_string(r.nLineTo) +
         "," + std::to_string(r.nColumnTo) + ")";
}

class InputTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // An ASCII line of three words, a line that starts with two double-byte kanji, and a last line
    // with no line end, which the number-area cases rely on.
    SetText(
        "abc def ghi\r\n"
        "漢字 word\r\n"_sj
        "last");
    view->UpdateCaret();
  }

  // Converts a display cell into client pixels; the cases use column -1 for clicks in the number
  // area.
  POINT At(int column, int line) const { return CellPoint(*view, column, line); }

  // keys are OR-ed with MK_LBUTTON, as the window reports the left button held during its own
  // press.
  void Down(int column, int line, WPARAM keys = 0) {
    const POINT p = At(column, line);
    view->HandleLButtonDown(MK_LBUTTON | keys, p.x, p.y);
  }
  // Moves report the left button held, so each one continues the drag begun by Down.
  void Move(int column, int line) {
    const POINT p = At(column, line);
    view->HandleMouseMove(MK_LBUTTON, p.x, p.y);
  }
  // The release reports no buttons held.
  void Up(int column, int line) {
    const POINT p = At(column, line);
    view->HandleLButtonUp(0, p.x, p.y);
  }
  void Click(int column, int line, WPARAM keys = 0) {
    Down(column, line, keys);
    Up(column, line);
  }
  // Gives "none" without a selection, else the Describe form, so every case compares one string.
  std::string Selection() const { return view->IsTextSelected() ? Describe(view->m_sSelect) : "none"; }
  // The caret as "line:column" in display units.
  std::string CaretAt() const { return std::to_string(view->m_nCaretPosY) + ":" + std::to_string(view->m_nCaretPosX); }
};

// One gesture: clicks and drags given as (column, line) cells with the keys held at the press.
struct Step {
  // kClick is a press and a release on the same cell; each other kind calls one handler.
  enum Kind { kClick, kDown, kMove, kUp } kind;
  int column;
  int line;
  // Keys are passed only to presses; Move and Up ignore them.
  WPARAM keys = 0;
};

TEST_F(InputTest, ClicksAndDragsSelect) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string selection;
    std::string caret;
  };
  // Column 5 lies in "def", columns 4 to 7, so a ctrl-click selects (0,4)-(0,7) and the caret
  // stays at 5; dragging back to 1 keeps that word's end and snaps the start to column 0 of "abc".
  // The number area takes row 0 with its line end, up to (1,0), but the last line, with none,
  // stops at column 4.
  const Case cases[] = {
      {"a plain click selects nothing", {{Step::kClick, 5, 0}}, "none", "0:5"},
      {"shift-click selects from the caret",
       {{Step::kClick, 1, 0}, {Step::kClick, 6, 0, MK_SHIFT}},
       "(0,1)-(0,6)",
       "0:6"},
      {"shift-click before the caret", {{Step::kClick, 6, 0}, {Step::kClick, 1, 0, MK_SHIFT}}, "(0,1)-(0,6)", "0:1"},
      {"a drag over two lines",
       {{Step::kDown, 1, 0}, {Step::kMove, 3, 1}, {Step::kMove, 6, 1}, {Step::kUp, 6, 1}},
       "(0,1)-(1,6)",
       "1:6"},
      {"a drag back to where it started selects nothing",
       {{Step::kDown, 2, 0}, {Step::kMove, 5, 0}, {Step::kMove, 2, 0}, {Step::kUp, 2, 0}},
       "none",
       "0:2"},
      {"ctrl-click selects the word", {{Step::kClick, 5, 0, MK_CONTROL}}, "(0,4)-(0,7)", "0:5"},
      {"a ctrl-drag forward snaps to the end of a word",
       {{Step::kDown, 5, 0, MK_CONTROL}, {Step::kMove, 9, 0}, {Step::kUp, 9, 0}},
       "(0,4)-(0,11)",
       "0:9"},
      {"a ctrl-drag backward snaps to the start of a word and keeps the first",
       {{Step::kDown, 5, 0, MK_CONTROL}, {Step::kMove, 1, 0}, {Step::kUp, 1, 0}},
       "(0,0)-(0,7)",
       "0:1"},
      {"shift and ctrl grow the selection to whole words",
       {{Step::kClick, 5, 0}, {Step::kClick, 9, 0, MK_SHIFT | MK_CONTROL}},
       "(0,4)-(0,11)",
       "0:9"},
      {"the number area selects the row and its line end", {{Step::kClick, -1, 0}}, "(0,0)-(1,0)", "1:0"},
      {"the number area on the last line without a line end", {{Step::kClick, -1, 2}}, "(2,0)-(2,4)", "2:4"},
      {"a drag down the number area selects whole rows",
       {{Step::kDown, -1, 0}, {Step::kMove, -1, 1}, {Step::kUp, -1, 1}},
       "(0,0)-(2,0)",
       "2:0"},
      {"a drag up the number area takes the row under the pointer",
       {{Step::kDown, -1, 1}, {Step::kMove, -1, 0}, {Step::kUp, -1, 0}},
       "(0,0)-(2,0)",
       "0:0"},
  };
  for (const Case& c : cases) {
    // Each case starts with no selection and the caret at 0:0, since shift-clicks extend from
    // wherever the caret is.
    view->ClearSelection(true);
    view->PlaceCursor(0, 0, true, 1000);
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::kClick:
          Click(s.column, s.line, s.keys);
          break;
        case Step::kDown:
          Down(s.column, s.line, s.keys);
          break;
        case Step::kMove:
          Move(s.column, s.line);
          break;
        case Step::kUp:
          Up(s.column, s.line);
          break;
      }
    }
    EXPECT_EQ(Selection(), c.selection) << c.name;
    EXPECT_EQ(CaretAt(), c.caret) << c.name;
    // After every gesture, a final Up included, no drag may still be running.
    EXPECT_FALSE(view->m_bBeginSelect) << c.name;
  }
}

TEST_F(InputTest, AClickInsideTheSelectionClearsItWhenTheDragIsNotDropped) {
  // Both drag-and-drop settings are on, and a press inside the selection released without a move
  // must still clear it and put the caret at the press.
  common().bUseOLE_DragDrop = 1;
  common().bUseOLE_DropSource = 1;
  Down(1, 0);
  Move(9, 0);
  Up(9, 0);
  ASSERT_EQ(Selection(), "(0,1)-(0,9)");
  Click(5, 0);
  EXPECT_EQ(Selection(), "none");
  EXPECT_EQ(CaretAt(), "0:5");
}

TEST_F(InputTest, AClickSelectsAClickedUrlWhenAsked) {
  // "see " is 4 bytes and the URL 13, so the selected URL runs from column 4 to 17.
  SetText("see http://x.jp/a now");
  common().bSelectClickedURL = 1;
  Click(8, 0);
  EXPECT_EQ(Selection(), "(0,4)-(0,17)");
  // With the setting off the same click only moves the caret.
  common().bSelectClickedURL = 0;
  view->ClearSelection(true);
  Click(8, 0);
  EXPECT_EQ(Selection(), "none");
}

TEST_F(InputTest, NothingHappensOnAnEmptyDocument) {
  // On an empty document a press at column 3 starts no drag and leaves the caret at 0:0.
  SetText("");
  Down(3, 0);
  EXPECT_FALSE(view->m_bBeginSelect);
  EXPECT_EQ(CaretAt(), "0:0");
}

// ---------------------------------------------------------------------------------------------
// URLs under the caret.

TEST_F(InputTest, UrlAtCaretStepsByWholeCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int column;
    bool found;
    int start;
    int length;
    std::string url;
  };
  // The URL spans bytes 4 to 14, so column 15, the space after it, finds nothing. The mail address
  // ends before the trailing period, and in "a second URL" column 14 finds only the URL starting
  // at 12, after 11 bytes and a space.
  const Case cases[] = {
      {"a URL in the middle", "see http://x.jp now", 6, true, 4, 11, "http://x.jp"},
      {"its first byte", "see http://x.jp now", 4, true, 4, 11, "http://x.jp"},
      {"just past its end", "see http://x.jp now", 15, false, 0, 0, ""},
      {"before it", "see http://x.jp now", 2, false, 0, 0, ""},
      // The trail byte of the kanji is "h": a walk over bytes would see "http://" there.
      {"a kanji whose trail byte is h", "栄ttp://x.jp"_sj, 4, true, 2, 10, "ttp://x.jp"},
      {"on that kanji", "栄ttp://x.jp"_sj, 0, false, 0, 0, ""},
      {"a mail address", "to a.b@x.co.jp.", 6, true, 3, 11, "a.b@x.co.jp"},
      {"shell characters stay in the URL", "http://x.jp/?a=$b;c&d!", 20, true, 0, 22, "http://x.jp/?a=$b;c&d!"},
      {"a second URL after a first", "http://a.jp http://b.jp", 14, true, 12, 11, "http://b.jp"},
  };
  for (const Case& c : cases) {
    SetText(c.text);
    // The outputs start at -1 so one left unset in a found case does not pass by chance.
    int line = -1;
    int start = -1;
    int length = -1;
    CMemory url;
    EXPECT_EQ(view->IsUrlAtCaret(c.column, 0, &line, &start, &length, &url), c.found) << c.name;
    // Outputs are checked only when a URL was found.
    if (!c.found) continue;
    EXPECT_EQ(line, 0) << c.name;
    EXPECT_EQ(start, c.start) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
    EXPECT_EQ(std::string(url.View()), c.url) << c.name;
  }
}

TEST_F(InputTest, UrlOnAWrappedLineGivesTheDisplayLineOfItsFirstByte) {
  // Wrapping at 10 splits the 20-byte line so that the URL, bytes 9 to 19, lies across display
  // lines.
  type().nWrapColumn = 10;
  SetText("abcdefgh http://x.jp");
  CWrapLineMgr& layout = doc->m_cLayoutMgr;
  ASSERT_GE(layout.GetLineCount(), 2);
  // The display line holding byte 9, where the URL starts, and a cell of its last byte.
  int urlLine = 0;
  // Walks the display lines until one whose byte range reaches past byte 9; the last line is the
  // fallback.
  while (urlLine + 1 < layout.GetLineCount() &&
         layout.GetLine(urlLine)->m_nOffset + layout.GetLine(urlLine)->m_nLength <= 9) {
    ++urlLine;
  }
  int lastColumn = 0;
  int lastLine = 0;
  // Byte 19 is the URL's last byte; its display cell is where the caret is put.
  layout.DocToWrapPos(19, 0, &lastColumn, &lastLine);
  ASSERT_GT(lastLine, 0);
  int line = -1;
  int start = -1;
  int length = -1;
  ASSERT_TRUE(view->IsUrlAtCaret(lastColumn, lastLine, &line, &start, &length, nullptr));
  EXPECT_EQ(line, urlLine);
  // start is counted from the offset of the display line holding the URL's first byte, not from
  // the caret's line.
  EXPECT_EQ(start, 9 - layout.GetLine(urlLine)->m_nOffset);
  EXPECT_EQ(length, 11);
}

// Installs, for its lifetime, a URL opener hook that records each URL and reports success, and
// restores the hook it replaced when destroyed, so one case's URLs never mix with another's.
class OpenedUrls {
 public:
  OpenedUrls() {
    previous = platform::SetUrlOpenerHook([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~OpenedUrls() { platform::SetUrlOpenerHook(previous); }
  std::vector<std::string> opened;

 private:
  platform::UrlOpenerHook previous;
};

TEST_F(InputTest, DoubleClickOpensTheUrlUnderTheCaret) {
  struct Case {
    const char* name;
    std::string text;
    int column;
    std::vector<std::string> opened;
  };
  // URLs missing "h" or "ht" are opened with "http" completed, a bare mail address gets "mailto:"
  // in front, and one that already has it is opened unchanged.
  const Case cases[] = {
      {"without its h", "ttp://x.jp", 3, {"http://x.jp"}},
      {"without ht", "go tp://x.jp", 5, {"http://x.jp"}},
      {"whole", "https://x.jp/a", 5, {"https://x.jp/a"}},
      {"a mail address", "a.b@x.co.jp", 2, {"mailto:a.b@x.co.jp"}},
      {"a mailto URL as it is", "mailto:a@x.jp", 9, {"mailto:a@x.jp"}},
      {"one argument with shell characters", "http://x.jp/?a=1&b=$c;d!", 4, {"http://x.jp/?a=1&b=$c;d!"}},
      {"not on a URL", "plain text", 3, {}},
  };
  for (const Case& c : cases) {
    SetText(c.text);
    OpenedUrls urls;
    // A click first, so the double click follows a press and release as it would from a real
    // mouse.
    Click(c.column, 0);
    const POINT p = At(c.column, 0);
    view->HandleLButtonDblClk(MK_LBUTTON, p.x, p.y);
    // The release ends the drag that the double click begins.
    view->HandleLButtonUp(0, p.x, p.y);
    EXPECT_EQ(urls.opened, c.opened) << c.name;
  }
}

TEST_F(InputTest, DoubleClickOpensNothingWhileUrlsAreHidden) {
  SetText("http://x.jp");
  // Hiding the URL color of the document's type keeps the double click from opening the URL as
  // well.
  record->TypeList[doc->m_nSettingType].Colors[CEditView::kStateUrl].bShow = 0;
  OpenedUrls urls;
  Click(3, 0);
  const POINT p = At(3, 0);
  view->HandleLButtonDblClk(MK_LBUTTON, p.x, p.y);
  view->HandleLButtonUp(0, p.x, p.y);
  EXPECT_TRUE(urls.opened.empty());
}

// ---------------------------------------------------------------------------------------------
// Mouse bindings.

class BindingTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // Pointing the edit window at the parent makes bound commands reach it as WM_COMMAND.
    editWindow.window = windows.parent;
    // Messages from the set-up are dropped so only the test's own commands are seen.
    platform_test::SeenMessages().clear();
  }
  // The wParams of the WM_COMMAND messages the parent received, in order.
  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> out;
    for (const platform_test::Seen& s :
         platform_test::SeenBy(windows.parent, [](UINT message) { return message == WM_COMMAND; })) {
      out.push_back(s.wParam);
    }
    return out;
  }
  platform_test::ChildWindowFixture windows;
};

TEST_F(BindingTest, BoundButtonsPostTheirCommandsFromTheMouse) {
  // Going by the expected commands, index 2 serves the middle button and 3 the first extra button;
  // index 4, bound to 0, gives the second extra button nothing to post.
  record->KeyAssigns[2].nCommands[0] = 30410;
  record->KeyAssigns[3].nCommands[0] = 31250;
  record->KeyAssigns[4].nCommands[0] = 0;
  view->HandleMButtonDown(MK_MBUTTON, 10, 10);
  view->HandleXButton1Down(MK_XBUTTON1, 10, 10);
  view->HandleXButton2Down(MK_XBUTTON2, 10, 10);
  // Posted: nothing arrives before the queue is pumped.
  EXPECT_TRUE(Commands().empty());
  platform_test::PumpTranslated();
  // Each wParam holds the command in its low word and 2 in its high word.
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(30410, 2), MAKEWPARAM(31250, 2)}));
}

TEST_F(BindingTest, TheDoubleClickCommandIsSentAtOnce) {
  record->KeyAssigns[0].nCommands[0] = 30400;
  Click(1, 1);
  const POINT p = At(1, 1);
  view->HandleLButtonDblClk(MK_LBUTTON, p.x, p.y);
  // No pump: the double click's command is already there, unlike the posted ones.
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(30400, 2)}));
  // The double click goes on as a drag by words.
  EXPECT_TRUE(view->m_bBeginSelect);
  EXPECT_TRUE(view->m_bBeginWordSelect);
  EXPECT_FALSE(view->m_bBeginBoxSelect);
  // Ends the word drag so the pane is left idle.
  view->HandleLButtonUp(0, p.x, p.y);
}

TEST_F(BindingTest, TheRightButtonEndsADragAndPostsItsCommand) {
  record->KeyAssigns[1].nCommands[0] = 31580;
  Down(1, 0);
  Move(5, 0);
  const POINT p = At(5, 0);
  // The right button is released while the left one is still held mid-drag.
  view->HandleRButtonUp(MK_LBUTTON, p.x, p.y);
  EXPECT_FALSE(view->m_bBeginSelect);
  EXPECT_EQ(Selection(), "(0,1)-(0,5)");
  platform_test::PumpTranslated();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(31580, 2)}));
}

TEST_F(InputTest, WithoutAnEditWindowTheBindingRunsOnThePane) {
  record->KeyAssigns[2].nCommands[0] = 30410;
  std::vector<std::pair<int, int>> ran;
  // Replace returns the handler it displaced; it is put back straight after the press, before the
  // checks, so a failed expectation cannot leave the table changed.
  CCommandHandlerTable::Handler previous =
      CCommandHandlerTable::Get().Replace(30410, [&](CEditView&, const CommandCall& call) {
        ran.emplace_back(call.nCommand, call.nSource);
        return LRESULT{1};
      });
  // InputTest sets no edit window, so the command runs at once through the table with the mouse as
  // its source and no pump is needed.
  view->HandleMButtonDown(MK_MBUTTON, 10, 10);
  CCommandHandlerTable::Get().Replace(30410, previous);
  EXPECT_EQ(ran, (std::vector<std::pair<int, int>>{{30410, CEditView::kSourceMouse}}));
}

TEST_F(InputTest, DoubleClickOnAGrepResultJumpsToTheTag) {
  // A grep window with the tag jump on double click turned on.
  doc->m_bGrepWindow = true;
  common().bGTJW_LDBLCLK = 1;
  std::vector<int> ran;
  const auto record = [&](CEditView&, const CommandCall& call) {
    ran.push_back(call.nCommand);
    return LRESULT{1};
  };
  CCommandHandlerTable::Handler previousJump = CCommandHandlerTable::Get().Replace(cmd::kTagJump, record);
  CCommandHandlerTable::Handler previousWord = CCommandHandlerTable::Get().Replace(30400, record);
  Click(2, 0);
  const POINT p = At(2, 0);
  view->HandleLButtonDblClk(MK_LBUTTON, p.x, p.y);
  view->HandleLButtonUp(0, p.x, p.y);
  // Setting off: the second double click, with no click before it, falls back to the double-click
  // binding.
  common().bGTJW_LDBLCLK = 0;
  view->HandleLButtonDblClk(MK_LBUTTON, p.x, p.y);
  view->HandleLButtonUp(0, p.x, p.y);
  CCommandHandlerTable::Get().Replace(cmd::kTagJump, previousJump);
  CCommandHandlerTable::Get().Replace(30400, previousWord);
  // Then, without the setting, the double click's binding (SelectWord by default).
  EXPECT_EQ(ran, (std::vector<int>{cmd::kTagJump, 30400}));
}

// ---------------------------------------------------------------------------------------------
// Wheel.

TEST_F(InputTest, TheWheelScrollsByTheDesktopsLines) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetText(text);
  const int page = view->m_nViewRowNum;
  // A page taller than 30 rows keeps the page case apart from the 30-line cap.
  ASSERT_GT(page, 30);  // a page is not cut to 30 lines
  struct Case {
    const char* name;
    std::optional<int> lines;
    int expected;
  };
  // No setting scrolls 6 lines, -1 scrolls a page, 0 and negatives scroll 1, and other counts are
  // capped at 30, so 100 gives 30.
  const Case cases[] = {
      {"no setting", std::nullopt, 6}, {"a page", -1, page}, {"zero", 0, 1}, {"negative", -7, 1}, {"three", 3, 3},
      {"a hundred", 100, 30},          {"thirty", 30, 30},
  };
  for (const Case& c : cases) {
    // Fixes the desktop's wheel setting for this case; nullopt is the case with no setting.
    FixedWheel wheel(c.lines);
    view->ScrollToTopLine(100);
    ASSERT_EQ(view->m_nViewTopLine, 100) << c.name;
    view->PlaceCursor(2, 105, true, 1000);
    const int top = view->m_nViewTopLine;
    // The negative delta is cast to 16 bits to fit the high word of wParam.
    view->HandleMouseWheel(MAKEWPARAM(0, static_cast<uint16_t>(-WHEEL_DELTA)));
    EXPECT_EQ(view->m_nViewTopLine, top + c.expected) << c.name << ": a notch towards the user goes down";
    view->HandleMouseWheel(MAKEWPARAM(0, WHEEL_DELTA));
    EXPECT_EQ(view->m_nViewTopLine, top) << c.name << ": and one away comes back";
    EXPECT_EQ(CaretAt(), "105:2") << c.name << ": the caret stays";
  }
}

TEST_F(InputTest, APageOfAPaneWithoutRowsIsOneLine) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line\r\n";
  SetText(text);
  // A client area 2 pixels taller than the top of the text holds no full row.
  view->SetClientSize(300, view->m_nViewAlignTop + 2);
  ASSERT_EQ(view->m_nViewRowNum, 0);
  FixedWheel wheel(-1);
  view->HandleMouseWheel(MAKEWPARAM(0, static_cast<uint16_t>(-WHEEL_DELTA)));
  // A page of zero rows still scrolls one line.
  EXPECT_EQ(view->m_nViewTopLine, 1);
}

TEST_F(InputTest, TheWheelStopsAtTheTop) {
  FixedWheel wheel(6);
  view->HandleMouseWheel(MAKEWPARAM(0, WHEEL_DELTA));
  EXPECT_EQ(view->m_nViewTopLine, 0);
}

// ---------------------------------------------------------------------------------------------
// The mouse cursor.

TEST_F(InputTest, TheCursorTellsWhatLiesUnderThePointer) {
  SetText("see http://x.jp now\r\nabc def\r\n");
  common().bUseOLE_DragDrop = 1;
  common().bUseOLE_DropSource = 1;
  // The stock arrow and I-beam; own loads the pane's own cursors by id.
  const HCURSOR arrow = platform::LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR ibeam = platform::LoadCursor(nullptr, IDC_IBEAM);
  const auto own = [](int id) { return platform::LoadCursor(nullptr, MAKEINTRESOURCE(id)); };
  struct Case {
    const char* name;
    int x;
    int y;
    int searchMode;
    int searchDirection;
    HCURSOR expected;
  };
  const POINT text = At(1, 1);
  const POINT url = At(7, 0);
  const POINT selected = At(5, 1);
  // x left of m_nViewAlignLeft is the number area and y above m_nViewAlignTop the ruler; both
  // regions show the arrow when the pointer is not beside text.
  const Case cases[] = {
      {"over the text", text.x, text.y, 0, 1, ibeam},
      {"over the number area", view->m_nViewAlignLeft - 2, text.y, 0, 1, own(platform::kCursorLineNumbers)},
      {"above the number area", view->m_nViewAlignLeft - 2, view->m_nViewAlignTop - 1, 0, 1, arrow},
      {"over the ruler", text.x, view->m_nViewAlignTop - 1, 0, 1, arrow},
      {"over a URL", url.x, url.y, 0, 1, own(platform::kCursorLink)},
      {"over the selection, which can be dragged", selected.x, selected.y, 0, 1, arrow},
      {"searching forward", text.x, text.y, 1, 1, own(platform::kCursorSearchForward)},
      {"searching backward", text.x, text.y, 1, 0, own(platform::kCursorSearchBackward)},
  };
  ASSERT_GT(view->m_nViewAlignTop, 0) << "the ruler is shown";
  for (const Case& c : cases) {
    // Every case rebuilds the selection (1,4)-(1,7): the selection case hovers inside it at column
    // 5, the others outside it.
    view->ClearSelection(true);
    Down(4, 1);
    Move(7, 1);
    Up(7, 1);
    ASSERT_EQ(Selection(), "(1,4)-(1,7)");
    view->m_nISearchMode = c.searchMode;
    view->m_nISearchDirection = c.searchDirection;
    // Clearing the cursor first means the expected one must have been set by this move, not left
    // from the last case.
    platform::SetCursor(nullptr);
    view->HandleMouseMove(0, c.x, c.y);
    // A null expected cursor would match an unset one, so it must not be null.
    EXPECT_NE(c.expected, nullptr) << c.name;
    EXPECT_EQ(platform::GetCursor(), c.expected) << c.name;
  }
  // Turns the search mode off again for later tests.
  view->m_nISearchMode = 0;
}

}  // namespace
