#include "editor/view/macros/key_macro_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/text_utils.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/commands/command_table.h"
#include "platform/text/sjis_literal.h"

namespace {

using namespace cmd;
using keymacro::kMaxArgs;

// A name is looked for before a "(" only this close to the line's first character.
constexpr size_t kMaxNameLength = 100;

// What a command's line holds: T a text, N a number. kDeclaredT: a command of no shape of its own whose first argument
// is declared a text; written as a number, its line would be refused when read.
enum class Shape { kT, kTN, kTTN, kTTTN, kJump, kN, kDeclaredT, kNone, kNoRow };

Shape ShapeOf(const KeyMacroCommand& command) {
  switch (command.nFuncID) {
    case kFileOpen:
    case kInsText:
      return Shape::kT;
    case kSearchNext:
    case kSearchPrev:
    case kBookmarkPattern:
    case kExecCommand:
      return Shape::kTN;
    case kReplace:
    case kReplaceAll:
    case kReplaceAllLine:
      return Shape::kTTN;
    case kGrep:
      return Shape::kTTTN;
    case kJump:
      return Shape::kJump;
    default:
      break;
  }
  const MacroFuncInfo* row = CMacro::GetFuncInfoByID(command.nFuncID);
  if (!row) return Shape::kNoRow;
  if (command.args.empty()) return Shape::kNone;
  return row->m_varArguments[0] == kVtText ? Shape::kDeclaredT : Shape::kN;
}

std::string TextArg(const KeyMacroCommand& command, size_t i) {
  return i < command.args.size() ? command.args[i] : std::string();
}

std::string NumberArg(const KeyMacroCommand& command, size_t i, int missing) {
  return std::to_string(i < command.args.size() ? AtoiSaturated(command.args[i]) : missing);
}

int CharSize(std::string_view text, size_t i) {
  return SjisCharSize(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()),
                      static_cast<int>(i));
}

// Whether the character at i is a lead byte without its trail right before c: written in front of
// an escaped c, such a byte would pair with the backslash and read back as another character.
bool IsLoneLeadBefore(std::string_view text, size_t i, char c) {
  return CharSize(text, i) == 1 && IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
         text[i + 1] == c;
}

