// PPA programs: without their library (the normal case here) no engine exists and a ".ppa" slot
// fails to load; a stand-in library with the 35 entry points is bound in order and runs the source.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/settings/dll_loader.h"
#include "editor/shell/macros/ppa_callbacks.h"
#include "editor/shell/macros/ppa_dll.h"
#include "editor/shell/macros/ppa_macro_mgr.h"
#include "editor/view/macros/macro_manager_factory.h"
#include "editor/view/macros/macro_slot_mgr.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/system/dynlib.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

#ifndef VREL_TEST_PPA_PLUGIN
#error "the test needs the stand-in PPA library"
#endif

namespace {

// std::getline keeps a last line that has no newline and adds no empty entry after a trailing
// newline.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PpaMacroTest : public ViewFixture {
 protected:
  void TearDown() override {
    // The library is unloaded and the name mapping dropped, so each test loads from the path it
    // sets itself.
    GetPpaDll().Unload(true);
    CDllLoader::SetModuleFile("PPA.DLL", nullptr);
    ViewFixture::TearDown();
  }
  // Points the library's name at the stand-in and opens it beside the loader, to read its log.
  void UseStandIn(const char* path) {
    // The loader then resolves "PPA.DLL" to this path.
    CDllLoader::SetModuleFile("PPA.DLL", path);
    // The test opens its own handle to call the logging exports. The log read through it is the
    // one the loader's calls write to.
    standIn = platform::DynLib::Open(path, platform::PathMode::kExact);
    ASSERT_NE(standIn, nullptr);
    // The log is cleared first, so calls from an earlier load do not appear in this test's log.
    reinterpret_cast<void (*)()>(standIn->Symbol("TestPpaClearLog"))();
  }
  std::string RawLog() const { return reinterpret_cast<const char* (*)()>(standIn->Symbol("TestPpaLog"))(); }
  std::vector<std::string> Log() const { return Lines(RawLog()); }

  ScopedTempDir dir;
  MessageBoxCapture boxes;
  std::unique_ptr<platform::DynLib> standIn;
};

TEST_F(PpaMacroTest, WithoutTheLibraryThereIsNoPpaEngineAndAPpaSlotFails) {
  // With no library behind the name, Load gives -2 and PpaMacroEngine returns null instead of a
  // creator.
  EXPECT_EQ(GetPpaDll().Load(), -2) << "PPA.DLL stands for nothing here";
  EXPECT_EQ(PpaMacroEngine(), nullptr);
  InstallMacroEngine(MacroEngineKind::kPpa, &PpaMacroEngine);
  RegisterMacroEngines();
  // The engine function is installed but there is no library, so the factory creates nothing for
  // "ppa".
  EXPECT_EQ(CMacroManagerFactory::GetInstance().Create("ppa"), nullptr);

  dir.Write("prog.ppa", "proc 30606 abc\r\n");
  // The folder ends in a slash so that the slot's bare file name joins onto it as the file written
  // above.
  std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s/", dir.path().c_str());
  std::snprintf(record->MacroSlots[0].File, sizeof record->MacroSlots[0].File, "prog.ppa");
  CMacroSlotMgr& slots = DocMacroSlots(*doc);
  // Loading and executing both fail, the slot stays empty, the document is untouched, and no
  // message box appears.
  EXPECT_FALSE(slots.LoadSlot(1, nullptr, dir.File("prog.ppa").c_str()));
  EXPECT_FALSE(slots.ExecuteSlot(0, nullptr, view.get()));
  EXPECT_EQ(slots.SlotAt(0), nullptr);
  EXPECT_EQ(DocBytes(), "");
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(PpaMacroTest, TheLibraryIsGivenCallbacksDefineObjectAndDeclarationsInOrder) {
  UseStandIn(VREL_TEST_PPA_PLUGIN);
  ASSERT_EQ(GetPpaDll().Load(), 0);
  const std::vector<std::string> log = Log();
  const std::vector<std::string> head = {
      "SetIntFunc", "SetStrFunc", "SetProc", "SetErrProc", "SetStrObj", "SetFinishProc",
      "SetDefine:tovara-editor", "AddStrObj:UserErrorMes,,0,2"};
  // The log holds 8 setup calls, then 16 function declarations and 236 command declarations, with
  // one SetDefProc line each.
  ASSERT_EQ(log.size(), head.size() + 16 + 236) << "every function and command declared, nothing else called";
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 8), head);
  // Index 8 holds the first declaration. Functions come first, so the commands start at 8 + 16.
  EXPECT_EQ(log[8], "SetDefProc:function S_GetFilename: string; index 40001;") << "functions first";
  EXPECT_EQ(log[8 + 3], "SetDefProc:function S_GetLineStr(i0: Integer): string; index 40004;");
  EXPECT_EQ(log[8 + 16], "SetDefProc:procedure S_FileNew; index 30101;") << "then commands";
  EXPECT_EQ(PpaMacroEngine(), &CreatePpaMacroManager) << "a loaded library gives the creator";
  // Only "ppa" yields a manager; "mac" gives null even with the library loaded.
  EXPECT_EQ(CreatePpaMacroManager("mac"), nullptr);
}

