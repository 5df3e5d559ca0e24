/*
 * Binds the PPA library, registers the editor's callbacks and declarations with it, and gives the
 * editor one process-wide CPpaDll whose SetSource and Execute do nothing while the library is
 * unavailable.
 */
#include "editor/shell/macros/ppa_dll.h"

#include <string>

#include "editor/shell/macros/ppa_callbacks.h"
#include "editor/shell/macros/ppa_declaration.h"
#include "editor/view/commands/command_table.h"

int CPpaDll::InitDll() {
  // The null entry ends the table.
  const ImportEntry entries[] = {
      {&m_fnExecute, "Execute"},         {&m_fnSetDeclare, "SetDeclare"},
      {&m_fnSetSource, "SetSource"},     {&m_fnSetDefProc, "SetDefProc"},
      {&m_fnSetDefine, "SetDefine"},     {&m_fnSetIntFunc, "SetIntFunc"},
      {&m_fnSetStrFunc, "SetStrFunc"},   {&m_fnSetProc, "SetProc"},
      {&m_fnSetErrProc, "SetErrProc"},   {&m_fnAbort, "ppaAbort"},
      {&m_fnGetVersion, "GetVersion"},   {&m_fnDeleteVar, "DeleteVar"},
      {&m_fnGetArgInt, "GetArgInt"},     {&m_fnGetArgStr, "GetArgStr"},
      {&m_fnGetArgBStr, "GetArgBStr"},   {&m_fnGetIntVar, "GetIntVar"},
      {&m_fnGetStrVar, "GetStrVar"},     {&m_fnGetBStrVar, "GetBStrVar"},
      {&m_fnSetIntVar, "SetIntVar"},     {&m_fnSetStrVar, "SetStrVar"},
      {&m_fnAddIntObj, "AddIntObj"},     {&m_fnAddStrObj, "AddStrObj"},
      {&m_fnAddIntVar, "AddIntVar"},     {&m_fnAddStrVar, "AddStrVar"},
      {&m_fnSetIntObj, "SetIntObj"},     {&m_fnSetStrObj, "SetStrObj"},
      {&m_fnAddRealVar, "AddRealVar"},   {&m_fnSetRealObj, "SetRealObj"},
      {&m_fnAddRealObj, "AddRealObj"},   {&m_fnGetRealVar, "GetRealVar"},
      {&m_fnSetRealVar, "SetRealVar"},   {&m_fnSetRealFunc, "SetRealFunc"},
      {&m_fnGetArgReal, "GetArgReal"},   {&m_fnIsRunning, "IsRunning"},
      {&m_fnSetFinishProc, "SetFinishProc"}, {nullptr, nullptr},
  };
  // When binding fails InitDll answers 1 before registering anything, so no callback or
  // declaration reaches a partly bound library.
  if (!BindEntryPoints(entries)) return 1;

  m_fnSetIntFunc(&PpaIntFunction);
  m_fnSetStrFunc(&PpaStrFunction);
  m_fnSetProc(&PpaProcedure);
  m_fnSetErrProc(&PpaError);
  m_fnSetStrObj(&PpaStrObject);
  m_fnSetFinishProc(&PpaFinish);
  m_fnSetDefine("tovara-editor");
  // Declared under the same index PpaStrObject checks, so the program's reads and writes of
  // UserErrorMes reach the run state.
  m_fnAddStrObj("UserErrorMes", "", 0, kUserErrorMesIndex);
  // Functions first, then commands, each table in its order.
  for (const MacroFuncInfo* table : {m_MacroFuncInfoNotCommandArr, m_MacroFuncInfoArr}) {
    // Each table ends at its row with id -1; every declaration string is alive for the whole
    // SetDefProc call.
    for (const MacroFuncInfo* row = table; row->m_nFuncID != -1; ++row) {
      const std::string declaration = MakePpaDeclaration(*row);
      m_fnSetDefProc(declaration.c_str());
    }
  }
  return 0;
}

// The argument is not used; the name is always the same.
const char* CPpaDll::GetDllName(const char*) { return "PPA.DLL"; }

void CPpaDll::SetSource(const char* source) const {
  // A null source is passed as an empty text.
  if (IsAvailable() && m_fnSetSource) m_fnSetSource(source ? source : "");
}

void CPpaDll::Execute() const {
  if (IsAvailable() && m_fnExecute) m_fnExecute();
}

CPpaDll& GetPpaDll() {
  // Made at first use; the same loader serves the manager and its registrar.
  static CPpaDll instance;
  return instance;
}
