/*
 * Takes the platform's reason for the sheet's failure and shows it with the start page through the
 * caller's format in an ownerless message box.
 */
#include "editor/shell/settings/property_sheet_failure.h"

#include <string>

#include "editor/foundation/text/show_message_box.h"
#include "platform/dialog/property_sheet.h"
#include "platform/text/sjis_literal.h"

void ReportPropertySheetFailure(const char* format, int startPage) {
  const std::string reason = platform::PropertySheetErrorText();
  ShowMessageBox(nullptr, MB_ICONINFORMATION | MB_TOPMOST, "作者に教えて欲しいエラー"_sj, format, startPage, reason.c_str());
}
