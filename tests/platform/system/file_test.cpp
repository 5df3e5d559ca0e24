/*
 * Tests convert paths between the program's form (Shift-JIS bytes, with backslash or slash
 * separators) and the host's UTF-8 form, resolve existing levels without ASCII case, and use an
 * exact mode in which every byte is kept and names match only as spelled. ReadOnlyFile is checked
 * for ranged reads, for the stamp and mode bits it keeps from opening, and for moves. PathAllows
 * is checked against mode bits, AtomicFileWriter and WriteFileAtomically for changing a file only
 * at Commit, and CreateUniqueFile for new names. DynLib is checked for loading by exact path, by
 * installed name and from the executable's folder. Each test builds its files in a ScopedTempDir
 * and reaches them through Program, which turns a host path into the program form.
 */
#include "platform/system/file.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"
#include "read_only_folder.h"
#include "scoped_temp_dir.h"
#include "test_util.h"

namespace {

// Copies the characters into a byte vector, the form WriteFileAtomically takes here.
std::vector<unsigned char> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The program path of a file below a temporary folder.
std::string Program(const ScopedTempDir& folder, std::string_view relativeUtf8) {
  // When the conversion fails, the failure is recorded without stopping the test and the empty
  // string comes back, so later calls act on the wrong path and fail.
  std::string program;
  EXPECT_TRUE(platform::ProgramPathFromHost(folder.File(relativeUtf8), program));
  return program;
}

TEST(Path, HostAndProgramSpellings) {
  struct Case {
    const char* program;
    const char8_t* host;
  };
  // Each case is checked both ways: HostPath gives UTF-8 with "/" separators, and
  // ProgramPathFromHost must give back the same bytes, so a 0x5C byte inside a character is never
  // taken as a separator.
  const Case cases[] = {
      {"/g\\表\\a.png"_sj, u8"/g/表/a.png"},  // the trail byte of 表 is 0x5C
      {"cg\\ソフト\\b"_sj, u8"cg/ソフト/b"},
      {"/", u8"/"},
      {"a", u8"a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::HostPath(c.program), U8(c.host));
    std::string program;
    ASSERT_TRUE(platform::ProgramPathFromHost(U8(c.host), program));
    EXPECT_EQ(program, c.program);
  }
  // Outside such characters each backslash becomes a slash, even in a path that already uses
  // slashes.
  EXPECT_EQ(platform::HostPath("a/b\\c"), "a/b/c");
  std::string program = "unchanged";
  // A character the program form cannot hold makes the conversion fail and leaves the output
  // string as it was.
  EXPECT_FALSE(platform::ProgramPathFromHost(U8(u8"/g/\U0001F600"), program));
  EXPECT_EQ(program, "unchanged");
}

TEST(Path, MissingLevelsAreMatchedWithoutAsciiCase) {
  ScopedTempDir folder;
  folder.Write(U8(u8"Voice/表示/Ab01.OGG"), "v");
  struct Case {
    const char* relative;  // program form below the folder
    const char8_t* resolved;
  };
  const Case cases[] = {
      {"voice\\表示\\ab01.ogg"_sj, u8"Voice/表示/Ab01.OGG"}, {"VOICE/表示/AB01.ogg"_sj, u8"Voice/表示/Ab01.OGG"},
      {"voice\\表示\\new.ogg"_sj, u8"Voice/表示/new.ogg"},  // a new file goes beside the others
      {"voice\\none\\x.ogg", u8"Voice/none/x.ogg"},         // unmatched levels are kept
      {"Voice\\表示\\Ab01.OGG"_sj, u8"Voice/表示/Ab01.OGG"},
  };
  for (const Case& c : cases) {
    // Existing levels match while ignoring only ASCII case, so "voice" and "VOICE" both find
    // Voice; a level with no match keeps the caller's spelling, so "voice\none\x.ogg" becomes
    // Voice/none/x.ogg.
    EXPECT_EQ(platform::ResolveHostPath(Program(folder, "") + c.relative), folder.File(U8(c.resolved))) << c.relative;
  }
}

TEST(File, ReadsExactRanges) {
  ScopedTempDir folder;
  folder.Write("f.bin", "0123456789");
  platform::ReadOnlyFile file;
  // Without a mode, Open uses the game's lookup, so "F.BIN" finds f.bin; a missing name and a
  // folder both fail.
  EXPECT_FALSE(file.Open(Program(folder, "missing")));
  EXPECT_FALSE(file.Open(Program(folder, "")));  // a folder
  ASSERT_TRUE(file.Open(Program(folder, "F.BIN")));
  platform::FileStamp stamp;
  ASSERT_TRUE(file.Stamp(stamp));
  EXPECT_EQ(stamp.size, 10u);
  unsigned char out[4];
  // ReadAt fills the whole buffer or fails: from offset 6 the four bytes end exactly at size 10,
  // while from 7 they would need byte 10, which does not exist.
  ASSERT_TRUE(file.ReadAt(6, out));
  EXPECT_EQ(std::string(out, out + 4), "6789");
  EXPECT_FALSE(file.ReadAt(7, out));  // the file ends first
  EXPECT_TRUE(file.Close());
  // After Close the object reads nothing.
  EXPECT_FALSE(file.ReadAt(0, out));
}

// A caller that asks about the file right after opening it (grep, once per file) is told what the
// opening learnt: the same stamp, the mode bits as they were, and both go with a moved file.
TEST(File, KeepsWhatItsOpeningLearnt) {
  ScopedTempDir folder;
  folder.Write("f.bin", "0123456789");
  folder.Write("none.bin", "x");
  ASSERT_EQ(::chmod(folder.File("none.bin").c_str(), 0), 0);
  platform::ReadOnlyFile file;
  EXPECT_FALSE(file.HasReadBit());  // not open
  ASSERT_TRUE(file.Open(folder.File("f.bin"), platform::PathMode::kExact));
  platform::FileStamp stamp;
  ASSERT_TRUE(file.Stamp(stamp));
  // OpenedStamp is the stamp taken at opening, and it agrees with a fresh Stamp in size, inode and
  // time because nothing changed in between.
  EXPECT_EQ(file.OpenedStamp().size, 10u);
  EXPECT_EQ(file.OpenedStamp().inode, stamp.inode);
  EXPECT_EQ(file.OpenedStamp().modifiedNs, stamp.modifiedNs);
  EXPECT_TRUE(file.HasReadBit());
  // A move carries the stamp and the read bit over and leaves the source reporting no read bit,
  // like an object that was never opened.
  platform::ReadOnlyFile moved(std::move(file));
  EXPECT_EQ(moved.OpenedStamp().inode, stamp.inode);
  EXPECT_TRUE(moved.HasReadBit());
  EXPECT_FALSE(file.HasReadBit());
  platform::ReadOnlyFile unreadable;
  ASSERT_TRUE(unreadable.Open(folder.File("none.bin"), platform::PathMode::kExact));  // root opens it anyway
  // HasReadBit goes by the bits recorded at opening, so mode 0 reports false even though the open
  // itself succeeded.
  EXPECT_FALSE(unreadable.HasReadBit());
  EXPECT_EQ(unreadable.OpenedStamp().size, 1u);
  // Move assignment replaces what moved held with the unreadable file's stamp and bits, and Close
  // then clears the read bit.
  moved = std::move(unreadable);
  EXPECT_FALSE(moved.HasReadBit());
  EXPECT_EQ(moved.OpenedStamp().size, 1u);
  EXPECT_TRUE(moved.Close());
  EXPECT_FALSE(moved.HasReadBit());
}

TEST(File, ReadsWhatThereIsUpToTheEnd) {
  ScopedTempDir folder;
  folder.Write("f.bin", "0123456789");
  platform::ReadOnlyFile file;
  unsigned char out[4];
  // -1 is the answer for an object with nothing open, unlike 0, which means the offset is at or
  // past the end.
  EXPECT_EQ(file.ReadSome(0, out), -1);  // not open
  ASSERT_TRUE(file.Open(folder.File("f.bin"), platform::PathMode::kExact));
  // The sequential hint must not change what the reads return.
  file.AdviseSequential();
  EXPECT_EQ(file.ReadSome(0, out), 4);
  EXPECT_EQ(std::string(out, out + 4), "0123");
  // A read that meets the end returns the count it got: from offset 8 only bytes 8 and 9 exist, so
  // 2.
  EXPECT_EQ(file.ReadSome(8, out), 2);
  EXPECT_EQ(std::string(out, out + 2), "89");
  EXPECT_EQ(file.ReadSome(10, out), 0);
  EXPECT_EQ(file.ReadSome(100, out), 0);
}

// The mode bits answer even for root, which the system lets through anyway.
TEST(File, AccessGoesByTheModeBits) {
  ScopedTempDir folder;
  struct Case {
    const char* name;
    mode_t mode;
    bool read;
    bool write;
  };
  const Case cases[] = {
      {"rw", 0644, true, true}, {"ro", 0444, true, false}, {"wo", 0200, false, true}, {"none", 0, false, false},
      {"group read only", 0040, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(c.name, "x");
    ASSERT_EQ(::chmod(folder.File(c.name).c_str(), c.mode), 0);
    const std::string path = folder.File(c.name);  // ASCII: the exact path is the host's
    EXPECT_TRUE(platform::PathAllows(path, platform::PathMode::kExact, platform::Access::kExists));
    // Every case but the 0040 one is checked for any user, and that one only when the effective
    // user is root; there the answer must still come from the bits, so a group read bit counts as
    // read.
    if (::geteuid() == 0 || c.mode == 0644 || c.mode == 0444 || c.mode == 0200 || c.mode == 0) {
      EXPECT_EQ(platform::PathAllows(path, platform::PathMode::kExact, platform::Access::kRead), c.read);
      EXPECT_EQ(platform::PathAllows(path, platform::PathMode::kExact, platform::Access::kWrite), c.write);
    }
  }
  const std::string missing = folder.File("missing");
  for (auto access : {platform::Access::kExists, platform::Access::kRead, platform::Access::kWrite}) {
    // A missing path allows nothing, not even kExists.
    EXPECT_FALSE(platform::PathAllows(missing, platform::PathMode::kExact, access));
  }
}

// A folder may be searched when it may be listed and entered; a file never.
TEST(File, SearchNeedsAFolderWithReadAndExecuteBits) {
  ScopedTempDir folder;
  folder.Write("plain", "x");
  struct Case {
    const char* name;
    mode_t mode;
    bool search;
  };
  // 0644 can be listed but not entered and 0311 entered but not listed, so only 0755 passes.
  const Case cases[] = {
      {"open", 0755, true}, {"no execute", 0644, false}, {"no read", 0311, false}, {"none", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(platform::PathAllows(path, platform::PathMode::kExact, platform::Access::kSearch), c.search);
    ::chmod(path.c_str(), 0755);
  }
  // A plain file fails even though its read bits are set, and so does a missing path.
  EXPECT_FALSE(platform::PathAllows(folder.File("plain"), platform::PathMode::kExact, platform::Access::kSearch));
  EXPECT_FALSE(platform::PathAllows(folder.File("missing"), platform::PathMode::kExact, platform::Access::kSearch));
}

TEST(File, AtomicWritesReplaceInOneStep) {
  ScopedTempDir folder;
  folder.Write("keep.txt", "old");
  ::chmod(folder.File("keep.txt").c_str(), 0640);
  {
    platform::AtomicFileWriter writer(Program(folder, "keep.txt"));
    ASSERT_TRUE(writer.IsOpen());
    writer.Write(std::string_view("new "));
    // Writes go to a separate file until Commit, so the target still reads "old" halfway through.
    EXPECT_EQ(folder.Read("keep.txt"), "old");  // nothing changes before the commit
    writer.Write(std::string_view("text"));
    ASSERT_EQ(writer.Commit(), platform::WriteStatus::kOk);
  }
  EXPECT_EQ(folder.Read("keep.txt"), "new text");
  struct stat st;
  ASSERT_EQ(::stat(folder.File("keep.txt").c_str(), &st), 0);
  // The committed file keeps the old file's 0640 instead of taking default bits.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  {
    // A writer destroyed without Commit leaves the target as it was and leaves no temporary file
    // behind.
    platform::AtomicFileWriter abandoned(Program(folder, "keep.txt"));
    abandoned.Write(std::string_view("lost"));
  }
  EXPECT_EQ(folder.Read("keep.txt"), "new text");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"keep.txt"});  // no temporary file left
  // Through a link the file it points at is replaced and the link stays.
  std::filesystem::create_symlink(folder.File("keep.txt"), folder.File("link.txt"));
  // Writing through a link replaces the file it points at, and the link itself stays a link.
  ASSERT_EQ(platform::WriteFileAtomically(Program(folder, "link.txt"), Bytes("via link")), platform::WriteStatus::kOk);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.txt")));
  EXPECT_EQ(folder.Read("keep.txt"), "via link");
}

TEST(File, WritingIntoAReadOnlyFolderKeepsTheOldFile) {
  ScopedTempDir folder;
  folder.Write("ro/data.bin", "precious");
  {
    ReadOnlyFolderScope readOnly(folder.path().string(), folder.File("ro"));
    // If the folder stays writable for this process, the write would succeed and nothing could be
    // shown, so the test is skipped.
    if (!readOnly.effective()) GTEST_SKIP() << "this process can write into read-only folders";
    // The write fails before data.bin is touched, and removing the file fails as well.
    EXPECT_EQ(platform::WriteFileAtomically(Program(folder, "ro/data.bin"), Bytes("garbage")),
              platform::WriteStatus::kCannotCreate);
    EXPECT_FALSE(platform::RemoveFile(Program(folder, "ro/data.bin")));
  }
  EXPECT_EQ(folder.Read("ro/data.bin"), "precious");
  EXPECT_EQ(folder.List("ro"), std::vector<std::string>{"data.bin"});
}

// A file that grants nobody write permission was marked read-only on purpose; a missing folder
// is no place to write. Either way the old state stays and no temporary file is left.
TEST(File, AtomicWritesLeaveReadOnlyFilesAndMissingFoldersAlone) {
  ScopedTempDir folder;
  folder.Write("ro.txt", "old");
  ::chmod(folder.File("ro.txt").c_str(), 0444);
  // The folder itself is writable here; only the file's 0444 bits make the write fail.
  EXPECT_EQ(platform::WriteFileAtomically(Program(folder, "ro.txt"), Bytes("new")),
            platform::WriteStatus::kCannotCreate);
  EXPECT_EQ(folder.Read("ro.txt"), "old");
  // A missing parent folder gives the same status.
  EXPECT_EQ(platform::WriteFileAtomically(Program(folder, "no/such/file"), Bytes("x")),
            platform::WriteStatus::kCannotCreate);
  EXPECT_EQ(folder.List(), std::vector<std::string>{"ro.txt"});
}

TEST(File, UniqueFilesAreNewAndNamedWithTheirPrefix) {
  ScopedTempDir folder;
  std::string a, b;
  // Two calls with one prefix make two different new files, each named with the prefix and ending
  // in ".tmp".
  ASSERT_TRUE(platform::CreateUniqueFile(Program(folder, ""), "QIB", a));
  ASSERT_TRUE(platform::CreateUniqueFile(Program(folder, ""), "QIB", b));
  EXPECT_NE(a, b);
  EXPECT_EQ(folder.List().size(), 2u);
  for (const std::string& name : folder.List()) {
    EXPECT_TRUE(name.starts_with("QIB") && name.ends_with(".tmp")) << name;
  }
  std::string none;
  // A folder that does not exist gets no file.
  EXPECT_FALSE(platform::CreateUniqueFile(Program(folder, "missing"), "QIB", none));
}

}  // namespace

