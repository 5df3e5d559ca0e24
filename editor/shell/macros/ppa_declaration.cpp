/*
 * Builds the single declaration line the interpreter receives for a table row, from its result
 * type, macro name, up to four argument types and its id.
 */
#include "editor/shell/macros/ppa_declaration.h"

#include "editor/view/commands/command_table.h"

std::string MakePpaDeclaration(const MacroFuncInfo& row) {
  const bool function = row.m_varResult != kVtEmpty;
  std::string line = function ? "function S_" : "procedure S_";
  line += row.m_pszFuncName;
  std::string parameters;
  // Parameters stop at the first empty slot and are named by type letter and position, so a text
  // then an integer reads "s0: string; i1: Integer".
  for (int i = 0; i < 4 && row.m_varArguments[i] != kVtEmpty; ++i) {
    if (!parameters.empty()) parameters += "; ";
    // An argument of another type keeps the interpreter's "u0" whatever its place.
    if (row.m_varArguments[i] == kVtText) {
      parameters += "s" + std::to_string(i) + ": string";
    } else if (row.m_varArguments[i] == kVtInt) {
      parameters += "i" + std::to_string(i) + ": Integer";
    } else {
      parameters += "u0: Unknown";
    }
  }
  if (!parameters.empty()) line += "(" + parameters + ")";
  if (row.m_varResult == kVtText) {
    line += ": string";
  } else if (row.m_varResult == kVtInt) {
    line += ": Integer";
  }
  line += "; index " + std::to_string(row.m_nFuncID) + ";";
  return line;
}
