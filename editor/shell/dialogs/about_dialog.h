// The about box (template 115): the editor's version and the executable's last change, a text of
// the team's, and two links, the first drawn as a link.
#pragma once

#include "editor/foundation/ui/dialog_base.h"
#include "editor/shell/dialogs/hyperlink_static.h"

class CAboutDialog : public CDialogBase {
 public:
  static constexpr int kTemplate = 115;
  static constexpr int kVersion = 1127;
  static constexpr int kLastModified = 1204;
  static constexpr int kInfo = 1398;
  static constexpr int kIcon = 1198;
  static constexpr int kLink = 1379;
  static constexpr int kSecondLink = 1380;
  static constexpr int kHelp = 1207;
  // The string resource shown in kInfo when it is registered.
  static constexpr UINT kInfoString = 4056;

  INT_PTR DoModal(HINSTANCE hInstance, HWND hwndParent);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnButtonClicked(int wID) override;
  INT_PTR OnSize(WPARAM wParam, LPARAM lParam) override;
  const DWORD* GetHelpIds() override;

  static void RegisterTemplate();
  // The addresses the two links show: the help file beside the executable and the folder it lies in.
  static std::string HelpFileAddress();
  static std::string ProgramFolderAddress();

  CHyperlinkStatic m_cUrlWnd;
};
