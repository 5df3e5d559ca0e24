// Another program's change to the file of an open document, under the default settings (the file
// locked in "deny write" mode, which stops only the editor's own processes): the watch asks about
// it, and no save overwrites it without the user's word.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "doc_fixture.h"
#include "editor/foundation/document/auto_save_timer.h"
#include "platform/core/clock.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/message_box.h"
#include "scoped_temp_dir.h"

extern char** environ;

namespace {

namespace dt = platform::dialog_test;

const std::string kOverwriteCaption = "上書き保存の確認"_sj;
constexpr int kReloadTemplate = 225;

// Runs a program to its end, as another program on the user's machine would: its exit status.
int RunProgram(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SetModifiedTime(const std::string& path, const timespec& time) {
  const timespec times[2] = {{0, UTIME_OMIT}, time};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec ModifiedTime(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mtim;
}

// Waits until a change made now gets a later change time than the file has: file systems stamp
// with a coarse clock, and a change within the same tick would look like none.
void WaitForTheClockToPass(const std::string& path) {
  struct stat file {};
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  const std::string probe = path + ".clock";
  for (;;) {
    std::ofstream(probe, std::ios::binary) << "x";
    struct stat now {};
    ASSERT_EQ(::stat(probe.c_str(), &now), 0);
    if (now.st_ctim.tv_sec > file.st_ctim.tv_sec ||
        (now.st_ctim.tv_sec == file.st_ctim.tv_sec && now.st_ctim.tv_nsec > file.st_ctim.tv_nsec)) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::filesystem::remove(probe);
}

// What cp -p onto the file does: the same number of other bytes written over its own, and the
// old modification time put back.
void RewriteInPlaceKeepingSizeAndTime(const std::string& path) {
  const timespec was = ModifiedTime(path);
  const std::string copy = path + ".new";
  std::ofstream(copy, std::ios::binary) << "two\r\n";
  SetModifiedTime(copy, was);
  WaitForTheClockToPass(path);
  ASSERT_EQ(RunProgram({"cp", "-p", copy, path}), 0);
  std::filesystem::remove(copy);
  ASSERT_EQ(ModifiedTime(path).tv_nsec, was.tv_nsec);
}

class DiskChange : public DocFixture {
 protected:
  DiskChange() : DocFixture("CEditDoc-disk-test") {}
  void SetUp() override {
    DocFixture::SetUp();
    // The defaults stand, the lock mode "deny write" and the watch among them.
    ASSERT_EQ(common().nFileShareMode, CEditDoc::kLockDenyWrite);
    ASSERT_TRUE(common().bCheckFileTimeStamp);
    common().bAlertIfFileNotExist = 0;
    m_previousBoxHook = platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      const auto answer = answers.find(r.caption);
      return answer != answers.end() ? answer->second : IDOK;
    });
    m_previousShownHook = dt::SetShownHook([this](HWND dialog) {
      reloadQuestions.push_back(dt::TemplateOf(dialog));
      dt::Click(dialog, IDCANCEL);
    });
  }
  void TearDown() override {
    dt::SetShownHook(m_previousShownHook);
    platform::SetMessageBoxHook(m_previousBoxHook);
    DocFixture::TearDown();
  }

  bool Open(const std::string& path) {
    char buffer[kMaxPath] = {};
    std::strncpy(buffer, path.c_str(), kMaxPath - 1);
    bool elsewhere = false;
    return doc->FileRead(buffer, &elsewhere, 99, false, false);
  }
  // The user types "U" at the start of the text, as Ctrl+Home then U does.
  void TypeAtStart(const char* text = "U") {
    int lines = 0, line = 0, column = 0;
    ASSERT_TRUE(doc->m_cDocLineMgr.InsertText(0, 0, text, static_cast<int>(std::strlen(text)), &lines, &line, &column));
    doc->SetModified(true, false);
  }
  int OverwriteQuestions() const {
    int n = 0;
    for (const auto& b : boxes) n += b.caption == kOverwriteCaption;
    return n;
  }

  ScopedTempDir folder;
  std::vector<platform::MessageBoxRequest> boxes;
  std::map<std::string, int> answers;  // caption -> button; IDOK for any other
  std::vector<std::string> reloadQuestions;

 private:
  platform::MessageBoxHook m_previousBoxHook;
  dt::ShownHook m_previousShownHook;
};

struct OtherProgram {
  const char* name;
  std::vector<std::string> argv;  // run in the folder's file "f.txt" (its path replaces "FILE")
  std::string after;              // the file as the other program left it
};

std::vector<std::string> WithFile(std::vector<std::string> argv, const std::string& path) {
  for (std::string& a : argv) {
    const size_t at = a.find("FILE");
    if (at != std::string::npos) a.replace(at, 4, path);
  }
  return argv;
}

const OtherProgram kOtherPrograms[] = {
    {"another program appends", {"sh", "-c", "printf '\\r\\nOTHER\\r\\n' >> 'FILE'"}, "one\r\nA\r\nOTHER\r\n"},
    // sed -i writes a new file and renames it over the old one; here it keeps the size.
    {"another program renames a new file over it", {"sed", "-i", "s/one/two/", "FILE"}, "two\r\nA"},
};

// The whole road of the fault: the file changes under an open document, the watch asks, and the
// save asks before it overwrites, writing nothing until the user says so.
TEST_F(DiskChange, TheWatchAsksAndTheSaveWaitsForTheUsersWord) {
  for (const OtherProgram& other : kOtherPrograms) {
    SCOPED_TRACE(other.name);
    NewDocument();
    boxes.clear();
    reloadQuestions.clear();
    const std::string path = folder.File("f.txt");
    folder.Write("f.txt", "one\r\nA");
    ASSERT_TRUE(Open(path));
    ASSERT_TRUE(doc->HoldsFileLock());
    ASSERT_EQ(RunProgram(WithFile(other.argv, path)), 0);
    ASSERT_EQ(folder.Read("f.txt"), other.after);

    // The window is active: the watch's tick asks the reload question, which the user cancels.
    doc->CheckFileChangedOnDisk();
    EXPECT_EQ(reloadQuestions, std::vector<std::string>{std::to_string(kReloadTemplate)});

    TypeAtStart();
    answers[kOverwriteCaption] = IDCANCEL;
    EXPECT_FALSE(doc->SaveToPath(doc->m_szFilePath));
    EXPECT_EQ(folder.Read("f.txt"), other.after);
    EXPECT_TRUE(doc->m_bIsModified);
    EXPECT_EQ(OverwriteQuestions(), 1);
    if (!boxes.empty()) {
      EXPECT_EQ(boxes.back().flags, MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST | MB_DEFBUTTON2);
      EXPECT_EQ(boxes.back().text.rfind(path + "\n\n", 0), 0u) << boxes.back().text;
    }

    answers[kOverwriteCaption] = IDOK;
    EXPECT_TRUE(doc->SaveToPath(doc->m_szFilePath));
    EXPECT_EQ(folder.Read("f.txt"), "Uone\r\nA");
    EXPECT_EQ(OverwriteQuestions(), 2);

    // What the save wrote is the new state: the next save asks nothing.
    TypeAtStart("V");
    EXPECT_TRUE(doc->SaveToPath(doc->m_szFilePath));
    EXPECT_EQ(folder.Read("f.txt"), "VUone\r\nA");
    EXPECT_EQ(OverwriteQuestions(), 2);
  }
}

// The reload question of a modified document answers Enter with the button the user Tabbed to:
// Cancel keeps the unsaved text (it was reloaded away once, whatever had the focus).
TEST_F(DiskChange, EnterInTheReloadQuestionPressesTheButtonTabbedTo) {
  constexpr int kReloadButton = 1433;
  const struct {
    const char* name;
    int focus;
    std::string firstLine;
    bool modified;
  } cases[] = {
      {"Tabbed to Cancel", IDCANCEL, "Uone", true},
      {"left on Reload", kReloadButton, "two", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    const std::string path = folder.File("f.txt");
    folder.Write("f.txt", "one\r\nA");
    ASSERT_TRUE(Open(path));
    TypeAtStart();
    ASSERT_EQ(RunProgram({"sed", "-i", "s/one/two/", path}), 0);
    int focused = 0;
    dt::SetShownHook([&](HWND dialog) {
      for (int tabs = 0; tabs < 8 && dt::FocusedControl(dialog) != c.focus; ++tabs) dt::PressKey(dialog, dt::Key::kTab);
      focused = dt::FocusedControl(dialog);
      dt::PressKey(dialog, dt::Key::kEnter);  // every button of the question ends it
    });
    doc->CheckFileChangedOnDisk();
    EXPECT_EQ(focused, c.focus);
    int length = 0;
    const char* text = doc->m_cDocLineMgr.GetLineCount() > 0 ? doc->m_cDocLineMgr.GetLine(0)->GetText(&length) : nullptr;
    EXPECT_EQ(std::string(text ? text : "", static_cast<size_t>(length)).substr(0, c.firstLine.size()), c.firstLine);
    EXPECT_EQ(doc->m_bIsModified, c.modified);
  }
}

// Auto-save never overwrites such a change: it writes nothing and says so in the status line.
TEST_F(DiskChange, AutoSaveSkipsAChangedFileAndSaysSo) {
  platform::ManualClock clock(0);
  common().bBackUpType2_Opt1 |= 0x40;
  common().bBackUpType2_Opt3 = 1;
  for (const OtherProgram& other : kOtherPrograms) {
    SCOPED_TRACE(other.name);
    NewDocument();
    boxes.clear();
    const std::string path = folder.File("f.txt");
    folder.Write("f.txt", "one\r\nA");
    ASSERT_TRUE(Open(path));
    doc->ReloadAutoSaveSettings();
    TypeAtStart();
    ASSERT_EQ(RunProgram(WithFile(other.argv, path)), 0);
    clock.Advance(60000);
    doc->CheckAutoSave();
    EXPECT_EQ(folder.Read("f.txt"), other.after);
    EXPECT_TRUE(doc->m_bIsModified);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ports.frame.messageTexts,
              std::vector<std::string>{"★ファイルが他のプログラムで更新されているため、自動保存しませんでした"_sj});
    EXPECT_TRUE(doc->m_cAutoSaveTimer.IsEnabled());
  }
}

// Which saves ask: only one that would overwrite a change to the document's own file, whatever
// name the save goes through.
TEST_F(DiskChange, WhichSavesAsk) {
  struct Case {
    const char* name;
    bool exists;  // the file is there when the document opens
    std::function<void(const std::string& path)> change;
    const char* saveTo;  // "": the document's own path
    bool asks;
  };
  const Case cases[] = {
      {"nothing changed", true, [](const std::string&) {}, "", false},
      {"a write that keeps the time", true,
       [](const std::string& path) {
         const timespec was = ModifiedTime(path);
         std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         SetModifiedTime(path, was);
       },
       "", true},
      {"only the time changed", true, [](const std::string& path) { SetModifiedTime(path, {12345, 0}); }, "", true},
      {"rewritten in place, size and time kept", true, RewriteInPlaceKeepingSizeAndTime, "", true},
      {"the file was removed", true, [](const std::string& path) { std::filesystem::remove(path); }, "", false},
      {"a file appeared where there was none", false,
       [](const std::string& path) { std::ofstream(path, std::ios::binary) << "theirs"; }, "", true},
      {"saved as onto the same file through a link", true,
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         std::filesystem::create_symlink(path, std::filesystem::path(path).parent_path() / "link.txt");
       },
       "link.txt", true},
      {"saved as over another file", true,
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         std::ofstream(std::filesystem::path(path).parent_path() / "other.txt", std::ios::binary) << "x";
       },
       "other.txt", false},
  };
  answers[kOverwriteCaption] = IDCANCEL;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    NewDocument();
    boxes.clear();
    const std::string path = dir.File("f.txt");
    if (c.exists) dir.Write("f.txt", "one\r\n");
    ASSERT_TRUE(Open(path));
    c.change(path);
    TypeAtStart();
    const std::string target = c.saveTo[0] ? dir.File(c.saveTo) : path;
    EXPECT_EQ(doc->SaveToPath(target.c_str()), !c.asks);
    EXPECT_EQ(OverwriteQuestions(), c.asks ? 1 : 0);
    if (!c.asks) {
      EXPECT_EQ(dir.Read(c.saveTo[0] ? c.saveTo : "f.txt"), c.exists ? "Uone\r\n" : "U");
    }
  }
}

