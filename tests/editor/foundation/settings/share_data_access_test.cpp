/*
 * Tests the in-process side of CShareData against a record the test owns. The fixture fills a
 * fresh SharedSettings with InitDefaults and attaches it, so each test starts from the defaults
 * and then writes record fields directly to steer the accessor under test. Results come back
 * through plain returns, caller buffers or the record itself, and a few tests check the record
 * after a call as well as the answer. The last test attaches a record without defaults to check
 * that the exchange-line write stays inside its field.
 */
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "env_scope.h"
#include "platform/text/sjis_literal.h"
#include "scoped_named_objects.h"

namespace {

using namespace std::string_literals;

class ShareDataAccess : public ::testing::Test {
 protected:
  // The defaults go in before Attach so the attached object never sees a half-filled record; share
  // is declared last, so it is destroyed before the record and names it was given.
  void SetUp() override {
    record = std::make_unique<SharedSettings>();
    CShareData::InitDefaults(*record);
    share.Attach(record.get(), names.c_str());
  }
  const ScopedNamedObjects names{"CShareData-test-access"};
  std::unique_ptr<SharedSettings> record;
  CShareData share;
};

TEST_F(ShareDataAccess, InstanceFollowsTheLatestAndIsClearedWithIt) {
  // The fixture's own Attach has made share the instance.
  EXPECT_EQ(CShareData::GetInstance(), &share);
  {
    CShareData second;
    second.Attach(record.get());
    EXPECT_EQ(CShareData::GetInstance(), &second);
  }
  // When the later holder is destroyed the instance becomes null; it does not fall back to share.
  EXPECT_EQ(CShareData::GetInstance(), nullptr);
}

TEST_F(ShareDataAccess, ReturnRingKeepsTheLastHundred) {
  // Pushes 101 points with caret X 0 to 100. The ring holds 100, so point 0 is dropped, and pops
  // come back newest first, 100 down to 1, before the ring is empty.
  for (int i = 0; i < 101; ++i) share.PushReturnPoint({static_cast<uint32_t>(i), i, i});
  TagJumpReturnPoint p{};
  for (int i = 100; i >= 1; --i) {
    ASSERT_TRUE(share.PopReturnPoint(&p));
    EXPECT_EQ(p.nCaretX, i);
  }
  EXPECT_FALSE(share.PopReturnPoint(&p));
  record->nReturnPointCount = 9999;  // from another process; clamped, never walked past the ring
  // A negative top must be brought back inside the ring too, so the pop still answers.
  record->nReturnPointTop = -40;
  EXPECT_TRUE(share.PopReturnPoint(&p));
}

TEST_F(ShareDataAccess, TypesByExtension) {
  // Extension matching ignores case, so "CPP" finds type 2.
  EXPECT_EQ(share.GetTypeByExtension("CPP"), 2);
  EXPECT_EQ(share.GetTypeByExtension("log"), 1);  // listed by types 1 and 11: the first wins
  EXPECT_EQ(share.GetTypeByExtension("xyz"), 0);
  // A type's list may separate extensions with commas, spaces or semicolons: "q, r;s" gives q, r
  // and s.
  std::strcpy(record->TypeList[17].szTypeExts, "q, r;s");
  EXPECT_EQ(share.GetTypeByExtension("r"), 17);
  EXPECT_EQ(share.GetTypeByExtension("s"), 17);
  // The path's extension is looked up the same way; no extension, or an empty path, gives type 0.
  EXPECT_EQ(share.GetTypeByPath("/src/a.Java"), 6);
  EXPECT_EQ(share.GetTypeByPath("/src/Makefile"), 0);
  EXPECT_EQ(share.GetTypeByPath(""), 0);
}

TEST_F(ShareDataAccess, HelpFilesPreferTheTypes) {
  EXPECT_FALSE(share.IsExtHelpSet(3));
  std::strcpy(record->TypeList[3].szExtHtmlHelp, "/h/t.chm");
  record->TypeList[3].bHtmlHelpIsSingle = 0;
  EXPECT_TRUE(share.IsExtHtmlHelpSet(3));
  EXPECT_STREQ(share.GetExtHtmlHelpPath(3), "/h/t.chm");
  // A type with no help file gives an empty string rather than null.
  EXPECT_STREQ(share.GetExtHtmlHelpPath(25), "");
  EXPECT_FALSE(share.IsHtmlHelpSingle(3));
  // Clearing the flag on type 3 leaves type 4's default set.
  EXPECT_TRUE(share.IsHtmlHelpSingle(4));
}

TEST_F(ShareDataAccess, DateAndTimePictures) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 3;
  t.wDay = 7;
  // The weekday is set by hand and is not derived from the date; dddd and ddd print it.
  t.wDayOfWeek = 6;
  t.wHour = 15;
  t.wMinute = 4;
  t.wSecond = 9;
  char out[100];
  struct Case {
    int type;
    const char* picture;
    std::string expected;
  } const dates[] = {
      {0, nullptr, "2026年3月7日"_sj},
      {1, "yyyy'年'M'月'd'日('dddd')'"_sj, "2026年3月7日(土曜日)"_sj},
      {1, "yy/MM/dd ddd", "26/03/07 "s + "土"_sj},
      {1, "'it''s' d", "it's 7"},
  };
  // Type 0 ignores the picture and uses the long default form. In a picture, quoted text is
  // literal, '' gives one quote, M and d are unpadded, MM and dd take two digits, and yy gives 26.
  for (const Case& c : dates) EXPECT_EQ(CShareData::FormatDateWith(t, out, sizeof out, c.type, c.picture), c.expected);
  struct Case times[] = {
      {0, nullptr, "15:04:09"},
      {1, "tthh'時'mm'分'ss'秒'"_sj, "午後03時04分09秒"_sj},
      {1, "h:m:s tt", "3:4:9 "s + "午後"_sj},
  };
  // tt prints the afternoon marker and hh is twelve-hour padded, so 15 becomes 03; h, m and s are
  // unpadded.
  for (const Case& c : times) EXPECT_EQ(CShareData::FormatTimeWith(t, out, sizeof out, c.type, c.picture), c.expected);
  // The defaults (type 0) give the long forms; a short buffer is cut on a whole character.
  EXPECT_EQ(std::string(share.FormatDate(t, out, sizeof out)), "2026年3月7日"_sj);
  // Seven bytes hold "2026" plus the two-byte 年 and the terminator, so the next character is left
  // out.
  EXPECT_EQ(std::string(share.FormatDate(t, out, 7)), "2026年"_sj);
}

