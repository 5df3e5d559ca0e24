// The key-macro commands end to end on panes over one shared record, with the macro folder in a
// temporary folder: what a recording writes to RecKey.mac byte for byte, what a run types again,
// which window records, and what the save, load and run commands do with nothing to work on.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "editor/foundation/beep_capture.h"
#include "editor/foundation/document/fake_ports.h"
#include "editor/foundation/message_box_capture.h"
#include "editor/view/commands/recording_handlers.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "editor/view/macros/macro_slot_mgr.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

namespace dt = platform::dialog_test;

// Command IDs passed to RunCommand. kRecord starts a recording and a second call stops it. kChar
// takes the typed byte as its argument. kInsText takes a pointer to the text and the text's
// length.
constexpr int kRecord = 31250;
constexpr int kSaveAs = 31251;
constexpr int kLoad = 31252;
constexpr int kRun = 31253;
constexpr int kChar = 30200;
constexpr int kInsText = 30606;

// A second edit window: its own document, pane and frame over the same record.
struct OtherWindow {
  // The frame gets an id other than the fixture's 41, so this window's typing can be told apart
  // from the recorder's. The pane is attached first, then the document's ports are pointed at this
  // frame and pane.
  explicit OtherWindow(EditWindowId id, IEditWindow* editWindow) {
    frame.id = id;
    pane->SetEditWindow(editWindow);
    pane->AttachDocument(doc.get(), 0);
    DocPorts ports;
    ports.frame = &frame;
    ports.panes[0] = pane.get();
    doc->SetPorts(ports);
    pane->SetClientSize(320, 200);
  }
  // Releases the pane before the document it is attached to.
  ~OtherWindow() {
    pane.reset();
    doc.reset();
  }
  FakeFrame frame;
  std::unique_ptr<CEditDoc> doc = std::make_unique<CEditDoc>();
  std::unique_ptr<CEditView> pane = std::make_unique<CEditView>();
};

class KeyMacroCommandTest : public ViewFixture {
 protected:
  // The macro folder is set to the temporary folder so that RecKey.mac is written there. Frame id
  // 41 is the value the recorder field is expected to hold. Auto indent is off so the document
  // bytes hold only what was typed.
  void SetUp() override {
    ViewFixture::SetUp();
    std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s", dir.path().c_str());
    frame.id = 41;
    DocPorts ports = doc->Ports();
    ports.frame = &frame;
    doc->SetPorts(ports);
    type().bAutoIndent = 0;
  }
  // Clears the dialog hook so that a handler installed by one test does not run in the next.
  void TearDown() override {
    dt::SetShownHook(nullptr);
    ViewFixture::TearDown();
  }
  void Run(int command, LPARAM argument = 0) { view->RunCommand(command, true, argument, 0, 0, 0); }
  // Sends each byte as its own kChar command. The byte is cast to unsigned so that bytes from 0x80
  // upward arrive as 128 to 255, not as negative values.
  static void Type(CEditView& pane, std::string_view bytes) {
    for (const char c : bytes) pane.RunCommand(kChar, true, static_cast<unsigned char>(c), 0, 0, 0);
  }
  std::string RecKey() const { return dir.Read("RecKey.mac"); }

  // The first line of every RecKey.mac, ended by CR LF.
  static std::string Header() { return std::string("//キーボードマクロのファイル"_sj) + "\r\n"; }

  ScopedTempDir dir;
  FakeFrame frame;
  MessageBoxCapture boxes;
  BeepCapture beeps;
};

