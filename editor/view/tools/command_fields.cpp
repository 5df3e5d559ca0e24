/*
 * Splits the command text into arguments, then rewrites each one through the document's caption
 * format into a buffer of kMostArgumentBytes plus its NUL.
 */
#include "editor/view/tools/command_fields.h"

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/command_arguments.h"

std::vector<std::string> ExpandCommandArguments(CEditDoc& doc, std::string_view commandText) {
  std::vector<std::string> arguments = SplitCommandArguments(commandText);
  char expanded[kMostArgumentBytes + 1];
  for (std::string& argument : arguments) {
    doc.ExpandCaptionFormat(argument.c_str(), expanded, sizeof expanded);
    argument = expanded;
  }
  return arguments;
}
