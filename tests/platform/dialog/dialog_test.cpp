/*
 * Exercises the dialog layer through templates built with DialogBuilder. Modeless dialogs come
 * from CreateDialogParam and modal ones from DialogBoxParam, and they are driven either by dt
 * helpers that act as a person would (Type, Click, Select, PressKey) or by messages the program
 * sends. RecordingProc logs every message into dialogSeen and hands the answer to the test's
 * optional callback, and Commands and Messages read that log back. DialogTest registers three
 * templates once per suite, clears the log and callback before each test, and afterwards removes
 * the shown hook and destroys any dialog and owner still open. Modal tests act from inside the
 * dialog through dt::SetShownHook, since without a hook DialogBoxParam answers IDCANCEL at once.
 */
#include "platform/dialog/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/window/beep.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/message_box.h"
#include "platform/window/modal_watch.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/timer.h"
#include "platform/desktop/win_help.h"
#include "platform/window/window.h"
#include "child_copy.h"
#include "test_util.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

constexpr int kEveryKind = 9001;
constexpr int kNoDefault = 9002;
constexpr int kComboFirst = 9003;
// Control ids shared by the templates; NoDefaultButton and ComboFirst reuse kName and kWord so the
// same helpers work on each.
constexpr int kName = 101;
constexpr int kMemo = 102;
constexpr int kOptions = 110;
constexpr int kMatchCase = 111;
constexpr int kUp = 112;
constexpr int kDown = 113;
constexpr int kCode = 120;
constexpr int kWord = 121;
constexpr int kFiles = 130;
constexpr int kProgress = 140;
constexpr int kHelp = 150;
constexpr int kCount = 160;

// One of every kind of control, the way a real dialog mixes them.
void EveryKind(DialogBuilder& b) {
  // Resizable here is what lets ResizeTo succeed on this template, while NoDefaultButton, declared
  // without it, refuses.
  b.Caption("検索と置換のテスト"_sj);
  b.Resizable();
  b.Row([&] {
    b.StaticText(100, "名前(&N):"_sj);
    b.Edit(kName).Width(24);
  });
  b.Row([&] {
    b.StaticText(103, "メモ(&M):"_sj);
    b.MultiLineEdit(kMemo).Lines(3);
  });
  b.Group(kOptions, "オプション"_sj, [&] {
    b.CheckBox(kMatchCase, "英大文字と小文字を区別する(&C)"_sj);
    b.Row([&] {
      b.RadioButton(kUp, "上へ(&U)"_sj);
      b.RadioButton(kDown, "下へ(&D)"_sj);
    });
  });
  b.Row([&] {
    b.DropDownList(kCode).Width(12);
    b.ComboBox(kWord).Width(16);
  });
  b.ListBox(kFiles).Lines(4);
  b.Row([&] {
    // NoPrefix keeps the & as a character rather than a mnemonic marker.
    b.StaticText(kCount, "0 件 & 残り"_sj).NoPrefix();
    b.ProgressBar(kProgress);
  });
  b.Row([&] {
    b.Stretch();
    b.PushButton(IDOK, "OK").Default();
    b.PushButton(IDCANCEL, "キャンセル"_sj);
    b.PushButton(kHelp, "ヘルプ(&H)"_sj);
  });
}

// A search dialog's shape: the text to look for first.
void ComboFirst(DialogBuilder& b) {
  // The combo box is the first control, which is why it holds the focus once the dialog shows.
  b.Caption("combo first");
  b.ComboBox(kWord).Width(16);
  b.PushButton(IDOK, "OK").Default();
}

// No button is declared Default, so Enter falls back to IDOK.
void NoDefaultButton(DialogBuilder& b) {
  b.Caption("no default");
  b.Edit(kName);
  b.Row([&] {
    b.PushButton(IDOK, "OK");
    b.PushButton(IDCANCEL, "Cancel");
  });
}

struct DialogSeen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// What the test procedure saw, and how it answers.
std::vector<DialogSeen> dialogSeen;
// Null means RecordingProc answers by itself: 1 for WM_INITDIALOG and 0 for everything else.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> answer;

// Logs every message before answering, including those sent while the dialog is being created.
INT_PTR RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  dialogSeen.push_back({message, wParam, lParam});
  if (answer) return answer(hwnd, message, wParam, lParam);
  return message == WM_INITDIALOG ? 1 : 0;
}

// The WM_COMMAND messages dialogSeen, as (id, code) pairs.
std::vector<std::pair<int, int>> Commands() {
  std::vector<std::pair<int, int>> out;
  for (const DialogSeen& s : dialogSeen) {
    if (s.message == WM_COMMAND) out.emplace_back(LOWORD(s.wParam), HIWORD(s.wParam));
  }
  return out;
}

std::vector<UINT> Messages() {
  std::vector<UINT> out;
  for (const DialogSeen& s : dialogSeen) out.push_back(s.message);
  return out;
}

std::string Text(HWND dialog, int id) {
  char buffer[1024];
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The static initialiser registers the class once per process however many tests call this; the
// window is visible and 500 by 400 at 100, 80, giving the centring test a known rectangle.
HWND MakeOwner() {
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "DialogOwnerTestClass";
    return RegisterClassEx(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, "DialogOwnerTestClass", "owner", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 80, 500, 400,
                        nullptr, nullptr, nullptr, nullptr);
}

class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDialogTemplate(kEveryKind, EveryKind);
    RegisterDialogTemplate(kNoDefault, NoDefaultButton);
    RegisterDialogTemplate(kComboFirst, ComboFirst);
  }
  void SetUp() override {
    // Pumping before clearing keeps messages left over from an earlier test out of this test's
    // log.
    Pump();
    dialogSeen.clear();
    answer = nullptr;
  }
  void TearDown() override {
    dt::SetShownHook(nullptr);
    answer = nullptr;
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (IsWindow(owner)) DestroyWindow(owner);
    Pump();
  }
  // A modeless dialog, shown.
  HWND Open(int templateId = kEveryKind, HWND ownerWindow = nullptr) {
    // 77 is the creation parameter that WM_INITDIALOG later carries in lParam; the log is cleared
    // after showing, so tests see only what their own actions cause.
    dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(templateId), ownerWindow, RecordingProc, 77);
    EXPECT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    Pump();
    dialogSeen.clear();
    return dialog;
  }
  HWND dialog = nullptr;
  HWND owner = nullptr;
};

