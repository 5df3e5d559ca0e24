// The command executor on a pane: what each command needs (a missing argument is told and nothing
// runs), what reaches the handlers, where the search, replace, jump and grep options go, and the
// regular-expression check under the macro's own option.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/view/commands/recording_handlers.h"
#include "editor/view/macros/macro_command.h"
#include "editor/view/outline/jump_dialog.h"
#include "editor/view/pane/view_fixture.h"
#include "editor/view/search/search_dialogs.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

// Command ids given to the executor and to RecordingHandlers; each case below pairs one with the
// arguments it takes or lacks.
constexpr int kFileOpen = 30102;
constexpr int kFileSaveAs = 30106;
constexpr int kFileReopenSJIS = 30111;
constexpr int kFileReopen = 30119;
constexpr int kMacroCommandChar = 30200;
constexpr int kGoLineTop = 30332;
constexpr int kMacroCommandInsText = 30606;
constexpr int kSearchNext = 30902;
constexpr int kReplace = 30906;
constexpr int kReplaceAll = 30907;
constexpr int kGrep = 30911;
constexpr int kJump = 30921;
constexpr int kBookmarkPattern = 30975;
constexpr int kDiff = 30977;
constexpr int kExecCommand = 31271;
constexpr int kWindowTopMost = 31334;
constexpr int kExtHtmlHelp = 31451;
constexpr int kChgmodEOL = 32800;
constexpr int kUndo = 30210;

// Set as the document launcher for each test. It keeps the text and code of every launch in call
// order and always reports success, so a grep run can be read back as its command line.
class Launcher final : public IDocLauncher {
 public:
  // A null text is kept as an empty string; the three other parameters are not looked at.
  bool LaunchEditorProcess(const char* text, int code, bool, bool, const char*) override {
    texts.emplace_back(text ? text : "");
    codes.push_back(code);
    return true;
  }
  std::vector<std::string> texts;
  std::vector<int> codes;
};

class MacroCommandTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The launcher in place before is kept so TearDown can put it back, since this one dies with
    // the fixture.
    previous = GetDocLauncher();
    SetDocLauncher(&launcher);
    view->SetSearchDialogs(&dialogs);
    view->SetJumpDialog(&jump);
  }
  void TearDown() override {
    SetDocLauncher(previous);
    ViewFixture::TearDown();
  }
  // Hands the executor the vector's data and size; an empty vector runs the command with a count
  // of 0.
  void Run(int id, std::vector<const char*> args) {
    RunMacroCommand(view.get(), id, args.data(), static_cast<int>(args.size()));
  }
  // Entry 0 is read as the newest key. An empty history reads as an empty string, and so does an
  // empty newest entry.
  std::string SearchKey() const { return record->nSearchKeyCount > 0 ? record->szSearchKeys[0] : ""; }
  std::string ReplaceKey() const { return record->nReplaceKeyCount > 0 ? record->szReplaceKeys[0] : ""; }

  Launcher launcher;
  IDocLauncher* previous = nullptr;
  CSearchDialogs dialogs;
  CJumpDialog jump;
};

struct MissingCase {
  const char* name;
  int id;
  std::vector<const char*> args;
  const char* text;
};

TEST_F(MacroCommandTest, AMissingArgumentIsToldAndNothingRuns) {
  // Replace and Grep check their arguments in order, so each case names the first one missing;
  // Char and ChgmodEOL share one message.
  const MissingCase cases[] = {
      {"FileOpen", kFileOpen, {}, "読み込みファイル名が指定されていません．"_sj},
      {"FileSaveAs", kFileSaveAs, {}, "保存ファイル名が指定されていません．"_sj},
      {"Char", kMacroCommandChar, {}, "挿入すべき文字コードが指定されていません．"_sj},
      {"ChgmodEOL", kChgmodEOL, {}, "挿入すべき文字コードが指定されていません．"_sj},
      {"InsText", kMacroCommandInsText, {}, "引数(文字列)が指定されていません．"_sj},
      {"Replace without key", kReplace, {}, "置換元パターンが指定されていません．"_sj},
      {"Replace without replacement", kReplace, {"a"}, "置換先パターンが指定されていません．"_sj},
      {"Grep without key", kGrep, {}, "GREPパターンが指定されていません．"_sj},
      {"Grep without files", kGrep, {"k"}, "ファイル種別が指定されていません．"_sj},
      {"Grep without folder", kGrep, {"k", "*.c"}, "検索先フォルダが指定されていません．"_sj},
      {"Jump", kJump, {}, "ジャンプ先行番号が指定されていません．"_sj},
      {"BookmarkPattern", kBookmarkPattern, {}, "マーク行のパターンが指定されていません．"_sj},
      {"Diff", kDiff, {}, "比較相手ファイルが指定されていません．"_sj},
      {"ExecCommand", kExecCommand, {}, "外部コマンドが指定されていません．"_sj},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh handlers and a fresh capture for each case, so every count starts at zero.
    RecordingHandlers handlers({c.id});
    MessageBoxCapture boxes;
    // Taken before the run so the check below shows that a refused command adds no search history.
    const int keys = record->nSearchKeyCount;
    Run(c.id, c.args);
    EXPECT_TRUE(handlers.calls.empty());
    EXPECT_TRUE(launcher.texts.empty());
    EXPECT_EQ(record->nSearchKeyCount, keys);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, c.text);
    EXPECT_EQ(boxes.requests[0].caption, "Macro実行エラー"_sj);
    EXPECT_EQ(boxes.requests[0].owner, nullptr);
    // Only the stop icon and topmost bits are compared; other flag bits may vary.
    EXPECT_EQ(boxes.requests[0].flags & (MB_ICONSTOP | MB_TOPMOST), MB_ICONSTOP | MB_TOPMOST);
  }
}

