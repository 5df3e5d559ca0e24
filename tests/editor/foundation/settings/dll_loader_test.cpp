/*
 * Checks the shared-library loader. TestLoader supplies a library name, binds one entry point
 * through BindEntryPoints and returns a chosen deinit result, so the tests can follow Load, Unload
 * and IsAvailable and ask the dynamic linker whether the file is still mapped. Module names
 * resolve only through CDllLoader::SetModuleFile, so each test maps a name to a path and clears it
 * afterwards. Later tests drive the regexp wrapper with a missing or incomplete library, and the
 * help opener both without the control, where it falls back to the desktop URL opener and message
 * boxes, and with it.
 */
#include "editor/foundation/settings/dll_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "editor/foundation/settings/html_help_dll.h"
#include "editor/foundation/settings/regexp_dll.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/gui_app.h"
#include "scoped_temp_dir.h"
#include "url_opener_capture.h"

namespace {

// A library known to the test alone: the help stand-in, whose load the system can be asked about.
constexpr const char* kTestModule = "TESTLIB.DLL";

// RTLD_NOLOAD makes dlopen return a handle only when the file is already mapped, and never loads
// it. The reference this call takes is dropped at once, so the check itself keeps nothing alive.
bool IsLoadedInProcess(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

// Public fields steer the hooks. initCalls counts InitDll runs, entry receives the bound HtmlHelpA
// address, deinitResult is what DeinitDll reports, and name is what GetDllName returns, where null
// or an unmapped name makes Load fail.
class TestLoader : public CDllLoader {
 public:
  int deinitResult = 0;
  const char* name = kTestModule;
  int initCalls = 0;
  void* entry = nullptr;

 protected:
  int InitDll() override {
    ++initCalls;
    // The {nullptr, nullptr} pair closes the table. A failed bind makes InitDll return 5.
    const ImportEntry table[] = {{&entry, "HtmlHelpA"}, {nullptr, nullptr}};
    return BindEntryPoints(table) ? 0 : 5;
  }
  int DeinitDll() override { return deinitResult; }
  const char* GetDllName(const char*) override { return name; }
};

class DllLoaderTest : public ::testing::Test {
 protected:
  // The mapping must exist before any Load in the test body, and TearDown removes it so later
  // tests cannot resolve the name.
  void SetUp() override { CDllLoader::SetModuleFile(kTestModule, VREL_TEST_HTML_HELP_PLUGIN); }
  void TearDown() override { CDllLoader::SetModuleFile(kTestModule, nullptr); }
};

TEST_F(DllLoaderTest, LoadsOnceAndKeepsTheLibraryWhileItIsBusy) {
  ASSERT_FALSE(IsLoadedInProcess(VREL_TEST_HTML_HELP_PLUGIN));
  {
    TestLoader loader;
    EXPECT_FALSE(loader.IsAvailable());
    // Unloading something never loaded returns 0.
    EXPECT_EQ(loader.Unload(false), 0);
    ASSERT_EQ(loader.Load(), 0);
    // A second Load returns 0 without running InitDll again, as initCalls staying at 1 shows.
    EXPECT_EQ(loader.Load(), 0);
    EXPECT_EQ(loader.initCalls, 1);
    EXPECT_TRUE(loader.IsAvailable());
    EXPECT_NE(loader.entry, nullptr);
    // A non-forced Unload whose DeinitDll returns non-zero passes that code back and keeps the
    // library loaded and usable.
    loader.deinitResult = 3;
    EXPECT_EQ(loader.Unload(false), 3);
    EXPECT_TRUE(loader.IsAvailable());
    EXPECT_TRUE(IsLoadedInProcess(VREL_TEST_HTML_HELP_PLUGIN));
  }
  // The destructor releases it, busy or not.
  EXPECT_FALSE(IsLoadedInProcess(VREL_TEST_HTML_HELP_PLUGIN));
  TestLoader forced;
  ASSERT_EQ(forced.Load(), 0);
  forced.deinitResult = 3;
  // A forced Unload still reports the deinit code 3 but releases the library regardless.
  EXPECT_EQ(forced.Unload(true), 3);
  EXPECT_FALSE(forced.IsAvailable());
}

TEST_F(DllLoaderTest, FailuresLeaveNothingLoaded) {
  TestLoader unnamed;
  unnamed.name = nullptr;
  // Load gives -1 when GetDllName returns null, and -2 when the name has no mapping or the mapped
  // file cannot be opened.
  EXPECT_EQ(unnamed.Load(), -1);
  TestLoader unknown;
  unknown.name = "NOWHERE.DLL";
  EXPECT_EQ(unknown.Load(), -2);
  TestLoader ppa;
  ppa.name = "PPA.DLL";
  EXPECT_EQ(ppa.Load(), -2);  // nothing stands for it here
  CDllLoader::SetModuleFile(kTestModule, "/nonexistent/folder/lib.so");
  TestLoader missing;
  EXPECT_EQ(missing.Load(), -2);
  EXPECT_FALSE(missing.IsAvailable());
}

TEST(CRegexpDll, AMissingLibraryMakesEveryOperationFalse) {
  CDllLoader::SetModuleFile("BREGEXP.DLL", "/nonexistent/folder/tovara_regexp.so");
  CRegexpDll regexp;
  EXPECT_EQ(regexp.Load(), -2);
  CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
  EXPECT_FALSE(regexp.IsAvailable());
  EXPECT_FALSE(regexp.Compile("abc", nullptr, 0));
  EXPECT_FALSE(regexp.Compile("abc", "x", 0));
  EXPECT_FALSE(regexp.Match("abc", 3, 0));
  EXPECT_FALSE(regexp.Replace("abc", 3, 0));
  // The pattern helpers that need no library still answer without it.
  EXPECT_EQ(regexp.CheckPatternAnchors("^abc$"), 5);
  EXPECT_EQ(regexp.GetPatternFlags(), CRegexpDll::kAnalysed);
  EXPECT_EQ(regexp.MakePattern("abc$", nullptr, 0),
            "m\xFF"
            "abc$\xFFkmi");
  EXPECT_EQ(regexp.GetResult(), nullptr);
}

TEST(CRegexpDll, ALibraryLackingARequiredEntryIsReleased) {
  CDllLoader::SetModuleFile("BREGEXP.DLL", VREL_TEST_REGEXP_WITHOUT_BSPLIT);
  CRegexpDll regexp;
  // Load returns 1 when an entry point is missing, and the library is not kept mapped.
  EXPECT_EQ(regexp.Load(), 1);
  CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
  EXPECT_FALSE(regexp.IsAvailable());
  EXPECT_FALSE(regexp.Compile("abc", nullptr, 0));
  EXPECT_FALSE(IsLoadedInProcess(VREL_TEST_REGEXP_WITHOUT_BSPLIT));
}

TEST(HtmlHelp, WithoutTheControlTheDesktopOpensTheFileAndSaysWhyWhenItCannot) {
  platform::EnsureGuiApp();
  ScopedTempDir folder;
  folder.Write("help.chm", "ITSF");
  const std::string file = folder.File("help.chm");
  HH_AKLINK link;
  link.pszKeywords = "printf";
  MessageBoxCapture boxes;
  {
    UrlOpenerCapture desktop;
    // Both requests are handed to the desktop opener, so no help window is returned.
    EXPECT_EQ(OpenHtmlHelp(nullptr, file.c_str(), HH_KEYWORD_LOOKUP, reinterpret_cast<uintptr_t>(&link), true),
              nullptr);
    EXPECT_EQ(OpenHtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0, true), nullptr);
    // A compiled help file has no address for a keyword: both open it at its start.
    EXPECT_EQ(desktop.urls, (std::vector<std::string>{"file://" + file, "file://" + file}));
    // Other commands need the control.
    EXPECT_EQ(OpenHtmlHelp(nullptr, file.c_str(), 1, 0, true), nullptr);
    EXPECT_EQ(desktop.urls.size(), 2u);
    EXPECT_TRUE(boxes.requests.empty());

    // A missing file is named, only when asked.
    EXPECT_EQ(OpenHtmlHelp(nullptr, "/nowhere/help.chm", HH_DISPLAY_TOPIC, 0, false), nullptr);
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_EQ(OpenHtmlHelp(nullptr, "/nowhere/help.chm", HH_DISPLAY_TOPIC, 0, true), nullptr);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].caption, std::string("情報"_sj));
    EXPECT_EQ(boxes.requests[0].text, std::string("ヘルプファイル /nowhere/help.chm が見つかりません。"_sj));
    EXPECT_EQ(boxes.requests[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(desktop.urls.size(), 2u);
  }
  {
    // Passing false makes the captured opener fail, so a second box names the file.
    UrlOpenerCapture nothingOpensIt(false);
    EXPECT_EQ(OpenHtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0, true), nullptr);
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[1].text, file + "\n\nこの種類のヘルプファイルを開くプログラムがありません。"_sj);
  }
  boxes.requests.clear();

  // A control that turns up later is used by the next request, and loaded once for two.
  CDllLoader::SetModuleFile("HHCTRL.OCX", VREL_TEST_HTML_HELP_PLUGIN);
  const HWND first = OpenHtmlHelp(nullptr, "help.chm", 1, 0, true);
  const HWND second = OpenHtmlHelp(nullptr, "help.chm", 2, 0, true);
  // Once the control is mapped, each request returns the window handle the plugin gives it. The
  // plugin's own counter then shows that one load served both requests.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first), 0x4001u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second), 0x4002u);
  EXPECT_TRUE(boxes.requests.empty());
  void* plugin = dlopen(VREL_TEST_HTML_HELP_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(plugin, nullptr);
  auto loads = reinterpret_cast<int (*)()>(dlsym(plugin, "TestHtmlHelpLoadCount"));
  ASSERT_NE(loads, nullptr);
  EXPECT_EQ(loads(), 1);
  dlclose(plugin);
  // Forcing the process-wide help loader out and clearing the mapping keeps the control from
  // reaching later tests.
  GetHtmlHelpDll().Unload(true);
  CDllLoader::SetModuleFile("HHCTRL.OCX", nullptr);
}

}  // namespace
