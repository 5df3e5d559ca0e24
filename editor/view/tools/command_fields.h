// A user's command line made the arguments of a program: split by the double-quote rule first,
// then the "$" fields of the caption language expanded inside each argument, so that nothing a
// field brings in (a file name, the selection) is ever split or parsed again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CEditDoc;

// Each argument expanded into at most kMostArgumentBytes bytes of whole characters.
inline constexpr int kMostArgumentBytes = 1023;
std::vector<std::string> ExpandCommandArguments(CEditDoc& doc, std::string_view commandText);
