// The document without its windows: the close question, clearing, cycling through edit windows,
// file names and icons.
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "../beep_capture.h"
#include "../message_box_capture.h"
#include "doc_fixture.h"
#include "editor/foundation/document/edit_doc.h"
#include "platform/window/gui_app.h"
#include "platform/paint/icon_file.h"
#include "platform/desktop/ipc.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "tests/pump_messages.h"

namespace {

using DocumentTest = DocFixture;

// Each case sets the document's flags, the grep-confirm option and what the message box and the
// save commands answer, then checks three things: QueryClose's result, the one question shown (if
// any), and the save command run.
TEST_F(DocumentTest, QueryCloseAsksOnlyWhenChangesCouldBeLost) {
  const std::string asked = "/p/a.txt\nは変更されています。 閉じる前に保存しますか？"_sj;
  const std::string askedUntitled = "（無題）\nは変更されています。 閉じる前に保存しますか？"_sj;
  const std::string askedReadOnly =
      "/p/a.txt\nは変更されています。 閉じる前に保存しますか？\n\n"
      "読み取り専用で開いているので、名前を付けて保存すればいいと思います。\n"_sj;
  const std::string grepBusy = "Grepの処理中です。\n"_sj;
  // answer is the button the captured message box returns; saveResult is what both save commands
  // return; expected is QueryClose's result.
  struct Case {
    const char* name;
    bool modified, readOnly, untitled, grepWindow, grepExitConfirm, outputWindow, grepRunning;
    int answer;
    LRESULT saveResult;
    bool expected;
    std::string message;  // empty: no question
    int command;          // the save command run, 0 for none
  };
  // Per the table, a plain named file answering yes runs 30103, while an untitled or read-only one
  // runs 30104. A modified grep window closes without a question unless bGrepExitConfirm is set,
  // and then it gets the same question as a file.
  const Case cases[] = {
      {"unmodified closes quietly", false, false, false, false, false, false, false, IDYES, 1, true, "", 0},
      {"a running grep refuses", false, false, false, false, false, false, true, IDYES, 1, false, grepBusy, 0},
      {"the output window never asks", true, false, false, false, false, true, false, IDCANCEL, 1, true, "", 0},
      {"a grep window asks only when told to", true, false, false, true, false, false, false, IDCANCEL, 1, true, "", 0},
      {"a grep window told to asks", true, false, false, true, true, false, false, IDNO, 1, true, asked, 0},
      {"yes saves", true, false, false, false, false, false, false, IDYES, 1, true, asked, 30103},
      {"a failed save keeps the window", true, false, false, false, false, false, false, IDYES, 0, false, asked, 30103},
      {"yes on an untitled one saves as", true, false, true, false, false, false, false, IDYES, 1, true, askedUntitled,
       30104},
      {"yes on a read-only one saves as", true, true, false, false, false, false, false, IDYES, 1, true, askedReadOnly,
       30104},
      {"no closes unsaved", true, false, false, false, false, false, false, IDNO, 1, true, asked, 0},
      {"cancel keeps the window", true, false, false, false, false, false, false, IDCANCEL, 1, false, asked, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    // Both captures live only for this iteration, so each case's requests and beeps are its own.
    MessageBoxCapture boxes(c.answer);
    BeepCapture beeps;
    // An empty path makes the document untitled, and the question then names it with the untitled
    // text instead of the path.
    std::strcpy(doc->m_szFilePath, c.untitled ? "" : "/p/a.txt");
    doc->m_bIsModified = c.modified;
    doc->m_bReadOnly = c.readOnly;
    doc->m_bGrepWindow = c.grepWindow;
    doc->m_bOutputWindow = c.outputWindow;
    doc->m_nGrepRunning = c.grepRunning ? 1 : 0;
    common().bGrepExitConfirm = c.grepExitConfirm;
    // Both save commands answer with c.saveResult. A result of 0 makes the save fail, so "a failed
    // save keeps the window" expects false even after yes.
    ports.panes[0].commandResults = {{30103, c.saveResult}, {30104, c.saveResult}};

    EXPECT_EQ(doc->QueryClose(), c.expected);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.requests.empty());
    } else {
      ASSERT_EQ(boxes.requests.size(), 1u);
      EXPECT_EQ(boxes.requests[0].text, c.message);
      EXPECT_EQ(boxes.requests[0].caption, "tovara");
      EXPECT_TRUE(boxes.requests[0].flags & MB_TOPMOST);
      // Every question shown, the grep notice included, is expected to activate the frame exactly
      // once.
      EXPECT_EQ(ports.frame.activations, 1);
    }
    // Only the save question is checked for its exact flags and its question beep; the grep notice
    // need only be topmost.
    if (c.message == asked || c.message == askedUntitled || c.message == askedReadOnly) {
      EXPECT_EQ(boxes.requests[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST);
      EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONQUESTION});
    }
    // A save command runs only on yes; no, cancel and the quiet cases run none.
    EXPECT_EQ(ports.panes[0].commands, c.command ? std::vector<int>{c.command} : std::vector<int>{});
  }
  // The question came after the recent-file record was written.
  RecentFileRecord saved;
  // Looked up by the path the cases used, the record carries bModified 1.
  ASSERT_TRUE(RecentRecord("/p/a.txt", &saved));
  EXPECT_EQ(saved.bModified, 1);
}

