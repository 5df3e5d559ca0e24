// A program beside which the script engine's module does not lie: a JavaScript macro then says
// that its engine cannot be made, once a run, and leaves the document as it was; a language without
// any engine says that none is found, as it does everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/script_macros/script_macro_fixture.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"

namespace {

class ScriptEngineMissingTest : public ScriptMacroFixture {
 protected:
  void SetUp() override {
    ScriptMacroFixture::SetUp();
    std::string exe;
    ASSERT_TRUE(platform::ExactModuleFileName(exe));
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(exe).parent_path() / "tovara_script.so"));
  }
};

TEST_F(ScriptEngineMissingTest, AScriptSaysItsEngineCannotBeMadeAndChangesNothing) {
  const std::string notMade = std::string("WSH: ") + "指名のスクリプトエンジンが作成できません"_sj + "\n";
  Run("Editor.InsText('abc')");
  EXPECT_EQ(BoxTexts(), notMade);
  // The module is looked for once; every later script is told the same.
  Run("Editor.InsText('abc')");
  EXPECT_EQ(BoxTexts(), notMade + notMade);
  EXPECT_EQ(DocBytes(), "");
}

TEST_F(ScriptEngineMissingTest, ALanguageWithoutAnEngineIsStillNotFound) {
  Run("Editor.InsText('abc')", "vbs");
  EXPECT_EQ(BoxTexts(), std::string("WSH: ") + "指名のスクリプトエンジンが見つかりません"_sj + "\n");
}

}  // namespace
