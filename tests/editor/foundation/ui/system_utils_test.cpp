/*
 * Exercises the editor's system helpers on the platform layer. These cover pumps that dispatch
 * every waiting message or hold back keyboard input, the folder chooser, modifier and monitor
 * queries, clipboard text, command-to-topic mapping, and loading and checking the
 * regular-expression library. They also cover help and version lookups, files beside the
 * executable, icon loading and colour item keys. Window tests share a recording window whose
 * procedure logs program, key and character messages into dispatched. Dialog tests act through a
 * shown hook, and message boxes and beeps are caught by capture objects instead of being shown.
 */
#include "editor/foundation/ui/system_utils.h"

#include <Qt>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "editor/foundation/beep_capture.h"
#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/settings/dll_loader.h"
#include "editor/foundation/settings/regexp_dll.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/message_pump.h"
#include "platform/input/clipboard.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/dialog/folder_dialog.h"
#include "platform/window/gui_app.h"
#include "platform/paint/icon_file.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "scoped_temp_dir.h"
#include "tests/pump_messages.h"

namespace {

// This is cleared after each window is created and pumped, so a test sees only the messages it
// caused.
std::vector<UINT> dispatched;  // the program's own messages that reached the window

// Messages from WM_USER up and the two input messages are kept; everything else is left out, so
// window-system traffic does not disturb the comparisons.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER || message == WM_KEYDOWN || message == WM_CHAR) dispatched.push_back(message);
  return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// A window of the program, for the tests that need one.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    // The class is registered once for the whole run, because the static is initialised only on
    // the first SetUp.
    static const bool registered = [] {
      WNDCLASSEX wc;
      wc.lpfnWndProc = RecordingProc;
      wc.lpszClassName = "SystemUtilsTestWindow";
      return platform::RegisterClassEx(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    hwnd = platform::CreateWindowEx(0, "SystemUtilsTestWindow", "", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // The new window's own messages are dispatched before dispatched is emptied, so they do not
    // reach the test.
    Pump();
    dispatched.clear();
  }
  void TearDown() override {
    platform::DestroyWindow(hwnd);
    Pump();
  }
  HWND hwnd = nullptr;
};

using PumpTest = WindowTest;

TEST_F(PumpTest, DispatchesEverythingWaitingAndAnswersTrue) {
  platform::PostMessage(hwnd, WM_USER + 1, 0, 0);
  platform::PostMessage(hwnd, WM_USER + 2, 0, 0);
  EXPECT_TRUE(PumpPendingMessages(nullptr));
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  MSG msg;
  // The pump leaves nothing behind in the queue.
  EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PumpTest, AQuitStopsThePumpAndStaysForTheOuterLoop) {
  platform::PostMessage(hwnd, WM_USER + 1, 0, 0);
  // The program message is still dispatched, and then the quit stops the pump with false.
  platform::PostQuitMessage(7);
  EXPECT_FALSE(PumpPendingMessages(nullptr));
  EXPECT_EQ(dispatched, std::vector<UINT>{WM_USER + 1});
  // A second job step meets the same request, and the outer loop still ends with its code.
  EXPECT_FALSE(PumpPendingMessages(nullptr));
  MSG msg;
  // The quit stays queued with its exit code 7 for the outer loop; once it has been taken, the
  // pump answers true again.
  ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_TRUE(PumpPendingMessages(nullptr));
}

TEST_F(PumpTest, TheDocumentsJobsPumpLeavesTheUsersInputInItsOrder) {
  const auto post = [this] {
    platform::PostMessage(hwnd, WM_KEYDOWN, 'A', 0);
    platform::PostMessage(hwnd, WM_USER + 1, 0, 0);
    platform::PostMessage(hwnd, WM_CHAR, 'a', 0);
    platform::PostMessage(hwnd, WM_USER + 2, 0, 0);
  };
  post();
  // Only the program's messages are dispatched. The key and character messages stay queued, in
  // their order, for the loop around the job.
  EXPECT_TRUE(PumpMessagesHoldingInput());
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  // The loop around the job takes the input as it came.
  dispatched.clear();
  Pump();
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
  // The other pump takes everything.
  dispatched.clear();
  post();
  // PumpPendingMessages dispatches input and program messages alike, in the order they were
  // posted.
  EXPECT_TRUE(PumpPendingMessages(nullptr));
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_KEYDOWN, WM_USER + 1, WM_CHAR, WM_USER + 2}));
}

class FolderChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::EnsureGuiApp(); }
  void TearDown() override { platform::dialog_test::SetShownHook(nullptr); }
  // The user types the folder (over what the edit shows) and presses Enter; the edit's first text
  // is kept.
  void ChooseBy(const std::string& typed) {
    platform::dialog_test::SetShownHook([this, typed](HWND d) {
      // The first text of the path box is kept in shown before the box is cleared and the folder
      // is typed.
      shown = platform::dialog_test::Query(d, platform::kFolderChooserPath)->text;
      platform::SetDlgItemText(d, platform::kFolderChooserPath, "");
      platform::dialog_test::Type(d, platform::kFolderChooserPath, typed);
      // An empty folder means Escape, the user's cancel; otherwise Enter accepts what was typed.
      platform::dialog_test::PressKey(d, typed.empty() ? platform::dialog_test::Key::kEscape
                                                       : platform::dialog_test::Key::kEnter);
    });
  }
  ScopedTempDir dir;
  std::string shown;
};

TEST_F(FolderChoiceTest, StartsAtTheInitialFolderWithoutItsFinalSlash) {
  std::filesystem::create_directories(dir.path() / "work");
  const std::string root = dir.path().string();
  ChooseBy(root + "/work");
  std::string folder = "unchanged";
  EXPECT_TRUE(SelectFolderDialog(nullptr, "フォルダーの指定"_sj, (root + "/").c_str(), folder));
  // The initial folder's trailing slash is dropped in the box, and the typed folder comes back as
  // given.
  EXPECT_EQ(shown, root);
  EXPECT_EQ(folder, root + "/work");

  ChooseBy("");  // the user cancels
  folder = "unchanged";
  // A cancel returns false and leaves the output untouched.
  EXPECT_FALSE(SelectFolderDialog(nullptr, "", root.c_str(), folder));
  EXPECT_EQ(folder, "unchanged");
}

TEST_F(FolderChoiceTest, AFolderTooLongForTheEditorIsNotTaken) {
  // Each step adds the 28-character name and a slash until the path is at least kMaxPath bytes
  // long.
  std::filesystem::path deep = dir.path();
  while (deep.string().size() < static_cast<size_t>(kMaxPath)) deep /= "a-long-folder-name-for-depth";
  std::filesystem::create_directories(deep);
  ChooseBy(deep.string());
  std::string folder = "unchanged";
  EXPECT_FALSE(SelectFolderDialog(nullptr, "", dir.path().c_str(), folder));
  EXPECT_EQ(folder, "unchanged");
}

using ModifierTest = WindowTest;

TEST_F(ModifierTest, ShiftCtrlAndAltAreBitsZeroOneAndTwo) {
  // Shift counts 1, Ctrl 2 and Alt 4, so all three give 7 and Alt alone gives 4. Each Pump lets
  // the simulated keys be handled before the state is read.
  EXPECT_EQ(GetModifierKeyState(), 0);
  platform::SimulateKey(hwnd, Qt::Key_Control, true);
  Pump();
  EXPECT_EQ(GetModifierKeyState(), 2);
  platform::SimulateKey(hwnd, Qt::Key_Shift, true);
  platform::SimulateKey(hwnd, Qt::Key_Alt, true);
  Pump();
  EXPECT_EQ(GetModifierKeyState(), 7);
  platform::SimulateKey(hwnd, Qt::Key_Control, false);
  platform::SimulateKey(hwnd, Qt::Key_Shift, false);
  Pump();
  EXPECT_EQ(GetModifierKeyState(), 4);
  platform::SimulateKey(hwnd, Qt::Key_Alt, false);
  Pump();
  EXPECT_EQ(GetModifierKeyState(), 0);
}

