#include "game/script/script_first_pictures.h"

#include <algorithm>
#include <array>

#include "game/stage/picture_decode_ahead.h"
#include "platform/text/sjis.h"

namespace {

constexpr std::array<std::string_view, 6> kWaitingStatements = {"WAIT",      "GETBUTTON", "GETSELECT",
                                                                 "QUICKLOAD", "END",       "QUIT"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The statement's first word in capitals ("" when it starts with no letter).
std::string FirstWord(std::string_view line) {
  std::string word;
  for (char c : line) {
    if (!IsWordByte(c)) break;
    word += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return word;
}

size_t CharacterWidth(std::string_view text, size_t i) {
  return platform::IsSjisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The first word of a statement that may start with blanks.
std::string StatementWord(std::string_view statement) {
  while (!statement.empty() && IsBlank(statement.front())) statement.remove_prefix(1);
  return FirstWord(statement);
}

bool IsWaiting(std::string_view word) {
  return std::find(kWaitingStatements.begin(), kWaitingStatements.end(), word) != kWaitingStatements.end();
}

// Which quoted name of a statement to list: the statement's first word in capitals, and the name.
using NameFilter = bool (*)(std::string_view word, std::string_view name);

// Adds the quoted names the filter takes of the line's statements (':' parts one from the next) up
// to the first that waits; false when one waits. A '#' outside quotes starts a comment.
// Double-byte characters are stepped over whole, as the lexer reads them.
bool AddQuotedNames(std::string_view line, NameFilter filter, std::vector<std::string>& names, size_t limit) {
  std::string word = StatementWord(line);
  if (IsWaiting(word)) return false;
  size_t i = 0;
  while (i < line.size() && names.size() < limit) {
    const char c = line[i];
    if (c == '#') return true;
    if (c == ':') {
      word = StatementWord(line.substr(i + 1));
      if (IsWaiting(word)) return false;
      ++i;
      continue;
    }
    if (c != '"') {
      i += CharacterWidth(line, i);
      continue;
    }
    size_t end = i + 1;
    while (end < line.size() && line[end] != '"') end += CharacterWidth(line, end);
    if (end >= line.size()) return true;  // unclosed: the statement is an error, not a name
    const std::string name(line.substr(i + 1, end - i - 1));
    if (filter(word, name) && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    i = end + 1;
  }
  return true;
}

std::vector<std::string> QuotedNamesBeforeFirstWait(std::string_view scriptText, NameFilter filter, size_t limit) {
  std::vector<std::string> names;
  bool inMacro = false;
  while (!scriptText.empty() && names.size() < limit) {
    const size_t lineEnd = scriptText.find('\n');
    std::string_view line = scriptText.substr(0, lineEnd);
    scriptText.remove_prefix(lineEnd == std::string_view::npos ? scriptText.size() : lineEnd + 1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto first = static_cast<unsigned char>(line.front());
    if (!inMacro && (platform::IsSjisLead(first) || first == '<')) break;  // a message waits
    const std::string word = FirstWord(line);
    if (inMacro) {
      inMacro = word != "ENDMACRO";
      continue;
    }
    if (word == "MACRO") {
      inMacro = true;
      continue;
    }
    if (!AddQuotedNames(line, filter, names, limit)) break;
  }
  return names;
}

}  // namespace

std::vector<std::string> PicturesBeforeFirstWait(std::string_view scriptText, size_t limit) {
  return QuotedNamesBeforeFirstWait(
      scriptText, [](std::string_view, std::string_view name) { return DecodableAhead(name); }, limit);
}

std::string MusicBeforeFirstWait(std::string_view scriptText) {
  std::vector<std::string> names = QuotedNamesBeforeFirstWait(
      scriptText, [](std::string_view word, std::string_view name) { return word == "BGM" && !name.empty(); }, 1);
  return names.empty() ? std::string() : std::move(names.front());
}
