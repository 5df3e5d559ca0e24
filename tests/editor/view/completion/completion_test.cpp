// Word completion: the candidates gathered from the word list and the document, the popup's place
// beside the screen's edges, and the pane's completion driven through its commands and keys.
#include <algorithm>
#include <string>
#include <vector>

#include "../pane/pane_window_fixture.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/line_end.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/completion/completion_candidates.h"
#include "editor/view/completion/completion_placement.h"
#include "editor/view/completion/completion_popup.h"
#include "editor/view/completion/keyword_dictionary.h"
#include "platform/window/beep.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/message_box.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

// ---------------------------------------------------------------- candidates

void AppendLines(CDocLineMgr& lines, std::string_view text) {
  // Splits on LF only, each line keeping its LF in the length it is appended with; "a\nb" gives
  // "a\n" (2 bytes, LF) then "b" (1 byte, NONE), and a trailing LF adds no empty last line.
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    lines.AppendLine(text.data() + start, static_cast<int>(next - start),
                     end == std::string_view::npos ? CLineEnd::NONE : CLineEnd::LF);
    start = next;
  }
}

struct CandidateCase {
  const char* name;
  std::string wordList;  // empty: no word list
  std::string document;
  std::string word;
  bool ignoreCase;
  int caretLine;
  int caretOffset;
  std::string expected;
};

TEST(CompletionCandidatesTest, WordListThenDocumentWordsEachOnce) {
  const std::string longWord = "p" + std::string(1019, 'x');  // 1,020 bytes
  const std::vector<CandidateCase> cases = {
      {"the list in file order, then the document's", "prx\nprint\n", "printf pr\nprompt\n", "pr", false, 0, 9,
       "prx\nprint\nprintf\nprompt\n"},
      {"a CR LF word list inserts no CR", "printf\r\nprintln\r\n", "", "pr", false, 0, 0, "printf\nprintln\n"},
      {"the word being typed is not offered: caret right after it", "", "prin\n", "prin", false, 0, 4, ""},
      {"nor with the caret inside it", "", "printer\n", "pr", false, 0, 2, ""},
      {"the same word on another line is", "", "printer\nprinter\n", "pr", false, 1, 7, "printer\n"},
      {"a word already offered by the list", "printf\n", "printf\n", "pr", false, 1, 0, "printf\n"},
      {"case folded, a duplicate differs only in case", "Printf\n", "printf PRINT\n", "pr", true, 1, 0,
       "Printf\nPRINT\n"},
      {"case kept, other case is no match", "", "Printf print\n", "pr", false, 1, 0, "print\n"},
      {"word characters include #$@ and the backslash", "", "#if $var @at \\\\sec a-b\n", "#i", false, 1, 0, "#if\n"},
      {"a kanji's trail byte starts no word", "", "表abc \\ab\n"_sj, "\\a", false, 1, 0, "\\ab\n"},
      {"the letters inside a word start none", "", "sprint print Xpr\n", "pr", true, 1, 0, "print\n"},
      {"nor on a line with kanji", "", "sprint 表 print\n"_sj, "pr", false, 1, 0, "print\n"},
      {"half-width katakana end a word", "", "ab\xB1" "cd\n", "ab", false, 1, 0, "ab\n"},
      {"a kanji word has no document candidates", "", "漢字 漢\n"_sj, "漢"_sj, false, 1, 0, ""},
      {"a 1,020-byte word is offered, a longer one never", "", longWord + "\n" + longWord + "y\n", "p", false, 5, 0,
       longWord + "\n"},
  };
  // One folder serves every case: words.txt is rewritten only when a case has a list, and the
  // others pass an empty path.
  ScopedTempDir folder;
  for (const CandidateCase& c : cases) {
    CDocLineMgr lines;
    AppendLines(lines, c.document);
    std::string path;
    if (!c.wordList.empty()) {
      folder.Write("words.txt", c.wordList);
      path = folder.File("words.txt");
    }
    CKeywordDictionary dictionary;
    CCompletionCandidates candidates;
    // Reset comes first with the typed word and case rule, then the list, then the document, and
    // this order is the order of the buffer, as the first case shows.
    candidates.Reset(c.word, c.ignoreCase);
    candidates.AddWordList(dictionary, path);
    candidates.AddDocumentWords(lines, c.caretLine, c.caretOffset);
    EXPECT_EQ(candidates.Buffer(), c.expected) << c.name;
    // The count must match the number of LF-terminated entries in the buffer.
    EXPECT_EQ(candidates.Count(), static_cast<int>(std::count(c.expected.begin(), c.expected.end(), '\n'))) << c.name;
  }
}