// The watch sees a change that keeps the file's time: a different size, a rewrite in place that
// keeps the size too (its change time moves), or another file renamed into its place.
TEST_F(DiskChange, TheWatchSeesMoreThanTheTime) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
  };
  const Case cases[] = {
      {"appended, the time kept",
       [](const std::string& path) {
         const timespec was = ModifiedTime(path);
         std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         SetModifiedTime(path, was);
       }},
      {"rewritten in place by cp -p, size and time kept", RewriteInPlaceKeepingSizeAndTime},
      {"renamed over, size and time kept",
       [](const std::string& path) {
         const timespec was = ModifiedTime(path);
         const std::string other = path + ".new";
         std::ofstream(other, std::ios::binary) << "two\r\n";
         SetModifiedTime(other, was);
         std::filesystem::rename(other, path);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    NewDocument();
    reloadQuestions.clear();
    const std::string path = dir.File("f.txt");
    dir.Write("f.txt", "one\r\n");
    ASSERT_TRUE(Open(path));
    doc->CheckFileChangedOnDisk();
    EXPECT_TRUE(reloadQuestions.empty());
    c.change(path);
    doc->CheckFileChangedOnDisk();
    EXPECT_EQ(reloadQuestions.size(), 1u);
    doc->CheckFileChangedOnDisk();
    EXPECT_EQ(reloadQuestions.size(), 1u) << "the same state asks once";
  }
}

}  // namespace
