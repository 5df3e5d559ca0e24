/*
 * Runs the one-line input dialog from a template that is built once per process. DoModal stores
 * the caption, the prompt, the limit and a trimmed copy of the initial text in the object, and
 * hands the object to the dialog procedure as the dialog's parameter. The static procedure finds
 * the object again through DWLP_USER. DispatchEvent fills the controls on WM_INITDIALOG and takes
 * the edit's text back on OK, while Cancel leaves m_cmemText as the initial text. After the dialog
 * ends, DoModal copies m_cmemText back into the caller's buffer.
 */
#include "editor/shell/dialogs/input_dialog.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"

using namespace platform;

namespace {

// Pairs of control id and help context id for WinHelp's HELP_WM_HELP and HELP_CONTEXTMENU, ended
// by two zeros; the edit field and the prompt share one context.
constexpr DWORD kInputHelpIds[] = {IDOK, 13000, IDCANCEL, 13001, 1086, 13002, 1130, 13002, 0, 0};

}  // namespace

void CInputDialog::RegisterTemplate() {
  RegisterDialogTemplate(kTemplate, [](DialogBuilder& b) {
    b.Caption("");
    b.StaticText(kPrompt, "").NoPrefix().Width(40);
    b.Edit(kEdit).Width(40);
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK"_sj).Default();
      b.PushButton(IDCANCEL, "キャンセル"_sj);
    });
  });
}

CInputDialog::CInputDialog() { GetHelpFilePath(m_szHelpFile, sizeof m_szHelpFile); }

int CInputDialog::DoModal(HINSTANCE hInstance, HWND hwndParent, const char* pszTitle, const char* pszMessage,
                          int nMaxTextLen, char* pszText) {
  // The template is registered on the first call only, even when several threads call at once.
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplate);
  m_hInstance = hInstance;
  m_hwndParent = hwndParent;
  m_pszTitle = pszTitle ? pszTitle : "";
  m_pszMessage = pszMessage ? pszMessage : "";
  // A negative limit is taken as 0, so each buffer below keeps at least one byte for the
  // terminating zero; a limit of 8 gives 9 bytes.
  m_nMaxTextLen = std::max(nMaxTextLen, 0);
  // The initial text as the field can hold it: whole characters within the limit.
  std::vector<char> initial(static_cast<size_t>(m_nMaxTextLen) + 1, '\0');
  CopyWholeChars(initial.data(), m_nMaxTextLen + 1, pszText ? pszText : "");
  m_cmemText.AssignString(initial.data());
  const INT_PTR result = DialogBoxParam(m_hInstance, MAKEINTRESOURCE(kTemplate), m_hwndParent, InputDialogProc,
                                        reinterpret_cast<LPARAM>(this));
  if (pszText) std::memcpy(pszText, m_cmemText.GetPtr(), static_cast<size_t>(m_cmemText.GetLength()) + 1);
  // DialogBoxParam returns -1 when the dialog cannot be created, and that ends up as 0 here, the
  // same as Cancel.
  return result == 1 ? 1 : 0;
}

INT_PTR CInputDialog::InputDialogProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    // Messages that arrive before WM_INITDIALOG find no pointer in DWLP_USER yet, so they return
    // 0.
    SetWindowLongPtr(hwndDlg, DWLP_USER, lParam);
    auto* dialog = reinterpret_cast<CInputDialog*>(lParam);
    return dialog ? dialog->DispatchEvent(hwndDlg, uMsg, wParam, lParam) : 0;
  }
  auto* dialog = reinterpret_cast<CInputDialog*>(GetWindowLongPtr(hwndDlg, DWLP_USER));
  return dialog ? dialog->DispatchEvent(hwndDlg, uMsg, wParam, lParam) : 0;
}

INT_PTR CInputDialog::DispatchEvent(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      SetWindowText(hwndDlg, m_pszTitle);
      SendDlgItemMessage(hwndDlg, kEdit, EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxTextLen), 0);
      SetDlgItemText(hwndDlg, kEdit, m_cmemText.GetPtr());
      SetDlgItemText(hwndDlg, kPrompt, m_pszMessage);
      return 1;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          std::vector<char> text(static_cast<size_t>(m_nMaxTextLen) + 1, '\0');
          // This buffer has the limit plus one bytes, matching the EM_LIMITTEXT set at start, so
          // the whole field fits together with its zero.
          GetDlgItemText(hwndDlg, kEdit, text.data(), m_nMaxTextLen + 1);
          m_cmemText.AssignString(text.data());
          EndDialog(hwndDlg, 1);
          return 1;
        }
        case IDCANCEL:
          EndDialog(hwndDlg, 0);
          return 1;
        default:
          return 0;
      }
    case WM_HELP: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      WinHelp(info ? info->hItemHandle : hwndDlg, m_szHelpFile, HELP_WM_HELP, reinterpret_cast<uintptr_t>(kInputHelpIds));
      return 1;
    }
    case WM_CONTEXTMENU:
      WinHelp(hwndDlg, m_szHelpFile, HELP_CONTEXTMENU, reinterpret_cast<uintptr_t>(kInputHelpIds));
      return 1;
    default:
      return 0;
  }
}
