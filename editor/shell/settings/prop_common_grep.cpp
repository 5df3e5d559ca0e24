// Placeholder page: shows and keeps nothing until its controls are built.
#include "editor/shell/settings/prop_common_page.h"
#include "platform/sjis_literal.h"

using namespace platform;

void RegisterPropCommonGrepTemplate() {
  RegisterDialogTemplate(5111, [](DialogBuilder& b) { b.Caption("Grep"_sj); });
}

INT_PTR PropCommonGrepProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return PropCommonAttach(page, lParam) != nullptr;
  CPropCommon* sheet = PropCommonOf(page);
  if (sheet && message == WM_NOTIFY) PropCommonNotify(page, *sheet, 7, lParam);
  return 0;
}
