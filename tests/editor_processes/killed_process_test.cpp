// The editor's processes when one of them is killed (kill -9): nothing of it is left behind, and
// nothing the others hold is lost.
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <ctime>
#include <unistd.h>

#include "edit_window_waits.h"
#include "editor/foundation/settings/share_data.h"
#include "editor_sandbox.h"
#include "settings_file_fixture.h"
#include "platform/desktop/ipc.h"
#include "platform/system/shared_memory.h"
#include "platform/window/gui_app.h"

namespace {

using namespace std::chrono_literals;

// Whether the editors' shared record is in the machine's shared memory.
bool SharedRecordExists() {
  const int fd = ::shm_open(platform::SharedMemory::ObjectName("CShareData").c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// Starts a window on the file of the sandbox's folder and waits until the file is open and the
// resident beside it has its tray.
void StartWindowAndResident(EditorSandbox& box, const std::string& name, EditorSandbox::Started& window,
                            pid_t& resident) {
  window = box.Start(box.EditorName(), {name}, box.Folder());
  ASSERT_GT(window.pid, 0);
  resident = box.WaitForOne("-NOWIN", 10s);
  ASSERT_GT(resident, 0);
  CShareData look;
  ASSERT_TRUE(look.Init());
  ASSERT_NE(WaitForWindowOn(look, (box.Folder() / name).string()), 0u) << "the file never opened";
  ASSERT_TRUE(WaitForResidentTray(*look.GetShareData())) << "the resident never came";
}

// The resident hears of no end from a window that was killed: it finds the window's process gone,
// removes the socket it left and ends as after the last close; with the last process the shared
// record goes too.
TEST(KilledEditorProcess, TheResidentEndsAfterItsOnlyWindowIsKilledAndNothingStays) {
  platform::EnsureGuiApp();
  EditorSandbox box;
  const std::string notes = (box.Folder() / "notes.txt").string();
  std::ofstream(notes, std::ios::binary) << "one\r\n";
  EditorSandbox::Started window;
  pid_t resident = -1;
  ASSERT_NO_FATAL_FAILURE(StartWindowAndResident(box, "notes.txt", window, resident));
  const std::string socket = platform::ipc::SocketPath(window.pid);
  ASSERT_TRUE(std::filesystem::exists(socket));
  EXPECT_TRUE(SharedRecordExists());

  ASSERT_EQ(::kill(window.pid, SIGKILL), 0);
  EXPECT_EQ(EditorSandbox::WaitForExit(window.pid, 10s), std::optional(128 + SIGKILL));
  EXPECT_TRUE(EditorSandbox::WaitGone(resident, 20s)) << "the resident went on without a window";
  EXPECT_FALSE(std::filesystem::exists(socket)) << "the killed window's socket stays";
  EXPECT_FALSE(SharedRecordExists()) << "the shared record outlived the last editor process";
  ::close(window.errors);
}

// A resident killed while its edit windows go on: the next one takes the record they hold as it is,
// with what only memory held (a file opened since the settings file was written), instead of
// reading the settings file over it.
TEST(KilledEditorProcess, TheNextResidentKeepsWhatTheRecordHeldWhenTheOneBeforeWasKilled) {
  platform::EnsureGuiApp();
  EditorSandbox box;
  const std::string first = (box.Folder() / "first.txt").string();
  const std::string second = (box.Folder() / "second.txt").string();
  std::ofstream(first, std::ios::binary) << "one\r\n";
  std::ofstream(second, std::ios::binary) << "two\r\n";
  // With no settings file the resident writes the record as the first one, and on a busy machine it
  // comes after the window has opened the file.
  ASSERT_NO_FATAL_FAILURE(WriteSettingsFile(box.SettingsFile()));

  const EditorSandbox::Started firstWindow = box.Start(box.EditorName(), {"first.txt"}, box.Folder());
  ASSERT_GT(firstWindow.pid, 0);
  const pid_t killed = box.WaitForOne("-NOWIN", 10s);
  ASSERT_GT(killed, 0);
  CShareData share;
  ASSERT_TRUE(share.Init());
  ASSERT_NE(WaitForWindowOn(share, first), 0u) << "the first file never opened";
  {
    std::ifstream in(box.SettingsFile(), std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(file.find("first.txt"), std::string::npos) << "the settings file already knows the file";
  }

  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_TRUE(EditorSandbox::WaitGone(killed, 10s));
  const EditorSandbox::Started secondWindow = box.Start(box.EditorName(), {"second.txt"}, box.Folder());
  ASSERT_GT(secondWindow.pid, 0);
  ASSERT_NE(WaitForWindowOn(share, second), 0u) << "the second file never opened";
  const pid_t next = box.WaitForOne("-NOWIN", 10s);
  ASSERT_GT(next, 0);
  EXPECT_NE(next, killed);
  EXPECT_TRUE(InRecentFiles(*share.GetShareData(), first)) << "the new resident read the settings file over the record";
  ::close(firstWindow.errors);
  ::close(secondWindow.errors);
}

// A window killed with its resident takes the record that listed it along: the sockets both left
// are no process's to remove. The next start clears them (they refuse connections), and what a
// live window listens on stays.
TEST(KilledEditorProcess, SocketsOfAWindowKilledWithItsResidentGoAtTheNextStart) {
  platform::EnsureGuiApp();
  EditorSandbox box;
  const std::string first = (box.Folder() / "first.txt").string();
  const std::string second = (box.Folder() / "second.txt").string();
  std::ofstream(first, std::ios::binary) << "one\r\n";
  std::ofstream(second, std::ios::binary) << "two\r\n";
  EditorSandbox::Started window;
  pid_t resident = -1;
  ASSERT_NO_FATAL_FAILURE(StartWindowAndResident(box, "first.txt", window, resident));
  const std::string sockets[] = {platform::ipc::SocketPath(window.pid), platform::ipc::SocketPath(resident)};
  for (const std::string& socket : sockets) ASSERT_TRUE(std::filesystem::exists(socket)) << socket;
  ASSERT_EQ(::kill(resident, SIGKILL), 0);
  ASSERT_EQ(::kill(window.pid, SIGKILL), 0);
  ASSERT_TRUE(EditorSandbox::WaitGone(resident, 10s));
  ASSERT_TRUE(EditorSandbox::WaitGone(window.pid, 10s));
  // As if they had been there a while (a socket just made may not listen yet, and stays).
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 60;
  times[1] = times[0];
  for (const std::string& socket : sockets) {
    ASSERT_TRUE(std::filesystem::exists(socket)) << "a killed process removed its own socket";
    ASSERT_EQ(::utimensat(AT_FDCWD, socket.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }

  const EditorSandbox::Started next = box.Start(box.EditorName(), {"second.txt"}, box.Folder());
  ASSERT_GT(next.pid, 0);
  CShareData share;
  ASSERT_TRUE(share.Init());
  ASSERT_NE(WaitForWindowOn(share, second), 0u) << "the next file never opened";
  const auto gone = [&] {
    for (const std::string& socket : sockets)
      if (std::filesystem::exists(socket)) return false;
    return true;
  };
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!gone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(gone()) << "the sockets of the killed processes stay";
  EXPECT_TRUE(std::filesystem::exists(platform::ipc::SocketPath(next.pid))) << "the live window's socket went";
  ::close(window.errors);
  ::close(next.errors);
}

}  // namespace
