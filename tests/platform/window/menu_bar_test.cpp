// Menus of the menu facility shown as a window's menu bar.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QToolButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

#include "platform/window/gui_app.h"
#include "platform/window/menu.h"
#include "platform/window/presenter.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "platform/window/window_qt.h"

using namespace platform;

namespace {

WPARAM lastCommand = 0;
LRESULT CommandProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) lastCommand = wParam;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window of CommandProc that takes menu bars; null when it cannot be made.
HWND MakeMenuWindow() {
  EnsureGuiApp();
  UseMenuBars();
  WNDCLASSEX wc;
  wc.lpfnWndProc = CommandProc;
  wc.lpszClassName = "MenuBarTestClass";
  RegisterClassEx(&wc);
  return CreateWindowEx(0, "MenuBarTestClass", "menus", WS_CAPTION, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
}

// A menu window and its bar, which go with the menu backend when the test ends, however it ends.
struct MenuWindow {
  MenuWindow() : hwnd(MakeMenuWindow()), bar(CreateMenu()) {}
  ~MenuWindow() {
    if (hwnd) {
      SetMenu(hwnd, nullptr);
      DestroyWindow(hwnd);
    }
    DestroyMenu(bar);
    SetMenuBackend({});
  }
  MenuWindow(const MenuWindow&) = delete;
  MenuWindow& operator=(const MenuWindow&) = delete;

  HWND hwnd;
  HMENU bar;
};

TEST(MenuBar, ItemsShowTheirLabelsIconsAndStatesAndPostTheirCommand) {
  MenuWindow window;
  const HWND hwnd = window.hwnd;
  const HMENU bar = window.bar;
  ASSERT_NE(hwnd, nullptr);
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING | MF_OWNERDRAW, 30101, "&New\tCtrl+N");
  MenuIcon icon;
  icon.pixels.fill(0x00FF00);
  SetMenuItemIcon(file, 0, icon);
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING | MF_GRAYED | MF_CHECKED, 30185, "Read only");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(file), "&File");
  ASSERT_TRUE(SetMenu(hwnd, bar));

  QMenuBar* qbar = hwnd->menuBar();
  ASSERT_EQ(qbar->actions().size(), 1);
  QMenu* qfile = qbar->actions()[0]->menu();
  ASSERT_NE(qfile, nullptr);
  EXPECT_EQ(qbar->actions()[0]->text(), "&File");
  const auto items = qfile->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "&New\tCtrl+N");
  EXPECT_FALSE(items[0]->icon().isNull());
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_FALSE(items[2]->isEnabled());
  EXPECT_TRUE(items[2]->isChecked());
  EXPECT_TRUE(items[2]->icon().isNull());

  items[0]->trigger();
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(lastCommand, 30101u);
}

// Menu titles are Japanese: the face menus are drawn in holds their characters itself, so no title
// sends the toolkit looking for a fallback face.
TEST(MenuBar, JapaneseTitlesAreDrawnInTheJapaneseGothicFace) {
  MenuWindow window;
  const HWND hwnd = window.hwnd;
  const HMENU bar = window.bar;
  ASSERT_NE(hwnd, nullptr);
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 30101, "新規作成"_sj);
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(file), "ファイル(&F)"_sj);
  ASSERT_TRUE(SetMenu(hwnd, bar));

  QMenuBar* qbar = hwnd->menuBar();
  ASSERT_EQ(qbar->actions().size(), 1);
  QMenu* qfile = qbar->actions()[0]->menu();
  ASSERT_NE(qfile, nullptr);
  for (const QWidget* widget : {static_cast<const QWidget*>(qbar), static_cast<const QWidget*>(qfile)}) {
    EXPECT_EQ(QFontInfo(widget->font()).family(), "IPAPGothic");
    const QFontMetrics metrics(widget->font());
    for (const char32_t c : std::u32string_view(U"ファイル新規作成")) EXPECT_TRUE(metrics.inFontUcs4(c)) << static_cast<uint32_t>(c);
  }
}

