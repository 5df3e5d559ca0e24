// The PPA interpreter library "PPA.DLL", loaded once per process when a document first asks for
// the macro engines. Binding it hands it the editor's callbacks and declares every editor command
// and function to it. Nothing stands for the library on this system, so Load answers -2 and no
// document gets a PPA engine; a library with these entry points, named through
// CDllLoader::SetModuleFile, takes its place.
#pragma once

#include "editor/foundation/settings/dll_loader.h"

// The library's entry points and the callbacks it calls, declared as this program uses them.
extern "C" {
// Errors come back through *error: 0 for none.
using PpaProcCallback = void (*)(int id, const char* const* args, int count, int* error);
using PpaIntFuncCallback = void (*)(int id, const char* const* args, int count, int* error, int* result);
// The text stays valid until the next string function.
using PpaStrFuncCallback = void (*)(int id, const char* const* args, int count, int* error, const char** result);
// Mode 0 reads the object's text into *value; mode 1 sets it from *value.
using PpaStrObjCallback = void (*)(int index, unsigned char mode, int* error, const char** value);
using PpaIntObjCallback = void (*)(int index, unsigned char mode, int* error, int* value);
using PpaRealObjCallback = void (*)(int index, unsigned char mode, int* error, double* value);
using PpaRealFuncCallback = void (*)(int id, const char* const* args, int count, int* error, double* result);
using PpaErrCallback = void (*)(int code, const char* text);
using PpaFinishCallback = void (*)();

using PpaVoidFunc = void (*)();
using PpaTextFunc = void (*)(const char* text);
using PpaIntResultFunc = int (*)();
using PpaArgIntFunc = int (*)(int index);
using PpaArgStrFunc = const char* (*)(int index);
using PpaArgRealFunc = double (*)(int index);
using PpaGetIntVarFunc = int (*)(const char* name);
using PpaGetStrVarFunc = const char* (*)(const char* name);
using PpaGetRealVarFunc = double (*)(const char* name);
using PpaSetIntVarFunc = void (*)(const char* name, int value);
using PpaSetStrVarFunc = void (*)(const char* name, const char* value);
using PpaSetRealVarFunc = void (*)(const char* name, double value);
using PpaAddIntVarFunc = void (*)(const char* name, int value, int constant);
using PpaAddStrVarFunc = void (*)(const char* name, const char* value, int constant);
using PpaAddRealVarFunc = void (*)(const char* name, double value, int constant);
using PpaAddIntObjFunc = void (*)(const char* name, int value, int readOnly, int index);
using PpaAddStrObjFunc = void (*)(const char* name, const char* value, int readOnly, int index);
using PpaAddRealObjFunc = void (*)(const char* name, double value, int readOnly, int index);
using PpaSetProcFunc = void (*)(PpaProcCallback callback);
using PpaSetIntFuncFunc = void (*)(PpaIntFuncCallback callback);
using PpaSetStrFuncFunc = void (*)(PpaStrFuncCallback callback);
using PpaSetRealFuncFunc = void (*)(PpaRealFuncCallback callback);
using PpaSetErrProcFunc = void (*)(PpaErrCallback callback);
using PpaSetIntObjFunc = void (*)(PpaIntObjCallback callback);
using PpaSetStrObjFunc = void (*)(PpaStrObjCallback callback);
using PpaSetRealObjFunc = void (*)(PpaRealObjCallback callback);
using PpaSetFinishProcFunc = void (*)(PpaFinishCallback callback);
}

class CPpaDll : public CDllLoader {
 public:
  // The index the interpreter object "UserErrorMes" is declared under.
  static constexpr int kUserErrorMesIndex = 2;

  // Hands the program's source to the interpreter, then runs it; the callbacks answer its calls.
  // Nothing while the library is not loaded.
  void SetSource(const char* source) const;
  void Execute() const;

 protected:
  // Binds all 35 entry points (a missing one fails the load), then gives the callbacks, the
  // define "tovara-editor", the object "UserErrorMes" and every declaration.
  int InitDll() override;
  const char* GetDllName(const char* arg) override;

 private:
  PpaVoidFunc m_fnExecute = nullptr;
  PpaTextFunc m_fnSetDeclare = nullptr;
  PpaTextFunc m_fnSetSource = nullptr;
  PpaTextFunc m_fnSetDefProc = nullptr;
  PpaTextFunc m_fnSetDefine = nullptr;
  PpaSetIntFuncFunc m_fnSetIntFunc = nullptr;
  PpaSetStrFuncFunc m_fnSetStrFunc = nullptr;
  PpaSetProcFunc m_fnSetProc = nullptr;
  PpaSetErrProcFunc m_fnSetErrProc = nullptr;
  PpaVoidFunc m_fnAbort = nullptr;
  PpaIntResultFunc m_fnGetVersion = nullptr;
  PpaTextFunc m_fnDeleteVar = nullptr;
  PpaArgIntFunc m_fnGetArgInt = nullptr;
  PpaArgStrFunc m_fnGetArgStr = nullptr;
  PpaArgStrFunc m_fnGetArgBStr = nullptr;
  PpaGetIntVarFunc m_fnGetIntVar = nullptr;
  PpaGetStrVarFunc m_fnGetStrVar = nullptr;
  PpaGetStrVarFunc m_fnGetBStrVar = nullptr;
  PpaSetIntVarFunc m_fnSetIntVar = nullptr;
  PpaSetStrVarFunc m_fnSetStrVar = nullptr;
  PpaAddIntObjFunc m_fnAddIntObj = nullptr;
  PpaAddStrObjFunc m_fnAddStrObj = nullptr;
  PpaAddIntVarFunc m_fnAddIntVar = nullptr;
  PpaAddStrVarFunc m_fnAddStrVar = nullptr;
  PpaSetIntObjFunc m_fnSetIntObj = nullptr;
  PpaSetStrObjFunc m_fnSetStrObj = nullptr;
  PpaAddRealVarFunc m_fnAddRealVar = nullptr;
  PpaSetRealObjFunc m_fnSetRealObj = nullptr;
  PpaAddRealObjFunc m_fnAddRealObj = nullptr;
  PpaGetRealVarFunc m_fnGetRealVar = nullptr;
  PpaSetRealVarFunc m_fnSetRealVar = nullptr;
  PpaSetRealFuncFunc m_fnSetRealFunc = nullptr;
  PpaArgRealFunc m_fnGetArgReal = nullptr;
  PpaIntResultFunc m_fnIsRunning = nullptr;
  PpaSetFinishProcFunc m_fnSetFinishProc = nullptr;
};

// The process's library, made at its first use.
CPpaDll& GetPpaDll();
