// Edit-window starts in processes of their own, each a copy of this test program running the real
// process factory and edit window: one start sits in a box of its load that nobody answers, and
// another start must not wait for that box; a quit signal ends the start that sits in it; many
// starts at once on a busy machine all open. This process stands in for the resident (its marks
// and ready event) and holds the shared record.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <vector>

#include "box_font_engine.h"
#include "child_copy.h"
#include "editor/shell/process/editor_start.h"
#include "editor/shell/process/process_edit_window.h"
#include "editor/shell/process/process_factory.h"
#include "platform/core/quit_signal.h"
#include "platform/desktop/ipc.h"
#include "platform/system/named_event.h"
#include "platform/system/named_mutex.h"
#include "platform/window/gui_app.h"
#include "platform/window/message_box.h"
#include "sdk/framework/editor_process_factory.h"
#include "tests/scoped_named_objects.h"
#include "tests/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCopyTest = "EditWindowStartCopy.DISABLED_Start";
constexpr const char* kNamesVariable = "START_TEST_NAMES";
constexpr const char* kPathVariable = "START_TEST_PATH";
constexpr const char* kBoxVariable = "START_TEST_BOX";  // "wait": the boxes wait for a person

// The real edit window, with what happened to it reported on descriptor 3.
class ReportingWindow final : public IProcessEditWindow {
 public:
  explicit ReportingWindow(std::unique_ptr<IProcessEditWindow> window) : m_window(std::move(window)) {}
  HWND Create(HINSTANCE hInstance, EditWindowId residentWindow) override {
    const HWND hwnd = m_window->Create(hInstance, residentWindow);
    if (!hwnd) dprintf(3, "no window\n");
    return hwnd;
  }
  bool List(const char* pszPath) override {
    const bool listed = m_window->List(pszPath);
    dprintf(3, "%s\n", listed ? "listed" : "no window");
    return listed;
  }
  void Open(const char* pszPath, int nCharCode, bool bReadOnly, int nDocumentType) override {
    m_window->Open(pszPath, nCharCode, bReadOnly, nDocumentType);
    dprintf(3, "window\n");
  }
  std::optional<int> RunMessageLoop() override {
    dprintf(3, "loop\n");
    return m_window->RunMessageLoop();
  }
  void BecomeOutputWindow() override { m_window->BecomeOutputWindow(); }
  void ApplyPositionRequest(const RecentFileRecord& request) override { m_window->ApplyPositionRequest(request); }

 private:
  std::unique_ptr<IProcessEditWindow> m_window;
};

// The names of the test's own editor family, all made from one name, so that what the test leaves
// goes with that name's scope.
EditorProcessNames NamesFrom(const std::string& name) {
  EditorProcessNames names;
  names.record = name;
  names.mutex = name + ".editor";
  names.residentMutex = name + ".editor-cp";
  names.readyEvent = name + ".editor-cp-ready";
  names.initMutex = name + ".editor-start";
  return names;
}

EditorProcessSetup SetupFor(const std::string& name) {
  EditorProcessSetup setup;
  setup.names = NamesFrom(name);
  // Long enough for a start on a loaded machine, short enough that a start held up by another's
  // box gives up within the test's patience.
  setup.limits = {10s, 10s, 4s};
  setup.makeWindow = [](CShareData& share, const RecentFileRecord& request) -> std::unique_ptr<IProcessEditWindow> {
    return std::make_unique<ReportingWindow>(MakeProcessEditWindow(share, request));
  };
  return setup;
}

// One start, as the editor's route runs it: its boxes reported, and either answered at once or
// shown as the toolkit's own box that nobody answers.
TEST(EditWindowStartCopy, DISABLED_Start) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const char* names = std::getenv(kNamesVariable);
  const char* path = std::getenv(kPathVariable);
  ASSERT_TRUE(names && path);
  const bool boxesWait = std::getenv(kBoxVariable) && std::string(std::getenv(kBoxVariable)) == "wait";
  platform::EnsureGuiApp();
  platform::InstallQuitSignals();
  BoxFontScope fonts;
  PrepareEditor();
  SetEditorProcessCreator({});
  platform::SetMessageBoxHook([boxesWait](const platform::MessageBoxRequest& request) {
    std::string text = request.text;
    for (char& c : text)
      if (c == '\n') c = '|';
    dprintf(3, "box %s\n", text.c_str());
    return boxesWait ? platform::ShowMessageDialog(request) : IDOK;
  });
  std::unique_ptr<CProcessBase> process = CEditorProcessMaker(SetupFor(names)).Create(nullptr, path);
  if (!process) {
    dprintf(3, "no process\n");
    return;
  }
  dprintf(3, "run %d\n", process->Run() ? 1 : 0);
}

class EditWindowStartTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    const EditorProcessNames names = NamesFrom(scoped.name());
    ASSERT_EQ(residentMark.CreateOwned(names.residentMutex), platform::NamedMutex::Result::kOwned);
    ASSERT_EQ(readyEvent.Create(names.readyEvent), platform::NamedEvent::Result::kCreated);
    ASSERT_TRUE(readyEvent.Set());
    ASSERT_TRUE(share.Init(names.record.c_str()));
    // Opening a file that is not there asks for a box: the box of the load that nobody answers.
    share.GetShareData()->Common.bAlertIfFileNotExist = 1;
    dir.Write("other.txt", "another file\r\n");
  }

  std::unique_ptr<ChildCopy> Start(const std::string& path, bool boxesWait) {
    std::vector<std::string> env = {std::string(kNamesVariable) + "=" + scoped.name(),
                                    std::string(kPathVariable) + "=" + path};
    if (boxesWait) env.push_back(std::string(kBoxVariable) + "=wait");
    return std::make_unique<ChildCopy>(kCopyTest, env);
  }

  // The copy's next report within the limit; empty when none came.
  static std::string NextLine(ChildCopy& copy, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string line;
    while (line.empty() && std::chrono::steady_clock::now() < end) line = copy.ReadLine([] {});
    return line;
  }
  // The copy's reports up to the one that starts with prefix (included), within the limit.
  static std::vector<std::string> LinesUpTo(ChildCopy& copy, const std::string& prefix, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> lines;
    while (std::chrono::steady_clock::now() < end) {
      const std::string line = copy.ReadLine([] {});
      if (line.empty()) continue;
      lines.push_back(line);
      if (line.rfind(prefix, 0) == 0) break;
    }
    return lines;
  }

  static bool EndsStart(const std::string& line) {
    return line == "loop" || line.rfind("run", 0) == 0 || line == "no process";
  }
  // The copy's reports after those in lines, up to its loop (its window opened) or the end of its
  // start ("run" or "no process": no window), or until lines holds most, within the limit.
  static void StartReports(ChildCopy& copy, std::vector<std::string>& lines, std::chrono::steady_clock::time_point end,
                           size_t most = SIZE_MAX) {
    if (!lines.empty() && EndsStart(lines.back())) return;
    while (lines.size() < most && std::chrono::steady_clock::now() < end) {
      const std::string line = copy.ReadLine([] {});
      if (line.empty()) continue;
      lines.push_back(line);
      if (EndsStart(line)) break;
    }
  }

  const ScopedNamedObjects scoped{"EditWindowStart-test"};
  const ScopedTempDir dir;
  platform::NamedMutex residentMark;
  platform::NamedEvent readyEvent;
  CShareData share;
};

TEST_F(EditWindowStartTest, AStartDoesNotWaitForAnotherStartsBox) {
  const std::unique_ptr<ChildCopy> sitting = Start(dir.File("missing.txt"), true);
  ASSERT_TRUE(sitting->started());
  const std::vector<std::string> first = LinesUpTo(*sitting, "box", 60s);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.back().rfind("box", 0), 0u) << "the first start showed no box";

  const std::unique_ptr<ChildCopy> next = Start(dir.File("other.txt"), false);
  ASSERT_TRUE(next->started());
  EXPECT_EQ(NextLine(*next, 60s), "listed") << "the start waited for the other start's box";
  EXPECT_EQ(NextLine(*next, 10s), "window");
  EXPECT_EQ(NextLine(*next, 10s), "loop");
  EXPECT_TRUE(LinesUpTo(*sitting, "", 1s).empty()) << "the box was answered";
}

