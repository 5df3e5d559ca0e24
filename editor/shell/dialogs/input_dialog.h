// The one-line input dialog (template 154): a caption, a prompt and an edit field of a byte
// limit, wherever a short name is typed. It has a dialog procedure of its own.
#pragma once

#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/memory.h"
#include "platform/dialog/dialog.h"

class CInputDialog {
 public:
  static constexpr int kTemplate = 154;
  static constexpr int kEdit = 1086;
  static constexpr int kPrompt = 1130;

  CInputDialog();
  CInputDialog(const CInputDialog&) = delete;
  CInputDialog& operator=(const CInputDialog&) = delete;

  // 1 for OK, 0 for Cancel (or a dialog that could not run). pszText holds the initial text and
  // receives the dialog's text in both cases (the initial text after Cancel); it holds nMaxTextLen
  // bytes and the terminating zero. The field takes at most nMaxTextLen bytes of whole characters.
  int DoModal(HINSTANCE hInstance, HWND hwndParent, const char* pszTitle, const char* pszMessage, int nMaxTextLen,
              char* pszText);

  static INT_PTR InputDialogProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static void RegisterTemplate();

 private:
  INT_PTR DispatchEvent(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

  HINSTANCE m_hInstance = nullptr;
  HWND m_hwndParent = nullptr;
  const char* m_pszTitle = "";
  const char* m_pszMessage = "";
  int m_nMaxTextLen = 0;
  CMemory m_cmemText;
  char m_szHelpFile[kMaxPath] = {};
};
