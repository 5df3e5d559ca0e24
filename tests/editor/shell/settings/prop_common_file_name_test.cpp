// The file-name page: the nicknames as rows, edited through two fields and read back when the page
// is left.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/shell/settings/list_view_rows.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;
// The file-name page's index in the common sheet. As the rows use them, its controls are: 1454 the
// list, 1455 the source edit, 1087 the replacement edit, 1446 top, 1447 up, 1448 down, 1449
// bottom, 1450 insert, 1451 append, 1452 replace and 1453 delete.
constexpr int kPropCommonFileNamePage = 14;
using Rows = std::vector<std::vector<std::string>>;

class PropCommonFileNameTest : public PropCommonPageTest {
 protected:
  void SetUp() override {
    PropCommonPageTest::SetUp();
    std::memset(record->szNicknameFrom, 0, sizeof record->szNicknameFrom);
    std::memset(record->szNicknameTo, 0, sizeof record->szNicknameTo);
    // The second pair has an empty source, so the page drops it and shows three rows, although
    // nNicknameCount says 4.
    const char* pairs[][2] = {{"/home/a/", "A:"}, {"", "skipped"}, {"/srv/b/", "B:"}, {"/opt/c/", "C:"}};
    for (int i = 0; i < 4; ++i) {
      std::strcpy(record->szNicknameFrom[i], pairs[i][0]);
      std::strcpy(record->szNicknameTo[i], pairs[i][1]);
    }
    record->nNicknameCount = 4;
  }
  // The sheet's rows as read back when the page was left, up to the sheet's own count.
  Rows Stored() {
    Rows rows;
    for (int i = 0; i < sheet().m_nTransformFileNameArrNum; ++i)
      rows.push_back({sheet().m_szTransformFileNameFrom[i], sheet().m_szTransformFileNameTo[i]});
    return rows;
  }
  // Both edits are emptied before typing so the typed text replaces what the selected row put
  // there.
  static void Fields(HWND page, const char* from, const char* to) {
    platform::SetDlgItemText(page, 1455, "");
    platform::SetDlgItemText(page, 1087, "");
    dt::Type(page, 1455, from);
    dt::Type(page, 1087, to);
  }
};

