// "全般": the caret, scrolling, the history sizes, the tray and its hot key, and the two buttons that
// clear the recent files and folders at once (not undone by Cancel).
#include "editor/foundation/settings/recent_list.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kPropCommonGeneralPage = 0;
constexpr int kCaretWindows = 1147, kCaretMac = 1078;
constexpr int kTrayUse = 1279, kTrayStay = 1280, kHotKey = 1286;
constexpr int kClearFiles = 1187, kClearFolders = 1016;

// Each entry ties a check box id to a CommonSettings field. FillChecks and ReadChecks walk the
// same table, so one entry serves both directions.
constexpr CommonCheck kChecks[] = {
    {1014, &CommonSettings::bIsFreeCursorMode},
    {1012, &CommonSettings::bStopsBothEndsWhenSearchWord},
    {1013, &CommonSettings::bStopsBothEndsWhenSearchParagraph},
    {1076, &CommonSettings::bExitConfirm},
    {1145, &CommonSettings::nRepeatedScroll_Smooth},
    {kTrayUse, &CommonSettings::bTaskTrayUse},
    {kTrayStay, &CommonSettings::bTaskTrayStay},
};
// Each entry gives an edit id, its field and its range: scroll lines run from 1 to 10, and each
// history maximum from 0 to 36.
constexpr CommonNumber kPropCommonGeneralNumbers[] = {
    {1098, &CommonSettings::nRepeatedScrollLineNum, 1, 10},
    {1186, &CommonSettings::nMRUArrNum_MAX, 0, 36},
    {1110, &CommonSettings::nOPENFOLDERArrNum_MAX, 0, 36},
};
// The up-down controls beside edits 1098, 1186 and 1110, in the same order as the number table.
constexpr int kPropCommonGeneralSpins[] = {1039, 1184, 1185};

void PropCommonGeneralFill(HWND page, CPropCommon& sheet) {
  const CommonSettings& c = sheet.m_Common;
  // Only the low four bits of nCaretType hold the caret style. A value of 1 checks the second
  // radio, and any other value checks the first.
  SetChecked(page, (c.nCaretType & 0xF) == 1 ? kCaretMac : kCaretWindows, true);
  FillChecks(page, c, kChecks);
  FillNumbers(page, c, kPropCommonGeneralNumbers);
  // The hot key control takes the key code in the low byte and the modifiers in the next byte. For
  // example, code 0x41 with modifiers 0x02 gives 0x0241.
  SendDlgItemMessage(page, kHotKey, HKM_SETHOTKEY,
                     static_cast<WPARAM>((c.wTrayMenuHotKeyCode & 0xFF) | ((c.wTrayMenuHotKeyMods & 0xFF) << 8)), 0);
  // The stay box is greyed unless the tray is used. Command keeps it in step when the tray box is
  // clicked.
  EnableControls(page, {kTrayStay}, c.bTaskTrayUse != 0);
}

void PropCommonGeneralRead(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  // Rewrites only the low four bits and keeps whatever the higher bits of nCaretType hold.
  c.nCaretType = (c.nCaretType & ~0xF) | (IsChecked(page, kCaretMac) ? 1 : 0);
  ReadChecks(page, c, kChecks);
  ReadNumbers(page, c, kPropCommonGeneralNumbers);
  // Splits the control's value back into code and modifiers, the reverse of the packing in Fill.
  const auto hotKey = static_cast<unsigned>(SendDlgItemMessage(page, kHotKey, HKM_GETHOTKEY, 0, 0));
  c.wTrayMenuHotKeyCode = static_cast<uint16_t>(hotKey & 0xFF);
  c.wTrayMenuHotKeyMods = static_cast<uint16_t>((hotKey >> 8) & 0xFF);
  // The menus' lists show the new maxima at once.
  if (sheet.m_pShareData) {
    // Each list is bound on its own, so a failed bind skips only that list. With no share data,
    // neither list is touched.
    CRecentList files, folders;
    if (files.BindToShareData(sheet.m_pShareData, CRecentList::kRecentFiles)) files.ApplyVisibleMax();
    if (folders.BindToShareData(sheet.m_pShareData, CRecentList::kRecentFolders)) folders.ApplyVisibleMax();
  }
}

