/*
 * Lists every file type of the shared record and returns the chosen one's index, with kApplyBit
 * added when the type is only to be applied. DoModal passes the starting type to FillControls
 * through m_nSettingType. The apply button and a double click on the list end the dialog with the
 * marked index, and Cancel ends it with -1.
 */
#include "editor/shell/dialogs/type_list_dialog.h"

#include <cstring>
#include <mutex>
#include <string>

#include "editor/foundation/settings/shared_settings.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

namespace {

constexpr int kTypeListCommand = 31110;
// Pairs of control id and help context id, ended by two zeros, returned by GetHelpIds.
constexpr DWORD kTypeListHelpIds[] = {1384, 12700, IDOK, 12701, IDCANCEL, 12702, 1099, 12703, 1153, 12704, 0, 0};

// A record's text field, read no further than the field.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

void CTypeListDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("タイプ別設定一覧"_sj);
    b.ListBox(kList).Width(48).Lines(20);
    b.Row([&] {
      b.PushButton(kApply, "一時適用(&A)"_sj);
      b.Stretch();
      b.PushButton(IDOK, "設定変更(&S)"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
      b.PushButton(kHelp, "ヘルプ(&H)"_sj);
    });
  });
}

CTypeListDialog::CTypeListDialog() : CCommandDialog(kTypeListCommand) {}

bool CTypeListDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnSettingType) {
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  m_nSettingType = pnSettingType ? *pnSettingType : 0;
  const INT_PTR result = CDialogBase::DoModal(hInstance, hwndParent, kTemplate, 0);
  // -1 is Cancel, and also a dialog that could not run.
  if (result < 0) return false;
  if (pnSettingType) *pnSettingType = static_cast<int>(result);
  return true;
}

void CTypeListDialog::FillControls() {
  SendDlgItemMessage(m_hWnd, kList, LB_RESETCONTENT, 0, 0);
  if (!m_pShareData) return;
  for (const TypeSettings& type : m_pShareData->TypeList) {
    std::string text = Field(type.szTypeName, sizeof type.szTypeName);
    const std::string exts = Field(type.szTypeExts, sizeof type.szTypeExts);
    // A type with extensions reads, for example, "Text ( txt )", while a type without any shows
    // only its name.
    if (!exts.empty()) text += " ( " + exts + " )";
    SendDlgItemMessage(m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendDlgItemMessage(m_hWnd, kList, LB_SETCURSEL, static_cast<WPARAM>(m_nSettingType), 0);
}

int CTypeListDialog::ReadControls() {
  return static_cast<int>(SendDlgItemMessage(m_hWnd, kList, LB_GETCURSEL, 0, 0));
}

INT_PTR CTypeListDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case kApply: {
      const int type = ReadControls();
      // Selecting type 3 ends the dialog with 0x10003; with no selection the result is -1, which
      // DoModal reads as Cancel.
      Close(type < 0 ? -1 : type + kApplyBit);
      return 1;
    }
    case IDCANCEL:
      Close(-1);
      return 1;
    default:
      return CCommandDialog::OnButtonClicked(wID);
  }
}

INT_PTR CTypeListDialog::OnDoubleClick(int wID) {
  // Double clicks on any control other than the list are left unhandled.
  if (wID != kList) return 0;
  const int type = ReadControls();
  Close(type < 0 ? -1 : type + kApplyBit);
  return 1;
}

const DWORD* CTypeListDialog::GetHelpIds() { return kTypeListHelpIds; }