struct PassCase {
  const char* name;
  int id;
  std::vector<const char*> args;
  // False means the executor must not call the handler at all.
  bool runs;
  LPARAM first;       // a number, or ignored when text is given
  const char* text;   // the first argument's text reaching the handler
  LPARAM second;
  const char* text2;  // the second's, when it is a text
};

TEST_F(MacroCommandTest, HandlersGetTheArgumentsWithoutRedraw) {
  // For the SJIS reopen, "5" reaches the handler as 1. InsText passes its text and its byte
  // length, 3 here. An argument given to Undo, which takes none, arrives as 0. WindowTopMost needs
  // its number, while the reopen and GoLineTop run with 0 when none is given.
  const PassCase cases[] = {
      {"Char", kMacroCommandChar, {"97"}, true, 97, nullptr, 0, nullptr},
      {"ChgmodEOL", kChgmodEOL, {"3"}, true, 3, nullptr, 0, nullptr},
      {"InsText with its length", kMacroCommandInsText, {"a\x95\x5C"}, true, 0, "a\x95\x5C", 3, nullptr},
      {"reopen with a flag", kFileReopenSJIS, {"5"}, true, 1, nullptr, 0, nullptr},
      {"reopen with 0", kFileReopen, {"0"}, true, 0, nullptr, 0, nullptr},
      {"reopen without", kFileReopen, {}, true, 0, nullptr, 0, nullptr},
      {"GoLineTop without", kGoLineTop, {}, true, 0, nullptr, 0, nullptr},
      {"WindowTopMost without", kWindowTopMost, {}, false, 0, nullptr, 0, nullptr},
      {"WindowTopMost", kWindowTopMost, {"2"}, true, 2, nullptr, 0, nullptr},
      {"Diff", kDiff, {"/b.txt", "12"}, true, 0, "/b.txt", 12, nullptr},
      {"ExtHtmlHelp", kExtHtmlHelp, {"h", "k"}, true, 0, "h", 0, "k"},
      {"FileOpen", kFileOpen, {"/a.txt"}, true, 0, "/a.txt", 0, nullptr},
      {"a command without arguments", kUndo, {"7"}, true, 0, nullptr, 0, nullptr},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHandlers handlers({c.id});
    Run(c.id, c.args);
    if (!c.runs) {
      EXPECT_TRUE(handlers.calls.empty());
      continue;
    }
    ASSERT_EQ(handlers.calls.size(), 1u);
    const CommandCall& call = handlers.calls[0].call;
    // Every call the executor makes here is without redraw, whatever the command.
    EXPECT_FALSE(call.bRedraw);
    // A text argument is compared by content through Text; a number is compared by the raw lparam.
    if (c.text) {
      EXPECT_STREQ(call.Text(0), c.text);
    } else {
      EXPECT_EQ(call.lparam[0], c.first);
    }
    if (c.text2) {
      EXPECT_STREQ(call.Text(1), c.text2);
    } else {
      EXPECT_EQ(call.lparam[1], c.second);
    }
  }
}

