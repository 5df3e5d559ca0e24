// "ファイル": sharing, time stamps, dropped files, automatic saving and what a reopened file keeps.
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

// 1070 keeps other processes from reading and writing (0x10), 1071 only from writing (0x20).
constexpr int kShareNone = 1069, kShareExclusive = 1070, kShareDenyWrite = 1071, kTimeStamp = 1299;
constexpr int kDropAndClose = 1297, kDropMax = 1298, kDropMaxSpin = 1185;
constexpr int kAutoSave = 1091, kMinutes = 1092, kMinutesSpin = 1367;
// Only this bit of bBackUpType2_Opt1 belongs to the auto-save box; Read keeps the member's other
// bits.
constexpr int kAutoSaveBit = 0x40;
// The upper end of the minutes' range in kNumbers; the five-character limit in Fill fits it.
constexpr int kMaxMinutes = 35791;

constexpr CommonCheck kPropCommonFileChecks[] = {
    {kTimeStamp, &CommonSettings::bCheckFileTimeStamp},
    {1287, &CommonSettings::bEnableUnmodifiedOverwrite},
    {kDropAndClose, &CommonSettings::bDropFileAndClose},
    {1375, &CommonSettings::m_bRestoreCurPosition},
    {1382, &CommonSettings::m_bRestoreBookmarks},
    {1381, &CommonSettings::bAutoMIMEdecode},
    {1492, &CommonSettings::bQueryIfCodeChange},
    {1493, &CommonSettings::bAlertIfFileNotExist},
};
// Each row gives the edit, its member and its range, which is 1 to 99 for the number of dropped
// files.
constexpr CommonNumber kNumbers[] = {
    {kDropMax, &CommonSettings::nDropFileNumMax, 1, 99},
    {kMinutes, &CommonSettings::bBackUpType2_Opt3, 1, kMaxMinutes},
};
// The up-down controls given to OptionPageProc together with kNumbers.
constexpr int kSpins[] = {kDropMaxSpin, kMinutesSpin};

void PropCommonFileUpdateEnabling(HWND page) {
  // The time-stamp check is enabled only with no share mode. The drop-count controls are enabled
  // only while drop-and-close is off, and the interval controls only while auto-save is on.
  EnableControls(page, {kTimeStamp}, IsChecked(page, kShareNone));
  EnableControls(page, {1343, 1344, kDropMax, kDropMaxSpin}, !IsChecked(page, kDropAndClose));
  EnableControls(page, {kMinutes, 1337, 1342, kMinutesSpin}, IsChecked(page, kAutoSave));
}

void PropCommonFileFill(HWND page, CPropCommon& sheet) {
  const CommonSettings& c = sheet.m_Common;
  // Any value other than 0x10 or 0x20, 0 included, shows as no share mode.
  SetChecked(page,
             c.nFileShareMode == 0x10   ? kShareExclusive
             : c.nFileShareMode == 0x20 ? kShareDenyWrite
                                        : kShareNone,
             true);
  FillChecks(page, c, kPropCommonFileChecks);
  SetChecked(page, kAutoSave, (c.bBackUpType2_Opt1 & kAutoSaveBit) != 0);
  FillNumbers(page, c, kNumbers);
  SendDlgItemMessage(page, kMinutes, EM_LIMITTEXT, 5, 0);
  PropCommonFileUpdateEnabling(page);
}

void PropCommonFileRead(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  // With neither restricting button checked, the mode becomes 0.
  c.nFileShareMode = IsChecked(page, kShareExclusive) ? 0x10 : IsChecked(page, kShareDenyWrite) ? 0x20 : 0;
  ReadChecks(page, c, kPropCommonFileChecks);
  // Sets or clears only the auto-save bit; for example 0x05 with the box checked becomes 0x45, and
  // 0x45 unchecked becomes 0x05.
  c.bBackUpType2_Opt1 = IsChecked(page, kAutoSave) ? (c.bBackUpType2_Opt1 | kAutoSaveBit)
                                                    : (c.bBackUpType2_Opt1 & ~kAutoSaveBit);
  // The minutes take the leading digits; an empty text gives the least.
  ReadNumbers(page, c, kNumbers);
}

void PropCommonFileCommand(HWND page, CPropCommon&, int, int code) {
  // Any button click can change a radio button or a check box that the enabling depends on, so all
  // the rules are applied again.
  if (code == BN_CLICKED) PropCommonFileUpdateEnabling(page);
}

}  // namespace

void RegisterPropCommonFileTemplate() {
  RegisterDialogTemplate(110, [](DialogBuilder& b) {
    b.Caption("ファイル"_sj);
    b.Group(-1, "排他制御"_sj, [&] {
      b.RadioButton(kShareNone, "しない(&N)"_sj).NewGroup();
      b.RadioButton(kShareExclusive, "読み書きを禁止する(&R)"_sj);
      b.RadioButton(kShareDenyWrite, "上書きを禁止する(&W)"_sj);
      b.CheckBox(kTimeStamp, "更新の監視(&T)"_sj);
    });
    b.CheckBox(1287, "無変更でも上書きする(&O)"_sj);
    b.Row([&] {
      b.CheckBox(kDropAndClose, "ドロップしたら閉じて開く(&D)"_sj);
      b.StaticText(1343, "一度に開く数:"_sj);
      b.Edit(kDropMax).Width(3);
      b.UpDown(kDropMaxSpin);
      b.StaticText(1344, "個"_sj);
    });
    b.Row([&] {
      b.CheckBox(kAutoSave, "自動的に保存(&A)"_sj);
      b.StaticText(1337, "間隔:"_sj);
      b.Edit(kMinutes).Width(6);
      b.UpDown(kMinutesSpin);
      b.StaticText(1342, "分"_sj);
    });
    b.CheckBox(1375, "カーソル位置を復元する(&C)"_sj);
    b.CheckBox(1382, "ブックマークを復元する(&B)"_sj);
    b.CheckBox(1381, "MIMEエンコードを解読する(&M)"_sj);
    b.CheckBox(1492, "文字コードが違うとき確認する(&Q)"_sj);
    b.CheckBox(1493, "ファイルがないとき警告する(&X)"_sj);
  });
}

INT_PTR PropCommonFileProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  static constexpr OptionPage kOption{3, PropCommonFileFill, PropCommonFileRead, PropCommonFileCommand, kNumbers, kSpins};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
