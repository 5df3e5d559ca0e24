// The factory and a document's macro slots: engines chosen by extension, slots loaded when they
// first run (again on every run when they reload), the temporary slot's key macro, and the running
// slot that nothing may replace while its engine runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/beep_capture.h"
#include "editor/foundation/document/fake_ports.h"
#include "editor/view/macros/counting_engine.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "editor/view/macros/macro_manager_factory.h"
#include "editor/view/macros/macro_slot_mgr.h"
#include "editor/view/pane/view_fixture.h"
#include "scoped_temp_dir.h"

namespace {

std::vector<std::string> g_asked;  // the extensions the factory's creators were asked, in order

// Declines every extension, so the factory must go on to the next creator.
std::unique_ptr<CMacroManagerBase> First(std::string_view extension) {
  g_asked.push_back("first:" + std::string(extension));
  return nullptr;
}
std::unique_ptr<CMacroManagerBase> Second(std::string_view extension) {
  g_asked.push_back("second:" + std::string(extension));
  // Accepts only the lower-cased form, so a match shows the factory lowered the letters.
  return extension == "x\x83\x41y" ? std::make_unique<CKeyMacroMgr>() : nullptr;
}

TEST(MacroManagerFactoryTest, CreatorsAreAskedInOrderWithTheExtensionLowerCased) {
  CMacroManagerFactory factory;
  // A null creator is refused and not registered.
  EXPECT_FALSE(factory.RegisterCreator(nullptr));
  EXPECT_TRUE(factory.RegisterCreator(&First));
  EXPECT_TRUE(factory.RegisterCreator(&Second));
  g_asked.clear();
  // The trail byte of ア (0x83 0x41) looks like "A" and stays as it is.
  EXPECT_NE(factory.Create("X\x83\x41Y"), nullptr);
  // Creators are asked in the order they were registered; the first declined, so both were asked.
  EXPECT_EQ(g_asked, (std::vector<std::string>{"first:x\x83\x41y", "second:x\x83\x41y"}));
  g_asked.clear();
  // A null extension reaches every creator as an empty one, and none accepts it.
  EXPECT_EQ(factory.Create(nullptr), nullptr);
  EXPECT_EQ(g_asked, (std::vector<std::string>{"first:", "second:"}));
}

TEST(MacroManagerFactoryTest, TheProcessFactoryMakesKeyMacrosForMac) {
  RegisterMacroEngines();
  // Called twice. The lookups below still give a key macro for .mac in any letter case, and
  // nothing for other or empty extensions.
  RegisterMacroEngines();  // once per process, however many documents
  EXPECT_NE(dynamic_cast<CKeyMacroMgr*>(CMacroManagerFactory::GetInstance().Create("MaC").get()), nullptr);
  EXPECT_EQ(CMacroManagerFactory::GetInstance().Create("ppa"), nullptr);
  EXPECT_EQ(CMacroManagerFactory::GetInstance().Create(""), nullptr);
}

class MacroSlotTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    CountingEngine::Reset();
    // The macro folder ends in a slash so a slot's file name joins straight onto it.
    std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s/", dir.path().c_str());
  }
  void SetSlotFile(int slot, const char* file, bool reload = false) {
    std::snprintf(record->MacroSlots[slot].File, sizeof record->MacroSlots[slot].File, "%s", file);
    // Reload 1 makes every run load the file again.
    record->MacroSlots[slot].ReloadWhenExecute = reload ? 1 : 0;
  }
  CMacroSlotMgr& slots() { return DocMacroSlots(*doc); }

  ScopedTempDir dir;
  BeepCapture beeps;
};

TEST_F(MacroSlotTest, TheDocumentOwnsOneSlotManagerThatIsItsMacrosPort) {
  CMacroSlotMgr& first = slots();
  // Repeated lookups give the same manager, which is also the document's macros and its macros
  // port.
  EXPECT_EQ(&slots(), &first);
  EXPECT_EQ(doc->MacroSlots(), &first);
  EXPECT_EQ(doc->Ports().macros, &first);
  DocPorts ports;  // ports set later without macros keep the slots
  ports.panes[0] = view.get();
  doc->SetPorts(ports);
  EXPECT_EQ(doc->Ports().macros, &first);
  // At rest no slot runs.
  EXPECT_EQ(first.RunningMacro(), IDocMacros::kNone);
}

