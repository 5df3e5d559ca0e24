/*
 * Builds and runs the print settings dialog over the caller's array of print settings. DoModal
 * copies the array and the current index into the object, the controls show one slot at a time,
 * and only an OK result copies them back. FillControls fills the font, paper and orientation
 * lists, then ShowSetting loads the chosen slot into the controls. ReadControls writes the
 * controls back into that same slot, so a change of slot stores the old one before the new one
 * loads. The number fields run off the kNumbers table, which scales and clamps each value, and a
 * 500 ms timer re-reads the controls and shows the characters per line and lines per page for the
 * chosen paper.
 */
#include "editor/shell/print/print_setting_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/dialogs/input_dialog.h"
#include "editor/shell/print/paper_table.h"
#include "editor/shell/print/print_layout.h"
#include "platform/dialog/font_dialog.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/timer.h"
#include "platform/desktop/win_help.h"

using namespace platform;

namespace {

constexpr int kSettingList = 1119;
constexpr int kRename = 1263;
constexpr int kFaceHalf = 1244;
constexpr int kFaceFull = 1245;
constexpr int kPaperList = 1120;
constexpr int kOrientationList = 1258;
constexpr int kWrapWords = 1261;
constexpr int kLineNumbers = 1262;
constexpr int kCharsText = 1283;
constexpr int kLinesText = 1284;
constexpr int kHelpButton = 1099;
// Left, centre and right edits in that order, so index i pairs with szHF[i] and szFTF[i] in
// ShowSetting and ReadControls.
constexpr int kHeaderEdits[3] = {1270, 1275, 1276};
constexpr int kFooterEdits[3] = {1243, 1278, 1279};
// Same order as the field arrays in ShowSetting and ReadControls: bKinsokuHead, bKinsokuTail,
// bKinsokuRet, bKinsokuKuto.
constexpr int kKinsokuChecks[4] = {1264, 1265, 1266, 1267};
// Each header and footer edit is limited to this many bytes, and ReadControls reads at most this
// many plus the terminator into szHF and szFTF.
constexpr int kTemplateBytes = 99;
// The command whose help context the help button opens.
constexpr int kPageSetupCommand = 30152;

// A number field: its edit, its spin, the field it shows, the unit it is shown in (the stored
// value divided by it), its limits in that unit and the spin's step.
struct NumberField {
  int edit;
  int spin;
  // Pointer to member: selects which int32_t of PrintSettings the row reads and writes, so one
  // loop serves every row.
  int32_t PrintSettings::*field;
  int unit;
  int low;
  int high;
  int step;
};
// The edit and spin ids must match the ones RegisterTemplate places. Column gap and the margins
// use unit 10: a stored 150 shows as 15, and a margin's high of 50 allows at most 500 stored. Line
// spacing steps by 10, so one spin click moves 100 to 110.
constexpr NumberField kNumbers[] = {
    {1259, 1241, &PrintSettings::nFontWidth, 1, 7, 100, 1},
    {1037, 1038, &PrintSettings::nLineSpacing, 1, 0, 150, 10},
    {1260, 1242, &PrintSettings::nColumns, 1, 1, 4, 1},
    {1113, 1247, &PrintSettings::nColumnGap, 10, 0, 30, 1},
    {1109, 1236, &PrintSettings::nMarginTop, 10, 0, 50, 1},
    {1110, 1237, &PrintSettings::nMarginBottom, 10, 0, 50, 1},
    {1111, 1238, &PrintSettings::nMarginLeft, 10, 0, 50, 1},
    {1112, 1239, &PrintSettings::nMarginRight, 10, 0, 50, 1},
};

// Pairs of control id and help context id, ended by a 0, 0 pair, handed out by GetHelpIds.
constexpr DWORD kPrintSettingHelpIds[] = {
    1119, 12508, 1263, 12500, 1244, 12506, 1245, 12507, 1259, 12511, 1241, 12511, 1037, 12512, 1038, 12512,
    1260, 12513, 1242, 12513, 1113, 12514, 1247, 12514, 1109, 12515, 1236, 12515, 1110, 12516, 1237, 12516,
    1111, 12517, 1238, 12517, 1112, 12518, 1239, 12518, 1120, 12509, 1258, 12510, 1261, 12504, 1262, 12505,
    1264, 12519, 1265, 12520, 1266, 12521, 1267, 12522, IDOK, 12501, IDCANCEL, 12502, 1099, 12503, 0, 0};

// The font width sets the height: the cells are twice as high as wide.
void StoreNumber(PrintSettings& s, const NumberField& f, int shown) {
  // The shown value is multiplied by the unit. A font width shown as 12 stores nFontWidth 12 and
  // nFontHeight 24.
  s.*(f.field) = shown * f.unit;
  if (f.field == &PrintSettings::nFontWidth) s.nFontHeight = 2 * shown;
}

// The limits apply in shown units: a margin typed as 60 becomes 50 and is stored as 500.
int ClampValue(const NumberField& f, int shown) { return std::clamp(shown, f.low, f.high); }

template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  // snprintf cuts longer text to N - 1 bytes and always writes the terminator.
  std::snprintf(field, N, "%s", text);
}

