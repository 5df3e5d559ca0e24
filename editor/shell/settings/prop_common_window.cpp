// "ウィンドウ": bars, tabs, ruler and line numbers, scroll bars, captions, and the window-size
// dialog's settings.
#include "editor/shell/dialogs/window_size_dialog.h"
#include "editor/shell/settings/prop_common_page.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kPropCommonWindowPage = 1;
// Ids that UpdateEnabling, the radio pairs and the command handler refer to; the template uses the
// same names, so they must stay equal.
constexpr int kFuncKeys = 1191, kFuncKeysTop = 1190, kFuncKeysBottom = 1079, kFuncKeysLabel = 1357;
constexpr int kTabs = 1282, kTabsMultiWin = 1425;
constexpr int kRulerScreen = 1158, kRulerOther = 1078;
constexpr int kWindowSize = 1491;

// Each check box id with the CommonSettings flag it shows; PropCommonWindowFill and
// PropCommonWindowRead walk this one table, so a row added here is both filled and read back.
constexpr CommonCheck kPropCommonWindowChecks[] = {
    {1092, &CommonSettings::bDispTOOLBAR},        {1281, &CommonSettings::bDispSTATUSBAR},
    {kFuncKeys, &CommonSettings::bDispFUNCKEYWND}, {kTabs, &CommonSettings::bDispTabWnd},
    {kTabsMultiWin, &CommonSettings::bDispTabWndMultiWin}, {1400, &CommonSettings::bSameTabWidth},
    {1080, &CommonSettings::bDispTabIcon},         {1540, &CommonSettings::bSortTabList},
    {1305, &CommonSettings::bScrollBarHorz},       {1335, &CommonSettings::bMenuIcon},
    {1399, &CommonSettings::bSplitterWndVScroll},  {1077, &CommonSettings::bSplitterWndHScroll},
};
// Each edit with its field and the range given for it, e.g. the ruler height in edit 1294 runs
// from 2 to 32.
constexpr CommonNumber kNumbers[] = {
    {1431, &CommonSettings::nFUNCKEYWND_GroupNum, 1, 12},
    {1294, &CommonSettings::nRulerHeight, 2, 32},
    {1109, &CommonSettings::nRulerBottomSpace, 0, 32},
    {1110, &CommonSettings::nLineNumberRightSpace, 0, 32},
};
// The up-downs in the same order as kNumbers, each placed beside that row's edit in the template:
// 1430 with 1431, 1368 with 1294, 1185 with 1109, 1186 with 1110.
constexpr int kSpins[] = {1430, 1368, 1185, 1186};

// The function keys' position label and both radio buttons are greyed unless function keys are
// shown, and the per-window tab box unless tabs are shown.
void UpdateEnabling(HWND page) {
  EnableControls(page, {kFuncKeysLabel, kFuncKeysTop, kFuncKeysBottom}, IsChecked(page, kFuncKeys));
  EnableControls(page, {kTabsMultiWin}, IsChecked(page, kTabs));
}

void PropCommonWindowFill(HWND page, CPropCommon& sheet) {
  const CommonSettings& c = sheet.m_Common;
  FillChecks(page, c, kPropCommonWindowChecks);
  FillNumbers(page, c, kNumbers);
  // Edits 1294 and 1109 take at most two characters, enough for their highest value of 32.
  SendDlgItemMessage(page, 1294, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessage(page, 1109, EM_LIMITTEXT, 2, 0);
  // Exactly one button of each radio pair is checked: a place of 1 checks bottom and any other
  // value top; a ruler type of 1 checks the second ruler, any other the first.
  SetChecked(page, c.nFUNCKEYWND_Place == 1 ? kFuncKeysBottom : kFuncKeysTop, true);
  SetChecked(page, c.nRulerType == 1 ? kRulerOther : kRulerScreen, true);
  FillText(page, 1471, c.szTabWndCaption, 255);
  FillText(page, 1469, c.szWinCaptionActive, 255);
  FillText(page, 1470, c.szWinCaptionInactive, 255);
  // Called last so the greyed state follows the loaded check boxes and not the template's
  // defaults.
  UpdateEnabling(page);
}

void PropCommonWindowRead(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  ReadChecks(page, c, kPropCommonWindowChecks);
  ReadNumbers(page, c, kNumbers);
  // The radio pairs go back as 0 or 1 only, so a stored value other than 1 comes back as 0.
  c.nFUNCKEYWND_Place = IsChecked(page, kFuncKeysBottom) ? 1 : 0;
  c.nRulerType = IsChecked(page, kRulerOther) ? 1 : 0;
  ReadText(page, 1471, c.szTabWndCaption, 255);
  ReadText(page, 1469, c.szWinCaptionActive, 255);
  ReadText(page, 1470, c.szWinCaptionInactive, 255);
}

// The window-size dialog's rectangle holds the place and the size: left the x, top the y, right
// the width, bottom the height.
void EditWindowSize(HWND page, CPropCommon& sheet) {
  CommonSettings& c = sheet.m_Common;
  // The dialog works on copies; the settings change only when DoModal returns 1, so a cancelled
  // dialog leaves them as they were.
  int saveSize = c.bSaveWindowSize;
  int savePosition = c.nSaveWindowPos;
  int sizeType = c.nWinSizeType;
  // E.g. a window at (100, 50) sized 800 by 600 travels as {100, 50, 800, 600}, not as two
  // corners.
  RECT rect{c.nWinPosX, c.nWinPosY, c.nWinSizeCX, c.nWinSizeCY};
  CWindowSizeDialog dialog;
  if (dialog.DoModal(sheet.m_hInstance, page, &saveSize, &savePosition, &sizeType, &rect) != 1) return;
  c.bSaveWindowSize = saveSize;
  c.nSaveWindowPos = savePosition;
  c.nWinSizeType = sizeType;
  c.nWinPosX = rect.left;
  c.nWinPosY = rect.top;
  c.nWinSizeCX = rect.right;
  c.nWinSizeCY = rect.bottom;
}

// Notification codes other than BN_CLICKED are ignored; any other button click may have toggled a
// check box that governs other controls, so enabling is worked out again.
void PropCommonWindowCommand(HWND page, CPropCommon& sheet, int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kWindowSize) {
    EditWindowSize(page, sheet);
  } else {
    UpdateEnabling(page);
  }
}

}  // namespace

