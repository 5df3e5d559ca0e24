// Placeholder page: shows and keeps nothing until its controls are built.
#include "editor/shell/settings/prop_common_page.h"
#include "platform/sjis_literal.h"

using namespace platform;

void RegisterPropCommonToolbarTemplate() {
  RegisterDialogTemplate(1539, [](DialogBuilder& b) { b.Caption("ツールバー"_sj); });
}

INT_PTR PropCommonToolbarProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return PropCommonAttach(page, lParam) != nullptr;
  CPropCommon* sheet = PropCommonOf(page);
  if (sheet && message == WM_NOTIFY) PropCommonNotify(page, *sheet, 10, lParam);
  return 0;
}
