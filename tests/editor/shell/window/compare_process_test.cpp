// Compare between edit windows of two processes: this test's own window compares itself with a
// window in a copy of the test program, which answers the caret and line requests as every edit
// window does. And the list of all commands over the real catalogue.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include "box_font_engine.h"
#include "child_copy.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/window/edit_menu_bar.h"
#include "editor/shell/window/edit_wnd.h"
#include "editor/view/pane/doc_views.h"
#include "editor/view/commands/window_arrangement.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/tools/compare_dialog_port.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/window/menu.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"
#include "tests/editor/view/pane/menu_capture.h"
#include "tests/platform/recording_window.h"
#include "tests/scoped_named_objects.h"

namespace {

constexpr const char* kRecordVariable = "COMPARE_TEST_RECORD";
constexpr const char* kFileVariable = "COMPARE_TEST_FILE";
constexpr const char* kDieVariable = "COMPARE_TEST_DIE_AT_LINE";
constexpr const char* kCopyTest = "CompareProcessCopy.DISABLED_EditWindow";
constexpr WPARAM kCompareCommand = 30950;
constexpr WPARAM kCommandListCommand = 31445;
const auto kIdle = [] { platform_test::PumpTranslated(); };

// The line at which the copy's process ends itself, as if killed, when asked for it.
WPARAM g_dieAtLine = 0;
WNDPROC g_editWindowProc = nullptr;

LRESULT DyingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MYWM_GETLINEDATA && wParam == g_dieAtLine) ::raise(SIGKILL);
  return platform::CallWindowProc(g_editWindowProc, hwnd, message, wParam, lParam);
}

std::unique_ptr<CEditWnd> MakeEditWindow(CShareData& share, const char* path) {
  auto window = std::make_unique<CEditWnd>(share);
  RecentFileRecord request = kEmptyRecentFileRecord;
  request.nRequestX = 0;
  request.nRequestY = 0;
  request.nRequestWidth = 600;
  request.nRequestHeight = 300;
  window->SetWindowRequest(request);
  if (!window->Create(nullptr, 0, path, 99, false, -1)) return nullptr;
  return window;
}

void PrepareEditor() {
  platform::EnsureGuiApp();
  InstallDocViews();
  platform::UseMenuBars();
  RegisterEditMenuResource();
}

// One edit window on a file in a process of its own: it reports its window's id and serves
// requests until its input closes.
TEST(CompareProcessCopy, DISABLED_EditWindow) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  PrepareEditor();
  BoxFontScope fonts;
  CShareData share;
  ASSERT_TRUE(share.Init(std::getenv(kRecordVariable)));
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
  std::unique_ptr<CEditWnd> window = MakeEditWindow(share, std::getenv(kFileVariable));
  ASSERT_NE(window, nullptr);
  if (const char* die = std::getenv(kDieVariable)) {
    g_dieAtLine = static_cast<WPARAM>(std::strtoul(die, nullptr, 10));
    g_editWindowProc = reinterpret_cast<WNDPROC>(
        platform::SetWindowLongPtr(window->Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DyingProc)));
  }
  dprintf(3, "%u\n", window->WindowId());
  for (;;) {
    platform_test::PumpTranslated();
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 2) > 0) break;
  }
  window.reset();
  platform_test::PumpTranslated();
}

class CompareProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareEditor();
    ASSERT_TRUE(share.Init(names.c_str()));
    previousBox = platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
    previousDialog = SetCompareDialogRunner([this](HWND, CEditDoc&, CompareDialogChoice* choice) {
      choice->otherWindow = other;
      choice->tileSideBySide = tile;
      return true;
    });
  }
  void TearDown() override {
    self.reset();
    copy.reset();
    platform_test::PumpTranslated();
    SetCompareDialogRunner(previousDialog);
    platform::SetMessageBoxHook(previousBox);
  }

  std::string Write(const char* name, const std::string& text) {
    std::ofstream(dir.File(name), std::ios::binary) << text;
    return dir.File(name);
  }
  // This process's window on one file, the copy's on the other; false when either is missing.
  bool Open(const std::string& mine, const std::string& theirs, const char* dieAt = nullptr) {
    self = MakeEditWindow(share, mine.c_str());
    if (!self) return false;
    std::vector<std::string> env = {std::string(kRecordVariable) + "=" + names.name(),
                                    std::string(kFileVariable) + "=" + theirs};
    if (dieAt) env.push_back(std::string(kDieVariable) + "=" + dieAt);
    copy = std::make_unique<ChildCopy>(kCopyTest, env);
    if (!copy->started()) return false;
    // A copy may take a while to make its window on a loaded machine: 30 s at most.
    std::string line;
    for (int i = 0; i < 6 && line.empty(); ++i) line = copy->ReadLine(kIdle);
    other = static_cast<EditWindowId>(std::strtoul(line.c_str(), nullptr, 10));
    return other != 0;
  }
  void Compare() {
    platform::SendMessage(self->Window(), WM_COMMAND, kCompareCommand, 0);
    platform_test::PumpTranslated();
  }
  // This window's caret as (column, line) of the document.
  std::pair<int, int> MyCaret() {
    CEditDoc& doc = self->Document();
    const auto* view = dynamic_cast<const CEditView*>(doc.Ports().panes[doc.GetActivePane()]);
    return view ? std::make_pair(view->m_nCaretPosX_PHY, view->m_nCaretPosY_PHY) : std::make_pair(-1, -1);
  }
  // The other window's caret, asked as Compare asks it.
  std::pair<int, int> OtherCaret() {
    const CShareData::ExchangeLock lock(share);
    platform::ipc::SendMessage(other, MYWM_GETCARETPOS, 0, 0);
    int32_t column = -1, line = -1;
    ReadExchangePosition(*share.GetShareData(), &column, &line);
    return {column, line};
  }

  const ScopedNamedObjects names{"CompareProcess-test"};
  ScopedTempDir dir;
  CShareData share;
  std::unique_ptr<CEditWnd> self;
  std::unique_ptr<ChildCopy> copy;
  EditWindowId other = 0;
  bool tile = false;  // what the dialog answers
  std::vector<std::string> boxes;
  platform::MessageBoxHook previousBox;
  CompareDialogRunner previousDialog;
};

