// The print settings dialog driven through the dialog API offscreen: numbers pulled into their
// limits by the timer's tick, the spin buttons, Cancel after edits and a rename, switching settings,
// the figures of the default page, and font faces found by prefix or kept when not listed.
#include "editor/shell/print/print_setting_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "editor/foundation/settings/share_data.h"
#include "platform/dialog/dialog_test.h"
#include "platform/dialog/font_dialog.h"
#include "platform/window/gui_app.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"

namespace {

using platform::dialog_test::Query;

// Each test works on its own array of default settings and on a selected-slot index that starts at
// 0. The dialog reads both, and the tests show that OK writes them back while Cancel leaves them
// unchanged.
class PrintSettingDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    auto record = std::make_unique<SharedSettings>();
    CShareData::SetDefaultPrintSettings(*record);
    // The defaults are copied out of the heap record, so only the array passed to DoModal is
    // checked afterwards.
    std::copy(std::begin(record->PrintSettingList), std::end(record->PrintSettingList), settings.begin());
  }
  // Runs the dialog with the actions; its result.
  INT_PTR Run(const std::function<void(HWND)>& actions) {
    // The hook runs the actions once the dialog is shown, while DoModal is still running. Every
    // test's actions end with a click on OK or Cancel.
    const auto previous = platform::dialog_test::SetShownHook([&](HWND dialog) { actions(dialog); });
    CPrintSettingDialog dialog;
    const INT_PTR result = dialog.DoModal(nullptr, nullptr, &index, settings.data());
    // The previous hook is put back so that later tests or dialogs are not driven by these
    // actions.
    platform::dialog_test::SetShownHook(previous);
    return result;
  }
  // Sending the timer message directly applies the dialog's limits and recomputes its figures at
  // once, instead of waiting for a real tick.
  static void Tick(HWND dialog) { platform::SendMessage(dialog, WM_TIMER, kPrintSettingTimer, 0); }
  static std::string Text(HWND dialog, int id) {
    const auto state = Query(dialog, id);
    return state ? state->text : "";
  }
  // The field is emptied first so that the typed text becomes its whole content.
  static void Retype(HWND dialog, int id, const char* text) {
    platform::SetDlgItemText(dialog, id, "");
    platform::dialog_test::Type(dialog, id, text);
  }

  // Holds the slot selected on entry and, after OK, the slot selected on leaving.
  int index = 0;
  std::array<PrintSettings, kPrintSettingSlots> settings{};
};

TEST_F(PrintSettingDialogTest, NumbersArePulledIntoTheirLimitsByTheTick) {
  struct Case {
    const char* name;
    int id;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"width 3", 1259, "3", "7"},       {"width 150", 1259, "150", "100"}, {"columns 0", 1260, "0", "1"},
      {"columns 5", 1260, "5", "4"},     {"gap 30", 1113, "30", "30"},      {"gap 31", 1113, "31", "30"},
      {"gap 0", 1113, "0", "0"},         {"spacing 200", 1037, "200", "150"}, {"top 51", 1109, "51", "50"},
      {"not a number", 1111, "x", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown;
    Run([&](HWND d) {
      Retype(d, c.id, c.typed);
      Tick(d);
      shown = Text(d, c.id);
      platform::dialog_test::Click(d, IDCANCEL);
    });
    // Values out of range are pulled to the nearest limit. A value that is not a number shows as
    // 0, and the gap's upper limit of 30 is kept as typed.
    EXPECT_EQ(shown, c.shown);
  }
  // OK stores the limited width, and the height twice it.
  Run([&](HWND d) {
    Retype(d, 1259, "3");
    platform::dialog_test::Click(d, IDOK);
  });
  // No tick ran before OK, so OK applies the width's lower limit itself.
  EXPECT_EQ(settings[0].nFontWidth, 7);
  EXPECT_EQ(settings[0].nFontHeight, 14);
}

TEST_F(PrintSettingDialogTest, SpinButtonsStepWithinTheLimits) {
  Run([&](HWND d) {
    platform::dialog_test::Spin(d, 1038, true);  // spacing 30 -> 40
    platform::dialog_test::Spin(d, 1241, false);  // width 12 -> 11
    // Six steps up from 1 stop at the upper limit of 4.
    for (int i = 0; i < 6; ++i) platform::dialog_test::Spin(d, 1242, true);  // columns up to 4
    platform::dialog_test::Click(d, IDOK);
  });
  EXPECT_EQ(settings[0].nLineSpacing, 40);
  EXPECT_EQ(settings[0].nFontWidth, 11);
  // The height follows the width at twice its value.
  EXPECT_EQ(settings[0].nFontHeight, 22);
  EXPECT_EQ(settings[0].nColumns, 4);
}

