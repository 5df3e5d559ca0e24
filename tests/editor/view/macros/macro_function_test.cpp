// The function evaluator: the sixteen queries on a pane's document, caret and selection, their
// argument rules, and the running macro's file in an expanded caption.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/foundation/text/line_end.h"
#include "editor/view/macros/counting_engine.h"
#include "editor/view/macros/macro_function.h"
#include "editor/view/macros/macro_slot_mgr.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/text/sjis_literal.h"

namespace {

struct FunctionCase {
  const char* name;
  int id;
  std::vector<MacroValue> args;
  std::optional<MacroValue> expected;  // none: the evaluator refuses
};

class MacroFunctionTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Three lines, where the second holds a two-byte character and the last has no line end.
    SetText("ab\r\nc\x95\x5C" "d\r\nlast");
    doc->SetFilePath("/work/\x95\x5C.txt");
    doc->m_nCharCode = 4;
    doc->m_nNewLineType = CLineEnd::LF;
    // The caret sits on the second line, and the selection spans "b", the line end and "c"; the
    // queries below read these.
    view->PlaceCaret(POINT{1, 1});
    view->m_sSelect = SelectRange{0, 1, 1, 1};
  }
  std::optional<MacroValue> Evaluate(int id, const std::vector<MacroValue>& args) {
    // The result is filled first, so a refused query that still wrote into it would fail the check
    // below.
    MacroValue result("untouched");
    if (!EvaluateMacroFunction(view.get(), id, args, &result)) {
      EXPECT_EQ(result, MacroValue("untouched")) << "a refused query leaves the result";
      return std::nullopt;
    }
    return result;
  }
};

TEST_F(MacroFunctionTest, TheSixteenQueries) {
  // Lines count from 1, and 0 means the caret's line. A line past the end gives an empty text,
  // while a negative line, a word or an extra argument is refused. Columns count from 1, so the
  // selection's byte 1 reads as column 2. LF reads as line code 2 here; CR gives 1 and CRLF gives
  // 0 further down.
  const FunctionCase cases[] = {
      {"GetFilename", 40001, {}, MacroValue("/work/\x95\x5C.txt")},
      {"GetSelectedString", 40002, {MacroValue(0)}, MacroValue("b\r\nc")},
      {"ExpandParameter", 40003, {MacroValue("[$f]$$")}, MacroValue("[\x95\x5C.txt]$")},
      {"ExpandParameter of a number", 40003, {MacroValue(7)}, MacroValue("7")},
      {"ExpandParameter without its argument", 40003, {}, std::nullopt},
      {"GetLineStr of the caret's line", 40004, {MacroValue(0)}, MacroValue("c\x95\x5C" "d\r\n")},
      {"GetLineStr of line 1", 40004, {MacroValue("1")}, MacroValue("ab\r\n")},
      {"GetLineStr of the last line", 40004, {MacroValue(3)}, MacroValue("last")},
      {"GetLineStr past the end", 40004, {MacroValue(4)}, MacroValue("")},
      {"GetLineStr below 0", 40004, {MacroValue(-1)}, std::nullopt},
      {"GetLineStr of a word", 40004, {MacroValue("two")}, std::nullopt},
      {"GetLineStr with two arguments", 40004, {MacroValue(1), MacroValue(1)}, std::nullopt},
      {"GetLineCount", 40005, {MacroValue(0)}, MacroValue(3)},
      {"GetLineCount of 1", 40005, {MacroValue(1)}, std::nullopt},
      {"IsTextSelected", 40007, {}, MacroValue(1)},
      {"GetSelectLineFrom", 40008, {}, MacroValue(1)},
      {"GetSelectColmFrom", 40009, {}, MacroValue(2)},
      {"GetSelectLineTo", 40010, {}, MacroValue(2)},
      {"GetSelectColmTo", 40011, {}, MacroValue(2)},
      {"IsInsMode", 40012, {}, MacroValue(1)},
      {"GetCharCode", 40013, {}, MacroValue(4)},
      {"GetLineCode", 40014, {}, MacroValue(2)},
      {"IsPossibleUndo", 40015, {}, MacroValue(0)},
      {"IsPossibleRedo", 40016, {}, MacroValue(0)},
      {"a command is no function", 30311, {}, std::nullopt},
      {"past the table", 40017, {}, std::nullopt},
  };
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Evaluate(c.id, c.args), c.expected);
  }
}

