// Edit windows that start while no resident runs: they show themselves while the resident starts
// beside them, with the settings of the settings file, and the one resident that comes takes them
// over (it ends with the last of them and writes the settings back). A resident that fails leaves
// the window open. The settings file keeps its place when the executable is replaced meanwhile.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "edit_window_waits.h"
#include "editor/foundation/settings/share_data.h"
#include "editor_sandbox.h"
#include "platform/desktop/ipc.h"
#include "platform/system/named_event.h"
#include "platform/system/named_mutex.h"
#include "platform/window/gui_app.h"
#include "settings_file_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr char kColdResidentMark[] = "MutexTovaraEditorCP";
constexpr char kColdResidentReady[] = "EventTovaraEditorCPInitialized";
constexpr int32_t kColdScrollLines = 7;

// A whole settings file whose scroll lines say where it came from.
void WriteScrollLinesFile(const std::filesystem::path& path, int32_t scrollLines) {
  WriteSettingsFile(path, [scrollLines](SharedSettings& record) {
    ASSERT_NE(record.Common.nRepeatedScrollLineNum, scrollLines);
    record.Common.nRepeatedScrollLineNum = scrollLines;
  });
}

int32_t ScrollLinesInFile(const std::filesystem::path& path) {
  return ReadSettingsFile(path)->Common.nRepeatedScrollLineNum;
}

// The record, attached only once an editor process made it: a record this test made would hold
// the defaults instead of the file.
bool AttachMadeRecord(CShareData& share) {
  const std::filesystem::path object = "/dev/shm" + platform::SharedMemory::ObjectName("CShareData");
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!std::filesystem::exists(object)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return share.Init() && !share.MadeRecord();
}

struct ColdCase {
  const char* name;
  std::chrono::milliseconds secondAfter;  // how long after the first the second editor starts
};

void PrintTo(const ColdCase& c, std::ostream* os) { *os << c.name; }

class ColdStartTest : public testing::TestWithParam<ColdCase> {};

