#include "editor/shell/process/process_factory.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "editor/foundation/document/doc_interfaces.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/process/control_tray.h"
#include "editor/shell/process/resident_process.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/system/named_event.h"
#include "platform/system/named_mutex.h"
#include "platform/core/quit_signal.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/process/fake_process_launcher.h"
#include "tests/scoped_named_objects.h"
#include "tests/scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Status = platform::ProcessLauncher::Status;

constexpr char kProcessFactoryExe[] = "/opt/tovara/vrel";
constexpr const char* kBusy = "エディタまたはシステムがビジー状態です。\nしばらく待って開きなおしてください。"_sj;

class ProcessFactoryFakeSystem final : public CommandLineSystem {
 public:
  explicit ProcessFactoryFakeSystem(std::set<std::string> existing) : m_existing(std::move(existing)) {}
  bool PathExists(const std::string& name) const override { return m_existing.contains(name); }
  std::string ExecutablePath() const override { return kProcessFactoryExe; }

 private:
  std::set<std::string> m_existing;
};

// What the process asked of its window, in order.
struct WindowJournal {
  std::vector<std::string> calls;
  std::string path;
  int code = -99;
  bool readOnly = false;
  int type = -99;
  EditWindowId resident = 0;
  RecentFileRecord request{};
  bool launcherWhileRunning = false;  // the window could start further windows
  std::optional<int> othersQuit;      // what the window's loop reports it took from another
  HWND host = nullptr;                // a window of the host's that hears WM_USER + 9 meanwhile
  std::chrono::milliseconds runFor{0};  // how long the window's loop serves messages
  std::string listedPath;               // the file the window was listed for
  std::function<void()> duringCreate;   // what happens while the window is made
  std::function<void()> duringList;     // what happens while the window is listed
};