TEST_F(MacroSlotTest, TheExtensionChoosesTheEngine) {
  dir.Write("X.MAC", "//\r\n");
  // The dot is only in the folder name, so the file itself has no extension.
  dir.Write("dir.old/file", "S_Up();\r\n");
  dir.Write("a.cnt", "");
  EXPECT_TRUE(slots().LoadSlot(0, nullptr, dir.File("X.MAC").c_str()));
  EXPECT_NE(dynamic_cast<CKeyMacroMgr*>(slots().SlotAt(0)), nullptr) << "extensions are lower-cased";
  EXPECT_FALSE(slots().LoadSlot(1, nullptr, dir.File("dir.old/file").c_str()));
  EXPECT_EQ(slots().SlotAt(1), nullptr);
  EXPECT_EQ(CountingEngine::log().engines, 0) << "the folder's dot gives no extension";
  EXPECT_TRUE(slots().LoadSlot(2, nullptr, dir.File("a.cnt").c_str()));
  EXPECT_NE(dynamic_cast<CountingEngine*>(slots().SlotAt(2)), nullptr);
  // Indexes outside the slots give null, and loading there fails.
  EXPECT_EQ(slots().SlotAt(50), nullptr);
  EXPECT_EQ(slots().SlotAt(-2), nullptr);
  EXPECT_FALSE(slots().LoadSlot(50, nullptr, dir.File("a.cnt").c_str()));

  // A file that does not load leaves the slot empty.
  CountingEngine::log().failLoad = true;
  // A failed reload also drops the engine that slot 2 held.
  EXPECT_FALSE(slots().LoadSlot(2, nullptr, dir.File("a.cnt").c_str()));
  EXPECT_EQ(slots().SlotAt(2), nullptr);
}

TEST_F(MacroSlotTest, SlotsLoadAtTheirFirstRunAndReloadWhenMarked) {
  SetSlotFile(3, "kept.cnt");
  SetSlotFile(4, "fresh.cnt", true);
  CountingEngine::Log& log = CountingEngine::log();
  // Nothing loads until a slot first runs.
  EXPECT_EQ(log.loads, 0);
  EXPECT_TRUE(slots().ExecuteSlot(3, nullptr, view.get()));
  EXPECT_TRUE(slots().ExecuteSlot(3, nullptr, view.get()));
  // Slot 3 kept its engine: one load for two runs, from the folder joined with its file.
  EXPECT_EQ(log.loads, 1);
  EXPECT_EQ(log.runs, 2);
  EXPECT_EQ(log.paths, std::vector<std::string>{dir.File("kept.cnt")});
  EXPECT_TRUE(slots().ExecuteSlot(4, nullptr, view.get()));
  EXPECT_TRUE(slots().ExecuteSlot(4, nullptr, view.get()));
  // Slot 4 reloads on each run, adding two loads to the one before.
  EXPECT_EQ(log.loads, 3);
  EXPECT_EQ(log.runs, 4);
  EXPECT_EQ(slots().RunningMacro(), IDocMacros::kNone);

  EXPECT_FALSE(slots().ExecuteSlot(5, nullptr, view.get())) << "a slot without a file";
  EXPECT_FALSE(slots().ExecuteSlot(-1, nullptr, view.get())) << "the empty temporary slot";
  EXPECT_FALSE(slots().ExecuteSlot(50, nullptr, view.get()));
  log.failLoad = true;
  // Once cleared, slot 3 must load again, and with loads failing the run fails without running.
  slots().ClearSlot(3);
  EXPECT_FALSE(slots().ExecuteSlot(3, nullptr, view.get()));
  EXPECT_EQ(log.runs, 4);
}