TEST_F(KeyMacroCommandTest, ARecordingIsWrittenToRecKeyAndRunTypesItAgain) {
  Run(kRecord);
  // Starting a recording stores the recording window's frame id, 41, and the 'M' caption condition
  // reads 0 while recording.
  EXPECT_EQ(record->bKeyMacroRecording, 1);
  EXPECT_EQ(record->hwndKeyMacroRecorder, 41u);
  EXPECT_EQ(doc->EvalCaptionCondition('M'), 0) << "the caption shows the recording";
  Type(*view, "ab\x95\x5C");
  Run(kRecord);
  EXPECT_EQ(record->bKeyMacroRecording, 0);
  EXPECT_EQ(record->hwndKeyMacroRecorder, 0u);
  EXPECT_EQ(doc->EvalCaptionCondition('M'), 1);
  // Stopping the recording writes RecKey.mac in the macro folder and makes it the chosen key-macro
  // file.
  EXPECT_EQ(std::string(record->szKeyMacroFile), dir.File("RecKey.mac"));
  const std::string charName = "文字入力"_sj;
  // The two bytes of the double-byte character, typed as two kChar commands, are recorded as a
  // single S_CharIme line.
  EXPECT_EQ(RecKey(), Header() + "S_Char(97);\t// " + charName + "\r\nS_Char(98);\t// " + charName +
                          "\r\nS_CharIme(38236);\t// " + std::string("全角文字入力"_sj) + "\r\n");
  EXPECT_EQ(DocBytes(), "ab\x95\x5C");

  Run(kRun);
  // The run types the recording again at the caret, so the document holds two copies.
  EXPECT_EQ(DocBytes(), "ab\x95\x5C" "ab\x95\x5C");
  EXPECT_FALSE(view->m_bExecutingKeyMacro);
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(KeyMacroCommandTest, TypingInAnotherWindowRecordsNothing) {
  OtherWindow other(42, &editWindow);
  Run(kRecord);
  // Only window 41 records. Neither the typing nor the command in window 42 creates a macro slot
  // in either document.
  Type(*other.pane, "xy");
  other.pane->RunCommand(30311, true, 0, 0, 0, 0);
  EXPECT_EQ(DocMacroSlots(*doc).SlotAt(-1), nullptr);
  EXPECT_EQ(DocMacroSlots(*other.doc).SlotAt(-1), nullptr);
  EXPECT_EQ(other.doc->EvalCaptionCondition('M'), 1);
  Run(kRecord);
  // Stopping a recording that captured nothing writes no file.
  EXPECT_FALSE(dir.Exists("RecKey.mac")) << "nothing was recorded, so nothing is written";
}

TEST_F(KeyMacroCommandTest, ADroppedLineBreakIsRecordedAsEnterAndReplaysTheSameBytes) {
  Run(kRecord);
  const std::string dropped = "ab\r\ncd";
  // The dropped text is recorded as three lines: the text before the CR LF, an S_Char(13) for the
  // break, and the text after it.
  view->RunCommand(kInsText, true, reinterpret_cast<LPARAM>(dropped.c_str()), static_cast<LPARAM>(dropped.size()), 0,
                   0);
  Run(kRecord);
  const std::string insName = "テキストを貼り付け"_sj;
  EXPECT_EQ(RecKey(), Header() + "S_InsText('ab');\t// " + insName + "\r\nS_Char(13);\t// " +
                          std::string("文字入力"_sj) + "\r\nS_InsText('cd');\t// " + insName + "\r\n");
  EXPECT_EQ(DocBytes(), dropped);

  // A new document and pane need the frame attached again before the run, as in SetUp. Replaying
  // into the empty document gives the same bytes that were dropped.
  MakeDocumentAndPane();
  DocPorts ports = doc->Ports();
  ports.frame = &frame;
  doc->SetPorts(ports);
  Run(kRun);
  EXPECT_TRUE(boxes.requests.empty()) << "what was written loads again";
  EXPECT_EQ(DocBytes(), dropped);
}

TEST_F(KeyMacroCommandTest, RunWhileRecordingSavesTheRecordingAndPlaysIt) {
  Run(kRecord);
  Type(*view, "x");
  // Running while recording first ends the recording and writes the file, then plays it. The "x"
  // typed plus its replay gives "xx".
  Run(kRun);
  EXPECT_EQ(record->bKeyMacroRecording, 0);
  EXPECT_TRUE(dir.Exists("RecKey.mac"));
  EXPECT_EQ(DocBytes(), "xx");
}

TEST_F(KeyMacroCommandTest, SaveWithAnEmptySlotSaysSoWithoutADialog) {
  int dialogs = 0;
  // Counts each dialog shown and cancels it, so the count stays 0 only if no save dialog was
  // opened.
  dt::SetShownHook([&dialogs](HWND dialog) {
    ++dialogs;
    platform::EndDialog(dialog, IDCANCEL);
  });
  // Sets the recording state directly without recording any command, so the slot stays empty.
  record->bKeyMacroRecording = 1;
  record->hwndKeyMacroRecorder = 41;
  Run(kSaveAs);
  EXPECT_EQ(record->bKeyMacroRecording, 0) << "saving ends the recording";
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "保存可能なマクロがありません．キーボードマクロ以外は保存できません．"_sj);
  EXPECT_EQ(boxes.requests[0].caption, "tovara");
  EXPECT_EQ(boxes.requests[0].flags & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(KeyMacroCommandTest, RunWithoutAFileOnlyRepaints) {
  // With no key-macro file chosen, a run leaves the text, shows no box and loads no slot.
  SetText("keep");
  Run(kRun);
  EXPECT_EQ(DocBytes(), "keep");
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(DocMacroSlots(*doc).SlotAt(-1), nullptr);
  EXPECT_FALSE(view->m_bExecutingKeyMacro);

  // A chosen file that is gone is told.
  std::snprintf(record->szKeyMacroFile, sizeof record->szKeyMacroFile, "%s", dir.File("gone.mac").c_str());
  // Once a path to a file that does not exist is chosen, the run reports it in a box whose text
  // ends with that path.
  Run(kRun);
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests.back().text, "ファイルを開けませんでした。\n\n"_sj + dir.File("gone.mac"));
}

TEST_F(KeyMacroCommandTest, LoadChoosesTheFileInTheMacroFolder) {
  dir.Write("mine.mac", Header());
  std::string startName = "unset";
  dt::SetShownHook([&](HWND dialog) {
    // Reads the name field before typing into it, so startName shows what the dialog opened with.
    if (const auto name = dt::Query(dialog, 1148)) startName = name->text;
    dt::Type(dialog, 1148, "mine.mac");
    dt::Click(dialog, IDOK);
  });
  record->bKeyMacroRecording = 1;
  Run(kLoad);
  EXPECT_EQ(record->bKeyMacroRecording, 0);
  EXPECT_EQ(startName, "") << "the dialog starts in the macro folder";
  EXPECT_EQ(std::string(record->szKeyMacroFile), dir.File("mine.mac"));
  // Load only chooses the file and ends the recording; the file's commands are not loaded until a
  // run.
  EXPECT_EQ(DocMacroSlots(*doc).SlotAt(-1), nullptr) << "nothing is loaded yet";
}

TEST_F(KeyMacroCommandTest, StartingARecordingWhileTheTemporaryMacroPlaysIsRefused) {
  dir.Write("RecKey.mac", Header() + "S_Char(120);\t// x\r\nS_Char(121);\t// y\r\n");
  std::snprintf(record->szKeyMacroFile, sizeof record->szKeyMacroFile, "%s", dir.File("RecKey.mac").c_str());
  // The first typed character of the macro asks for a recording, as a pumped menu would.
  bool asked = false;
  // Replace returns the handler it displaces. That handler is kept so the wrapper can forward each
  // character to it and so it can be restored after the run.
  CCommandHandlerTable::Handler typing = CCommandHandlerTable::Get().Replace(kChar, nullptr);
  CCommandHandlerTable::Get().Replace(kChar, [&](CEditView& pane, const CommandCall& call) {
    if (!asked) {
      asked = true;
      // On the first character only, the wrapper asks for a recording in the middle of playback.
      pane.RunCommand(kRecord, true, 0, 0, 0, 0);
    }
    return typing(pane, call);
  });
  Run(kRun);
  // Restores the normal handler in the global table so that later tests type through it.
  CCommandHandlerTable::Get().Replace(kChar, typing);
  EXPECT_TRUE(asked);
  EXPECT_EQ(record->bKeyMacroRecording, 0);
  EXPECT_EQ(DocBytes(), "xy") << "the macro played whole";
  // The refused recording gives one beep, leaves recording off, and does not stop the playback.
  EXPECT_EQ(beeps.beeps.size(), 1u);
}

}  // namespace
