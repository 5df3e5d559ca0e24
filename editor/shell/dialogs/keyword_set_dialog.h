// The keyword sets of a file type's ten keyword colours (template 243): the type's colour page
// opens it on a copy of the ten set indexes and takes them back after OK.
#pragma once

#include "editor/foundation/ui/dialog_base.h"

class CKeywordSetTable;

class CKeywordSetDialog : public CDialogBase {
 public:
  static constexpr int kTemplate = 243;
  static constexpr int kFirstList = 1494;  // the ten lists are 1494 to 1503, colours 1 to 10
  static constexpr int kSetCount = 10;

  // The ten indexes (-1 for none) are copied in, and out again only after OK. Returns 1.
  int DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnSetIndexes);

  INT_PTR OnButtonClicked(int wID) override;
  void FillControls() override;
  int ReadControls() override;

  static void RegisterTemplate();

  int m_nSet[kSetCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

 private:
  const CKeywordSetTable* m_pcKeywordSets = nullptr;  // the shared record's; null without one
};