// With a 5-byte limit, あい takes 4 bytes and a the fifth, so b is refused with one beep; the emoji
// has no Shift JIS code and is refused with a beep too.
TEST_F(DialogTest, AFiveByteLimitTakesTwoKanaAndOneLetterAndRefusesAnEmoji) {
  int beeps = 0;
  BeepHook previous = SetBeepHook([&](UINT) { ++beeps; });
  Open();
  SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, 5, 0);
  EXPECT_TRUE(dt::Type(dialog, kName, "あいab"_sj));
  EXPECT_EQ(Text(dialog, kName), "あいa"_sj);
  EXPECT_EQ(beeps, 1);

  SetDlgItemText(dialog, kName, "x");
  EXPECT_TRUE(dt::TypeUtf8(dialog, kName, U8(u8"😀")));
  EXPECT_EQ(Text(dialog, kName), "x");
  EXPECT_EQ(beeps, 2);
  // A character with a code still goes in after a refused one.
  EXPECT_TRUE(dt::TypeUtf8(dialog, kName, U8(u8"😀表")));
  EXPECT_EQ(Text(dialog, kName), "x表"_sj);
  EXPECT_EQ(beeps, 3);
  SetBeepHook(previous);
}

TEST_F(DialogTest, PastingIsCutAtTheLimitOnAWholeCharacterAndAtTheFirstLineBreak) {
  Open();
  SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, 5, 0);
  // The existing note applies: two kana are 4 bytes, so the third cannot start at byte 5.
  EXPECT_TRUE(dt::Paste(dialog, kName, U8(u8"かきくけ")));
  EXPECT_EQ(Text(dialog, kName), "かき"_sj);  // the third character would need bytes 5 and 6

  SetDlgItemText(dialog, kName, "");
  SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, 100, 0);
  // A one-line edit keeps only the text before the first line break.
  EXPECT_TRUE(dt::Paste(dialog, kName, U8(u8"一行目\r\n二行目")));
  EXPECT_EQ(Text(dialog, kName), "一行目"_sj);
}

TEST_F(DialogTest, AMultiLineEditCountsALineBreakAsTwoBytesAndGivesCrLf) {
  Open();
  SendDlgItemMessage(dialog, kMemo, EM_LIMITTEXT, 6, 0);
  // The typed newline goes in as CR LF: あ (2) + CR LF (2) + い (2) reaches the 6-byte limit, so x
  // is refused.
  EXPECT_TRUE(dt::Type(dialog, kMemo, "あ\nいx"_sj));
  EXPECT_EQ(Text(dialog, kMemo), "あ\r\nい"_sj);
  SetDlgItemText(dialog, kMemo, "");
  // ab, CR LF and cd take 6 bytes; the next CR LF would pass the limit, so pasting stops there.
  EXPECT_TRUE(dt::Paste(dialog, kMemo, U8(u8"ab\r\ncd\r\nef")));
  EXPECT_EQ(Text(dialog, kMemo), "ab\r\ncd");

  // Text set by the program keeps its line ends and is not cut.
  SetDlgItemText(dialog, kMemo, "one\r\ntwo\r\nthree");
  EXPECT_EQ(Text(dialog, kMemo), "one\r\ntwo\r\nthree");
  EXPECT_EQ(dt::Query(dialog, kMemo)->limit, 6);
  EXPECT_EQ(dt::Query(dialog, kName)->limit, 32767);  // the default
}

TEST_F(DialogTest, ACheckBoxIsToggledBeforeTheProcedureHearsTheClick) {
  Open();
  std::vector<UINT> stateWhenClicked;
  answer = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wParam) == kMatchCase) stateWhenClicked.push_back(IsDlgButtonChecked(hwnd, kMatchCase));
    return 0;
  };
  EXPECT_TRUE(dt::Click(dialog, kMatchCase));
  EXPECT_TRUE(dt::Click(dialog, kMatchCase));
  EXPECT_EQ(stateWhenClicked, (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED}));
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kMatchCase, BN_CLICKED}, {kMatchCase, BN_CLICKED}}));

  // The program's own changes send nothing.
  dialogSeen.clear();
  CheckDlgButton(dialog, kMatchCase, BST_CHECKED);
  CheckRadioButton(dialog, kUp, kDown, kDown);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(IsDlgButtonChecked(dialog, kMatchCase), BST_CHECKED);
  // From the indeterminate state a click gives checked.
  CheckDlgButton(dialog, kMatchCase, BST_INDETERMINATE);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kMatchCase), BST_INDETERMINATE);
  dt::Click(dialog, kMatchCase);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kMatchCase), BST_CHECKED);
}

TEST_F(DialogTest, ARadioButtonChecksItselfAndUnchecksItsGroup) {
  Open();
  CheckRadioButton(dialog, kUp, kDown, kUp);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kUp), BST_CHECKED);
  EXPECT_TRUE(dt::Click(dialog, kDown));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kUp), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kDown), BST_CHECKED);
  // Clicking the radio button that is already checked still sends BN_CLICKED, as the two entries
  // below show.
  EXPECT_TRUE(dt::Click(dialog, kDown));  // a checked one stays checked
  EXPECT_EQ(IsDlgButtonChecked(dialog, kDown), BST_CHECKED);
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kDown, BN_CLICKED}, {kDown, BN_CLICKED}}));
  // The check box is not of the radio group.
  CheckDlgButton(dialog, kMatchCase, BST_CHECKED);
  dt::Click(dialog, kUp);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kMatchCase), BST_CHECKED);
}

