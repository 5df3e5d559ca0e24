// The listener that answers other processes for this process's windows hands work to the
// application object: it is stopped before that object goes, and the process answers nobody from
// then on, though it still runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop/ipc.h"
#include "platform/desktop/process.h"
#include "platform/window/gui_app.h"
#include "tests/platform/process_child_run.h"

namespace {

using namespace std::chrono_literals;
namespace ipc = platform::ipc;

TEST(IpcListenerEnd, TheListenerStopsAndItsSocketGoesBeforeTheApplicationDoes) {
  platform::EnsureGuiApp();
  ProcessChildRun run;
  const std::string leave = run.dir().File("leave");
  platform::SpawnResult spawned = platform::Spawn(run.Request("ipcapp " + leave + " " + run.Gate() + " exit 0"));
  ASSERT_TRUE(spawned.child) << spawned.errorText;
  platform::ChildProcess& child = *spawned.child;

  const std::string line = run.WaitForLine("window ");
  ASSERT_NE(line, "");
  const auto id = static_cast<ipc::WindowId>(std::strtoul(line.c_str() + 7, nullptr, 10));
  ASSERT_NE(id, 0u);
  const std::string socket = ipc::SocketPath(child.Id());
  EXPECT_TRUE(std::filesystem::exists(socket));
  EXPECT_EQ(ipc::GetPresence(id), ipc::Presence::kLive);

  run.dir().Write("leave", "go");
  ASSERT_NE(run.WaitForLine("app gone"), "");
  EXPECT_EQ(child.WaitForExit(0ms), std::nullopt) << "the process goes on after its application object";
  EXPECT_FALSE(std::filesystem::exists(socket)) << "the socket outlived the application object";
  EXPECT_EQ(ipc::GetPresence(id), ipc::Presence::kGone) << "the listener still answers";

  run.Release();
  EXPECT_EQ(child.WaitForExit(10s), 0);
}

}  // namespace
