/*
 * Checks the key-assignment file. WriteKeyFile writes a text form made of a first line, a Count
 * line and one KeyBind line for each of the 100 record slots. ReadKeyFile reads that form back,
 * and also the older fixed binary form, and returns no value when either is broken. Each KeyBind
 * line holds the key code in four hex digits, eight command fields and the key name; a command is
 * written as its macro name where one exists and as a number otherwise. Round trips must give the
 * same records and the same bytes.
 */
#include "editor/shell/settings/key_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/foundation/settings/share_data.h"

#include "editor/view/commands/command_table.h"
#include "platform/text/sjis_literal.h"

namespace {

// Commands stored as kUndo are written as the name Undo; the first test asserts it is above 0
// before relying on it.
const int kUndo = GetMacroFuncIdByName("Undo");

// 94 keys in use and the six slots beyond the count empty, as the defaults have them.
KeyFileData KeyFileSample() {
  KeyFileData data;
  data.nKeyAssignCount = 94;
  // Key codes cycle from 0x41 through 0x5A, and odd slots get double-byte names, so both kinds of
  // name cross the file.
  for (int i = 0; i < 94; ++i) {
    KeyAssignRecord& r = data.KeyAssigns[i];
    r.nKeyCode = static_cast<uint16_t>(0x41 + i % 26);
    std::snprintf(r.szKeyName, sizeof r.szKeyName, "%s%d", i % 2 ? "キー"_sj : "Key", i);
    r.nCommands[0] = kUndo;
    r.nCommands[3] = 12345;  // no command of that number: written as the number
    r.nCommands[7] = i;
  }
  return data;
}

// Rewrites each CRLF-ended line of bytes with lineEnd, to feed the reader other line ends.
std::string Lines(const std::string& bytes, const char* lineEnd) {
  std::string out;
  for (size_t at = 0; at < bytes.size();) {
    const size_t crlf = bytes.find("\r\n", at);
    out += bytes.substr(at, crlf - at) + lineEnd;
    at = crlf + 2;
  }
  return out;
}

void ExpectSame(const KeyFileData& a, const KeyFileData& b) {
  EXPECT_EQ(a.nKeyAssignCount, b.nKeyAssignCount);
  EXPECT_EQ(std::memcmp(a.KeyAssigns, b.KeyAssigns, sizeof a.KeyAssigns), 0);
}

TEST(KeyFile, ExportImportExportGivesTheSameRecordsAndBytesWithTheSlotsBeyondTheCount) {
  ASSERT_GT(kUndo, 0);
  const std::string first = WriteKeyFile(KeyFileSample());
  EXPECT_EQ(first.substr(0, first.find("KeyBind")), "// テキストエディタキー設定 Ver2\r\nCount=94\r\n"_sj);
  // Slot 1 shows the layout: key code 0x42 is written as 0042, kUndo as Undo, 12345 as a number,
  // and i = 1 appears in the eighth field. Slots 94 to 99, past Count, are still written, all zero
  // with an empty name.
  EXPECT_NE(first.find("KeyBind[001]=0042,Undo,0,0,12345,0,0,0,1,キー1\r\n"_sj), std::string::npos);
  EXPECT_NE(first.find("KeyBind[099]=0000,0,0,0,0,0,0,0,0,\r\n"), std::string::npos);
  const std::optional<KeyFileData> read = ReadKeyFile(first);
  ASSERT_TRUE(read);
  ExpectSame(*read, KeyFileSample());
  EXPECT_EQ(WriteKeyFile(*read), first);
}

TEST(KeyFile, TheDefaultKeysGoOutAndComeBackUnchanged) {
  auto record = std::make_unique<SharedSettings>();
  CShareData::InitDefaults(*record);
  KeyFileData keys;
  keys.nKeyAssignCount = record->nKeyAssignCount;
  std::memcpy(keys.KeyAssigns, record->KeyAssigns, sizeof keys.KeyAssigns);
  const std::string written = WriteKeyFile(keys);
  EXPECT_NE(written.find("Count=94\r\n"), std::string::npos);
  const std::optional<KeyFileData> read = ReadKeyFile(written);
  ASSERT_TRUE(read);
  ExpectSame(*read, keys);
  EXPECT_EQ(WriteKeyFile(*read), written);
}

TEST(KeyFile, TheReaderTakesCrLfOrCrAlone) {
  const std::string written = WriteKeyFile(KeyFileSample());
  for (const char* end : {"\n", "\r", "\r\n"}) {
    const std::optional<KeyFileData> read = ReadKeyFile(Lines(written, end));
    ASSERT_TRUE(read) << "line end " << int(end[0]);
    ExpectSame(*read, KeyFileSample());
  }
}

TEST(KeyFile, AFileThatBreaksTheTextFormIsRefused) {
  const std::string good = WriteKeyFile(KeyFileSample());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const std::string line98 = good.substr(good.find("KeyBind[098]"));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"99 record lines", good.substr(0, good.find("KeyBind[099]"))},
      {"a number out of order", replaced("KeyBind[050]", "KeyBind[051]")},
      {"a count of 101", replaced("Count=94", "Count=101")},
      {"a negative count", replaced("Count=94", "Count=-1")},
      {"another first line", replaced("Ver2", "Ver1")},
      {"a line without its eighth comma", replaced("KeyBind[099]=0000,0,0,0,0,0,0,0,0,", "KeyBind[099]=0000,0,0,0,0,0,0,0")},
      {"a line over 1023 bytes", replaced("KeyBind[097]=0000,0,0,0,0,0,0,0,0,", "KeyBind[097]=0000,0,0,0,0,0,0,0,0," + std::string(1000, 'k'))},
      {"an empty line between records", replaced("KeyBind[010]", "\r\nKeyBind[010]")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadKeyFile(c.bytes)) << c.name;
}

