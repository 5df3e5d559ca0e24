// The ".mac" file of the keyboard macro: what is saved loads again as the same commands, the
// reader's messages with their lines and columns, the forms it accepts, and a save that fails
// leaving the old file whole.
#include "editor/view/macros/key_macro_file.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/text/file_writer.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/commands/command_table.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

using Command = KeyMacroCommand;
using namespace cmd;

// IDs used here that the cmd namespace does not provide.
constexpr int kUp = 30311;
constexpr int kDown = 30312;
constexpr int kAddTail = 30607;

class KeyMacroFileTest : public testing::Test {
 protected:
  // Loads the bytes as a file; the boxes shown go to boxes.
  bool Load(CKeyMacroMgr& macro, const std::string& bytes) {
    // Each call overwrites in.mac, so one fixture can load several files in turn.
    dir.Write("in.mac", bytes);
    return macro.LoadFile(nullptr, dir.File("in.mac").c_str());
  }

  ScopedTempDir dir;
  MessageBoxCapture boxes;
};

TEST_F(KeyMacroFileTest, SavedCommandsLoadAgainTheSame) {
  const std::string hyo = "表"_sj;  // trail byte 0x5C
  const std::string so = "ソ"_sj;   // trail byte 0x5C
  std::string longText;
  // Fills past 20,000 bytes, with every seventh piece a double-byte character whose trail byte is
  // 0x5C.
  for (int i = 0; longText.size() < 20000; ++i)
    longText += i % 7 == 0 ? hyo : std::string(1, static_cast<char>('a' + i % 26));
  const std::vector<Command> commands = {
      {kInsText, {"it's"}},
      {kInsText, {"a\\b\\\\c\\"}},
      {kInsText, {hyo + "'" + so + "\"" + hyo}},
      {kInsText, {so + "\"" + hyo + "'" + so}},
      {kInsText, {hyo}},
      {kInsText, {"one, two) 'three'"}},
      {kInsText, {longText}},
      {kInsText, {""}},
      // A lead byte without its trail before a quote: escaped, it would pair with the backslash.
      {kInsText, {"a\x81'b\x81"}},
      {kInsText, {"a\x81\"b\x81"}},
      {kChar, {"97"}},
      {kCharIme, {"38236"}},
      {kUp, {"0"}},
      {kSearchNext, {hyo + "'", "37"}},
      {kReplace, {"from,", hyo + "\\", "833"}},
      {kGrep, {"key'", "*.c *.h", "/tmp/" + so, "25377"}},
      {kJump, {"12", "1"}},
  };
  // Append captures from a pane; the list under test is put in through a load of its own file.
  CKeyMacroMgr saved;
  const std::string path = dir.File("saved.mac");
  {
    // The list is written with WriteKeyMacroText and loaded back, so the saved manager holds
    // exactly these commands.
    dir.Write("saved.mac", WriteKeyMacroText(commands));
    ASSERT_TRUE(saved.LoadFile(nullptr, path.c_str())) << (boxes.requests.empty() ? "" : boxes.requests[0].text);
    EXPECT_EQ(saved.Commands(), commands);
  }
  // SaveFile output is loaded into a fresh manager, which must show no box and hold the same list.
  ASSERT_TRUE(saved.SaveFile(nullptr, dir.File("again.mac").c_str()));
  CKeyMacroMgr loaded;
  ASSERT_TRUE(loaded.LoadFile(nullptr, dir.File("again.mac").c_str()));
  EXPECT_TRUE(loaded.IsReady());
  EXPECT_EQ(loaded.Commands(), commands);
  EXPECT_TRUE(boxes.requests.empty());
  // The long text stays on one line of the file.
  EXPECT_NE(dir.Read("again.mac").find("S_InsText('" + longText.substr(0, 100)), std::string::npos);
}

// Every command with arguments as a file may give them (a text where the command declares a text or
// nothing, digits where it declares a number or nothing): loaded, saved and loaded again, it gives
// the arguments its line states, and saving that gives the same file.
struct ArgumentForm {
  const char* name;
  std::string text;    // in a slot declared a text, or no type
  std::string number;  // in a slot declared a number, or no type
};

// Gives gtest the form's name to print in messages instead of the raw bytes of the struct.
void PrintTo(const ArgumentForm& form, std::ostream* os) { *os << form.name; }

