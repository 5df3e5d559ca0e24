/*
 * Tests how the view's command dispatcher, RunCommand, routes commands by installing
 * RecordingHandlers that capture each handler call in place of the real handler. The tests cover
 * how single typed bytes pair into one character command, how commands are turned into other
 * commands, and when a command's undo records become a step. They also cover refusals, the repeat
 * flag, key macro recording, macro slot runs and the command's return value. DispatchTest builds
 * on ViewFixture with a second pane on the same document, a setter for the document's frame,
 * splitter and third pane ports, and a reader of the temporary macro slot. Each test creates its
 * RecordingHandlers before running commands so that only the listed ids are captured.
 */
#include <Qt>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/beep_capture.h"
#include "editor/foundation/document/fake_ports.h"
#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/text/ope_blk.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "editor/view/macros/macro_slot_mgr.h"
#include "editor/view/macros/counting_engine.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/core/clock.h"
#include "platform/recording_window.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis_literal.h"
#include "recording_handlers.h"

namespace {

constexpr int kDispatchUp = 30311;          // a recordable cursor command
constexpr int kHalfPageUp = 30340;  // a cursor command no key macro records
// Ids the tests install handlers for: search-next records nothing, and the exec-command handler is
// used to run a command nested inside another.
constexpr int kSearchNext = 30902;
constexpr int kExecCommand = 31271;

// An undo record of an insertion at the document's start, as an editing handler appends it.
void AppendRecord(CEditView& view) {
  // An ASSERT returns only from this helper, so with no open block nothing is appended and the
  // test goes on to fail on its counts.
  ASSERT_NE(view.m_pcOpeBlk, nullptr) << "a handler found no open undo block";
  auto* record = new COpeRecord;
  // All positions are zero because the tests only count the records in each block and never read
  // their contents.
  record->m_nKind = COpeRecord::OPE_INSERT;
  record->m_nCaretPosX_PHY_Before = record->m_nCaretPosY_PHY_Before = 0;
  record->m_nCaretPosX_PHY_After = record->m_nCaretPosY_PHY_After = 0;
  view.m_pcOpeBlk->AppendOpe(record);
}

class DispatchTest : public ViewFixture {
 protected:
  // Attaching to the same document makes both panes share its undo buffer and macro state, so any
  // difference between the panes comes from state the pane itself keeps.
  std::unique_ptr<CEditView> SecondPane() {
    auto pane = std::make_unique<CEditView>();
    pane->SetEditWindow(&editWindow);
    pane->AttachDocument(doc.get(), 1);
    return pane;
  }
  // The three trailing arguments are always zero here, and redraw defaults to true unless a test
  // needs to see false passed through.
  LRESULT Run(int command, LPARAM argument = 0, bool redraw = true) {
    return view->RunCommand(command, redraw, argument, 0, 0, 0);
  }
  void SetPort(FakeFrame* frame, FakeSplitter* splitter, FakePane* third) {
    // Copying the current ports first keeps every entry the test does not set, and a null argument
    // clears its entry.
    DocPorts ports = doc->Ports();
    ports.frame = frame;
    ports.splitter = splitter;
    ports.panes[2] = third;
    doc->SetPorts(ports);
  }

  void SetUp() override {
    ViewFixture::SetUp();
    // The engine's log is static, so paths, run counts and the failLoad switch would otherwise
    // carry over from an earlier test.
    CountingEngine::Reset();
  }
  // The commands the document's temporary slot recorded.
  std::vector<int> Recorded() {
    std::vector<int> ids;
    // SlotAt(-1) is the temporary slot, and dynamic_cast gives null when that slot holds no key
    // macro manager, which leaves the list empty.
    if (const auto* keys = dynamic_cast<const CKeyMacroMgr*>(DocMacroSlots(*doc).SlotAt(-1)))
      for (const CKeyMacroMgr::CMacro& macro : keys->Commands()) ids.push_back(macro.nFuncID);
    return ids;
  }