using MonitorTest = WindowTest;

TEST_F(MonitorTest, TheWindowsAndThePointsMonitorWithEitherOutputLeftOut) {
  MONITORINFO info;
  // The primary monitor's areas, looked up by a point inside it, are the reference for the checks
  // below.
  ASSERT_TRUE(platform::GetMonitorInfo(platform::MonitorFromPoint(POINT{1, 1}, MONITOR_DEFAULTTOPRIMARY), &info));
  RECT work{}, monitor{};
  EXPECT_TRUE(GetMonitorRectsOfWindow(hwnd, &work, &monitor));
  EXPECT_EQ(std::memcmp(&work, &info.rcWork, sizeof work), 0);
  EXPECT_EQ(std::memcmp(&monitor, &info.rcMonitor, sizeof monitor), 0);
  // A point far off every screen belongs to the nearest one.
  RECT farWork{};
  EXPECT_TRUE(GetMonitorRectsOfPoint(-100000, -100000, &farWork, nullptr));
  EXPECT_EQ(std::memcmp(&farWork, &info.rcWork, sizeof farWork), 0);
  // Both outputs may be null and the call still succeeds, while GetMonitorRects with a null first
  // argument gives false.
  EXPECT_TRUE(GetMonitorRectsOfPoint(1, 1, nullptr, nullptr));
  EXPECT_FALSE(GetMonitorRects(nullptr, &work, &monitor));
}

TEST(ClipboardTextTest, JapaneseTextReachesTheDesktopAsItsCharacters) {
  platform::EnsureGuiApp();
  const std::string text = "日本語ｶﾅ"_sj;
  // The text is Shift-JIS. It must land both as CF_OEMTEXT bytes and as CF_UNICODETEXT, each
  // ending in a NUL.
  ASSERT_TRUE(SetClipboardText(nullptr, text.c_str(), static_cast<int>(text.size())));
  ASSERT_TRUE(platform::OpenClipboard(nullptr));
  const auto oem = platform::GetClipboardData(CF_OEMTEXT);
  const auto unicode = platform::GetClipboardData(CF_UNICODETEXT);
  platform::CloseClipboard();
  EXPECT_EQ(oem, text + '\0');
  // The expected Unicode form is built by hand as UTF-16 little-endian, low byte first: five
  // characters and a NUL, twelve bytes.
  std::string utf16le;
  for (char16_t c : std::u16string_view(u"日本語ｶﾅ\0", 6)) {
    utf16le.push_back(static_cast<char>(c & 0xFF));
    utf16le.push_back(static_cast<char>(c >> 8));
  }
  EXPECT_EQ(unicode, utf16le);

  // Only the given length goes: the rest of the buffer stays off the clipboard.
  ASSERT_TRUE(SetClipboardText(nullptr, "abcdef", 3));
  ASSERT_TRUE(platform::OpenClipboard(nullptr));
  // Only three of the six bytes go, followed by the NUL.
  EXPECT_EQ(platform::GetClipboardData(CF_OEMTEXT), std::string("abc", 4));
  // While another window holds the clipboard open, it cannot be had.
  EXPECT_FALSE(SetClipboardText(reinterpret_cast<HWND>(uintptr_t{0x40}), "x", 1));
  // The clipboard opened above is closed only now, after the call for another window has been
  // refused.
  platform::CloseClipboard();
}

