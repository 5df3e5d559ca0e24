/*
 * Splits a command text into arguments and joins arguments back into one. Splitting uses a
 * tokenizer that skips blanks inside quotes, then strips the quotes from each token. Joining
 * quotes any argument that is empty or holds a blank.
 */
#include "editor/foundation/text/command_arguments.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "editor/foundation/text/text_utils.h"

std::vector<std::string> SplitCommandArguments(std::string_view commandText) {
  // The text is cut at its first NUL; find gives npos when there is none, so min keeps the whole
  // size.
  std::string buffer(commandText.substr(0, std::min(commandText.find('\0'), commandText.size())));
  const int len = static_cast<int>(std::min<size_t>(buffer.size(), INT_MAX));
  std::vector<std::string> arguments;
  int pos = 0;
  while (const char* token = NextTokenOutsideQuotes(buffer.data(), len, &pos, " \t")) {
    std::string argument;
    // A quote (0x22) is below every trail byte, so dropping its bytes never cuts a character.
    for (const char* p = token; *p; ++p) {
      if (*p != '"') argument += *p;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::string JoinCommandArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    // An empty argument is quoted so that splitting the joined text gives it back instead of
    // dropping it.
    if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) {
      text += '"';
      text += argument;
      text += '"';
    } else {
      text += argument;
    }
  }
  return text;
}
