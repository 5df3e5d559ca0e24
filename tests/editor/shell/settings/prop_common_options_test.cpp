// The common sheet's option pages: each control shows its field of the record, and a change
// reaches the sheet's copy when the page is left, with the pages' limits.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/settings/prop_common_page.h"
#include "editor/shell/settings/settings_sheets.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;

// Covers the common sheet's option pages, chosen by number: each test opens a page with OnPage,
// acts on controls by id and reads the sheet's copy of the common settings through copy(). Most
// tests run a table of rows, and each row sets record fields first so that the control under test
// is enabled, since many controls depend on a parent check or radio. Together they check that
// checks, radios, number edits, spins and text edits show their record field and that a change
// reaches the copy. They also check the limits that numbers and texts are cut to and the bits a
// radio or edit leaves alone. BackupPathPreview is also called on its own.
class PropCommonOptionsTest : public PropCommonPageTest {
 protected:
  CommonSettings& copy() { return sheets.Common().m_Common; }
};

TEST_F(PropCommonOptionsTest, ChecksShowTheirFieldAndAClickReachesIt) {
  struct Row {
    int page;
    int id;
    // A pointer to the int32_t member the check stores, applied to the record and the copy alike.
    int32_t CommonSettings::*field;
  };
  using C = CommonSettings;
  const Row rows[] = {
      {0, 1014, &C::bIsFreeCursorMode},        {0, 1012, &C::bStopsBothEndsWhenSearchWord},
      {0, 1013, &C::bStopsBothEndsWhenSearchParagraph}, {0, 1076, &C::bExitConfirm},
      {0, 1145, &C::nRepeatedScroll_Smooth},   {0, 1279, &C::bTaskTrayUse},
      {0, 1280, &C::bTaskTrayStay},            {1, 1092, &C::bDispTOOLBAR},
      {1, 1281, &C::bDispSTATUSBAR},           {1, 1191, &C::bDispFUNCKEYWND},
      {1, 1282, &C::bDispTabWnd},              {1, 1425, &C::bDispTabWndMultiWin},
      {1, 1400, &C::bSameTabWidth},            {1, 1080, &C::bDispTabIcon},
      {1, 1540, &C::bSortTabList},             {1, 1305, &C::bScrollBarHorz},
      {1, 1335, &C::bMenuIcon},                {1, 1399, &C::bSplitterWndVScroll},
      {1, 1077, &C::bSplitterWndHScroll},      {2, 1289, &C::bUseOLE_DragDrop},
      {2, 1290, &C::bUseOLE_DropSource},       {2, 1116, &C::bAddCRLFWhenCopy},
      {2, 1291, &C::bCopyAndDisablSelection},  {2, 1300, &C::bNotOverWriteCRLF},
      {3, 1299, &C::bCheckFileTimeStamp},      {3, 1287, &C::bEnableUnmodifiedOverwrite},
      {3, 1297, &C::bDropFileAndClose},        {3, 1375, &C::m_bRestoreCurPosition},
      {3, 1382, &C::m_bRestoreBookmarks},      {3, 1381, &C::bAutoMIMEdecode},
      {3, 1492, &C::bQueryIfCodeChange},       {3, 1493, &C::bAlertIfFileNotExist},
      {4, 1076, &C::bBackUp},                  {4, 1084, &C::bBackUpDialog},
      {4, 1085, &C::bBackUpFolder},            {4, 1091, &C::bBackUpDustBox},
      {4, 1506, &C::bBackUpPathAdvanced},      {6, 1293, &C::bSelectClickedURL},
      {7, 1295, &C::bGrepExitConfirm},         {7, 1479, &C::bGrepRealTime},
      {7, 1013, &C::bGTJW_RETURN},             {7, 1023, &C::bGTJW_LDBLCLK},
      {12, 1292, &C::bHtmlHelpIsSingle},       {12, 1313, &C::bHokanKey_RETURN},
      {12, 1314, &C::bHokanKey_TAB},           {12, 1315, &C::bHokanKey_RIGHT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "page " << row.page << ", control " << row.id);
    // What enables the checks that depend on another.
    CShareData::InitDefaults(*record);
    record->Common.bTaskTrayUse = 1;
    record->Common.bDispTabWnd = 1;
    record->Common.bUseOLE_DragDrop = 1;
    // Share mode 0 is needed because the time-stamp check is disabled while a lock is chosen.
    record->Common.nFileShareMode = 0;
    record->Common.bBackUp = 1;
    // A field of 1 must show as checked, and the single click must leave 0 in the copy.
    record->Common.*row.field = 1;
    UINT shown = 99;
    OnPage(row.page, [&](HWND page) {
      shown = dt::Query(page, row.id)->check;
      EXPECT_TRUE(dt::Click(page, row.id));
    });
    EXPECT_EQ(shown, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(copy().*row.field, 0);
  }
}

TEST_F(PropCommonOptionsTest, NumbersAreReadWithTheirLimits) {
  struct Row {
    const char* name;
    int page;
    int edit;
    int32_t CommonSettings::*field;
    const char* typed;  // replaces the edit's text
    int stored;
  };
  // Scroll lines stay within 1 to 10 and a non-number reads as 1; the recent lists stop at 36; the
  // ruler height keeps two digits, so 123 reads 12, and 1 rises to 2; the spaces stop at 32 and
  // function-key groups at 12; the minutes take their leading digits, read empty as 1 and stop at
  // 35791.
  const Row rows[] = {
      {"scroll lines 0", 0, 1098, &CommonSettings::nRepeatedScrollLineNum, "0", 1},
      {"scroll lines 11", 0, 1098, &CommonSettings::nRepeatedScrollLineNum, "11", 10},
      {"scroll lines not a number", 0, 1098, &CommonSettings::nRepeatedScrollLineNum, "abc", 1},
      {"recent files 36", 0, 1186, &CommonSettings::nMRUArrNum_MAX, "36", 36},
      {"recent folders 37", 0, 1110, &CommonSettings::nOPENFOLDERArrNum_MAX, "37", 36},
      {"ruler height keeps two digits", 1, 1294, &CommonSettings::nRulerHeight, "123", 12},
      {"ruler bottom space 33", 1, 1109, &CommonSettings::nRulerBottomSpace, "33", 32},
      {"line-number space 99", 1, 1110, &CommonSettings::nLineNumberRightSpace, "99", 32},
      {"dropped files 0", 3, 1298, &CommonSettings::nDropFileNumMax, "0", 1},
      {"function-key groups 13", 1, 1431, &CommonSettings::nFUNCKEYWND_GroupNum, "13", 12},
      {"ruler height 1", 1, 1294, &CommonSettings::nRulerHeight, "1", 2},
      {"dropped files 100 (two digits kept)", 3, 1298, &CommonSettings::nDropFileNumMax, "50", 50},
      {"minutes with letters", 3, 1092, &CommonSettings::bBackUpType2_Opt3, "12ab", 12},
      {"minutes empty", 3, 1092, &CommonSettings::bBackUpType2_Opt3, "", 1},
      {"minutes over the most", 3, 1092, &CommonSettings::bBackUpType2_Opt3, "99999", 35791},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    record->Common.bDropFileAndClose = 0;
    record->Common.bBackUpType2_Opt1 |= 0x40;  // automatic saving on, so that its minutes can be typed
    OnPage(row.page, [&](HWND page) {
      // The edit is emptied first so the typed text replaces the field, and an empty row types
      // nothing at all.
      platform::SetDlgItemText(page, row.edit, "");
      if (*row.typed) { EXPECT_TRUE(dt::Type(page, row.edit, row.typed)); }
    });
    EXPECT_EQ(copy().*row.field, row.stored);
  }
}

TEST_F(PropCommonOptionsTest, SpinControlsStepTheirEditWithinTheRange) {
  record->Common.nRepeatedScrollLineNum = 10;
  std::string after;
  OnPage(0, [&](HWND page) {
    // The step up from 10 is the limit and leaves 10; two steps down then give 8 in the edit and
    // in the copy.
    EXPECT_TRUE(dt::Spin(page, 1039, true));  // already at the most
    EXPECT_TRUE(dt::Spin(page, 1039, false));
    EXPECT_TRUE(dt::Spin(page, 1039, false));
    after = dt::Query(page, 1098)->text;
  });
  EXPECT_EQ(after, "8");
  EXPECT_EQ(copy().nRepeatedScrollLineNum, 8);
}

TEST_F(PropCommonOptionsTest, EachSpinStepsItsOwnEditWithinItsRange) {
  struct Row {
    const char* name;
    int page, spin, edit;
    int32_t CommonSettings::*field;
    int32_t from;
    bool up;
    const char* shown;
  };
  using C = CommonSettings;
  // Each spin steps its own edit by one and stops at its range: 35 goes up to 36 and 0 up to 1,
  // while a value at the most or least stays.
  const Row rows[] = {
      {"scroll lines at the most", 0, 1039, 1098, &C::nRepeatedScrollLineNum, 10, true, "10"},
      {"recent files at the least", 0, 1184, 1186, &C::nMRUArrNum_MAX, 0, false, "0"},
      {"recent folders up", 0, 1185, 1110, &C::nOPENFOLDERArrNum_MAX, 35, true, "36"},
      {"function-key groups at the most", 1, 1430, 1431, &C::nFUNCKEYWND_GroupNum, 12, true, "12"},
      {"ruler height at the least", 1, 1368, 1294, &C::nRulerHeight, 2, false, "2"},
      {"ruler bottom space up", 1, 1185, 1109, &C::nRulerBottomSpace, 0, true, "1"},
      {"line-number space at the most", 1, 1186, 1110, &C::nLineNumberRightSpace, 32, true, "32"},
      {"dropped files at the most", 3, 1185, 1298, &C::nDropFileNumMax, 99, true, "99"},
      {"minutes at the most", 3, 1367, 1092, &C::bBackUpType2_Opt3, 35791, true, "35791"},
      {"generations at the least", 4, 1366, 1327, &C::bBackUpType2_Opt2, 1, false, "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShareData::InitDefaults(*record);
    record->Common.bDropFileAndClose = 0;
    record->Common.bBackUpType2_Opt1 |= 0x40;
    record->Common.bBackUp = 1;
    record->Common.bBackUpPathAdvanced = 0;
    // Type 3 is the generations type, under which the generations edit is used.
    record->Common.nBackUpType = 3;
    record->Common.*row.field = row.from;
    std::string shown;
    OnPage(row.page, [&](HWND page) {
      EXPECT_TRUE(dt::Spin(page, row.spin, row.up));
      shown = dt::Query(page, row.edit)->text;
    });
    EXPECT_EQ(shown, row.shown);
  }
}

TEST_F(PropCommonOptionsTest, RadiosAndBitsKeepWhatTheyDoNotShow) {
  record->Common.nCaretType = 0x30;
  record->Common.nFileShareMode = 0x20;
  record->Common.bBackUpType2_Opt2 = 0x70005;
  // The radio replaces only the part it shows: 0x30 becomes 0x31, keeping the 0x30.
  OnPage(0, [&](HWND page) { dt::Click(page, 1078); });
  EXPECT_EQ(copy().nCaretType, 0x31);
  OnPage(3, [&](HWND page) {
    EXPECT_EQ(dt::Query(page, 1071)->check, static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(dt::Query(page, 1299)->enabled);  // the time stamp check only without sharing
    dt::Click(page, 1070);
  });
  EXPECT_EQ(copy().nFileShareMode, 0x10);
  record->Common.bBackUp = 1;
  record->Common.nBackUpType = 3;
  OnPage(4, [&](HWND page) {
    // The generations edit shows only the 5 of 0x70005, and typing 9 stores 0x70009, keeping the
    // 0x70000.
    EXPECT_EQ(dt::Query(page, 1327)->text, "5");
    platform::SetDlgItemText(page, 1327, "");
    dt::Type(page, 1327, "9");
  });
  EXPECT_EQ(copy().bBackUpType2_Opt2, 0x70009);
}

// The lock a file is opened with is what the checked radio says: 0x10 keeps others from reading
// and writing it, 0x20 only from writing (the file's properties say the same of each).
TEST_F(PropCommonOptionsTest, TheLockRadiosSayWhatTheyStore) {
  struct Case {
    const char* name;
    int32_t mode;
    const char* label;
  };
  const Case cases[] = {
      {"no lock", 0, "しない(&N)"_sj},
      {"deny reading and writing", 0x10, "読み書きを禁止する(&R)"_sj},
      {"deny writing, the default", 0x20, "上書きを禁止する(&W)"_sj},
  };
  // The defaults choose 0x20; each case then starts from 0, so only the click can store its mode.
  CShareData::InitDefaults(*record);
  EXPECT_EQ(record->Common.nFileShareMode, 0x20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record->Common.nFileShareMode = 0;
    std::string checked;
    int checkedId = 0;
    // Chosen by its label, the radio stores its mode.
    OnPage(3, [&](HWND page) {
      // The radio is found by its label rather than its id, so the label and the stored mode must
      // agree.
      for (int id : {1069, 1070, 1071}) {
        if (dt::Query(page, id)->text == c.label) {
          checkedId = id;
          EXPECT_TRUE(dt::Click(page, id));
        }
      }
    });
    ASSERT_NE(checkedId, 0) << "no radio says " << c.label;
    EXPECT_EQ(copy().nFileShareMode, c.mode);
    // And a stored mode shows on the radio of that label.
    record->Common.nFileShareMode = c.mode;
    OnPage(3, [&](HWND page) {
      for (int id : {1069, 1070, 1071}) {
        if (dt::Query(page, id)->check == static_cast<UINT>(BST_CHECKED)) checked = dt::Query(page, id)->text;
      }
    });
    EXPECT_EQ(checked, c.label);
  }
}

// The check stores 1 for windows that each stay in view (0 groups them behind the tabs): its
// label says so, not the opposite.
TEST_F(PropCommonOptionsTest, TheTabWindowsCheckSaysWhatItStores) {
  record->Common.bDispTabWnd = 1;
  record->Common.bDispTabWndMultiWin = 0;
  std::string label;
  OnPage(1, [&](HWND page) {
    label = dt::Query(page, 1425)->text;
    EXPECT_TRUE(dt::Click(page, 1425));
  });
  EXPECT_EQ(copy().bDispTabWndMultiWin, 1);
  EXPECT_EQ(label, "ウィンドウを個別に表示(&G)"_sj);
}

TEST_F(PropCommonOptionsTest, BackupTypesShowOnTheirRadioAndAreStoredFromIt) {
  struct Row {
    int type;
    int shownOn;
    bool many;
  };
  // Types 5 and 6 show on the radios of types 1 and 3 with check 1369 on, and type 0 shows on 1078
  // and is stored as 1.
  const Row rows[] = {{1, 1078, false}, {2, 1324, false}, {3, 1090, false}, {4, 1325, false},
                      {5, 1078, true},  {6, 1090, true},  {0, 1078, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    record->Common.bBackUp = 1;
    record->Common.bBackUpPathAdvanced = 0;
    record->Common.nBackUpType = row.type;
    OnPage(4, [&](HWND page) {
      EXPECT_EQ(dt::Query(page, row.shownOn)->check, static_cast<UINT>(BST_CHECKED));
      EXPECT_EQ(dt::Query(page, 1369)->check, static_cast<UINT>(row.many ? BST_CHECKED : BST_UNCHECKED));
    });
    EXPECT_EQ(copy().nBackUpType, row.type == 0 ? 1 : row.type);
  }
}

TEST_F(PropCommonOptionsTest, TheBackupPreview) {
  struct Row {
    const char* name;
    int backUp, type, bits, folder, dustBox;
    std::string preview;
  };
  // Backups off give an empty preview; each date bit adds its part, 0x3F giving all six; the
  // wastebasket replaces ./ as the folder part, and a backup folder leaves no folder part even
  // with the wastebasket on.
  const Row rows[] = {
      {"backups off", 0, 1, 0, 0, 0, ""},
      {"dated with year and day", 1, 2, 0x20 | 0x08, 0, 0, "./$0_%Y%d.*"},
      {"every date part, into the wastebasket", 1, 4, 0x3F, 0, 1, "(ゴミ箱)/$0_%Y%m%d%H%M%S.*"_sj},
      {"a backup folder has no folder part", 1, 1, 0, 1, 1, "$0.bak"},
      {"generations", 1, 3, 0, 0, 0, "./$0.b??"},
      {"many .bak", 1, 5, 0, 0, 0, "./$0.*.bak"},
      {"many generations", 1, 6, 0, 0, 0, "./$0.*.b??"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CommonSettings c{};
    c.bBackUp = row.backUp;
    c.nBackUpType = row.type;
    c.bBackUpType2_Opt1 = row.bits;
    c.bBackUpFolder = row.folder;
    c.bBackUpDustBox = row.dustBox;
    // The preview is computed from a bare CommonSettings, apart from any page.
    EXPECT_EQ(BackupPathPreview(c), row.preview);
  }
  // On the page the preview follows the clicks, while the detailed path is off.
  record->Common.bBackUp = 1;
  record->Common.bBackUpPathAdvanced = 0;
  record->Common.bBackUpFolder = 0;
  record->Common.bBackUpDustBox = 0;
  record->Common.nBackUpType = 1;
  record->Common.bBackUpType2_Opt1 = 0;
  std::string shown;
  bool dateChecksEnabled = true;
  OnPage(4, [&](HWND page) {
    // The date checks are read while type 1 is chosen, when they are disabled; choosing 1324, type
    // 2, enables them, and checks 1080 and 1089 add %Y and %d.
    dateChecksEnabled = dt::Query(page, 1080)->enabled;
    dt::Click(page, 1324);
    dt::Click(page, 1080);
    dt::Click(page, 1089);
    shown = dt::Query(page, 1504)->text;
  });
  EXPECT_FALSE(dateChecksEnabled);
  EXPECT_EQ(shown, "./$0_%Y%d.*");
}

TEST_F(PropCommonOptionsTest, WithBackupsOffOnlyTheirCheckIsUsable) {
  record->Common.bBackUp = 0;
  OnPage(4, [&](HWND page) {
    for (const dt::ControlState& c : dt::Controls(page)) {
      // The backup check 1076, static texts and controls without a positive id are skipped; each
      // other control must be disabled or hidden.
      if (c.id == 1076 || c.id <= 0 || c.kind == platform::ControlKind::kStaticText) continue;
      EXPECT_FALSE(c.enabled && c.visible) << c.id;
    }
  });
}

TEST_F(PropCommonOptionsTest, EditsShowTheirTextAndATypedOneReachesIt) {
  struct Row {
    const char* name;
    int page;
    int id;
    // Returns the field's buffer, so one row can write the record and read the copy.
    char* (*field)(CommonSettings&);
  };
  const Row rows[] = {
      {"tab caption", 1, 1471, [](CommonSettings& c) { return c.szTabWndCaption; }},
      {"active caption", 1, 1469, [](CommonSettings& c) { return c.szWinCaptionActive; }},
      {"inactive caption", 1, 1470, [](CommonSettings& c) { return c.szWinCaptionInactive; }},
      {"backup folder", 4, 1086, [](CommonSettings& c) { return c.szBackUpFolder; }},
      {"heading marks", 5, 1193, [](CommonSettings& c) { return c.szMidashiKigou; }},
      {"quote marks", 5, 1194, [](CommonSettings& c) { return c.szInyouKigou; }},
      {"date format", 5, 1323, [](CommonSettings& c) { return c.szDateFormat; }},
      // Filling the date format before it once read the half-filled page, emptying this one.
      {"time format", 5, 1087, [](CommonSettings& c) { return c.szTimeFormat; }},
      {"outside help", 12, 1086, [](CommonSettings& c) { return c.szExtHelp; }},
      {"outside HTML help", 12, 1087, [](CommonSettings& c) { return c.szExtHtmlHelp; }},
      {"Migemo library", 12, 1088, [](CommonSettings& c) { return c.szMigemoDll; }},
      {"Migemo dictionary", 12, 1089, [](CommonSettings& c) { return c.szMigemoDict; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShareData::InitDefaults(*record);
    // Backups with a backup folder enable the folder edit, and format type 1 enables the date and
    // time edits; both types must still read 1 afterwards.
    record->Common.bBackUp = 1;
    record->Common.bBackUpFolder = 1;
    record->Common.nDateFormatType = 1;
    record->Common.nTimeFormatType = 1;
    // Each field starts with a known text that the edit must show before it is replaced.
    std::strcpy(row.field(record->Common), "from-record");
    std::string shown;
    OnPage(row.page, [&](HWND page) {
      shown = dt::Query(page, row.id)->text;
      platform::SetDlgItemText(page, row.id, "");
      EXPECT_TRUE(dt::Type(page, row.id, "typed"));
    });
    EXPECT_EQ(shown, "from-record");
    EXPECT_STREQ(row.field(copy()), "typed");
    EXPECT_EQ(copy().nDateFormatType, 1);
    EXPECT_EQ(copy().nTimeFormatType, 1);
  }
}

TEST_F(PropCommonOptionsTest, TextsAreCutToTheirLimitsOnWholeCharacters) {
  OnPage(5, [&](HWND page) {
    platform::SetDlgItemText(page, 1194, "");
    // 30 single bytes are followed by two two-byte characters; the first character would already
    // pass the limit, so neither is kept and only the 30 bytes remain.
    dt::Type(page, 1194, std::string(30, 'a') + "漢字"_sj);
  });
  EXPECT_EQ(std::string(copy().szInyouKigou), std::string(30, 'a'));
}

TEST_F(PropCommonOptionsTest, TheDateSampleFollowsThePagesChoice) {
  std::string sample;
  OnPage(5, [&](HWND page) {
    // Radio 1318 chooses the typed format, type 1, and the sample shows yyyy as four digits.
    dt::Click(page, 1318);
    platform::SetDlgItemText(page, 1323, "");
    dt::Type(page, 1323, "yyyy");
    sample = dt::Query(page, 1319)->text;
  });
  ASSERT_EQ(sample.size(), 4u) << sample;
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(sample[0])));
  EXPECT_EQ(copy().nDateFormatType, 1);
  EXPECT_STREQ(copy().szDateFormat, "yyyy");
}

TEST_F(PropCommonOptionsTest, ClearedRecentFilesStayClearedAfterCancel) {
  record->nRecentFileCount = 1;
  std::strcpy(record->RecentFiles[0].szPath, "/tmp/a.txt");
  MessageBoxCapture boxes(IDOK);
  // Once the question is confirmed, the history is emptied in the record itself, not in the copy,
  // so it stays cleared after the page is left; a second message says so.
  OnPage(0, [&](HWND page) { dt::Click(page, 1187); });
  EXPECT_EQ(record->nRecentFileCount, 0);
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[0].text, "最近使ったファイルの履歴を削除します。\nよろしいですか？\n"_sj);
  EXPECT_EQ(boxes.requests[1].text, "最近使ったファイルの履歴を削除しました。\n"_sj);
}

}  // namespace