TEST_F(DocumentTest, ClearingTheOutputWindowReleasesItsRoleOnce) {
  // Each field is set away from the value ClearDocument gives it, so every reset below is visible.
  doc->m_bOutputWindow = true;
  std::strcpy(doc->m_szFilePath, "/p/a.txt");
  doc->m_nCharCode = 4;
  doc->m_bBomExist = true;
  doc->m_bIsModified = true;
  doc->m_nNewLineType = CLineEnd::LF;
  doc->ClearDocument();
  EXPECT_EQ(ports.frame.outputRoleReleased, 1);
  EXPECT_FALSE(doc->m_bOutputWindow);
  EXPECT_STREQ(doc->m_szFilePath, "");
  EXPECT_EQ(doc->m_nCharCode, 0);
  EXPECT_FALSE(doc->m_bBomExist);
  EXPECT_FALSE(doc->m_bIsModified);
  EXPECT_EQ(doc->m_nNewLineType, CLineEnd::CRLF);
  EXPECT_EQ(doc->m_nLockMode, CEditDoc::kLockNone);
  // A document that no longer is the output window has no role to give up.
  doc->ClearDocument();
  // The count stays at 1 because m_bOutputWindow is already false.
  EXPECT_EQ(ports.frame.outputRoleReleased, 1);
}

// Three edit windows of this process, registered in the order a, b, c; each keeps the pane
// requests it is posted.
std::map<HWND, std::vector<std::pair<WPARAM, LPARAM>>> paneRequests;

