// Window properties: a value of the program's hung on a window or a control under a name, for code
// that reaches the window but not the object that owns the value (a replaced control procedure).
//
// Contract:
// - SetProp keeps the value under the name (a later SetProp replaces it) and returns TRUE; FALSE
//   for a handle that is no window or control, an empty name, or a null value (a null value would
//   read back as "no property").
// - GetProp gives the value, null when the window has no property of that name. RemoveProp takes
//   it off and gives it back (null when there was none).
// - Names are compared as bytes. The layer never looks at a value; properties still on a window
//   when it is destroyed simply go with it (the program frees what they point at).
// GUI thread only, as every window call.
#pragma once

#include "platform/core/win_types.h"

namespace platform {

BOOL SetProp(HWND hwnd, const char* name, HANDLE value);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);

}  // namespace platform