  // Captures every beep made during the test, so that cases can compare the exact list of beep
  // types.
  BeepCapture beeps;
};

struct TypedCase {
  const char* name;
  // Each byte is sent as its own kChar command, and a byte held while waiting for its partner
  // produces no entry in expected.
  std::vector<LPARAM> typed;                     // Char arguments, one command each
  std::vector<std::pair<int, LPARAM>> expected;  // handler calls: id, argument
  // The number of MB_ICONHAND beeps the whole sequence should make.
  size_t beeps;
};

class TypedBytes : public DispatchTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedBytes, PairAndFilterAsCharacters) {
  RecordingHandlers handlers({cmd::kChar, cmd::kCharIme});
  // Every kChar returns 1, even when the byte is held, dropped or beeped at.
  for (const LPARAM byte : GetParam().typed) EXPECT_EQ(Run(cmd::kChar, byte), 1);
  std::vector<std::pair<int, LPARAM>> seen;
  for (const auto& c : handlers.calls) seen.emplace_back(c.call.nCommand, c.call.lparam[0]);
  EXPECT_EQ(seen, GetParam().expected);
  EXPECT_EQ(beeps.beeps, std::vector<UINT>(GetParam().beeps, MB_ICONHAND));
}

// For example, LeadThenTrail sends 0x82 and then 0xA0: the first byte produces no call and the
// second produces a single kCharIme whose argument is 0x82 << 8 | 0xA0 = 0x82A0. In
// LeadThenBlankLosesTheLead the held byte is dropped without a beep and the blank passes on alone
// as kChar.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, TypedBytes,
    testing::Values(TypedCase{"LeadThenTrail", {0x82, 0xA0}, {{cmd::kCharIme, 0x82A0}}, 0},
                    TypedCase{"LeadThenTrailBelow0x80", {0x88, 0x40}, {{cmd::kCharIme, 0x8840}}, 0},
                    TypedCase{"LeadThenLeadPairs", {0x81, 0x81}, {{cmd::kCharIme, 0x8181}}, 0},
                    TypedCase{"LeadThenBlankLosesTheLead", {0x81, 0x20}, {{cmd::kChar, 0x20}}, 0},
                    TypedCase{"LeadThenDelBeeps", {0x81, 0x7F}, {}, 1}, TypedCase{"LeadAloneWaits", {0xE0}, {}, 0},
                    TypedCase{"PairThenAscii", {0x82, 0xA0, 'a'}, {{cmd::kCharIme, 0x82A0}, {cmd::kChar, 'a'}}, 0},
                    TypedCase{"BellBeeps", {7}, {}, 1},
                    TypedCase{
                        "TabLineFeedReturn", {9, 10, 13}, {{cmd::kChar, 9}, {cmd::kChar, 10}, {cmd::kChar, 13}}, 0},
                    TypedCase{"HalfWidthKana", {0xA1, 0xDF}, {{cmd::kChar, 0xA1}, {cmd::kChar, 0xDF}}, 0},
                    TypedCase{"BytesNoCharacterStartsWith", {0x80, 0xA0, 0xFD, 0xFF}, {}, 4}),
    [](const testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

// The held first byte belongs to the pane that received it: the other pane's 0xA1 runs alone as
// kChar, and the first pane then pairs its own 0x82 with its later 0xA1 to give 0x82A1.
TEST_F(DispatchTest, TwoPanesLeadBytesNeverPair) {
  RecordingHandlers handlers({cmd::kChar, cmd::kCharIme});
  const auto other = SecondPane();
  Run(cmd::kChar, 0x82);
  other->RunCommand(cmd::kChar, true, 0xA1, 0, 0, 0);  // half-width kana in the other pane
  Run(cmd::kChar, 0xA1);
  ASSERT_EQ(handlers.calls.size(), 2u);
  EXPECT_EQ(handlers.calls[0].view, other.get());
  EXPECT_EQ(handlers.calls[0].call.nCommand, cmd::kChar);
  EXPECT_EQ(handlers.calls[0].call.lparam[0], 0xA1);
  EXPECT_EQ(handlers.calls[1].view, view.get());
  EXPECT_EQ(handlers.calls[1].call.nCommand, cmd::kCharIme);
  EXPECT_EQ(handlers.calls[1].call.lparam[0], 0x82A1);
}

// Each line-end shortcut runs kChgmodEOL with its own argument from the table below and then
// kCancelMode, and the redraw flag passes through unchanged.
TEST_F(DispatchTest, LineEndShortcutsRunOneChgmodEolEach) {
  RecordingHandlers handlers({cmd::kChgmodEOL, cmd::kCancelMode});
  const struct {
    int command;
    LPARAM lineEnd;
  } cases[] = {{cmd::kEolCrLf, 1}, {cmd::kEolLf, 3}, {cmd::kEolCr, 4}};
  for (const auto& c : cases) {
    handlers.calls.clear();
    // Redraw is false here so that the bRedraw check below shows the flag reaching the inner call.
    EXPECT_EQ(view->RunCommand(c.command, false, 0, 0, 0, 0), 1);
    ASSERT_EQ(handlers.Ids(), (std::vector<int>{cmd::kChgmodEOL, cmd::kCancelMode})) << c.command;
    EXPECT_EQ(handlers.calls[0].call.lparam[0], c.lineEnd);
    EXPECT_FALSE(handlers.calls[0].call.bRedraw);
  }
}

// The outer handler appends one record, the nested kChar appends one into the same open block, and
// the outer handler then appends two more. The nested command's end closes a step of 2 records,
// and the last two records form a second step.
TEST_F(DispatchTest, RecordsAfterANestedCommandLandInAStep) {
  RecordingHandlers handlers({kExecCommand, cmd::kChar});
  handlers.actions[cmd::kChar] = [](CEditView& v, const CommandCall&) { AppendRecord(v); };
  handlers.actions[kExecCommand] = [](CEditView& v, const CommandCall&) {
    AppendRecord(v);
    v.RunCommand(cmd::kChar, true, 'x', 0, 0, 0);
    AppendRecord(v);
    AppendRecord(v);
  };
  Run(kExecCommand);
  // Once the outer command has returned, no undo block is left open.
  EXPECT_EQ(view->m_pcOpeBlk, nullptr);
  CUndoBuffer& undo = doc->m_cUndoBuffer;
  ASSERT_EQ(undo.GetCount(), 2);
  bool modified = false;
  // StepBack yields the newest step first, so the first block returned is the one recorded after
  // the nested command.
  const COpeBlk* after = undo.StepBack(&modified);
  const COpeBlk* before = undo.StepBack(&modified);
  ASSERT_TRUE(after && before);
  EXPECT_EQ(before->GetNum(), 2);  // the outer record before the nested command and the nested one
  EXPECT_EQ(after->GetNum(), 2);   // what the outer handler recorded afterwards
}

// With a two-row splitter and a lower pane set, only a command that appended a record makes an
// undo step and redraws the sibling pane.
TEST_F(DispatchTest, UndoStepsOnlyForCommandsThatRecord) {
  RecordingHandlers handlers({kSearchNext, cmd::kChar});
  handlers.actions[cmd::kChar] = [](CEditView& v, const CommandCall&) { AppendRecord(v); };
  FakeSplitter splitter;
  splitter.rows = 2;
  FakePane lower;
  SetPort(nullptr, &splitter, &lower);

  Run(kSearchNext);
  EXPECT_EQ(doc->m_cUndoBuffer.GetCount(), 0);
  EXPECT_EQ(view->m_pcOpeBlk, nullptr);
  EXPECT_EQ(lower.redraws, 0);

  Run(cmd::kChar, 'a');
  EXPECT_EQ(doc->m_cUndoBuffer.GetCount(), 1);
  EXPECT_EQ(view->m_pcOpeBlk, nullptr);
  EXPECT_EQ(lower.redraws, 1);  // the other pane of the split shows the change
}

TEST_F(DispatchTest, RecordingClearsTheRedoSteps) {
  RecordingHandlers handlers({cmd::kChar});
  handlers.actions[cmd::kChar] = [](CEditView& v, const CommandCall&) { AppendRecord(v); };
  Run(cmd::kChar, 'a');
  Run(cmd::kChar, 'b');
  bool modified = false;
  // Undoing 'b' leaves one step to redo, and the new recorded step for 'c' discards it, so the
  // steps left are 'a' and 'c'.
  doc->m_cUndoBuffer.StepBack(&modified);
  ASSERT_TRUE(doc->m_cUndoBuffer.CanRedo());
  Run(cmd::kChar, 'c');
  EXPECT_FALSE(doc->m_cUndoBuffer.CanRedo());
  EXPECT_EQ(doc->m_cUndoBuffer.GetCount(), 2);
}

// While print preview is on, any other command returns -1 after one hand beep and never reaches
// its handler.
TEST_F(DispatchTest, PrintPreviewRefusesAllButItself) {
  RecordingHandlers handlers({cmd::kUndo, cmd::kPrintPreview});
  editWindow.printPreview = true;
  EXPECT_EQ(Run(cmd::kUndo), -1);
  EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONHAND});
  EXPECT_TRUE(handlers.calls.empty());
  EXPECT_EQ(Run(cmd::kPrintPreview), 1);
  EXPECT_EQ(handlers.Ids(), std::vector<int>{cmd::kPrintPreview});
  EXPECT_EQ(beeps.beeps.size(), 1u);
  // The count is 2 because the refused undo was counted as well as the print preview.
  EXPECT_EQ(doc->m_nCommandExecNum, 2);
}