TEST(CommandToHelpIdTest, NamedTopicsRowNumbersAndNone) {
  struct Case {
    int command;
    int topic;
  };
  // Each range maps to one topic across both ends, and some commands have named topics. Anything
  // outside gives 0, including 0 and -1: for example, 10255 gives 97 but 10256 gives 0.
  const Case cases[] = {
      {10000, 97}, {10255, 97}, {11000, 29}, {11035, 29}, {12000, 23}, {12035, 23},  // the ranges' ends
      {30101, 25}, {30102, 15}, {30108, 15}, {30103, 20}, {32014, 277},              // the named topics
      {30104, 1006},  // the row after 30103 (rows counted from 0)
      {31081, 1160}, {31083, 1160},  // a range without a topic of its own
      {31501, 1203}, {31524, 1203},  // the other one
      {32013, 1218},
      {9999, 0}, {10256, 0}, {11036, 0}, {30106, 0}, {31084, 0}, {31500, 0}, {31525, 0}, {32015, 0}, {0, 0}, {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandToHelpId(c.command), c.topic) << c.command;
}

// The regular-expression module is pointed at a file that is not there.
class RegexMissingTest : public ::testing::Test {
 protected:
  // The module name is mapped to a file that does not exist, so every load below fails; TearDown
  // removes the mapping by passing nullptr.
  void SetUp() override { CDllLoader::SetModuleFile("BREGEXP.DLL", "/nonexistent/tovara_regexp.so"); }
  void TearDown() override { CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr); }
  MessageBoxCapture boxes;
  BeepCapture beeps;
};

const char* const kRegexMissingText =
    "BREGEXP.DLLが見つかりません。\r\n正規表現を利用するにはBREGEXP.DLLが必要です。\r\n入手方法はヘルプを参照してください。"_sj;

TEST_F(RegexMissingTest, LoadingWarnsWithABeepAndTheBoxOnlyWhenAsked) {
  CRegexpDll regexp;
  // Without the warn flag the failure is silent, with no box and no beep.
  EXPECT_FALSE(LoadRegexDllOrWarn(nullptr, regexp, false));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_TRUE(beeps.beeps.empty());

  auto owner = reinterpret_cast<HWND>(uintptr_t{0x50});
  // With the flag there is an exclamation beep and one OK box, owned by the given window, under
  // the Information caption.
  EXPECT_FALSE(LoadRegexDllOrWarn(owner, regexp, true));
  EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].owner, owner);
  EXPECT_EQ(boxes.requests[0].text, kRegexMissingText);
  EXPECT_EQ(boxes.requests[0].caption, "情報"_sj);
  EXPECT_EQ(boxes.requests[0].flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_FALSE(regexp.IsAvailable());
}

TEST_F(RegexMissingTest, ASyntaxCheckFailsWithTheMissingLibrarysBox) {
  // The missing library fails the check. The box appears only when the third argument is true, and
  // it is the missing-library box, not a syntax error.
  EXPECT_FALSE(CheckRegexSyntax("a+", nullptr, false, CRegexpDll::kCaseSensitive));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_FALSE(CheckRegexSyntax("a+", nullptr, true, CRegexpDll::kCaseSensitive));
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, kRegexMissingText);
}

constexpr int kVersionTemplate = 7912;
constexpr int kVersionText = 1300;

INT_PTR QuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A dialog with a text that shows the library's version.
HWND OpenVersionDialog() {
  platform::EnsureGuiApp();
  // The template holds one static text preset to "unchanged", so any change made by the helper can
  // be seen.
  platform::RegisterDialogTemplate(kVersionTemplate, [](platform::DialogBuilder& b) {
    b.Caption("version");
    b.StaticText(kVersionText, "unchanged");
    b.PushButton(IDOK, "OK").Default();
  });
  return platform::CreateDialogParam(nullptr, MAKEINTRESOURCE(kVersionTemplate), nullptr, QuietProc, 0);
}

std::string VersionShown(HWND dialog) {
  char text[256];
  platform::GetDlgItemText(dialog, kVersionText, text, sizeof text);
  return text;
}

TEST_F(RegexMissingTest, TheVersionShownIsABlank) {
  HWND dialog = OpenVersionDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(ShowRegexDllVersion(dialog, kVersionText, false));
  // With no library the text becomes a single space. The box again comes only when asked, and it
  // is owned by the dialog.
  EXPECT_EQ(VersionShown(dialog), " ");
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_FALSE(ShowRegexDllVersion(dialog, kVersionText, true));
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].owner, dialog);
  EXPECT_EQ(boxes.requests[0].text, kRegexMissingText);
  platform::DestroyWindow(dialog);
}

