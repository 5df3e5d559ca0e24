/*
 * Parses a keyword file into its keywords, skipping comment lines, empty lines and overlong lines,
 * and writes a set back under a comment header line and an empty line.
 */
#include "editor/shell/settings/keyword_file.h"

#include "editor/shell/settings/settings_file_lines.h"
#include "platform/text/sjis_literal.h"

KeywordFileContents ReadKeywordFile(std::string_view bytes) {
  KeywordFileContents contents;
  for (const SettingsFileLine& line : SplitSettingsFileLines(bytes)) {
    if (line.tooLong) {
      // Overlong lines are only counted, so the result reports how many were refused.
      ++contents.longLines;
      continue;
    }
    const bool comment = line.text.substr(0, 2) == "//" && (line.text.size() > 2 || line.ended);
    if (comment || line.text.empty()) continue;
    contents.keywords.emplace_back(line.text);
  }
  return contents;
}

std::string WriteKeywordFile(std::string_view setName, std::span<const std::string> keywords) {
  std::string out = "// ";
  out += setName;
  out += "  キーワード定義ファイル"_sj;
  // ReadKeywordFile skips both the header line, which starts with "//" and is longer than two
  // bytes, and the empty line after it.
  out += "\r\n\r\n";
  for (const std::string& keyword : keywords) {
    out += keyword;
    out += "\r\n";
  }
  return out;
}
