/*
 * Checks platform::ListFolder and platform::FolderIdentity against a scratch folder. ListFolder is
 * expected to fill its vector sorted by raw name bytes and to give a link the kind of its target;
 * a broken link and a FIFO both come back as kOther. On a missing folder it returns false and
 * leaves the vector empty. FolderIdentity reports the same device and inode for a link and its
 * target, and fails for a plain file.
 */
#include "platform/system/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "scoped_temp_dir.h"

namespace {

using platform::FolderEntry;
using Kind = FolderEntry::Kind;

TEST(ListFolder, ByteOrderKindsThroughLinksAndNoBlockingOnFifos) {
  ScopedTempDir dir;
  dir.Write("b.txt", "x");
  dir.Write("B.txt", "x");
  dir.Write("\xE6\xBC\xA2.txt", "x");  // a kanji name sorts after ASCII by its bytes
  std::filesystem::create_directories(dir.path() / "sub");
  std::filesystem::create_symlink("sub", dir.path() / "to_sub");
  std::filesystem::create_symlink("b.txt", dir.path() / "to_b");
  std::filesystem::create_symlink("missing", dir.path() / "broken");
  // The pipe has no writer, so a listing that opened it to classify it would hang here.
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);

  std::vector<FolderEntry> entries;
  ASSERT_TRUE(platform::ListFolder(dir.path().string(), entries));
  std::vector<std::pair<std::string, Kind>> got;
  for (const FolderEntry& e : entries) got.emplace_back(e.name, e.kind);
  // Byte order, not case-folded order: 'B' (0x42) sorts before 'b' (0x62), and "b.txt" sorts
  // before "broken" because '.' (0x2E) is below 'r' (0x72).
  const std::vector<std::pair<std::string, Kind>> expected = {
      {"B.txt", Kind::kFile},   {"b.txt", Kind::kFile},     {"broken", Kind::kOther},
      {"pipe", Kind::kOther},   {"sub", Kind::kFolder},     {"to_b", Kind::kFile},
      {"to_sub", Kind::kFolder}, {"\xE6\xBC\xA2.txt", Kind::kFile},
  };
  EXPECT_EQ(got, expected);
}

TEST(ListFolder, MissingFolderFails) {
  ScopedTempDir dir;
  // The vector starts with one entry, so the empty check below shows that a failed listing clears
  // its output.
  std::vector<FolderEntry> entries{FolderEntry{}};
  EXPECT_FALSE(platform::ListFolder((dir.path() / "none").string(), entries));
  EXPECT_TRUE(entries.empty());
}

TEST(FolderIdentity, LinkAndTargetAreTheSameFolder) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.path() / "sub");
  std::filesystem::create_symlink("sub", dir.path() / "link");
  dir.Write("file", "x");
  uint64_t d1 = 0, i1 = 0, d2 = 0, i2 = 0;
  ASSERT_TRUE(platform::FolderIdentity((dir.path() / "sub").string(), d1, i1));
  ASSERT_TRUE(platform::FolderIdentity((dir.path() / "link").string(), d2, i2));
  EXPECT_EQ(d1, d2);
  EXPECT_EQ(i1, i2);
  // A plain file gets false: only folders have an identity here.
  EXPECT_FALSE(platform::FolderIdentity(dir.File("file"), d1, i1));
}

}  // namespace
