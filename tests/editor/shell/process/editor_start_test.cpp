// The editor's route out of main: whatever escapes the process ends it with a line and a failing
// status, never with the runtime's abort.
#include "editor/shell/process/editor_start.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/job_progress.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"
#include "sdk/framework/editor_process_factory.h"
#include "tests/child_copy.h"
#include "tests/scoped_temp_dir.h"

namespace {

class ScriptedProcess final : public CProcessBase {
 public:
  explicit ScriptedProcess(std::function<bool()> run) : m_run(std::move(run)) {}
  bool Run() override { return m_run(); }

 private:
  std::function<bool()> m_run;
};

// What was written to a stream, read back from its start.
std::string Written(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

TEST(EditorStartTest, WhatEscapesTheProcessEndsItWithALineAndStatusOne) {
  const auto throwsRuntime = [] () -> bool { throw std::runtime_error("no room for the record"); };
  const auto throwsInt = [] () -> bool { throw 7; };
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CProcessBase>()> create;
    int status;
    std::string line;
  } cases[] = {
      {"a process that runs", [] { return std::make_unique<ScriptedProcess>([] { return true; }); }, 0, ""},
      {"a process whose start fails (it said why)",
       [] { return std::make_unique<ScriptedProcess>([] { return false; }); }, 0, ""},
      {"no process (it said why)", [] { return nullptr; }, 0, ""},
      {"creating throws", [&]() -> std::unique_ptr<CProcessBase> { throwsRuntime(); return nullptr; }, 1,
       "tovara: the editor stopped on an unexpected error: no room for the record\n"},
      {"running throws", [&] { return std::make_unique<ScriptedProcess>(throwsRuntime); }, 1,
       "tovara: the editor stopped on an unexpected error: no room for the record\n"},
      {"running throws what is no exception", [&] { return std::make_unique<ScriptedProcess>(throwsInt); }, 1,
       "tovara: the editor stopped on an unexpected error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string seenText;
    SetEditorProcessCreator([&](HINSTANCE, const char* text) {
      seenText = text;
      return c.create();
    });
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(RunEditorCommandLine(nullptr, "notes.txt -Y=5", errors), c.status);
    EXPECT_EQ(Written(errors), c.line);
    EXPECT_EQ(seenText, "notes.txt -Y=5");
    std::fclose(errors);
  }
  SetEditorProcessCreator({});
}

// The program's start gives the text jobs their window side: a large replace shows its progress
// dialog, and a quit asked for while a file loads ends the load, the quit kept for the loop around.
TEST(EditorStartTest, PrepareEditorInstallsTheTextJobsWindowSide) {
  platform::EnsureGuiApp();
  SetJobUi(JobUi{});
  PrepareEditor();
  SetEditorProcessCreator({});

  HWND shown = nullptr;
  {
    const std::unique_ptr<CJobProgressBar> progress = OpenReplaceProgress();
    ASSERT_NE(progress, nullptr) << "no progress dialog for a large replace";
    for (HWND dialog : platform::dialog_test::OpenDialogs())
      if (platform::dialog_test::TemplateOf(dialog) == "5113") shown = dialog;
    EXPECT_NE(shown, nullptr);
  }
  EXPECT_FALSE(platform::IsWindow(shown)) << "the dialog goes with the job";

  const ScopedTempDir dir;
  const std::string path = dir.File("lines.txt");
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "a line of the file\r\n";
  dir.Write("lines.txt", text);

  CDocLineMgr lines;
  platform::PostQuitMessage(6);
  EXPECT_FALSE(lines.LoadFromFile(path.c_str(), nullptr, nullptr, 0, nullptr, false, nullptr))
      << "a quit during the load did not end it";
  EXPECT_EQ(platform::PendingQuitCode(), std::optional<int>(6)) << "the quit is the outer loop's";
  MSG msg;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  EXPECT_TRUE(lines.LoadFromFile(path.c_str(), nullptr, nullptr, 0, nullptr, false, nullptr));
  EXPECT_EQ(lines.GetLineCount(), 5000);
  SetJobUi(JobUi{});
}

// A text of the toolkit's file dialog, as the toolkit looks it up.
QString LookIn() { return QCoreApplication::translate("QFileDialog", "Look in:"); }

// In a process of its own, where nothing has asked for the translation yet: the toolkit's text
// before the editor's start and after it, one line each.
TEST(ToolkitTranslationCopy, DISABLED_LookInBeforeAndAfterPrepareEditor) {
  platform::EnsureGuiApp();
  dprintf(3, "%s\n", LookIn().toStdString().c_str());
  PrepareEditor();
  SetEditorProcessCreator({});
  dprintf(3, "%s\n", LookIn().toStdString().c_str());
}

// The editor speaks Japanese whatever the locale: its start installs the toolkit's own Japanese
// texts, so that the toolkit's dialogs inside it speak Japanese too.
TEST(ToolkitTranslation, TheEditorsJapaneseInterfaceGetsTheToolkitsJapaneseTexts) {
  ChildCopy child("ToolkitTranslationCopy.DISABLED_LookInBeforeAndAfterPrepareEditor", {"LC_ALL=C", "LANG=C"});
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.ReadLine(), "Look in:") << "translated before the editor's start";
  const QString after = QString::fromStdString(child.ReadLine());
  bool japanese = false;
  for (const QChar c : after) japanese |= c.unicode() >= 0x3000;
  EXPECT_TRUE(japanese) << "after the editor's start: " << after.toStdString();
  child.CloseInput();
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
