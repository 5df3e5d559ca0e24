// Placeholder page: shows and keeps nothing until its controls are built.
#include "editor/shell/settings/prop_common_page.h"
#include "platform/sjis_literal.h"

using namespace platform;

void RegisterPropCommonUrlTemplate() {
  RegisterDialogTemplate(5110, [](DialogBuilder& b) { b.Caption("クリッカブルURL"_sj); });
}

INT_PTR PropCommonUrlProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return PropCommonAttach(page, lParam) != nullptr;
  CPropCommon* sheet = PropCommonOf(page);
  if (sheet && message == WM_NOTIFY) PropCommonNotify(page, *sheet, 6, lParam);
  return 0;
}
