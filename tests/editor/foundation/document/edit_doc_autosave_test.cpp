/*
 * Tests the auto-save period timer on its own, then the document's periodic auto-save and its
 * watch for changes made to its file on disk. Each test constructs a ManualClock, and the timers
 * follow it, so a period ends only when the test advances the clock. DocAutoSave writes files in
 * the fixture's folder and checks what reached the disk. DocChangeWatch opens a file with a pinned
 * write time and rewrites it with a later one. It answers the reload dialog through a shown-hook
 * that records the template, path and question before clicking a button.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "editor/foundation/document/auto_save_timer.h"
#include "fake_ports.h"
#include "save_doc_fixture.h"
#include "editor/foundation/document/local_time_pin.h"
#include "platform/core/clock.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"

namespace {

namespace dt = platform::dialog_test;

// One minute in milliseconds, the unit of every period the timer checks.
constexpr uint32_t kMinute = 60000;

// Sets only the modification time, to ns nanoseconds since the epoch, leaving the access time
// alone through UTIME_OMIT; 1'500'000'000 ns becomes {1, 500000000}.
void SetFileTime(const std::string& path, int64_t ns) {
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Each case pins the start tick and sets the interval, then checks that the timer is due at
// exactly one period and not a millisecond earlier.
TEST(AutoSaveTimer, Periods) {
  struct Case {
    const char* name;
    int minutes;
    uint32_t start;
    uint32_t period;  // ms
  };
  // The huge case expects 35791 minutes, and 35791 * 60000 = 2147460000 ms stays below 2^31; the
  // wrap case starts 30000 ms before the 32-bit tick wraps, so its due tick lies past the wrap.
  const Case cases[] = {
      {"0 minutes count as 1", 0, 1000, kMinute},
      {"negative minutes count as 1", -5, 1000, kMinute},
      {"5 minutes", 5, 1000, 5 * kMinute},
      {"a huge interval is held at 35791 minutes", 1 << 30, 1000, 35791u * kMinute},
      {"the tick counter wraps within the period", 2, 0xFFFFFFFFu - 30000, 2 * kMinute},
  };
  for (const Case& c : cases) {
    platform::ManualClock clock(c.start);
    CAutoSaveTimer timer;
    timer.SetInterval(c.minutes);
    // A set interval alone does not arm the timer: it is never due before Enable(true).
    EXPECT_FALSE(timer.IsDue()) << c.name << ": disabled";
    timer.Enable(true);
    clock.Advance(c.period - 1);
    EXPECT_FALSE(timer.IsDue()) << c.name;
    clock.Advance(1);
    EXPECT_TRUE(timer.IsDue()) << c.name;
    // The true answer itself starts the next period, so asking again at once gives false.
    EXPECT_FALSE(timer.IsDue()) << c.name << ": the period restarted";
    clock.Advance(c.period);
    EXPECT_TRUE(timer.IsDue()) << c.name;
  }
}

// Switching on restarts the period; the same state again changes nothing.
TEST(AutoSaveTimer, EnableRestartsOnlyWhenSwitchedOn) {
  platform::ManualClock clock(0);
  CAutoSaveTimer timer;
  timer.SetInterval(1);
  timer.Enable(true);
  clock.Advance(kMinute / 2);
  // Enabling a timer that is already on keeps its start, so it is still due at 60000 ms.
  timer.Enable(true);
  clock.Advance(kMinute / 2);
  EXPECT_TRUE(timer.IsDue());
  clock.Advance(kMinute / 2);
  // Off then on at 90000 ms restarts the period, so it is not due at 120000 ms but at 150000 ms.
  timer.Enable(false);
  timer.Enable(true);
  clock.Advance(kMinute / 2);
  EXPECT_FALSE(timer.IsDue());
  clock.Advance(kMinute / 2);
  EXPECT_TRUE(timer.IsDue());
}

class DocAutoSave : public SaveDocFixture {
 protected:
  // With bit 0x40 of bBackUpType2_Opt1 set and bBackUpType2_Opt3 at 1, ReloadAutoSaveSettings
  // gives a one-minute period, as every test here shows.
  DocAutoSave() {
    Common().bBackUpType2_Opt1 |= 0x40;
    Common().bBackUpType2_Opt3 = 1;
  }
  platform::ManualClock clock{0};
};

TEST_F(DocAutoSave, SavesAModifiedNamedDocumentEachPeriod) {
  dir.Write("a.txt", "old");
  auto doc = MakeDoc(dir.File("a.txt"), {"new"});
  doc->ReloadAutoSaveSettings();
  clock.Advance(kMinute - 1);
  doc->CheckAutoSave();
  EXPECT_EQ(dir.Read("a.txt"), "old");
  // The save takes a while: the next period starts after it.
  onBox = [&](const platform::MessageBoxRequest&) { clock.Advance(kMinute / 2); };
  // Backups with their dialog make the save show the box named in answers; answering it IDNO still
  // lets the save write the file.
  Common().bBackUp = 1;
  Common().bBackUpDialog = 1;
  Common().nBackUpType = 5;
  answers["バックアップ作成の確認"_sj] = IDNO;
  clock.Advance(1);
  doc->CheckAutoSave();
  // The single line is written with a CRLF added.
  EXPECT_EQ(dir.Read("a.txt"), "new\r\n");
  EXPECT_FALSE(doc->m_bIsModified);
  EXPECT_TRUE(doc->m_cAutoSaveTimer.IsEnabled());
  doc->m_bIsModified = true;
  clock.Advance(kMinute - 1);
  // The due tick was 60000 ms and the box moved the clock to 90000 ms; at 149999 ms it is not yet
  // due, so the period counts from the save's end.
  EXPECT_FALSE(doc->m_cAutoSaveTimer.IsDue());
  clock.Advance(1);
  EXPECT_TRUE(doc->m_cAutoSaveTimer.IsDue());
}

// Documents without a path, without changes, or read-only are not written; their period restarts.
TEST_F(DocAutoSave, SkipsWhatMustNotBeSaved) {
  struct Case {
    const char* name;
    bool path;
    bool modified;
    bool readOnly;
  };
  const Case cases[] = {
      {"no path", false, true, false},
      {"no changes", true, false, false},
      {"read-only", true, true, true},
  };
  for (const Case& c : cases) {
    dir.Write("a.txt", "old");
    // An empty path gives an untitled document; a.txt still holds "old" so the check can show
    // nothing touched it.
    auto doc = MakeDoc(c.path ? dir.File("a.txt") : "", {"new"});
    doc->m_bIsModified = c.modified;
    doc->m_bReadOnly = c.readOnly;
    doc->ReloadAutoSaveSettings();
    clock.Advance(kMinute);
    doc->CheckAutoSave();
    EXPECT_EQ(dir.Read("a.txt"), "old") << c.name;
    EXPECT_EQ(doc->m_bIsModified, c.modified) << c.name;
    // No backup or other file appeared beside a.txt.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"a.txt"}) << c.name;
    EXPECT_FALSE(doc->m_cAutoSaveTimer.IsDue()) << c.name << ": the period restarted";
  }
  // No case showed a message box.
  EXPECT_TRUE(boxes.empty());
}

class DocChangeWatch : public SaveDocFixture {
 protected:
  DocChangeWatch() {
    Common().bCheckFileTimeStamp = 1;
    OpenDoc();
  }
  // The file as written at 01:02:03, opened in a document of the frame.
  void OpenDoc() {
    dir.Write("a.txt", "old\r\n");
    SetFileTime(dir.File("a.txt"), LocalTimePin::NsOf(2006, 1, 1, 1, 2, 3));
    doc = MakeDoc(dir.File("a.txt"), {"old"});
    // Clear the modified flag and store the file's current write time as the baseline the watch
    // compares against.
    doc->m_bIsModified = false;
    GetFileWriteTime(doc->m_szFilePath, &doc->m_nFileTime);
    // Only the frame is bound, which the status-line and active-window checks use.
    DocPorts ports;
    ports.frame = &frame;
    doc->SetPorts(ports);
  }
  ~DocChangeWatch() override { dt::SetShownHook(m_previous); }

  // Another program writes the file at 10:20:30.
  void ChangeOnDisk(const std::string& text = "changed\r\n") {
    dir.Write("a.txt", text);
    SetFileTime(dir.File("a.txt"), LocalTimePin::NsOf(2006, 1, 1, 10, 20, 30));
  }
  // Answers the questions with the button and keeps what each showed.
  void AnswerWith(int button) {
    // The hook runs for each shown dialog. It reads controls 1440 and 1441 when they exist and
    // runs whileAsked while the dialog is still open. It then clicks the button.
    m_previous = dt::SetShownHook([this, button](HWND dialog) {
      Shown shown{dt::TemplateOf(dialog), "", ""};
      if (auto path = dt::Query(dialog, 1440)) shown.path = path->text;
      if (auto question = dt::Query(dialog, 1441)) shown.question = question->text;
      questions.push_back(shown);
      if (whileAsked) whileAsked();
      dt::Click(dialog, button);
    });
  }

  // What one shown dialog displayed.
  struct Shown {
    std::string templateName;
    std::string path;
    std::string question;
  };
  LocalTimePin time{2006, 1, 1, 12};
  FakeFrame frame;
  std::unique_ptr<CEditDoc> doc;
  std::vector<Shown> questions;
  std::function<void()> whileAsked;

 private:
  dt::ShownHook m_previous;
};

// A new file time shows the reload question (template 225); each button sets what happens next,
// and reloading brings the new text in.
TEST_F(DocChangeWatch, QuestionAndAnswers) {
  struct Case {
    const char* name;
    int button;
    int watchAfter;
    bool reloaded;
  };
  // Each button leaves its own watch mode; Cancel keeps asking and keeps the old text.
  const Case cases[] = {
      {"reload", 1433, CEditDoc::kWatchAsk, true},
      {"notify only", 1435, CEditDoc::kWatchNotify, false},
      {"stop watching", 1438, CEditDoc::kWatchOff, false},
      {"cancel", IDCANCEL, CEditDoc::kWatchAsk, false},
  };
  for (const Case& c : cases) {
    OpenDoc();
    questions.clear();
    AnswerWith(c.button);
    // The new text names the button, so text reloaded in an earlier case cannot pass.
    ChangeOnDisk("changed " + std::to_string(c.button) + "\r\n");
    doc->CheckFileChangedOnDisk();
    ASSERT_EQ(questions.size(), 1u) << c.name;
    EXPECT_EQ(questions[0].templateName, "225") << c.name;
    EXPECT_EQ(questions[0].path, dir.File("a.txt")) << c.name;
    EXPECT_EQ(questions[0].question, "再ロードしますか?"_sj) << c.name;
    EXPECT_EQ(doc->m_nChangeWatch, c.watchAfter) << c.name;
    int len = 0;
    const char* first = doc->m_cDocLineMgr.GetLineText(0, &len);
    EXPECT_EQ(std::string(first, len), c.reloaded ? "changed " + std::to_string(c.button) + "\r\n" : "old\r\n")
        << c.name;
    // Every answer, Cancel too, stores the new time, which is why the next check asks nothing.
    EXPECT_EQ(doc->m_nFileTime, LocalTimePin::NsOf(2006, 1, 1, 10, 20, 30)) << c.name;
    doc->CheckFileChangedOnDisk();
    EXPECT_EQ(questions.size(), 1u) << c.name << ": the same time asks nothing";
    EXPECT_TRUE(frame.messageTexts.empty()) << c.name;
  }
}

// A modified document is warned, and further ticks while the question is open ask nothing.
TEST_F(DocChangeWatch, ModifiedDocumentAndTicksWhileAsking) {
  doc->m_bIsModified = true;
  AnswerWith(IDCANCEL);
  // While the first question is open, the file changes again with a newer time and the check runs
  // inside the dialog; still only one question is recorded.
  whileAsked = [this] {
    ChangeOnDisk("again\r\n");
    SetFileTime(dir.File("a.txt"), LocalTimePin::NsOf(2006, 1, 1, 11, 0, 0));
    doc->CheckFileChangedOnDisk();
  };
  ChangeOnDisk();
  doc->CheckFileChangedOnDisk();
  ASSERT_EQ(questions.size(), 1u);
  // A modified document gets the warning question in place of the plain one.
  EXPECT_EQ(questions[0].question, "再ロードを行うと変更が失われますがよろしいですか?"_sj);
}

// Our lock is advisory: other programs write the file whatever the lock mode, so the watch asks
// under every mode.
TEST_F(DocChangeWatch, EveryLockModeIsWatched) {
  AnswerWith(IDCANCEL);
  for (const int mode : {CEditDoc::kLockNone, CEditDoc::kLockExclusive, CEditDoc::kLockDenyWrite}) {
    SCOPED_TRACE(mode);
    Common().nFileShareMode = mode;
    OpenDoc();
    doc->AcquireFileLock();
    // kLockNone takes no lock; the other two modes hold one.
    EXPECT_EQ(doc->HoldsFileLock(), mode != CEditDoc::kLockNone);
    questions.clear();
    ChangeOnDisk();
    doc->CheckFileChangedOnDisk();
    EXPECT_EQ(questions.size(), 1u);
  }
}

// Notify only: each later change writes the file's new time to the status line and asks nothing.
TEST_F(DocChangeWatch, NotifyOnlyWritesTheStatusLine) {
  AnswerWith(IDCANCEL);
  // Notify mode is set directly, with no dialog.
  doc->m_nChangeWatch = CEditDoc::kWatchNotify;
  ChangeOnDisk();
  doc->CheckFileChangedOnDisk();
  EXPECT_TRUE(questions.empty());
  // The status text carries the file's new time as hours, minutes and seconds.
  EXPECT_EQ(frame.messageTexts, std::vector<std::string>{"★ファイル更新 10:20:30"_sj});
}

// Nothing is watched without the setting, while off, without the frame being the active window,
// or without a stored file time.
TEST_F(DocChangeWatch, WhenNothingIsWatched) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"the setting is off", [&] { Common().bCheckFileTimeStamp = 0; }},
      {"watching is off", [&] { doc->m_nChangeWatch = CEditDoc::kWatchOff; }},
      {"another window is active", [&] { frame.active = false; }},
      {"no stored time", [&] { doc->m_nFileTime = 0; }},
  };
  AnswerWith(IDCANCEL);
  for (const Case& c : cases) {
    // Every case starts from the full watching state and then switches off one condition.
    Common().bCheckFileTimeStamp = 1;
    Common().nFileShareMode = 0;
    doc->m_nChangeWatch = CEditDoc::kWatchAsk;
    frame.active = true;
    GetFileWriteTime(doc->m_szFilePath, &doc->m_nFileTime);
    const int64_t stored = doc->m_nFileTime;
    c.set();
    ChangeOnDisk();
    doc->CheckFileChangedOnDisk();
    EXPECT_TRUE(questions.empty()) << c.name;
    EXPECT_TRUE(frame.messageTexts.empty()) << c.name;
    // The case that zeroes the time is left out; in every other case the stored time must stay as
    // it was.
    if (stored != 0 && c.name != std::string("no stored time")) {
      EXPECT_EQ(doc->m_nFileTime, stored) << c.name;
    }
    // Put the original time back so the next case stores the same baseline.
    SetFileTime(dir.File("a.txt"), LocalTimePin::NsOf(2006, 1, 1, 1, 2, 3));
  }
}

}  // namespace