TEST_F(ShareDataAccess, MacroFilePaths) {
  const std::string exe = CShareData::ExecutableFolder();
  std::strcpy(record->szMACROFOLDER, "macro");
  char path[kMaxPath];
  const std::string expected = exe + "macro/RecKey.mac";
  // Slot -1 names RecKey.mac in the macro folder. A relative folder is put after the executable
  // folder, and the answer is the length of the path.
  EXPECT_EQ(share.GetMacroFilePath(-1, path, sizeof path), static_cast<int>(expected.size()));
  EXPECT_EQ(path, expected);
  // The missing trailing "/" is added to the record itself, not only to the answer.
  EXPECT_STREQ(record->szMACROFOLDER, "macro/");
  // With no buffer, or one too small, the answer is the needed length made negative.
  EXPECT_EQ(share.GetMacroFilePath(-1, nullptr, 0), -static_cast<int>(expected.size()));
  EXPECT_EQ(share.GetMacroFilePath(-1, path, 5), -static_cast<int>(expected.size()));
  // An empty slot gives 0; an absolute file is used as it stands, 9 characters.
  EXPECT_EQ(share.GetMacroFilePath(3, path, sizeof path), 0);
  std::strcpy(record->MacroSlots[3].File, "/abs/m.js");
  EXPECT_EQ(share.GetMacroFilePath(3, path, sizeof path), 9);
  EXPECT_STREQ(path, "/abs/m.js");
  EXPECT_FALSE(share.IsMacroReloadOnExecute(3));
  record->MacroSlots[3].ReloadWhenExecute = 1;
  EXPECT_TRUE(share.IsMacroReloadOnExecute(3));
  // A folder filling its whole slot gets no "/" beyond it.
  std::memset(record->szMACROFOLDER, 'f', kMaxPath);
  // The leading "/" makes the folder absolute, so no executable folder goes in front.
  record->szMACROFOLDER[0] = '/';
  EXPECT_LT(share.GetMacroFilePath(-1, path, sizeof path), 0);
}

