#pragma once
// The keyboard macro's ".mac" file, without a window: the text a list of recorded commands is saved
// as, and the reader that turns such a text back into commands. The file is Shift-JIS with CR LF
// line ends: a first comment line, then one call per command ("S_" + macro name + its arguments,
// a TAB and the command's display name as a comment).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keymacro {
// A command takes at most this many arguments, in the file and when it is played.
constexpr int kMaxArgs = 4;
}  // namespace keymacro

// One recorded command; numbers are kept as their decimal text.
struct KeyMacroCommand {
  int nFuncID = 0;
  std::vector<std::string> args;
  bool operator==(const KeyMacroCommand&) const = default;
};

// The file's first line.
std::string_view KeyMacroFileHeader();

// The arguments a command's line states, in the form the reader gives them back: texts as they are
// (a missing one empty), numbers in decimal after the usual conversion (saturated), only as many as
// the command's line shape has.
std::vector<std::string> KeyMacroLineArguments(const KeyMacroCommand& command);

// Whether a text argument comes back from a line of the file as it is: it holds no line break (CR
// or LF), and not both a lone lead byte before a single quote and one before a double quote (in
// front of an escaped quote such a byte pairs with the backslash, so only the other kind of quote
// can go round the text).
bool KeyMacroTextFitsALine(std::string_view text);

// Appends a command as recording keeps it, in the forms the file gives back unchanged. A typed
// text (InsText) goes in as its pieces between line breaks with a Char 13 for each break (CR LF,
// CR or LF), and a piece no line can carry as smaller ones, each from a lone lead byte before a
// quote. Any other command whose text no line can carry is refused: false, nothing appended.
bool RecordKeyMacroCommand(KeyMacroCommand command, std::vector<KeyMacroCommand>& out);

// The whole file for the commands, first line included.
std::string WriteKeyMacroText(std::span<const KeyMacroCommand> commands);

// Reads the text of a file (CR LF taken as LF) line by line, appending each command to out. On the
// first fault it stops with false and the message that tells it (line and 1-based byte column);
// the commands of earlier lines stay appended.
bool ReadKeyMacroText(std::string_view text, std::vector<KeyMacroCommand>& out, std::string* error);