class KeyMacroRoundTripTable : public testing::TestWithParam<ArgumentForm> {};

TEST_P(KeyMacroRoundTripTable, EveryCommandLoadsBackAfterASave) {
  const ArgumentForm& form = GetParam();
  // Walks the function table until the row whose m_nFuncID is -1.
  for (const MacroFuncInfo* row = m_MacroFuncInfoArr; row->m_nFuncID != -1; ++row) {
    SCOPED_TRACE(row->m_pszFuncName);
    // The declared slots; a command that declares none takes the form of both kinds in its first.
    std::vector<std::string> slots;
    // Collects one argument per declared text or number slot and stops at the first empty slot.
    // Slots of any other type add nothing.
    for (const uint16_t type : row->m_varArguments) {
      if (type == kVtText) slots.push_back(form.text);
      if (type == kVtInt) slots.push_back(form.number);
      if (type == kVtEmpty) break;
    }
    // A command with no declared slots is tried once with the text form and once with the number
    // form. When slots exist, the break at the end of the loop leaves after the first pass, since
    // both passes would build the same line.
    for (const std::string& lone : {form.text, form.number}) {
      std::string line = std::string("S_") + row->m_pszFuncName + "(";
      const std::vector<std::string> args = slots.empty() ? std::vector<std::string>{lone} : slots;
      for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
      line += ");\r\n";
      SCOPED_TRACE(line);
      std::vector<Command> first;
      std::string error;
      ASSERT_TRUE(ReadKeyMacroText(line, first, &error)) << error;
      ASSERT_EQ(first.size(), 1u);
      const std::string saved = WriteKeyMacroText(first);
      std::vector<Command> second;
      ASSERT_TRUE(ReadKeyMacroText(saved, second, &error)) << saved << error;
      ASSERT_EQ(second.size(), 1u);
      EXPECT_EQ(second[0].nFuncID, row->m_nFuncID);
      // The reloaded arguments must match what KeyMacroLineArguments gives for the first read. A
      // second save must then be byte for byte the same as the first.
      EXPECT_EQ(second[0].args, KeyMacroLineArguments(first[0]));
      EXPECT_EQ(WriteKeyMacroText(second), saved);
      if (!slots.empty()) break;
    }
  }
}

// The forms cover leading zeros, numbers beyond an int, a minus sign inside quotes, and escaped
// quotes and backslashes. The name lambda makes each form's name the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Forms, KeyMacroRoundTripTable,
                         testing::Values(ArgumentForm{"Plain", "'word'", "12"},
                                         ArgumentForm{"NegativeNumberInQuotes", "'-8'", "8"},
                                         ArgumentForm{"NegativeBeyondAnInt", "\"-99999999999\"", "99999999999"},
                                         ArgumentForm{"QuotesAndBackslashes", "'it\\'s \\\\ \"'", "0"},
                                         ArgumentForm{"NoNumberInTheText", "'abc'", "007"}),
                         [](const testing::TestParamInfo<ArgumentForm>& info) { return std::string(info.param.name); });

TEST_F(KeyMacroFileTest, WritesTheLineShapes) {
  const std::vector<Command> commands = {
      {kInsText, {"it's \\ " + std::string("表"_sj)}},
      {kSearchNext, {"k", "36"}},
      {kReplace, {"a", "b", "64"}},
      {kGrep, {"g", "*.c", "/src", "25344"}},
      {kJump, {"12", "1"}},
      {kJump, {}},
      {kChar, {"-2147483649"}},
      {kUp, {}},
      {kDown, {"x"}},
      {kAddTail, {"t'"}},
      {39999, {"1"}},
  };
  // Each line is the call, a tab, "// " and the command's name, then CR LF. The expected text
  // shows these rules: kJump with no arguments writes (1, 0). "-2147483649" is written as
  // -2147483648, the lowest int. kUp with no arguments writes (). kDown with "x" writes 0. Quotes
  // and backslashes in text are escaped. ID 39999, which has no row in the table, writes the last
  // line in place of a call.
  const std::string expected =
      std::string("//キーボードマクロのファイル\r\n"_sj) +
      "S_InsText('it\\'s \\\\ 表');\t// テキストを貼り付け\r\n"_sj + "S_SearchNext('k', 36);\t// 次を検索\r\n"_sj +
      "S_Replace('a', 'b', 64);\t// 置換\r\n"_sj + "S_Grep('g', '*.c', '/src', 25344);\t// Grep(指定)\r\n"_sj +
      "S_Jump(12, 1);\t// 指定行へジャンプ(指定)\r\n"_sj + "S_Jump(1, 0);\t// 指定行へジャンプ(指定)\r\n"_sj +
      "S_Char(-2147483648);\t// 文字入力\r\n"_sj + "S_Up();\t// カーソル上移動\r\n"_sj +
      "S_Down(0);\t// カーソル下移動\r\n"_sj + "S_AddTail('t\\'');\t// 最後にテキストを追加\r\n"_sj +
      "CMacro::GetFuncInfoByID()に、バグがあるのでエラーが出ましたぁぁぁぁぁぁあああ\r\n"_sj;
  EXPECT_EQ(WriteKeyMacroText(commands), expected);
}