TEST_F(ShareDataAccess, SpecialFoldersAndNicknames) {
  char out[kMaxPath];
  // "%%" writes one "%"; an unknown name, or a lone "%", is copied as written, and both still
  // succeed.
  EXPECT_TRUE(ExpandSpecialFolder("a%%TEMP%%b", out, sizeof out));
  EXPECT_STREQ(out, "a%TEMP%b");
  EXPECT_TRUE(ExpandSpecialFolder("%NoSuchFolderName%/x", out, sizeof out));
  EXPECT_STREQ(out, "%NoSuchFolderName%/x");
  EXPECT_TRUE(ExpandSpecialFolder("50%", out, sizeof out));
  EXPECT_STREQ(out, "50%");
  const EnvScope temp("TMPDIR", "/tmp/tovara-tmp/");
  // Names match without regard to case, and %temp% reads TMPDIR.
  EXPECT_TRUE(ExpandSpecialFolder("%temp%/f", out, sizeof out));
  EXPECT_STREQ(out, "/tmp/tovara-tmp/f");
  // The host spells it in UTF-8.
  const EnvScope desktop("XDG_DESKTOP_DIR", reinterpret_cast<const char*>(u8"/home/u/デスク"));
  EXPECT_TRUE(ExpandSpecialFolder("%DeskTop%/a", out, sizeof out));
  // The UTF-8 value comes back as SJIS bytes.
  EXPECT_EQ(std::string(out), "/home/u/デスク/a"_sj);
  EXPECT_TRUE(ExpandSpecialFolder("%TOVARA%/x", out, sizeof out));
  EXPECT_EQ(out, CShareData::ExecutableFolder() + "x");
  char small[6];
  // A result that does not fit gives false but leaves the buffer cut to 5 characters and
  // terminated.
  EXPECT_FALSE(ExpandSpecialFolder("%temp%", small, sizeof small));
  EXPECT_EQ(std::strlen(small), 5u);
  const std::string longName = "%" + std::string(300, 'n') + "%";
  EXPECT_FALSE(ExpandSpecialFolder(longName.c_str(), out, sizeof out));

  char shown[kMaxPath];
  // Both nickname calls rely on the TMPDIR and XDG_DESKTOP_DIR scopes above still being set.
  share.ApplyFileNameNicknames("/home/u/デスク/memo.txt"_sj, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), "デスクトップ/memo.txt"_sj);
  share.ApplyFileNameNicknames("/tmp/tovara-tmp/a", shown, sizeof shown);
  EXPECT_STREQ(shown, "TEMP/a");
}

TEST(ReplaceSubstringICase, StaysInsideTheBufferAndKeepsCharactersWhole) {
  char out[10];
  ReplaceSubstringICase("aXbxc", out, sizeof out, "x", "--");
  EXPECT_STREQ(out, "a--b--c");
  // Eighteen characters would result, and nine fit: three whole "abc".
  ReplaceSubstringICase("xxxxxx", out, sizeof out, "x", "abc");
  EXPECT_STREQ(out, "abcabcabc");
  // The last character takes two bytes, so the 10-byte buffer would need 11; it is dropped rather
  // than split.
  ReplaceSubstringICase("12345678漢"_sj, out, sizeof out, "z", "");
  EXPECT_STREQ(out, "12345678");  // the last character would not fit whole
  // A one-byte buffer holds only the terminator.
  ReplaceSubstringICase("abc", out, 1, "a", "b");
  EXPECT_STREQ(out, "");
}

}  // namespace

namespace {

TEST(ShareDataExchange, LineAnswerStaysInsideTheExchangeText) {
  auto record = std::make_unique<SharedSettings>();
  CShareData share;
  share.Attach(record.get());
  const std::string line(40000, 'L');
  record->ExchangeFileInfo.nViewTopLine = 77;  // the field after the exchange text
  // The answer is the length asked for, even though only kExchangeTextSize bytes are stored.
  EXPECT_EQ(share.SetExchangeLine(line.data(), static_cast<int>(line.size())), 40000);
  EXPECT_EQ(record->szExchangeText[kExchangeTextSize - 1], 'L');
  EXPECT_EQ(record->ExchangeFileInfo.nViewTopLine, 77);
  EXPECT_EQ(share.SetExchangeLine("ab", 2), 2);
  // Only the given bytes are written and no terminator follows them, so the third byte is still
  // the old 'L'.
  EXPECT_EQ(std::string(record->szExchangeText, 3), "abL");
  // A null text writes nothing and gives 0.
  EXPECT_EQ(share.SetExchangeLine(nullptr, 5), 0);
}

}  // namespace