// A bar too narrow for its titles offers the rest behind a button with two chevrons, drawn by the
// program rather than read from the toolkit's image files.
TEST(MenuBar, ABarTooNarrowForItsTitlesShowsItsChevrons) {
  MenuWindow window;
  const HWND hwnd = window.hwnd;
  const HMENU bar = window.bar;
  ASSERT_NE(hwnd, nullptr);
  for (const char* title : {"ファイル(&F)"_sj, "編集(&E)"_sj, "変換(&C)"_sj, "検索(&S)"_sj, "ツール(&T)"_sj}) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 30101, "新規作成"_sj);
    AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(popup), title);
  }
  ASSERT_TRUE(SetMenu(hwnd, bar));
  QMenuBar* qbar = hwnd->menuBar();
  qbar->resize(80, qbar->sizeHint().height());
  hwnd->show();
  QApplication::processEvents();

  const auto* more = qbar->findChild<QToolButton*>();
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->isVisible());
  for (const QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QImage chevrons = qbar->style()->standardIcon(which).pixmap(16, 16).toImage();
    int drawn = 0;
    for (int y = 0; y < chevrons.height(); ++y)
      for (int x = 0; x < chevrons.width(); ++x) drawn += qAlpha(chevrons.pixel(x, y)) > 128;
    EXPECT_GT(drawn, 10) << which;
  }
}

// The height the bar is given before its titles are laid out is the height a bar of Japanese
// titles takes in the menu face.
TEST(MenuBar, TheMenuBarHeightIsThatOfABarOfJapaneseTitles) {
  MenuWindow window;
  const HWND hwnd = window.hwnd;
  const HMENU bar = window.bar;
  ASSERT_NE(hwnd, nullptr);
  for (const char* title : {"ロード(&L)"_sj, "設定(&C)"_sj, "終了(&X)"_sj}) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 30101, "NO DATA");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(popup), title);
  }
  ASSERT_TRUE(SetMenu(hwnd, bar));
  hwnd->show();
  QApplication::processEvents();
  QMenuBar* qbar = hwnd->menuBar();
  ASSERT_EQ(QFontInfo(qbar->font()).family(), "IPAPGothic");
  EXPECT_EQ(MenuBarHeight(), qbar->sizeHint().height());
  EXPECT_EQ(MenuBarHeight(), qbar->height());
}

// A bar that holds its items stands empty at the bar's height; the menu changes meanwhile, and the
// bar shows it as it then stands, also when a simulated command needs the items.
TEST(MenuBar, HeldItemsShowTheMenuAsItStandsWhenShown) {
  MenuWindow window;
  const HWND hwnd = window.hwnd;
  const HMENU bar = window.bar;
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(HoldMenuBarItems(hwnd)) << "a window without a bar";
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 30101, "&New");
  AppendMenu(file, MF_STRING, 30102, "&Open");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(file), "&File");
  ASSERT_TRUE(SetMenu(hwnd, bar));
  QMenuBar* qbar = hwnd->menuBar();

  ASSERT_TRUE(HoldMenuBarItems(hwnd));
  EXPECT_TRUE(qbar->actions().isEmpty());
  EXPECT_EQ(qbar->minimumHeight(), MenuBarHeight());
  EXPECT_EQ(qbar->maximumHeight(), MenuBarHeight());
  hwnd->show();
  QApplication::processEvents();
  EXPECT_EQ(qbar->height(), MenuBarHeight());
  // Changed while held, also redrawn and put on the window again: still empty.
  CheckMenuItem(file, 30102, MF_CHECKED);
  ModifyMenu(file, 30101, MF_STRING, 30101, "&New file");
  AppendMenu(bar, MF_STRING, 30200, "&Quit");
  ASSERT_TRUE(DrawMenuBar(hwnd));
  ASSERT_TRUE(SetMenu(hwnd, bar));
  EXPECT_TRUE(qbar->actions().isEmpty());

  ASSERT_TRUE(ShowMenuBarItems(hwnd));
  ASSERT_EQ(qbar->actions().size(), 2);
  QMenu* qfile = qbar->actions()[0]->menu();
  ASSERT_NE(qfile, nullptr);
  ASSERT_EQ(qfile->actions().size(), 2);
  EXPECT_EQ(qfile->actions()[0]->text(), "&New file");
  EXPECT_TRUE(qfile->actions()[1]->isChecked());
  EXPECT_EQ(qbar->actions()[1]->text(), "&Quit");
  EXPECT_EQ(qbar->height(), MenuBarHeight()) << "nothing moves when the titles come";
  // Shown once: a redraw fills the bar at once again.
  ASSERT_TRUE(DrawMenuBar(hwnd));
  EXPECT_EQ(qbar->actions().size(), 2);

  // Held again, a simulated command finds its item: the items are shown first.
  ASSERT_TRUE(HoldMenuBarItems(hwnd));
  EXPECT_TRUE(qbar->actions().isEmpty());
  lastCommand = 0;
  SimulateMenuCommand(hwnd, 30101);
  QApplication::processEvents();
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(lastCommand, 30101u);
  EXPECT_EQ(qbar->actions().size(), 2);
}

