// The diff dialog (template 5115): the other side of a diff, a file by its path or another edit
// window, and the diff program's options, which it keeps in the shared settings.
#pragma once

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/dialogs/command_dialog.h"

class CEditDoc;

class CDiffDialog : public CCommandDialog {
 public:
  CDiffDialog();

  static constexpr int kTemplate = 5115;
  static constexpr int kOwnPath = 1428;
  static constexpr int kUseFile = 1326;
  static constexpr int kFile = 1429;
  static constexpr int kBrowse = 1430;
  static constexpr int kUseWindow = 1327;
  static constexpr int kWindowList = 1437;
  static constexpr int kIgnoreCase = 1431;
  static constexpr int kIgnoreAllSpace = 1432;
  static constexpr int kIgnoreSpaceChange = 1433;
  static constexpr int kIgnoreBlankLines = 1434;
  static constexpr int kExpandTabs = 1435;
  static constexpr int kDocumentIsNew = 1324;
  static constexpr int kDocumentIsOld = 1325;
  static constexpr int kReportNoDifference = 1475;
  static constexpr int kNotifyNotFound = 1192;
  static constexpr int kSearchAll = 1419;

  // Runs the dialog for the document; after OK what ReadControls gave (1: a target was chosen),
  // else 0. The other file's path, the other window and its modified flag are then in the fields.
  INT_PTR DoModal(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc, const char* pszPath, bool bIsModified);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnButtonClicked(int wID) override;
  INT_PTR OnSelChange(HWND hwndCtl, int wID) override;
  INT_PTR OnEditChange(HWND hwndCtl, int wID) override;
  const DWORD* GetHelpIds() override;
  void FillControls() override;
  int ReadControls() override;

  static void RegisterTemplate();

  char m_szFile1[kMaxPath] = {};
  char m_szFile2[kMaxPath] = {};
  bool m_bIsModified = false;
  bool m_bIsModifiedDst = false;
  int m_nDiffFlgOpt = 0;
  EditWindowId m_hWnd_Dst = 0;
  int m_nIndexSave = 0;

 private:
  // The file is the target: the window choice and the list's selection (remembered) are cleared.
  void ChooseFile();
  CEditDoc* m_pcEditDoc = nullptr;
  bool m_bFilling = false;
};