TEST(RegexVersionTest, TheLoadedLibrarysVersionIsShown) {
  HWND dialog = OpenVersionDialog();
  ASSERT_NE(dialog, nullptr);
  CRegexpDll regexp;
  // Here Load returns 0 on success, after which the version read from the library is what the text
  // shows.
  ASSERT_EQ(regexp.Load(), 0);
  const std::string version = regexp.GetVersion();
  EXPECT_FALSE(version.empty());
  EXPECT_TRUE(ShowRegexDllVersion(dialog, kVersionText, true));
  EXPECT_EQ(VersionShown(dialog), version);
  platform::DestroyWindow(dialog);
}

TEST(RegexSyntaxTest, AValidPatternPassesAndABrokenOneShowsTheEnginesError) {
  MessageBoxCapture boxes;
  // A Shift-JIS pattern with a character class passes without a box. The unclosed group fails, and
  // only the call that asks shows the engine's message under the regex-error caption.
  EXPECT_TRUE(CheckRegexSyntax("表[あ-ん]+$"_sj, nullptr, true, 0));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_FALSE(CheckRegexSyntax("a(b", nullptr, false, 0));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_FALSE(CheckRegexSyntax("a(b", nullptr, true, 0));
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "正規表現エラー"_sj);
  EXPECT_FALSE(boxes.requests[0].text.empty());
  EXPECT_EQ(boxes.requests[0].flags, MB_OK | MB_ICONEXCLAMATION);
}

TEST(HelpTest, TheContentsPageIsAskedForWithTheContentsMacro) {
  std::vector<std::string> asked;
  // The hook receives each help request: it checks the command, logs the file and data, and its
  // return value becomes the helper's result.
  auto previous = platform::SetWinHelpHook([&](const platform::WinHelpRequest& r) {
    EXPECT_EQ(r.command, HELP_COMMAND);
    asked.push_back(r.helpFile + "|" + reinterpret_cast<const char*>(r.data));
    return BOOL{1};
  });
  EXPECT_TRUE(OpenHelpContents(nullptr, "/opt/tovara/tovara.hlp"));
  EXPECT_EQ(asked, std::vector<std::string>{"/opt/tovara/tovara.hlp|CONTENTS()"});
  platform::SetWinHelpHook([](const platform::WinHelpRequest&) { return BOOL{0}; });
  EXPECT_FALSE(OpenHelpContents(nullptr, "/opt/tovara/tovara.hlp"));
  platform::SetWinHelpHook(previous);
}

TEST(SystemInformationTest, TheExecutablesVersionAndNothingForOtherModules) {
  DWORD ms = 1, ls = 1;
  // A null module reads the program's own version numbers, which are not both zero. Any other
  // module gives zeros, and null outputs are accepted.
  ReadVersionResource(nullptr, 1, &ms, &ls);
  EXPECT_EQ(ms, static_cast<DWORD>(ProductVersionHigh()));
  EXPECT_EQ(ls, static_cast<DWORD>(ProductVersionLow()));
  EXPECT_NE(ms | ls, 0u);
  ReadVersionResource(reinterpret_cast<HINSTANCE>(uintptr_t{0x1234}), 1, &ms, &ls);
  EXPECT_EQ(ms, 0u);
  EXPECT_EQ(ls, 0u);
  ReadVersionResource(nullptr, 1, nullptr, nullptr);
}

TEST(SystemInformationTest, WithoutResourceCountersTheCheckPassesSilently) {
  MessageBoxCapture boxes;
  BeepCapture beeps;
  int system = -1, user = -1, gdi = -1;
  // With no counters the query fails and leaves its outputs as they were, and the check still
  // passes with no box or beep.
  EXPECT_FALSE(GetFreeSystemResources(&system, &user, &gdi));
  EXPECT_EQ(system, -1);
  EXPECT_TRUE(CheckSystemResources("tovara"));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_TRUE(beeps.beeps.empty());
}

