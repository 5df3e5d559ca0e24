// How the editor answers the PPA interpreter while a program runs: procedures become commands
// through the command executor, functions are answered by the function evaluator, the object
// "UserErrorMes" is a text the program may set, and errors are shown once per run. One program
// runs at a time in a process, so the run's state is the process's.
#pragma once

#include <string>

struct SharedSettings;
class CEditView;

struct PpaRunState {
  CEditView* pane = nullptr;            // the pane the running program works on
  SharedSettings* record = nullptr;     // the shared settings record
  std::string result;                   // the last string function's answer, handed out by pointer
  std::string userErrorMes;             // the interpreter object "UserErrorMes"
  bool errorShown = false;              // this run has shown its one error
};

PpaRunState& GetPpaRunState();

// The callbacks, with the library's conventions (ppa_dll.h).
void PpaProcedure(int id, const char* const* args, int count, int* error);
void PpaIntFunction(int id, const char* const* args, int count, int* error, int* result);
void PpaStrFunction(int id, const char* const* args, int count, int* error, const char** result);
void PpaStrObject(int index, unsigned char mode, int* error, const char** value);
void PpaError(int code, const char* text);
void PpaFinish();
