// Help without a hook of WinHelp's own: the file goes to the desktop's opener, whose hook stands in
// for the desktop here; the boxes say why a file did not open.
#include "platform/desktop/win_help.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/text/sjis_literal.h"
#include "platform/window/gui_app.h"
#include "platform/window/message_box.h"
#include "scoped_temp_dir.h"
#include "url_opener_capture.h"

namespace {

using platform::HelpFileOpen;

struct HelpCase {
  const char* name;
  const char* file;  // in the test's folder; empty: a file that is not there
  UINT command;
  const char* keyword;  // HELP_KEY's text
  bool openerAnswers;   // what the desktop's opener says
  const char* urlEnd;   // the end of the address the opener gets; null: it is not asked
  BOOL result;
  const char* boxTextEnd;  // the end of the one box's text; null: no box
};

const HelpCase kCases[] = {
    {"an existing file opens at its start", "tovara.hlp", HELP_CONTENTS, nullptr, true, "/tovara.hlp", 1, nullptr},
    {"a topic number picks nothing inside", "tovara.hlp", HELP_CONTEXT, nullptr, true, "/tovara.hlp", 1, nullptr},
    {"a keyword is not part of an old help file's address", "ext.hlp", HELP_KEY, "printf", true, "/ext.hlp", 1,
     nullptr},
    {"an HTML page opens at the keyword", "manual.html", HELP_KEY, "検索"_sj, true, "/manual.html#%E6%A4%9C%E7%B4%A2",
     1, nullptr},
    {"a missing file is named as missing", "", HELP_CONTENTS, nullptr, true, nullptr, 0, " が見つかりません。"_sj},
    {"nothing opens this kind of file", "tovara.hlp", HELP_KEY, "", false, "/tovara.hlp", 0,
     "tovara.hlp\n\nこの種類のヘルプファイルを開くプログラムがありません。"_sj},
    {"quitting help asks nothing", "", HELP_QUIT, nullptr, true, nullptr, 1, nullptr},
};

class WinHelpDesktop : public testing::TestWithParam<HelpCase> {
 protected:
  void SetUp() override { platform::EnsureGuiApp(); }
};

TEST_P(WinHelpDesktop, AnExistingFileReachesTheOpenerAndOnlyAMissingOneIsCalledMissing) {
  const HelpCase& c = GetParam();
  ScopedTempDir folder;
  std::string path = folder.File("absent.hlp");
  if (*c.file) {
    folder.Write(c.file, "help");
    path = folder.File(c.file);
  }
  const std::string keyword = c.keyword ? c.keyword : "";
  UrlOpenerCapture opener(c.openerAnswers);
  std::vector<platform::MessageBoxRequest> boxes;
  const platform::MessageBoxHook previousBox = platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r);
    return IDOK;
  });
  const uintptr_t data = c.keyword ? reinterpret_cast<uintptr_t>(keyword.c_str()) : 0;
  EXPECT_EQ(platform::WinHelp(nullptr, path.c_str(), c.command, data), c.result);
  platform::SetMessageBoxHook(previousBox);
  if (c.urlEnd) {
    ASSERT_EQ(opener.urls.size(), 1u);
    const std::string& url = opener.urls[0];
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with(c.urlEnd)) << url;
  } else {
    EXPECT_TRUE(opener.urls.empty());
  }
  if (c.boxTextEnd) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.ends_with(c.boxTextEnd)) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "ヘルプ"_sj);
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  } else {
    EXPECT_TRUE(boxes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WinHelpDesktop, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(OpenHelpFile, AFolderOrARefusedPathIsMissingAndTheOpenerIsNotAsked) {
  platform::EnsureGuiApp();
  ScopedTempDir folder;
  UrlOpenerCapture opener(true);
  EXPECT_EQ(platform::OpenHelpFile(folder.path().string(), ""), HelpFileOpen::kMissing);
  EXPECT_EQ(platform::OpenHelpFile("/tmp/\x81", ""), HelpFileOpen::kMissing);
  EXPECT_EQ(platform::OpenHelpFile("", ""), HelpFileOpen::kMissing);
  EXPECT_TRUE(opener.urls.empty());
}

}  // namespace
