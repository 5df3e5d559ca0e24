// The input dialog: the byte limit on whole characters, what comes back after OK and Cancel.
#include "editor/shell/dialogs/input_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/foundation/beep_capture.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

// fieldAfterTyping is the edit's text read after typing but before the button ends the dialog, so
// it shows what the field accepted even when Cancel is clicked.
struct Outcome {
  int result = -1;
  std::string text;
  std::string fieldAfterTyping;
};

// A dialog of the limit over the initial text: types, then ends with the button.
Outcome RunInput(int limit, const std::string& initial, const std::string& typed, int button) {
  Outcome out;
  ShownDialog shown([&](HWND d) {
    EXPECT_TRUE(dt::Type(d, CInputDialog::kEdit, typed));
    out.fieldAfterTyping = dt::Query(d, CInputDialog::kEdit)->text;
    EXPECT_TRUE(dt::Click(d, button));
  });
  std::string buffer = initial;
  // The buffer holds the initial text padded with zeros to limit+1 bytes, room for a full-length
  // answer and its terminator; c_str later reads it up to the first zero.
  buffer.resize(static_cast<size_t>(limit) + 1, '\0');
  CInputDialog dialog;
  out.result = dialog.DoModal(nullptr, nullptr, "名前"_sj, "設定名:"_sj, limit, buffer.data());
  out.text = buffer.c_str();
  return out;
}

TEST(InputDialog, TheLimitCountsBytesOfWholeCharacters) {
  // With a 32-byte limit: 32 'a' plus 'b' refuses the 33rd byte; 31 'a' plus a two-byte character
  // would end at byte 33, so the whole character is refused; 30 'a' plus one ends exactly at byte
  // 32 and fits with no beep.
  const std::string a31(31, 'a');
  const std::string a32(32, 'a');
  const struct {
    const char* name;
    std::string typed;
    std::string kept;
    size_t beeps;
  } cases[] = {
      {"the 33rd byte is refused", a32 + "b", a32, 1},
      {"a double-byte character at byte 32 would cross the limit", a31 + "漢"_sj, a31, 1},
      {"one that ends at byte 32 fits", std::string(30, 'a') + "漢"_sj, std::string(30, 'a') + "漢"_sj, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BeepCapture beeps;
    const Outcome out = RunInput(32, "", c.typed, IDOK);
    EXPECT_EQ(out.fieldAfterTyping, c.kept);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.text, c.kept);
    // Each refused character gives one beep.
    EXPECT_EQ(beeps.beeps.size(), c.beeps);
  }
}

TEST(InputDialog, CancelLeavesTheInitialTextAndOkTakesTheEdit) {
  // The field shows the typed text, yet Cancel returns 0 and leaves the buffer holding the initial
  // text.
  const Outcome cancelled = RunInput(32, "初期"_sj, "xyz", IDCANCEL);
  EXPECT_EQ(cancelled.result, 0);
  EXPECT_EQ(cancelled.fieldAfterTyping, "初期xyz"_sj);
  EXPECT_EQ(cancelled.text, "初期"_sj);

  const Outcome taken = RunInput(32, "初期"_sj, "xyz", IDOK);
  EXPECT_EQ(taken.result, 1);
  EXPECT_EQ(taken.text, "初期xyz"_sj);
}

TEST(InputDialog, ShowsCaptionAndPromptAndClosesWithEscape) {
  std::string prompt;
  std::string caption;
  ShownDialog shown([&](HWND d) {
    prompt = dt::Query(d, CInputDialog::kPrompt)->text;
    caption = platform::GetWindowText(d);
    EXPECT_EQ(dt::TemplateOf(d), "154");
    // Escape ends the dialog as Cancel does: DoModal returns 0 and the buffer keeps "abc".
    dt::PressKey(d, dt::Key::kEscape);
  });
  // 33 bytes give room for the 32-byte limit plus the terminator.
  char buffer[33] = "abc";
  CInputDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr, nullptr, "名前"_sj, "設定名:"_sj, 32, buffer), 0);
  EXPECT_EQ(prompt, "設定名:"_sj);
  EXPECT_EQ(caption, "名前"_sj);
  EXPECT_STREQ(buffer, "abc");
}

}  // namespace