TEST_F(DialogTest, EnterPressesTheFocusedButtonElseTheDefaultAndEscAndCloseGiveCancelWithoutClosing) {
  Open();
  dt::Type(dialog, kName, "abc");
  dialogSeen.clear();
  EXPECT_TRUE(dt::PressKey(dialog, dt::Key::kEnter));
  EXPECT_TRUE(dt::PressKey(dialog, dt::Key::kEscape));
  EXPECT_TRUE(dt::CloseButton(dialog));
  // The procedure never ends the dialog, so Enter, Esc and the close button each yield a
  // WM_COMMAND and the dialog stays open and visible.
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
  // Each carries its button's handle.
  for (const DialogSeen& s : dialogSeen) {
    if (s.message == WM_COMMAND) {
      EXPECT_EQ(reinterpret_cast<HWND>(s.lParam), GetDlgItem(dialog, LOWORD(s.wParam)));
    }
  }
  Pump();
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowVisible(dialog));

  // Enter presses the push button that has the focus; with the focus on any other control it is
  // the default button's.
  const struct {
    const char* name;
    int focus;
    int pressed;
  } cases[] = {
      {"the help button", kHelp, kHelp},       {"the cancel button", IDCANCEL, IDCANCEL},
      {"the default button", IDOK, IDOK},      {"an edit", kName, IDOK},
      {"a check box", kMatchCase, IDOK},       {"a radio button", kDown, IDOK},
      {"a list box", kFiles, IDOK},            {"a drop-down list", kCode, IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogSeen.clear();
    SetFocus(GetDlgItem(dialog, c.focus));
    ASSERT_EQ(dt::FocusedControl(dialog), c.focus);
    EXPECT_TRUE(dt::PressKey(dialog, dt::Key::kEnter));
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{c.pressed, BN_CLICKED}}));
  }
  // Enter sent to a control as a key acts as it does when pressed there.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("sent to ") + c.name);
    dialogSeen.clear();
    MSG msg{};
    msg.hwnd = GetDlgItem(dialog, c.focus);
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    // A hand-built WM_KEYDOWN given to IsDialogMessage follows the same path as a key pressed on
    // that control.
    EXPECT_TRUE(IsDialogMessage(dialog, &msg));
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{c.pressed, BN_CLICKED}}));
  }

  // A disabled default button makes Enter do nothing; a disabled cancel button, Esc.
  dialogSeen.clear();
  SetFocus(GetDlgItem(dialog, kName));
  EnableWindow(GetDlgItem(dialog, IDOK), 0);
  EnableWindow(GetDlgItem(dialog, IDCANCEL), 0);
  dt::PressKey(dialog, dt::Key::kEnter);
  dt::PressKey(dialog, dt::Key::kEscape);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, EnterWithoutADefaultButtonGivesIdOk) {
  // Typing first puts the focus in the edit, so Enter has no focused push button and falls back to
  // IDOK.
  Open(kNoDefault);
  dt::Type(dialog, kName, "a");
  dialogSeen.clear();
  dt::PressKey(dialog, dt::Key::kEnter);
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{IDOK, BN_CLICKED}}));
}

TEST_F(DialogTest, F1SendsHelpForTheFocusedControlAndARightClickAsksForTheContextMenu) {
  Open();
  std::vector<HELPINFO> helps;
  answer = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message == WM_HELP) helps.push_back(*reinterpret_cast<const HELPINFO*>(lParam));
    return 0;
  };
  SetFocus(GetDlgItem(dialog, kMatchCase));
  // F1 sends WM_HELP for the focused control, with the HELPINFO naming its id and handle.
  EXPECT_TRUE(dt::PressKey(dialog, dt::Key::kF1));
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0].cbSize, sizeof(HELPINFO));
  EXPECT_EQ(helps[0].iContextType, HELPINFO_WINDOW);
  EXPECT_EQ(helps[0].iCtrlId, kMatchCase);
  EXPECT_EQ(helps[0].hItemHandle, GetDlgItem(dialog, kMatchCase));

  dialogSeen.clear();
  // WM_CONTEXTMENU carries the control's handle in wParam; the edit handles its own menu, so only
  // the button and the list reach the procedure.
  EXPECT_TRUE(dt::ContextMenu(dialog, kHelp));
  EXPECT_TRUE(dt::ContextMenu(dialog, kFiles));
  EXPECT_TRUE(dt::ContextMenu(dialog, kName));  // an edit shows its own menu
  std::vector<HWND> asked;
  for (const DialogSeen& s : dialogSeen) {
    if (s.message == WM_CONTEXTMENU) asked.push_back(reinterpret_cast<HWND>(s.wParam));
  }
  EXPECT_EQ(asked, (std::vector<HWND>{GetDlgItem(dialog, kHelp), GetDlgItem(dialog, kFiles)}));
}

TEST_F(DialogTest, WinHelpGoesThroughItsHookAndByDefaultSaysTheFileIsMissing) {
  const uint32_t table[] = {kName, 5001, kMatchCase, 5002, 0, 0};
  std::vector<WinHelpRequest> requests;
  WinHelpHook previous = SetWinHelpHook([&](const WinHelpRequest& r) {
    requests.push_back(r);
    return 1;
  });
  // For HELP_WM_HELP the data is a table of control id and help id pairs ending with a 0, 0 pair;
  // the hook receives the pairs without the terminator and its return value comes back from
  // WinHelp.
  EXPECT_EQ(WinHelp(nullptr, "/opt/tovara.hlp", HELP_WM_HELP, reinterpret_cast<uintptr_t>(table)), 1);
  SetWinHelpHook(previous);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].helpFile, "/opt/tovara.hlp");
  EXPECT_EQ(requests[0].helpIds, (std::vector<std::pair<uint32_t, uint32_t>>{{kName, 5001}, {kMatchCase, 5002}}));

  std::vector<MessageBoxRequest> boxes;
  MessageBoxHook previousBox = SetMessageBoxHook([&](const MessageBoxRequest& r) {
    boxes.push_back(r);
    return IDOK;
  });
  // With no help hook set, the default path reports the missing file through a message box and
  // WinHelp returns 0.
  EXPECT_EQ(WinHelp(nullptr, "/opt/tovara.hlp", HELP_CONTENTS, 0), 0);
  SetMessageBoxHook(previousBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ヘルプファイル /opt/tovara.hlp が見つかりません。"_sj);
}

TEST_F(DialogTest, AModalDialogWithoutAHookOrAScreenAnswersCancelAtOnce) {
  // With no shown hook, the modal call returns IDCANCEL without calling the procedure and writes
  // one line to stderr naming the template id.
  testing::internal::CaptureStderr();
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kEveryKind), nullptr, RecordingProc, 0), IDCANCEL);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(dialogSeen.empty());
  EXPECT_NE(said.find("9001"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

// A modal dialog is a wait on a person: the modal watch hears of it before it shows, whether a
// hook answers it or it answers at once without a screen.
TEST_F(DialogTest, TheModalWatchHearsOfAModalDialogBeforeItShows) {
  // The first call counts one watch with no hook; in the second the hook reads 2, showing the
  // watch ran before the dialog showed, and the hook's EndDialog(7) becomes the return value.
  int watched = 0;
  int watchedWhenShown = -1;
  const platform::ScopedModalWatch watch([&] { ++watched; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kEveryKind), nullptr, RecordingProc, 0), IDCANCEL);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(watched, 1);
  dt::SetShownHook([&](HWND dialog) {
    watchedWhenShown = watched;
    EndDialog(dialog, 7);
  });
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kEveryKind), nullptr, RecordingProc, 0), 7);
  EXPECT_EQ(watchedWhenShown, 2);
}

