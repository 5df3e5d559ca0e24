// The type sheet's page "カラー" (template 5106): the 44 colour items of a type in an owner-drawn
// list, the comment delimiters, quote escape, line-number style, guide lines and the keyword sets
// of the ten keyword colours.
#pragma once

namespace color_page {
enum : int {
  kBlockStart1 = 1086,
  kBlockEnd1 = 1109,
  kBlockStart2 = 1087,
  kBlockEnd2 = 1112,
  kLineComment1 = 1110,
  kLineComment2 = 1111,
  kLineComment3 = 1113,
  kLineColumnOn1 = 1389,
  kLineColumnOn2 = 1077,
  kLineColumnOn3 = 1078,
  kLineColumn1 = 1234,
  kLineColumn2 = 1235,
  kLineColumn3 = 1236,
  kLineColumnSpin1 = 1390,
  kLineColumnSpin2 = 1186,
  kLineColumnSpin3 = 1187,
  kLineColumnLabel1 = 1391,
  kLineColumnLabel2 = 1392,
  kLineColumnLabel3 = 1393,
  kQuoteEscape0 = 1150,
  kQuoteEscape1 = 1151,
  kCountDisplayLines = 1214,
  kCountDocumentLines = 1215,
  kSeparatorNone = 1221,
  kSeparatorLine = 1222,
  kSeparatorChar = 1218,
  kLineTermChar = 1220,
  kLineTermLabel = 1356,
  kGuideLines = 1327,
  kKeywordSet1 = 1179,
  kKeywordSets = 1495,
  kColorList = 1211,
  kShow = 1212,
  kBold = 1213,
  kUnderline = 1085,
  kTextColor = 1056,
  kBackColor = 1060,
  kBackLabel = 1216,
  kAllText = 1145,
  kAllBack = 1144,
  kImport = 1171,
  kExport = 1173,
};
}  // namespace color_page

void RegisterTypeColorPageTemplate();
