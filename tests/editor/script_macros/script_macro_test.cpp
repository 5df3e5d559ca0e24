// JavaScript macros on a real document: the object "Editor" and its global names, the arguments
// and answers that pass between script and editor, the error boxes, and the languages by extension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/script_macros/script_command_runner.h"
#include "editor/script_macros/script_macro_fixture.h"
#include "editor/script_macros/script_macro_mgr.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "editor/view/macros/macro_manager_factory.h"
#include "editor/view/macros/macro_slot_mgr.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

struct CommandCall {
  int id;
  std::vector<std::string> args;
};
std::vector<CommandCall> g_commands;

void RecordCommand(CEditView*, int id, const char* const* args, int nArgs) {
  CommandCall call{id, {}};
  for (int i = 0; i < nArgs; ++i) call.args.push_back(args[i] ? args[i] : "(null)");
  g_commands.push_back(call);
}

class ScriptMacroTest : public ScriptMacroFixture {};

// Each of the six spellings must insert "abc" with no box shown: qualified with Editor, bare, with
// a lower-case first letter, in capitals, with a name built at run time, and as a method taken off
// Editor into a variable and then called without it.
TEST_F(ScriptMacroTest, EditorsMethodsAreFoundWithOrWithoutEditorAndInAnyCase) {
  for (const char* script : {"Editor.InsText(\"abc\")", "InsText(\"abc\")", "insText(\"abc\")", "Editor.INSTEXT('abc')",
                             "Editor['ins' + 'TEXT']('abc')", "var f = Editor.instext; f('abc')"}) {
    // A fresh document and pane for each spelling, so the insertions do not pile up into "abcabc…"
    // and each check sees only its own script's text.
    MakeDocumentAndPane();
    Run(script);
    EXPECT_EQ(DocBytes(), "abc") << script;
    EXPECT_EQ(BoxTexts(), "") << script;
  }
}

// Traced: InsText starts at 5 and becomes 6, and the script's own GetLineStr(2) gives "mine2", so
// the first insert is "6mine2". The let in lower case wins over the editor's getlinecount ("own"),
// a declared var left unset stays undefined, and an assignment to Char replaces it. The result is
// "6mine2ownundefinedassigned".
TEST_F(ScriptMacroTest, NamesTheScriptDeclaresComeFirst) {
  Run("var InsText = 5;\n"
      "InsText = InsText + 1;\n"
      "function GetLineStr(n) { return 'mine' + n; }\n"
      "Editor.InsText(String(InsText) + GetLineStr(2));\n"
      "let getlinecount = 'own';\n"
      "Editor.InsText(getlinecount);\n"
      "var isinsmode;\n"
      "Editor.InsText(typeof isinsmode);\n"
      "Char = 'assigned';\n"
      "Editor.InsText(Char);\n");
  EXPECT_EQ(BoxTexts(), "");
  EXPECT_EQ(DocBytes(), "6mine2ownundefinedassigned");
}

// Only three names are defined: Editor, the language's own JSON, and print. Host globals such as
// console, Qt, gc, bridge and XMLHttpRequest are all undefined.
TEST_F(ScriptMacroTest, TheScriptSeesOnlyEditorAndTheLanguage) {
  // "print" is the editor's Print command, in another case.
  Run("InsText([typeof console, typeof Qt, typeof gc, typeof bridge, typeof XMLHttpRequest, typeof Editor,\n"
      "         typeof JSON, typeof print].join(','))");
  EXPECT_EQ(BoxTexts(), "");
  EXPECT_EQ(DocBytes(), "undefined,undefined,undefined,undefined,undefined,object,object,function");
}

