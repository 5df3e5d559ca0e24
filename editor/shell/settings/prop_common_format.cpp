// Placeholder page: shows and keeps nothing until its controls are built.
#include "editor/shell/settings/prop_common_page.h"
#include "platform/sjis_literal.h"

using namespace platform;

void RegisterPropCommonFormatTemplate() {
  RegisterDialogTemplate(5104, [](DialogBuilder& b) { b.Caption("書式"_sj); });
}

INT_PTR PropCommonFormatProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return PropCommonAttach(page, lParam) != nullptr;
  CPropCommon* sheet = PropCommonOf(page);
  if (sheet && message == WM_NOTIFY) PropCommonNotify(page, *sheet, 5, lParam);
  return 0;
}