TEST_F(MacroCommandTest, ExecCommandTakesTheOutputFlagFromItsOptions) {
  RecordingHandlers handlers({kExecCommand});
  // The second argument becomes bGetStdout in the settings; when it is absent, 0 is written.
  Run(kExecCommand, {"ls", "1"});
  EXPECT_EQ(record->bGetStdout, 1);
  Run(kExecCommand, {"ls"});
  EXPECT_EQ(record->bGetStdout, 0);
  ASSERT_EQ(handlers.calls.size(), 2u);
  EXPECT_STREQ(handlers.calls[0].call.Text(0), "ls");
  // The flag goes to the settings, not to the handler, whose second lparam stays 0.
  EXPECT_EQ(handlers.calls[0].call.lparam[1], 0);
}

struct GrepCase {
  const char* name;
  const char* options;  // null: the default
  const char* expected;
};

TEST_F(MacroCommandTest, GrepStartsAGrepWindowWithTheCodeOfItsOptions) {
  // Each value is quoted and the key's inner quotes are doubled; the folder keeps its space inside
  // the quotes.
  const char* const head = "-GREPMODE -GKEY=\"say \"\"hi\"\"\" -GFILE=\"*.c\" -GFOLDER=\"/src/a b\" ";
  // 1280 is 5*256, giving code 5, and 25344 is 99*256. 16 alone asks for detection, written as
  // code 99. 4352 is 17*256, and its bits 8-15 give code 0. 109 is 1+4+8+32+64, which gives the
  // letters SLRP and style 2.
  const GrepCase cases[] = {
      {"bits 8-15 hold no code, detection off", "4352", "-GCODE=0 -GOPT=1"},
      {"detection", "16", "-GCODE=99 -GOPT=1"},
      {"code 5", "1280", "-GCODE=5 -GOPT=1"},
      {"code 99 in bits 8-15", "25344", "-GCODE=99 -GOPT=1"},
      {"every letter and style 2", "109", "-GCODE=0 -GOPT=SLRP2"},
      {"the default: subfolders and case", nullptr, "-GCODE=0 -GOPT=SL1"},
  };
  for (const GrepCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHandlers handlers({kGrep});
    launcher.texts.clear();
    std::vector<const char*> args{"say \"hi\"", "*.c", "/src/a b"};
    // Without a fourth argument the default options apply.
    if (c.options) args.push_back(c.options);
    Run(kGrep, args);
    EXPECT_TRUE(handlers.calls.empty()) << "the grep runs in its own window, not in this pane";
    ASSERT_EQ(launcher.texts.size(), 1u);
    EXPECT_EQ(launcher.texts[0], std::string(head) + c.expected);
    // Every case expects 99 in the launch call itself; only the text's -GCODE changes.
    EXPECT_EQ(launcher.codes[0], 99) << "the text names the code; the launcher adds none";
  }
}

TEST_F(MacroCommandTest, FileSaveAsSetsCodeByteOrderMarkAndLineEnds) {
  ScopedTempDir dir;
  SetText("ab\r\nc");
  doc->m_nCharCode = 0;
  // Code 3 switches the document to that code and adds a byte order mark.
  Run(kFileSaveAs, {dir.File("u16.txt").c_str(), "3"});
  EXPECT_EQ(doc->m_nCharCode, 3);
  EXPECT_TRUE(doc->m_bBomExist);
  // The length 12 is given because the bytes hold zeros: FF FE, then each of the five characters
  // as two bytes, low byte first.
  EXPECT_EQ(dir.Read("u16.txt"), std::string("\xFF\xFE" "a\0b\0\r\0\n\0c\0", 12));

  // Code 7 is none: the code stays, and the line ends become LF.
  MakeDocumentAndPane();
  // Set on the fresh document made just above, so neither the code nor the mark from the first
  // save carries over.
  SetText("ab\r\nc");
  doc->m_nCharCode = 0;
  // The third argument, 2, picks LF line ends, so the text's CRLF is written as a lone LF.
  Run(kFileSaveAs, {dir.File("plain.txt").c_str(), "7", "2"});
  EXPECT_EQ(doc->m_nCharCode, 0);
  EXPECT_FALSE(doc->m_bBomExist);
  EXPECT_EQ(dir.Read("plain.txt"), "ab\nc");
}