TEST_F(DialogTest, AnUnknownTemplateGivesMinusOneOrNull) {
  // With a shown hook set, the no-hook IDCANCEL answer does not apply, so -1 shows the template
  // lookup failed, by number or by name.
  dt::SetShownHook([](HWND) {});
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(4321), nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(DialogBoxParam(nullptr, "NO_SUCH_DIALOG", nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(4321), nullptr, RecordingProc, 0), nullptr);
  EXPECT_TRUE(dialogSeen.empty());
}

TEST_F(DialogTest, ADisabledOrHiddenControlRefusesTheUsersActions) {
  Open();
  EnableWindow(GetDlgItem(dialog, kMatchCase), 0);
  EnableWindow(GetDlgItem(dialog, kName), 0);
  EnableWindow(GetDlgItem(dialog, kFiles), 0);
  // The item is added after disabling, so Select has a real row to refuse.
  SendDlgItemMessage(dialog, kFiles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a.txt"));
  ShowWindow(GetDlgItem(dialog, kHelp), SW_HIDE);
  EXPECT_FALSE(dt::Click(dialog, kMatchCase));
  EXPECT_FALSE(dt::Type(dialog, kName, "abc"));
  EXPECT_FALSE(dt::Select(dialog, kFiles, 0));
  EXPECT_FALSE(dt::Click(dialog, kHelp));
  EXPECT_FALSE(dt::ContextMenu(dialog, kHelp));
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(IsDlgButtonChecked(dialog, kMatchCase), BST_UNCHECKED);
  EXPECT_EQ(Text(dialog, kName), "");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kName)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kHelp)));

  // A control of a kind the action does not fit refuses too.
  EXPECT_FALSE(dt::Click(dialog, kProgress));
  EXPECT_FALSE(dt::Type(dialog, kMatchCase, "a"));
}

TEST_F(DialogTest, NotificationsComeFromTheUserOnly) {
  Open();
  for (const char* item : {"SJIS", "EUC", "UTF-8"}) {
    SendDlgItemMessage(dialog, kCode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(dialog, kWord, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(dialog, kFiles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendDlgItemMessage(dialog, kCode, CB_SETCURSEL, 1, 0);
  SendDlgItemMessage(dialog, kWord, CB_SETCURSEL, 2, 0);
  SendDlgItemMessage(dialog, kFiles, LB_SETCURSEL, 0, 0);
  SetDlgItemText(dialog, kMemo, "memo");
  EXPECT_TRUE(Commands().empty());
  // The program sends nothing here, yet the combo's text already follows its selection to UTF-8.
  EXPECT_EQ(Text(dialog, kWord), "UTF-8");

  // A one-line edit tells of text the program sets.
  SetDlgItemText(dialog, kName, "name");
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kName, EN_CHANGE}}));

  dialogSeen.clear();
  EXPECT_TRUE(dt::Select(dialog, kCode, 2));
  EXPECT_TRUE(dt::Click(dialog, kWord));
  EXPECT_TRUE(dt::Select(dialog, kWord, 0));
  EXPECT_TRUE(dt::Type(dialog, kWord, "x"));
  EXPECT_TRUE(dt::DoubleClick(dialog, kFiles, 1));
  EXPECT_TRUE(dt::Type(dialog, kMemo, "!"));
  EXPECT_TRUE(dt::Type(dialog, kName, "?"));
  // Worked through: clicking the combo drops it down, selecting row 0 sets its text to SJIS, and
  // typing x gives SJISx; the double click selects row 1 before LBN_DBLCLK.
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kCode, CBN_SELCHANGE},
                                                          {kWord, CBN_DROPDOWN},
                                                          {kWord, CBN_SELCHANGE},
                                                          {kWord, CBN_EDITCHANGE},
                                                          {kFiles, LBN_SELCHANGE},
                                                          {kFiles, LBN_DBLCLK},
                                                          {kMemo, EN_CHANGE},
                                                          {kName, EN_CHANGE}}));
  EXPECT_EQ(SendDlgItemMessage(dialog, kCode, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Text(dialog, kWord), "SJISx");
  EXPECT_EQ(SendDlgItemMessage(dialog, kFiles, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Text(dialog, kMemo), "memo!");
}

// Typed as a person types: into whatever has the keyboard.
void TypeIntoFocus(const QString& text) {
  // Bypasses the dt helpers: the Qt key presses carry only text and go to whichever widget holds
  // the keyboard, so the result shows whether that widget's text was selected.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(focus, &press);
  }
}

// The text a dialog opens with, or is given while its box has the keyboard, shows selected: the
// first thing typed replaces it (a search dialog opened over the word at the caret, or opened
// again over another word).
TEST_F(DialogTest, TextTheEditOpensWithOrIsGivenWithTheFocusIsReplacedByTyping) {
  struct Case {
    const char* name;
    int templateId;
    int id;
    bool setWhileShown;  // else set in WM_INITDIALOG
  };
  const Case cases[] = {{"edit, set on opening", kEveryKind, kName, false},
                        {"combo box, set on opening", kComboFirst, kWord, false},
                        {"combo box, set again while shown", kComboFirst, kWord, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer sets old in WM_INITDIALOG and returns 1, so the dialog puts the focus where it
    // normally would, which the assert below pins to c.id.
    answer = [&c](HWND hwnd, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message != WM_INITDIALOG) return 0;
      SetDlgItemText(hwnd, c.id, "old");
      return 1;
    };
    Open(c.templateId);
    ASSERT_EQ(dt::FocusedControl(dialog), c.id);
    if (c.setWhileShown) SetDlgItemText(dialog, c.id, "word");
    TypeIntoFocus(QStringLiteral("new"));
    EXPECT_EQ(Text(dialog, c.id), "new");
    // Each case destroys its dialog before the next Open overwrites dialog.
    DestroyWindow(dialog);
    Pump();
  }
}

