// The external-command dialog (template 182): the command line to run, from the history of
// commands, and whether its output is captured into the output window.
#pragma once

#include "editor/foundation/settings/shared_settings.h"
#include "editor/shell/dialogs/command_dialog.h"

class CExecCommandDialog : public CCommandDialog {
 public:
  CExecCommandDialog();

  static constexpr int kTemplate = 182;
  static constexpr int kCommand = 1328;
  static constexpr int kCaptureOutput = 1329;
  static constexpr int kBrowse = 1303;
  static constexpr int kRecent = 1021;
  static constexpr int kCommandLimit = kCommandTextSize;

  // Clears the text and runs the dialog; 1 after OK with the command in m_szCommand (bGetStdout
  // stored), 0 after Cancel.
  INT_PTR DoModal(HINSTANCE hInstance, HWND hwndParent, LPARAM lParam);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnButtonClicked(int wID) override;
  const DWORD* GetHelpIds() override;
  void FillControls() override;
  int ReadControls() override;

  static void RegisterTemplate();

  char m_szCommand[kCommandLimit + 1] = {};
};
