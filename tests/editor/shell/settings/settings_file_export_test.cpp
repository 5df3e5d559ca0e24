/*
 * Tests ExportSettingsFile, which replaces a file's whole contents with the given bytes and
 * returns true without a word. When the file cannot be opened it returns false and shows a message
 * with the path, leaving any old file as it was. The fixture hooks the message box for every test,
 * records each text and checks the caption every time.
 */
#include "editor/shell/settings/settings_file_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"
#include "read_only_folder.h"
#include "scoped_temp_dir.h"

namespace {

// Read in binary so the bytes compare exactly, with no line-ending translation.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SettingsFileExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // Returning IDOK stands in for the user closing the box; the caption is checked on each
    // message, not just the first.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      told.push_back(r.text);
      EXPECT_EQ(r.caption, "tovara");
      return IDOK;
    });
  }
  // Cleared so tests after this fixture reach the real message box again.
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }
  ScopedTempDir dir;
  std::vector<std::string> told;
};

TEST_F(SettingsFileExportTest, TheFileIsReplacedWholeAndNothingIsSaid) {
  const std::string path = dir.File("menu.mnu");
  // The old contents are longer than the new, so anything left past "new" would show the file was
  // overwritten in place rather than replaced whole.
  std::ofstream(path) << "old contents, longer than the new";
  EXPECT_TRUE(ExportSettingsFile(nullptr, path.c_str(), "new"));
  EXPECT_EQ(Contents(path), "new");
  EXPECT_TRUE(told.empty());
}

TEST_F(SettingsFileExportTest, AFolderWithoutWritePermissionIsToldAndGetsNoFile) {
  const std::string folder = dir.File("locked");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/keys.key";
  // Where the folder cannot be made read-only for this process, the test is skipped rather than
  // counted as a failure.
  ReadOnlyFolderScope locked(dir.path().string(), folder);
  if (!locked.effective()) GTEST_SKIP() << "the folder stays writable here";
  EXPECT_FALSE(ExportSettingsFile(nullptr, path.c_str(), "bytes"));
  EXPECT_EQ(told, std::vector<std::string>{"ファイルを開けませんでした。\n\n"_sj + path});
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsFileExportTest, AFileWithoutWriteBitsIsToldAndKeptWhole) {
  const std::string path = dir.File("colors.col");
  std::ofstream(path) << "the old colours";
  ::chmod(path.c_str(), 0444);
  // Because the open fails, the old bytes must survive intact, which also shows the file is not
  // truncated before the write is known to succeed.
  EXPECT_FALSE(ExportSettingsFile(nullptr, path.c_str(), "new colours"));
  EXPECT_EQ(told, std::vector<std::string>{"ファイルを開けませんでした。\n\n"_sj + path});
  EXPECT_EQ(Contents(path), "the old colours");
}

}  // namespace