TEST_F(DialogTest, TabFollowsTheDeclarations) {
  Open();
  SetFocus(GetDlgItem(dialog, kName));
  std::vector<int> order{dt::FocusedControl(dialog)};
  // Eleven presses cycle through the eleven tab stops back to kName; static texts, the group and
  // the progress bar take no focus.
  for (int i = 0; i < 11; ++i) {
    dt::PressKey(dialog, dt::Key::kTab);
    order.push_back(dt::FocusedControl(dialog));
  }
  EXPECT_EQ(order, (std::vector<int>{kName, kMemo, kMatchCase, kUp, kDown, kCode, kWord, kFiles, IDOK, IDCANCEL, kHelp, kName}));
  // Back-tab from kName wraps round to the last stop, kHelp.
  dt::PressKey(dialog, dt::Key::kBackTab);
  EXPECT_EQ(dt::FocusedControl(dialog), kHelp);
}

TEST_F(DialogTest, ListAndComboMessagesWorkOnShiftJisItems) {
  Open();
  struct Case {
    const char* name;
    int id;
    UINT add, insert, count, find, findExact, select, getCurSel, getText, getTextLen, setData, getData, del, reset, err;
  };
  for (const Case& c : {Case{"list", kFiles, LB_ADDSTRING, LB_INSERTSTRING, LB_GETCOUNT, LB_FINDSTRING, LB_FINDSTRINGEXACT,
                             LB_SELECTSTRING, LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_SETITEMDATA, LB_GETITEMDATA,
                             LB_DELETESTRING, LB_RESETCONTENT, static_cast<UINT>(LB_ERR)},
                        Case{"combo", kWord, CB_ADDSTRING, CB_INSERTSTRING, CB_GETCOUNT, CB_FINDSTRING, CB_FINDSTRINGEXACT,
                             CB_SELECTSTRING, CB_GETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_SETITEMDATA, CB_GETITEMDATA,
                             CB_DELETESTRING, CB_RESETCONTENT, static_cast<UINT>(CB_ERR)}}) {
    SCOPED_TRACE(c.name);
    auto send = [&](UINT m, WPARAM w, const char* text) {
      return SendDlgItemMessage(dialog, c.id, m, w, reinterpret_cast<LPARAM>(text));
    };
    // After two adds and an insert at 0 the items run README.md, 表示.txt, readme; inserting at 9 is
    // past the end and gives -1.
    EXPECT_EQ(send(c.add, 0, "表示.txt"_sj), 0);
    EXPECT_EQ(send(c.add, 0, "readme"), 1);
    EXPECT_EQ(send(c.insert, 0, "README.md"), 0);
    EXPECT_EQ(send(c.insert, 9, "x"), -1);
    EXPECT_EQ(send(c.count, 0, nullptr), 3);
    // Letters fold, a trail byte never does: 0x95 0x5C ("表") is no "\".
    EXPECT_EQ(send(c.find, static_cast<WPARAM>(-1), "readme"), 0);
    EXPECT_EQ(send(c.find, 0, "readme"), 2);
    EXPECT_EQ(send(c.findExact, static_cast<WPARAM>(-1), "README"), 2);
    EXPECT_EQ(send(c.find, static_cast<WPARAM>(-1), "表"_sj), 1);
    EXPECT_EQ(send(c.find, static_cast<WPARAM>(-1), "\x95\x7C"), -1);
    EXPECT_EQ(send(c.find, static_cast<WPARAM>(-1), "nothing"), -1);
    EXPECT_EQ(send(c.select, static_cast<WPARAM>(-1), "表"_sj), 1);
    EXPECT_EQ(send(c.getCurSel, 0, nullptr), 1);
    char buffer[64] = {};
    // Row 1 reads back 8 bytes: two kanji at 2 bytes each plus .txt.
    EXPECT_EQ(SendDlgItemMessage(dialog, c.id, c.getText, 1, reinterpret_cast<LPARAM>(buffer)), 8);
    EXPECT_STREQ(buffer, "表示.txt"_sj);
    EXPECT_EQ(send(c.getTextLen, 1, nullptr), 8);
    EXPECT_EQ(send(c.getTextLen, 7, nullptr), -1);
    // Item data keeps a value wider than 32 bits; reading row 5 of three gives -1.
    EXPECT_EQ(SendDlgItemMessage(dialog, c.id, c.setData, 2, 0x1234567890LL), 1);
    EXPECT_EQ(send(c.getData, 2, nullptr), 0x1234567890LL);
    EXPECT_EQ(send(c.getData, 5, nullptr), -1);
    // Deleting returns the number of rows left, 2, and a row past the end gives -1.
    EXPECT_EQ(send(c.del, 0, nullptr), 2);
    EXPECT_EQ(send(c.del, 4, nullptr), -1);
    EXPECT_EQ(send(c.reset, 0, nullptr), 0);
    EXPECT_EQ(send(c.count, 0, nullptr), 0);
  }
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, SettingASelectionOutOfRangeClearsIt) {
  Open();
  SendDlgItemMessage(dialog, kFiles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  SendDlgItemMessage(dialog, kCode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  // A selection of -1 or past the end clears the selection and returns the error value; the
  // drop-down list's text empties with it.
  EXPECT_EQ(SendDlgItemMessage(dialog, kFiles, LB_SETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendDlgItemMessage(dialog, kFiles, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(SendDlgItemMessage(dialog, kFiles, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendDlgItemMessage(dialog, kCode, CB_SETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendDlgItemMessage(dialog, kCode, CB_SETCURSEL, 3, 0), CB_ERR);
  EXPECT_EQ(SendDlgItemMessage(dialog, kCode, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(dialog, kCode), "");
}

TEST_F(DialogTest, TheProgressBarKeepsItsRangeAndPosition) {
  Open();
  // Each old range comes back packed as MAKELPARAM(min, max), 0 and 100 at first.
  EXPECT_EQ(SendDlgItemMessage(dialog, kProgress, PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELPARAM(0, 100));
  // Worked through: the old position 0 was moved to 10 by the new range, so setting 30 returns 10;
  // 99 is held at 50 and returns 30.
  EXPECT_EQ(SendDlgItemMessage(dialog, kProgress, PBM_SETPOS, 30, 0), 10);  // the old position, moved into the range
  EXPECT_EQ(SendDlgItemMessage(dialog, kProgress, PBM_SETPOS, 99, 0), 30);
  EXPECT_EQ(SendDlgItemMessage(dialog, kProgress, PBM_GETPOS, 0, 0), 50);  // held at the top
  EXPECT_EQ(SendDlgItemMessage(dialog, kProgress, PBM_SETRANGE32, 0, 200000), MAKELPARAM(10, 50));
  // 150000 is past 16 bits, and Query shows it kept whole after PBM_SETRANGE32.
  SendDlgItemMessage(dialog, kProgress, PBM_SETPOS, 150000, 0);
  auto state = dt::Query(dialog, kProgress);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->progressMin, 0);
  EXPECT_EQ(state->progressMax, 200000);
  EXPECT_EQ(state->progressPos, 150000);
}

TEST_F(DialogTest, DlgItemIntReadsANumberWithBlanksAroundIt) {
  Open();
  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL ok;
  };
  for (const Case& c : {Case{"42", 0, 42, 1}, Case{"  42  ", 0, 42, 1}, Case{"-42", 1, static_cast<UINT>(-42), 1},
                        Case{"-42", 0, 0, 0}, Case{"4 2", 0, 0, 0}, Case{"", 0, 0, 0}, Case{"x1", 0, 0, 0},
                        Case{"4294967295", 0, 4294967295u, 1}, Case{"4294967296", 0, 0, 0}, Case{"2147483648", 1, 0, 0},
                        Case{"-2147483648", 1, 0x80000000u, 1}}) {
    SetDlgItemText(dialog, kName, c.text);
    // ok starts at 7 so each case shows GetDlgItemInt writes it.
    BOOL ok = 7;
    EXPECT_EQ(GetDlgItemInt(dialog, kName, &ok, c.isSigned), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
  }
  SetDlgItemInt(dialog, kName, static_cast<UINT>(-7), 1);
  EXPECT_EQ(Text(dialog, kName), "-7");
  // -7 as unsigned is 2^32 - 7, printed as 4294967289.
  SetDlgItemInt(dialog, kName, static_cast<UINT>(-7), 0);
  EXPECT_EQ(Text(dialog, kName), "4294967289");
}

TEST_F(DialogTest, TextIsShiftJisAndAGetIsCutOnAWholeCharacter) {
  Open();
  SetDlgItemText(dialog, kCount, "全角 & 半角"_sj);
  EXPECT_EQ(Text(dialog, kCount), "全角 & 半角"_sj);
  EXPECT_EQ(GetWindowText(dialog), "検索と置換のテスト"_sj);
  EXPECT_EQ(Text(dialog, kMatchCase), "英大文字と小文字を区別する(&C)"_sj);
  SetDlgItemText(dialog, kName, "漢字"_sj);
  char small[4];
  // 漢字 takes 4 bytes, which with the terminator will not fit in 4; the second kanji is dropped
  // whole and 2 bytes come back.
  EXPECT_EQ(GetDlgItemText(dialog, kName, small, sizeof small), 2u);
  EXPECT_STREQ(small, "漢"_sj);
}

TEST_F(DialogTest, TheDialogHearsItsSizeAndPlaceBeforeInitDialogAndKeepsItsSlots) {
  // Created without Open so the log holds everything from creation on: WM_SIZE and WM_MOVE come
  // before WM_INITDIALOG.
  dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kEveryKind), nullptr, RecordingProc, 77);
  ASSERT_NE(dialog, nullptr);
  auto messages = Messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(std::vector<UINT>(messages.begin(), messages.begin() + 3), (std::vector<UINT>{WM_SIZE, WM_MOVE, WM_INITDIALOG}));
  const DialogSeen& init = dialogSeen[2];
  EXPECT_EQ(init.lParam, 77);
  // WM_INITDIALOG's wParam is the control that will get the focus, here the first tab stop, kName.
  EXPECT_EQ(reinterpret_cast<HWND>(init.wParam), GetDlgItem(dialog, kName));
  EXPECT_FALSE(IsWindowVisible(dialog));  // a modeless dialog waits for its caller to show it

  SetWindowLongPtr(dialog, DWLP_USER, 0x5151);
  EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_USER), 0x5151);
  EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));
  // A procedure that handles a message answers with its DWLP_MSGRESULT.
  answer = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != WM_USER + 9) return 0;
    SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 4242);
    return 1;
  };
  // SendMessage returns the DWLP_MSGRESULT value the procedure stored, not the procedure's own
  // return of 1.
  EXPECT_EQ(SendMessage(dialog, WM_USER + 9, 0, 0), 4242);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, kFiles)), kFiles);
  EXPECT_EQ(GetDlgItem(dialog, 7777), nullptr);

  dialogSeen.clear();
  DestroyWindow(dialog);
  // Destroying the dialog logs only WM_DESTROY then WM_NCDESTROY.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogTest, PlacementMovesAndSizesAtOnceAndComesBackOnScreen) {
  Open();
  RECT before;
  GetWindowRect(dialog, &before);
  dialogSeen.clear();
  WINDOWPLACEMENT wp;
  ASSERT_TRUE(GetWindowPlacement(dialog, &wp));
  EXPECT_EQ(wp.length, sizeof(WINDOWPLACEMENT));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(wp.rcNormalPosition.left, before.left);
  EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, before.right - before.left);

  // Moves to 30, 40 and grows the window by 50 wide and 20 tall in a single call.
  wp.rcNormalPosition = RECT{30, 40, 30 + (before.right - before.left) + 50, 40 + (before.bottom - before.top) + 20};
  ASSERT_TRUE(SetWindowPlacement(dialog, &wp));
  auto messages = Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), WM_SIZE), messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), WM_MOVE), messages.end());
  RECT after;
  GetWindowRect(dialog, &after);
  EXPECT_EQ(after.left, 30);
  EXPECT_EQ(after.top, 40);
  EXPECT_EQ(after.right - after.left, before.right - before.left + 50);

  // Nothing changes, nothing is said.
  dialogSeen.clear();
  // The same placement again changes nothing and sends nothing.
  SetWindowPlacement(dialog, &wp);
  EXPECT_TRUE(Messages().empty());

  // Far off every screen: back onto the nearest one.
  wp.rcNormalPosition = RECT{-5000, 100, -4700, 300};
  SetWindowPlacement(dialog, &wp);
  GetWindowRect(dialog, &after);
  EXPECT_GE(after.left, 0);
  EXPECT_LT(after.left, GetSystemMetrics(SM_CXSCREEN));

  // A length other than sizeof(WINDOWPLACEMENT) makes SetWindowPlacement fail.
  wp.length = 12;
  EXPECT_FALSE(SetWindowPlacement(dialog, &wp));
}

