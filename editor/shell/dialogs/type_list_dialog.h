// The type list (template 147): one of the twenty file types, to open its settings or to put the
// document under it.
#pragma once

#include "editor/shell/dialogs/command_dialog.h"

class CTypeListDialog : public CCommandDialog {
 public:
  CTypeListDialog();

  static constexpr int kTemplate = 147;
  static constexpr int kList = 1153;
  static constexpr int kApply = 1384;
  // Added to the index when the apply button or a double click ended the dialog.
  static constexpr int kApplyBit = 0x10000;

  // False after Cancel; otherwise *pnSettingType receives the chosen type, with kApplyBit for
  // "apply". The type given in *pnSettingType starts selected.
  bool DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnSettingType);

  INT_PTR OnButtonClicked(int wID) override;
  INT_PTR OnDoubleClick(int wID) override;
  const DWORD* GetHelpIds() override;
  void FillControls() override;
  // The selected type (-1 for none).
  int ReadControls() override;

  static void RegisterTemplate();

 private:
  int m_nSettingType = 0;
};