// What the caller gives and gets back.
struct ModalArgs {
  int* index;
  PrintSettings* settings;
};

// The function-local static holds the active input function. The default one copies the text into
// a zeroed buffer of maxBytes + 1 chars (one char when maxBytes is negative) and runs CInputDialog
// on it.
SettingNameInput& NameInput() {
  static SettingNameInput input = [](HINSTANCE instance, HWND parent, const char* caption, const char* prompt,
                                     int maxBytes, std::string& text) {
    std::vector<char> buffer(static_cast<size_t>(std::max(maxBytes, 0)) + 1, '\0');
    // Copying at most size - 1 bytes leaves the last zero from the vector in place, so the buffer
    // stays terminated even when the text is longer.
    std::strncpy(buffer.data(), text.c_str(), buffer.size() - 1);
    CInputDialog dialog;
    const int result = dialog.DoModal(instance, parent, caption, prompt, maxBytes, buffer.data());
    // Any result other than 1 leaves the caller's text unchanged.
    if (result == 1) text = buffer.data();
    return result;
  };
  return input;
}

}  // namespace

// Returns the function that was in effect. An empty input keeps the current one, so passing an
// empty function only reads it.
SettingNameInput SetSettingNameInput(SettingNameInput input) {
  SettingNameInput old = NameInput();
  if (input) NameInput() = std::move(input);
  return old;
}

void CPrintSettingDialog::RegisterTemplate() {
  // The static bool makes registration run once per process, and later calls do nothing. Rows are
  // laid out top to bottom, and the literal edit and spin ids here repeat those in kNumbers and
  // the help table.
  static const bool registered = RegisterDialogTemplate(kPrintSettingTemplate, [](DialogBuilder& b) {
    b.Caption("印刷ページ設定"_sj);
    b.Row([&] {
      b.StaticText(-1, "設定名(&S)"_sj);
      b.DropDownList(kSettingList).Width(24);
      b.PushButton(kRename, "設定名変更(&R)..."_sj);
      b.Stretch();
    });
    b.Row([&] {
      b.Group(-1, "フォント"_sj, [&] {
        b.Row([&] {
          b.StaticText(-1, "半角(&K)"_sj);
          b.DropDownList(kFaceHalf).Width(20);
        });
        b.Row([&] {
          b.StaticText(-1, "全角(&Z)"_sj);
          b.DropDownList(kFaceFull).Width(20);
        });
        b.Row([&] {
          b.StaticText(-1, "幅(0.1mm)"_sj);
          b.Edit(1259).Width(5);
          b.UpDown(1241);
          b.StaticText(-1, "行送り(%)"_sj);
          b.Edit(1037).Width(5);
          b.UpDown(1038);
        });
      });
      b.Group(-1, "用紙"_sj, [&] {
        b.DropDownList(kPaperList).Width(30);
        b.DropDownList(kOrientationList).Width(10);
        b.Row([&] {
          b.StaticText(-1, "段数"_sj);
          b.Edit(1260).Width(4);
          b.UpDown(1242);
          b.StaticText(-1, "段の間隔(mm)"_sj);
          b.Edit(1113).Width(4);
          b.UpDown(1247);
        });
      });
    });
    b.Group(-1, "余白(mm)"_sj, [&] {
      b.Row([&] {
        b.StaticText(-1, "上"_sj);
        b.Edit(1109).Width(4);
        b.UpDown(1236);
        b.StaticText(-1, "下"_sj);
        b.Edit(1110).Width(4);
        b.UpDown(1237);
        b.StaticText(-1, "左"_sj);
        b.Edit(1111).Width(4);
        b.UpDown(1238);
        b.StaticText(-1, "右"_sj);
        b.Edit(1112).Width(4);
        b.UpDown(1239);
      });
    });
    b.Row([&] {
      b.CheckBox(kWrapWords, "英文ワードラップ(&W)"_sj);
      b.CheckBox(kLineNumbers, "行番号を印刷(&L)"_sj);
    });
    b.Row([&] {
      b.CheckBox(kKinsokuChecks[0], "行頭禁則"_sj);
      b.CheckBox(kKinsokuChecks[1], "行末禁則"_sj);
      b.CheckBox(kKinsokuChecks[2], "改行文字のぶら下げ"_sj);
      b.CheckBox(kKinsokuChecks[3], "句読点のぶら下げ"_sj);
    });
    b.Group(-1, "ヘッダ(左・中・右)"_sj, [&] {
      b.Row([&] {
        for (int id : kHeaderEdits) b.Edit(id).Width(16);
      });
    });
    b.Group(-1, "フッタ(左・中・右)"_sj, [&] {
      b.Row([&] {
        for (int id : kFooterEdits) b.Edit(id).Width(16);
      });
    });
    b.Row([&] {
      b.StaticText(-1, "1行の文字数:"_sj);
      // Empty until the timer's first tick writes the figures.
      b.StaticText(kCharsText, "").NoPrefix().Width(6);
      b.StaticText(-1, "1ページの行数:"_sj);
      b.StaticText(kLinesText, "").NoPrefix().Width(6);
      b.Stretch();
    });
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelpButton, "ヘルプ(&H)"_sj);
    });
  });
  (void)registered;
}