// The close requests the plain windows were sent.
int& ClosesHeard() {
  static int closes = 0;
  return closes;
}
LRESULT PlainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 9) {
    // The host's window asks its loop to end.
    platform::PostQuitMessage(4);
    return 0;
  }
  if (msg == WM_CLOSE) {
    ++ClosesHeard();
    platform::DestroyWindow(hwnd);
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakePlainWindow() {
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = "ProcessFactoryTestWindow";
    return platform::RegisterClassEx(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return platform::CreateWindowEx(0, "ProcessFactoryTestWindow", "w", 0, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                                  nullptr);
}

class FakeEditWindow final : public IProcessEditWindow {
 public:
  FakeEditWindow(WindowJournal& journal, bool succeed, bool quitSignalInLoop, std::function<void()> duringLoad)
      : m_journal(journal),
        m_succeed(succeed),
        m_quitSignalInLoop(quitSignalInLoop),
        m_duringLoad(std::move(duringLoad)) {}
  ~FakeEditWindow() override {
    if (m_hwnd) platform::DestroyWindow(m_hwnd);
  }
  HWND Create(HINSTANCE, EditWindowId residentWindow) override {
    m_journal.calls.push_back("Create");
    m_journal.resident = residentWindow;
    if (m_succeed) m_hwnd = MakePlainWindow();
    if (m_journal.duringCreate) m_journal.duringCreate();
    return m_hwnd;
  }
  bool List(const char* pszPath) override {
    m_journal.calls.push_back("List");
    m_journal.listedPath = pszPath ? pszPath : "(null)";
    if (m_journal.duringList) m_journal.duringList();
    return true;
  }
  void Open(const char* pszPath, int nCharCode, bool bReadOnly, int nDocumentType) override {
    m_journal.calls.push_back("Open");
    m_journal.path = pszPath ? pszPath : "(null)";
    m_journal.code = nCharCode;
    m_journal.readOnly = bReadOnly;
    m_journal.type = nDocumentType;
    if (m_duringLoad) m_duringLoad();
  }
  // As the window's end leaves it: the loop gone, its quit request still queued behind a message
  // of the host's.
  std::optional<int> RunMessageLoop() override {
    m_journal.calls.push_back("RunMessageLoop");
    m_journal.launcherWhileRunning = GetDocLauncher() != nullptr;
    for (const auto end = std::chrono::steady_clock::now() + m_journal.runFor; std::chrono::steady_clock::now() < end;) {
      MSG msg;
      if (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        platform::DispatchMessage(&msg);
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    if (m_quitSignalInLoop) {
      // The user presses Ctrl+C in the terminal: the window hears a close request, as from its
      // close button, and its loop runs until it is gone.
      std::raise(SIGINT);
      const auto end = std::chrono::steady_clock::now() + 5s;
      MSG msg;
      while (platform::IsWindow(m_hwnd) && std::chrono::steady_clock::now() < end) {
        if (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
      }
      m_hwnd = nullptr;
    }
    platform::PostMessage(nullptr, WM_USER + 7, 0, 0);
    if (m_journal.host) platform::PostMessage(m_journal.host, WM_USER + 9, 0, 0);
    platform::PostQuitMessage(0);
    return m_journal.othersQuit;
  }
  void BecomeOutputWindow() override { m_journal.calls.push_back("BecomeOutputWindow"); }
  void ApplyPositionRequest(const RecentFileRecord& request) override {
    m_journal.calls.push_back("ApplyPositionRequest");
    m_journal.request = request;
  }

 private:
  WindowJournal& m_journal;
  bool m_succeed;
  bool m_quitSignalInLoop;
  std::function<void()> m_duringLoad;
  HWND m_hwnd = nullptr;
};

class FakeGrep final : public IGrepModeRunner {
 public:
  void RunGrepDialog(IProcessEditWindow&, const GrepLaunchRequest& request) override {
    calls.push_back("dialog");
    last = request;
  }
  void RunGrep(IProcessEditWindow&, const GrepLaunchRequest& request) override {
    calls.push_back("grep");
    last = request;
  }
  std::vector<std::string> calls;
  GrepLaunchRequest last;
};

// An edit window of this process in the shared list, with a file open and a caret: it answers the
// file-information and caret requests as an edit window does and notes the caret moves it is told.
class OpenEditWindow {
 public:
  OpenEditWindow(CShareData& share, const std::string& path, int32_t caretColumn, int32_t caretLine)
      : m_share(share), m_path(path), m_column(caretColumn), m_line(caretLine) {
    static const bool registered = [] {
      WNDCLASSEX wc;
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = "ProcessFactoryOpenWindow";
      return platform::RegisterClassEx(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    m_hwnd = platform::CreateWindowEx(0, "ProcessFactoryOpenWindow", "open", 0, 0, 0, 40, 40, nullptr, nullptr,
                                      nullptr, nullptr);
    platform::SetWindowLongPtr(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_id = platform::ipc::RegisterWindow(m_hwnd, kEditWindowClass);
    EXPECT_TRUE(m_share.RegisterEditWindow(m_id, m_path.c_str()));
  }
  ~OpenEditWindow() {
    m_share.UnregisterEditWindow(m_id);
    platform::ipc::UnregisterWindow(m_id);
    platform::DestroyWindow(m_hwnd);
  }
  std::vector<std::string> messages;
  std::optional<std::pair<int32_t, int32_t>> movedTo;

 private:
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<OpenEditWindow*>(platform::GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!self) return platform::DefWindowProc(hwnd, msg, wParam, lParam);
    SharedSettings& record = *self->m_share.GetShareData();
    switch (msg) {
      case MYWM_GETFILEINFO:
        std::strncpy(record.ExchangeFileInfo.szPath, self->m_path.c_str(), kMaxPath - 1);
        return 0;
      case MYWM_GETCARETPOS:
        self->messages.push_back("GETCARETPOS");
        std::memcpy(record.szExchangeText, &self->m_column, 4);
        std::memcpy(record.szExchangeText + 4, &self->m_line, 4);
        return 0;
      case MYWM_SETCARETPOS: {
        self->messages.push_back("SETCARETPOS");
        int32_t column = 0, line = 0;
        std::memcpy(&column, record.szExchangeText, 4);
        std::memcpy(&line, record.szExchangeText + 4, 4);
        self->movedTo = {column, line};
        return 0;
      }
      default:
        return platform::DefWindowProc(hwnd, msg, wParam, lParam);
    }
  }

  CShareData& m_share;
  std::string m_path;
  int32_t m_column, m_line;
  HWND m_hwnd = nullptr;
  EditWindowId m_id = 0;
};

// Lets a test reach the steps that Run strings together.
// and notes which dialogs are shown while the settings are written.
class TestResident : public CResidentProcess {
 public:
  using CResidentProcess::CResidentProcess;
  using CResidentProcess::Finish;
  using CResidentProcess::Initialize;
  using CResidentProcess::RunMessageLoop;
  std::vector<std::string> shownWhileSaving;

 protected:
  bool SaveSettings() override {
    shownWhileSaving.clear();
    for (HWND dialog : platform::dialog_test::OpenDialogs())
      if (platform::IsWindowVisible(dialog)) shownWhileSaving.push_back(platform::dialog_test::TemplateOf(dialog));
    return CResidentProcess::SaveSettings();
  }
};

class ProcessFactoryTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    names.record = scoped.name();
    // Beside the record's own locks ("<name>.life", "<name>.init").
    names.mutex = scoped.name() + ".editor";
    names.residentMutex = scoped.name() + ".editor-cp";
    names.readyEvent = scoped.name() + ".editor-cp-ready";
    names.initMutex = scoped.name() + ".editor-start";
  }

  void TearDown() override {
    // A tray that goes without its loop leaves the quit it posts: it must not end a later test's
    // dialog or loop.
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
  }

  EditorProcessSetup MakeSetup() {
    EditorProcessSetup setup;
    setup.names = names;
    setup.limits = {300ms, 300ms, 300ms};
    setup.launcher = launcher;
    setup.makeWindow = [this](CShareData&, const RecentFileRecord& request) {
      journal.calls.push_back("make");
      journal.request = request;
      return std::make_unique<FakeEditWindow>(journal, windowSucceeds, quitSignalInLoop, duringLoad);
    };
    setup.grep = grep;
    setup.settingsFile = (temp.path() / "tovara.ini").string();
    setup.system = &system;
    return setup;
  }
  std::unique_ptr<CProcessBase> Create(const char* text) { return CEditorProcessMaker(MakeSetup()).Create(nullptr, text); }

  // The settings file as a resident writes the defaults (changed as asked), and a file read into a
  // record of its own.
  static void WriteDefaultSettings(const std::string& path, const std::function<void(SharedSettings&)>& change = {}) {
    auto defaults = std::make_unique<SharedSettings>();
    CShareData::InitDefaults(*defaults);
    if (change) change(*defaults);
    const ScopedNamedObjects writerNames("ProcessFactory-writer");
    CShareData writer;
    writer.Attach(defaults.get(), writerNames.c_str());
    ASSERT_TRUE(writer.IOSettings(false, path));
  }
  static std::unique_ptr<SharedSettings> ReadSettings(const std::string& path) {
    auto read = std::make_unique<SharedSettings>();
    CShareData::InitDefaults(*read);
    const ScopedNamedObjects readerNames("ProcessFactory-reader");
    CShareData reader;
    reader.Attach(read.get(), readerNames.c_str());
    EXPECT_TRUE(reader.IOSettings(true, path));
    return read;
  }

  // No message when none is expected, else exactly that one, as an error of the processes.
  void ExpectErrorBox(const std::string& expected) {
    if (expected.empty()) {
      EXPECT_TRUE(boxes.requests.empty());
      return;
    }
    ASSERT_EQ(boxes.requests.size(), 1u) << "told more than once, or not at all";
    EXPECT_EQ(boxes.requests[0].text, expected);
    EXPECT_EQ(boxes.requests[0].caption, "tovara");
    EXPECT_NE(boxes.requests[0].flags & MB_ICONERROR, 0u);
  }

  // A resident as others see it: its mark, and its ready event (signalled or not).
  void PretendResident(bool ready) {
    ASSERT_EQ(residentMark.CreateOwned(names.residentMutex), platform::NamedMutex::Result::kOwned);
    ASSERT_EQ(readyEvent.Create(names.readyEvent), platform::NamedEvent::Result::kCreated);
    if (ready) {
      ASSERT_TRUE(readyEvent.Set());
    }
  }

  const ScopedNamedObjects scoped{"ProcessFactory-test"};
  const ScopedTempDir temp;
  EditorProcessNames names;
  ProcessFactoryFakeSystem system{{"/work/notes.txt", "/work"}};
  std::shared_ptr<FakeProcessLauncher> launcher = std::make_shared<FakeProcessLauncher>();
  std::shared_ptr<FakeGrep> grep = std::make_shared<FakeGrep>();
  WindowJournal journal;
  bool windowSucceeds = true;
  bool quitSignalInLoop = false;
  std::function<void()> duringLoad;  // what the window's load does once the window exists
  MessageBoxCapture boxes;
  platform::NamedMutex residentMark;
  platform::NamedEvent readyEvent;
};

// No start waits for the resident: an edit window that finds none, or one not ready yet, watches it
// from its loop (and starts it there when none ran), so nothing is started or said here.
TEST_F(ProcessFactoryTest, WhatEachStartGives) {
  struct Case {
    const char* name;
    const char* text;
    bool residentRuns;       // a resident's mark and ready event exist
    bool residentReady;      // and the event is signalled
    const char* expectKind;  // "resident", "edit" or "null"
    bool expectWatch;        // an edit window that watches the resident's start from its loop
  } cases[] = {
      {"NOWIN without a resident", "-NOWIN", false, false, "resident", false},
      {"NOWIN with a resident", "-NOWIN", true, true, "null", false},
      {"a file with a ready resident", "/work/notes.txt", true, true, "edit", false},
      {"a file with no resident yet", "/work/notes.txt", false, false, "edit", true},
      {"an empty window with no resident yet", "", false, false, "edit", true},
      {"a resident that is not ready yet", "/work/notes.txt", true, false, "edit", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launcher->calls.clear();
    boxes.requests.clear();
    if (c.residentRuns) PretendResident(c.residentReady);

    std::unique_ptr<CProcessBase> process = Create(c.text);

    const std::string kind = !process                                               ? "null"
                             : dynamic_cast<CResidentProcess*>(process.get())     ? "resident"
                             : dynamic_cast<CEditWindowProcess*>(process.get()) ? "edit"
                                                                                  : "other";
    EXPECT_EQ(kind, c.expectKind);
    if (auto* edit = dynamic_cast<CEditWindowProcess*>(process.get())) {
      EXPECT_EQ(edit->GetResidentWatch() != nullptr, c.expectWatch);
    }
    EXPECT_TRUE(launcher->calls.empty()) << "started before the window";
    EXPECT_TRUE(boxes.requests.empty());
    readyEvent.Close();
    residentMark.Close();
  }
}

TEST_F(ProcessFactoryTest, EveryCreateTakesItsOwnText) {
  // The game makes a new process for every script it opens: the second must not reopen the first.
  PretendResident(true);
  ProcessFactoryFakeSystem both{{"/work/a.txt", "/work/b.txt"}};
  system = both;
  for (const char* path : {"/work/a.txt", "/work/b.txt"}) {
    SCOPED_TRACE(path);
    journal = {};
    std::unique_ptr<CProcessBase> process = Create(path);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(process->Run());
    EXPECT_EQ(journal.path, path);
  }
}

TEST_F(ProcessFactoryTest, TheInstalledCreatorServesTheGamesFactory) {
  PretendResident(true);
  InstallEditorProcessFactory(MakeSetup());
  std::unique_ptr<CProcessBase> process = CEditorProcessFactory().Create(nullptr, "/work/notes.txt -Y=3");
  SetEditorProcessCreator({});
  ASSERT_NE(dynamic_cast<CEditWindowProcess*>(process.get()), nullptr);
  EXPECT_EQ(CEditorProcessFactory().Create(nullptr, "/work/notes.txt"), nullptr);
}

TEST_F(ProcessFactoryTest, AnotherStartHoldingTheInitMutexTooLongShowsTheBusyMessage) {
  PretendResident(true);
  platform::NamedMutex other;
  ASSERT_EQ(other.CreateOwned(names.initMutex), platform::NamedMutex::Result::kOwned);
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
  ASSERT_NE(process, nullptr);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(process->Run());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, kBusy);
  EXPECT_NE(boxes.requests[0].flags & MB_TOPMOST, 0u);
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"make", "Create"})) << "no window listed without the init mutex";

  // Once the other start is through, the next one goes ahead and lets the mutex go again.
  other.Close();
  boxes.requests.clear();
  process = Create("/work/notes.txt");
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(process->Run());
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(other.CreateOwned(names.initMutex), platform::NamedMutex::Result::kOwned);
}

// The init mutex orders the starts while each looks for a window on its file and lists its own: it
// is held then and at no other time (not while the window is made, nor while its file loads), so
// no start waits for another's window or load; and a box or a dialog shown while it is held lets
// it go, so no start waits for a person reading a message.
TEST_F(ProcessFactoryTest, TheInitMutexIsHeldOnlyWhileTheWindowIsListed) {
  PretendResident(true);
  const auto anotherStartGetsIt = [this] {
    platform::NamedMutex other;
    return other.CreateOwned(names.initMutex, 0ms) == platform::NamedMutex::Result::kOwned;
  };
  struct Case {
    const char* name;
    std::function<void()> waitForAPerson;
    bool letGo;
  } cases[] = {
      {"a message box", [] { ShowMessageBox(nullptr, MB_OK, "tovara", "%s", "load"); }, true},
      {"a modal dialog",
       [] {
         platform::dialog_test::SetShownHook([](HWND dialog) { platform::EndDialog(dialog, IDCANCEL); });
         platform::DialogBoxParam(nullptr, MAKEINTRESOURCE(kExitingNoticeTemplate), nullptr,
                                  [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }, 0);
         platform::dialog_test::SetShownHook(nullptr);
       },
       true},
      {"no wait", [] {}, false},
  };
  ASSERT_TRUE(RegisterExitingNoticeTemplate());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal = {};
    std::optional<bool> heldWhileMade, heldWhileListed, heldWhileLoading;
    journal.duringCreate = [&] { heldWhileMade = !anotherStartGetsIt(); };
    journal.duringList = [&] {
      c.waitForAPerson();
      heldWhileListed = !anotherStartGetsIt();
    };
    duringLoad = [&] { heldWhileLoading = !anotherStartGetsIt(); };
    std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(process->Run());
    EXPECT_EQ(heldWhileMade, std::optional<bool>(false));
    EXPECT_EQ(heldWhileListed, std::optional<bool>(!c.letGo));
    EXPECT_EQ(heldWhileLoading, std::optional<bool>(false));
    EXPECT_TRUE(anotherStartGetsIt()) << "the start's end lets it go";
  }
}

TEST_F(ProcessFactoryTest, WindowKindsByTheCommandLine) {
  PretendResident(true);
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> calls;
    std::string path;
    int code;
    bool readOnly;
    std::vector<std::string> grepCalls;
  } cases[] = {
      {"a file", "/work/notes.txt -CODE=3 -R",
       {"make", "Create", "List", "Open", "ApplyPositionRequest", "RunMessageLoop"}, "/work/notes.txt", 3, true, {}},
      {"no file", "-CODE=1", {"make", "Create", "List", "Open", "RunMessageLoop"}, "(null)", 1, false, {}},
      {"debug mode, grep ignored", "-DEBUGMODE -GREPMODE -GKEY=abc",
       {"make", "Create", "List", "BecomeOutputWindow", "Open", "RunMessageLoop"}, "(null)", 0, false, {}},
      {"grep mode", "-GREPMODE -GKEY=\"abc\" -GFILE=\"*.txt\" -GFOLDER=\"/work\" -GOPT=SRW",
       {"make", "Create", "List", "Open", "RunMessageLoop"}, "(null)", 0, false, {"grep"}},
      {"grep dialog", "-GREPMODE -GREPDLG -GKEY=\"abc\" -GFILE=\"*.txt\" -GFOLDER=\"/work\" -GOPT=L2",
       {"make", "Create", "List", "Open", "RunMessageLoop"}, "(null)", 0, false, {"dialog"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal = {};
    grep->calls.clear();
    std::unique_ptr<CProcessBase> process = Create(c.text);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(process->Run());
    EXPECT_EQ(journal.calls, c.calls);
    EXPECT_EQ(journal.path, c.path);
    EXPECT_EQ(journal.listedPath, c.path) << "the window answers for the file it is to load";
    EXPECT_EQ(journal.code, c.code);
    EXPECT_EQ(journal.readOnly, c.readOnly);
    EXPECT_EQ(journal.type, -1);
    EXPECT_EQ(grep->calls, c.grepCalls);
    EXPECT_TRUE(boxes.requests.empty());
  }
  EXPECT_EQ(grep->last.key, "abc");
  EXPECT_EQ(grep->last.files, "*.txt");
  EXPECT_EQ(grep->last.folder, "/work");
  EXPECT_TRUE(grep->last.loHiCase);
  EXPECT_FALSE(grep->last.subFolder);
  EXPECT_EQ(grep->last.outputStyle, 2);
}

TEST_F(ProcessFactoryTest, AGrepWindowRunsTheSearchTheTrayAskedFor) {
  PretendResident(true);
  GrepLaunchRequest asked;
  asked.key = std::string("say \"hi\" ") + "表"_sj;
  asked.files = "*.txt *.c";
  asked.folder = "/work";
  asked.code = 4;
  asked.subFolder = true;
  asked.regularExp = true;
  asked.wordOnly = true;
  asked.outputStyle = 2;
  std::unique_ptr<CProcessBase> process = Create(GrepLaunchText(asked).c_str());
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(process->Run());
  ASSERT_EQ(grep->calls, std::vector<std::string>{"grep"});
  const GrepLaunchRequest& got = grep->last;
  EXPECT_EQ(got.key, asked.key);
  EXPECT_EQ(got.files, asked.files);
  EXPECT_EQ(got.folder, asked.folder);
  EXPECT_EQ(got.code, asked.code);
  EXPECT_EQ(got.subFolder, asked.subFolder);
  EXPECT_EQ(got.loHiCase, asked.loHiCase);
  EXPECT_EQ(got.regularExp, asked.regularExp);
  EXPECT_EQ(got.outputLine, asked.outputLine);
  EXPECT_EQ(got.wordOnly, asked.wordOnly);
  EXPECT_EQ(got.outputStyle, asked.outputStyle);
}

TEST_F(ProcessFactoryTest, GrepDialogStartRemembersTheSearchInTheSettings) {
  PretendResident(true);
  std::unique_ptr<CProcessBase> process = Create("-GREPMODE -GREPDLG -GKEY=\"needle\" -GFILE=\"*.c\" -GFOLDER=\"/src\" -GOPT=SLRPW2 -GCODE=3");
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(process->Run());
  CShareData look;
  ASSERT_TRUE(look.Init(names.record.c_str()));
  const SharedSettings& record = *look.GetShareData();
  EXPECT_STREQ(record.szSearchKeys[0], "needle");
  EXPECT_STREQ(record.szGrepFiles[0], "*.c");
  EXPECT_STREQ(record.szGrepFolders[0], "/src");
  EXPECT_EQ(record.Common.bGrepSubFolder, 1);
  EXPECT_EQ(record.Common.bSearchLoHiCase, 1);
  EXPECT_EQ(record.Common.bSearchRegularExp, 1);
  EXPECT_EQ(record.Common.bGrepOutputLine, 1);
  EXPECT_EQ(record.Common.bSearchWordOnly, 1);
  EXPECT_EQ(record.Common.nGrepOutputStyle, 2);
  EXPECT_EQ(record.Common.nGrepCharSet, 3);
}

TEST_F(ProcessFactoryTest, AFileAlreadyOpenMovesThatWindowsCaretOnlyForALine) {
  PretendResident(true);
  CShareData share;
  ASSERT_TRUE(share.Init(names.record.c_str()));
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> messages;
    std::optional<std::pair<int32_t, int32_t>> movedTo;  // (column, line), 0-based
  } cases[] = {
      {"line and column", "/work/notes.txt -X=4 -Y=9", {"SETCARETPOS"}, std::pair{3, 8}},
      {"line only: the column stays", "/work/notes.txt -Y=9", {"GETCARETPOS", "SETCARETPOS"}, std::pair{7, 8}},
      {"neither: only brought forward", "/work/notes.txt", {}, std::nullopt},
      {"column only: only brought forward", "/work/notes.txt -X=4", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal = {};
    OpenEditWindow open(share, "/work/notes.txt", 7, 2);
    std::unique_ptr<CProcessBase> process = Create(c.text);
    ASSERT_NE(process, nullptr);
    EXPECT_FALSE(process->Run()) << "the process ends without a window";
    EXPECT_EQ(open.messages, c.messages);
    EXPECT_EQ(open.movedTo, c.movedTo);
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_TRUE(boxes.requests.empty());
  }
  // The init mutex was let go.
  platform::NamedMutex init;
  EXPECT_EQ(init.CreateOwned(names.initMutex), platform::NamedMutex::Result::kOwned);
}

// Two starts on one file at once: the other lists its window on the file while this one makes its
// own. Under the init mutex this start finds it, moves its caret as asked and brings it forward,
// and goes without listing or showing a window of its own.
TEST_F(ProcessFactoryTest, AFileListedWhileTheWindowWasMadeGetsNoSecondWindow) {
  PretendResident(true);
  CShareData share;
  ASSERT_TRUE(share.Init(names.record.c_str()));
  std::unique_ptr<OpenEditWindow> other;
  journal.duringCreate = [&] { other = std::make_unique<OpenEditWindow>(share, "/work/notes.txt", 7, 2); };
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt -Y=9");
  ASSERT_NE(process, nullptr);
  EXPECT_FALSE(process->Run()) << "the process ends without a window";
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"make", "Create"}));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->messages, (std::vector<std::string>{"GETCARETPOS", "SETCARETPOS"}));
  EXPECT_EQ(other->movedTo, (std::optional<std::pair<int32_t, int32_t>>{{7, 8}}));
  EXPECT_EQ(dynamic_cast<CEditWindowProcess&>(*process).GetEditWindow(), nullptr) << "the made window stays";
  EXPECT_TRUE(boxes.requests.empty());
  platform::NamedMutex init;
  EXPECT_EQ(init.CreateOwned(names.initMutex), platform::NamedMutex::Result::kOwned);
}