// Records each MYWM_SETACTIVEPANE request under the window it was posted to; every message still
// gets default handling.
LRESULT CycleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MYWM_SETACTIVEPANE) paneRequests[hwnd].emplace_back(wParam, lParam);
  return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(DocumentTest, NextAndPrevWindowGoRoundTheWindowsInTheOrderTheyOpened) {
  platform::EnsureGuiApp();
  WNDCLASSEX wc;
  wc.lpfnWndProc = CycleProc;
  wc.lpszClassName = "DocCycleTest";
  platform::RegisterClassEx(&wc);

  // With no window listed nothing happens.
  EXPECT_EQ(doc->HandleCommand(31340), 1);
  // Pump delivers anything posted; with nothing registered, no request arrives.
  Pump();
  EXPECT_TRUE(paneRequests.empty());

  HWND windows[3];
  EditWindowId ids[3];
  // The registration order a, b, c is the order the cycle commands go round.
  for (int i = 0; i < 3; ++i) {
    windows[i] = platform::CreateWindowEx(0, "DocCycleTest", "w", 0, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    ids[i] = platform::ipc::RegisterWindow(windows[i], kEditWindowClass);
    ASSERT_TRUE(share.RegisterEditWindow(ids[i]));
  }
  Pump();
  struct Case {
    const char* name;
    int self;  // -1: this window is not in the list
    int command;
    int target;
    LPARAM lParam;
  };
  // Traced: with self -1 the frame id is 0. Next then picks index 1, as it would from the first,
  // and prev also picks index 1, as it would from the last.
  const Case cases[] = {
      {"next from the first", 0, 31340, 1, 0},  {"next from the middle", 1, 31340, 2, 0},
      {"next from the last wraps", 2, 31340, 0, 0}, {"prev from the last", 2, 31341, 1, 1},
      {"prev from the first wraps", 0, 31341, 2, 1}, {"next when missing counts from the first", -1, 31340, 1, 0},
      {"prev when missing counts from the last", -1, 31341, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paneRequests.clear();
    // A frame id of 0 matches none of the registered windows.
    ports.frame.id = c.self >= 0 ? ids[c.self] : 0;
    EXPECT_EQ(doc->HandleCommand(c.command), 1);
    Pump();
    ASSERT_EQ(paneRequests.size(), 1u);
    const auto& requests = paneRequests[windows[c.target]];
    ASSERT_EQ(requests.size(), 1u);
    // Every request carries wParam -1; lParam is 0 for the next command and 1 for the previous
    // one.
    EXPECT_EQ(requests[0], std::make_pair(static_cast<WPARAM>(-1), c.lParam));
  }

  // A split with a pane after the active one moves there instead.
  paneRequests.clear();
  ports.frame.id = ids[0];
  // Two columns and one row make panes 0 and 1 visible, so pane 0 has a visible pane after it.
  ports.splitter.columns = 2;
  EXPECT_EQ(doc->HandleCommand(31340), 1);
  EXPECT_EQ(doc->GetActivePane(), 1);
  EXPECT_EQ(ports.panes[0].focusLost, 1);
  EXPECT_EQ(ports.panes[1].focusGained, 1);
  EXPECT_EQ(ports.splitter.activeIndices, std::vector<int>{1});
  EXPECT_EQ(ports.companions.rebinds, std::vector<int>{1});
  EXPECT_EQ(doc->HandleCommand(31340), 1);  // the last pane: on to the next window
  Pump();
  // From pane 1, NextVisiblePane gives -1 because pane 2's row is hidden. The command therefore
  // moves to the window after a, which is b.
  EXPECT_EQ(paneRequests[windows[1]].size(), 1u);
  EXPECT_EQ(doc->HandleCommand(31341), 1);
  EXPECT_EQ(doc->GetActivePane(), 0);
  // From an accelerator (high word 1) the commands are the same.
  EXPECT_EQ(doc->HandleCommand(0x10000 | 31340), 1);
  EXPECT_EQ(doc->GetActivePane(), 1);
  EXPECT_EQ(doc->HandleCommand(0x10000 | 31341), 1);
  EXPECT_EQ(doc->GetActivePane(), 0);
  // None of the cycle commands, accelerator forms included, was passed on to a pane.
  EXPECT_TRUE(ports.panes[0].commands.empty());

  // Any other command goes to the active pane, as it came.
  ports.panes[0].commandResults[30001] = 7;
  EXPECT_EQ(doc->HandleCommand(30001), 7);
  // The accelerator form reaches the pane with its high word intact, and with no result listed for
  // it the pane answers 0.
  EXPECT_EQ(doc->HandleCommand(0x10000 | 30001), 0);
  EXPECT_EQ(ports.panes[0].commands, (std::vector<int>{30001, 0x10000 | 30001}));

  // paneRequests is global, so it is cleared after the windows are unregistered and destroyed.
  for (int i = 0; i < 3; ++i) {
    share.UnregisterEditWindow(ids[i]);
    platform::ipc::UnregisterWindow(ids[i]);
    platform::DestroyWindow(windows[i]);
  }
  paneRequests.clear();
}

// In a split the panes beside, above or below and across from the active one follow it: their
// text areas move with it (repainted only where the split shows them) and they are repainted
// after an edit.
TEST_F(DocumentTest, SiblingPanesFollowTheActiveOneWhereTheSplitShowsThem) {
  using Updates = std::vector<bool>;
  const struct {
    const char* name;
    int columns, rows, active;
    bool moves, redraw;
    std::array<Updates, 4> updates;  // each pane's text-area recomputations (their redraw flags)
    std::array<int, 4> repaints;     // RedrawSiblingPanes
  } cases[] = {
      {"unsplit", 1, 1, 0, true, true, {Updates{true}, {false}, {false}, {false}}, {0, 0, 0, 0}},
      {"two columns", 2, 1, 1, true, true, {Updates{true}, {true}, {false}, {false}}, {1, 0, 0, 0}},
      {"two rows", 1, 2, 2, true, true, {Updates{true}, {false}, {true}, {false}}, {1, 0, 0, 0}},
      {"two by two", 2, 2, 3, true, true, {Updates{true}, {true}, {true}, {true}}, {1, 1, 1, 0}},
      {"two by two without redraw", 2, 2, 0, true, false, {Updates{false}, {false}, {false}, {false}}, {0, 1, 1, 1}},
      {"the active pane's edge stays", 2, 2, 0, false, true, {Updates{true}, {}, {}, {}}, {0, 1, 1, 1}},
  };
  // Traced "two columns" with pane 1 active: pane 0 shares its row, so both get a text-area update
  // with the redraw flag, and only pane 0 is repainted. Panes 2 and 3 sit in a hidden row and get
  // nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    ports.splitter.columns = c.columns;
    ports.splitter.rows = c.rows;
    doc->SetActivePane(c.active);
    ports.panes[c.active].textAreaMoves = c.moves;
    // UpdatePanesTextAreaLeft returns whether the active pane's text area moved; when it did not,
    // no other pane is updated.
    EXPECT_EQ(doc->UpdatePanesTextAreaLeft(c.redraw), c.moves);
    // The repaint goes to the visible panes other than the active one, whether or not a text area
    // moved.
    doc->RedrawSiblingPanes();
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(ports.panes[i].textAreaUpdates, c.updates[i]);
      EXPECT_EQ(ports.panes[i].redraws, c.repaints[i]);
    }
  }
}

