/*
 * Tests two system services with the platform swapped out: switching the input method on and off,
 * and setting the desktop wallpaper. The IME test installs a hook in place of the real
 * input-method call and checks that only real state changes reach it. The wallpaper fixture runs
 * from a temporary game directory and points XDG_DATA_HOME at a temporary home. It also records
 * each desktop command instead of running it. The tests check where the picture is read from, that
 * it is copied to vrel/ under the data home, which tool is called with which argument, and that
 * every failure returns 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "current_dir_scope.h"
#include "env_scope.h"
#include "platform/desktop/desktop_wallpaper.h"
#include "platform/input/input_method.h"
#include "scoped_temp_dir.h"
#include "sdk/framework/archive_writer.h"
#include "sdk/framework/ime_switch.h"
#include "sdk/framework/scramble.h"
#include "sdk/framework/wallpaper.h"

namespace {


TEST(ImeSwitch, TheSystemIsCalledOncePerChange) {
  std::vector<bool> calls;
  // The hook gets the window handle and the requested state. The previous hook is kept so that it
  // can be put back at the end of the test.
  auto previous = platform::SetInputMethodHook([&](HWND, bool on) { calls.push_back(on); });
  // Forcing the IME off and then clearing the log gives a known starting state. The sequence E, E,
  // D, D, E then logs true, false, true, because each repeated request is dropped.
  DisableIME();
  calls.clear();
  EnableIME();
  EnableIME();
  DisableIME();
  DisableIME();
  EnableIME();
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));
  platform::SetInputMethodHook(previous);
}

// The fixture makes the game directory current, points XDG_DATA_HOME at the temporary home and
// claims a GNOME desktop. Every desktop command is recorded and answered with m_status.
class Wallpaper : public testing::Test {
 protected:
  // The initialiser list reads m_game and m_home. It works because they are declared before
  // m_scope and m_data, so they are built first.
  Wallpaper()
      : m_scope(m_game.path().string()),
        m_data("XDG_DATA_HOME", m_home.path().string().c_str()),
        m_desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME") {
    m_previous = platform::SetCommandRunner([this](const std::vector<std::string>& argv) {
      m_commands.push_back(argv);
      return m_status;
    });
  }
  ~Wallpaper() override { platform::SetCommandRunner(m_previous); }

  ScopedTempDir m_game;
  ScopedTempDir m_home;
  CurrentDirScope m_scope;
  EnvScope m_data;
  EnvScope m_desktop;
  platform::CommandRunner m_previous;
  std::vector<std::vector<std::string>> m_commands;
  // This is the exit status returned for every recorded command; 0 means the tool succeeded.
  int m_status = 0;
};

TEST_F(Wallpaper, TheImageIsCopiedUnderItsNameAndHandedToTheDesktop) {
  const std::vector<unsigned char> picture = {'B', 'M', 1, 2, 3};
  std::vector<unsigned char> archive;
  std::string error;
  ASSERT_TRUE(BuildPackedArchive({{{"wall.bmp", picture}}}, PackOptions{ArchiveKind::kPackEx, true, true}, archive, error));
  m_game.Write("savedata.dat", archive);
  // The Windows-style path "savedata\\wall.bmp" is resolved to the entry wall.bmp inside
  // savedata.dat.
  ASSERT_EQ(SetDesktopWallpaper("savedata\\wall.bmp"), 0);
  const std::string copy = m_home.File("vrel/wall.bmp");
  EXPECT_EQ(m_home.Read("vrel/wall.bmp"), std::string(picture.begin(), picture.end()));  // stored unscrambled
  ASSERT_FALSE(m_commands.empty());
  EXPECT_EQ(m_commands[0],
            (std::vector<std::string>{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", "file://" + copy}));
  // A later picture of the same name replaces the copy.
  m_game.Write("savedata/wall.bmp", "new");
  ASSERT_EQ(SetDesktopWallpaper("savedata\\wall.bmp"), 0);
  EXPECT_EQ(m_home.Read("vrel/wall.bmp"), "new");
}

// Three cases fail with 1: a missing picture, which runs no command; a tool exiting nonzero; and
// no XDG_CURRENT_DESKTOP, which also runs no command.
TEST_F(Wallpaper, EveryFailureIsOne) {
  m_game.Write("w.bmp", "BM");
  EXPECT_EQ(SetDesktopWallpaper("missing.bmp"), 1);
  EXPECT_TRUE(m_commands.empty());
  m_status = 1;  // the desktop's tool fails
  EXPECT_EQ(SetDesktopWallpaper("w.bmp"), 1);
  m_commands.clear();
  {
    // A null value clears the variable until this scope ends.
    EnvScope none("XDG_CURRENT_DESKTOP", nullptr);
    m_status = 0;
    EXPECT_EQ(SetDesktopWallpaper("w.bmp"), 1);  // no desktop to ask
    EXPECT_TRUE(m_commands.empty());
  }
  {
    EnvScope kde("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(SetDesktopWallpaper("w.bmp"), 0);
    ASSERT_EQ(m_commands.size(), 1u);
    // KDE's tool is given the plain path of the copy, with no URI scheme.
    EXPECT_EQ(m_commands[0], (std::vector<std::string>{"plasma-apply-wallpaperimage", m_home.File("vrel/w.bmp")}));
  }
}

}  // namespace
