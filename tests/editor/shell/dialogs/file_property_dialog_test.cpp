// The file properties: the document's lines, and the file's part on Linux (attributes from the
// mode bits and the name, the creation time only where recorded, the whole 64-bit size, the lock).
#include "editor/shell/dialogs/file_property_dialog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "editor/foundation/document/doc_fixture.h"
#include "platform/dialog/dialog_test.h"
#include "platform/system/file.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

// Line that closes the document part; an untitled document's text ends right after it, with no
// file part.
const std::string kSeparator = "--ファイル情報-----------------\r\n"_sj;

class FilePropertyTest : public DocFixture {
 protected:
  FilePropertyTest() : DocFixture("FileProperty-test") {}
  // Only the path is set; FilePropertyText then reads the file found at that path.
  void Open(const std::string& path) { doc->SetFilePath(path.c_str()); }
  // The line that starts with the label, without its line end; empty when there is none.
  static std::string Line(const std::string& text, const std::string& label) {
    // Searching for a line end followed by the label means the label must start a line after the
    // first; for "a\r\nX 1\r\nb" and "X", at is 1, end is 6 and the result is "X 1".
    const size_t at = text.find("\r\n" + label);
    if (at == std::string::npos) return {};
    // When no line end follows, end is npos and substr takes the rest of the text.
    const size_t end = text.find("\r\n", at + 2);
    return text.substr(at + 2, end - at - 2);
  }
  ScopedTempDir dir;
};

TEST_F(FilePropertyTest, AnUntitledDocumentEndsAtTheSeparator) {
  doc->m_bIsModified = true;
  doc->m_nCommandExecNum = 7;
  // Each value set here gives a line of the expected text; char code 4 is shown as UTF-8.
  doc->m_nCharCode = 4;
  const std::string text = FilePropertyText(*doc);
  const std::string expected = "ファイル名  \r\n設定のタイプ  "_sj + std::string(record->TypeList[0].szTypeName) +
                               "\r\n文字コード  UTF-8\r\n行数  0行\r\nレイアウト行数  0行\r\n変更されています。\r\n"
                               "\r\nコマンド実行回数    7回\r\n"_sj +
                               kSeparator;
  EXPECT_EQ(text, expected);
}

TEST_F(FilePropertyTest, AttributesFollowTheModeBitsAndTheName) {
  const struct {
    const char* name;
    const char* file;
    std::filesystem::perms mode;
    const char* attributes;
  } cases[] = {
      {"a plain file is normal", "a.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
       "ファイル属性  /ノーマル"_sj},
      {"no write bit is read-only", "b.txt", std::filesystem::perms::owner_read, "ファイル属性  /読み取り専用"_sj},
      {"a leading dot is hidden", ".c.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
       "ファイル属性  /隠し"_sj},
      {"hidden and read-only", ".d.txt", std::filesystem::perms::owner_read, "ファイル属性  /隠し/読み取り専用"_sj},
  };
  // Each case writes a one-byte file, sets its mode and reopens it: a missing owner write bit
  // gives read-only, and a leading dot gives hidden.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.file);
    dir.Write(c.file, "x");
    // The mode replaces the file's whole permission set, so owner_read alone removes the write
    // bit.
    std::filesystem::permissions(path, c.mode);
    Open(path);
    const std::string text = FilePropertyText(*doc);
    EXPECT_EQ(Line(text, "ファイル属性"_sj), c.attributes);
    EXPECT_EQ(Line(text, "MS-DOS"), std::string("MS-DOSファイル名  "_sj) + c.file);
    EXPECT_EQ(Line(text, "ファイルサイズ"_sj), "ファイルサイズ  1 バイト"_sj);
    EXPECT_NE(text.find("あなたはこのファイルをロックしていません。\r\n"_sj), std::string::npos);
  }
}

// 5 GiB: the low 32 bits alone would say 1 GiB.
TEST_F(FilePropertyTest, ASparseFileOfFiveGigabytesShowsItsWholeSize) {
  const std::string path = dir.File("big.bin");
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Extending to 5 << 30 bytes, 5368709120, writes no data, so the file takes little disk space.
  ASSERT_EQ(::ftruncate(fd, int64_t{5} << 30), 0);
  ::close(fd);
  Open(path);
  EXPECT_EQ(Line(FilePropertyText(*doc), "ファイルサイズ"_sj), "ファイルサイズ  5368709120 バイト"_sj);
}

TEST_F(FilePropertyTest, TheCreationLineIsThereOnlyWhenTheFileSystemRecordsIt) {
  const std::string path = dir.File("t.txt");
  dir.Write("t.txt", "x");
  platform::FileInfo info;
  ASSERT_TRUE(platform::QueryFileInfo(path, info));
  Open(path);
  const std::string text = FilePropertyText(*doc);
  // The expectation follows what the platform reports, so the test passes whether or not the file
  // system keeps creation times.
  EXPECT_EQ(!Line(text, "作成日時"_sj).empty(), info.hasBirth);
  EXPECT_FALSE(Line(text, "更新日時"_sj).empty());
  EXPECT_FALSE(Line(text, "アクセス日"_sj).empty());
}

TEST_F(FilePropertyTest, TheLockLineNamesTheLockHeld) {
  const std::string path = dir.File("l.txt");
  dir.Write("l.txt", "x");
  Open(path);
  // The share mode is set before the lock is taken, since the lock line names the kind of lock
  // held.
  common().nFileShareMode = CEditDoc::kLockDenyWrite;
  doc->AcquireFileLock();
  ASSERT_TRUE(doc->HoldsFileLock());
  // The lock keeps out the editor's other windows only: the text claims nothing of other programs.
  const std::string text = FilePropertyText(*doc);
  EXPECT_NE(text.find("あなたはこのファイルを、このエディタの他のウィンドウからの上書き禁止モードでロックしています。\r\n"
                      "他のプログラムによる書き込みは、このロックでは防げません。\r\n"_sj),
            std::string::npos)
      << text;
  // No wording about other processes may appear anywhere in the text.
  EXPECT_EQ(text.find("他プロセス"_sj), std::string::npos);
  // Releases the lock taken above.
  doc->ReleaseFileLock();
}

TEST_F(FilePropertyTest, TheDialogShowsTheTextAndEndsWithZero) {
  dir.Write("v.txt", "x");
  Open(dir.File("v.txt"));
  std::string shown;
  ShownDialog hook([&](HWND d) {
    // The dialog must come from template 152 and show exactly FilePropertyText for the same
    // document.
    EXPECT_EQ(dt::TemplateOf(d), "152");
    shown = dt::Query(d, CFilePropertyDialog::kText)->text;
    dt::Click(d, IDOK);
  });
  CFilePropertyDialog dialog;
  // OK ends this dialog with 0.
  EXPECT_EQ(dialog.DoModal(nullptr, nullptr, doc.get()), 0);
  EXPECT_EQ(shown, FilePropertyText(*doc));
}

}  // namespace
