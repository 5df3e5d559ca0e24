// Key-macro recording belongs to one edit window: the others' key-macro commands are greyed while
// it records, and the recording ends with the window (nothing saved) or once another window finds
// the recording window dead.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "edit_wnd_fixture.h"

namespace {

constexpr int kRecord = 31250;

class EditWndKeyMacroTest : public EditWndFixture {
 protected:
  void SetUp() override {
    EditWndFixture::SetUp();
    std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s/", folder.c_str());
  }
  static void Command(CEditWnd* w, int command) {
    platform::SendMessage(w->Window(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
  }
  // Runs what the destruction posted (the quit among it) without leaving the test's loop.
  static void Drain() {
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
  }
};

TEST_F(EditWndKeyMacroTest, ClosingTheRecordingWindowEndsItsRecording) {
  CEditWnd* a = Make();
  CEditWnd* b = Make();
  ASSERT_TRUE(a && b);
  Command(a, kRecord);
  ASSERT_EQ(record->bKeyMacroRecording, 1);
  EXPECT_EQ(record->hwndKeyMacroRecorder, a->WindowId());
  for (int command = 31250; command <= 31253; ++command) {
    EXPECT_TRUE(a->IsCommandEnabled(command)) << command;
    EXPECT_FALSE(b->IsCommandEnabled(command)) << command;
  }
  platform::DestroyWindow(a->Window());
  Drain();
  EXPECT_EQ(record->bKeyMacroRecording, 0);
  EXPECT_EQ(record->hwndKeyMacroRecorder, 0u);
  EXPECT_FALSE(std::filesystem::exists(folder / "RecKey.mac")) << "a closed window's recording is not saved";
  EXPECT_TRUE(b->IsCommandEnabled(kRecord));
}

TEST_F(EditWndKeyMacroTest, ADeadRecorderLetsAnotherWindowRecord) {
  CEditWnd* b = Make();
  ASSERT_NE(b, nullptr);
  // The recording window's process died without closing it.
  record->bKeyMacroRecording = 1;
  record->hwndKeyMacroRecorder = b->WindowId() + 0x1000;
  EXPECT_TRUE(b->IsCommandEnabled(kRecord));
  EXPECT_EQ(record->bKeyMacroRecording, 0);
  EXPECT_EQ(record->hwndKeyMacroRecorder, 0u);
  Command(b, kRecord);
  EXPECT_EQ(record->bKeyMacroRecording, 1);
  EXPECT_EQ(record->hwndKeyMacroRecorder, b->WindowId());
  EXPECT_TRUE(b->IsCommandChecked(kRecord));

  // A live recorder in another window keeps its recording.
  CEditWnd* c = Make();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IsCommandEnabled(kRecord));
  EXPECT_EQ(record->hwndKeyMacroRecorder, b->WindowId());
}

}  // namespace