TEST_F(PropCommonFileNameTest, EachControlShowsTheRowsAndIsReadBack) {
  struct Row {
    const char* name;
    std::function<void(HWND)> act;
    Rows stored;
    int selected;  // the row selected when the user is done
  };
  const Rows start{{"/home/a/", "A:"}, {"/srv/b/", "B:"}, {"/opt/c/", "C:"}};
  // Each row opens the page afresh from the record, so every action starts from the three start
  // rows with row 0 selected.
  const Row rows[] = {
      {"the rows, the first selected and shown",
       [](HWND page) {
         EXPECT_EQ(dt::Query(page, 1454)->columns, (std::vector<std::string>{"置換前"_sj, "置換後"_sj}));
         EXPECT_EQ(dt::Query(page, 1455)->text, "/home/a/");
         EXPECT_EQ(dt::Query(page, 1087)->text, "A:");
       },
       start, 0},
      {"selecting shows the row", [](HWND page) {
         dt::Select(page, 1454, 2);
         EXPECT_EQ(dt::Query(page, 1455)->text, "/opt/c/");
       }, start, 2},
      {"to the bottom", [](HWND page) { dt::Click(page, 1449); },
       {{"/srv/b/", "B:"}, {"/opt/c/", "C:"}, {"/home/a/", "A:"}}, 2},
      {"the first row up does nothing", [](HWND page) { dt::Click(page, 1447); }, start, 0},
      {"down", [](HWND page) { dt::Click(page, 1448); },
       {{"/srv/b/", "B:"}, {"/home/a/", "A:"}, {"/opt/c/", "C:"}}, 1},
      {"to the top", [](HWND page) {
         dt::Select(page, 1454, 2);
         dt::Click(page, 1446);
       }, {{"/opt/c/", "C:"}, {"/home/a/", "A:"}, {"/srv/b/", "B:"}}, 0},
      {"insert before the selected row", [](HWND page) {
         dt::Select(page, 1454, 1);
         Fields(page, "/x/", "X:");
         dt::Click(page, 1450);
       }, {{"/home/a/", "A:"}, {"/x/", "X:"}, {"/srv/b/", "B:"}, {"/opt/c/", "C:"}}, 1},
      {"append", [](HWND page) {
         Fields(page, "/x/", "X:");
         dt::Click(page, 1451);
       }, {{"/home/a/", "A:"}, {"/srv/b/", "B:"}, {"/opt/c/", "C:"}, {"/x/", "X:"}}, 3},
      {"an empty source is not stored", [](HWND page) {
         // Append and replace both refuse an empty source, so the rows and the selection stay as
         // they were.
         Fields(page, "", "X:");
         dt::Click(page, 1451);
         dt::Click(page, 1452);
       }, start, 0},
      {"replace", [](HWND page) {
         dt::Select(page, 1454, 1);
         Fields(page, "/y/", "");
         dt::Click(page, 1452);
       }, {{"/home/a/", "A:"}, {"/y/", ""}, {"/opt/c/", "C:"}}, 1},
      {"delete selects the row that takes the deleted one's place", [](HWND page) {
         dt::Select(page, 1454, 1);
         dt::Click(page, 1453);
         EXPECT_EQ(dt::Query(page, 1455)->text, "/opt/c/");
       }, {{"/home/a/", "A:"}, {"/opt/c/", "C:"}}, 1},
      {"after the last row none takes its place: nothing selected, the edits emptied", [](HWND page) {
         dt::Select(page, 1454, 2);
         dt::Click(page, 1453);
         EXPECT_EQ(dt::Query(page, 1455)->text, "");
         EXPECT_EQ(dt::Query(page, 1087)->text, "");
       }, {{"/home/a/", "A:"}, {"/srv/b/", "B:"}}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // -2 is no selection the list reports, so it tells a page that never ran apart from -1, which
    // means no row is selected.
    int selected = -2;
    OnPage(kPropCommonFileNamePage, [&](HWND page) {
      row.act(page);
      selected = dt::Query(page, 1454)->selection;
    });
    EXPECT_EQ(Stored(), row.stored);
    EXPECT_EQ(selected, row.selected);
    // The entry past the last row must be empty, so a moved or deleted row leaves no stale copy
    // behind.
    EXPECT_STREQ(sheet().m_szTransformFileNameFrom[row.stored.size()], "") << "the rest emptied";
  }
  EXPECT_EQ(record->nNicknameCount, 4) << "cancel leaves the record";
}

TEST_F(PropCommonFileNameTest, TheSixteenthNicknameIsTheLast) {
  // Fifteen nicknames leave room for one more. The sixteenth append is stored, then the
  // seventeenth append and the insert are each refused with an error box; 0xF0 masks the icon bits
  // of the box flags.
  record->nNicknameCount = 15;
  for (int i = 0; i < 15; ++i) std::snprintf(record->szNicknameFrom[i], kMaxPath, "/n%d/", i);
  MessageBoxCapture boxes(IDOK);
  OnPage(kPropCommonFileNamePage, [](HWND page) {
    Fields(page, "/sixteen/", "16");
    dt::Click(page, 1451);
    Fields(page, "/seventeen/", "17");
    dt::Click(page, 1451);
    dt::Click(page, 1450);
  });
  EXPECT_EQ(sheet().m_nTransformFileNameArrNum, 16);
  EXPECT_STREQ(sheet().m_szTransformFileNameFrom[15], "/sixteen/");
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[0].text, "これ以上登録できません。"_sj);
  EXPECT_EQ(boxes.requests[0].flags & 0xF0u, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(PropCommonFileNameTest, ATextThatFillsItsFieldWithoutANulStaysInItsRow) {
  // Row 0's source fills all kMaxPath bytes with no NUL, and row 1 follows it in memory. The list
  // must show exactly kMaxPath letters and not run into /b/.
  std::memset(record->szNicknameFrom[0], 'a', kMaxPath);
  std::strcpy(record->szNicknameFrom[1], "/b/");  // what a text without its end would run into
  std::string shown;
  OnPage(kPropCommonFileNamePage, [&](HWND page) { shown = ListText(platform::GetDlgItem(page, 1454), 0, 0); });
  EXPECT_EQ(shown, std::string(kMaxPath, 'a'));
}

}  // namespace