TEST_F(PrintSettingDialogTest, CancelAfterEditsAndARenameChangesNothing) {
  const auto before = settings;
  // Replaces the rename prompt and checks the caption, the prompt, the 32-byte limit and the
  // current name. It then answers 1 with a new name.
  const auto previous = SetSettingNameInput([](HINSTANCE, HWND, const char* caption, const char* prompt, int maxBytes,
                                               std::string& text) {
    EXPECT_STREQ(caption, "設定名の変更"_sj);
    EXPECT_STREQ(prompt, "設定の名称を入力してください。"_sj);
    EXPECT_EQ(maxBytes, 32);
    EXPECT_EQ(text, std::string("印刷設定 1"_sj));
    text = "新しい名前"_sj;
    return 1;
  });
  std::string listed;
  Run([&](HWND d) {
    Retype(d, 1259, "20");
    platform::dialog_test::Click(d, 1263);
    // The rename shows at once as the list's first entry.
    listed = Query(d, 1119)->items[0];
    platform::dialog_test::Select(d, 1119, 1);
    Retype(d, 1109, "5");
    platform::dialog_test::Click(d, IDCANCEL);
  });
  SetSettingNameInput(previous);
  EXPECT_EQ(listed, std::string("新しい名前"_sj));
  EXPECT_EQ(index, 0);
  // The rename, the width typed into slot 0 and the margin typed into slot 1 are all discarded.
  // The whole array compares equal byte for byte, and the index stays 0.
  EXPECT_EQ(std::memcmp(before.data(), settings.data(), sizeof(PrintSettings) * kPrintSettingSlots), 0);
}

TEST_F(PrintSettingDialogTest, SwitchingKeepsTheEditsOfTheSettingLeft) {
  const INT_PTR result = Run([&](HWND d) {
    Retype(d, 1260, "2");
    platform::dialog_test::Select(d, 1119, 1);
    // Slot 1 shows its own column count, while slot 0's typed 2 is kept and saved by OK.
    EXPECT_EQ(Text(d, 1260), "1");
    Retype(d, 1110, "15");
    platform::dialog_test::Click(d, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(settings[0].nColumns, 2);
  EXPECT_EQ(settings[1].nColumns, 1);
  // Margins are typed in millimetres and stored in tenths, so 15 is stored as 150.
  EXPECT_EQ(settings[1].nMarginBottom, 150);
}

TEST_F(PrintSettingDialogTest, TheDefaultPageShows150And82) {
  Run([&](HWND d) {
    // A tick runs first so that the figure fields hold values computed from the page.
    Tick(d);
    EXPECT_EQ(Text(d, 1283), "150");
    EXPECT_EQ(Text(d, 1284), "82");
    platform::dialog_test::Click(d, IDCANCEL);
  });
}

TEST_F(PrintSettingDialogTest, FacesAreFoundByPrefixAndKeptWhenNotListed) {
  const std::vector<std::string> faces = platform::FontFaceNames(true);
  ASSERT_NE(std::find(faces.begin(), faces.end(), std::string("ＭＳ 明朝"_sj)), faces.end());
  // No proportional face is offered.
  EXPECT_EQ(std::find(faces.begin(), faces.end(), std::string("ＭＳ Ｐ明朝"_sj)), faces.end());
  // "IPA" is only a prefix of a face name, and "NoSuchFace" is not in the list.
  std::snprintf(settings[0].szFF, sizeof settings[0].szFF, "%s", "IPA");
  std::snprintf(settings[0].szFFZ, sizeof settings[0].szFFZ, "%s", "NoSuchFace");
  std::snprintf(settings[1].szFF, sizeof settings[1].szFF, "%s", "ＭＳ 明朝"_sj);
  Run([&](HWND d) {
    const auto half = Query(d, 1244);
    ASSERT_TRUE(half);
    ASSERT_GE(half->selection, 0);
    EXPECT_EQ(half->items[size_t(half->selection)].rfind("IPA", 0), 0u);
    // The first entry that starts with it.
    for (int i = 0; i < half->selection; ++i) EXPECT_NE(half->items[size_t(i)].rfind("IPA", 0), 0u);
    // A face that is not listed leaves that box with nothing selected.
    EXPECT_EQ(Query(d, 1245)->selection, -1);
    platform::dialog_test::Select(d, 1119, 1);
    const auto again = Query(d, 1244);
    EXPECT_EQ(again->items[size_t(again->selection)], std::string("ＭＳ 明朝"_sj));
    platform::dialog_test::Click(d, IDOK);
  });
  // OK keeps an unlisted face as it was stored, but replaces the prefix with the full name of the
  // face that was selected.
  EXPECT_STREQ(settings[0].szFFZ, "NoSuchFace");
  EXPECT_EQ(std::string(settings[0].szFF).rfind("IPA", 0), 0u);
}

}  // namespace