TEST_F(KeyMacroFileTest, ReaderFaultsAreToldWithLineAndColumn) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;
    size_t kept;  // commands of earlier lines that stay
  };
  // Columns count from 1, and a tab counts as one column. In " \t S_Up(x);" the three blanks and
  // "S_Up(" fill 8 columns, so x is at column 9. In "S_Char(-1)" the sign is at column 8. In "five
  // arguments", the first line already fails, so no command is kept.
  const Case cases[] = {
      {"unknown name", "S_Down();\r\nS_Foo();\r\n", "Line 2: S_Fooは存在しない関数です．\n"_sj, 1},
      {"case matters", "// comment\r\n\r\nup();\r\n", "Line 3: upは存在しない関数です．\n"_sj, 0},
      {"no parenthesis", "S_Up;\r\n", "Line 1: は存在しない関数です．\n"_sj, 0},
      {"five arguments", "S_Up(1, 2, 3, 4, 5);\r\nS_Up(1, 2, 3, 4, 5, 6);\r\n",
       "Line 1: Column 18: 引数が多すぎます\n"_sj, 0},
      {"number for a text", "S_InsText(5);\r\n",
       "Line 1: Column 11\r\n関数S_InsTextの1番目の引数に数値は置けません．"_sj, 0},
      {"text for a number", "S_SearchNext('a', 'b');\r\n",
       "Line 1: Column 19\r\n関数S_SearchNextの2番目の引数に文字列は置けません．"_sj, 0},
      {"unclosed quote", "S_InsText('abc);\r\n", "Line 1:\r\n関数S_InsTextの1番目の引数の終わりに'がありません．"_sj,
       0},
      {"quote escaped at the end", "InsText(\"ab\\\");\r\n",
       "Line 1:\r\n関数InsTextの1番目の引数の終わりに\"がありません．"_sj, 0},
      {"syntax error after blanks", " \t S_Up(x);\r\n", "Line 1: Column 9: Syntax Error\n"_sj, 0},
      {"sign", "S_Char(-1);\n", "Line 1: Column 8: Syntax Error\n"_sj, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the boxes before each case so that each failing load must show exactly one box.
    boxes.requests.clear();
    CKeyMacroMgr macro;
    EXPECT_FALSE(Load(macro, c.file));
    EXPECT_FALSE(macro.IsReady());
    EXPECT_EQ(macro.Commands().size(), c.kept);
    ASSERT_EQ(boxes.requests.size(), 1u);
    const platform::MessageBoxRequest& box = boxes.requests[0];
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, std::string("Macro読み込みエラー"_sj));
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.flags, MB_OK | MB_ICONSTOP | MB_TOPMOST);
  }
}

