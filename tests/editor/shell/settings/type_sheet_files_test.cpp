// The colour and keyword pages' import and export buttons: the file dialog starts in the import
// folder and leaves the chosen folder there, the pages show what was read, and every export that
// fails says so and leaves the old file whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/shell/settings/color_file.h"
#include "editor/shell/settings/regex_keyword_file.h"
#include "editor/shell/settings/type_color_page.h"
#include "editor/shell/settings/type_regex_page.h"
#include "platform/dialog/file_dialog.h"
#include "platform/dialog/file_dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "read_only_folder.h"
#include "scoped_temp_dir.h"
#include "type_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;

// Adds a temporary folder, made the record's import folder, and Pick, which answers the file
// dialog a page button opens; tests then check the sheet, the folder and the captured message
// boxes.
class TypeSheetFilesTest : public TypePageFixture {
 public:
  void SetUp() override {
    TypePageFixture::SetUp();
    // The folder is stored ending in a slash, and the colour import test expects the same form
    // back after an import. snprintf cuts a path that is too long for the field rather than
    // writing past it.
    std::snprintf(record->szIMPORTFOLDER, sizeof record->szIMPORTFOLDER, "%s/", dir.path().c_str());
  }
  void TearDown() override {
    // The hook that Pick installs captures its path argument by reference, so it is removed here
    // too, before the base fixture closes the page.
    dt::SetShownHook(nullptr);
    TypePageFixture::TearDown();
  }
  // The user picks this path in the file dialog the button opens (empty: cancels it).
  void Pick(int button, const std::string& path) {
    // Only the first dialog shown during this click records its folder, so the value is the folder
    // the dialog opened in.
    shownFolder.clear();
    dt::SetShownHook([&](HWND d) {
      if (shownFolder.empty()) shownFolder = platform::file_dialog_test::ShownFolder(d);
      if (path.empty()) {
        dt::Click(d, IDCANCEL);
        return;
      }
      // The name field is emptied first so the typed path becomes its whole content.
      platform::SetDlgItemText(d, platform::kFileDialogName, "");
      EXPECT_TRUE(dt::Type(d, platform::kFileDialogName, path));
      dt::Click(d, IDOK);
    });
    // The page handles the click while the hook answers the dialog from inside it, so the import
    // or export has finished by the time Click returns.
    EXPECT_TRUE(dt::Click(page, button));
    // Removed at once so that a later dialog in the same test is not answered with this path.
    dt::SetShownHook(nullptr);
  }
  // Copies all kColorItemCount colour entries so a test can compare them before and after, or
  // write them with WriteColorFile.
  ColorItemArray Colors() const {
    ColorItemArray items;
    std::copy(sheet->m_Types.Colors, sheet->m_Types.Colors + kColorItemCount, items.begin());
    return items;
  }

  ScopedTempDir dir;
  // Folder the first dialog showed on opening; it stays empty when no dialog appeared.
  std::string shownFolder;
};

TEST_F(TypeSheetFilesTest, ColoursGoOutAndComeBackThroughThePage) {
  // A value in entry 5 that the round trip has to carry out to the file and back in.
  sheet->m_Types.Colors[5].colText = 0x112233;
  ASSERT_TRUE(Open(CPropTypes::kColorTemplate, &CPropTypes::ColorPageProc));
  // Every message box is answered with Yes and recorded, so any question the export asks lets it
  // go on.
  MessageBoxCapture boxes(IDYES);
  Pick(color_page::kExport, dir.File("a.col"));
  EXPECT_EQ(shownFolder, dir.path().string()) << "the dialog starts in the import folder";
  ASSERT_TRUE(dir.Exists("a.col"));
  EXPECT_EQ(dir.Read("a.col"), WriteColorFile(Colors()));
  // No box may contain this word, which both the open-failure message and the keyword export's
  // message further down contain.
  for (const auto& box : boxes.requests) EXPECT_EQ(box.text.find("ファイル"_sj), std::string::npos) << box.text;

  // Cleared so that only the import can bring the value back.
  sheet->m_Types.Colors[5].colText = 0;
  // Row 7 is selected so that a selection back at row 0 shows the import filled the list again.
  ASSERT_TRUE(dt::Select(page, color_page::kColorList, 7));
  // The import must raise the change counter by exactly one.
  const int32_t counter = sheet->m_Types.nChangeCounter;
  Pick(color_page::kImport, dir.File("a.col"));
  EXPECT_EQ(sheet->m_Types.Colors[5].colText, 0x112233u);
  EXPECT_EQ(sheet->m_Types.nColorCount, kColorItemCount);
  EXPECT_EQ(State(color_page::kColorList).selection, 0) << "the page is filled again";
  EXPECT_EQ(sheet->m_Types.nChangeCounter, counter + 1);
  // The chosen file lay in the import folder, so that folder stays in the record, still ending in
  // its slash.
  EXPECT_EQ(std::string(record->szIMPORTFOLDER), dir.path().string() + "/");
}

TEST_F(TypeSheetFilesTest, AColourFileWithLineFeedsOnlyIsOfAnotherFormat) {
  // The same colours with every CR removed, so the lines end in LF alone; the importer must refuse
  // this as another format.
  std::string bytes = WriteColorFile(Colors());
  std::string lf;
  for (char c : bytes) {
    if (c != '\r') lf += c;
  }
  dir.Write("lf.col", lf);
  ASSERT_TRUE(Open(CPropTypes::kColorTemplate, &CPropTypes::ColorPageProc));
  const auto before = Colors();
  MessageBoxCapture boxes;
  Pick(color_page::kImport, dir.File("lf.col"));
  ASSERT_EQ(boxes.requests.size(), 1u);
  // rfind from position 0 tests that the text starts with the format-error message; the next check
  // wants the file's path in it too.
  EXPECT_EQ(boxes.requests[0].text.rfind("色設定ファイルの形式が違います。"_sj, 0), 0u);
  EXPECT_NE(boxes.requests[0].text.find(dir.File("lf.col")), std::string::npos);
  // A byte comparison of the whole array shows that the refused import changed no colour entry.
  EXPECT_EQ(std::memcmp(Colors().data(), before.data(), sizeof before), 0);
}

