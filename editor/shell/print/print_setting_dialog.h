// The print settings dialog (template 174): the eight named print settings of the shared record,
// one shown at a time (the list at the top chooses it), edited on copies that the caller gets back
// only on OK. Numbers out of range are pulled into their limits at the latest by the next tick of
// timer 1467 (500 ms), which also shows the characters per line and lines per page on the paper.
#pragma once

#include <functional>
#include <string>

#include "editor/foundation/settings/shared_settings.h"
#include "editor/foundation/ui/dialog_base.h"
#include "platform/window/timer.h"
#include "platform/core/win_types.h"

constexpr int kPrintSettingTemplate = 174;
constexpr UINT_PTR kPrintSettingTimer = 1467;

// The single-line input the rename button asks through (the caption, the prompt, the byte limit,
// the text in and out); 1 for OK. Tests replace it; the default runs template 154.
using SettingNameInput =
    std::function<int(HINSTANCE, HWND parent, const char* caption, const char* prompt, int maxBytes, std::string& text)>;
SettingNameInput SetSettingNameInput(SettingNameInput input);

class CPrintSettingDialog final : public CDialogBase {
 public:
  CPrintSettingDialog() = default;
  ~CPrintSettingDialog() override = default;

  // Runs the dialog on copies of the index and the eight settings; on OK (1) they are copied back.
  INT_PTR DoModal(HINSTANCE hInstance, HWND hwndParent, int* pnCurrentPrintSetting, PrintSettings* pPrintSettingArr);

  INT_PTR OnInitDialog(HWND hwndDlg, WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnDestroy() override;
  INT_PTR OnNotify(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnTimer(WPARAM wParam) override;
  int ReadControls() override;
  void FillControls() override;
  INT_PTR OnButtonClicked(int wID) override;
  INT_PTR OnSelChange(HWND hwndCtl, int wID) override;
  const DWORD* GetHelpIds() override;

  static void RegisterTemplate();

 private:
  void ShowSetting(bool store);
  void FillSettingList();

  int m_nCurrentPrintSetting = 0;
  PrintSettings m_PrintSettingArr[kPrintSettingSlots]{};
};