namespace {

TEST(ExactPath, SpellsEveryByteOrRefuses) {
  struct Case {
    const char* name;
    std::string_view path;
    bool ok;
    const char8_t* host;
  };
  const Case cases[] = {
      {"plain", "/a/b.txt", true, u8"/a/b.txt"},
      {"backslash stays a byte", "/a\\b", true, u8"/a\\b"},
      {"trail byte 5C", "/\x95\x5C/x", true, u8"/表/x"},
      {"half-width kana", "/\xB1", true, u8"/ｱ"},
      {"undecodable 0x80", "/a\x80", false, u8""},
      {"lead byte last", "/a\x82", false, u8""},
      {"unmapped pair", "/\x85\x40", false, u8""},
      {"NUL inside", std::string_view("/a\0b", 4), false, u8""},
      {"empty", "", false, u8""},
  };
  for (const Case& c : cases) {
    std::string host = "unchanged";
    // ExactHostPath converts every byte or fails as a whole: an incomplete or unmapped sequence,
    // an embedded NUL or an empty path fails, and on failure the output keeps its old value.
    EXPECT_EQ(platform::ExactHostPath(c.path, host), c.ok) << c.name;
    EXPECT_EQ(host, c.ok ? U8(c.host) : "unchanged") << c.name;
  }
  std::string path;
  // The backslash after 表 stays a literal byte, while 表 itself becomes two bytes whose second is
  // 0x5C.
  EXPECT_TRUE(platform::ExactPathFromHost(U8(u8"/g/表\\x"), path));
  EXPECT_EQ(path, "/g/\x95\x5C\\x");
  // Names that Shift-JIS spells but that would come back as other names are refused.
  EXPECT_FALSE(platform::ExactPathFromHost(U8(u8"/g/\u00A5"), path));
  EXPECT_FALSE(platform::ExactPathFromHost(U8(u8"/g/\u301C"), path));
  EXPECT_FALSE(platform::ExactPathFromHost(U8(u8"/g/\U0001F600"), path));
  // The game's spelling refuses them as before.
  EXPECT_FALSE(platform::ProgramPathFromHost(U8(u8"/g/\u00A5"), path));
  EXPECT_FALSE(platform::ProgramPathFromHost(U8(u8"/g/\u301C"), path));
}

TEST(ExactPath, OpensOnlyTheNamedFile) {
  ScopedTempDir folder;
  folder.Write("A.txt", "upper");
  folder.Write("a\\b", "backslash");
  std::string base;
  ASSERT_TRUE(platform::ExactPathFromHost(folder.File(""), base));
  platform::ReadOnlyFile file;
  // Exact mode is case-sensitive, so "a.txt" misses A.txt, while the default mode finds it.
  EXPECT_FALSE(file.Open(base + "a.txt", platform::PathMode::kExact));
  EXPECT_TRUE(file.Open(base + "a.txt"));  // the game's lookup still finds it
  // A backslash in an exact name is part of the file name, so this opens the file named a\b, whose
  // contents are 9 bytes.
  ASSERT_TRUE(file.Open(base + "a\\b", platform::PathMode::kExact));
  platform::FileStamp stamp;
  ASSERT_TRUE(file.Stamp(stamp));
  EXPECT_EQ(stamp.size, 9u);
  EXPECT_FALSE(file.Open(base, platform::PathMode::kExact));  // a folder

  platform::PathStatus status;
  // StatPath follows the same exact rules: the folder and A.txt are found, "a.txt" is not, and an
  // unconvertible byte fails.
  EXPECT_TRUE(platform::StatPath(base, platform::PathMode::kExact, status));
  EXPECT_TRUE(status.folder);
  EXPECT_TRUE(platform::StatPath(base + "A.txt", platform::PathMode::kExact, status));
  EXPECT_FALSE(status.folder);
  EXPECT_EQ(status.stamp.size, 5u);
  EXPECT_FALSE(platform::StatPath(base + "a.txt", platform::PathMode::kExact, status));
  EXPECT_FALSE(platform::StatPath(base + "x\x80", platform::PathMode::kExact, status));

  // A new file is written under its exact name, beside the differently cased one.
  {
    // In exact mode a name that differs only in case is a new file, so A.txt is left alone.
    platform::AtomicFileWriter writer(base + "a.txt", platform::PathMode::kExact);
    ASSERT_TRUE(writer.IsOpen());
    writer.Write(std::string_view("lower"));
    ASSERT_EQ(writer.Commit(), platform::WriteStatus::kOk);
  }
  EXPECT_EQ(folder.Read("A.txt"), "upper");
  EXPECT_EQ(folder.Read("a.txt"), "lower");
  // A name that cannot be converted leaves the writer closed, and Commit then reports
  // kCannotCreate.
  platform::AtomicFileWriter refused(base + "bad\x80", platform::PathMode::kExact);
  EXPECT_FALSE(refused.IsOpen());
  EXPECT_EQ(refused.Commit(), platform::WriteStatus::kCannotCreate);
}

TEST(ExactPath, ExecutableAndCurrentDirectory) {
  std::string exe;
  // The executable's path comes back absolute and without backslashes, and the current directory
  // ends with a slash, ready for a file name to be appended.
  ASSERT_TRUE(platform::ExactModuleFileName(exe));
  EXPECT_EQ(exe.front(), '/');
  EXPECT_EQ(exe.find('\\'), std::string::npos);
  std::string cwd;
  ASSERT_TRUE(platform::ExactCurrentDirectory(cwd));
  EXPECT_EQ(cwd.back(), '/');
}

}  // namespace