TEST_F(DispatchTest, ReadOnlyDocumentRefusesEditingQuietly) {
  RecordingHandlers handlers({cmd::kChar, kDispatchUp});
  doc->m_bReadOnly = true;
  // A read-only document turns editing away silently: the command returns 1, makes no beep and
  // does not raise the execution count.
  EXPECT_EQ(Run(cmd::kChar, 'a'), 1);
  EXPECT_TRUE(handlers.calls.empty());
  EXPECT_TRUE(beeps.beeps.empty());
  EXPECT_EQ(doc->m_nCommandExecNum, 0);
  Run(kDispatchUp);
  EXPECT_EQ(handlers.Ids(), std::vector<int>{kDispatchUp});
  EXPECT_EQ(doc->m_nCommandExecNum, 1);
}

// bRepeat is true only when a command directly follows itself, so the half-page move in between
// resets it for the fourth call.
TEST_F(DispatchTest, SameCommandTwiceRepeats) {
  RecordingHandlers handlers({kDispatchUp, kHalfPageUp});
  Run(kDispatchUp);
  Run(kDispatchUp);
  Run(kHalfPageUp);
  Run(kDispatchUp);
  ASSERT_EQ(handlers.calls.size(), 4u);
  EXPECT_FALSE(handlers.calls[0].call.bRepeat);
  EXPECT_TRUE(handlers.calls[1].call.bRepeat);
  EXPECT_FALSE(handlers.calls[2].call.bRepeat);
  EXPECT_FALSE(handlers.calls[3].call.bRepeat);
}