TEST_F(DialogTest, TheFirstShowIsCentredOnTheOwner) {
  owner = MakeOwner();
  Pump();
  Open(kNoDefault, owner);
  RECT o, d;
  GetWindowRect(owner, &o);
  GetWindowRect(dialog, &d);
  // Halving integer coordinates can round differently, hence the tolerance of 1.
  EXPECT_NEAR((d.left + d.right) / 2, (o.left + o.right) / 2, 1);
  EXPECT_NEAR((d.top + d.bottom) / 2, (o.top + o.bottom) / 2, 1);
}

TEST_F(DialogTest, AModalDialogDisablesOnlyItsOwnerAndReturnsTheEndDialogValue) {
  owner = MakeOwner();
  Pump();
  bool ownerEnabledInside = true;
  bool hookRan = false;
  // The hook runs inside the modal loop, when the owner is disabled and the dialog takes input.
  dt::SetShownHook([&](HWND d) {
    hookRan = true;
    ownerEnabledInside = IsWindowEnabled(owner) != 0;
    EXPECT_EQ(dt::TemplateOf(d), "9001");
    EXPECT_TRUE(IsWindowVisible(d));
    // The dialog takes input while its owner does not.
    EXPECT_TRUE(dt::Type(d, kName, "ok"));
    EXPECT_TRUE(dt::Click(d, IDOK));
  });
  answer = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      EndDialog(hwnd, static_cast<INT_PTR>(GetWindowText(GetDlgItem(hwnd, kName)).size()) + 1000);
      return 1;
    }
    return 0;
  };
  // EndDialog's value is the typed text's length plus 1000: ok is 2 bytes, giving 1002; the owner
  // is enabled again once the call returns.
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kEveryKind), owner, RecordingProc, 0), 1002);
  EXPECT_TRUE(hookRan);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  auto messages = Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), WM_DESTROY), messages.end());
}