TEST_F(MacroFunctionTest, ChangeTabWidthAnswersThePreviousWidthAndLaysOutAgain) {
  SetText("\tx");
  // Read before, since the query answers with the width it replaces.
  const int before = doc->m_cLayoutMgr.GetTabWidth();
  EXPECT_EQ(Evaluate(40006, {MacroValue(8)}), MacroValue(before));
  EXPECT_EQ(doc->m_cLayoutMgr.GetTabWidth(), 8);
  // A numeric text is accepted as the width.
  EXPECT_EQ(Evaluate(40006, {MacroValue("2")}), MacroValue(8));
  EXPECT_EQ(doc->m_cLayoutMgr.GetTabWidth(), 2);
  EXPECT_EQ(Evaluate(40006, {}), std::nullopt);
}

TEST_F(MacroFunctionTest, SelectionStatesAndTheEditHistory) {
  // Box selection answers 2, a plain selection 1 and no selection 0.
  view->m_bBeginBoxSelect = true;
  EXPECT_EQ(Evaluate(40007, {}), MacroValue(2));
  view->m_bBeginBoxSelect = false;
  view->m_sSelect.Clear();
  EXPECT_EQ(Evaluate(40007, {}), MacroValue(0));
  EXPECT_EQ(Evaluate(40002, {MacroValue(0)}), MacroValue(""));
  doc->m_bInsMode = false;
  EXPECT_EQ(Evaluate(40012, {}), MacroValue(0));
  // Typing a character makes undo possible, and undoing it (30210) makes redo possible.
  view->RunCommand(30200, true, 'z', 0, 0, 0);
  EXPECT_EQ(Evaluate(40015, {}), MacroValue(1));
  view->RunCommand(30210, true, 0, 0, 0, 0);
  EXPECT_EQ(Evaluate(40016, {}), MacroValue(1));
  doc->m_nNewLineType = CLineEnd::CR;
  EXPECT_EQ(Evaluate(40014, {}), MacroValue(1));
  doc->m_nNewLineType = CLineEnd::CRLF;
  EXPECT_EQ(Evaluate(40014, {}), MacroValue(0));
}

TEST_F(MacroFunctionTest, TheRunningSlotsFileIsExpandedAsM) {
  CountingEngine::Reset();
  // The folder ends in a slash, so joined with the slot's file it gives "/macros/tidy.cnt".
  std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "/macros/");
  std::snprintf(record->MacroSlots[7].File, sizeof record->MacroSlots[7].File, "tidy.cnt");
  std::optional<MacroValue> during;
  // Runs inside slot 7's engine while the slot counts as running; $M expands to the file only
  // there.
  CountingEngine::log().onExecute = [&](CEditView* pane) {
    MacroValue result;
    const MacroValue format("[$M]");
    if (EvaluateMacroFunction(pane, 40003, std::span(&format, 1), &result)) during = result;
  };
  ASSERT_TRUE(DocMacroSlots(*doc).ExecuteSlot(7, nullptr, view.get()));
  EXPECT_EQ(during, MacroValue("[/macros/tidy.cnt]"));
  EXPECT_EQ(Evaluate(40003, {MacroValue("[$M]")}), MacroValue("[]")) << "nothing runs now";
}

TEST(MacroValueTest, Conversions) {
  // Unlike MacroNumber, ToInt trims blanks but refuses overflow, trailing characters and empty
  // text instead of clamping or stopping; INT32_MIN itself still fits.
  EXPECT_EQ(MacroValue(" -12 ").ToInt(), -12);
  EXPECT_EQ(MacroValue("2147483648").ToInt(), std::nullopt);
  EXPECT_EQ(MacroValue("-2147483648").ToInt(), INT32_MIN);
  EXPECT_EQ(MacroValue("1x").ToInt(), std::nullopt);
  EXPECT_EQ(MacroValue("").ToInt(), std::nullopt);
  EXPECT_EQ(MacroValue(-5).ToText(), "-5");
  EXPECT_TRUE(MacroValue("\x95\x5C").IsText());
}

}  // namespace