bool HasLoneLeadBefore(std::string_view text, char c) {
  for (size_t i = 0; i < text.size(); i += CharSize(text, i))
    if (IsLoneLeadBefore(text, i, c)) return true;
  return false;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// How many of a line's arguments are texts: they come first in every shape.
size_t TextCount(Shape shape) {
  switch (shape) {
    case Shape::kT:
    case Shape::kDeclaredT:
    case Shape::kTN:
      return 1;
    case Shape::kTTN:
      return 2;
    case Shape::kTTTN:
      return 3;
    default:
      return 0;
  }
}

// A typed text without line breaks, in as few pieces as lines can carry: one, or one from each
// lone lead byte before a quote (a piece then holds only one such byte, at its start, and is
// written in the quotes the other kind).
void AppendTypedPieces(const KeyMacroCommand& typed, std::string_view text, std::vector<KeyMacroCommand>& out) {
  const auto append = [&](std::string_view piece) {
    KeyMacroCommand command = typed;
    command.args[0] = std::string(piece);
    out.push_back(std::move(command));
  };
  if (KeyMacroTextFitsALine(text)) {
    append(text);
    return;
  }
  size_t start = 0;
  for (size_t i = 0; i < text.size(); i += CharSize(text, i)) {
    if (i > start && (IsLoneLeadBefore(text, i, '\'') || IsLoneLeadBefore(text, i, '"'))) {
      append(text.substr(start, i - start));
      start = i;
    }
  }
  append(text.substr(start));
}

// A text argument in quotes: a backslash is doubled and the quote gets a backslash in front, whole
// characters stepped over. Single quotes, unless the text holds a lone lead byte before a single
// quote and none before a double quote: only double quotes then bring it back as it was.
void AppendQuoted(std::string& line, std::string_view text) {
  const char quote = HasLoneLeadBefore(text, '\'') && !HasLoneLeadBefore(text, '"') ? '"' : '\'';
  line += quote;
  for (size_t i = 0; i < text.size();) {
    const int size = CharSize(text, i);
    if (size == 1 && (text[i] == '\\' || text[i] == quote)) line += '\\';
    line.append(text.substr(i, static_cast<size_t>(size)));
    i += static_cast<size_t>(size);
  }
  line += quote;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return std::string(text, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof text - 1));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One line of the file (without its line end); false with the message on a fault.
bool ReadLine(std::string_view line, int lineNo, std::vector<KeyMacroCommand>& out, std::string* error) {
  const size_t n = line.size();
  size_t i = 0;
  while (i < n && (IsBlank(line[i]) || line[i] == '\r')) ++i;
  if (i == n || line.substr(i, 2) == "//") return true;

  const size_t paren = line.find('(', i);
  std::string name;
  if (paren != std::string_view::npos && paren - i < kMaxNameLength) name = line.substr(i, paren - i);
  const int id = GetMacroFuncIdByName(name.c_str());
  if (id == -1) {
    *error = Format("Line %d: %sは存在しない関数です．\n"_sj, lineNo, name.c_str());
    return false;
  }
  const MacroFuncInfo* row = CMacro::GetFuncInfoByID(id);
  KeyMacroCommand command{id, {}};
  const auto column = [](size_t at) { return static_cast<int>(at + 1); };

  size_t p = paren + 1;
  for (int index = 0; p < n; ++index) {
    while (p < n && IsBlank(line[p])) ++p;
    if (index >= kMaxArgs) {
      *error = Format("Line %d: Column %d: 引数が多すぎます\n"_sj, lineNo, column(p));
      return false;
    }
    const uint16_t type = row->m_varArguments[index];
    const char c = p < n ? line[p] : '\0';
    if (c == '\'' || c == '"') {
      if (type != kVtText && type != kVtEmpty) {
        *error = Format("Line %d: Column %d\r\n関数%sの%d番目の引数に文字列は置けません．"_sj, lineNo, column(p),
                        name.c_str(), index + 1);
        return false;
      }
      // One pass over whole characters: the closing quote is found and the escapes undone together,
      // so a trail byte 0x5C (as in "表") is never taken for a backslash.
      std::string text;
      size_t k = p + 1;
      for (;;) {
        if (k >= n) {
          *error = Format("Line %d:\r\n関数%sの%d番目の引数の終わりに%cがありません．"_sj, lineNo, name.c_str(),
                          index + 1, c);
          return false;
        }
        if (line[k] == c) break;
        if (line[k] == '\\' && k + 1 < n && (line[k + 1] == '\'' || line[k + 1] == '"' || line[k + 1] == '\\')) {
          text += line[k + 1];
          k += 2;
          continue;
        }
        const int size = CharSize(line, k);
        text.append(line.substr(k, static_cast<size_t>(size)));
        k += static_cast<size_t>(size);
      }
      command.args.push_back(std::move(text));
      p = k + 1;
    } else if (IsDigit(c)) {
      if (type != kVtInt && type != kVtEmpty) {
        *error = Format("Line %d: Column %d\r\n関数%sの%d番目の引数に数値は置けません．"_sj, lineNo, column(p),
                        name.c_str(), index + 1);
        return false;
      }
      const size_t start = p;
      while (p < n && IsDigit(line[p])) ++p;
      command.args.emplace_back(line.substr(start, p - start));
    } else if (c == ')') {
      break;
    } else {
      *error = Format("Line %d: Column %d: Syntax Error\n"_sj, lineNo, column(p));
      return false;
    }
    while (p < n && line[p] != ',' && line[p] != ')') ++p;
    if (p >= n || line[p] == ')') break;
    ++p;
  }
  out.push_back(std::move(command));
  return true;
}

}  // namespace

std::string_view KeyMacroFileHeader() { return "//キーボードマクロのファイル\r\n"_sj; }