TEST_F(TypeSheetFilesTest, AColourExportThatCannotBeMadeSaysSoAndKeepsTheOldFile) {
  // An old.col holding "old" in a subfolder that is then made read-only, so the export cannot open
  // it.
  std::filesystem::create_directories(dir.path() / "locked");
  dir.Write("locked/old.col", "old");
  ASSERT_TRUE(Open(CPropTypes::kColorTemplate, &CPropTypes::ColorPageProc));
  MessageBoxCapture boxes(IDYES);
  {
    // The folder is read-only only inside this block; the test is skipped where the platform
    // leaves it writable.
    ReadOnlyFolderScope readOnly(dir.path().string(), dir.File("locked"));
    if (!readOnly.effective()) GTEST_SKIP() << "the folder stays writable here";
    Pick(color_page::kExport, dir.File("locked/old.col"));
  }
  ASSERT_FALSE(boxes.requests.empty());
  // The last box must be the open-failure message, a blank line and the path, and the old file
  // must keep its content.
  EXPECT_EQ(boxes.requests.back().text, "ファイルを開けませんでした。\n\n"_sj + dir.File("locked/old.col"));
  EXPECT_EQ(dir.Read("locked/old.col"), "old");
}

TEST_F(TypeSheetFilesTest, KeywordsImportIntoTheListAndReachTheCopyOnLeaving) {
  // A header line and three rows, each a colour name, a comma and a pattern. The pattern keeps
  // everything after the first comma, so "RK3,/a,b/k" gives "/a,b/k". The row naming "bad" is
  // dropped from the list, and after leaving, both kept rows have colour code 31.
  dir.Write("k.rkw", "// 正規表現キーワード Ver1\r\nRxKey[000]=RK3,/a,b/k\r\nRxKey[001]=bad,/c/k\r\n"_sj
                     "RxKey[002]=" + std::string(sheet->m_Types.Colors[31].szName) + ",/d/k\r\n");
  ASSERT_TRUE(Open(CPropTypes::kRegexTemplate, &CPropTypes::RegexPageProc));
  // The settings as they were, to show that the import fills only the page's list until the page
  // is left.
  const auto before = std::make_unique<TypeSettings>(sheet->m_Types);
  Pick(regex_page::kImport, dir.File("k.rkw"));
  EXPECT_EQ(State(regex_page::kList).items, (std::vector<std::string>{"/a,b/k", "/d/k"}));
  EXPECT_EQ(Text(regex_page::kPattern), "/a,b/k") << "row 0 is shown";
  EXPECT_STREQ(sheet->m_Types.RegexKeywords[0].szPattern, before->RegexKeywords[0].szPattern)
      << "the copy waits for the page to be left";
  // Leaving the page copies its list into m_Types.
  Leave();
  EXPECT_STREQ(sheet->m_Types.RegexKeywords[0].szPattern, "/a,b/k");
  EXPECT_EQ(sheet->m_Types.RegexKeywords[0].nColorCode, 31);
  EXPECT_EQ(sheet->m_Types.RegexKeywords[1].nColorCode, 31);
  // Only two rows came in, so the third entry is left empty.
  EXPECT_STREQ(sheet->m_Types.RegexKeywords[2].szPattern, "");
}

TEST_F(TypeSheetFilesTest, KeywordsExportTheListAndSaySo) {
  // One keyword with colour code 30; entry 1 is emptied so that the list, and so the file, hold
  // that row alone.
  std::snprintf(sheet->m_Types.RegexKeywords[0].szPattern, 100, "%s", "/x/k");
  sheet->m_Types.RegexKeywords[0].nColorCode = 30;
  sheet->m_Types.RegexKeywords[1].szPattern[0] = '\0';
  ASSERT_TRUE(Open(CPropTypes::kRegexTemplate, &CPropTypes::RegexPageProc));
  MessageBoxCapture boxes(IDYES);
  Pick(regex_page::kExport, dir.File("out.rkw"));
  // The exporter must write colour code 30 by the name this row gives it.
  const RegexKeywordFileRow rows[] = {{"/x/k", "RK2"}};
  EXPECT_EQ(dir.Read("out.rkw"), WriteRegexKeywordFile(rows));
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests.back().text, "ファイルへエクスポートしました。\n\n"_sj + dir.File("out.rkw"));
  EXPECT_EQ(boxes.requests.back().flags & MB_ICONINFORMATION, MB_ICONINFORMATION);
}

TEST_F(TypeSheetFilesTest, ACancelledDialogChangesNothing) {
  // A folder that does not exist; a cancelled dialog must leave this value as it is.
  std::snprintf(record->szIMPORTFOLDER, sizeof record->szIMPORTFOLDER, "%s", "/nowhere/");
  ASSERT_TRUE(Open(CPropTypes::kRegexTemplate, &CPropTypes::RegexPageProc));
  const auto items = State(regex_page::kList).items;
  // No answer is set here, and the test expects no box to appear at all.
  MessageBoxCapture boxes;
  Pick(regex_page::kImport, "");
  EXPECT_EQ(State(regex_page::kList).items, items);
  EXPECT_STREQ(record->szIMPORTFOLDER, "/nowhere/");
  EXPECT_TRUE(boxes.requests.empty());
}

}  // namespace
