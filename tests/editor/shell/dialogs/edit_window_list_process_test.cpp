// The compare dialog's window list over edit windows in processes of their own: each entry is what
// its window answered; a window whose process was killed, and one whose process is too busy to
// answer within the send limit (its listener still says it lives), are left out, so that no entry
// shows what another window left in the exchange area.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child_copy.h"
#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/shell/dialogs/compare_dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/window/window.h"
#include "scoped_named_objects.h"
#include "shown_dialog.h"
#include "tests/platform/recording_window.h"

namespace {

namespace dt = platform::dialog_test;
using namespace std::chrono_literals;

constexpr const char* kRecordVariable = "WINDOW_LIST_TEST_RECORD";
constexpr const char* kPathVariable = "WINDOW_LIST_TEST_PATH";
constexpr const char* kModifiedVariable = "WINDOW_LIST_TEST_MODIFIED";
constexpr const char* kCodeVariable = "WINDOW_LIST_TEST_CODE";
constexpr const char* kCopyTest = "EditWindowListCopy.DISABLED_AnsweringWindow";

SharedSettings* g_record = nullptr;
RecentFileRecord g_answer;

LRESULT AnsweringProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MYWM_GETFILEINFO) {
    g_record->ExchangeFileInfo = g_answer;
    return 1;
  }
  return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// An edit window in a process of its own that answers the file-information request as its
// variables say; it reports its id, and on "busy N" reports "busy" and then keeps its GUI thread
// from serving anything for N ms. It ends when its input closes.
TEST(EditWindowListCopy, DISABLED_AnsweringWindow) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  platform::EnsureGuiApp();
  CShareData share;
  ASSERT_TRUE(share.Init(std::getenv(kRecordVariable)));
  g_record = share.GetShareData();
  g_answer = kEmptyRecentFileRecord;
  CopyWholeChars(g_answer.szPath, sizeof g_answer.szPath, std::getenv(kPathVariable));
  g_answer.bModified = std::atoi(std::getenv(kModifiedVariable));
  g_answer.nCharCode = std::atoi(std::getenv(kCodeVariable));
  WNDCLASSEX wc;
  wc.lpfnWndProc = &AnsweringProc;
  wc.lpszClassName = "AnsweringCopyWindow";
  platform::RegisterClassEx(&wc);
  HWND window =
      platform::CreateWindowEx(0, "AnsweringCopyWindow", "w", 0, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
  const EditWindowId id = platform::ipc::RegisterWindow(window, kEditWindowClass);
  ASSERT_TRUE(share.RegisterEditWindow(id));
  dprintf(3, "%u\n", id);
  std::string pending;
  for (;;) {
    platform_test::PumpTranslated();
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 2) <= 0) continue;
    char buffer[128];
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::istringstream line(pending.substr(0, end));
      std::string verb;
      int ms = 0;
      line >> verb >> ms;
      if (verb == "busy") {
        dprintf(3, "busy\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      }
    }
  }
  share.UnregisterEditWindow(id);
  platform::ipc::UnregisterWindow(id);
  platform::DestroyWindow(window);
}

class EditWindowListProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    ASSERT_TRUE(share.Init(names.c_str()));
  }
  void TearDown() override { platform::ipc::SetSendTimeout(5s); }
  // Starts a window's process; its window's id (0 when it did not start).
  uint32_t Start(const std::string& path, int modified, int code) {
    copies.push_back(std::make_unique<ChildCopy>(
        kCopyTest, std::vector<std::string>{std::string(kRecordVariable) + "=" + names.name(),
                                            std::string(kPathVariable) + "=" + path,
                                            std::string(kModifiedVariable) + "=" + std::to_string(modified),
                                            std::string(kCodeVariable) + "=" + std::to_string(code)}));
    if (!copies.back()->started()) return 0;
    std::string line;
    for (int i = 0; i < 6 && line.empty(); ++i) line = copies.back()->ReadLine([] {});
    return static_cast<uint32_t>(std::strtoul(line.c_str(), nullptr, 10));
  }

  const ScopedNamedObjects names{"WindowListProcess-test"};
  CShareData share;
  std::vector<std::unique_ptr<ChildCopy>> copies;
};

TEST_F(EditWindowListProcessTest, EntriesAreTheAnswersOfWindowsThatAnswered) {
  ASSERT_NE(Start("/p/sjis.txt", 0, 0), 0u);
  ASSERT_NE(Start("/p/utf8.txt", 1, 4), 0u);
  ASSERT_NE(Start("/p/killed.txt", 1, 2), 0u);
  ASSERT_NE(Start("/p/busy.txt", 0, 3), 0u);
  copies[2]->Kill();
  copies[2]->Wait();
  platform::ipc::SetSendTimeout(400ms);
  ASSERT_TRUE(copies[3]->Write("busy 4000\n"));
  ASSERT_EQ(copies[3]->ReadLine([] {}), "busy");
  ASSERT_EQ(share.GetEditWindowList(true).size(), 3u) << "the busy window still counts as there";

  std::vector<std::string> entries;
  ShownDialog shown([&](HWND d) {
    entries = dt::Query(d, CCompareDialog::kWindowList)->items;
    dt::Click(d, IDCANCEL);
  });
  CEditDoc doc;
  char path[kMaxPath] = {};
  EditWindowId window = 0;
  CCompareDialog dialog;
  dialog.DoModal(nullptr, nullptr, &doc, "", false, path, &window);
  EXPECT_EQ(entries, (std::vector<std::string>{"/p/sjis.txt  ", "/p/utf8.txt *  [UTF-8]"}));
}

}  // namespace