TEST_F(ProcessFactoryTest, TheWindowsEndStopsOnlyItsOwnLoop) {
  PretendResident(true);
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(process->Run());
  EXPECT_TRUE(journal.launcherWhileRunning);
  process.reset();
  EXPECT_EQ(GetDocLauncher(), nullptr) << "the process's launcher goes with it";
  EXPECT_EQ(CShareData::GetInstance(), nullptr) << "and so does its record";
  // The host's loop goes on: no quit request is left for it.
  platform::PostMessage(nullptr, WM_USER + 8, 0, 0);
  MSG msg;
  std::vector<UINT> left;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    left.push_back(msg.message);
    if (msg.message == WM_QUIT) break;
  }
  EXPECT_EQ(left, (std::vector<UINT>{WM_USER + 7, WM_USER + 8})) << "the host's own message waits for its loop";
}

// What the host's messages ask for once the window is gone is the host's: a quit its window asks
// for then reaches its loop, not the end of the editor's.
TEST_F(ProcessFactoryTest, AQuitTheHostAsksAfterTheWindowsEndReachesTheHost) {
  PretendResident(true);
  const HWND host = MakePlainWindow();
  ASSERT_NE(host, nullptr);
  journal.host = host;
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(process->Run());
  process.reset();
  MSG msg;
  std::optional<WPARAM> quit;
  while (!quit && platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) quit = msg.wParam;
    else platform::DispatchMessage(&msg);
  }
  EXPECT_EQ(quit, std::optional<WPARAM>(4));
  platform::DestroyWindow(host);
}