TEST_P(ColdStartTest, BothWindowsOpenWithTheFilesSettingsAndOneResidentTakesThemOver) {
  const ColdCase& c = GetParam();
  platform::EnsureGuiApp();
  EditorSandbox box;
  ASSERT_NO_FATAL_FAILURE(WriteScrollLinesFile(box.SettingsFile(), kColdScrollLines));
  const std::filesystem::path files[] = {box.Folder() / "a.txt", box.Folder() / "b.txt"};
  for (const auto& file : files) std::ofstream(file, std::ios::binary) << "text\r\n";

  const EditorSandbox::Started first = box.Start(box.EditorName(), {"a.txt"}, box.Folder());
  std::this_thread::sleep_for(c.secondAfter);
  const EditorSandbox::Started second = box.Start(box.EditorName(), {"b.txt"}, box.Folder());
  ASSERT_GT(first.pid, 0);
  ASSERT_GT(second.pid, 0);

  CShareData share;
  ASSERT_TRUE(AttachMadeRecord(share));
  std::vector<EditWindowId> windows;
  for (const auto& file : files) {
    windows.push_back(WaitForWindowOn(share, file.string()));
    ASSERT_NE(windows.back(), 0u) << "no window on " << file;
  }
  EXPECT_EQ(share.GetShareData()->Common.nRepeatedScrollLineNum, kColdScrollLines)
      << "a window was made from the defaults, not from the settings file";

  ASSERT_TRUE(WaitForResidentTray(*share.GetShareData())) << "no resident came";
  const pid_t resident = box.WaitForOne("-NOWIN", 10s);
  ASSERT_GT(resident, 0) << "not exactly one resident";
  EXPECT_EQ(share.GetShareData()->Common.nRepeatedScrollLineNum, kColdScrollLines)
      << "the resident read the settings again over the record";
  // Two windows that started at once may each have started a resident; the one that lost the
  // race ends by itself. Each window starts its resident once it shows, and on a busy machine the
  // loser may come only after the winner is seen alone: one resident is what stays for a while.
  bool oneStays = false;
  auto oneSince = std::chrono::steady_clock::now();
  for (const auto end = oneSince + 10s; !oneStays && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
    const auto now = std::chrono::steady_clock::now();
    if (box.ProcessesOfCopy("-NOWIN").size() != 1) oneSince = now;
    oneStays = now - oneSince >= 500ms;
  }
  EXPECT_TRUE(oneStays) << "residents now: " << box.ProcessesOfCopy("-NOWIN").size();

  // A settings change made in a window is what the resident writes at its end.
  share.GetShareData()->Common.nRepeatedScrollLineNum = kColdScrollLines + 1;
  for (EditWindowId window : windows) EXPECT_EQ(platform::ipc::SendMessage(window, MYWM_CLOSE, 0, 0), 1);
  EXPECT_EQ(EditorSandbox::WaitForExit(first.pid, 10s), std::optional(0));
  EXPECT_EQ(EditorSandbox::WaitForExit(second.pid, 10s), std::optional(0));
  share.UnmapView();
  EXPECT_TRUE(EditorSandbox::WaitGone(resident, 10s)) << "the resident did not end with the last window";
  // On a busy machine the resident the losing window started may come only now: finding no window,
  // it ends too.
  for (const auto end = std::chrono::steady_clock::now() + 10s;
       platform::NamedMutex::OwnerExists(kColdResidentMark) && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(platform::NamedMutex::OwnerExists(kColdResidentMark)) << "a resident stays without windows";
  EXPECT_EQ(ScrollLinesInFile(box.SettingsFile()), kColdScrollLines + 1);
  ::close(first.errors);
  ::close(second.errors);
}

INSTANTIATE_TEST_SUITE_P(Starts, ColdStartTest,
                         testing::Values(ColdCase{"TwoAtOnce", 0ms}, ColdCase{"ASecondAMomentAfter", 150ms}),
                         [](const testing::TestParamInfo<ColdCase>& info) { return std::string(info.param.name); });

// A window closed at once, before the resident it starts has come: its process holds the record
// until the resident has it, so what the window changed there (its file among the recent ones, a
// setting) reaches the settings file, and the resident ends for want of windows.
TEST(EditorColdStart, AWindowClosedBeforeItsResidentCameLosesNoSettings) {
  platform::EnsureGuiApp();
  EditorSandbox box;
  ASSERT_NO_FATAL_FAILURE(WriteScrollLinesFile(box.SettingsFile(), kColdScrollLines));
  const std::filesystem::path file = box.Folder() / "a.txt";
  std::ofstream(file, std::ios::binary) << "text\r\n";

  const EditorSandbox::Started start = box.Start(box.EditorName(), {"a.txt"}, box.Folder());
  ASSERT_GT(start.pid, 0);
  EditWindowId window = 0;
  {
    CShareData share;
    ASSERT_TRUE(AttachMadeRecord(share));
    window = WaitForWindowOn(share, file.string());
    ASSERT_NE(window, 0u);
    share.GetShareData()->Common.nRepeatedScrollLineNum = kColdScrollLines + 1;
  }
  EXPECT_EQ(platform::ipc::SendMessage(window, MYWM_CLOSE, 0, 0), 1);
  EXPECT_EQ(EditorSandbox::WaitForExit(start.pid, 20s), std::optional(0));
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (platform::NamedMutex::OwnerExists(kColdResidentMark) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(platform::NamedMutex::OwnerExists(kColdResidentMark)) << "the resident stayed for no window";
  EXPECT_EQ(ScrollLinesInFile(box.SettingsFile()), kColdScrollLines + 1) << "the window's change was lost";
  ::close(start.errors);
}

// The resident fails as it starts (here its first mark is taken): the window that started it is
// open all the same, with the file's settings, and stays until it is closed; the resident said why
// it failed, once, and nothing else is said.
TEST(EditorColdStart, AWindowWhoseResidentFailsToStartStaysOpen) {
  platform::EnsureGuiApp();
  EditorSandbox box;
  ASSERT_NO_FATAL_FAILURE(WriteScrollLinesFile(box.SettingsFile(), kColdScrollLines));
  platform::NamedMutex taken;
  ASSERT_EQ(taken.CreateOwned("MutexTovaraEditor"), platform::NamedMutex::Result::kOwned);
  const std::filesystem::path file = box.Folder() / "a.txt";
  std::ofstream(file, std::ios::binary) << "text\r\n";

  const EditorSandbox::Started start = box.Start(box.EditorName(), {"a.txt"}, box.Folder());
  ASSERT_GT(start.pid, 0);
  CShareData share;
  ASSERT_TRUE(AttachMadeRecord(share));
  const EditWindowId window = WaitForWindowOn(share, file.string());
  ASSERT_NE(window, 0u);
  EXPECT_EQ(share.GetShareData()->Common.nRepeatedScrollLineNum, kColdScrollLines);

  // Offscreen, a message box is written to the standard error as "[caption] text". A busy
  // machine may take seconds to start the resident; whatever follows its message is read too.
  std::string said;
  for (const auto end = std::chrono::steady_clock::now() + 20s;
       said.find("CreateMutex()") == std::string::npos && std::chrono::steady_clock::now() < end;)
    said += EditorSandbox::ReadFor(start.errors, 100ms);
  said += EditorSandbox::ReadFor(start.errors, 500ms);
  EXPECT_EQ(said.find("[tovara]"), said.rfind("[tovara]")) << said;
  EXPECT_NE(said.find("CreateMutex()"), std::string::npos) << said;
  for (const auto end = std::chrono::steady_clock::now() + 10s;
       !box.ProcessesOfCopy("-NOWIN").empty() && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(box.ProcessesOfCopy("-NOWIN").empty());
  EXPECT_EQ(EditorSandbox::WaitForExit(start.pid, 0ms), std::nullopt) << "the window should stay";

  EXPECT_EQ(platform::ipc::SendMessage(window, MYWM_CLOSE, 0, 0), 1);
  EXPECT_EQ(EditorSandbox::WaitForExit(start.pid, 10s), std::optional(0));
  share.UnmapView();
  ::close(start.errors);
}

// The executable is rebuilt while the resident runs: the system then names the running one
// "vrel (deleted)", and the settings go back to the file they came from, not beside that name.
TEST(EditorColdStart, TheSettingsFileKeepsItsPlaceWhenTheExecutableIsReplaced) {
  EditorSandbox box;
  const EditorSandbox::Started resident = box.Start(box.Executable(), {"-NOWIN"}, box.Folder());
  ASSERT_GT(resident.pid, 0);
  // An event nobody holds yet counts as signalled: the mark comes first.
  for (const auto end = std::chrono::steady_clock::now() + 10s;
       !platform::NamedMutex::OwnerExists(kColdResidentMark) && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(20ms);
  ASSERT_EQ(platform::NamedEvent::Wait(kColdResidentReady, 10s), platform::NamedEvent::WaitResult::kSignalled);
  ASSERT_TRUE(platform::NamedMutex::OwnerExists(kColdResidentMark));
  ASSERT_TRUE(std::filesystem::exists(box.SettingsFile()));

  const std::filesystem::path rebuilt = box.AppFolder() / "vrel.new";
  std::filesystem::copy_file(box.Executable(), rebuilt);
  std::filesystem::rename(rebuilt, box.Executable());
  std::filesystem::remove(box.SettingsFile());
  ASSERT_EQ(::kill(resident.pid, SIGTERM), 0);
  EXPECT_EQ(EditorSandbox::WaitForExit(resident.pid, 10s), std::optional(0));
  EXPECT_TRUE(std::filesystem::exists(box.SettingsFile()));
  EXPECT_FALSE(std::filesystem::exists(box.AppFolder() / "vrel (deleted).ini"));
  ::close(resident.errors);
}

}  // namespace