INT_PTR CPrintSettingDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnCurrentPrintSetting,
                                     PrintSettings* pPrintSettingArr) {
  // A null index or array returns -1 without showing anything. The array must hold
  // kPrintSettingSlots entries, because that many are copied both ways.
  if (!pnCurrentPrintSetting || !pPrintSettingArr) return -1;
  RegisterTemplate();
  // An index out of range opens the first or last slot rather than failing.
  m_nCurrentPrintSetting = std::clamp(*pnCurrentPrintSetting, 0, kPrintSettingSlots - 1);
  std::copy(pPrintSettingArr, pPrintSettingArr + kPrintSettingSlots, m_PrintSettingArr);
  // Any result other than 1 leaves the caller's index and array untouched.
  const INT_PTR result = CDialogBase::DoModal(hInstance, hwndParent, kPrintSettingTemplate, 0);
  if (result == 1) {
    *pnCurrentPrintSetting = m_nCurrentPrintSetting;
    std::copy(m_PrintSettingArr, m_PrintSettingArr + kPrintSettingSlots, pPrintSettingArr);
  }
  return result;
}

INT_PTR CPrintSettingDialog::OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwndDlg;
  for (int id : {kSettingList, kFaceHalf, kFaceFull, kPaperList, kOrientationList}) {
    // Turns on each drop-down list's extended keyboard interface.
    SendDlgItemMessage(hwndDlg, id, CB_SETEXTENDEDUI, 1, 0);
  }
  for (int id : kHeaderEdits) SendDlgItemMessage(hwndDlg, id, EM_LIMITTEXT, kTemplateBytes, 0);
  for (int id : kFooterEdits) SendDlgItemMessage(hwndDlg, id, EM_LIMITTEXT, kTemplateBytes, 0);
  // The timer starts here and is killed in OnDestroy; its ticks keep the figures and the clamped
  // numbers current.
  SetTimer(hwndDlg, kPrintSettingTimer, 500, nullptr);
  return CDialogBase::OnInitDialog(hwndDlg, wParam, lParam);
}

INT_PTR CPrintSettingDialog::OnDestroy() {
  // m_hWnd is still null if the dialog never reached initialisation, so there is no timer to kill.
  if (m_hWnd) KillTimer(m_hWnd, kPrintSettingTimer);
  return CDialogBase::OnDestroy();
}