TEST_F(DialogTest, TheModalLoopDeliversPostsAndTimersToTheDialogAndItsActivation) {
  // The timer (id 7, 20 ms) and a posted message are both queued from inside the loop; the log
  // shows the post first, the timer then ending the dialog with 3, and WM_ACTIVATE with WA_ACTIVE.
  dt::SetShownHook([](HWND d) {
    SetTimer(d, 7, 20, nullptr);
    PostMessage(d, WM_USER + 2, 0, 0);
  });
  answer = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_TIMER && wParam == 7) EndDialog(hwnd, 3);
    return message == WM_INITDIALOG ? 1 : 0;
  };
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kNoDefault), nullptr, RecordingProc, 0), 3);
  auto messages = Messages();
  const auto posted = std::find(messages.begin(), messages.end(), WM_USER + 2);
  EXPECT_NE(posted, messages.end());
  EXPECT_NE(std::find(posted, messages.end(), WM_TIMER), messages.end());
  bool activated = false;
  for (const DialogSeen& s : dialogSeen) activated |= s.message == WM_ACTIVATE && LOWORD(s.wParam) == WA_ACTIVE;
  EXPECT_TRUE(activated);
}

TEST_F(DialogTest, AQuitMetInTheModalLoopEndsTheDialogWithZeroAndStaysForTheOuterLoop) {
  // Quit posted inside the modal loop ends the dialog with 0, and WM_QUIT is still queued
  // afterwards with its code of 5 for the outer loop.
  dt::SetShownHook([](HWND) { PostQuitMessage(5); });
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kNoDefault), nullptr, RecordingProc, 0), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(DialogTest, TheModalLoopServesOtherWindowsAndEndsWhenItsOwnerGoes) {
  owner = MakeOwner();
  Pump();
  // Closing the owner from inside the loop destroys it, and the modal call then returns 0.
  dt::SetShownHook([&](HWND) { PostMessage(owner, WM_CLOSE, 0, 0); });
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kNoDefault), owner, RecordingProc, 0), 0);
  EXPECT_FALSE(IsWindow(owner));
}

TEST_F(DialogTest, ADisabledOwnerTakesNoInputButItsDialogDoes) {
  owner = MakeOwner();
  Pump();
  Open(kNoDefault, owner);
  EnableWindow(owner, 0);
  EXPECT_FALSE(IsWindowEnabled(owner));
  // The owner is disabled but its dialog still takes the click.
  EXPECT_TRUE(dt::Click(dialog, IDOK));
  // The owner's close button does nothing while it is disabled.
  SimulateCloseButton(owner);
  Pump();
  EXPECT_TRUE(IsWindow(owner));
  // A disabled dialog refuses in turn.
  EnableWindow(dialog, 0);
  EXPECT_FALSE(dt::Click(dialog, IDOK));
  EnableWindow(owner, 1);
  SimulateCloseButton(owner);
  Pump();
  EXPECT_FALSE(IsWindow(owner));
  // Closing the owner, enabled again, takes its owned dialog with it.
  EXPECT_FALSE(IsWindow(dialog));  // an owned dialog goes with its owner
}

