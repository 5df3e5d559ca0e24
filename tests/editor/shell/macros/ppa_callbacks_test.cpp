// The editor's answers to the PPA interpreter, called directly as the interpreter would call them,
// on a real document.
#include <gtest/gtest.h>

#include <string>

#include "editor/foundation/message_box_capture.h"
#include "editor/shell/macros/ppa_callbacks.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/text/sjis_literal.h"

namespace {

class PpaCallbacksTest : public ViewFixture {
 protected:
  // Each test starts and ends with PpaFinish, so no pane, result, error flag or UserErrorMes
  // carries over from another run.
  void SetUp() override {
    ViewFixture::SetUp();
    PpaFinish();
    // The callbacks act on the pane stored in the run state, so it is set again after PpaFinish
    // has cleared it.
    GetPpaRunState().pane = view.get();
  }
  void TearDown() override {
    PpaFinish();
    ViewFixture::TearDown();
  }
  // One argument, as the interpreter hands it.
  static const char* const* Arg(const char* text) {
    // The array is static, so the returned pointer stays valid after the function returns. Each
    // call overwrites the single slot, so only one Arg result can be in use at a time.
    static const char* args[1];
    args[0] = text;
    return args;
  }
  MessageBoxCapture boxes;
};

TEST_F(PpaCallbacksTest, AProcedureRunsItsCommandOnThePane) {
  // The error starts at 99, so a callback that never writes it would show up as a failure.
  int error = 99;
  PpaProcedure(30606, Arg("abc"), 1, &error);  // InsText
  EXPECT_EQ(error, 0);
  EXPECT_EQ(DocBytes(), "abc");
}

TEST_F(PpaCallbacksTest, IntegerFunctionsAnswerWithTheirErrorCodes) {
  SetText("one\r\ntwo\r\n");
  // The count is read after SetText, so the expected value is whatever the line manager gives for
  // the trailing line end rather than a hand count.
  const int lines = doc->m_cDocLineMgr.GetLineCount();
  struct Case {
    const char* name;
    int id;
    const char* arg;
    int result;  // -12345: left alone
    int error;
  } cases[] = {
      {"a count", 40005, "0", lines, 0},
      {"a text where an integer is declared reads as 0", 40005, "abc", lines, 0},
      {"a failed evaluation gives id + 1", 40005, "1", -12345, 40006},
      {"a text result is no integer", 40004, "1", -12345, -2},
      {"a command's id is no function", 30101, "", -12345, 30102},
      {"an unknown id", 40099, "", -12345, 40100},
  };
  // A failure leaves the result at -12345 and reports the id plus one: 40005 gives 40006, 30101
  // gives 30102, and 40099 gives 40100. The one exception is a text function called as an integer,
  // which gives -2.
  for (const Case& c : cases) {
    int error = 99;
    int result = -12345;
    PpaIntFunction(c.id, Arg(c.arg), 1, &error, &result);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST_F(PpaCallbacksTest, StringFunctionsKeepTheirAnswerUntilTheNext) {
  SetText("\x8a\xbf\x8e\x9a\r\nsecond");
  int error = 99;
  const char* result = nullptr;
  // The result pointer refers to text held in the run state and stays valid until the next string
  // call replaces it.
  PpaStrFunction(40004, Arg("1"), 1, &error, &result);
  EXPECT_EQ(error, 0);
  EXPECT_STREQ(result, "\x8a\xbf\x8e\x9a\r\n") << "Shift-JIS text and its line end, unchanged";
  // A line index of -1 fails with the id plus one, and the result is an empty string rather than
  // null.
  PpaStrFunction(40004, Arg("-1"), 1, &error, &result);
  EXPECT_EQ(error, 40005);
  EXPECT_STREQ(result, "");
  PpaStrFunction(40005, Arg("0"), 1, &error, &result);
  EXPECT_EQ(error, 40006) << "an integer answer is no text";
  // Passing two arguments to a row that declares one fails the same way as a bad index.
  PpaStrFunction(40004, Arg("1"), 2, &error, &result);
  EXPECT_EQ(error, 40005) << "a second argument the row does not declare";
}

TEST_F(PpaCallbacksTest, UserErrorMesIsTheOnlyStringObject) {
  int error = 99;
  const char* value = "mine";
  // Index 2 with a nonzero flag stores the value as UserErrorMes, and flag 0 reads it back. Any
  // other index answers -1.
  PpaStrObject(2, 1, &error, &value);
  EXPECT_EQ(error, 0);
  value = nullptr;
  PpaStrObject(2, 0, &error, &value);
  EXPECT_STREQ(value, "mine");
  PpaStrObject(3, 0, &error, &value);
  EXPECT_EQ(error, -1);
}

TEST_F(PpaCallbacksTest, ErrorTextsByCode) {
  struct Case {
    const char* name;
    int code;
    const char* text;
    const char* userErrorMes;
    std::string shown;
  } cases[] = {
      {"code 0 with its text", 0, "stopped", "", "stopped"},
      {"code 0 without text", 0, "", "", "詳細不明のエラー"_sj},
      {"a negative code", -3, "why", "", "未定義のエラー\nError_CD=-3\nwhy"_sj},
      {"a function's failure", 40005, "", "",
       "関数の実行エラー\nfunction S_GetLineStr(i0: Integer): string; index 40004;"_sj},
      {"an id that is no function", 30102, "", "", "不明な関数の実行エラー(バグです)\nFunc_ID=30101"_sj},
      {"the program's own text appended", 0, "stopped", "see the log", "stopped\nsee the log"},
  };
  for (const Case& c : cases) {
    boxes.requests.clear();
    // Each row starts a fresh run, because PpaFinish clears errorShown; otherwise only the first
    // row would get a box.
    PpaFinish();
    GetPpaRunState().pane = view.get();
    GetPpaRunState().userErrorMes = c.userErrorMes;
    // The box shows the code's message and the given text. UserErrorMes follows on its own line
    // when it is not empty. A code that is an id plus one names that id's declaration, so 40005
    // gives the 40004 row.
    PpaError(c.code, c.text);
    ASSERT_EQ(boxes.requests.size(), 1u) << c.name;
    EXPECT_EQ(boxes.requests[0].text, c.shown) << c.name;
    EXPECT_EQ(boxes.requests[0].caption, "PPA実行エラー"_sj) << c.name;
    EXPECT_EQ(boxes.requests[0].flags, static_cast<UINT>(MB_OK)) << c.name;
    EXPECT_EQ(boxes.requests[0].owner, view->m_hWnd) << c.name;
  }
}

TEST_F(PpaCallbacksTest, TwoErrorsInOneRunShowOneBoxAndTheFinishClearsTheRun) {
  PpaError(0, "first");
  // The second error in the same run shows no box, because errorShown is still set from the first.
  PpaError(-1, "second");
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "first");

  int error = 0;
  const char* result = nullptr;
  SetText("line");
  PpaStrFunction(40004, Arg("1"), 1, &error, &result);
  GetPpaRunState().userErrorMes = "kept";
  // PpaFinish clears the pane, the result kept from the string call, UserErrorMes and the shown
  // flag.
  PpaFinish();
  const PpaRunState& run = GetPpaRunState();
  EXPECT_EQ(run.pane, nullptr);
  EXPECT_TRUE(run.result.empty());
  EXPECT_TRUE(run.userErrorMes.empty());
  EXPECT_FALSE(run.errorShown);
  PpaError(0, "next run");
  EXPECT_EQ(boxes.requests.size(), 2u) << "the next run shows its error";
}

}  // namespace