TEST_F(KeyMacroFileTest, AcceptedForms) {
  const std::string hyo = "表"_sj;
  struct Case {
    const char* name;
    std::string file;
    std::vector<Command> commands;
  };
  // The accepted forms include a missing closing parenthesis ("Up(\r\n"), leading zeros kept as
  // written, text after a number ignored ("1 junk" gives "1"), and a number beyond an int kept as
  // written.
  const Case cases[] = {
      {"with and without S_", "S_Up();\r\nUp();\nUp(\r\n", {{kUp, {}}, {kUp, {}}, {kUp, {}}}},
      {"blanks, comments, CR", "\r\n \t\r// S_Foo();\r\n  S_Up() ; // x\r\n", {{kUp, {}}}},
      {"escapes", "S_InsText('it\\'s \\\\ \\\" \\n');", {{kInsText, {"it's \\ \" \\n"}}}},
      {"double quotes and a comma", "S_InsText(\"a, 'b'\", 1);", {{kInsText, {"a, 'b'", "1"}}}},
      {"trail byte 0x5C before the quote",
       "S_InsText('" + hyo + "');\r\nS_InsText(\"" + hyo + "\\\"\");",
       {{kInsText, {hyo}}, {kInsText, {hyo + "\""}}}},
      {"numbers stay as written", "S_Jump(0012 , 1 junk);", {{kJump, {"0012", "1"}}}},
      {"four arguments", "S_Grep('a','b','c',99999999999);", {{kGrep, {"a", "b", "c", "99999999999"}}}},
      {"a text's line long", "S_InsText('" + std::string(30000, 'x') + "');", {{kInsText, {std::string(30000, 'x')}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKeyMacroMgr macro;
    EXPECT_TRUE(Load(macro, c.file));
    EXPECT_TRUE(macro.IsReady());
    EXPECT_EQ(macro.Commands(), c.commands);
  }
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(KeyMacroFileTest, MissingFileIsNotReadyWithoutABox) {
  CKeyMacroMgr macro;
  ASSERT_TRUE(Load(macro, "S_Up();\r\n"));
  // A failed load of a missing file also drops the commands of the earlier load, and it shows no
  // box.
  EXPECT_FALSE(macro.LoadFile(nullptr, dir.File("none.mac").c_str()));
  EXPECT_FALSE(macro.IsReady());
  EXPECT_TRUE(macro.Commands().empty());
  EXPECT_TRUE(boxes.requests.empty());
}

// Write passes the bytes to the real writer, but Commit always reports kCommitFailed.
struct FailingCommit {
  static bool Write(platform::AtomicFileWriter& file, std::span<const unsigned char> bytes) {
    return file.Write(bytes);
  }
  static platform::WriteStatus Commit(platform::AtomicFileWriter&) { return platform::WriteStatus::kCommitFailed; }
};

TEST_F(KeyMacroFileTest, FailedSaveKeepsTheOldFile) {
  CKeyMacroMgr macro;
  ASSERT_TRUE(Load(macro, "S_Up();\r\nS_Down();\r\n"));
  const std::string old = "old bytes\r\n";
  dir.Write("keep.mac", old);
  {
    // The previous output is kept and put back right after the save, so that later saves use the
    // real writer.
    const CFileWriter::Output previous =
        CFileWriter::SetOutputForTesting({&FailingCommit::Write, &FailingCommit::Commit});
    EXPECT_FALSE(macro.SaveFile(nullptr, dir.File("keep.mac").c_str()));
    CFileWriter::SetOutputForTesting(previous);
  }
  EXPECT_EQ(dir.Read("keep.mac"), old);
  // The failed commit leaves no other file in the folder: only in.mac and keep.mac are listed.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.mac", "keep.mac"}));

  // With the file read-only, the save fails and the old bytes stay. A path inside a folder that
  // does not exist also fails.
  ASSERT_EQ(chmod(dir.File("keep.mac").c_str(), 0444), 0);
  EXPECT_FALSE(macro.SaveFile(nullptr, dir.File("keep.mac").c_str()));
  EXPECT_EQ(dir.Read("keep.mac"), old);
  EXPECT_FALSE(macro.SaveFile(nullptr, dir.File("no/such/folder.mac").c_str()));

  ASSERT_EQ(chmod(dir.File("keep.mac").c_str(), 0640), 0);
  ASSERT_TRUE(macro.SaveFile(nullptr, dir.File("keep.mac").c_str()));
  struct stat st {};
  ASSERT_EQ(stat(dir.File("keep.mac").c_str(), &st), 0);
  // After a successful save the file keeps its 0640 mode, not a default, and holds exactly what
  // WriteKeyMacroText gives for the commands.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Read("keep.mac"), WriteKeyMacroText(macro.Commands()));
}

}  // namespace
