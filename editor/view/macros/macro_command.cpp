#include "editor/view/macros/macro_command.h"

// Filled in by the executor's own change; until then a macro's commands do nothing.
void RunMacroCommand(CEditView*, int, const char* const*, int) {}