TEST(CompletionCandidatesTest, TheListStopsAt1024) {
  ScopedTempDir folder;
  std::string list;
  std::string document;
  // w0 to w599 come from the list and w600 to w1199 from the document; caret line -1 excludes no
  // word, so the first 1,024 in order are kept and w1024 onward dropped.
  for (int i = 0; i < 600; ++i) list += "w" + std::to_string(i) + "\n";
  for (int i = 600; i < 1200; ++i) document += "w" + std::to_string(i) + " ";
  folder.Write("words.txt", list);
  CDocLineMgr lines;
  AppendLines(lines, document + "\n");
  CKeywordDictionary dictionary;
  CCompletionCandidates candidates;
  candidates.Reset("w", false);
  candidates.AddWordList(dictionary, folder.File("words.txt"));
  candidates.AddDocumentWords(lines, -1, 0);
  ASSERT_EQ(candidates.Count(), CCompletionCandidates::kMaxCandidates);
  EXPECT_EQ(candidates.At(599), "w599");
  EXPECT_EQ(candidates.At(1023), "w1023") << "the 1,024th is the last";
  EXPECT_EQ(candidates.Buffer().find("w1024"), std::string::npos);
}

// ---------------------------------------------------------------- placement

struct PlacementCase {
  const char* name;
  POINT point;
  SIZE size;
  RECT expected;
};

TEST(CompletionPlacementTest, UnderTheWordInsideTheWorkArea) {
  const RECT work{0, 0, 1000, 700};
  constexpr int kHeight = 16;
  constexpr int kStep = 8;
  // Traced for the first case: left is the point's x less the step (300 − 8 = 292) and the top is
  // 20 below the point (16 + 4 = 120), giving 292,120 to 492,270 for 200×150; near the bottom the
  // popup instead ends 4 above the point (600 − 4 = 596).
  const std::vector<PlacementCase> cases = {
      {"under the word, a step left", {300, 100}, {200, 150}, {292, 120, 492, 270}},
      {"at the bottom it opens above", {300, 600}, {200, 150}, {292, 446, 492, 596}},
      {"no room above: shrunk to what is left below", {300, 100}, {200, 650}, {292, 120, 492, 700}},
      {"more room above than below: as tall as that, at the top", {300, 500}, {200, 650}, {292, 0, 492, 496}},
      {"at the right edge it opens leftwards", {900, 100}, {200, 150}, {700, 120, 900, 270}},
      {"no room left either: narrowed to the edge", {150, 100}, {995, 150}, {142, 120, 1000, 270}},
      {"but never narrower than 100", {960, 100}, {995, 150}, {952, 120, 1052, 270}},
  };
  for (const PlacementCase& c : cases) {
    const RECT r = PlaceCompletionPopup(c.point, kHeight, kStep, c.size, work);
    EXPECT_EQ(r.left, c.expected.left) << c.name;
    EXPECT_EQ(r.top, c.expected.top) << c.name;
    EXPECT_EQ(r.right, c.expected.right) << c.name;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
  }
}

// ---------------------------------------------------------------- the pane

constexpr int kDeleteBack = 30222;
constexpr int kGoFileEnd = 30351;
// Key codes as the Qt toolkit numbers them, handed to SimulateTypedKey with the text each key
// types.
constexpr int kQtKeyTab = 0x01000001;
constexpr int kQtKeyDown = 0x01000015;
constexpr int kQtKeyA = 0x41;

