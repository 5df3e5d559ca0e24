// The keyword page edits the sheet's copy of the keyword sets as the user acts.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "editor/shell/settings/keyword_file.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"
#include "tests/scoped_temp_dir.h"

namespace {

namespace dt = platform::dialog_test;
// Drives the keyword page (page 11) against the sheet's copy of the keyword sets, reached through
// copy(), while the record's KeywordSets is what each visit starts from. SetUp leaves six sets
// with C current, holding while and for and matching case. Tests act on controls by id through
// OnPage and answer the input dialog through AnswerInputWith, the file dialog with a temp path and
// message boxes with a fixed button. They then compare the copy, the controls and the captured
// messages. Tick lets the page update which buttons are enabled after a selection.
constexpr int kPropCommonKeywordPage = 11;

class PropCommonKeywordTest : public PropCommonPageTest {
 protected:
  void SetUp() override {
    PropCommonPageTest::SetUp();
    CKeywordSetTable& t = record->KeywordSets;
    t.Reset();
    // Six sets give the delete test sets both before and after the one it deletes.
    for (const char* name : {"C", "Java", "Perl", "HTML", "SQL", "Ruby"}) t.AddSet(name, false);
    t.AddKeyword(0, "while");
    t.AddKeyword(0, "for");
    t.SetCaseSensitive(0, true);
    t.m_nCurrentSet = 0;
  }
  CKeywordSetTable& copy() { return *sheet().m_CKeyWordSetMgr; }
  // The input dialog answers OK with the text.
  void AnswerInputWith(const std::string& text) {
    // The runner is given the dialog's byte limit, copies at most that many bytes of the text into
    // the buffer, ends it with a terminator and reports OK.
    SetInputDialogRunner([text](HWND, const char*, const char*, int maxBytes, char* buffer) {
      std::strncpy(buffer, text.c_str(), static_cast<size_t>(maxBytes));
      buffer[maxBytes] = '\0';
      return true;
    });
  }
};

TEST_F(PropCommonKeywordTest, EachControlShowsTheCurrentSetAndActsOnTheCopy) {
  struct Row {
    const char* name;
    std::function<void(HWND)> act;
    std::function<void(CKeywordSetTable&)> check;
  };
  const Row rows[] = {
      {"the combo shows the set and choosing another makes it current",
       [](HWND page) {
         EXPECT_EQ(dt::Query(page, 1179)->text, "C");
         EXPECT_EQ(dt::Query(page, 1181)->items, (std::vector<std::string>{"while", "for"}));
         // The label reads the 63-byte limit, the 2 keywords of set 0 and the table's free space.
         EXPECT_EQ(dt::Query(page, 1496)->text, "(最大 63 文字, 登録数 2, 空き 14748 個)"_sj);
         // Set 2, Perl, has no keywords, so the list empties.
         dt::Select(page, 1179, 2);
         EXPECT_TRUE(dt::Query(page, 1181)->items.empty());
       },
       [](CKeywordSetTable& t) { EXPECT_EQ(t.m_nCurrentSet, 2); }},
      {"the case check shows the flag and a click sets it",
       [](HWND page) {
         EXPECT_EQ(dt::Query(page, 1168)->check, static_cast<UINT>(BST_CHECKED));
         // This row starts from the record again, so the check shows set 0, not the Perl set the
         // row before chose.
         dt::Click(page, 1168);
       },
       [](CKeywordSetTable& t) { EXPECT_FALSE(t.IsCaseSensitive(0)); }},
      {"the delete key deletes the selected keyword",
       [](HWND page) {
         dt::Select(page, 1181, 0);
         // After index 0 is deleted the page selects index 0 again, which now holds for.
         dt::KeyDown(page, 1181, VK_DELETE);
         EXPECT_EQ(dt::Query(page, 1181)->items, std::vector<std::string>{"for"});
         EXPECT_EQ(dt::Query(page, 1181)->selection, 0) << "the same index selected again";
       },
       [](CKeywordSetTable& t) { EXPECT_EQ(t.GetKeywordCount(0), 1); }},
      {"deleting the last keyword leaves no index to select again",
       [](HWND page) {
         dt::Select(page, 1181, 1);
         // The delete button is enabled only once the page has updated after the selection.
         Tick(page);
         EXPECT_TRUE(dt::Click(page, 1087));
         EXPECT_EQ(dt::Query(page, 1181)->items, std::vector<std::string>{"while"});
         // Index 1 was the last keyword, so no index is left to select.
         EXPECT_EQ(dt::Query(page, 1181)->selection, -1);
       },
       [](CKeywordSetTable& t) { EXPECT_STREQ(t.GetKeyword(0, 0), "while"); }},
      {"add asks for a keyword",
       [this](HWND page) {
         AnswerInputWith("do");
         dt::Click(page, 1170);
       },
       [](CKeywordSetTable& t) { EXPECT_STREQ(t.GetKeyword(0, 2), "do"); }},
      {"edit with an empty text deletes",
       [this](HWND page) {
         AnswerInputWith("");
         dt::Select(page, 1181, 1);
         Tick(page);
         // The runner answers with an empty text, so the edit deletes the selected keyword and
         // only while remains.
         dt::Click(page, 1177);
       },
       [](CKeywordSetTable& t) { EXPECT_EQ(t.GetKeywordCount(0), 1); }},
      {"a new set becomes current",
       [this](HWND page) {
         AnswerInputWith("Lisp");
         dt::Click(page, 1176);
         EXPECT_EQ(dt::Query(page, 1179)->text, "Lisp");
       },
       [](CKeywordSetTable& t) {
         // Adding Lisp makes seven sets; the new set at index 6 is current and does not match
         // case.
         EXPECT_EQ(t.GetSetCount(), 7);
         EXPECT_EQ(t.m_nCurrentSet, 6);
         EXPECT_FALSE(t.IsCaseSensitive(6));
       }},
      {"rename",
       [this](HWND page) {
         AnswerInputWith("C/C++");
         dt::Click(page, 1497);
       },
       [](CKeywordSetTable& t) { EXPECT_STREQ(t.GetSetName(0), "C/C++"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnPage(kPropCommonKeywordPage, row.act);
    row.check(copy());
  }
  // The edits reached only the copy: the record's set 0 is still named C.
  EXPECT_STREQ(record->KeywordSets.GetSetName(0), "C") << "cancel leaves the record";
}

TEST_F(PropCommonKeywordTest, EditAndDeleteAreUsableOnlyWithAKeywordSelected) {
  OnPage(kPropCommonKeywordPage, [](HWND page) {
    EXPECT_FALSE(dt::Query(page, 1177)->enabled);
    Tick(page);
    EXPECT_FALSE(dt::Query(page, 1087)->enabled);
    dt::Select(page, 1181, 1);
    Tick(page);
    EXPECT_TRUE(dt::Query(page, 1177)->enabled);
    EXPECT_TRUE(dt::Query(page, 1087)->enabled);
  });
  // With no sets and no current set, every control that acts on a set or its keywords is disabled.
  record->KeywordSets.Reset();
  record->KeywordSets.m_nCurrentSet = -1;
  OnPage(kPropCommonKeywordPage, [](HWND page) {
    for (int id : {1178, 1168, 1181, 1170, 1171, 1173}) EXPECT_FALSE(dt::Query(page, id)->enabled) << id;
  });
}

TEST_F(PropCommonKeywordTest, DeletingASetCorrectsEveryTypesChoices) {
  // Set 3, HTML, is current, so the delete button removes it.
  record->KeywordSets.m_nCurrentSet = 3;
  std::strcpy(record->TypeList[2].szTypeName, "Perl");
  std::strcpy(record->TypeList[2].szTypeExts, "pl,pm");
  // Every type starts choosing -1; only the three choices below name sets.
  for (auto& type : record->TypeList) std::fill(std::begin(type.nKeywordSelect), std::end(type.nKeywordSelect), -1);
  record->TypeList[2].nKeywordSelect[0] = 3;
  record->TypeList[2].nKeywordSelect[1] = 5;
  record->TypeList[7].nKeywordSelect[4] = 2;
  MessageBoxCapture boxes(IDOK);
  OnPage(kPropCommonKeywordPage, [](HWND page) { dt::Click(page, 1178); });
  // Type 2's choice of the deleted set 3 becomes -1 and its set 5 moves down to 4, while type 7's
  // set 2 comes before the deleted one and keeps its number.
  EXPECT_EQ(sheet().m_Types_nKeyWordSetIdx[2][0], -1);
  EXPECT_EQ(sheet().m_Types_nKeyWordSetIdx[2][1], 4);
  EXPECT_EQ(sheet().m_Types_nKeyWordSetIdx[7][4], 2) << "an earlier set keeps its number";
  EXPECT_EQ(copy().GetSetCount(), 5);
  EXPECT_STREQ(copy().GetSetName(3), "SQL");
  ASSERT_EQ(boxes.requests.size(), 1u);
  // The confirmation names the set and lists each type that chooses it, with its extensions.
  EXPECT_EQ(boxes.requests[0].text,
            "「HTML」のセットを削除します。\nよろしいですか？\n削除しようとするセットは、以下のファイルタイプに割り当てられています。\n削除したセットは無効になります。\n\n・Perl（pl,pm）\n"_sj);

  // Cancelling the confirmation leaves all six sets and type 2's choice of 3.
  MessageBoxCapture no(IDCANCEL);
  OnPage(kPropCommonKeywordPage, [](HWND page) { dt::Click(page, 1178); });
  EXPECT_EQ(copy().GetSetCount(), 6) << "cancelled";
  EXPECT_EQ(sheet().m_Types_nKeyWordSetIdx[2][0], 3);
}

TEST_F(PropCommonKeywordTest, LabelEditsUpTo63BytesReplaceTheKeyword) {
  struct Row {
    const char* name;
    std::string typed;
    std::string stored;  // keyword 0 afterwards
    size_t messages;
  };
  // 63 bytes fit; 64 are refused with a message and keep while; an empty text deletes keyword 0,
  // so for moves up.
  const Row rows[] = {
      {"63 bytes", std::string(63, 'k'), std::string(63, 'k'), 0},
      {"64 bytes", std::string(64, 'k'), "while", 1},
      {"empty deletes", "", "for", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MessageBoxCapture boxes(IDOK);
    OnPage(kPropCommonKeywordPage, [&](HWND page) {
      dt::DoubleClick(page, 1181, 0);
      // The label edit takes the whole typed text; the page decides what fits.
      EXPECT_TRUE(dt::EndLabelEdit(page, 1181, row.typed));
    });
    EXPECT_STREQ(copy().GetKeyword(0, 0), row.stored.c_str());
    ASSERT_EQ(boxes.requests.size(), row.messages);
    if (row.messages) {
      EXPECT_EQ(boxes.requests[0].text, "キーワードの長さは63バイトまでです。"_sj);
    }
  }
}

TEST_F(PropCommonKeywordTest, AnImportSkipsDuplicatesAndKeywordsOver63BytesSilently) {
  const std::string longest(63, 'k');
  const std::string over = std::string(63, 'o') + "x";
  ScopedTempDir dir;
  // for is already in set 0 and over is 64 bytes, so both are skipped without a message, leaving
  // while, for, the 63-byte keyword and do in that order.
  dir.Write("c.kwd", "for\r\n" + over + "\r\n" + longest + "\r\ndo\r\n");
  AnswerFileDialogWith(dir.File("c.kwd"));
  MessageBoxCapture boxes(IDOK);
  OnPage(kPropCommonKeywordPage, [](HWND page) { dt::Click(page, 1171); });
  ASSERT_EQ(copy().GetKeywordCount(0), 4);
  EXPECT_STREQ(copy().GetKeyword(0, 2), longest.c_str());
  EXPECT_STREQ(copy().GetKeyword(0, 3), "do");
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(PropCommonKeywordTest, AnImportStopsAtAFullTable) {
  CKeywordSetTable& t = record->KeywordSets;
  // Set 1 takes all the space set 0 does not have, so set 0 holds one block of 50.
  ASSERT_TRUE(t.ResizeSetSpace(1, t.GetSetSpace(1) + t.GetFreeSpace()));
  ASSERT_EQ(t.GetFreeSpace(), 0);
  std::string file = "// C  keywords\r\n\r\nwhile\r\n";  // a duplicate, skipped silently
  for (int i = 0; i < 60; ++i) file += "kw" + std::to_string(i) + "\r\n";
  ScopedTempDir dir;
  dir.Write("c.kwd", file);
  AnswerFileDialogWith(dir.File("c.kwd"));
  MessageBoxCapture boxes(IDOK);
  OnPage(kPropCommonKeywordPage, [](HWND page) { dt::Click(page, 1171); });
  // Set 0 already held 2 of its 50 places, so 48 more fit: kw0 to kw47, putting kw47 at index 49,
  // while kw48 onward are dropped with a single message.
  EXPECT_EQ(copy().GetKeywordCount(0), 50);
  EXPECT_STREQ(copy().GetKeyword(0, 49), "kw47");
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "キーワードの数が上限に達したため、いくつかのキーワードを追加できませんでした。"_sj);
  // The import remembers the file's folder, with a trailing slash.
  EXPECT_EQ(std::string(record->szIMPORTFOLDER), dir.path().string() + "/");
}

TEST_F(PropCommonKeywordTest, ExportSortsTheSetAndSaysSo) {
  ScopedTempDir dir;
  const std::string path = dir.File("c.kwd");
  AnswerFileDialogWith(path);
  // Every message box is answered yes; the written file and the copy both come out sorted, and the
  // last message names the exported path.
  MessageBoxCapture boxes(IDYES);
  OnPage(kPropCommonKeywordPage, [](HWND page) { dt::Click(page, 1173); });
  const std::vector<std::string> sorted{"for", "while"};
  EXPECT_EQ(ReadKeywordFile(dir.Read("c.kwd")).keywords, sorted);
  EXPECT_STREQ(copy().GetKeyword(0, 0), "for") << "the copy is sorted too";
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests.back().text, "ファイルへエクスポートしました。\n\n"_sj + path);
}

TEST_F(PropCommonKeywordTest, AFailedExportSaysSoAndNotThatItExported) {
  ScopedTempDir dir;
  dir.Write("c.kwd", "old");
  const std::string path = dir.File("c.kwd");
  ::chmod(path.c_str(), 0444);
  AnswerFileDialogWith(path);
  MessageBoxCapture boxes(IDYES);
  OnPage(kPropCommonKeywordPage, [](HWND page) { dt::Click(page, 1173); });
  EXPECT_EQ(dir.Read("c.kwd"), "old");
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests.back().text, "ファイルを開けませんでした。\n\n"_sj + path);
  for (const auto& box : boxes.requests)
    EXPECT_EQ(box.text.find("ファイルへエクスポートしました。"_sj), std::string::npos);
}

}  // namespace