TEST_F(ScriptMacroTest, CommandsGetTheirFirstFourArgumentsAsText) {
  // The runner in place is kept so that it can be put back once the script has run; with
  // RecordCommand installed, each command the script sends is recorded.
  const ScriptCommandRunner previous = SetScriptCommandRunner(&RecordCommand);
  g_commands.clear();
  Run("InsText('a', 'b', 'c', 'd', 'e', 'f');\n"
      "Jump(12, true, null, {});\n"
      "Char(1.5);\n"
      "InsText('\\u6f22\\u5b57\\u{1F600}');\n"
      "FileNew();\n");
  SetScriptCommandRunner(previous);
  EXPECT_EQ(BoxTexts(), "");
  // One entry per statement: five commands in the order the script made them.
  ASSERT_EQ(g_commands.size(), 5u);
  EXPECT_EQ(g_commands[0].id, 30606);
  EXPECT_EQ(g_commands[0].args, (std::vector<std::string>{"a", "b", "c", "d"})) << "six arguments pass four";
  // Traced: the number 12 becomes "12" and true becomes "true", while null and {} each pass an
  // empty string. The list still holds four entries.
  EXPECT_EQ(g_commands[1].args, (std::vector<std::string>{"12", "true", "", ""})) << "what has no text is empty";
  // A fractional number keeps its decimal text, and one argument gives a list of one.
  EXPECT_EQ(g_commands[2].args, std::vector<std::string>{"1.5"});
  EXPECT_EQ(g_commands[3].args, std::vector<std::string>{"\x8a\xbf\x8e\x9a\x81\xac"}) << "Shift-JIS, the geta mark";
  EXPECT_EQ(g_commands[4].id, 30101);
  // A command called with no arguments gets an empty list, not four empty strings.
  EXPECT_TRUE(g_commands[4].args.empty());
}

// Only the first call shows a box: an undefined argument is dropped, so the first InsText arrives
// with nothing to insert, while the second passes just 'a'.
TEST_F(ScriptMacroTest, AnArgumentLeftUndefinedIsNotGiven) {
  Run("InsText(undefined);\nInsText('a', undefined);\n");
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "引数(文字列)が指定されていません．"_sj) << "the executor's own message";
  EXPECT_EQ(DocBytes(), "a");
}

// The script throws on any wrong answer, so a mismatch surfaces as a box and fails the BoxTexts
// check. GetLineStr keeps the line's CRLF, and either 3 or 2 is accepted as the line count.
TEST_F(ScriptMacroTest, FunctionsAnswerAsNumbersAndStringsAndThrowWhenTheyFail) {
  SetText("\x8a\xbf\x8e\x9a\r\nsecond\r\n");
  Run("var line = GetLineStr(0);\n"
      "if (line !== '\\u6f22\\u5b57\\r\\n') throw new Error('line: ' + line);\n"
      "var count = GetLineCount(0);\n"
      "if (count !== 3 && count !== 2) throw new Error('count: ' + count);\n"
      "var threw = false;\n"
      "try { GetLineCount(1); } catch (e) { threw = true; }\n"
      "if (!threw) throw new Error('GetLineCount(1) did not throw');\n"
      "Editor.InsText(GetLineStr(1));\n");
  EXPECT_EQ(BoxTexts(), "");
  // The insert lands at the top, so the first line appearing twice shows that GetLineStr(1)
  // answered with that line.
  EXPECT_EQ(DocBytes(), "\x8a\xbf\x8e\x9a\r\n\x8a\xbf\x8e\x9a\r\nsecond\r\n") << "the kanji line went through unchanged";
}

// Each case must show exactly one box. Its text is "[Line n] " followed by the engine's message,
// and its caption is the error's type name; a thrown plain value is captioned "Error". The box has
// OK with a stop icon and is owned by the pane.
TEST_F(ScriptMacroTest, ErrorsAreShownWithTheirLineTitledWithTheirName) {
  struct Case {
    const char* name;
    const char* script;
    std::string text;
    std::string title;
  } cases[] = {
      {"a reference error on line 3", "var a = 1;\nvar b = 2;\nnosuch();\n", "[Line 3] nosuch is not defined",
       "ReferenceError"},
      {"a syntax error", "var a = 1;\nvar b = ;\n", "[Line 2] Expected token `numeric literal'", "SyntaxError"},
      {"a thrown plain value", "function f() {\n  throw 'plain';\n}\nf();\n", "[Line 2] plain", "Error"},
      {"a failing function", "\nGetLineCount(1);\n", "[Line 2] GetLineCount の実行に失敗しました"_sj, "Error"},
      {"a thrown Japanese message", "throw new TypeError('\\u3060\\u3081');", "[Line 1] だめ"_sj, "TypeError"},
      // Editor's other properties are an ordinary object's, so the engine can name it in its message.
      {"a method Editor does not have", "\nEditor.NoSuch(1);\n", "[Line 2] Property 'NoSuch' of object [object Object] is not a function",
       "TypeError"},
  };
  for (const Case& c : cases) {
    // Boxes from earlier runs in the same fixture would otherwise be counted again.
    boxes.requests.clear();
    Run(c.script);
    ASSERT_EQ(boxes.requests.size(), 1u) << c.name;
    EXPECT_EQ(boxes.requests[0].text, c.text) << c.name;
    EXPECT_EQ(boxes.requests[0].caption, c.title) << c.name;
    EXPECT_EQ(boxes.requests[0].flags, static_cast<UINT>(MB_OK | MB_ICONSTOP)) << c.name;
    EXPECT_EQ(boxes.requests[0].owner, view->m_hWnd) << c.name;
  }
}

