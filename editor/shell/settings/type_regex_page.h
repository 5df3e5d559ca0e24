// The type sheet's page "正規表現キーワード" (template 219): up to 100 regular-expression keywords of
// a type, each a pattern in the library's delimiters and the colour item of its matches, kept in a
// list view while the page is open and written into the sheet's copy after every change.
#pragma once

namespace regex_page {
enum : int {
  kList = 1407,
  kPattern = 1404,
  kColor = 1408,
  kUseRegex = 1406,
  kVersion = 1417,
  kAdd = 1413,
  kInsert = 1142,
  kReplace = 1399,
  kDelete = 1400,
  kTop = 1394,
  kBottom = 1395,
  kUp = 1411,
  kDown = 1412,
  kImport = 1414,
  kExport = 1415,
};
constexpr int kPatternLimit = 99;
}  // namespace regex_page

void RegisterTypeRegexPageTemplate();