#include "platform/system/dynlib.h"

namespace {

TEST(ExactPath, LoadsLibrariesByTheirExactName) {
  const std::string libm = "/lib/x86_64-linux-gnu/libm.so.6";
  if (!std::filesystem::exists(libm)) GTEST_SKIP() << "no " << libm;
  // Exact mode loads only the full path as given: a change of case, a backslash as separator, a
  // bare name or an unconvertible byte each give null.
  EXPECT_NE(platform::DynLib::Open(libm, platform::PathMode::kExact), nullptr);
  EXPECT_EQ(platform::DynLib::Open("/lib/x86_64-linux-gnu/LIBM.so.6", platform::PathMode::kExact), nullptr);
  EXPECT_EQ(platform::DynLib::Open("/lib/x86_64-linux-gnu\\libm.so.6", platform::PathMode::kExact), nullptr);
  EXPECT_EQ(platform::DynLib::Open("libm.so.6", platform::PathMode::kExact), nullptr);  // not from the system path
  EXPECT_EQ(platform::DynLib::Open("/lib/\x80", platform::PathMode::kExact), nullptr);
}

TEST(InstalledLibrary, FoundByTheDynamicLinkerByItsFileNameOnly) {
  // OpenInstalled takes a bare file name for the dynamic linker to find; a path, a name with a NUL
  // inside or an empty name gives null.
  EXPECT_NE(platform::DynLib::OpenInstalled("libm.so.6"), nullptr);
  EXPECT_EQ(platform::DynLib::OpenInstalled("libno_such_library_here.so.1"), nullptr);
  EXPECT_EQ(platform::DynLib::OpenInstalled("/lib/x86_64-linux-gnu/libm.so.6"), nullptr);  // a path is not a name
  // The view is 11 bytes long, so the NUL and the "x" after it are part of the name.
  EXPECT_EQ(platform::DynLib::OpenInstalled(std::string_view("libm.so.6\0x", 11)), nullptr);
  EXPECT_EQ(platform::DynLib::OpenInstalled(""), nullptr);
}

TEST(LibraryBesideExecutable, FoundInTheExecutablesFolderByItsFileNameOnly) {
  std::string exe;
  ASSERT_TRUE(platform::ExactModuleFileName(exe));
  const std::filesystem::path folder = std::filesystem::path(exe).parent_path();
  std::string beside;
  // Any .so file in the executable's folder will do, and the last one listed is used.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".so") beside = entry.path().filename().string();
  if (beside.empty()) GTEST_SKIP() << "no library beside " << exe;
  EXPECT_NE(platform::DynLib::OpenBesideExecutable(beside), nullptr);
  // Only the executable's folder is searched, and only by bare name.
  EXPECT_EQ(platform::DynLib::OpenBesideExecutable("libm.so.6"), nullptr);  // not from the system path
  EXPECT_EQ(platform::DynLib::OpenBesideExecutable("./" + beside), nullptr);  // a path is not a name
  EXPECT_EQ(platform::DynLib::OpenBesideExecutable(beside + std::string("\0x", 2)), nullptr);
  EXPECT_EQ(platform::DynLib::OpenBesideExecutable(""), nullptr);
}

TEST(LibraryBesideExecutable, AKeptSymbolStaysWhatItWas) {
  std::string exe;
  ASSERT_TRUE(platform::ExactModuleFileName(exe));
  const char kPrinters[] = "vrel_printer.so";
  if (!std::filesystem::exists(std::filesystem::path(exe).parent_path() / kPrinters)) GTEST_SKIP() << "no " << kPrinters;
  // Repeated lookups of one symbol return the same address, a missing symbol gives null, and a
  // missing library gives null on each of two tries.
  void* const entry = platform::DynLib::KeptSymbolBesideExecutable(kPrinters, "VrelPrinterModule");
  EXPECT_NE(entry, nullptr);
  EXPECT_EQ(platform::DynLib::KeptSymbolBesideExecutable(kPrinters, "VrelPrinterModule"), entry);
  EXPECT_EQ(platform::DynLib::KeptSymbolBesideExecutable(kPrinters, "NoSuchSymbolHere"), nullptr);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(platform::DynLib::KeptSymbolBesideExecutable("no_such_library.so", "x"), nullptr);
}

}  // namespace