class CompletionPaneTest : public PaneWindowFixture {
 protected:
  void SetUp() override {
    PaneWindowFixture::SetUp();
    // Every beep and message box is recorded, and each box answers Yes; the earlier hooks are kept
    // for TearDown.
    previousBeep = platform::SetBeepHook([this](UINT type) { beeps.push_back(type); });
    previousBox = platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDYES;
    });
    // The popup hangs off the fixture's top window and is attached to the pane.
    popup = std::make_unique<CCompletionPopup>();
    ASSERT_TRUE(popup->Create(nullptr, top, view.get()));
    view->SetCompletionPopup(popup.get());
    // The type's by-file flag makes the document's words a source, so Complete goes on without the
    // question the no-source test expects.
    type().bUseHokanByFile = 1;
  }
  void TearDown() override {
    // The popup goes before the hooks are restored and before the fixture tears down the pane it
    // refers to.
    popup.reset();
    platform::SetBeepHook(previousBeep);
    platform::SetMessageBoxHook(previousBox);
    PaneWindowFixture::TearDown();
  }

  // The text with the caret at the end of its last line.
  void TextWithCaretAtEnd(std::string_view text) {
    SetText(text);
    // Jumping to the file's end leaves the caret right after the last line's partial word.
    view->RunCommand(kGoFileEnd, true, 0, 0, 0, 0);
  }
  void Type(std::string_view text) {
    // Each byte runs as a character command, cast through unsigned char so high bytes stay
    // positive.
    for (const char c : text) view->RunCommand(cmd::kChar, true, static_cast<unsigned char>(c), 0, 0, 0);
  }
  // The edit window's loop: the popup's keys first, then translated and dispatched.
  void PumpAsEditWindow() {
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Keys the popup takes are neither translated nor dispatched; without this a simulated Tab
      // would also reach the pane.
      if (view->OfferKeyToCompletion(msg)) continue;
      platform::TranslateMessage(&msg);
      platform::DispatchMessage(&msg);
    }
  }
  // Counts as shown only if the popup's own flag and the platform window's visibility agree.
  bool Shown() const { return popup->IsShown() && platform::IsWindowVisible(popup->GetHwnd()); }

  std::unique_ptr<CCompletionPopup> popup;
  platform::BeepHook previousBeep;
  platform::MessageBoxHook previousBox;
  std::vector<UINT> beeps;
  std::vector<std::string> boxes;
};

