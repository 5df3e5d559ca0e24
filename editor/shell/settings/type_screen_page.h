// The type sheet's page "スクリーン" (template 5101): names, layout numbers, tabs, indentation,
// outline kind, IME and line breaking of a type.
#pragma once

#include <string_view>

namespace screen_page {
enum : int {
  kTypeName = 1086,
  kTypeExts = 1109,
  kWrapColumn = 1029,
  kWrapColumnSpin = 1034,
  kCharSpacing = 1031,
  kCharSpacingSpin = 1035,
  kLineSpace = 1037,
  kLineSpaceSpin = 1038,
  kTabWidth = 1050,
  kTabWidthSpin = 1040,
  kTabArrow = 1456,
  kTabViewString = 1039,
  kInsSpace = 1417,
  kIndentChars = 1110,
  kOutlineByKind = 1324,
  kOutlineByRule = 1325,
  kOutlineKind = 1301,
  kOutlineRuleFile = 1426,
  kOutlineRuleChoose = 1427,
  kAutoIndent = 1009,
  kAutoIndentZenSpace = 1011,
  kRTrimPrevLine = 1013,
  kSmartIndent = 1302,
  kIndentLayout = 1010,
  kImeState = 1303,
  kImeMode = 1304,
  kEnglishWordWrap = 1261,
  kKinsokuHead = 1262,
  kKinsokuTail = 1263,
  kKinsokuRet = 1264,
  kKinsokuKuto = 1265,
  kKinsokuHeadText = 1428,
  kKinsokuTailText = 1429,
  kUseDocumentIcon = 1076,
};
// The outline value of the rule file.
constexpr int kOutlineRuleValue = 12;
// The indentation characters kept: the field holds 63 bytes and its NUL, but it is read back into
// 62, so the edit takes no more than is kept and nothing is ever cut inside a character.
constexpr int kIndentCharsLimit = 62;
}  // namespace screen_page

// The tab mark from the typed text: "^" and seven blanks, each position replaced by the typed
// character there while the characters are 0x20 to 0x7E (the first other one, or the end, stops);
// out holds the eight characters and a NUL.
void MakeTabViewString(std::string_view typed, char (&out)[17]);

void RegisterTypeScreenPageTemplate();