void CPrintSettingDialog::FillSettingList() {
  SendDlgItemMessage(m_hWnd, kSettingList, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < kPrintSettingSlots; ++i) {
    // One byte longer than szSName and zero-filled, so a name that fills the field without a
    // terminator still ends.
    char name[sizeof m_PrintSettingArr[i].szSName + 1] = {};
    std::memcpy(name, m_PrintSettingArr[i].szSName, sizeof m_PrintSettingArr[i].szSName);
    const LRESULT item = SendDlgItemMessage(m_hWnd, kSettingList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The item data holds the slot index, so ShowSetting reads the slot from the item and not from
    // its position in the list.
    SendDlgItemMessage(m_hWnd, kSettingList, CB_SETITEMDATA, static_cast<WPARAM>(item), i);
    if (i == m_nCurrentPrintSetting) SendDlgItemMessage(m_hWnd, kSettingList, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }
}

void CPrintSettingDialog::FillControls() {
  const std::vector<std::string> faces = FontFaceNames(true);
  // Both face lists get the same names.
  for (int id : {kFaceHalf, kFaceFull}) {
    SendDlgItemMessage(m_hWnd, id, CB_RESETCONTENT, 0, 0);
    for (const std::string& face : faces) {
      SendDlgItemMessage(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    }
  }
  SendDlgItemMessage(m_hWnd, kPaperList, CB_RESETCONTENT, 0, 0);
  for (const PaperInfo& paper : PaperTable()) {
    const LRESULT item = SendDlgItemMessage(m_hWnd, kPaperList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper.dialogName));
    // The paper code is kept as item data, which SelectByData and ReadControls compare with
    // nPaperSize.
    SendDlgItemMessage(m_hWnd, kPaperList, CB_SETITEMDATA, static_cast<WPARAM>(item), paper.code);
  }
  SendDlgItemMessage(m_hWnd, kOrientationList, CB_RESETCONTENT, 0, 0);
  // The item data are the stored nOrientation values, and OnTimer treats 2 as swapping the paper's
  // width and height.
  const std::pair<const char*, int> orientations[] = {{"縦↑"_sj, 1}, {"横→"_sj, 2}};
  for (const auto& [text, value] : orientations) {
    const LRESULT item = SendDlgItemMessage(m_hWnd, kOrientationList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(m_hWnd, kOrientationList, CB_SETITEMDATA, static_cast<WPARAM>(item), value);
  }
  // FillSettingList selects the current slot first, because ShowSetting reads its slot from that
  // selection. false: the controls hold nothing yet to store.
  FillSettingList();
  ShowSetting(false);
}

namespace {

void SelectByData(HWND dialog, int id, LPARAM data) {
  // Linear search by item data. With no match, for example a paper code missing from PaperTable,
  // the selection is cleared and the list shows nothing.
  const LRESULT count = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data) {
      SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void SelectFace(HWND dialog, int id, const char* face, size_t size) {
  // strnlen bounds the read, because the face field need not end in a terminator.
  const std::string name(face, strnlen(face, size));
  // An empty name clears the selection instead of searching, since an empty prefix would match the
  // first entry. A search from -1 covers the whole list.
  const LRESULT found = name.empty() ? CB_ERR
                                     : SendDlgItemMessage(dialog, id, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>(name.c_str()));
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(found == CB_ERR ? -1 : found), 0);
}

// The selected entry's text; false with no selection.
template <size_t N>
bool ReadFace(HWND dialog, int id, char (&face)[N]) {
  const LRESULT selected = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  // Without a selection the field keeps its stored name.
  if (selected == CB_ERR) return false;
  const LRESULT length = SendDlgItemMessage(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length < 0) return false;
  std::vector<char> text(static_cast<size_t>(length) + 1);
  SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
  CopyField(face, text.data());
  return true;
}

}  // namespace

void CPrintSettingDialog::ShowSetting(bool store) {
  // With store set, the controls are saved into the slot still named by m_nCurrentPrintSetting
  // before it changes to the newly selected one.
  if (store) ReadControls();
  const LRESULT selected = SendDlgItemMessage(m_hWnd, kSettingList, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return;
  // The item data is clamped into the valid slot range before it indexes the array.
  m_nCurrentPrintSetting = std::clamp(
      static_cast<int>(SendDlgItemMessage(m_hWnd, kSettingList, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0)), 0,
      kPrintSettingSlots - 1);
  const PrintSettings& s = m_PrintSettingArr[m_nCurrentPrintSetting];
  for (const NumberField& f : kNumbers) {
    // Integer division by the unit: a stored column gap of 155 shows as 15.
    SetDlgItemInt(m_hWnd, f.edit, static_cast<UINT>(s.*(f.field) / f.unit), 0);
  }
  for (int i = 0; i < 3; ++i) {
    // One byte more than the field, so the text always ends.
    char text[sizeof s.szHF[i] + 1] = {};
    std::memcpy(text, s.szHF[i], sizeof s.szHF[i]);
    SetDlgItemText(m_hWnd, kHeaderEdits[i], text);
    std::memcpy(text, s.szFTF[i], sizeof s.szFTF[i]);
    SetDlgItemText(m_hWnd, kFooterEdits[i], text);
  }
  dlg::Check(m_hWnd, kWrapWords, s.bWrapWords != 0);
  dlg::Check(m_hWnd, kLineNumbers, s.bLineNumbers != 0);
  const int32_t kinsoku[4] = {s.bKinsokuHead, s.bKinsokuTail, s.bKinsokuRet, s.bKinsokuKuto};
  for (int i = 0; i < 4; ++i) dlg::Check(m_hWnd, kKinsokuChecks[i], kinsoku[i] != 0);
  SelectFace(m_hWnd, kFaceHalf, s.szFF, sizeof s.szFF);
  SelectFace(m_hWnd, kFaceFull, s.szFFZ, sizeof s.szFFZ);
  SelectByData(m_hWnd, kPaperList, s.nPaperSize);
  SelectByData(m_hWnd, kOrientationList, s.nOrientation);
}

int CPrintSettingDialog::ReadControls() {
  // Writes into the slot currently selected.
  PrintSettings& s = m_PrintSettingArr[m_nCurrentPrintSetting];
  // A face without an entry keeps its stored name.
  ReadFace(m_hWnd, kFaceHalf, s.szFF);
  ReadFace(m_hWnd, kFaceFull, s.szFFZ);
  // No paper selection keeps the stored paper code, and the orientation below is handled the same
  // way.
  LRESULT selected = SendDlgItemMessage(m_hWnd, kPaperList, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    s.nPaperSize = static_cast<int32_t>(SendDlgItemMessage(m_hWnd, kPaperList, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  }
  selected = SendDlgItemMessage(m_hWnd, kOrientationList, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    s.nOrientation =
        static_cast<int32_t>(SendDlgItemMessage(m_hWnd, kOrientationList, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  }
  for (const NumberField& f : kNumbers) {
    BOOL translated = 0;
    // Unsigned read, capped at 1000000 before the cast so a huge entry cannot wrap negative. An
    // unparsable entry reads 0 with translated false: for the font width (low 7) the field is
    // stored and rewritten as 7.
    const UINT read = GetDlgItemInt(m_hWnd, f.edit, &translated, 0);
    const int shown = static_cast<int>(std::min<UINT>(read, 1000000));
    const int limited = ClampValue(f, shown);
    StoreNumber(s, f, limited);
    // The edit is rewritten only when its text was changed or could not be read, so valid typing
    // is left alone on every tick.
    if (limited != shown || !translated) SetDlgItemInt(m_hWnd, f.edit, static_cast<UINT>(limited), 0);
  }
  s.bWrapWords = dlg::Checked(m_hWnd, kWrapWords) ? 1 : 0;
  s.bLineNumbers = dlg::Checked(m_hWnd, kLineNumbers) ? 1 : 0;
  int32_t* kinsoku[4] = {&s.bKinsokuHead, &s.bKinsokuTail, &s.bKinsokuRet, &s.bKinsokuKuto};
  for (int i = 0; i < 4; ++i) *kinsoku[i] = dlg::Checked(m_hWnd, kKinsokuChecks[i]) ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    // The count includes the terminator, matching EM_LIMITTEXT's kTemplateBytes.
    GetDlgItemText(m_hWnd, kHeaderEdits[i], s.szHF[i], kTemplateBytes + 1);
    GetDlgItemText(m_hWnd, kFooterEdits[i], s.szFTF[i], kTemplateBytes + 1);
  }
  return 1;
}

INT_PTR CPrintSettingDialog::OnNotify(WPARAM, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only up-down position changes are handled, and other notifications return 0.
  if (!header || header->code != UDN_DELTAPOS) return 0;
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(lParam);
  for (const NumberField& f : kNumbers) {
    if (static_cast<int>(header->idFrom) != f.spin) continue;
    BOOL translated = 0;
    const int shown = static_cast<int>(std::min<UINT>(GetDlgItemInt(m_hWnd, f.edit, &translated, 0), 1000000));
    // A negative delta raises the shown value by one step. Line spacing at 145 goes to 150 and
    // then stays there, clamped at its high.
    const int next = ClampValue(f, updown->iDelta < 0 ? shown + f.step : shown - f.step);
    SetDlgItemInt(m_hWnd, f.edit, static_cast<UINT>(next), 0);
    // The new value is stored into the current slot at once, without waiting for the timer.
    StoreNumber(m_PrintSettingArr[m_nCurrentPrintSetting], f, next);
    break;
  }
  // A message result of 0 lets the up-down control accept the change.
  SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, 0);
  return 1;
}

INT_PTR CPrintSettingDialog::OnTimer(WPARAM wParam) {
  // Other timer ids are not handled and return 0.
  if (wParam != kPrintSettingTimer) return 0;
  // Reading the controls on each tick is what pulls out-of-range typing back into the limits
  // within 500 ms.
  ReadControls();
  const PrintSettings& s = m_PrintSettingArr[m_nCurrentPrintSetting];
  const PaperInfo* paper = FindPaper(s.nPaperSize);
  // A paper code the table does not know leaves the previous figures showing.
  if (!paper) return 1;
  const bool landscape = s.nOrientation == 2;
  // Landscape (2) passes the paper's height as the width and its width as the height.
  const PrintFigures figures =
      ComputePrintFigures(s, landscape ? paper->height : paper->width, landscape ? paper->width : paper->height);
  char text[32];
  std::snprintf(text, sizeof text, "%d", figures.charsPerLine);
  SetDlgItemText(m_hWnd, kCharsText, text);
  std::snprintf(text, sizeof text, "%d", figures.linesPerPage);
  SetDlgItemText(m_hWnd, kLinesText, text);
  return 1;
}

INT_PTR CPrintSettingDialog::OnSelChange(HWND, int wID) {
  // Only the setting list switches slots, and storing first keeps edits made to the slot being
  // left.
  if (wID == kSettingList) ShowSetting(true);
  return 0;
}

INT_PTR CPrintSettingDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case IDOK:
      // Reads the controls once more so edits made since the last tick are kept. The result 1 is
      // what makes DoModal copy them back.
      ReadControls();
      EndDialog(m_hWnd, 1);
      return 1;
    case IDCANCEL:
      // The result 0 drops the edited copies.
      EndDialog(m_hWnd, 0);
      return 1;
    case kHelpButton: {
      char helpFile[kMaxPath];
      GetHelpFilePath(helpFile, sizeof helpFile);
      WinHelp(m_hWnd, helpFile, HELP_CONTEXT, static_cast<uintptr_t>(CommandToHelpId(kPageSetupCommand)));
      return 1;
    }
    case kRename: {
      // The current name is bounded by strnlen, and the input may hold at most sizeof szSName - 1
      // bytes. Only an OK with a non-empty name changes the slot.
      PrintSettings& s = m_PrintSettingArr[m_nCurrentPrintSetting];
      std::string name(s.szSName, strnlen(s.szSName, sizeof s.szSName));
      if (NameInput()(m_hInstance, m_hWnd, "設定名の変更"_sj, "設定の名称を入力してください。"_sj,
                      static_cast<int>(sizeof s.szSName) - 1, name) == 1 &&
          !name.empty()) {
        // Cut on a whole character: the name keeps to its 32 bytes.
        const size_t whole = SjisWholePrefix(name, sizeof s.szSName - 1);
        // Zero-filling clears the old bytes and leaves the name terminated after the copy.
        std::memset(s.szSName, 0, sizeof s.szSName);
        std::memcpy(s.szSName, name.data(), whole);
        // Refills the list so it shows the new name, with the current slot selected again.
        FillSettingList();
      }
      return 1;
    }
    default:
      // Other buttons go to the base class.
      return CDialogBase::OnButtonClicked(wID);
  }
}

// The base dialog uses this table for context help.
const DWORD* CPrintSettingDialog::GetHelpIds() { return kPrintSettingHelpIds; }