TEST_F(CompletionPaneTest, CompleteWithOneCandidateInsertsItWithoutThePopup) {
  // The only other word starting "pr" is printf, and the typed "pr" itself is never offered, so
  // there is one candidate.
  TextWithCaretAtEnd("printf\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  EXPECT_EQ(DocBytes(), "printf\nprintf");
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(view->m_bCompletionMode);
  // No popup appeared, so the shared completion flag is never raised.
  EXPECT_EQ(common().bUseHokan, 0);
  EXPECT_TRUE(beeps.empty());
}

TEST_F(CompletionPaneTest, APopupMadeOnFirstShowHasNoWindowUntilItsFirstOfferAndThenShowsIt) {
  popup = std::make_unique<CCompletionPopup>();
  // Creation is deferred, so the popup has no window until it must first be shown.
  popup->CreateOnFirstShow(nullptr, top, view.get());
  view->SetCompletionPopup(popup.get());
  EXPECT_EQ(popup->GetHwnd(), nullptr);

  TextWithCaretAtEnd("printf\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  EXPECT_EQ(DocBytes(), "printf\nprintf");
  EXPECT_EQ(popup->GetHwnd(), nullptr) << "one candidate is inserted without the popup";

  TextWithCaretAtEnd("printf println\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  // Two candidates need the popup; pumping lets the deferred window be made and shown.
  Pump();
  ASSERT_NE(popup->GetHwnd(), nullptr);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(popup->Candidates().Buffer(), "printf\nprintln\n");
}

TEST_F(CompletionPaneTest, TypingToNoMatchHidesThePopupWithABeepAndEndsCompletion) {
  TextWithCaretAtEnd("printf println\npr");
  // Focus is placed and checked first, so the later check that the pane keeps it after the popup
  // shows proves something.
  platform::SetFocus(view->Window());
  Pump();
  ASSERT_EQ(platform::GetFocus(), view->Window());
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  Pump();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(popup->Candidates().Buffer(), "printf\nprintln\n");
  EXPECT_EQ(common().bUseHokan, 1);
  EXPECT_EQ(platform::GetFocus(), view->Window()) << "the pane keeps typing";

  // "pri" still matches both words, so the offer is refreshed with two candidates.
  Type("i");
  ASSERT_TRUE(Shown()) << "typing refreshes the offer";
  EXPECT_EQ(popup->Candidates().Count(), 2);
  view->RunCommand(kDeleteBack, true, 0, 0, 0, 0);
  EXPECT_TRUE(Shown()) << "so does Backspace";

  beeps.clear();
  // After the Backspace the word is "pr" again, and "prz" matches nothing: the popup hides, one
  // hand-icon beep sounds, and both the pane's mode and the shared flag clear.
  Type("z");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONHAND});
  EXPECT_FALSE(view->m_bCompletionMode);
  EXPECT_EQ(common().bUseHokan, 0);
  view->RunCommand(kDeleteBack, true, 0, 0, 0, 0);  // back to a word that matches: the mode is over
  EXPECT_FALSE(Shown());
}

TEST_F(CompletionPaneTest, AKeyMacroPlayingRefreshesNothing) {
  TextWithCaretAtEnd("printf println\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  ASSERT_TRUE(Shown());
  // While a key macro plays, typing "z" would otherwise hide the popup with a beep; here the offer
  // is left untouched.
  view->m_bExecutingKeyMacro = true;
  Type("z");
  view->m_bExecutingKeyMacro = false;
  EXPECT_TRUE(Shown()) << "no new offer, no beep";
  EXPECT_TRUE(beeps.empty());
}

TEST_F(CompletionPaneTest, OtherCommandsCloseThePopup) {
  TextWithCaretAtEnd("printf println\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  ASSERT_TRUE(Shown());
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  EXPECT_TRUE(Shown()) << "Complete again keeps it";
  // Any command other than Complete or the typing ones seen above ends the offer; Undo is the
  // sample.
  view->RunCommand(cmd::kUndo, true, 0, 0, 0, 0);
  EXPECT_FALSE(Shown());
}

TEST_F(CompletionPaneTest, TabWithItsFlagClearReachesThePaneAsATab) {
  // With the flag clear the popup does not take Tab, so it falls through to the pane and types a
  // tab character.
  common().bHokanKey_TAB = 0;
  TextWithCaretAtEnd("printf println\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  ASSERT_TRUE(Shown());
  platform::SimulateTypedKey(view->Window(), kQtKeyTab, "\t");
  PumpAsEditWindow();
  EXPECT_EQ(DocBytes(), "printf println\npr\t");

  // With the flag set, Tab takes the selected candidate and types nothing.
  common().bHokanKey_TAB = 1;
  TextWithCaretAtEnd("printf println\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  ASSERT_TRUE(Shown());
  // Down moves the selection from printf to println, which the Tab then inserts.
  platform::SimulateTypedKey(view->Window(), kQtKeyDown, "");
  platform::SimulateTypedKey(view->Window(), kQtKeyTab, "\t");
  PumpAsEditWindow();
  EXPECT_EQ(DocBytes(), "printf println\nprintln");
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(view->m_bCompletionMode);

  // Other keys go on as typing, and the offer follows them.
  TextWithCaretAtEnd("printf println\nPrank\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  platform::SimulateTypedKey(view->Window(), kQtKeyA, "a");
  PumpAsEditWindow();
  EXPECT_EQ(DocBytes(), "printf println\nPrank\npra");
  EXPECT_FALSE(Shown()) << "no word starts with pra; case counts";
}

TEST_F(CompletionPaneTest, ADoubleClickInsertsTheClickedCandidate) {
  TextWithCaretAtEnd("printf println\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  ASSERT_TRUE(Shown());
  // Row 1 is println, second in the candidates' order.
  ASSERT_TRUE(platform::dialog_test::DoubleClick(popup->GetHwnd(), CCompletionPopup::kList, 1));
  EXPECT_EQ(DocBytes(), "printf println\nprintln");
  EXPECT_FALSE(Shown());
}

// The type sheet the question's Yes opens: what it was asked for, and its answer.
class CompletionSheets : public IDocSheets {
 public:
  bool RunCommonSheet(int) override { return false; }
  // Records page and type of each request; with ok set it gives the type a source before
  // answering, as a confirmed sheet would.
  bool RunTypeSheet(int page, TypeSettings* type) override {
    pages.push_back(page);
    types.push_back(type->nIndex);
    if (ok) type->bUseHokanByFile = 1;
    return ok;
  }
  bool ok = false;
  std::vector<int> pages;
  std::vector<int> types;
};

TEST_F(CompletionPaneTest, WithoutASourceYesOpensTheCompletionPageAndACancelledSheetEndsTheCommand) {
  type().bUseHokanByFile = 0;
  CompletionSheets sheets;
  DocPorts ports = doc->Ports();
  ports.sheets = &sheets;
  doc->SetPorts(ports);
  // The type has no source, so Complete asks first; the hook's Yes opens page 2 of the document's
  // type.
  TextWithCaretAtEnd("printf\npr");
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "補完候補一覧ファイルが設定されていません。\n今すぐ設定しますか?"_sj);
  EXPECT_EQ(sheets.pages, (std::vector<int>{2}));
  EXPECT_EQ(sheets.types, (std::vector<int>{doc->m_nSettingType}));
  EXPECT_EQ(DocBytes(), "printf\npr");
  EXPECT_FALSE(Shown());

  // After OK the type is looked at again: the document's words are now a source.
  sheets.ok = true;
  boxes.clear();
  // The cancelled sheet left the flag clear, so the question comes again; this time the sheet sets
  // it and the command reads the type again and completes.
  view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
  EXPECT_EQ(boxes.size(), 1u) << "asked once: the sheet gave a source";
  EXPECT_EQ(sheets.pages, (std::vector<int>{2, 2}));
  EXPECT_EQ(DocBytes(), "printf\nprintf") << "the one candidate is inserted";
  // The sheets object lives only in this test, so the ports drop it before it goes.
  ports.sheets = nullptr;
  doc->SetPorts(ports);
}

TEST_F(CompletionPaneTest, CompletionStartedInOneWindowDoesNotPopUpInAnother) {
  const HWND otherTop = splitter_test::MakeFrame("other window", kWidth + 20, kHeight + 20);
  {
    // A second edit window's document and pane over the same shared record, where typing "pr"
    // would find words.
    CEditDoc otherDoc;
    CEditView other;
    other.SetEditWindow(&editWindow);
    // The second pane shares the edit window and the shared record but has its own document and
    // popup.
    ASSERT_EQ(other.Create(nullptr, otherTop, &otherDoc, 0, true), 1);
    platform::MoveWindow(other.Window(), 0, 0, kWidth, kHeight, 1);
    DocPorts ports;
    ports.panes[0] = &other;
    otherDoc.SetPorts(ports);
    CCompletionPopup otherPopup;
    ASSERT_TRUE(otherPopup.Create(nullptr, otherTop, &other));
    other.SetCompletionPopup(&otherPopup);
    const std::string otherText = "printf println\n ";
    // The text goes in at once through the insert command, with its pointer and byte length as
    // arguments.
    other.RunCommand(cmd::kInsText, true, reinterpret_cast<LPARAM>(otherText.c_str()),
                     static_cast<LPARAM>(otherText.size()), 1, 0);

    TextWithCaretAtEnd("printf println\npr");
    view->RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(common().bUseHokan, 1) << "the shared record is still told";

    // Typing there while the first pane is completing must not start completion in the second,
    // since the pane's own flag stays off.
    for (const char c : std::string("pr")) other.RunCommand(cmd::kChar, true, static_cast<unsigned char>(c), 0, 0, 0);
    EXPECT_FALSE(otherPopup.IsShown());
    EXPECT_FALSE(other.m_bHokan);
    EXPECT_TRUE(Shown()) << "the first window's offer stays";

    // Started there too, it offers there.
    other.RunCommand(cmd::kComplete, true, 0, 0, 0, 0);
    EXPECT_TRUE(otherPopup.IsShown());
    EXPECT_EQ(otherPopup.Candidates().Buffer(), "printf\nprintln\n");
  }
  // The inner block closes first, so the second pane and popup are gone before their frame is
  // destroyed; the pump then clears the messages that leaves.
  platform::DestroyWindow(otherTop);
  Pump();
}

}  // namespace
