// "書式": the heading and quote marks, and the date and time formats with a sample of each that
// follows the page's current choice.
#include "editor/foundation/settings/share_data.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/core/local_time.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// The two rows of ids pair up across date and time: the standard radio, the custom radio, the
// pattern edit, the sample text and the pattern's label.
constexpr int kDateLong = 1317, kDateCustom = 1318, kDateFormat = 1323, kDateSample = 1319, kDateLabel = 1358;
constexpr int kTimeLong = 1320, kTimeCustom = 1321, kTimeFormat = 1087, kTimeSample = 1322, kTimeLabel = 1359;
// Byte size of each sample buffer, which is passed to the formatter together with the buffer.
constexpr int kSampleSize = 1024;

// Copies the whole page into the sheet's copy. A format type becomes 1 only when its custom radio
// is checked, and 0 otherwise.
void PropCommonFormatRead(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  ReadText(page, 1193, c.szMidashiKigou, 255);
  ReadText(page, 1194, c.szInyouKigou, 31);
  c.nDateFormatType = IsChecked(page, kDateCustom) ? 1 : 0;
  ReadText(page, kDateFormat, c.szDateFormat, 99);
  c.nTimeFormatType = IsChecked(page, kTimeCustom) ? 1 : 0;
  ReadText(page, kTimeFormat, c.szTimeFormat, 99);
}

// Formats the current local time with the copy's date type and pattern, and shows the result. The
// label and the pattern edit are enabled only for a nonzero type, so with the standard choice a
// typed pattern stays in place but greyed.
void ShowDateSample(HWND page, const CommonSettings& c) {
  SYSTEMTIME now{};
  LocalSystemTimeOf(WallClockNs(), &now);
  char text[kSampleSize] = {};
  SetDlgItemText(page, kDateSample,
                 CShareData::FormatDateWith(now, text, sizeof text, c.nDateFormatType, c.szDateFormat));
  EnableControls(page, {kDateLabel, kDateFormat}, c.nDateFormatType != 0);
}

// Works like the date sample, but uses the time controls and fields.
void ShowTimeSample(HWND page, const CommonSettings& c) {
  SYSTEMTIME now{};
  LocalSystemTimeOf(WallClockNs(), &now);
  char text[kSampleSize] = {};
  SetDlgItemText(page, kTimeSample,
                 CShareData::FormatTimeWith(now, text, sizeof text, c.nTimeFormatType, c.szTimeFormat));
  EnableControls(page, {kTimeLabel, kTimeFormat}, c.nTimeFormatType != 0);
}

void Fill(HWND page, CPropCommon& sheet) {
  // Setting a format's text notifies a change, which reads the whole page into the copy: a
  // half-filled page would overwrite what is still to be shown, so it is filled from a snapshot
  // that is the copy again afterwards.
  const CommonSettings c = sheet.m_Common;
  FillText(page, 1193, c.szMidashiKigou, 255);
  FillText(page, 1194, c.szInyouKigou, 31);
  // Any stored type other than 1 checks the standard radio, so a later Read stores that type as 0.
  SetChecked(page, c.nDateFormatType == 1 ? kDateCustom : kDateLong, true);
  FillText(page, kDateFormat, c.szDateFormat, 99);
  SetChecked(page, c.nTimeFormatType == 1 ? kTimeCustom : kTimeLong, true);
  FillText(page, kTimeFormat, c.szTimeFormat, 99);
  // The samples take the snapshot rather than the sheet's copy, because the change notifications
  // raised by the lines above may have overwritten the copy.
  ShowDateSample(page, c);
  ShowTimeSample(page, c);
  sheet.m_Common = c;
}

// Acts only on date or time controls: a click on either radio of a pair, or an edit to a pattern.
// The page is read whole first, so the sample follows what is on screen. For example, clicking the
// custom date radio stores type 1, enables the date pattern edit and leaves the time sample
// untouched.
void PropCommonFormatCommand(HWND page, CPropCommon& sheet, int id, int code) {
  const bool date = (code == BN_CLICKED && (id == kDateLong || id == kDateCustom)) ||
                    (code == EN_CHANGE && id == kDateFormat);
  const bool time = (code == BN_CLICKED && (id == kTimeLong || id == kTimeCustom)) ||
                    (code == EN_CHANGE && id == kTimeFormat);
  if (!date && !time) return;
  PropCommonFormatRead(page, sheet);
  if (date) ShowDateSample(page, sheet.m_Common);
  if (time) ShowTimeSample(page, sheet.m_Common);
}

}  // namespace

void RegisterPropCommonFormatTemplate() {
  RegisterDialogTemplate(5104, [](DialogBuilder& b) {
    b.Caption("書式"_sj);
    b.Row([&] {
      b.StaticText(-1, "見出し記号(&M):"_sj);
      b.Edit(1193).Width(30);
    });
    b.Row([&] {
      b.StaticText(-1, "引用符(&Q):"_sj);
      b.Edit(1194).Width(10);
    });
    b.Group(-1, "日付の書式"_sj, [&] {
      b.Row([&] {
        b.RadioButton(kDateLong, "標準(&D)"_sj).NewGroup();
        b.RadioButton(kDateCustom, "カスタム(&U)"_sj);
        b.StaticText(kDateLabel, "書式:"_sj);
        b.Edit(kDateFormat).Width(20);
      });
      b.StaticText(kDateSample, "").NoPrefix().Width(40);
    });
    b.Group(-1, "時刻の書式"_sj, [&] {
      b.Row([&] {
        b.RadioButton(kTimeLong, "標準(&T)"_sj).NewGroup();
        b.RadioButton(kTimeCustom, "カスタム(&S)"_sj);
        b.StaticText(kTimeLabel, "書式:"_sj);
        b.Edit(kTimeFormat).Width(20);
      });
      b.StaticText(kTimeSample, "").NoPrefix().Width(40);
    });
  });
}

INT_PTR PropCommonFormatProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Page 5 with Fill, Read and Command, and with no number or spin tables.
  static constexpr OptionPage kOption{5, Fill, PropCommonFormatRead, PropCommonFormatCommand, {}, {}};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