// Template 5108; the ids here must match the tables above, since filling and reading address
// controls only by id.
void RegisterPropCommonWindowTemplate() {
  RegisterDialogTemplate(5108, [](DialogBuilder& b) {
    b.Caption("ウィンドウ"_sj);
    b.Row([&] {
      b.CheckBox(1092, "ツールバーを表示(&T)"_sj);
      b.CheckBox(1281, "ステータスバーを表示(&S)"_sj);
    });
    b.Row([&] {
      b.CheckBox(kFuncKeys, "ファンクションキーを表示(&F)"_sj);
      b.StaticText(kFuncKeysLabel, "位置:"_sj);
      // NewGroup starts a radio group, so top and bottom exclude each other but not the ruler
      // buttons, which start their own group at their first button.
      b.RadioButton(kFuncKeysTop, "上(&O)"_sj).NewGroup();
      b.RadioButton(kFuncKeysBottom, "下(&B)"_sj);
      b.StaticText(-1, "グループ:"_sj);
      b.Edit(1431).Width(3);
      b.UpDown(1430);
    });
    b.Group(-1, "タブ"_sj, [&] {
      b.Row([&] {
        b.CheckBox(kTabs, "タブを表示(&A)"_sj);
        // Checked, every window stays a window of its own; clear, they are grouped behind the tabs.
        b.CheckBox(kTabsMultiWin, "ウィンドウを個別に表示(&G)"_sj);
      });
      b.Row([&] {
        b.StaticText(-1, "タイトル:"_sj);
        b.Edit(1471).Width(30);
      });
      b.Row([&] {
        b.CheckBox(1400, "等幅(&W)"_sj);
        b.CheckBox(1080, "アイコン(&I)"_sj);
        b.CheckBox(1540, "一覧をソート(&L)"_sj);
      });
    });
    b.Group(-1, "ルーラーと行番号"_sj, [&] {
      b.Row([&] {
        b.StaticText(-1, "ルーラーの高さ:"_sj);
        b.Edit(1294).Width(3);
        b.UpDown(1368);
        b.StaticText(-1, "下の空き:"_sj);
        b.Edit(1109).Width(3);
        b.UpDown(1185);
        b.StaticText(-1, "行番号の右の空き:"_sj);
        b.Edit(1110).Width(3);
        b.UpDown(1186);
      });
      b.Row([&] {
        b.RadioButton(kRulerScreen, "ルーラー1(&1)"_sj).NewGroup();
        b.RadioButton(kRulerOther, "ルーラー2(&2)"_sj);
      });
    });
    b.Row([&] {
      b.CheckBox(1305, "水平スクロールバー(&H)"_sj);
      b.CheckBox(1335, "メニューにアイコン(&M)"_sj);
    });
    b.Row([&] {
      b.CheckBox(1399, "分割の縦ボックス(&V)"_sj);
      b.CheckBox(1077, "分割の横ボックス(&Z)"_sj);
    });
    b.Row([&] {
      b.StaticText(-1, "アクティブ時のキャプション:"_sj);
      b.Edit(1469).Width(30);
    });
    b.Row([&] {
      b.StaticText(-1, "非アクティブ時のキャプション:"_sj);
      b.Edit(1470).Width(30);
    });
    // The page's only push button; its click reaches EditWindowSize through
    // PropCommonWindowCommand.
    b.PushButton(kWindowSize, "ウィンドウの位置と大きさ(&P)..."_sj);
  });
}

INT_PTR PropCommonWindowProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Page 1, with fill, read, the command handler and the numbers and spins tables, all given to
  // the shared page procedure.
  static constexpr OptionPage kOption{kPropCommonWindowPage, PropCommonWindowFill, PropCommonWindowRead, PropCommonWindowCommand, kNumbers, kSpins};
  return OptionPageProc(kOption, page, message, wParam, lParam);
}