TEST_F(DispatchTest, RecordingInThisWindowRecordsWithoutRepeat) {
  RecordingHandlers handlers({kDispatchUp, kHalfPageUp});
  FakeFrame frame;
  frame.id = 41;
  SetPort(&frame, nullptr, nullptr);
  // The recorder id matches this frame's id 41, so this window is the one recording.
  record->bKeyMacroRecording = 1;
  record->hwndKeyMacroRecorder = 41;
  Run(kDispatchUp, 5);
  Run(kDispatchUp, 5);
  Run(kHalfPageUp);
  // Only the two recordable up moves land in the slot, and while recording even the second
  // identical run has bRepeat false.
  EXPECT_EQ(Recorded(), (std::vector<int>{kDispatchUp, kDispatchUp}));  // the page move is not recordable
  ASSERT_EQ(handlers.calls.size(), 3u);
  EXPECT_FALSE(handlers.calls[1].call.bRepeat);
}

// The recorder id 41 differs from this frame's 42, so nothing is recorded here and repeating works
// as usual.
TEST_F(DispatchTest, AnotherWindowRecordingRecordsNothingHere) {
  RecordingHandlers handlers({kDispatchUp});
  FakeFrame frame;
  frame.id = 42;
  SetPort(&frame, nullptr, nullptr);
  record->bKeyMacroRecording = 1;
  record->hwndKeyMacroRecorder = 41;
  Run(kDispatchUp);
  Run(kDispatchUp);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_TRUE(handlers.calls[1].call.bRepeat);
}

TEST_F(DispatchTest, RunningMacroClearsRepeat) {
  RecordingHandlers handlers({kDispatchUp});
  // While a key macro is running, bRepeat stays false even for an identical second command.
  view->m_bExecutingKeyMacro = true;
  Run(kDispatchUp);
  Run(kDispatchUp);
  EXPECT_FALSE(handlers.calls[1].call.bRepeat);
}

