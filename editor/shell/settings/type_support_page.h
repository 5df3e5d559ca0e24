// The type sheet's page "支援" (template 5114): the completion word file, the keyword help
// dictionary and the outside help files of a type.
#pragma once

namespace support_page {
enum : int {
  kHokanFile = 1201,
  kHokanFileChoose = 1203,
  kHokanLoHiCase = 1225,
  kUseHokanByFile = 1470,
  kUseKeyWordHelp = 1202,
  kKeyWordHelpLabel = 1365,
  kKeyWordHelpFile = 1088,
  kKeyWordHelpChoose = 1089,
  kExtHelp = 1420,
  kExtHelpChoose = 1422,
  kExtHtmlHelp = 1421,
  kExtHtmlHelpChoose = 1423,
  kHtmlHelpIsSingle = 1424,
};
}  // namespace support_page

void RegisterTypeSupportPageTemplate();
