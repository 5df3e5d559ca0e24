// What both settings sheets show when the platform's property sheet fails: no owner, information
// icon, topmost, the caption "作者に教えて欲しいエラー", and the sheet's own text formatted with the
// start page and the platform's reason.
#pragma once

// format takes the start page (%d) and then the reason (%s), as each sheet words it.
void ReportPropertySheetFailure(const char* format, int startPage);