// The game asked to end while its script's window ran in its process: once the window is gone its
// loop hears that request, with its code, and not the window's own.
TEST_F(ProcessFactoryTest, AQuitTheWindowTookFromTheGameReachesTheGameAfterwards) {
  PretendResident(true);
  journal.othersQuit = 3;
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(process->Run());
  process.reset();
  MSG msg;
  std::vector<std::pair<UINT, WPARAM>> left;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    left.emplace_back(msg.message, msg.wParam);
    if (msg.message == WM_QUIT) break;
  }
  // The host's own message, then the game's request; the window's quit is gone.
  EXPECT_EQ(left, (std::vector<std::pair<UINT, WPARAM>>{{WM_USER + 7, 0}, {WM_QUIT, 3}}));
}

TEST_F(ProcessFactoryTest, AQuitSignalClosesTheWindowAsItsCloseButtonDoes) {
  platform::InstallQuitSignals();
  PretendResident(true);
  quitSignalInLoop = true;
  ClosesHeard() = 0;
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(process->Run());
  EXPECT_EQ(ClosesHeard(), 1);
  platform::ClearQuitSignal();
}

TEST_F(ProcessFactoryTest, NoWindowMeansNoLoop) {
  PretendResident(true);
  windowSucceeds = false;
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
  ASSERT_NE(process, nullptr);
  EXPECT_FALSE(process->Run());
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"make", "Create"}));
}