// A re-wrap keeps every pane's caret and set ranges on the same characters of the text.
TEST_F(DocumentTest, ANewWrapWidthKeepsCaretsAndRangesOnTheirCharacters) {
  // One 100-character line, so layout positions map directly to text columns.
  const std::string line(100, 'x');
  doc->m_cDocLineMgr.AppendLine(line.data(), static_cast<int>(line.size()), CLineEnd::CRLF);
  // A width of 20 gives 5 layout rows of 20 columns each.
  doc->ChangeWrapWidth(false, 4, 20);
  ASSERT_EQ(doc->m_cLayoutMgr.GetLineCount(), 5);
  ports.panes[1].caret = POINT{5, 2};                  // column 45 of the text
  ports.panes[1].marks.ranges[0] = POINT{0, 1};        // columns 20 to 70
  ports.panes[1].marks.ranges[1] = POINT{10, 3};
  ports.panes[1].marks.ranges[2] = POINT{-1, -1};      // no anchor range
  ports.panes[1].marks.ranges[3] = POINT{-1, -1};
  // Traced at width 40: column 45 becomes row 1, column 5; column 20 becomes row 0, column 20; and
  // row 3, column 10 (column 70) becomes row 1, column 30. The -1 ranges stay -1.
  doc->ChangeWrapWidth(true, 4, 40);
  EXPECT_EQ(ports.panes[1].caret.x, 5);
  EXPECT_EQ(ports.panes[1].caret.y, 1);
  EXPECT_EQ(ports.panes[1].marks.ranges[0].x, 20);
  EXPECT_EQ(ports.panes[1].marks.ranges[0].y, 0);
  EXPECT_EQ(ports.panes[1].marks.ranges[1].x, 30);
  EXPECT_EQ(ports.panes[1].marks.ranges[1].y, 1);
  EXPECT_EQ(ports.panes[1].marks.ranges[2].y, -1);
  // The counts cover both ChangeWrapWidth calls.
  for (const FakePane& pane : ports.panes) EXPECT_EQ(pane.invalidations, 2);
  EXPECT_EQ(ports.frame.progressShown, 1);
  EXPECT_EQ(ports.frame.progressHidden, 1);
}

