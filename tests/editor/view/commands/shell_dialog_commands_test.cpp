// The commands whose dialogs the shell installs act on what the dialogs give: the control code is
// typed, a type is opened in its settings or becomes the document's, the properties get the
// document. (The shell's own tests run them with the real dialogs.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/foundation/beep_capture.h"
#include "editor/view/commands/shell_dialog_port.h"
#include "editor/view/pane/view_fixture.h"

namespace {

// The command ids run in these tests; each one reaches its dialog only through the runner
// installed by SetShellDialogRunners.
constexpr int kCtrlCodeDialog = 30792;
constexpr int kPropertyFile = 30190;
constexpr int kTypeList = 31110;

// Records the type index and page of each type-sheet request and answers false, as a cancelled
// sheet would; the common sheet answers false and records nothing.
class FakeSheets : public IDocSheets {
 public:
  bool RunCommonSheet(int) override { return false; }
  bool RunTypeSheet(int page, TypeSettings* type) override {
    opened.push_back(type->nIndex);
    pages.push_back(page);
    return false;
  }
  std::vector<int> opened;
  std::vector<int> pages;
};

class ShellDialogCommandTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    DocPorts ports = doc->Ports();
    ports.sheets = &sheets;
    doc->SetPorts(ports);
  }
  void TearDown() override {
    SetShellDialogRunners(previous);
    ViewFixture::TearDown();
  }
  void Run(int command) { view->RunCommand(command, true, 0, 0, 0, 0); }

  // Empty runners are installed as the fixture is built and the earlier ones are kept, so TearDown
  // can put them back for later tests.
  ShellDialogRunners previous = SetShellDialogRunners({});
  FakeSheets sheets;
  BeepCapture beeps;
};

TEST_F(ShellDialogCommandTest, TheControlCodeChosenIsTypedAndCancelTypesNothing) {
  SetText("ab");
  int answer = 0x1B;
  bool ok = true;
  ShellDialogRunners runners;
  // The fake dialog always writes the code and returns ok; with ok false the written code must
  // still not be typed.
  runners.ctrlCode = [&](HWND, int* code) {
    *code = answer;
    return ok;
  };
  SetShellDialogRunners(runners);
  Run(kCtrlCodeDialog);
  // The chosen Escape byte (0x1B) lands before "ab", at the caret's starting place.
  EXPECT_EQ(DocBytes(), "\x1b" "ab");
  ok = false;
  Run(kCtrlCodeDialog);
  EXPECT_EQ(DocBytes(), "\x1b" "ab");
  EXPECT_TRUE(beeps.beeps.empty());
}

TEST_F(ShellDialogCommandTest, TheTypeListOpensATypeOrAppliesIt) {
  SetText("x");
  doc->m_nSettingType = 3;
  int given = -1;
  int answer = 0;
  ShellDialogRunners runners;
  // The runner first sees the document's current type as the starting selection, then replies with
  // the chosen index, optionally with kTypeListApplyBit added.
  runners.typeList = [&](HWND, int* type) {
    given = *type;
    *type = answer;
    return true;
  };
  SetShellDialogRunners(runners);

  // A plain index opens that type's sheet at page 0 and leaves the document's type alone.
  answer = 5;
  Run(kTypeList);
  EXPECT_EQ(given, 3) << "the document's type starts selected";
  EXPECT_EQ(sheets.opened, std::vector<int>{5});
  EXPECT_EQ(sheets.pages, std::vector<int>{0});
  EXPECT_EQ(doc->m_nSettingType, 3);

  // With the apply bit the index becomes the document's fixed type, and that type's change counter
  // in the shared record grows.
  answer = 7 + kTypeListApplyBit;
  const int counter = record->TypeList[7].nChangeCounter;
  Run(kTypeList);
  EXPECT_EQ(doc->m_nSettingType, 7);
  EXPECT_TRUE(doc->m_bTypeFixed);
  EXPECT_GT(record->TypeList[7].nChangeCounter, counter);
  EXPECT_EQ(sheets.opened.size(), 1u);

  answer = kTypeListApplyBit + 20;
  Run(kTypeList);
  EXPECT_EQ(doc->m_nSettingType, 7) << "a type out of range changes nothing";
}

TEST_F(ShellDialogCommandTest, ThePropertiesGetTheDocument) {
  const CEditDoc* shown = nullptr;
  ShellDialogRunners runners;
  // Keeps the address of the document the runner is handed, for comparison with the fixture's.
  runners.fileProperties = [&](HWND, CEditDoc& d) { shown = &d; };
  SetShellDialogRunners(runners);
  Run(kPropertyFile);
  EXPECT_EQ(shown, doc.get());
  EXPECT_TRUE(beeps.beeps.empty());
}

}  // namespace
