/*
 * Builds and runs the type sheet's support page. The registered template lays out the controls
 * under the ids of support_page. SetSupportData fills those controls from m_Types and
 * GetSupportData copies them back. DispatchSupportPage ties these together: on init it fills the
 * page, and on any command it first reads the whole page back, so m_Types is current before a
 * button acts. While SetSupportData runs, m_bFillingSupportPage makes the dispatcher ignore the
 * commands that filling raises, so a half-filled page is never read back over m_Types.
 */
#include "editor/shell/settings/type_support_page.h"

#include <cstring>
#include <iterator>
#include <string>

#include "editor/foundation/ui/dialog_base.h"
#include "editor/shell/settings/prop_types.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"

using namespace platform;
using namespace support_page;
using dlg::Check;
using dlg::Checked;
using dlg::Enable;

namespace {

// Pairs of numbers handed to HandlePageProtocol, ended by a pair of zeros. The first number of
// each pair is one of this page's control ids from support_page.
constexpr DWORD kTypeSupportHelpIds[] = {1203, 11500, 1089, 11501, 1225, 11510, 1202, 11511,
                              1470, 11512, 1201, 11540, 1088, 11541, 0,    0};

// Reads at most kMaxPath - 1 bytes of the field, so a field with no terminator within that length
// still shows only that much.
void SetPath(HWND page, int id, const char* field) {
  SetDlgItemText(page, id, std::string(field, strnlen(field, kMaxPath - 1)).c_str());
}

// The dictionary's label, edit and browse button are always enabled or disabled together.
void EnableKeywordHelp(HWND page, bool on) {
  for (const int id : {kKeyWordHelpLabel, kKeyWordHelpFile, kKeyWordHelpChoose}) Enable(page, id, on);
}

}  // namespace

// The builder calls run in layout order: rows and check boxes appear in the order given, inside
// their groups. The id -1 marks a group or label that no code addresses.
void RegisterTypeSupportPageTemplate() {
  RegisterDialogTemplate(CPropTypes::kSupportTemplate, [](DialogBuilder& b) {
    b.Caption("支援"_sj);
    b.Group(-1, "入力補完機能"_sj, [&] {
      b.Row([&] {
        b.StaticText(-1, "単語ファイル"_sj);
        b.Edit(kHokanFile).Width(40);
        b.PushButton(kHokanFileChoose, "参照..."_sj);
      });
      b.CheckBox(kHokanLoHiCase, "英大文字小文字を同一視する"_sj);
      b.CheckBox(kUseHokanByFile, "編集中のファイルから候補を探す"_sj);
    });
    b.Group(-1, "キーワードヘルプ"_sj, [&] {
      b.CheckBox(kUseKeyWordHelp, "キーワードヘルプ機能を使う"_sj);
      b.Row([&] {
        b.StaticText(kKeyWordHelpLabel, "辞書ファイル"_sj);
        b.Edit(kKeyWordHelpFile).Width(40);
        b.PushButton(kKeyWordHelpChoose, "参照..."_sj);
      });
    });
    b.Group(-1, "外部ヘルプ"_sj, [&] {
      b.Row([&] {
        b.StaticText(-1, "外部ヘルプ１"_sj);
        b.Edit(kExtHelp).Width(40);
        b.PushButton(kExtHelpChoose, "参照..."_sj);
      });
      b.Row([&] {
        b.StaticText(-1, "外部HTMLヘルプ"_sj);
        b.Edit(kExtHtmlHelp).Width(40);
        b.PushButton(kExtHtmlHelpChoose, "参照..."_sj);
      });
      b.CheckBox(kHtmlHelpIsSingle, "ビューアを複数起動しない"_sj);
    });
  });
}