TEST_F(DispatchTest, FailingMacroSlotIsReported) {
  MessageBoxCapture boxes;
  bool flagWhileRunning = false;
  bool blockWhileRunning = true;
  // Captures the pane's macro flag and whether an undo block is open at the moment the engine
  // runs.
  CountingEngine::log().onExecute = [&](CEditView* pane) {
    flagWhileRunning = pane->m_bExecutingKeyMacro;
    blockWhileRunning = pane->m_pcOpeBlk != nullptr;
  };
  std::strcpy(record->MacroSlots[3].Name, "tidy");
  std::strcpy(record->MacroSlots[3].File, "/nowhere/tidy.cnt");
  // Slot 49 is given only a file, which the kMacroSlotLast run below relies on.
  std::strcpy(record->MacroSlots[49].File, "/nowhere/last.cnt");
  CountingEngine::log().failLoad = true;
  // The load of slot 3's file is attempted and fails, so nothing runs, the flag ends cleared, and
  // one information box names the slot number and its name.
  EXPECT_EQ(Run(cmd::kMacroSlotFirst + 3), 1);
  EXPECT_EQ(CountingEngine::log().paths, std::vector<std::string>{"/nowhere/tidy.cnt"});
  EXPECT_EQ(CountingEngine::log().runs, 0);
  EXPECT_FALSE(view->m_bExecutingKeyMacro);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, std::string("マクロ 3 (tidy) の実行に失敗しました。"_sj));
  EXPECT_EQ(boxes.requests[0].caption, "tovara");
  EXPECT_EQ(boxes.requests[0].flags & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));

  CountingEngine::log().failLoad = false;
  // With loading allowed, the run happens with the executing flag set and no undo block open, the
  // flag is cleared afterwards, and no further box appears.
  EXPECT_EQ(Run(cmd::kMacroSlotLast), 1);
  EXPECT_EQ(CountingEngine::log().runs, 1);
  EXPECT_TRUE(flagWhileRunning);
  EXPECT_FALSE(blockWhileRunning);
  EXPECT_FALSE(view->m_bExecutingKeyMacro);
  EXPECT_EQ(boxes.requests.size(), 1u);
}

TEST_F(DispatchTest, OnlyListedCommandsReturnTheirHandlersResult) {
  RecordingHandlers handlers({cmd::kOutline, cmd::kFileSave, kSearchNext});
  // Outline and file save return their handler's result (0 and 7), while search-next's 0 is
  // replaced by 1.
  handlers.results = {{cmd::kOutline, 0}, {cmd::kFileSave, 7}, {kSearchNext, 0}};
  EXPECT_EQ(Run(cmd::kOutline), 0);
  EXPECT_EQ(Run(cmd::kFileSave), 7);
  EXPECT_EQ(Run(kSearchNext), 1);
  // An id with no handler also returns 1.
  EXPECT_EQ(Run(30999), 1);  // no handler at all
}

TEST_F(DispatchTest, SourceComesFromTheHighWord) {
  RecordingHandlers handlers({kDispatchUp});
  // MAKEWPARAM puts the source into the high 16 bits, and the dispatcher splits them so that
  // nCommand gets the low word and nSource the high one.
  Run(MAKEWPARAM(kDispatchUp, CEditView::kSourceMouse));
  ASSERT_EQ(handlers.calls.size(), 1u);
  EXPECT_EQ(handlers.calls[0].call.nCommand, kDispatchUp);
  EXPECT_EQ(handlers.calls[0].call.nSource, CEditView::kSourceMouse);
}

// With no selection, or with a selection whose ends share their first value, kIndentSpace is sent
// as kChar with a blank. Only the range whose first values differ reaches the indent handler.
TEST_F(DispatchTest, IndentSpaceTypesABlankUnlessSeveralLinesAreSelected) {
  RecordingHandlers handlers({cmd::kChar, cmd::kIndentSpace});
  Run(cmd::kIndentSpace);
  view->m_sSelect = SelectRange{2, 1, 2, 4};
  Run(cmd::kIndentSpace);
  view->m_sSelect = SelectRange{2, 1, 3, 0};
  Run(cmd::kIndentSpace);
  EXPECT_EQ(handlers.Ids(), (std::vector<int>{cmd::kChar, cmd::kChar, cmd::kIndentSpace}));
  EXPECT_EQ(handlers.calls[0].call.lparam[0], ' ');
}

TEST_F(DispatchTest, EnterOnAGrepResultJumps) {
  RecordingHandlers handlers({cmd::kChar, cmd::kTagJump});
  // In a grep window with the option set, both '\r' and '\n' become kTagJump instead of
  // characters, and other characters pass through.
  doc->m_bGrepWindow = true;
  common().bGTJW_RETURN = 1;
  Run(cmd::kChar, '\r');
  Run(cmd::kChar, 'a');
  {
    // Scoped so that the windows are torn down only after Ctrl has been released and the release
    // has been pumped.
    platform_test::ChildWindowFixture windows;
    // The Ctrl press has to be pumped before the command so that the dispatcher reads Ctrl as
    // held.
    platform::SimulateKey(windows.child, Qt::Key_Control, true);
    platform_test::PumpTranslated();
    Run(cmd::kChar, '\n');
    platform::SimulateKey(windows.child, Qt::Key_Control, false);
    platform_test::PumpTranslated();
  }
  common().bGTJW_RETURN = 0;
  // With the option cleared, '\n' passes through as an ordinary kChar.
  Run(cmd::kChar, '\n');
  EXPECT_EQ(handlers.Ids(), (std::vector<int>{cmd::kTagJump, cmd::kChar, cmd::kTagJump, cmd::kChar}));
  EXPECT_EQ(handlers.calls[0].call.lparam[0], 0);  // the window stays
  EXPECT_EQ(handlers.calls[2].call.lparam[0], 1);  // Ctrl: the window closes after the jump
}

