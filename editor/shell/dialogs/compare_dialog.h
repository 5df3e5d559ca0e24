// The compare dialog (template 168): the other edit window to compare the document with, and
// whether the two windows are tiled side by side afterwards.
#pragma once

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/dialogs/command_dialog.h"

class CEditDoc;

class CCompareDialog : public CCommandDialog {
 public:
  CCompareDialog();

  static constexpr int kTemplate = 168;
  static constexpr int kWindowList = 1223;
  static constexpr int kOwnEntry = 1224;
  static constexpr int kTile = 1296;

  // Runs the dialog for the document (its path and modified flag as given); 1 after OK, with the
  // chosen window's path in pszCompareFile (kMaxPath bytes) and the window in *phwndCompareWnd, 0
  // otherwise. m_bCompareAndTileHorz goes in before and comes out after OK.
  INT_PTR DoModal(HINSTANCE hInstance, HWND hwndParent, CEditDoc* pcEditDoc, const char* pszPath, bool bIsModified,
                  char* pszCompareFile, EditWindowId* phwndCompareWnd);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  const DWORD* GetHelpIds() override;
  void FillControls() override;
  int ReadControls() override;

  static void RegisterTemplate();

  int m_bCompareAndTileHorz = 1;

 private:
  CEditDoc* m_pcEditDoc = nullptr;
  const char* m_pszPath = "";
  bool m_bIsModified = false;
  char* m_pszCompareFile = nullptr;
  EditWindowId* m_phwndCompareWnd = nullptr;
};
