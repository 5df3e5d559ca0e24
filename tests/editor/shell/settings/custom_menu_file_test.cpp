/*
 * Checks the custom-menu file. WriteCustomMenuFile lays the menus' names, item counts, item
 * commands and access keys out as fixed blocks after an identification, and ReadCustomMenuFile
 * takes them back or returns no value when the bytes break the form. The offsets follow from the
 * layout: 46 identification bytes, then 25 names of 33 bytes from byte 46, 25 four-byte counts
 * from byte 871, 25 × 48 four-byte commands from byte 971, and 25 × 48 key bytes from byte 5771.
 */
#include "editor/shell/settings/custom_menu_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text/sjis_literal.h"

namespace {

// Menu 1 is filled to kCustomMenuItems so every item slot of one menu reaches the file, and menu
// 0's third item keeps a negative command.
CustomMenuFileData Sample() {
  CustomMenuFileData data;
  std::strcpy(data.szCMN[0], "右クリックメニュー"_sj);
  std::strcpy(data.szCMN[24], "last");
  data.nCMIN[0] = 3;
  data.nCMIN[1] = kCustomMenuItems;
  for (int i = 0; i < kCustomMenuItems; ++i) {
    data.nCMIF[1][i] = 30000 + i;
    data.nCMIK[1][i] = static_cast<char>('A' + i % 26);
  }
  data.nCMIF[0][0] = 30210;
  data.nCMIF[0][2] = -7;  // kept as it is, whatever it names
  data.nCMIK[0][0] = 'U';
  return data;
}

TEST(CustomMenuFile, WrittenReadAndWrittenAgainGivesTheSameMenusAndBytes) {
  const std::string first = WriteCustomMenuFile(Sample());
  ASSERT_EQ(first.size(), kCustomMenuFileSize);
  EXPECT_EQ(first.substr(0, 46), std::string("テキストエディタ カスタムメニュー設定ファイル"_sj) + '\x1A');
  const std::optional<CustomMenuFileData> read = ReadCustomMenuFile(first);
  ASSERT_TRUE(read);
  const CustomMenuFileData sample = Sample();
  EXPECT_TRUE(*read == sample);
  EXPECT_EQ(WriteCustomMenuFile(*read), first);
}

TEST(CustomMenuFile, ItsLayoutIsLittleEndianInTheFourBlocks) {
  const std::string bytes = WriteCustomMenuFile(Sample());
  EXPECT_EQ(bytes.substr(46, 18), "右クリックメニュー"_sj);
  EXPECT_EQ(static_cast<unsigned char>(bytes[871 + 4]), 48u);  // menu 1's count
  EXPECT_EQ(static_cast<unsigned char>(bytes[971]), 30210 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[972]), 30210 >> 8);
  EXPECT_EQ(bytes[5771], 'U');
}

TEST(CustomMenuFile, AFileThatBreaksTheFormatIsRefused) {
  const std::string good = WriteCustomMenuFile(Sample());
  // Overwrites one menu's four-byte count, found at 871 + 4 × menu.
  auto withCount = [&](int menu, int32_t count) {
    std::string bytes = good;
    std::memcpy(bytes.data() + 871 + 4 * menu, &count, 4);
    return bytes;
  };
  std::string otherId = good;
  otherId[3] ^= 1;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a block short by one byte", good.substr(0, kCustomMenuFileSize - 1)},
      {"another identification", otherId},
      {"a count of 49", withCount(7, 49)},
      {"a negative count", withCount(0, -1)},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadCustomMenuFile(c.bytes)) << c.name;
  // A count of 0 is accepted, while 49, one past the 48 items a menu holds, is refused.
  EXPECT_TRUE(ReadCustomMenuFile(withCount(7, 0)));
  EXPECT_TRUE(ReadCustomMenuFile(good + "trailing bytes")) << "what follows the blocks is not read";
}

TEST(CustomMenuFile, ANameWithoutItsNulIsCutOnAWholeCharacter) {
  const std::string kanji16 = "一二三四五六七八九十百千万億兆京"_sj;
  ASSERT_EQ(kanji16.size(), 32u);
  const struct {
    const char* name;
    std::string stored;  // 33 bytes, no NUL
    std::string read;
  } cases[] = {
      {"whole at 32 bytes", kanji16 + "A", kanji16},
      {"a kanji across byte 32", "A" + kanji16, "A" + kanji16.substr(0, 30)},
  };
  for (const auto& c : cases) {
    std::string bytes = WriteCustomMenuFile(Sample());
    // Replaces menu 5's 33-byte name field with bytes that hold no NUL. The read keeps at most 32
    // bytes and never splits a double-byte character: after a leading "A" the 16th kanji would
    // take bytes 31 and 32, so only 31 bytes remain.
    bytes.replace(46 + 33 * 5, 33, c.stored);
    const std::optional<CustomMenuFileData> read = ReadCustomMenuFile(bytes);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(std::string(read->szCMN[5]), c.read) << c.name;
  }
}

}  // namespace
