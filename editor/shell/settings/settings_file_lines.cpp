/*
 * Splits raw bytes into SettingsFileLine records, each marked as ended by a line end or not, and
 * as too long or not.
 */
#include "editor/shell/settings/settings_file_lines.h"

std::vector<SettingsFileLine> SplitSettingsFileLines(std::string_view bytes) {
  std::vector<SettingsFileLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    SettingsFileLine line;
    const size_t stop = end == std::string_view::npos ? bytes.size() : end;
    std::string_view whole = bytes.substr(start, stop - start);
    line.tooLong = whole.size() > kSettingsFileLineLimit;
    // The text stops at the first NUL, but tooLong was judged on the whole line before that cut.
    line.text = whole.substr(0, whole.find('\0'));
    if (end == std::string_view::npos) {
      lines.push_back(line);
      break;
    }
    line.ended = true;
    lines.push_back(line);
    start = end + 1;
    // CR LF counts as one line end. A final line end adds no empty line: "a\n" gives one ended
    // line, while "a\nb" gives an ended "a" and an unended "b". Empty input gives no lines.
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}
