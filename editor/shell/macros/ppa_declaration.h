// What the PPA interpreter is told of each editor command and function: one declaration line per
// row of the tables, naming it "S_" and its macro name with its parameters, result and id.
#pragma once

#include <string>

struct MacroFuncInfo;

// The row's declaration: "procedure S_FileNew; index 30101;" for a command without arguments,
// "function S_GetLineStr(i0: Integer): string; index 40004;" for a function with one.
std::string MakePpaDeclaration(const MacroFuncInfo& row);