std::vector<MSG> commands;
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) commands.push_back(MSG{hwnd, message, wParam, lParam});
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void MenuBarPump() {
  MSG msg;
  for (int i = 0; i < 5; ++i)
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

QAction* ActionOf(QMenu* menu, const char8_t* utf8) {
  for (QAction* a : menu->actions())
    if (a->text() == QString::fromUtf8(utf8)) return a;
  return nullptr;
}

// A window whose class names a registered menu resource gets that menu as its bar; the bar follows
// every change of the model at once, queues the chosen command, and goes with the window.
class ResourceBar : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApp();
    UseMenuBars();
    using K = MenuResourceEntry::Kind;
    const MenuResourceEntry table[] = {{K::kPopup, 0, "設定(&C)"_sj},
                                       {K::kPopup, 0, "画面(&G)"_sj},
                                       {K::kItem, 40020, "フルスクリーン(&F)"_sj},
                                       {K::kItem, 40021, "ウインドウ(&W)"_sj},
                                       {K::kEnd, 0, nullptr},
                                       {K::kSeparator, 0, nullptr},
                                       {K::kItem, 40102, "チップスを表示する"_sj},
                                       {K::kEnd, 0, nullptr},
                                       {K::kItem, 40001, "終了(&X)"_sj}};
    ASSERT_TRUE(RegisterMenuResource("TEST_BAR", table));
    static bool registered = false;
    if (!registered) {
      WNDCLASSEX wc;
      wc.lpfnWndProc = RecordingProc;
      wc.lpszClassName = "ResourceBarClass";
      wc.lpszMenuName = "TEST_BAR";
      ASSERT_NE(RegisterClassEx(&wc), 0);
      registered = true;
    }
    hwnd = CreateWindowEx(0, "ResourceBarClass", "bar", WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                          nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    menu = GetMenu(hwnd);
    ASSERT_NE(menu, nullptr);
    QMenuBar* bar = qobject_cast<QMenuBar*>(hwnd->menuWidget());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    settings = bar->actions()[0]->menu();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->actions().size(), 3);
    screen = settings->actions()[0]->menu();
    ASSERT_NE(screen, nullptr);
    quit = bar->actions()[1];
    commands.clear();
  }
  void TearDown() override {
    if (hwnd) DestroyWindow(hwnd);
    MenuBarPump();
    SetMenuBackend({});
    SetMenuItemObserver({});
  }

  HWND hwnd = nullptr;
  HMENU menu = nullptr;
  QMenu* settings = nullptr;
  QMenu* screen = nullptr;
  QAction* quit = nullptr;
};

TEST_F(ResourceBar, CaptionsMnemonicsAndSeparatorsShowAsTheTableHasThem) {
  EXPECT_EQ(settings->title(), QString::fromUtf8(u8"設定(&C)"));
  EXPECT_EQ(screen->title(), QString::fromUtf8(u8"画面(&G)"));
  EXPECT_TRUE(settings->actions()[1]->isSeparator());
  EXPECT_EQ(settings->actions()[2]->text(), QString::fromUtf8(u8"チップスを表示する"));
  EXPECT_EQ(quit->text(), QString::fromUtf8(u8"終了(&X)"));
  EXPECT_EQ(quit->menu(), nullptr);  // a command right on the bar
  ASSERT_EQ(screen->actions().size(), 2);
  for (QAction* a : screen->actions()) {
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(a->isChecked());
  }
}

TEST_F(ResourceBar, ChecksGreyAndTextFollowTheModelAtOnce) {
  QAction* full = ActionOf(screen, u8"フルスクリーン(&F)");
  QAction* tips = ActionOf(settings, u8"チップスを表示する");
  ASSERT_NE(full, nullptr);
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(CheckMenuItem(menu, 40020, MF_CHECKED), static_cast<int>(MF_UNCHECKED));
  EXPECT_TRUE(full->isChecked());
  EXPECT_EQ(CheckMenuItem(menu, 40020, MF_UNCHECKED), static_cast<int>(MF_CHECKED));
  EXPECT_FALSE(full->isChecked());
  EXPECT_EQ(EnableMenuItem(menu, 40102, MF_GRAYED), static_cast<int>(MF_ENABLED));
  EXPECT_FALSE(tips->isEnabled());
  EXPECT_TRUE(ModifyMenu(menu, 40102, MF_STRING | MF_GRAYED, 40102, "NO DATA"));
  EXPECT_EQ(tips->text(), "NO DATA");
  EXPECT_FALSE(tips->isEnabled());
  // Ids the menu lacks change nothing.
  EXPECT_EQ(CheckMenuItem(menu, 40004, MF_CHECKED), -1);
  // A redrawn bar shows the same states.
  ASSERT_TRUE(DrawMenuBar(hwnd));
  QMenuBar* bar = qobject_cast<QMenuBar*>(hwnd->menuWidget());
  QAction* again = ActionOf(bar->actions()[0]->menu(), u8"NO DATA");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->isEnabled());
}

