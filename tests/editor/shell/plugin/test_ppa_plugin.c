/* Stands in for the PPA interpreter library: exports its 35 entry points, logs every call the
   editor makes (one line each, "Name" or "Name:argument"), and runs a source of lines of its own:
     proc ID TEXT    calls the procedure callback with one argument
     int ID TEXT     calls the integer-function callback, logs "int:RESULT,ERROR"
     str ID TEXT     calls the string-function callback, logs "str:RESULT,ERROR"
     set TEXT        sets the string object 2 ("UserErrorMes")
     err CODE TEXT   calls the error callback
   then calls the finish callback. Built once more without "SetFinishProc". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void (*ProcCb)(int, const char* const*, int, int*);
typedef void (*IntFuncCb)(int, const char* const*, int, int*, int*);
typedef void (*StrFuncCb)(int, const char* const*, int, int*, const char**);
typedef void (*StrObjCb)(int, unsigned char, int*, const char**);
typedef void (*ErrCb)(int, const char*);
typedef void (*FinishCb)(void);

static char* g_log;
static size_t g_logSize;
static char* g_source;
static ProcCb g_proc;
static IntFuncCb g_intFunc;
static StrFuncCb g_strFunc;
static StrObjCb g_strObj;
static ErrCb g_err;
static FinishCb g_finish;

static void Log(const char* name, const char* arg) {
  const size_t add = strlen(name) + (arg ? strlen(arg) + 1 : 0) + 1;
  char* grown = realloc(g_log, g_logSize + add + 1);
  if (!grown) return;
  g_log = grown;
  g_logSize += (size_t)sprintf(g_log + g_logSize, arg ? "%s:%s\n" : "%s\n", name, arg ? arg : "");
}

/* What the library holds goes with it when it is unloaded. */
__attribute__((destructor)) static void Release(void) {
  free(g_log);
  free(g_source);
}

const char* TestPpaLog(void) { return g_log ? g_log : ""; }
void TestPpaClearLog(void) {
  free(g_log);
  g_log = NULL;
  g_logSize = 0;
}

static void RunLine(char* line) {
  char* text = NULL;
  int id = 0;
  int error = 0;
  if (strncmp(line, "set ", 4) == 0) {
    const char* value = line + 4;
    if (g_strObj) g_strObj(2, 1, &error, &value);
    return;
  }
  char kind[8] = {0};
  int used = 0;
  if (sscanf(line, "%7s %d %n", kind, &id, &used) < 2) return;
  text = line + used;
  const char* args[1] = {text};
  char note[1200];
  if (strcmp(kind, "proc") == 0 && g_proc) {
    g_proc(id, args, 1, &error);
  } else if (strcmp(kind, "int") == 0 && g_intFunc) {
    int result = -12345;
    g_intFunc(id, args, 1, &error, &result);
    snprintf(note, sizeof note, "%d,%d", result, error);
    Log("int", note);
  } else if (strcmp(kind, "str") == 0 && g_strFunc) {
    const char* result = NULL;
    g_strFunc(id, args, 1, &error, &result);
    snprintf(note, sizeof note, "%s,%d", result ? result : "(null)", error);
    Log("str", note);
  } else if (strcmp(kind, "err") == 0 && g_err) {
    g_err(id, text);
  }
}

void Execute(void) {
  Log("Execute", g_source);
  char* source = g_source ? strdup(g_source) : NULL;
  for (char* line = source ? strtok(source, "\n") : NULL; line; line = strtok(NULL, "\n")) RunLine(line);
  free(source);
  if (g_finish) g_finish();
}
void SetSource(const char* s) {
  Log("SetSource", s);
  free(g_source);
  g_source = strdup(s ? s : "");
}
void SetDeclare(const char* s) { Log("SetDeclare", s); }
void SetDefProc(const char* s) { Log("SetDefProc", s); }
void SetDefine(const char* s) { Log("SetDefine", s); }
void SetIntFunc(IntFuncCb f) { Log("SetIntFunc", NULL); g_intFunc = f; }
void SetStrFunc(StrFuncCb f) { Log("SetStrFunc", NULL); g_strFunc = f; }
void SetProc(ProcCb f) { Log("SetProc", NULL); g_proc = f; }
void SetErrProc(ErrCb f) { Log("SetErrProc", NULL); g_err = f; }
void SetStrObj(StrObjCb f) { Log("SetStrObj", NULL); g_strObj = f; }
#ifndef TEST_PPA_WITHOUT_SETFINISHPROC
void SetFinishProc(FinishCb f) { Log("SetFinishProc", NULL); g_finish = f; }
#endif
void AddStrObj(const char* name, const char* value, int readOnly, int index) {
  char note[256];
  snprintf(note, sizeof note, "%s,%s,%d,%d", name, value, readOnly, index);
  Log("AddStrObj", note);
}

/* Bound but never called by the editor: each logs its name so that a call would show. */
void ppaAbort(void) { Log("ppaAbort", NULL); }
int GetVersion(void) { Log("GetVersion", NULL); return 0; }
void DeleteVar(const char* s) { (void)s; Log("DeleteVar", NULL); }
int GetArgInt(int i) { (void)i; Log("GetArgInt", NULL); return 0; }
const char* GetArgStr(int i) { (void)i; Log("GetArgStr", NULL); return ""; }
const char* GetArgBStr(int i) { (void)i; Log("GetArgBStr", NULL); return ""; }
int GetIntVar(const char* s) { (void)s; Log("GetIntVar", NULL); return 0; }
const char* GetStrVar(const char* s) { (void)s; Log("GetStrVar", NULL); return ""; }
const char* GetBStrVar(const char* s) { (void)s; Log("GetBStrVar", NULL); return ""; }
void SetIntVar(const char* s, int v) { (void)s; (void)v; Log("SetIntVar", NULL); }
void SetStrVar(const char* s, const char* v) { (void)s; (void)v; Log("SetStrVar", NULL); }
void AddIntObj(const char* s, int v, int r, int i) { (void)s; (void)v; (void)r; (void)i; Log("AddIntObj", NULL); }
void AddIntVar(const char* s, int v, int c) { (void)s; (void)v; (void)c; Log("AddIntVar", NULL); }
void AddStrVar(const char* s, const char* v, int c) { (void)s; (void)v; (void)c; Log("AddStrVar", NULL); }
void SetIntObj(void* f) { (void)f; Log("SetIntObj", NULL); }
void AddRealVar(const char* s, double v, int c) { (void)s; (void)v; (void)c; Log("AddRealVar", NULL); }
void SetRealObj(void* f) { (void)f; Log("SetRealObj", NULL); }
void AddRealObj(const char* s, double v, int r, int i) { (void)s; (void)v; (void)r; (void)i; Log("AddRealObj", NULL); }
double GetRealVar(const char* s) { (void)s; Log("GetRealVar", NULL); return 0; }
void SetRealVar(const char* s, double v) { (void)s; (void)v; Log("SetRealVar", NULL); }
void SetRealFunc(void* f) { (void)f; Log("SetRealFunc", NULL); }
double GetArgReal(int i) { (void)i; Log("GetArgReal", NULL); return 0; }
int IsRunning(void) { Log("IsRunning", NULL); return 0; }
