// How a new edit window chooses its size, show state and position (template 5117): the window page
// of the common settings opens it on copies of the record's fields and takes them back after OK.
#pragma once

#include "editor/foundation/ui/dialog_base.h"

class CWindowSizeDialog : public CDialogBase {
 public:
  static constexpr int kTemplate = 5117;
  static constexpr int kSizeDefault = 1480;
  static constexpr int kSizeKeep = 1481;
  static constexpr int kSizeGiven = 1482;
  static constexpr int kPosDefault = 1485;
  static constexpr int kPosKeep = 1486;
  static constexpr int kPosGiven = 1487;
  static constexpr int kShowState = 1490;
  static constexpr int kWidth = 1329;
  static constexpr int kWidthSpin = 1488;
  static constexpr int kHeight = 1330;
  static constexpr int kHeightSpin = 1489;
  static constexpr int kX = 1327;
  static constexpr int kXSpin = 1483;
  static constexpr int kY = 1328;
  static constexpr int kYSpin = 1484;
  static constexpr int kHelp = 9;

  // The modes (0 the system's choice, 1 the last one kept, 2 the given one: bSaveWindowSize,
  // nSaveWindowPos), the show state (0 normal, 1 minimised, 2 maximised: nWinSizeType) and the
  // rectangle (top the y, left the x, right the width, bottom the height) are copied in, and out
  // again only after OK. Returns 1.
  int DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnSaveWindowSize, int* pnSaveWindowPos, int* pnWinSizeType,
              RECT* prcWindow);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnButtonClicked(int wID) override;
  void FillControls() override;
  int ReadControls() override;

  static void RegisterTemplate();

  int m_nSaveWindowSize = 0;
  int m_nSaveWindowPos = 0;
  int m_nWinSizeType = 0;
  int m_nWinPosY = 0;
  int m_nWinPosX = 0;
  int m_nWinSizeCX = 0;
  int m_nWinSizeCY = 0;

 private:
  // The numbers of a given size or position only while that mode is chosen.
  void UpdateEnabling();
};
