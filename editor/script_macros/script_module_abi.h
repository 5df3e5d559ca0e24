// What the editor and its script engine module say to each other. The module ("tovara_script.so",
// beside the executable) holds the toolkit's JavaScript engine, which brings a dozen libraries of
// its own; the editor, and the game that carries it, load it only when a script macro first runs.
//
// The editor hands the module one run: the source, and a host table through which the script's
// "Editor" reaches the editor's commands and functions and through which errors are told. The run
// may be on a thread of its own: the host's functions may be called from it, and stopRequested
// from a thread the module starts besides. Texts are
// UTF-16 on both sides; the editor converts to and from Shift-JIS. Nothing allocated on one side is
// freed on the other: what a host function hands back stays the editor's and is valid until the
// next call into the host.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Raised when the table's layout changes; a module of another version runs nothing.
inline constexpr uint32_t kScriptModuleVersion = 2;
inline constexpr char kScriptModuleEntry[] = "TovaraRunScript";

enum TovaraScriptValueType : int32_t {
  kScriptOther = 0,  // undefined, null, an object: nothing with a text form
  kScriptNumber = 1,
  kScriptBool = 2,
  kScriptString = 3,
};

// One argument of a method call, as the script gave it.
struct TovaraScriptValue {
  int32_t type;          // TovaraScriptValueType
  double number;         // a number's value; a boolean's 0 or 1
  const char16_t* text;  // a number's, boolean's or string's text as the language writes it
  size_t length;
};

enum TovaraScriptResultType : int32_t {
  kScriptResultNone = 0,    // the call gives undefined (a command)
  kScriptResultNumber = 1,  // number
  kScriptResultText = 2,    // text
  kScriptResultError = 3,   // the call failed: text is the message the script's error carries
};

struct TovaraScriptResult {
  int32_t type;  // TovaraScriptResultType
  int32_t number;
  const char16_t* text;
  size_t length;
};

// A spelling under which the script may call a method (script_names.h).
struct TovaraScriptSpelling {
  const char16_t* text;
  size_t length;
  int32_t method;
};

struct TovaraScriptHost {
  uint32_t version;  // kScriptModuleVersion
  void* context;     // handed back to every function
  int32_t methodCount;
  const TovaraScriptSpelling* spellings;
  size_t spellingCount;
  // The method whose name equals the text without regard to ASCII case; -1 when none.
  int32_t (*lookup)(void* context, const char16_t* name, size_t length);
  // Calls method 0..methodCount-1 with argc (0-4) arguments.
  void (*call)(void* context, int32_t method, const TovaraScriptValue* args, int32_t argc,
               TovaraScriptResult* result);
  // Tells the user of a failure: the message, titled with the error's name.
  void (*report)(void* context, const char16_t* message, size_t messageLength, const char16_t* name,
                 size_t nameLength);
  // Nonzero once the script must stop (a quit signal, the user's cancel): the module interrupts
  // it. Called from a thread of the module's own while the script runs.
  int32_t (*stopRequested)(void* context);
};

// Runs the whole source; 1 when it ended normally, 0 when it ended on an error (told through the
// host) or was interrupted, -1 when the host's version is not the module's.
using TovaraRunScriptFn = int32_t (*)(const TovaraScriptHost* host, const char16_t* source, size_t length);

}  // extern "C"