// A bar built anew (the window changes its screen mode) lets go of the old menus at the next pump:
// over a long session they would pile up on the bar.
TEST_F(ResourceBar, ARebuiltBarLeavesNothingBehind) {
  QMenuBar* bar = qobject_cast<QMenuBar*>(hwnd->menuWidget());
  const QPointer<QMenu> old(settings);
  const auto count = [bar] { return bar->findChildren<QObject*>().size(); };
  ASSERT_TRUE(SetMenu(hwnd, menu));
  MenuBarPump();
  EXPECT_TRUE(old.isNull());
  const auto once = count();
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(SetMenu(hwnd, menu));
    MenuBarPump();
  }
  EXPECT_EQ(count(), once);
}

TEST_F(ResourceBar, AChosenItemIsQueuedForThePumpAndKeepsItsMark) {
  CheckMenuItem(menu, 40021, MF_CHECKED);
  SimulateMenuCommand(hwnd, 40021);
  SimulateMenuCommand(hwnd, 40001);
  EXPECT_TRUE(commands.empty());  // nothing runs until the pump takes it
  MenuBarPump();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].wParam, 40021u);
  EXPECT_EQ(commands[0].lParam, 0);
  EXPECT_EQ(commands[1].wParam, 40001u);
  EXPECT_TRUE(ActionOf(screen, u8"ウインドウ(&W)")->isChecked());  // the program sets marks, not the click
  // A grey item and an id the bar lacks do nothing.
  EnableMenuItem(menu, 40020, MF_GRAYED);
  SimulateMenuCommand(hwnd, 40020);
  SimulateMenuCommand(hwnd, 40004);
  MenuBarPump();
  EXPECT_EQ(commands.size(), 2u);
}

TEST_F(ResourceBar, AnOpenMenuIsSeenUntilItCloses) {
  EXPECT_FALSE(IsMenuOpen(hwnd));
  SimulateMenuOpen(hwnd, 0);
  MenuBarPump();
  EXPECT_TRUE(IsMenuOpen(hwnd));
  SimulateMenuClose(hwnd);
  MenuBarPump();
  EXPECT_FALSE(IsMenuOpen(hwnd));
  EXPECT_FALSE(IsMenuOpen(nullptr));
}

TEST_F(ResourceBar, TheClassMenuGoesWithTheWindow) {
  DestroyWindow(hwnd);
  hwnd = nullptr;
  EXPECT_EQ(GetMenuItemCount(menu), -1);
}

// A class that holds its windows' items back gives each new window an empty bar at the bar's
// height; the window made before it changed keeps its items.
TEST_F(ResourceBar, AWindowOfAClassThatHoldsItsItemsStartsWithAnEmptyBar) {
  EXPECT_FALSE(HoldMenuBarItemsOfClass("NoSuchClass"));
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "HeldResourceBarClass";
    wc.lpszMenuName = "TEST_BAR";
    return RegisterClassEx(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  ASSERT_TRUE(HoldMenuBarItemsOfClass("HeldResourceBarClass"));
  const HWND held = CreateWindowEx(0, "HeldResourceBarClass", "held", WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr);
  ASSERT_NE(held, nullptr);
  QMenuBar* bar = qobject_cast<QMenuBar*>(held->menuWidget());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->actions().isEmpty());
  EXPECT_EQ(bar->height(), MenuBarHeight());
  ASSERT_TRUE(ShowMenuBarItems(held));
  EXPECT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(qobject_cast<QMenuBar*>(hwnd->menuWidget())->actions().size(), 2) << "made before";
  DestroyWindow(held);
}

}  // namespace