TEST_F(DialogTest, ASizeGripIsAChildWindowThatMoveWindowPlaces) {
  Open();
  HWND grip = CreateWindowEx(WS_EX_CONTROLPARENT, "SCROLLBAR", nullptr,
                             WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 0, 0, 0, 0, dialog,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(IsWindow(grip));
  RECT client;
  GetClientRect(dialog, &client);
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_GT(w, 0);
  // Places the grip in the dialog's bottom-right corner, one scroll bar width and height in size.
  ASSERT_TRUE(MoveWindow(grip, client.right - w, client.bottom - h, w, h, 1));
  RECT r, origin;
  GetWindowRect(grip, &r);
  GetWindowRect(GetDlgItem(dialog, kName), &origin);
  EXPECT_EQ(r.right - r.left, w);
  EXPECT_EQ(r.bottom - r.top, h);
  EXPECT_TRUE(IsWindowVisible(grip));
  ShowWindow(grip, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(grip));
  // A control of the layout is not placed by hand.
  EXPECT_FALSE(MoveWindow(GetDlgItem(dialog, kName), 0, 0, 10, 10, 1));
  EXPECT_TRUE(DestroyWindow(grip));
  EXPECT_FALSE(IsWindow(grip));
  DestroyWindow(dialog);
  EXPECT_FALSE(IsWindow(GetDlgItem(dialog, kName)));
}

TEST_F(DialogTest, TheDialogKeepsItsIconsAndTheSystemInformationIconExists) {
  Open();
  HICON info = LoadIcon(nullptr, IDI_INFORMATION);
  ASSERT_NE(info, nullptr);
  // Loading the same system icon twice gives the same handle; an unknown id gives null.
  EXPECT_EQ(LoadIcon(nullptr, IDI_INFORMATION), info);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
  // WM_SETICON returns the icon it replaces: 0 the first time, then info when clearing, after
  // which WM_GETICON finds none.
  EXPECT_EQ(SendMessage(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(info)), 0);
  EXPECT_EQ(SendMessage(dialog, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(info));
  EXPECT_EQ(SendMessage(dialog, WM_GETICON, ICON_SMALL, 0), 0);
  SendMessage(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(info));
  EXPECT_EQ(SendMessage(dialog, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(info));
}

TEST_F(DialogTest, UserMovesAndResizesAreHeardAndAFixedDialogRefusesAResize) {
  Open();
  dialogSeen.clear();
  RECT r;
  GetWindowRect(dialog, &r);
  EXPECT_TRUE(dt::MoveTo(dialog, r.left + 7, r.top + 3));
  EXPECT_TRUE(dt::ResizeTo(dialog, r.right - r.left + 40, r.bottom - r.top + 30));
  // A user move and resize each arrive as one message, WM_MOVE before WM_SIZE.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  ShowWindow(dialog, SW_MAXIMIZE);
  Pump();
  std::vector<WPARAM> kinds;
  for (const DialogSeen& s : dialogSeen) {
    if (s.message == WM_SIZE) kinds.push_back(s.wParam);
  }
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), SIZE_MAXIMIZED);

  DestroyWindow(dialog);
  Open(kNoDefault);
  GetWindowRect(dialog, &r);
  // NoDefaultButton is not declared resizable, so the resize is refused.
  EXPECT_FALSE(dt::ResizeTo(dialog, r.right - r.left + 40, r.bottom - r.top + 30));
}

// Run by the test below in a copy of this program: an edit shows its own context menu, with the
// desktop theme's icons, and the program then ends as usual.
TEST_F(DialogTest, DISABLED_AnEditShowsItsMenuInAProgramThatThenEnds) {
  // The DISABLED_ prefix keeps this out of normal runs; the shown line is what child.ReadLine
  // below expects to read.
  Open();
  ASSERT_TRUE(dt::ContextMenu(dialog, kName));
  Pump();
  ASSERT_EQ(::write(3, "shown\n", 6), 6);
}

TEST_F(DialogTest, TheProgramEndsCleanlyAfterAnEditShowedItsMenu) {
  // Runs the disabled test above in a copy of this program by its full name, then expects its line
  // and an exit code of 0.
  ChildCopy child("DialogTest.DISABLED_AnEditShowsItsMenuInAProgramThatThenEnds", {});
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.ReadLine(), "shown");
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace

TEST(DialogToolWindowTest, AToolWindowShowsWithoutTakingTheFocusAndTellsItsRows) {
  constexpr int kToolList = 9003;
  RegisterDialogTemplate(kToolList, [](DialogBuilder& b) {
    b.ToolWindow();
    b.ListBox(kFiles).Lines(4);
  });
  const HWND owner = MakeOwner();
  SetFocus(owner);
  Pump();
  ASSERT_EQ(GetFocus(), owner);
  const HWND tool = CreateDialogParam(nullptr, MAKEINTRESOURCE(kToolList), owner, RecordingProc, 0);
  ASSERT_NE(tool, nullptr);
  for (const char* item : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"}) {
    SendDlgItemMessage(tool, kFiles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // SW_SHOWNOACTIVATE shows the tool window while the owner keeps the focus.
  ShowWindow(tool, SW_SHOWNOACTIVATE);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tool));
  EXPECT_EQ(GetFocus(), owner) << "the owner keeps typing";

  // Resizable although frameless: the list follows the window.
  ASSERT_TRUE(MoveWindow(tool, 50, 60, 180, 300, 1));
  Pump();
  RECT placed;
  GetWindowRect(tool, &placed);
  EXPECT_EQ(placed.right - placed.left, 180);
  EXPECT_EQ(placed.bottom - placed.top, 300);

  RECT first{};
  RECT second{};
  RECT none{};
  ASSERT_NE(SendDlgItemMessage(tool, kFiles, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)), LB_ERR);
  ASSERT_NE(SendDlgItemMessage(tool, kFiles, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)), LB_ERR);
  EXPECT_GT(first.bottom, first.top);
  // Rows follow each other without gaps; row 8 does not exist among the eight rows, so
  // LB_GETITEMRECT fails.
  EXPECT_EQ(second.top, first.bottom) << "rows follow each other";
  EXPECT_EQ(SendDlgItemMessage(tool, kFiles, LB_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&none)), LB_ERR);
  // Scrolled to the last row, the first lies above the client area.
  SendDlgItemMessage(tool, kFiles, LB_SETCURSEL, 7, 0);
  // Shrinks the window to three rows; selecting row 0 and then row 7 again scrolls row 7 into the
  // shorter client area, so row 0's top goes negative.
  MoveWindow(tool, 50, 60, 180, 3 * (first.bottom - first.top), 1);
  SendDlgItemMessage(tool, kFiles, LB_SETCURSEL, 0, 0);
  SendDlgItemMessage(tool, kFiles, LB_SETCURSEL, 7, 0);
  Pump();
  RECT last{};
  SendDlgItemMessage(tool, kFiles, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&last));
  SendDlgItemMessage(tool, kFiles, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  RECT client{};
  GetClientRect(GetDlgItem(tool, kFiles), &client);
  EXPECT_LT(first.top, client.top);
  EXPECT_LE(last.bottom, client.bottom);
  DestroyWindow(tool);
  DestroyWindow(owner);
  Pump();
}