TEST(SystemInformationTest, NoRegistryNoShortcutsNoNetworkShares) {
  char buffer[8] = "keep";
  // Each call fails and leaves its buffer as it was. The share call gives the same 67 for every
  // path tried, the empty one included.
  EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, "Software", "Value", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "keep");
  char target[kMaxPath] = "keep";
  EXPECT_FALSE(ResolveShortcut(nullptr, "/home/user/link.lnk", target));
  EXPECT_STREQ(target, "keep");
  for (const char* path : {"C:\\folder", "/mnt/share", "\\\\server\\share\\file", "\\\\", ""}) {
    EXPECT_EQ(ConnectNetworkShare(path), 67u) << path;
  }
}

TEST(ExecutableFolderTest, AbsoluteMeansStartingWithASlash) {
  struct Case {
    const char* path;
    bool absolute;
  };
  // Only a leading slash counts: drive letters, backslash shares and relative paths are not
  // absolute, and nullptr is refused.
  for (const Case& c : {Case{"/", true}, Case{"/usr/share", true}, Case{"C:\\x", false}, Case{"\\\\server\\x", false},
                        Case{"a/b", false}, Case{"", false}, Case{"./a", false}}) {
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
  }
  EXPECT_FALSE(IsAbsolutePath(nullptr));
}

TEST(ExecutableFolderTest, PathsBesideTheExecutable) {
  std::string folder = CShareData::ExecutableFolder();
  ASSERT_GT(folder.size(), 1u);
  // ExecutableFolder ends in a slash, which GetExeRelativePath leaves off when given no name.
  EXPECT_EQ(GetExeRelativePath(nullptr) + "/", folder);
  EXPECT_EQ(GetExeRelativePath("tovara.ini"), folder + "tovara.ini");

  char help[kMaxPath];
  GetHelpFilePath(help, sizeof help);
  EXPECT_EQ(std::string(help), folder + "tovara.hlp");
  // The help file's name has ten characters, so the folder size plus 11 is exactly the buffer
  // needed; one byte less gives an empty string rather than a cut path.
  const int exact = static_cast<int>(folder.size() + 11);  // the path and its NUL
  char tight[kMaxPath];
  GetHelpFilePath(tight, exact);
  EXPECT_EQ(std::string(tight), folder + "tovara.hlp");
  GetHelpFilePath(tight, exact - 1);
  EXPECT_STREQ(tight, "");
}

// Runs a test in a current folder of its own, and goes back to the previous one after it.
class InOtherFolder {
 public:
  // The current folder is saved and then changed to a temporary one. The destructor goes back, so
  // later tests start where they did.
  InOtherFolder() {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) m_previous = cwd;
    EXPECT_EQ(::chdir(m_dir.path().c_str()), 0);
  }
  ~InOtherFolder() { EXPECT_EQ(::chdir(m_previous.c_str()), 0); }
  std::string File(std::string_view name) const { return m_dir.File(name); }

 private:
  ScopedTempDir m_dir;
  std::string m_previous;
};

TEST(ExecutableFolderTest, ABareNameOpensBesideTheExecutableNotInTheCurrentFolder) {
  InOtherFolder other;
  // The process id in the name keeps simultaneous runs from sharing the file.
  const std::string name = "system_utils_test_" + std::to_string(::getpid()) + ".txt";
  const std::string besideExe = GetExeRelativePath(name.c_str());
  const std::string inCwd = other.File(name);
  std::ofstream(besideExe) << "beside the executable";
  std::ofstream(inCwd) << "in the current folder";

  auto readAll = [](FILE* f) {
    std::string text;
    if (!f) return text;
    char buffer[64];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
  };
  // A bare name opens the file beside the executable, even though a file of that name sits in the
  // current folder. A full path opens as given, and a missing file gives nullptr.
  EXPECT_EQ(readAll(OpenFileExeRelative(name.c_str(), "rb")), "beside the executable");
  EXPECT_EQ(readAll(OpenFileExeRelative(inCwd.c_str(), "rb")), "in the current folder");
  EXPECT_EQ(OpenFileExeRelative("no_such_file_here.txt", "rb"), nullptr);
  std::remove(besideExe.c_str());
}