// A start that did not wait for the resident learns from its window's loop how the resident's start
// went: ready, or ended without becoming the resident (it said why itself), both without a word
// here; not ready for input, or never ready, within the limits: the message a start that waited
// would have shown.
TEST_F(ProcessFactoryTest, TheWatchOfAResidentsStartSaysWhatAStartThatWaitedWould) {
  using State = CResidentStartWatch::State;
  const std::string notIdle = std::string("'") + kProcessFactoryExe + "'\nコントロールプロセスの起動に失敗しました。"_sj;
  const std::string notStarted =
      std::string("'") + kProcessFactoryExe + "'\nプロセスの起動に失敗しました。\n"_sj + "そのようなファイルはありません"_sj;
  struct Case {
    const char* name;
    bool residentRuns;
    bool residentReady;
    const char* launched;  // the program the watch launches, with its ready pipe; null: none
    std::chrono::milliseconds elapsed;
    State expect;
    std::string box;  // empty: none
  } cases[] = {
      {"a ready resident", true, true, nullptr, 0ms, State::kReady, ""},
      {"a ready resident that won the race", true, true, "/bin/sleep", 0ms, State::kReady, ""},
      {"the launched process still starting", false, false, "/bin/sleep", 0ms, State::kWaiting, ""},
      {"the launched process ended without becoming the resident", false, false, "/bin/true", 0ms, State::kGone, ""},
      {"the launched process never ready for input", false, false, "/bin/sleep", 300ms, State::kNeverIdle, notIdle},
      {"a launch that fails", false, false, "", 0ms, State::kNotStarted, notStarted},
      {"a resident not ready yet", true, false, nullptr, 0ms, State::kWaiting, ""},
      {"a resident never ready", true, false, nullptr, 300ms, State::kNeverReady, kBusy},
      {"a launched resident never ready", true, false, "/bin/true", 600ms, State::kNeverReady, kBusy},
      {"no resident came within the limit", false, false, nullptr, 300ms, State::kGone, ""},
      {"the resident that was not ready has ended", false, false, nullptr, 0ms, State::kGone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.requests.clear();
    if (c.residentRuns) PretendResident(c.residentReady);
    pid_t childId = -1;
    CResidentStartWatch::Launch launch;
    if (c.launched) {
      launch = [&c, &childId] {
        platform::ProcessLauncher::Started started;
        if (!*c.launched) {
          started.errorText = "そのようなファイルはありません"_sj;
          return started;
        }
        platform::SpawnRequest request;
        request.executable = c.launched;
        if (std::string(c.launched) == "/bin/sleep") request.arguments = {"10"};
        request.readyPipe = true;
        started.child = std::move(platform::Spawn(request).child);
        if (!started.child) return started;
        started.status = Status::kStarted;
        childId = started.child->Id();
        // One that ends has ended before the look.
        if (request.arguments.empty()) started.child->WaitForInputIdle(5s);
        return started;
      };
    }
    CResidentStartWatch watch(names, {300ms, 300ms, 300ms}, launch, kProcessFactoryExe);
    const State state = watch.LaunchResident() ? watch.Look(c.elapsed) : State::kNotStarted;
    EXPECT_EQ(state, c.expect);
    watch.Tell(state);
    ExpectErrorBox(c.box);
    if (childId > 0) ::kill(childId, SIGKILL);
    readyEvent.Close();
    residentMark.Close();
  }
}

// The window shows before the resident is ready, and its loop watches the resident (starting it
// there, once the window shows, when none ran): one that gets ready meanwhile says nothing; one that
// never does, or cannot be started, is told once, and the window stays.
TEST_F(ProcessFactoryTest, AWindowThatDidNotWaitWatchesTheResidentFromItsLoop) {
  const std::string notStarted =
      std::string("'") + kProcessFactoryExe + "'\nプロセスの起動に失敗しました。\n"_sj + "そのようなファイルはありません"_sj;
  struct Case {
    const char* name;
    bool residentRuns;  // its mark, not ready
    bool getsReady;     // while the window loads
    Status launchAnswer;
    bool expectLaunch;  // "-NOWIN" in "/", not waited for
    std::string box;
  } cases[] = {
      {"a resident that gets ready while the window runs", true, true, Status::kStarted, false, ""},
      {"a resident that never gets ready", true, false, Status::kStarted, false, kBusy},
      {"no resident: started from the loop", false, false, Status::kStarted, true, ""},
      {"no resident, and none can be started", false, false, Status::kStartFailed, true, notStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal = {};
    journal.runFor = 800ms;
    boxes.requests.clear();
    launcher->calls.clear();
    launcher->answer = {c.launchAnswer, c.launchAnswer == Status::kStartFailed
                                            ? std::string("そのようなファイルはありません"_sj)
                                            : std::string()};
    if (c.residentRuns) PretendResident(false);
    duringLoad = c.getsReady ? std::function<void()>([this] { ASSERT_TRUE(readyEvent.Set()); }) : nullptr;
    std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
    ASSERT_NE(dynamic_cast<CEditWindowProcess*>(process.get()), nullptr);
    EXPECT_TRUE(process->Run());
    EXPECT_EQ(journal.calls,
              (std::vector<std::string>{"make", "Create", "List", "Open", "ApplyPositionRequest", "RunMessageLoop"}));
    if (c.expectLaunch) {
      ASSERT_EQ(launcher->calls.size(), 1u);
      EXPECT_EQ(launcher->calls[0].text, "-NOWIN");
      EXPECT_EQ(launcher->calls[0].folder, "/");
      EXPECT_EQ(launcher->calls[0].limit, std::nullopt);
    } else {
      EXPECT_TRUE(launcher->calls.empty());
    }
    ExpectErrorBox(c.box);
    process.reset();
    readyEvent.Close();
    residentMark.Close();
  }
}

// Whichever process makes the shared record reads the settings file into it before any other sees
// it: an edit window that starts before the resident is made with the file's settings, and the
// resident that comes after takes the record as it is (what the window changed meanwhile is not
// read over) and writes it back at its end.
TEST_F(ProcessFactoryTest, TheFirstProcessReadsTheSettingsAndTheResidentTakesThemAsTheyAre) {
  const std::string ini = (temp.path() / "tovara.ini").string();
  int32_t inTheFile = 0;
  ASSERT_NO_FATAL_FAILURE(WriteDefaultSettings(ini, [&](SharedSettings& s) {
    inTheFile = s.Common.nRepeatedScrollLineNum += 4;
  }));
  std::optional<int32_t> seenByWindow, seenByResident;
  std::unique_ptr<TestResident> resident;
  duringLoad = [&] {
    SharedSettings& record = *CShareData::GetInstance()->GetShareData();
    seenByWindow = record.Common.nRepeatedScrollLineNum;
    record.Common.nRepeatedScrollLineNum = inTheFile + 1;  // changed in the window
    resident = std::make_unique<TestResident>(nullptr, "-NOWIN", names, launcher, ini);
    ASSERT_TRUE(resident->Initialize());
    seenByResident = resident->GetSharedRecord()->Common.nRepeatedScrollLineNum;
  };
  std::unique_ptr<CProcessBase> process = Create("/work/notes.txt");
  ASSERT_NE(dynamic_cast<CEditWindowProcess*>(process.get()), nullptr);
  EXPECT_TRUE(process->Run());
  process.reset();
  ASSERT_NE(resident, nullptr);
  EXPECT_EQ(seenByWindow, std::optional(inTheFile)) << "the window was made from the defaults";
  EXPECT_EQ(seenByResident, std::optional(inTheFile + 1)) << "the resident read the file over the record";
  resident->GetSharedRecord()->Common.bDispExitingDialog = 0;
  resident->Finish();
  resident.reset();
  EXPECT_EQ(ReadSettings(ini)->Common.nRepeatedScrollLineNum, inTheFile + 1) << "the change was lost";
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(ProcessFactoryTest, ResidentMarksItselfReadyAndKeepsTheSettings) {
  const std::string ini = (temp.path() / "tovara.ini").string();
  ASSERT_FALSE(std::filesystem::exists(ini));
  {
    TestResident resident(nullptr, "-NOWIN", names, launcher, ini);
    ASSERT_TRUE(resident.Initialize());
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_TRUE(platform::NamedMutex::OwnerExists(names.residentMutex));
    EXPECT_EQ(platform::NamedEvent::Wait(names.readyEvent, 0ms), platform::NamedEvent::WaitResult::kSignalled);
    ASSERT_NE(resident.GetMainWindow(), nullptr);
    ASSERT_NE(resident.GetEditApp(), nullptr);
    EXPECT_EQ(resident.GetSharedRecord()->hwndResident, resident.GetEditApp()->GetTrayWindowId());
    EXPECT_TRUE(std::filesystem::exists(ini)) << "no settings file yet: the defaults are written";

    // A second resident that lost the race goes away without a word.
    TestResident second(nullptr, "-NOWIN", names, launcher, ini);
    EXPECT_FALSE(second.Initialize());
    EXPECT_TRUE(boxes.requests.empty());

    std::filesystem::remove(ini);
    resident.GetSharedRecord()->Common.bDispExitingDialog = 0;
    resident.Finish();
    EXPECT_TRUE(std::filesystem::exists(ini)) << "the settings are written at the end";
    EXPECT_EQ(resident.GetSharedRecord()->hwndResident, 0u);
  }
  // Gone: nothing of it is held any more.
  EXPECT_FALSE(platform::NamedMutex::OwnerExists(names.residentMutex));
  platform::NamedMutex mark;
  EXPECT_EQ(mark.CreateOwned(names.mutex), platform::NamedMutex::Result::kOwned);
}

// The defaults become the settings file only where there is none: a file that is there but cannot be
// read (here a link that leads nowhere but round in a loop) is the user's, and stays as it is.
TEST_F(ProcessFactoryTest, ResidentLeavesASettingsFileItCannotReadAlone) {
  const std::filesystem::path ini = temp.path() / "tovara.ini";
  std::filesystem::create_symlink(ini, ini);
  {
    TestResident resident(nullptr, "-NOWIN", names, launcher, ini.string());
    ASSERT_TRUE(resident.Initialize());
    EXPECT_TRUE(std::filesystem::is_symlink(ini)) << "the unreadable settings file was replaced by the defaults";
    resident.GetSharedRecord()->Common.bDispExitingDialog = 0;
    resident.Finish();
    EXPECT_TRUE(std::filesystem::is_symlink(ini)) << "the end of the run wrote over the unreadable settings file";
  }
  std::filesystem::remove(ini);
}

// The edit windows of a resident that was killed still hold the record, and it holds what changed
// since the settings file was written (the recent files above all): the next resident takes it as
// it is, and writes that at its end. A record nobody holds is made afresh and read from the file.
TEST_F(ProcessFactoryTest, AResidentTakesOverARecordThatOutlivedTheOneBeforeIt) {
  const std::string ini = (temp.path() / "tovara.ini").string();
  ASSERT_NO_FATAL_FAILURE(WriteDefaultSettings(ini));
  const int32_t inTheFile = ReadSettings(ini)->Common.nRepeatedScrollLineNum;
  struct Case {
    const char* name;
    bool recordOutlived;
  } cases[] = {
      {"a record nobody holds is read from the file", false},
      {"a record that outlived its resident is taken as it is", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShareData> editWindows;  // what the killed resident's windows hold
    if (c.recordOutlived) {
      editWindows = std::make_unique<CShareData>();
      ASSERT_TRUE(editWindows->Init(names.record.c_str()));
      SharedSettings& live = *editWindows->GetShareData();
      live.Common.nRepeatedScrollLineNum = inTheFile + 4;
      std::strcpy(live.RecentFiles[0].szPath, "/work/notes.txt");
      live.nRecentFileCount = 1;
    }
    {
      TestResident resident(nullptr, "-NOWIN", names, launcher, ini);
      ASSERT_TRUE(resident.Initialize());
      const SharedSettings& record = *resident.GetSharedRecord();
      EXPECT_EQ(record.Common.nRepeatedScrollLineNum, c.recordOutlived ? inTheFile + 4 : inTheFile);
      EXPECT_EQ(record.nRecentFileCount, c.recordOutlived ? 1 : 0);
      EXPECT_TRUE(boxes.requests.empty());
      resident.GetSharedRecord()->Common.bDispExitingDialog = 0;
      resident.Finish();
    }
    EXPECT_EQ(ReadSettings(ini)->nRecentFileCount, c.recordOutlived ? 1 : 0) << "the end wrote what the record held";
    editWindows.reset();
    ASSERT_NO_FATAL_FAILURE(WriteDefaultSettings(ini));
  }
}

// A settings file cut short (the keyword sets of a disk that filled) or one that is no settings
// file is read for what it holds; before anything is written over it, it is kept beside itself
// as it was, and the user is told once, when the resident runs (a start that waits for the
// resident is not held up by the box). Where no copy can be made, nothing is written over it.
TEST_F(ProcessFactoryTest, ADamagedSettingsFileIsKeptBesideItAndToldOnce) {
  const std::string ini = (temp.path() / "tovara.ini").string();
  const std::string kept = ini + ".broken";
  ASSERT_NO_FATAL_FAILURE(WriteDefaultSettings(ini));
  const auto contents = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string whole = contents(ini);
  const std::string cut = whole.substr(0, whole.find("[KeyWords]") + 300);
  const std::string damaged = "設定ファイル\n"_sj + ini + "\nは途中で切れているか、設定ファイルではありません。\n"_sj;
  const std::string keptText = damaged + "読み取れた設定だけを使います。元のファイルは\n"_sj + kept + "\nとして残しました。"_sj;
  const std::string notSaved = damaged + "元のファイルを残せないため、設定は保存しません。"_sj;
  struct Case {
    const char* name;
    std::string text;
    bool folderWhereTheCopyGoes;
    std::string box;     // empty: none
    bool copied;         // the file as it was stands beside it
    bool writtenAtEnd;   // the end of the run wrote the file
  } cases[] = {
      {"a whole file", whole, false, "", false, true},
      {"a file cut short", cut, false, keptText, true, true},
      {"no settings file", "memo\r\n", false, keptText, true, true},
      {"a file cut short that cannot be copied", cut, true, notSaved, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(kept);
    if (c.folderWhereTheCopyGoes) std::filesystem::create_directory(kept);
    {
      std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.text;
    }
    boxes.requests.clear();
    TestResident resident(nullptr, "-NOWIN", names, launcher, ini);
    ASSERT_TRUE(resident.Initialize());
    EXPECT_TRUE(boxes.requests.empty()) << "told before the resident was ready";
    EXPECT_EQ(std::filesystem::is_regular_file(kept), c.copied);
    if (c.copied) {
      EXPECT_EQ(contents(kept), c.text);
    }

    platform::PostMessage(resident.GetMainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(resident.RunMessageLoop());
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.requests.empty());
    } else {
      ASSERT_EQ(boxes.requests.size(), 1u);
      EXPECT_EQ(boxes.requests[0].text, c.box);
      EXPECT_EQ(boxes.requests[0].caption, "tovara");
    }
    resident.GetSharedRecord()->Common.bDispExitingDialog = 0;
    resident.Finish();
    EXPECT_EQ(boxes.requests.size(), c.box.empty() ? 0u : 1u) << "told more than once";
    if (c.writtenAtEnd) {
      bool stillDamaged = true;
      EXPECT_TRUE(CShareData::InspectSettingsFile(ini, &stillDamaged));
      EXPECT_FALSE(stillDamaged);
    } else {
      EXPECT_EQ(contents(ini), c.text) << "written over though no copy was kept";
    }
    if (c.copied) {
      EXPECT_EQ(contents(kept), c.text) << "the copy did not stay as it was";
    }
  }
  std::filesystem::remove_all(kept);
}

TEST_F(ProcessFactoryTest, ExitingNoticeShowsWhileTheSettingsAreWrittenWhenAskedFor) {
  ASSERT_TRUE(RegisterExitingNoticeTemplate());
  for (int show : {1, 0}) {
    SCOPED_TRACE(show);
    TestResident resident(nullptr, "-NOWIN", names, launcher, (temp.path() / "tovara.ini").string());
    ASSERT_TRUE(resident.Initialize());
    resident.GetSharedRecord()->Common.bDispExitingDialog = show;
    resident.Finish();
    EXPECT_EQ(resident.shownWhileSaving, show ? std::vector<std::string>{"175"} : std::vector<std::string>{});
    EXPECT_TRUE(platform::dialog_test::OpenDialogs().empty()) << "the notice is gone again";
  }
}

}  // namespace