// Asks first and stops on Cancel. After OK, it deletes every entry of the chosen list in the
// shared data directly, not in the sheet's copy.
void ClearHistory(HWND page, CPropCommon& sheet, int type, const char* question, const char* done) {
  if (ShowMessageBox(page, MB_OKCANCEL | MB_ICONQUESTION, kEditorCaption, "%s", question) == IDCANCEL) return;
  CRecentList list;
  if (sheet.m_pShareData && list.BindToShareData(sheet.m_pShareData, type)) list.DeleteAll();
  ShowMessageBox(page, MB_OK | MB_ICONINFORMATION, kEditorCaption, "%s", done);
}

void PropCommonGeneralCommand(HWND page, CPropCommon& sheet, int id, int code) {
  // Only button clicks are handled by this page.
  if (code != BN_CLICKED) return;
  switch (id) {
    case kTrayUse:
      EnableControls(page, {kTrayStay}, IsChecked(page, kTrayUse));
      break;
    case kClearFiles:
      ClearHistory(page, sheet, CRecentList::kRecentFiles,
                   "最近使ったファイルの履歴を削除します。\nよろしいですか？\n"_sj,
                   "最近使ったファイルの履歴を削除しました。\n"_sj);
      break;
    case kClearFolders:
      ClearHistory(page, sheet, CRecentList::kRecentFolders,
                   "最近使ったフォルダの履歴を削除します。\nよろしいですか？\n"_sj,
                   "最近使ったフォルダの履歴を削除しました。\n"_sj);
      break;
  }
}

}  // namespace

void RegisterPropCommonGeneralTemplate() {
  RegisterDialogTemplate(107, [](DialogBuilder& b) {
    b.Caption("全般"_sj);
    b.Group(-1, "カーソル"_sj, [&] {
      b.Row([&] {
        b.RadioButton(kCaretWindows, "Windows風(&W)"_sj).NewGroup();
        b.RadioButton(kCaretMac, "MS-DOS風(&M)"_sj);
      });
      b.CheckBox(1014, "フリーカーソル(&F)"_sj);
      b.CheckBox(1012, "単語単位で移動するときに、単語の両端で止まる(&S)"_sj);
      b.CheckBox(1013, "段落単位で移動するときに、段落の両端で止まる(&P)"_sj);
    });
    b.CheckBox(1076, "終了の確認をする(&X)"_sj);
    b.Row([&] {
      b.StaticText(-1, "キーリピート時のスクロール行数(&L):"_sj);
      b.Edit(1098).Width(4);
      b.UpDown(1039);
      b.CheckBox(1145, "スムーズ(&O)"_sj);
    });
    b.Row([&] {
      b.StaticText(-1, "ファイルの履歴MAX(&E):"_sj);
      b.Edit(1186).Width(4);
      b.UpDown(1184);
      b.PushButton(kClearFiles, "履歴をクリア(&R)"_sj);
    });
    b.Row([&] {
      b.StaticText(-1, "フォルダの履歴MAX(&D):"_sj);
      b.Edit(1110).Width(4);
      b.UpDown(1185);
      b.PushButton(kClearFolders, "履歴をクリア(&C)"_sj);
    });
    b.Group(-1, "タスクトレイ"_sj, [&] {
      b.CheckBox(kTrayUse, "タスクトレイを使う(&U)"_sj);
      b.CheckBox(kTrayStay, "常駐(&Y)"_sj);
      b.Row([&] {
        b.StaticText(-1, "ホットキー(&H):"_sj);
        b.HotKey(kHotKey);
      });
    });
  });
}

INT_PTR PropCommonGeneralProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Unlike the format page, this page passes its number table and its spin table.
  static constexpr OptionPage kOption{kPropCommonGeneralPage, PropCommonGeneralFill, PropCommonGeneralRead, PropCommonGeneralCommand, kPropCommonGeneralNumbers, kPropCommonGeneralSpins};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