TEST_F(EditWindowStartTest, AQuitSignalEndsAStartThatSitsInABox) {
  const std::unique_ptr<ChildCopy> sitting = Start(dir.File("missing.txt"), true);
  ASSERT_TRUE(sitting->started());
  const std::vector<std::string> first = LinesUpTo(*sitting, "box", 60s);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.back().rfind("box", 0), 0u) << "the start showed no box";

  ASSERT_EQ(::kill(sitting->pid(), SIGTERM), 0);
  const std::vector<std::string> rest = LinesUpTo(*sitting, "run", 20s);
  ASSERT_FALSE(rest.empty()) << "the start went on sitting in its box";
  // The box closed, the window the start had made closed at once, and the process ended.
  EXPECT_EQ(rest, (std::vector<std::string>{"window", "loop", "run 1"}));
  EXPECT_EQ(sitting->Wait(), 0);
}

// Keeps every processor this test may run on busy while it lives: a start must not need a quiet
// machine.
class BusyMachine {
 public:
  BusyMachine() {
    cpu_set_t set;
    const int processors = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
    for (int i = 0; i < std::max(2, processors); ++i)
      m_spinners.emplace_back([this] {
        uint64_t n = 0;
        while (!m_stop.load(std::memory_order_relaxed)) ++n;
        m_sink += n;
      });
  }
  ~BusyMachine() {
    m_stop = true;
    for (std::thread& t : m_spinners) t.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<uint64_t> m_sink{0};
  std::vector<std::thread> m_spinners;
};

// Many starts at once on a busy machine: each waits for the others only while they look for a
// window on their file and list their own, never while they make their windows or load their
// files, so every window opens on its file well within the start's limit. Starts on one file at
// once give that file one window, which the others bring forward.
TEST_F(EditWindowStartTest, ManyStartsAtOnceAllOpenOnABusyMachine) {
  constexpr int kOwnFiles = 30;
  constexpr int kOnOneFile = 3;
  std::vector<std::string> paths;
  for (int i = 0; i < kOwnFiles; ++i) {
    const std::string name = "file" + std::to_string(i) + ".txt";
    dir.Write(name, "text of " + name + "\r\n");
    paths.push_back(dir.File(name));
  }
  dir.Write("shared.txt", "one file\r\n");
  for (int i = 0; i < kOnOneFile; ++i) paths.push_back(dir.File("shared.txt"));

  std::optional<BusyMachine> busy(std::in_place);
  std::vector<std::unique_ptr<ChildCopy>> starts;
  for (const std::string& path : paths) {
    starts.push_back(Start(path, false));
    ASSERT_TRUE(starts.back()->started());
  }
  const auto end = std::chrono::steady_clock::now() + 120s;
  std::vector<std::vector<std::string>> reports(starts.size());
  // The machine stays busy until every start has passed the start-up lock (its first report:
  // listed, or ended on finding the window on its file); what each does after that is its own.
  for (size_t i = 0; i < starts.size(); ++i) StartReports(*starts[i], reports[i], end, 1);
  busy.reset();
  for (size_t i = 0; i < starts.size(); ++i) StartReports(*starts[i], reports[i], end);

  // The file each window has, as it answers another process, asked once of each window.
  std::map<std::string, std::vector<pid_t>> windowsOn;
  for (const EditWindowEntry& entry : share.GetEditWindowList(false))
    windowsOn[share.AskWindowFileInfo(entry.hwnd).szPath].push_back(platform::ipc::ProcessOf(entry.hwnd));
  for (int i = 0; i < kOwnFiles; ++i) {
    const std::string& path = paths[static_cast<size_t>(i)];
    SCOPED_TRACE(path);
    EXPECT_EQ(reports[static_cast<size_t>(i)], (std::vector<std::string>{"listed", "window", "loop"}));
    EXPECT_EQ(windowsOn[path], std::vector<pid_t>{starts[static_cast<size_t>(i)]->pid()}) << "not one window on it";
  }
  // One of the starts on the one file opened it; the others ended without a window or a word.
  int opened = -1;
  for (int i = kOwnFiles; i < kOwnFiles + kOnOneFile; ++i) {
    const std::vector<std::string>& report = reports[static_cast<size_t>(i)];
    if (report == std::vector<std::string>{"listed", "window", "loop"}) {
      EXPECT_EQ(opened, -1) << "a second window on the one file";
      opened = i;
    } else {
      EXPECT_EQ(report, std::vector<std::string>{"run 0"});
    }
  }
  ASSERT_NE(opened, -1) << "no window on the one file";
  EXPECT_EQ(windowsOn[dir.File("shared.txt")], std::vector<pid_t>{starts[static_cast<size_t>(opened)]->pid()});
}

}  // namespace