// The mapping matches the extension exactly and by case: "JS" and "jse" get no engine name and no
// manager.
TEST_F(ScriptMacroTest, LanguagesByExtension) {
  EXPECT_STREQ(ScriptEngineNameOf("js"), "JavaScript");
  EXPECT_STREQ(ScriptEngineNameOf("vbs"), "VBScript");
  for (const char* other : {"", "txt", "jse", "mac", "ppa", "JS"}) {
    EXPECT_EQ(ScriptEngineNameOf(other), nullptr) << other;
    EXPECT_EQ(CreateScriptMacroManager(other), nullptr) << other;
  }
  // The vbs extension has an engine name, yet running the script ends in a "WSH" box and leaves
  // the document empty.
  Run("MsgBox \"hello\"\n", "vbs");
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "指名のスクリプトエンジンが見つかりません"_sj);
  EXPECT_EQ(boxes.requests[0].caption, "WSH");
  EXPECT_EQ(DocBytes(), "");
}

// After the engines are registered, the factory picks a manager by extension and, unlike
// ScriptEngineNameOf, takes "JS" in capitals.
TEST_F(ScriptMacroTest, SlotsRunScriptsAfterKeyMacrosInTheFactorysOrder) {
  InstallMacroEngine(MacroEngineKind::kScript, &ScriptMacroEngine);
  RegisterMacroEngines();
  CMacroManagerFactory& factory = CMacroManagerFactory::GetInstance();
  EXPECT_NE(dynamic_cast<CScriptMacroManager*>(factory.Create("JS").get()), nullptr);
  EXPECT_NE(dynamic_cast<CKeyMacroMgr*>(factory.Create("mac").get()), nullptr);
  EXPECT_EQ(factory.Create("txt"), nullptr);

  dir.Write("run.js", "InsText('from a slot');");
  dir.Write("old.vbs", "x = 1");
  // The folder ends with a slash, and the slot file names below are relative to it.
  std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s/", dir.path().c_str());
  std::snprintf(record->MacroSlots[0].File, sizeof record->MacroSlots[0].File, "run.js");
  std::snprintf(record->MacroSlots[1].File, sizeof record->MacroSlots[1].File, "old.vbs");
  std::snprintf(record->MacroSlots[2].File, sizeof record->MacroSlots[2].File, "notes.txt");
  // notes.txt exists, so slot 2 fails only because no engine takes ".txt", not because the file is
  // missing.
  dir.Write("notes.txt", "");
  CMacroSlotMgr& slots = DocMacroSlots(*doc);
  EXPECT_TRUE(slots.ExecuteSlot(0, nullptr, view.get()));
  EXPECT_EQ(DocBytes(), "from a slot");
  EXPECT_TRUE(slots.ExecuteSlot(1, nullptr, view.get())) << "the slot loads; running it says there is no engine";
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "WSH");
  EXPECT_FALSE(slots.ExecuteSlot(2, nullptr, view.get())) << "no engine for another extension";
}

// The file holds raw bytes, written without Run's conversion; Source() holds the decoded UTF-16
// text, and running the script writes back the same bytes as the file.
TEST_F(ScriptMacroTest, TheSourceIsReadAsShiftJis) {
  dir.Write("kanji.js", "InsText('\x8a\xbf\x8e\x9a');");
  CScriptMacroManager engine("JavaScript");
  ASSERT_TRUE(engine.LoadFile(nullptr, dir.File("kanji.js").c_str()));
  EXPECT_EQ(engine.Source(), u"InsText('\u6f22\u5b57');");
  engine.Execute(view.get());
  EXPECT_EQ(DocBytes(), "\x8a\xbf\x8e\x9a");
}

// When LoadFile fails, the manager also reports that it is not ready.
TEST_F(ScriptMacroTest, AMissingFileDoesNotLoad) {
  CScriptMacroManager engine("JavaScript");
  EXPECT_FALSE(engine.LoadFile(nullptr, dir.File("none.js").c_str()));
  EXPECT_FALSE(engine.IsReady());
}

}  // namespace