TEST_F(MacroCommandTest, SearchOptionsGoToTheSettingsTheHistoryAndTheReplaceDialog) {
  RecordingHandlers handlers({kReplace, kReplaceAll, kSearchNext});
  Run(kReplace, {"old", "new", "451"});  // 1+2+64+128 and mode 1 (256)
  const CommonSettings& c = common();
  EXPECT_EQ(SearchKey(), "old");
  EXPECT_EQ(ReplaceKey(), "new");
  EXPECT_EQ(c.bSearchWordOnly, 1);
  EXPECT_EQ(c.bSearchLoHiCase, 1);
  EXPECT_EQ(c.bSearchRegularExp, 0);
  EXPECT_EQ(c.bSearchNOTIFYNOTFOUND, 0);
  EXPECT_EQ(dialogs.Replace().m_nPaste, 1);
  EXPECT_EQ(c.bSearchSelectedArea, 0) << "Replace never works in the selection";
  // Bit 256 sets replace target 1; 512 in the next run sets 2.
  EXPECT_EQ(dialogs.Replace().m_nReplaceTarget, 1);

  Run(kReplaceAll, {"x", "", "568"});  // 8+16+32 and 512 (mode 2)
  EXPECT_EQ(ReplaceKey(), "");
  // Each run rewrites every option from its number, so word-only and paste, set by the first run,
  // drop back to 0.
  EXPECT_EQ(c.bSearchWordOnly, 0);
  EXPECT_EQ(c.bSearchNOTIFYNOTFOUND, 1);
  EXPECT_EQ(c.bAutoCloseDlgFind, 1);
  EXPECT_EQ(c.bSearchAll, 1);
  EXPECT_EQ(dialogs.Replace().m_nPaste, 0);
  EXPECT_EQ(dialogs.Replace().m_nReplaceTarget, 2);

  // With 128 alone, ReplaceAll does carry the selection bit into the settings.
  Run(kReplaceAll, {"x", "y", "128"});
  EXPECT_EQ(c.bSearchSelectedArea, 1);

  // An empty key leaves the history; the command takes the newest key.
  Run(kSearchNext, {""});
  // The empty key leaves the search history as the ReplaceAll runs left it, with "x" newest.
  EXPECT_EQ(SearchKey(), "x");
  // Each command reached its handler exactly once, in order.
  EXPECT_EQ(handlers.Ids(), (std::vector<int>{kReplace, kReplaceAll, kReplaceAll, kSearchNext}));
}

TEST_F(MacroCommandTest, ThePatternIsCheckedUnderTheMacrosOwnRegularExpressionBit) {
  SetText("xa(y\r\n");
  common().bSearchRegularExp = 1;  // left on by the last search
  MessageBoxCapture boxes;
  // Option 0 has no regular-expression bit, so "a(" is searched as plain text and the setting is
  // switched off.
  Run(kSearchNext, {"a(", "0"});
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(common().bSearchRegularExp, 0);
  EXPECT_EQ(view->m_sSelect, (SelectRange{0, 1, 0, 3})) << "the plain search ran";

  // The same key as a regular expression does not compile: told, and nothing runs.
  RecordingHandlers handlers({kSearchNext});
  common().bSearchRegularExp = 0;
  // 4 sets the regular-expression bit, and "b(" has an unclosed group, so the check fails.
  Run(kSearchNext, {"b(", "4"});
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "正規表現エラー"_sj);
  EXPECT_TRUE(handlers.calls.empty());
  // The refused key never enters the history, and the setting keeps its 0.
  EXPECT_EQ(SearchKey(), "a(");
  EXPECT_EQ(common().bSearchRegularExp, 0);
}

TEST_F(MacroCommandTest, JumpPutsItsLineAndUnitIntoTheJumpDialog) {
  SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n");
  record->bLineNumIsCRLF = 0;
  // Unit 1 counts lines by line ends and sets bLineNumIsCRLF; unit 2 below sets PL/SQL and clears
  // it.
  Run(kJump, {"12", "1"});
  EXPECT_EQ(jump.m_nLineNum, 12);
  EXPECT_EQ(jump.m_bPLSQL, 0);
  EXPECT_EQ(record->bLineNumIsCRLF, 1);
  EXPECT_EQ(view->m_nCaretPosY_PHY, 11);

  // From here the handler is recorded, so only the dialog and the settings are checked.
  RecordingHandlers handlers({kJump});
  Run(kJump, {"3", "2"});
  EXPECT_EQ(jump.m_nLineNum, 3);
  EXPECT_EQ(jump.m_bPLSQL, 1);
  EXPECT_EQ(record->bLineNumIsCRLF, 0);
  EXPECT_EQ(handlers.calls.size(), 1u);
}

TEST(MacroNumberTest, DecimalTextSaturates) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"12", 12},       {" -7", -7},           {"+3", 3},           {"abc", 0},
               {"9x", 9},        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {nullptr, 0}};
  // Leading blanks and a sign are taken, and digits stop at the first other character ("9x" gives
  // 9). No digits, or null, give 0. Values beyond 32 bits clamp to INT32_MAX or INT32_MIN.
  for (const auto& c : cases) EXPECT_EQ(MacroNumber(c.text), c.value) << (c.text ? c.text : "null");
}

}  // namespace
