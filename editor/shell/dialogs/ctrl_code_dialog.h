// The control-code dialog (template 5116): a control character to insert, chosen from a list of
// the 33 codes or at once by its key (the code's letter, or the Japanese layout's key for the
// codes above 0x1A).
#pragma once

#include <span>

#include "editor/shell/dialogs/command_dialog.h"

class CCtrlCodeDialog : public CCommandDialog {
 public:
  CCtrlCodeDialog();

  static constexpr int kTemplate = 5116;
  static constexpr int kList = 1438;

  // One code of the table: its virtual key, name and description (null: a second key of a code
  // that has its row elsewhere).
  struct CodeEntry {
    int code;
    int virtualKey;
    const char* name;
    const char* description;
  };
  static std::span<const CodeEntry> Codes();

  // 1 with the chosen code in m_nCode, or 0.
  INT_PTR DoModal(HINSTANCE hInstance, HWND hwndParent, LPARAM lParam);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnNotify(WPARAM wParam, LPARAM lParam) override;
  const DWORD* GetHelpIds() override;
  void FillControls() override;
  int ReadControls() override;

  static void RegisterTemplate();

  int m_nCode = 0;
};