TEST(KeyFile, FieldsAreMacroNamesOrTheNumberTheyStartWith) {
  std::string bytes = WriteKeyFile(KeyFileSample());
  const std::string from = "KeyBind[000]=0041,Undo,0,0,12345,0,0,0,0,Key0";
  ASSERT_NE(bytes.find(from), std::string::npos);
  // A field reads as a macro name, matched with case and allowed the S_ prefix. Otherwise it reads
  // as the number it starts with, or 0 when it starts with none, so 12x reads 12 while abc, an
  // empty field and undo read 0.
  bytes.replace(bytes.find(from), from.size(), "KeyBind[000]=0041,S_Undo,123,abc,12x,-5,,undo,0,Key0");
  const std::optional<KeyFileData> read = ReadKeyFile(bytes);
  ASSERT_TRUE(read);
  const int32_t expected[8] = {kUndo, 123, 0, 12, -5, 0, 0, 0};  // case matters: "undo" is no name
  for (int m = 0; m < 8; ++m) EXPECT_EQ(read->KeyAssigns[0].nCommands[m], expected[m]) << m;
}

TEST(KeyFile, KeyNamesAreCutTo65BytesOnAWholeCharacter) {
  std::string kanji33;
  for (int i = 0; i < 33; ++i) kanji33 += "漢"_sj;
  const struct {
    const char* name;
    std::string written;
    std::string read;
  } cases[] = {
      {"66 bytes of kanji", kanji33, kanji33.substr(0, 64)},
      {"a kanji across byte 65", "A" + kanji33, "A" + kanji33.substr(0, 64)},
      {"ended at its first blank", "Page Up", "Page"},
  };
  for (const auto& c : cases) {
    std::string bytes = WriteKeyFile(KeyFileSample());
    const std::string from = ",Key2\r\n";
    // Replaces slot 2's name. 33 kanji take 66 bytes, and cutting at 65 would split the 33rd
    // kanji, so 64 bytes stay; after an "A", 65 bytes fit exactly.
    bytes.replace(bytes.find(from), from.size(), "," + c.written + "\r\n");
    const std::optional<KeyFileData> read = ReadKeyFile(bytes);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(std::string(read->KeyAssigns[2].szKeyName), c.read) << c.name;
  }
}

// The older fixed form: identification, a 16-bit count, the 100 records as the record lays them out.
std::string OldForm(int16_t count, const KeyFileData& data) {
  std::string bytes = std::string("テキストエディタ キー設定ファイル"_sj) + '\x1A';
  bytes.append(reinterpret_cast<const char*>(&count), 2);
  bytes.append(reinterpret_cast<const char*>(data.KeyAssigns), sizeof data.KeyAssigns);
  return bytes;
}

TEST(KeyFile, TheOlderFormIsReadOnlyWhole) {
  const std::string old = OldForm(94, KeyFileSample());
  // The file size must match kOldKeyFileSize exactly, since that size is what marks the older
  // form; counts up to 100 are accepted.
  ASSERT_EQ(old.size(), kOldKeyFileSize);
  const std::optional<KeyFileData> read = ReadKeyFile(old);
  ASSERT_TRUE(read);
  ExpectSame(*read, KeyFileSample());
  // Written in the text form, it reads back the same.
  const std::optional<KeyFileData> again = ReadKeyFile(WriteKeyFile(*read));
  ASSERT_TRUE(again);
  ExpectSame(*again, *read);

  EXPECT_FALSE(ReadKeyFile(old.substr(0, kOldKeyFileSize - 1))) << "short: read as text, which it is not";
  EXPECT_FALSE(ReadKeyFile(OldForm(101, KeyFileSample()))) << "a count over 100";
  EXPECT_FALSE(ReadKeyFile(OldForm(-1, KeyFileSample()))) << "a negative count";
  EXPECT_TRUE(ReadKeyFile(OldForm(100, KeyFileSample())));
}

TEST(KeyFile, AnOlderFormNameWithoutItsNulIsCutAndWhatFollowsItsNulIsDropped) {
  KeyFileData data = KeyFileSample();
  // Slot 4's name fills its whole field with no NUL and reads back cut to 65 bytes. Slot 5 has
  // bytes after its NUL, and the reader zeroes them, as byte 3 shows.
  std::memset(data.KeyAssigns[4].szKeyName, 'n', sizeof data.KeyAssigns[4].szKeyName);
  std::memcpy(data.KeyAssigns[5].szKeyName, "F5\0junk", 7);
  const std::optional<KeyFileData> read = ReadKeyFile(OldForm(94, data));
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->KeyAssigns[4].szKeyName), std::string(65, 'n'));
  EXPECT_EQ(read->KeyAssigns[5].szKeyName[3], '\0');
}

}  // namespace
