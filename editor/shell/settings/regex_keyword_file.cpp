/*
 * Reads and writes the regular-expression keyword file as text in memory. The reader splits lines
 * and keeps the "RxKey" lines whose pattern is enclosed and whose colour resolves, by key first
 * and then by display name, counting what it skips for length. The writer emits the header and one
 * numbered line per row.
 */
#include "editor/shell/settings/regex_keyword_file.h"

#include <cstdio>
#include <cstring>

#include "editor/shell/settings/settings_file_lines.h"
#include "platform/text/sjis_literal.h"

namespace {

// One byte of the record's field is kept for the terminator, leaving 99 for the pattern.
constexpr size_t kRegexPatternLimit = sizeof(RegexKeywordRecord::szPattern) - 1;

// A key match wins over display names; with null colors only keys match. strnlen keeps an
// unterminated name from being read past its field.
int ColorIndexOf(const std::string& name, const ColorItem* colors) {
  const int byKey = FindColorItemIndex(name.c_str());
  if (byKey >= 0) return byKey;
  for (int i = 0; colors && i < kColorItemCount; ++i) {
    if (strnlen(colors[i].szName, sizeof colors[i].szName) == name.size() &&
        std::memcmp(colors[i].szName, name.data(), name.size()) == 0) {
      return i;
    }
  }
  return -1;
}

}  // namespace

bool IsRegexKeywordEnclosed(std::string_view pattern) {
  static constexpr std::string_view kPairs[][2] = {{"/", "/k"},  {"m/", "/k"},  {"m#", "#k"},
                                                   {"/", "/ki"}, {"m/", "/ki"}, {"m#", "#ki"}};
  // Pairs are tried in order and the first match wins; the length test is strict, so "//k" (3
  // bytes against 1 + 2) is not enclosed but "/a/k" is.
  for (const auto& [prefix, suffix] : kPairs) {
    if (pattern.size() > prefix.size() + suffix.size() && pattern.substr(0, prefix.size()) == prefix &&
        pattern.substr(pattern.size() - suffix.size()) == suffix) {
      return true;
    }
  }
  return false;
}

RegexKeywordFileContents ReadRegexKeywordFile(std::string_view bytes, const ColorItem* colors) {
  RegexKeywordFileContents contents;
  for (const SettingsFileLine& line : SplitSettingsFileLines(bytes)) {
    // The cap is checked before each line, so lines after the 100th entry are not even counted as
    // long.
    if (contents.entries.size() >= static_cast<size_t>(kRegexKeywordCount)) break;
    if (line.tooLong) {
      ++contents.longLines;
      continue;
    }
    const std::string_view text = line.text;
    // E.g. "RxKey[007]=" fills bytes 0 to 10; the three bytes between the brackets are not
    // checked.
    if (text.size() <= 11 || text.substr(0, 6) != "RxKey[" || text.substr(9, 2) != "]=") continue;
    const std::string_view rest = text.substr(11);
    // Only the first comma splits, so commas inside the pattern survive, but a colour name cannot
    // hold one.
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) continue;
    const std::string_view pattern = rest.substr(comma + 1);
    if (pattern.empty() || !IsRegexKeywordEnclosed(pattern)) continue;
    const int color = ColorIndexOf(std::string(rest.substr(0, comma)), colors);
    if (color < 0) continue;
    // The length is tested only after the colour resolves, so longPatterns counts only entries
    // that would otherwise have been kept.
    if (pattern.size() > kRegexPatternLimit) {
      ++contents.longPatterns;
      continue;
    }
    contents.entries.push_back({std::string(pattern), color});
  }
  return contents;
}

std::string WriteRegexKeywordFile(std::span<const RegexKeywordFileRow> rows) {
  std::string out = "// 正規表現キーワード Ver1"_sj;
  out += "\r\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    char head[32];
    // The index is zero-padded to three digits, e.g. row 4 gives "RxKey[004]=", the fixed width
    // the reader's offsets expect.
    std::snprintf(head, sizeof head, "RxKey[%03zu]=", i);
    out += head;
    out += rows[i].color;
    out += ',';
    out += rows[i].pattern;
    out += "\r\n";
  }
  return out;
}
