// The declaration line the PPA interpreter gets for each command and function row.
#include <gtest/gtest.h>

#include <string>

#include "editor/shell/macros/ppa_declaration.h"
#include "editor/view/commands/command_table.h"

namespace {

struct DeclarationCase {
  const char* name;
  int id;
  const char* line;
};

const DeclarationCase kRows[] = {
    {"a command without arguments", 30101, "procedure S_FileNew; index 30101;"},
    {"a function of an integer giving text", 40004, "function S_GetLineStr(i0: Integer): string; index 40004;"},
    {"a function of text giving text", 40003, "function S_ExpandParameter(s0: string): string; index 40003;"},
    {"a function of an integer giving an integer", 40005, "function S_GetLineCount(i0: Integer): Integer; index 40005;"},
    {"a function without arguments", 40012, "function S_IsInsMode: Integer; index 40012;"},
    {"a command of text and integers", 30106,
     "procedure S_FileSaveAs(s0: string; i1: Integer; i2: Integer); index 30106;"},
    {"a command of one integer", 30200, "procedure S_Char(i0: Integer); index 30200;"},
};

TEST(PpaDeclarationTest, EachRowIsDeclaredWithItsParametersResultAndId) {
  for (const DeclarationCase& c : kRows) {
    const MacroFuncInfo* row = CMacro::GetFuncInfoByID(c.id);
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(MakePpaDeclaration(*row), c.line) << c.name;
  }
}

TEST(PpaDeclarationTest, OtherTypesAreUnknownAndEndTheParametersAtTheFirstEmptyOne) {
  // Types the tables never use: an argument is "u0: Unknown" wherever it stands, a result adds
  // nothing but still makes a function.
  const MacroFuncInfo odd{7, "Odd", {11, kVtText, 12, 0}, 5, 0};
  EXPECT_EQ(MakePpaDeclaration(odd), "function S_Odd(u0: Unknown; s1: string; u0: Unknown); index 7;");
  const MacroFuncInfo gap{8, "Gap", {kVtInt, 0, kVtText, kVtText}, 0, 0};
  EXPECT_EQ(MakePpaDeclaration(gap), "procedure S_Gap(i0: Integer); index 8;");
}

}  // namespace