TEST_F(DispatchTest, CustomMenuPostsTheChosenItem) {
  RecordingHandlers handlers({cmd::kCustMenuFirst + 2});
  bool blockOpen = true;
  // The handler records whether an undo block was open while the menu item ran.
  handlers.actions[cmd::kCustMenuFirst + 2] = [&](CEditView& v, const CommandCall&) {
    blockOpen = v.m_pcOpeBlk != nullptr;
  };
  // The handler's result is the id of the menu item chosen, which the dispatcher posts as
  // WM_COMMAND to the edit window.
  handlers.results[cmd::kCustMenuFirst + 2] = cmd::kUndo;
  platform_test::ChildWindowFixture windows;
  editWindow.window = windows.parent;
  EXPECT_EQ(Run(cmd::kCustMenuFirst + 2), 1);
  EXPECT_FALSE(blockOpen);
  // The command is posted rather than sent, so it is seen only after the message queue is pumped.
  platform_test::PumpTranslated();
  const auto commands = platform_test::SeenBy(windows.parent, [](UINT m) { return m == WM_COMMAND; });
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(cmd::kUndo));

  // A result of 0 posts nothing, so the WM_COMMAND count stays at 1.
  handlers.results[cmd::kCustMenuFirst + 2] = 0;  // nothing chosen
  Run(cmd::kCustMenuFirst + 2);
  platform_test::PumpTranslated();
  EXPECT_EQ(platform_test::SeenBy(windows.parent, [](UINT m) { return m == WM_COMMAND; }).size(), 1u);
}

struct QuoteCase {
  const char* name;
  std::string given;
  std::string kept;
};

class QuotePrefix : public DispatchTest, public testing::WithParamInterface<QuoteCase> {};

// The quote prefix keeps at most 31 bytes and never keeps half of a two-byte character. In
// KanjiAcross31, 30 dashes plus a 2-byte kanji would end at byte 32, so only the 30 dashes remain.
// In FortyBytesOfKanji, 15 kanji make 30 bytes because a 16th would end at 32.
TEST_P(QuotePrefix, KeepsWholeCharactersOf31Bytes) {
  Run(cmd::kSetMsgQuoteStr, reinterpret_cast<LPARAM>(GetParam().given.c_str()));
  EXPECT_EQ(std::string(common().szInyouKigou), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, QuotePrefix,
    testing::Values(QuoteCase{"Short", "> ", "> "},
                    QuoteCase{"FortyBytesOfKanji", std::string("漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"_sj),
                              std::string("漢字漢字漢字漢字漢字漢字漢字漢"_sj)},
                    QuoteCase{"KanjiEndingAt31", std::string(29, '-') + "漢"_sj, std::string(29, '-') + "漢"_sj},
                    QuoteCase{"KanjiAcross31", std::string(30, '-') + "漢"_sj, std::string(30, '-')},
                    QuoteCase{"FortyAsciiBytes", std::string(40, 'q'), std::string(31, 'q')},
                    QuoteCase{"LoneLeadByteAtTheEnd", "ab\x82", "ab"}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return info.param.name; });

// A null argument leaves the existing prefix untouched.
TEST_F(DispatchTest, NullQuoteLeavesThePrefix) {
  std::strcpy(common().szInyouKigou, "| ");
  Run(cmd::kSetMsgQuoteStr, 0);
  EXPECT_STREQ(common().szInyouKigou, "| ");
}

TEST_F(DispatchTest, EveryCommandMarksTheTime) {
  // The manual clock reads 5000, and even a command with no handler stamps that tick and counts as
  // executed.
  platform::ManualClock clock(5000);
  Run(30999);
  EXPECT_EQ(view->m_dwLastCommandTick, 5000u);
  EXPECT_EQ(doc->m_nCommandExecNum, 1);
}

}  // namespace