TEST_F(MacroSlotTest, TheRunningSlotIsNeitherRunAgainNorReplaced) {
  SetSlotFile(3, "outer.cnt");
  SetSlotFile(4, "other.cnt");
  CountingEngine::Log& log = CountingEngine::log();
  struct Seen {
    int running = 0;
    bool again = true, other = true, loaded = true;
    CMacroManagerBase* engineAfter = nullptr;
  } seen;
  CMacroManagerBase* engine = nullptr;
  // Called from inside slot 3's run, so every attempt made here happens while slot 3 runs.
  log.onExecute = [&](CEditView* pane) {
    // Any inner run that did succeed would call this again; the guard keeps the checks to the
    // outer run.
    if (log.runs > 1) return;  // only the outer run asks
    CMacroSlotMgr& s = DocMacroSlots(*pane->m_pcEditDoc);
    seen.running = s.RunningMacro();
    engine = s.SlotAt(3);
    seen.again = s.ExecuteSlot(3, nullptr, pane);
    seen.other = s.ExecuteSlot(4, nullptr, pane);
    seen.loaded = s.LoadSlot(3, nullptr, "/elsewhere/new.cnt");
    // Clearing the running slot must leave its engine in place.
    s.ClearSlot(3);
    // 31600 plus the slot number is a menu's way to run slot 4.
    pane->RunCommand(31600 + 4, true, 0, 0, 0, 0);  // the slot's command, as a menu gives it
    seen.engineAfter = s.SlotAt(3);
  };
  EXPECT_TRUE(slots().ExecuteSlot(3, nullptr, view.get()));
  EXPECT_EQ(seen.running, 3);
  EXPECT_FALSE(seen.again);
  EXPECT_FALSE(seen.other);
  EXPECT_FALSE(seen.loaded);
  EXPECT_EQ(seen.engineAfter, engine) << "the engine on the stack stays in its slot";
  // Only the outer run ran, and only its load happened.
  EXPECT_EQ(log.runs, 1);
  EXPECT_EQ(log.loads, 1);
  // Five beeps, as many as the refused attempts made inside the run.
  EXPECT_EQ(beeps.beeps.size(), 5u);
  EXPECT_EQ(slots().RunningMacro(), IDocMacros::kNone);
  EXPECT_TRUE(slots().ExecuteSlot(4, nullptr, view.get())) << "afterwards every slot runs again";
}

TEST_F(MacroSlotTest, TheTemporarySlotRecordsIntoAKeyMacroAndSavesIt) {
  dir.Write("a.cnt", "");
  // Slot -1, the temporary one, starts with a counting engine.
  ASSERT_TRUE(slots().LoadSlot(-1, nullptr, dir.File("a.cnt").c_str()));
  EXPECT_FALSE(slots().HasKeyMacro());
  EXPECT_FALSE(slots().SaveKeyMacro(-1, nullptr, dir.File("out.mac").c_str())) << "another engine is not saved";
  // Recording names slot 3, which is not the temporary slot; the call answers 1 and slot -1 keeps
  // its engine.
  EXPECT_EQ(slots().RecordCommand(3, 30311, 0, view.get()), 1);
  EXPECT_NE(dynamic_cast<CountingEngine*>(slots().SlotAt(-1)), nullptr) << "only slot -1 records";
  slots().RecordCommand(-1, 30311, 0, view.get());
  slots().RecordCommand(-1, 30312, 0, view.get());
  // Recording into -1 replaced the counting engine with a key macro holding both commands.
  auto* keys = dynamic_cast<CKeyMacroMgr*>(slots().SlotAt(-1));
  ASSERT_NE(keys, nullptr) << "the other engine gave way to a key macro";
  ASSERT_EQ(keys->Commands().size(), 2u);
  EXPECT_EQ(keys->Commands()[1].nFuncID, 30312);
  EXPECT_TRUE(slots().HasKeyMacro());
  EXPECT_TRUE(slots().HasTemporaryKeyMacro());
  // Slot 0 holds no key macro, so there is nothing to save.
  EXPECT_FALSE(slots().SaveKeyMacro(0, nullptr, dir.File("out.mac").c_str()));

  slots().ClearSlot(-1);
  EXPECT_EQ(slots().SlotAt(-1), nullptr);
  // Saving an empty temporary slot counts as done, though no file is written.
  EXPECT_TRUE(slots().SaveKeyMacro(-1, nullptr, dir.File("empty.mac").c_str()));
  EXPECT_FALSE(dir.Exists("empty.mac")) << "an empty slot writes nothing";
}

TEST_F(MacroSlotTest, RecordingIntoThePlayingTemporarySlotIsRefused) {
  dir.Write("t.cnt", "");
  ASSERT_TRUE(slots().LoadSlot(-1, nullptr, dir.File("t.cnt").c_str()));
  // Kept so the check after the run can show that the engine that played is still in the slot.
  CMacroManagerBase* playing = slots().SlotAt(-1);
  CountingEngine::log().onExecute = [&](CEditView* pane) {
    // Records into the temporary slot while it is the one playing.
    DocMacroSlots(*pane->m_pcEditDoc).RecordCommand(-1, 30311, 0, pane);
  };
  EXPECT_TRUE(slots().ExecuteSlot(-1, nullptr, view.get()));
  EXPECT_EQ(slots().SlotAt(-1), playing);
  // The refused recording beeps once.
  EXPECT_EQ(beeps.beeps.size(), 1u);
}

}  // namespace
