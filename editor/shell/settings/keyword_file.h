// The keyword file ("*.kwd"): the keywords of one set, one a line. Written with CR LF: the line
// "// " + the set's name + "  キーワード定義ファイル", an empty line, then the keywords in the order
// given (the page sorts the set first).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct KeywordFileContents {
  std::vector<std::string> keywords;  // every non-empty line that is no comment, in file order
  int longLines = 0;                  // lines over 1023 bytes, refused whole
};

// Reads a keyword file from memory (lines end at CR, LF or CR LF). A line that starts with "//" is
// a comment when it is longer than two bytes or a line end follows it; so "//" alone as the last
// line, without a line end, is a keyword. A line over 1023 bytes is no keyword, nor any piece of it.
KeywordFileContents ReadKeywordFile(std::string_view bytes);
std::string WriteKeywordFile(std::string_view setName, std::span<const std::string> keywords);
