// Text copied in an edit window outlives its process: the resident keeps it.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/clipboard_formats.h"
#include "editor_sandbox.h"
#include "platform/desktop/clipboard_keeper.h"
#include "platform/desktop/ipc.h"
#include "platform/input/clipboard.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/gui_app.h"

namespace {

using namespace std::chrono_literals;

// Command ids sent as WM_COMMAND to the copier window; CopyKanji sends them in the order select
// all, copy, undo.
constexpr UINT kSelectAllCommand = 30401;
constexpr UINT kCopyCommand = 30602;
constexpr UINT kUndoCommand = 30210;

// Each test runs two editor processes: the keeper, a window on notes.txt that holds the resident
// up, and the copier, an empty window that does the copying.
class ClipboardProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    // The file has to exist before the keeper is started on it.
    std::ofstream(file, std::ios::binary) << "keeps the resident\r\n";
    ASSERT_TRUE(share.Init());
    // A window on a file keeps the resident running (it has no tray to stay for).
    keeper = box.Start(box.EditorName(), {"notes.txt"}, box.Folder());
    ASSERT_GT(keeper.pid, 0);
    // One deadline serves both waits: up to 10 s for the keeper's window, then up to 10 s more for
    // the copier's.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!share.FindEditWindowByPath(file.c_str(), &keeperWindow) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(50ms);
    ASSERT_NE(keeperWindow, 0u);
    // Then an empty window, which copies.
    copier = box.Start(box.EditorName(), {}, box.Folder());
    ASSERT_GT(copier.pid, 0);
    // The copier's window is the listed window owned by the copier's pid that is not the keeper's
    // window.
    while (copierWindow == 0 && std::chrono::steady_clock::now() < end + 10s) {
      for (const EditWindowEntry& entry : share.GetEditWindowList(false))
        if (entry.hwnd != keeperWindow && platform::ipc::ProcessOf(entry.hwnd) == copier.pid) copierWindow = entry.hwnd;
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(copierWindow, 0u);
  }
  void TearDown() override {
    // The keeper is closed only if its window was found; each test closes the copier itself.
    if (keeperWindow) platform::ipc::PostMessage(keeperWindow, WM_CLOSE, 0, 0);
    EditorSandbox::WaitForExit(keeper.pid, 10s);
    // Both standard-error pipes are closed whatever the test did.
    for (int fd : {keeper.errors, copier.errors}) ::close(fd);
  }
  // 表 typed into the empty window, all selected and copied; then the typing undone, since an
  // untitled window with changes asks for a name before it closes.
  void CopyKanji() {
    // Each byte of kanji goes in as its own WM_CHAR.
    for (const unsigned char c : kanji) platform::ipc::SendMessage(copierWindow, WM_CHAR, c, 0);
    platform::ipc::SendMessage(copierWindow, WM_COMMAND, kSelectAllCommand, 0);
    platform::ipc::SendMessage(copierWindow, WM_COMMAND, kCopyCommand, 0);
    platform::ipc::SendMessage(copierWindow, WM_COMMAND, kUndoCommand, 0);
    // After the undo the window must count as unmodified, or its close would stop to ask for a
    // name.
    EXPECT_EQ(share.AskWindowFileInfo(copierWindow).bModified, 0);
  }

  EditorSandbox box;
  const std::string file = (box.Folder() / "notes.txt").string();
  const std::string kanji = "表"_sj;
  CShareData share;
  EditorSandbox::Started keeper, copier;
  EditWindowId keeperWindow = 0, copierWindow = 0;
};

TEST_F(ClipboardProcessTest, TheResidentKeepsWhatAnEndedWindowCopied) {
  CopyKanji();
  // Sent, not posted, so the test waits for the reply, and then the copier must exit with status
  // 0.
  EXPECT_EQ(platform::ipc::SendMessage(copierWindow, MYWM_CLOSE, 0, 0), 1);
  EXPECT_EQ(EditorSandbox::WaitForExit(copier.pid, 10s), std::optional(0));

  // With the copier gone, whatever comes back is held by the resident, asked through its window
  // handle.
  const auto kept = platform::AskKeptClipboard(share.GetShareData()->hwndResident);
  ASSERT_TRUE(kept);
  platform::ClipboardSnapshot got = *kept;
  // Sorting makes the comparison independent of the order the formats were kept in; want must be
  // written in ascending MIME-type order.
  std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.mimeType < b.mimeType; });
  const platform::ClipboardSnapshot want = {
      {platform::RegisteredFormatMimeType(PrivateClipFormat()), MakePrivateClipBlock(kanji)},
      {"text/plain", reinterpret_cast<const char*>(u8"表")},
  };
  EXPECT_EQ(got, want);
}

TEST_F(ClipboardProcessTest, AWindowEndsWithinTheSendLimitWhenTheResidentIsGone) {
  // The resident is the one process started with -NOWIN.
  const pid_t resident = box.WaitForOne("-NOWIN", 5s);
  ASSERT_GT(resident, 0);
  CopyKanji();
  ::kill(resident, SIGKILL);
  ASSERT_TRUE(EditorSandbox::WaitGone(resident, 5s));
  // Timing starts only once the resident is gone, so the 6 s bound covers just the copier's own
  // close.
  const auto start = std::chrono::steady_clock::now();
  platform::ipc::PostMessage(copierWindow, MYWM_CLOSE, 0, 0);
  EXPECT_EQ(EditorSandbox::WaitForExit(copier.pid, 10s), std::optional(0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 6s) << "at most the send limit (5 s) and its own end";
}

}  // namespace