// A class or a LoadMenu may name its menu by number, as resources named by id are: the number is
// looked up as its decimal text and never read as a string. No name gives no bar.
TEST(MenuBar, MenuNamedByNumberIsTheResourceOfItsDecimalText) {
  EnsureGuiApp();
  UseMenuBars();
  using K = MenuResourceEntry::Kind;
  const MenuResourceEntry table[] = {{K::kPopup, 0, "File"}, {K::kItem, 7, "Go"}, {K::kEnd, 0, nullptr}};
  ASSERT_TRUE(RegisterMenuResource("4711", table));
  struct Case {
    const char* name;
    const char* className;
    bool hasBar;
  };
  const Case cases[] = {{"number", "NumberMenuClass", true},
                        {"text", "TextMenuClass", true},
                        {"none", "NoMenuClass", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = c.className;
    if (std::string_view(c.name) == "number") wc.lpszMenuName = MAKEINTRESOURCE(4711);
    if (std::string_view(c.name) == "text") wc.lpszMenuName = "4711";
    ASSERT_NE(RegisterClassEx(&wc), 0);
    HWND hwnd = CreateWindowEx(0, c.className, "m", WS_CAPTION, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    HMENU menu = GetMenu(hwnd);
    EXPECT_EQ(menu != nullptr, c.hasBar);
    if (menu) { EXPECT_EQ(GetMenuItemCount(menu), 1); }
    DestroyWindow(hwnd);
  }
  HMENU loaded = LoadMenu(nullptr, MAKEINTRESOURCE(4711));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetMenuItemCount(loaded), 1);
  DestroyMenu(loaded);
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(4712)), nullptr);
}

// The item's row of a menu drawn at the given width: its first pixels, where the check column and
// the text lie.
QImage ItemRow(QMenu& menu, QAction* item, int width, int keep) {
  menu.setFixedWidth(width);
  QImage shot(menu.size(), QImage::Format_ARGB32);
  shot.fill(Qt::white);
  menu.render(&shot);
  const QRect row = menu.actionGeometry(item);
  return shot.copy(0, row.y(), keep, row.height());
}

// The toolkit sizes a menu to its widest text but may draw that text in less room, shortened with
// an ellipsis in its middle ("この絵を壁紙…する"). Every item must read whole at the width the menu
// takes by itself: the same as in a wider menu. The menus are some of the game's own.
TEST(MenuBar, TheWidestItemOfAMenuIsDrawnWhole) {
  const std::vector<std::vector<const char8_t*>> menus = {
      {u8"この絵を壁紙に設定する(&W)", nullptr, u8"タイトル画面にもどる(&T)", nullptr, u8"バージョン情報(&V)"},
      {u8"未読の文章もスキップする", nullptr, u8"一度見た文章は半透明で表示する", u8"一度見た文章は高速で表示する",
       nullptr, u8"未読/既読フラグをクリアする"},
      {u8"音量(大)", u8"音量(中)", u8"音量(小)", nullptr, u8"無し", nullptr,
       u8"音声を再生する時にBGMの音量を下げる"},
      {u8"最大(メモリ使用量約300M)", nullptr, u8"大(メモリ使用量約100M)", u8"中(メモリ使用量約50M)",
       u8"小(メモリ使用量約10M)", nullptr, u8"無し(キャッシュにメモリを使用しない)"},
  };
  for (const auto& texts : menus) {
    MenuWindow window;
    ASSERT_NE(window.hwnd, nullptr);
    HMENU popup = CreatePopupMenu();
    UINT id = 40000;
    for (const char8_t* text : texts) {
      if (text) {
        AppendMenu(popup, MF_STRING, id++, Utf8ToSjis(reinterpret_cast<const char*>(text)).c_str());
      } else {
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
      }
    }
    AppendMenu(window.bar, MF_POPUP, reinterpret_cast<uintptr_t>(popup), "設定(&C)"_sj);
    ASSERT_TRUE(SetMenu(window.hwnd, window.bar));
    QMenu* menu = window.hwnd->menuBar()->actions()[0]->menu();
    ASSERT_NE(menu, nullptr);
    menu->ensurePolished();
    const int own = menu->sizeHint().width();
    for (QAction* item : menu->actions()) {
      if (item->isSeparator()) continue;
      // The menu's right border is no part of the comparison.
      const QImage natural = ItemRow(*menu, item, own, own - 8);
      const QImage roomy = ItemRow(*menu, item, own + 200, own - 8);
      EXPECT_TRUE(natural == roomy) << item->text().toStdString();
    }
  }
}
