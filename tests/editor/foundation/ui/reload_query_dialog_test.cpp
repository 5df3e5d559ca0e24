/*
 * Runs CReloadQueryDialog modally with a shown hook playing the user. It checks which answer each
 * button or key gives, and what the dialog shows for a modified and an unmodified file.
 */
#include "editor/foundation/ui/reload_query_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "test_paths.h"

namespace {

namespace dt = platform::dialog_test;

// Runs the question with the action of a person; returns the answer.
int Ask(const char* path, bool modified, const std::function<void(HWND)>& act) {
  // The hook is set only for this run and the previous one is restored, so an action cannot leak
  // into another dialog.
  const dt::ShownHook previous = dt::SetShownHook(act);
  CReloadQueryDialog dialog;
  const int answer = dialog.DoModal(nullptr, nullptr, path, modified);
  dt::SetShownHook(previous);
  return answer;
}

// Tab as a person presses it until the button has the focus, then Enter (which ends the question
// whatever has the focus); false when the button never got the focus.
bool TabThenEnter(HWND dialog, int id) {
  // At most eight Tabs are pressed. If the button is never reached, Enter is still pressed so the
  // dialog ends, and the false result fails the case.
  for (int tabs = 0; tabs < 8 && dt::FocusedControl(dialog) != id; ++tabs) dt::PressKey(dialog, dt::Key::kTab);
  const bool reached = dt::FocusedControl(dialog) == id;
  dt::PressKey(dialog, dt::Key::kEnter);
  return reached;
}

TEST(ReloadQueryDialog, ButtonsAndKeys) {
  struct Case {
    const char* name;
    std::function<bool(HWND)> act;
    int answer;
  };
  const Case cases[] = {
      {"reload", [](HWND d) { return dt::Click(d, 1433); }, CReloadQueryDialog::kReload},
      {"notify only", [](HWND d) { return dt::Click(d, 1435); }, CReloadQueryDialog::kNotifyOnly},
      {"stop watching", [](HWND d) { return dt::Click(d, 1438); }, CReloadQueryDialog::kStopWatching},
      {"cancel", [](HWND d) { return dt::Click(d, IDCANCEL); }, CReloadQueryDialog::kCancel},
      {"Enter reloads", [](HWND d) { return dt::PressKey(d, dt::Key::kEnter); }, CReloadQueryDialog::kReload},
      {"Esc cancels", [](HWND d) { return dt::PressKey(d, dt::Key::kEscape); }, CReloadQueryDialog::kCancel},
      {"the close button cancels", [](HWND d) { return dt::CloseButton(d); }, CReloadQueryDialog::kCancel},
      {"Enter on the button Tabbed to", [](HWND d) { return TabThenEnter(d, 1438); }, CReloadQueryDialog::kStopWatching},
      {"Enter on Cancel Tabbed to", [](HWND d) { return TabThenEnter(d, IDCANCEL); }, CReloadQueryDialog::kCancel},
  };
  for (const Case& c : cases) {
    bool acted = false;
    // acted records whether the action itself succeeded, apart from the answer it led to.
    EXPECT_EQ(Ask("/p/a.txt", false, [&](HWND d) { acted = c.act(d); }), c.answer) << c.name;
    EXPECT_TRUE(acted) << c.name;
  }
}

TEST(ReloadQueryDialog, ShowsThePathAndTheQuestion) {
  for (const bool modified : {false, true}) {
    std::string templateName;
    std::string path;
    std::string question;
    // The path holds a double-byte character and an &, and the text read back must be the same
    // bytes.
    Ask("/p/表&.txt"_sj, modified, [&](HWND d) {
      templateName = dt::TemplateOf(d);
      path = dt::Query(d, 1440)->text;
      question = dt::Query(d, 1441)->text;
      for (int id : {1433, 1435, 1438, static_cast<int>(IDCANCEL)}) EXPECT_TRUE(dt::Query(d, id)->enabled) << id;
      // The reload button is the default, which is why a plain Enter answers kReload.
      EXPECT_TRUE(dt::Query(d, 1433)->isDefault);
      // Only the modified run saves a picture, into the test binaries' folder.
      if (modified) dt::SaveImage(d, (TestBinaryDir() + "/reload_query_dialog.png").c_str());
      dt::Click(d, IDCANCEL);
    });
    EXPECT_EQ(templateName, "225");
    EXPECT_EQ(path, "/p/表&.txt"_sj);
    // A modified file gets a warning that reloading loses the changes; otherwise the dialog only
    // asks whether to reload.
    EXPECT_EQ(question, modified ? "再ロードを行うと変更が失われますがよろしいですか?"_sj : "再ロードしますか?"_sj);
  }
}

}  // namespace
