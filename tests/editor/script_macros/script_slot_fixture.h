// An edit window whose macro slot 0 names a script of the test's folder, run as the user runs a
// slot.
#pragma once

#include <cstdio>
#include <string>

#include "editor/script_macros/script_macro_mgr.h"
#include "editor/shell/window/edit_wnd_fixture.h"
#include "editor/view/macros/macro_manager_factory.h"

class ScriptSlotFixture : public EditWndFixture {
 protected:
  // A window (on the file, when given) whose slot 0 holds a script with this source; null when the
  // window was refused.
  CEditWnd* MakeWithScript(const std::string& source, const char* path = nullptr) {
    InstallMacroEngine(MacroEngineKind::kScript, &ScriptMacroEngine);
    CEditWnd* w = Make(path);
    if (!w) return nullptr;
    std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s/", folder.c_str());
    std::snprintf(record->MacroSlots[0].File, sizeof record->MacroSlots[0].File, "%s", kScriptName);
    File(kScriptName, source);
    return w;
  }
  static void RunSlot(HWND frame) { platform::SendMessage(frame, WM_COMMAND, MAKEWPARAM(31600u, 0), 0); }

  static constexpr char kScriptName[] = "endless.js";
};