TEST_F(DocumentTest, TheFileNameIsWhatFollowsTheLastSlash) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/p/src/main.c", "main.c"},
      {"/p/表/a.txt"_sj, "a.txt"},
      {"/p/ソ"_sj, "ソ"_sj},  // a trail byte 0x5C is part of its character
      {"/p/dir/", ""},
      {"", ""},
  };
  // Cases cover a multibyte directory, a Shift-JIS trail byte equal to a backslash, a trailing
  // slash and an empty path.
  for (const auto& c : cases) {
    std::strcpy(doc->m_szFilePath, c.path);
    EXPECT_STREQ(doc->GetFileName(), c.name) << c.path;
  }
}

// A 1 x 1 picture in BMP form.
std::string TinyBitmap() {
  std::string file;
  const auto put = [&file](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // A 14-byte file header follows: the signature, the file size, two reserved words and the
  // pixel-data offset.
  file += "BM";
  // 58 = 14-byte file header + 40-byte info header + one 4-byte pixel row.
  put(14 + 40 + 4, 4);
  put(0, 4);
  put(14 + 40, 4);
  // The 40-byte info header follows: its size, width 1, height 1, one plane, 24 bits per pixel and
  // no compression.
  put(40, 4);
  put(1, 4);
  put(1, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  // Image size 4: a row of 3 pixel bytes padded to a multiple of 4.
  put(4, 4);
  // Horizontal and vertical resolution in pixels per metre, then zero palette counts.
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  put(0x0000FF, 4);  // one red pixel and the row's padding
  return file;
}

TEST_F(DocumentTest, TheApplicationsIconsUnlessTheTypeAsksForTheFilesOwn) {
  platform::EnsureGuiApp();
  const std::string bmp = TinyBitmap();
  // The bitmap is registered under the same name LoadIcon then asks for, so the application icon
  // is a known handle.
  ASSERT_TRUE(platform::RegisterIconResource("#230", std::span(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size())));
  const HICON application = platform::LoadIcon(nullptr, "#230");
  ASSERT_NE(application, nullptr);
  // With the document icon off for this type, SetFilePath gives both icon sizes the application
  // icon.
  record->TypeList[0].bUseDocumentIcon = 0;
  doc->SetFilePath("/p/main.c");
  EXPECT_EQ(ports.frame.smallIcon, application);
  EXPECT_EQ(ports.frame.bigIcon, application);
  // A grep window keeps whatever it shows.
  const int changes = ports.frame.iconChanges;
  doc->m_bGrepWindow = true;
  doc->SetFilePath("/p/other.c");
  // In a grep window SetFilePath does not call SetIcons at all.
  EXPECT_EQ(ports.frame.iconChanges, changes);
}

TEST_F(DocumentTest, SetModifiedChangesOnlyWhatDiffers) {
  // Setting true twice leaves the flag set, and only false clears it, whatever the second
  // argument.
  doc->SetModified(true, false);
  EXPECT_TRUE(doc->m_bIsModified);
  doc->SetModified(true, true);
  EXPECT_TRUE(doc->m_bIsModified);
  doc->SetModified(false, true);
  EXPECT_FALSE(doc->m_bIsModified);
}

}  // namespace