struct CompareCase {
  const char* name;
  std::string mine;
  std::string theirs;
  std::string box;
  std::pair<int, int> difference;  // both carets afterwards (document column, line)
};

const CompareCase kCases[] = {
    {"Identical", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n", "異なる箇所は見つかりませんでした。"_sj, {0, 0}},
    {"OneExtraLine", "one\r\ntwo\r\n", "one\r\ntwo\r\nthree\r\n", "異なる箇所が見つかりました。"_sj, {0, 2}},
    {"ADifferentByte", "one\r\ntwo\r\n", "one\r\ntwx\r\n", "異なる箇所が見つかりました。"_sj, {2, 1}},
    {"ALineEndMissing", "one\r\ntwo", "one\r\ntwo\r\n", "異なる箇所が見つかりました。"_sj, {3, 1}},
};

class CompareTable : public CompareProcessTest, public testing::WithParamInterface<CompareCase> {};

TEST_P(CompareTable, TwoEditWindowProcessesAreComparedFromTheirCarets) {
  const CompareCase& c = GetParam();
  ASSERT_TRUE(Open(Write("mine.txt", c.mine), Write("theirs.txt", c.theirs)));
  Compare();
  ASSERT_EQ(boxes, std::vector<std::string>{c.box});
  EXPECT_EQ(OtherCaret(), c.difference);
  // A difference past this text's end puts this caret at the end.
  EXPECT_EQ(MyCaret(), c.difference);
}

INSTANTIATE_TEST_SUITE_P(Texts, CompareTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

TEST_F(CompareProcessTest, TheOtherProcessKilledMidwayIsAFailureNotAResult) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(Open(Write("mine.txt", text), Write("theirs.txt", text), "20"));
  Compare();
  ASSERT_EQ(boxes, std::vector<std::string>{"比較先のウィンドウから内容を受け取れませんでした。\n比較できません。"_sj});
  EXPECT_EQ(copy->Wait(), -SIGKILL);
  EXPECT_EQ(MyCaret(), std::make_pair(0, 0)) << "the caret stays";
}

TEST_F(CompareProcessTest, TiledTheOtherWindowTakesTheRightHalfAndTheChoiceIsStored) {
  ASSERT_TRUE(Open(Write("mine.txt", "same\r\n"), Write("theirs.txt", "same\r\n")));
  tile = true;
  Compare();
  EXPECT_EQ(share.GetShareData()->Common.bCompareAndTileHorz, 1);
  CEditDoc& doc = self->Document();
  const auto* view = dynamic_cast<const CEditView*>(doc.Ports().panes[doc.GetActivePane()]);
  ASSERT_NE(view, nullptr);
  const RECT right = TileRects(view->WorkArea(), 2, true)[1];
  RECT frame{};
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(platform::ipc::GetWindowPlacement(other, &placement));
  frame = placement.rcNormalPosition;
  EXPECT_EQ(frame.left, right.left);
  // The placement's size is the client area's, inside the half the frame was given.
  EXPECT_LE(frame.right, right.right);
  EXPECT_GT(frame.right, right.right - 40);
}

TEST_F(CompareProcessTest, TheCommandListHasTheCatalogues17Categories) {
  self = MakeEditWindow(share, nullptr);
  ASSERT_NE(self, nullptr);
  MenuCapture menu(0);
  platform::SendMessage(self->Window(), WM_COMMAND, kCommandListCommand, 0);
  ASSERT_EQ(menu.shows, 1);
  ASSERT_EQ(menu.items.size(), 17u);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(menu.items[i].text, CCommandCatalog::GetCategoryName(i));
  }
  EXPECT_EQ(menu.items[0].children, CCommandCatalog::GetCategorySize(0));
  EXPECT_EQ(menu.items[15].children, 0) << "no macro slot is set: no entry";
}

}  // namespace