TEST_F(PpaMacroTest, AProgramRunsItsSourceThroughTheLibraryOnThePane) {
  UseStandIn(VREL_TEST_PPA_PLUGIN);
  ASSERT_EQ(GetPpaDll().Load(), 0);
  // The log is cleared again after Load, so it holds only this run's lines.
  reinterpret_cast<void (*)()>(standIn->Symbol("TestPpaClearLog"))();
  dir.Write("prog.ppa", "proc 30606 abc\r\nstr 40004 1\r\nset mine\r\nerr 40005 x\r\nerr 0 again\r\n");
  std::unique_ptr<CMacroManagerBase> engine = CreatePpaMacroManager("ppa");
  ASSERT_NE(engine, nullptr);
  // A missing file fails to load and leaves the engine not ready.
  EXPECT_FALSE(engine->LoadFile(nullptr, dir.File("missing.ppa").c_str()));
  EXPECT_FALSE(engine->IsReady());
  ASSERT_TRUE(engine->LoadFile(nullptr, dir.File("prog.ppa").c_str()));
  const std::string source = "proc 30606 abc\nstr 40004 1\nset mine\nerr 40005 x\nerr 0 again\n";
  // CRLF line ends are read as LF, which is the form SetSource and Execute receive.
  EXPECT_EQ(static_cast<CPpaMacroManager&>(*engine).Source(), source) << "read as text";

  engine->Execute(view.get());
  EXPECT_EQ(DocBytes(), "abc");
  // Only the str line adds a log entry: its result is the inserted "abc" with error 0. The proc,
  // set and err lines log nothing themselves.
  EXPECT_EQ(RawLog(), "SetSource:" + source + "\nExecute:" + source + "\nstr:abc,0\n");
  // Two err lines run but only the first shows a box. Its text is the 40005 message followed by
  // the UserErrorMes that the set line stored.
  ASSERT_EQ(boxes.requests.size(), 1u) << "one error box per run";
  EXPECT_EQ(boxes.requests[0].text,
            "関数の実行エラー\nfunction S_GetLineStr(i0: Integer): string; index 40004;\nmine"_sj);
  EXPECT_EQ(GetPpaRunState().pane, nullptr) << "the finish ended the run";
}

TEST_F(PpaMacroTest, ALibraryLackingAnEntryPointDoesNotLoad) {
  // This build of the test library lacks SetFinishProc.
  UseStandIn(VREL_TEST_PPA_WITHOUT_FINISH);
  EXPECT_NE(GetPpaDll().Load(), 0);
  EXPECT_FALSE(GetPpaDll().IsAvailable());
  EXPECT_EQ(PpaMacroEngine(), nullptr);
  // Binding fails before any callback is handed over, so not even SetIntFunc appears in the log.
  EXPECT_TRUE(Log().empty()) << "nothing is handed to a library that is not whole";
}

}  // namespace
