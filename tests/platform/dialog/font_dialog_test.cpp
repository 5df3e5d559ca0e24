/*
 * Tests of platform::ChooseFont, driven through a shown-hook. Run wraps the caller's LOGFONT in a
 * CHOOSEFONT and installs a hook that counts showings and hands the dialog to a test lambda. After
 * the modal call it copies iPointSize out. The tests check three things: which faces the list
 * offers compared with platform::IsFixedPitchLogFont, how the dialog starts from a LOGFONT and
 * writes a choice back, and that cancel or malformed arguments leave the LOGFONT untouched without
 * showing anything.
 */
#include "platform/dialog/font_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_test.h"
#include "platform/draw/font.h"
#include "platform/dialog/font_dialog_test.h"
#include "platform/text/sjis_literal.h"

namespace {

namespace dt = platform::dialog_test;
namespace fontTest = platform::font_dialog_test;

// Only the face name and height are set here. Tests set any other field they later compare.
LOGFONT Face(const char* face, LONG height) {
  LOGFONT lf;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfHeight = height;
  return lf;
}

bool Has(const std::vector<std::string>& faces, const std::string& face) {
  return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// Runs the chooser with a hook that acts on it and ends it.
class FontDialogTest : public testing::Test {
 protected:
  void TearDown() override { dt::SetShownHook({}); }

  // shown is reset on each call, so a test can require exactly one showing, or none for refusals.
  // The hook captures act by reference and is cleared in TearDown.
  BOOL Run(LOGFONT* lf, DWORD flags, const std::function<void(HWND)>& act) {
    shown = 0;
    dt::SetShownHook([&](HWND dialog) {
      ++shown;
      act(dialog);
    });
    CHOOSEFONT cf;
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = lf;
    cf.Flags = flags;
    const BOOL result = platform::ChooseFont(&cf);
    // iPointSize is in tenths of a point, so a 12-point choice reads back as 120.
    pointSize = cf.iPointSize;
    return result;
  }

  int shown = 0;
  int pointSize = 0;
};

// The first case uses the fixed-pitch flag and must offer only the non-P IPA faces. The second
// offers all four IPA faces. The DejaVu faces are absent in both cases.
TEST_F(FontDialogTest, TheFixedPitchListHoldsTheFacesOurFontModuleJudgesFixedAndNoProportionalOne) {
  const struct {
    const char* name;
    DWORD flags;
    std::vector<std::string> listed;
    std::vector<std::string> absent;
  } cases[] = {
      {"fixed only", CF_SCREENFONTS | CF_FIXEDPITCHONLY, {"IPAGothic", "IPAMincho"}, {"IPAPGothic", "IPAPMincho", "DejaVu Sans Mono"}},
      // A face the module would draw as another is never offered, fixed or not.
      {"every face", CF_SCREENFONTS, {"IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho"}, {"DejaVu Sans", "DejaVu Sans Mono"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> faces;
    LOGFONT lf = Face("ＭＳ ゴシック"_sj, -16);
    // Cancelling makes ChooseFont return FALSE; only the list captured inside the hook matters
    // here.
    EXPECT_FALSE(Run(&lf, c.flags, [&](HWND dialog) {
      EXPECT_EQ(dt::TemplateOf(dialog), "FontChooser");
      faces = fontTest::OfferedFaces(dialog);
      dt::Click(dialog, IDCANCEL);
    })) << c.name;
    EXPECT_EQ(shown, 1) << c.name;
    for (const std::string& face : c.listed) EXPECT_TRUE(Has(faces, face)) << c.name << ": " << face;
    for (const std::string& face : c.absent) EXPECT_FALSE(Has(faces, face)) << c.name << ": " << face;
    // With CF_FIXEDPITCHONLY, every offered face is checked again against the font module at 16
    // pixels, so the list and the module cannot disagree.
    if (c.flags & CF_FIXEDPITCHONLY) {
      for (const std::string& face : faces) {
        EXPECT_TRUE(platform::IsFixedPitchLogFont(Face(face.c_str(), -16))) << face << " is listed but proportional";
      }
    }
  }
}

TEST_F(FontDialogTest, ItStartsFromTheLogFontAndGivesTheChoiceBackWithThePitchOurModuleJudges) {
  LOGFONT lf = Face("ＭＳ 明朝"_sj, -16);
  lf.lfWeight = platform::FW_BOLD;
  fontTest::Shown start;
  // CF_INITTOLOGFONTSTRUCT makes the dialog open on the LOGFONT's face, size and weight; the test
  // cancels after reading what is shown.
  EXPECT_FALSE(Run(&lf, CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT, [&](HWND dialog) {
    start = fontTest::ShownFont(dialog);
    dt::Click(dialog, IDCANCEL);
  }));
  EXPECT_EQ(start.face, "IPAMincho") << "the Japanese face name is mapped as the font module maps it";
  // A negative lfHeight is a pixel height, and 16 × 72 / 96 gives 12 points.
  EXPECT_DOUBLE_EQ(start.points, 12.0) << "16 pixels at 96 to the inch";
  EXPECT_TRUE(start.bold);
  EXPECT_FALSE(start.italic);

  const struct {
    const char* name;
    const char* face;
    double points;
    bool bold;
    bool italic;
    LONG height;
    BYTE pitch;
  } cases[] = {
      {"Gothic 12 points", "IPAGothic", 12, false, false, -16, FIXED_PITCH},
      {"Mincho 9 points, italic", "IPAMincho", 9, false, true, -12, FIXED_PITCH},
      // Emboldening widens every glyph by the same amount: a full-width one is no longer twice a
      // half-width one.
      {"Gothic 15 points, bold", "IPAGothic", 15, true, false, -20, VARIABLE_PITCH},
      // At an odd height hinting takes the half-width advance off the grid: the module says no.
      {"Gothic 10 points", "IPAGothic", 10, false, false, -13, VARIABLE_PITCH},
  };
  // Each case starts from lfQuality 3 and lfWidth 7 to separate the fields the dialog rewrites
  // from those it keeps. Width is reset to 0, while weight, italic, charset and pitch are set.
  // Height is the negative pixel size at 96 dpi: 9 points give −12, 15 give −20, and 10 give
  // 13.33, stored as −13.
  for (const auto& c : cases) {
    LOGFONT chosen = Face("ＭＳ ゴシック"_sj, -20);
    chosen.lfQuality = 3;
    chosen.lfWidth = 7;
    EXPECT_TRUE(Run(&chosen, CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT, [&](HWND dialog) {
      EXPECT_TRUE(fontTest::Pick(dialog, c.face, c.points, c.bold, c.italic)) << c.name;
      EXPECT_TRUE(dt::Click(dialog, IDOK)) << c.name;
    })) << c.name;
    EXPECT_STREQ(chosen.lfFaceName, c.face) << c.name;
    EXPECT_EQ(chosen.lfHeight, c.height) << c.name;
    EXPECT_EQ(chosen.lfWidth, 0) << c.name;
    EXPECT_EQ(chosen.lfWeight, c.bold ? platform::FW_BOLD : platform::FW_NORMAL) << c.name;
    EXPECT_EQ(chosen.lfItalic, c.italic ? 1 : 0) << c.name;
    EXPECT_EQ(chosen.lfCharSet, SHIFTJIS_CHARSET) << c.name;
    // Pitch follows the module's own judgement, not the list's flag. Bold 15-point and 13-pixel
    // Gothic come back VARIABLE_PITCH even though they were picked from the fixed-only list.
    EXPECT_EQ(chosen.lfPitchAndFamily, c.pitch) << c.name;
    EXPECT_EQ(chosen.lfQuality, 3) << c.name << ": bytes the dialog does not choose stay";
    EXPECT_EQ(pointSize, static_cast<int>(c.points * 10)) << c.name;
  }
}

TEST_F(FontDialogTest, CancelAndRefusalsLeaveTheLogFontAsItWas) {
  LOGFONT lf = Face("ＭＳ ゴシック"_sj, -16);
  const LOGFONT before = lf;
  EXPECT_FALSE(Run(&lf, CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT, [&](HWND dialog) {
    // Pick fails on a face the list lacks. The Mincho choice that does succeed is then discarded
    // by Escape, and memcmp checks that every byte of the LOGFONT is unchanged.
    EXPECT_FALSE(fontTest::Pick(dialog, "IPAPGothic", 12)) << "a proportional face is not there to pick";
    EXPECT_TRUE(fontTest::Pick(dialog, "IPAMincho", 20, true, true));
    dt::PressKey(dialog, dt::Key::kEscape);
  }));
  EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);

  CHOOSEFONT cf;
  cf.lpLogFont = &lf;
  shown = 0;
  dt::SetShownHook([&](HWND dialog) {
    ++shown;
    dt::Click(dialog, IDOK);
  });
  // Each of the three malformed calls returns FALSE before any dialog appears, so the hook that
  // would press OK never runs.
  EXPECT_FALSE(platform::ChooseFont(&cf)) << "no structure size";
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = nullptr;
  EXPECT_FALSE(platform::ChooseFont(&cf)) << "no LOGFONT";
  EXPECT_FALSE(platform::ChooseFont(nullptr));
  EXPECT_EQ(shown, 0) << "no dialog was shown";
}

}  // namespace