INT_PTR CPropTypes::DispatchSupportPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  // Messages that the shared page handling takes are answered with its result and go no further.
  if (HandlePageProtocol(hwndDlg, uMsg, wParam, lParam, kSupportPage, kTypeSupportHelpIds, nullptr, 0, &result)) return result;
  switch (uMsg) {
    case WM_INITDIALOG:
      SetSupportData(hwndDlg);
      // Returning 1 from WM_INITDIALOG lets the dialog manager set the default focus.
      return 1;
    case WM_COMMAND:
      // Commands raised while SetSupportData fills the page would otherwise read the partly filled
      // controls back into m_Types.
      if (m_bFillingSupportPage) return 0;
      // Every command first takes the whole page into the copy.
      GetSupportData(hwndDlg);
      // Edit changes and other notifications stop here, after the read. Only button clicks go on
      // to act.
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      switch (LOWORD(wParam)) {
        case kUseKeyWordHelp:
          // GetSupportData stores only 0 or 1, so this comparison matches the != 0 test used when
          // filling. The box is re-set from the copy so that it and the enabled state of the
          // dictionary controls agree.
          Check(hwndDlg, kUseKeyWordHelp, m_Types.bUseKeyWordHelp == 1);
          EnableKeywordHelp(hwndDlg, m_Types.bUseKeyWordHelp == 1);
          return 1;
        case kHokanFileChoose:
          ChooseFileInto(hwndDlg, m_Types.szHokanFile, kHokanFile, "*.*");
          return 1;
        case kKeyWordHelpChoose:
          ChooseFileInto(hwndDlg, m_Types.szKeyWordHelpFile, kKeyWordHelpFile, "*.*");
          return 1;
        case kExtHelpChoose:
          ChooseFileInto(hwndDlg, m_Types.szExtHelp, kExtHelp, "*.hlp");
          return 1;
        case kExtHtmlHelpChoose:
          // One filter holding two patterns, separated by a semicolon.
          ChooseFileInto(hwndDlg, m_Types.szExtHtmlHelp, kExtHtmlHelp, "*.chm;*.col");
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void CPropTypes::SetSupportData(HWND hwndDlg) {
  const TypeSettings& t = m_Types;
  m_bFillingSupportPage = true;
  // Typing is limited to kMaxPath - 1 bytes in these two edits, which leaves room for the
  // terminator in the kMaxPath fields that GetSupportData reads into.
  SendDlgItemMessage(hwndDlg, kHokanFile, EM_LIMITTEXT, kMaxPath - 1, 0);
  SendDlgItemMessage(hwndDlg, kKeyWordHelpFile, EM_LIMITTEXT, kMaxPath - 1, 0);
  SetPath(hwndDlg, kHokanFile, t.szHokanFile);
  Check(hwndDlg, kHokanLoHiCase, t.bHokanLoHiCase != 0);
  Check(hwndDlg, kUseHokanByFile, t.bUseHokanByFile != 0);
  Check(hwndDlg, kUseKeyWordHelp, t.bUseKeyWordHelp != 0);
  EnableKeywordHelp(hwndDlg, t.bUseKeyWordHelp != 0);
  SetPath(hwndDlg, kKeyWordHelpFile, t.szKeyWordHelpFile);
  SetPath(hwndDlg, kExtHelp, t.szExtHelp);
  SetPath(hwndDlg, kExtHtmlHelp, t.szExtHtmlHelp);
  Check(hwndDlg, kHtmlHelpIsSingle, t.bHtmlHelpIsSingle != 0);
  m_bFillingSupportPage = false;
}

int CPropTypes::GetSupportData(HWND hwndDlg) {
  TypeSettings& t = m_Types;
  // GetDlgItemText truncates longer text so that it fits kMaxPath bytes with its terminator.
  GetDlgItemText(hwndDlg, kHokanFile, t.szHokanFile, kMaxPath);
  // Check boxes are stored as exactly 0 or 1.
  t.bHokanLoHiCase = Checked(hwndDlg, kHokanLoHiCase) ? 1 : 0;
  t.bUseHokanByFile = Checked(hwndDlg, kUseHokanByFile) ? 1 : 0;
  t.bUseKeyWordHelp = Checked(hwndDlg, kUseKeyWordHelp) ? 1 : 0;
  GetDlgItemText(hwndDlg, kKeyWordHelpFile, t.szKeyWordHelpFile, kMaxPath);
  GetDlgItemText(hwndDlg, kExtHelp, t.szExtHelp, kMaxPath);
  GetDlgItemText(hwndDlg, kExtHtmlHelp, t.szExtHtmlHelp, kMaxPath);
  t.bHtmlHelpIsSingle = Checked(hwndDlg, kHtmlHelpIsSingle) ? 1 : 0;
  // Always 1. Nothing here refuses the page's contents.
  return 1;
}