std::vector<std::string> KeyMacroLineArguments(const KeyMacroCommand& command) {
  switch (ShapeOf(command)) {
    case Shape::kT:
    case Shape::kDeclaredT:
      return {TextArg(command, 0)};
    case Shape::kTN:
      return {TextArg(command, 0), NumberArg(command, 1, 0)};
    case Shape::kTTN:
      return {TextArg(command, 0), TextArg(command, 1), NumberArg(command, 2, 0)};
    case Shape::kTTTN:
      return {TextArg(command, 0), TextArg(command, 1), TextArg(command, 2), NumberArg(command, 3, 0)};
    case Shape::kJump:
      return {NumberArg(command, 0, 1), NumberArg(command, 1, 0)};
    case Shape::kN:
      return {NumberArg(command, 0, 0)};
    case Shape::kNone:
    case Shape::kNoRow:
      break;
  }
  return {};
}

bool KeyMacroTextFitsALine(std::string_view text) {
  return !HasLineBreak(text) && !(HasLoneLeadBefore(text, '\'') && HasLoneLeadBefore(text, '"'));
}

bool RecordKeyMacroCommand(KeyMacroCommand command, std::vector<KeyMacroCommand>& out) {
  const size_t texts = std::min(TextCount(ShapeOf(command)), command.args.size());
  if (std::all_of(command.args.begin(), command.args.begin() + static_cast<std::ptrdiff_t>(texts),
                  [](const std::string& text) { return KeyMacroTextFitsALine(text); })) {
    out.push_back(std::move(command));
    return true;
  }
  // Only typed text has a form in pieces that does the same when played.
  if (command.nFuncID != kInsText) return false;
  const std::string text = std::move(command.args[0]);
  const std::string_view rest = text;
  for (size_t start = 0;;) {
    const size_t brk = rest.find_first_of("\r\n", start);
    const std::string_view piece =
        rest.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start);
    if (!piece.empty()) AppendTypedPieces(command, piece, out);
    if (brk == std::string_view::npos) break;
    out.push_back(KeyMacroCommand{kChar, {"13"}});
    start = brk + (rest.compare(brk, 2, "\r\n") == 0 ? 2 : 1);
  }
  return true;
}

std::string WriteKeyMacroText(std::span<const KeyMacroCommand> commands) {
  std::string text(KeyMacroFileHeader());
  for (const KeyMacroCommand& command : commands) {
    const Shape shape = ShapeOf(command);
    if (shape == Shape::kNoRow) {
      text += "CMacro::GetFuncInfoByID()に、バグがあるのでエラーが出ましたぁぁぁぁぁぁあああ\r\n"_sj;
      continue;
    }
    char name[256];
    char displayName[256] = "";
    GetMacroFuncName(command.nFuncID, name, sizeof name, displayName);
    text += "S_";
    text += name;
    text += '(';
    const std::vector<std::string> args = KeyMacroLineArguments(command);
    const size_t texts = TextCount(shape);
    const MacroFuncInfo* row = CMacro::GetFuncInfoByID(command.nFuncID);
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) text += ", ";
      // The reader takes no sign before digits: a negative number where the command declares no
      // type (a text read there is taken as its number) goes in quotes, so that the file loads back.
      const bool negative = !args[i].empty() && args[i][0] == '-';
      if (i < texts || (negative && row && i < static_cast<size_t>(kMaxArgs) && row->m_varArguments[i] == kVtEmpty)) {
        AppendQuoted(text, args[i]);
      } else {
        text += args[i];
      }
    }
    text += ");\t// ";
    text += displayName;
    text += "\r\n";
  }
  return text;
}

bool ReadKeyMacroText(std::string_view text, std::vector<KeyMacroCommand>& out, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  int lineNo = 1;
  for (size_t pos = 0; pos < text.size(); ++lineNo) {
    const size_t lf = text.find('\n', pos);
    std::string_view line = text.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
    // Read as text: CR LF is one line end.
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = lf == std::string_view::npos ? text.size() : lf + 1;
    if (!ReadLine(line, lineNo, out, error)) return false;
  }
  return true;
}
