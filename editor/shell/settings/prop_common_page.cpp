#include "editor/shell/settings/prop_common_page.h"

#include <algorithm>
#include <string>

#include "editor/foundation/text/text_utils.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/property_sheet.h"
#include "platform/win_help.h"

using namespace platform;

CPropCommon* PropCommonAttach(HWND page, LPARAM lParam) {
  const auto* psp = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
  auto* sheet = psp ? reinterpret_cast<CPropCommon*>(psp->lParam) : nullptr;
  SetWindowLongPtr(page, DWLP_USER, reinterpret_cast<LONG_PTR>(sheet));
  return sheet;
}

CPropCommon* PropCommonOf(HWND page) { return reinterpret_cast<CPropCommon*>(GetWindowLongPtr(page, DWLP_USER)); }

UINT PropCommonNotify(HWND page, CPropCommon& sheet, int pageIndex, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return 0;
  switch (header->code) {
    case PSN_SETACTIVE:
      sheet.m_nPageNum = pageIndex;
      break;
    case PSN_HELP: {
      const int context = PropCommonPageHelpContext(pageIndex);
      const int topic = context < 0 ? 0 : CommandToHelpId(context);
      if (topic != 0) WinHelp(page, sheet.m_szHelpFile, HELP_CONTEXT, static_cast<uintptr_t>(topic));
      break;
    }
    default:
      break;
  }
  return header->code;
}

void PropCommonContextHelp(HWND page, const CPropCommon& sheet, UINT message, WPARAM wParam, LPARAM lParam,
                           const DWORD* helpIds) {
  if (message == WM_HELP) {
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    WinHelp(info ? info->hItemHandle : page, sheet.m_szHelpFile, HELP_WM_HELP, reinterpret_cast<uintptr_t>(helpIds));
  } else if (message == WM_CONTEXTMENU) {
    WinHelp(reinterpret_cast<HWND>(wParam), sheet.m_szHelpFile, HELP_CONTEXTMENU,
            reinterpret_cast<uintptr_t>(helpIds));
  }
}

int PropCommonReadNumber(HWND page, int editId, int low, int high) {
  char text[64] = {};
  GetDlgItemText(page, editId, text, sizeof(text));
  return std::clamp(AtoiSaturated(text), low, high);
}

void PropCommonSpin(HWND page, int editId, int delta, int low, int high) {
  int value = PropCommonReadNumber(page, editId, INT32_MIN, INT32_MAX);
  if (delta < 0) {
    value = value == INT32_MAX ? value : value + 1;
  } else if (delta > 0) {
    value = value == INT32_MIN ? value : value - 1;
  }
  SetDlgItemInt(page, editId, static_cast<UINT>(std::clamp(value, low, high)), 1);
}