// A 48 x 48 grey picture as a 24-bit BMP file.
std::string Bitmap48() {
  constexpr int kSide = 48;
  constexpr int kPixels = kSide * kSide * 3;  // rows of 144 bytes need no padding
  std::string file;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // A 14-byte file header and a 40-byte info header come before the pixels: 54 + 6912 = 6966 bytes
  // in all, with the pixel data at offset 54.
  file += "BM";
  put(14 + 40 + kPixels, 4);
  put(0, 4);
  put(14 + 40, 4);
  put(40, 4);
  put(kSide, 4);
  put(kSide, 4);
  // These fields give one plane at 24 bits, no compression, 2835 pixels per metre each way, and
  // zero palette counts.
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(kPixels, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  file.append(kPixels, static_cast<char>(0x80));
  return file;
}

TEST(IconFileTest, TheFileBesideTheExecutableElseTheResourceIcon) {
  platform::EnsureGuiApp();
  // A 48 x 48 picture: the file's icon comes at the asked size.
  const std::string bmp = Bitmap48();
  const std::span bytes(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size());
  // The bitmap is registered as icon resource "#230", which LoadIconFile falls back to for id 230.
  ASSERT_TRUE(platform::RegisterIconResource("#230", bytes));
  const HICON resource = platform::LoadIcon(nullptr, "#230");
  ASSERT_NE(resource, nullptr);

  // A missing or null file name gives the resource icon, while id 231 has no resource and gives
  // nullptr.
  EXPECT_EQ(LoadIconFile(nullptr, 230, "no_such_icon.ico", true), resource);
  EXPECT_EQ(LoadIconFile(nullptr, 230, nullptr, false), resource);
  EXPECT_EQ(LoadIconFile(nullptr, 231, "no_such_icon.ico", true), nullptr);

  const std::string name = "system_utils_test_" + std::to_string(::getpid()) + ".bmp";
  const std::string path = GetExeRelativePath(name.c_str());
  std::ofstream(path, std::ios::binary) << bmp;
  // With the file present the icon comes from it rather than the resource: 16 pixels when the last
  // argument is true and 32 when false. The file is removed once both are loaded.
  const HICON small = LoadIconFile(nullptr, 230, name.c_str(), true);
  const HICON big = LoadIconFile(nullptr, 230, name.c_str(), false);
  std::remove(path.c_str());
  ASSERT_NE(small, nullptr);
  EXPECT_NE(small, resource);
  SIZE size;
  ASSERT_TRUE(platform::GetIconSize(small, &size));
  EXPECT_EQ(size.cx, 16);
  ASSERT_TRUE(platform::GetIconSize(big, &size));
  EXPECT_EQ(size.cx, 32);
}

TEST(ColorItemKeyTest, KeysAndIndicesBothWays) {
  // Keys are compared exactly, so lowercase and prefixes find nothing, and empty and null give -1.
  EXPECT_EQ(FindColorItemIndex("TXT"), 0);
  EXPECT_EQ(FindColorItemIndex("MRK"), 43);
  EXPECT_EQ(FindColorItemIndex("CMT"), 25);
  EXPECT_EQ(FindColorItemIndex("txt"), -1);  // compared exactly
  EXPECT_EQ(FindColorItemIndex("TX"), -1);
  EXPECT_EQ(FindColorItemIndex(""), -1);
  EXPECT_EQ(FindColorItemIndex(nullptr), -1);
  // Every index maps to a key and back. Since MRK is at 43 and 44 has no key, the keys run from 0
  // to 43.
  for (int i = 0; i < kColorItemCount; ++i) EXPECT_EQ(FindColorItemIndex(GetColorItemKey(i)), i);
  EXPECT_EQ(GetColorItemKey(-1), nullptr);
  EXPECT_EQ(GetColorItemKey(44), nullptr);
}

}  // namespace
