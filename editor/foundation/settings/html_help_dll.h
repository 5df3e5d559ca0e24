// Compiled HTML help through the help control "HHCTRL.OCX", loaded when help is first asked for.
// One instance serves the process. Nothing stands for the control on this system, so every request
// takes the absent path and the next one tries again.
#pragma once

#include <cstdint>

#include "editor/foundation/settings/dll_loader.h"
#include "platform/core/win_types.h"

class CHtmlHelpDll : public CDllLoader {
 public:
  using HtmlHelpAFunc = HWND (*)(HWND owner, const char* file, UINT command, uintptr_t data);

  HtmlHelpAFunc HtmlHelpA() const { return m_HtmlHelpA; }

 protected:
  int InitDll() override;
  const char* GetDllName(const char* arg) override;

 private:
  HtmlHelpAFunc m_HtmlHelpA = nullptr;
};

// The process's help library.
CHtmlHelpDll& GetHtmlHelpDll();

// HTML help's commands and its keyword request (HH_KEYWORD_LOOKUP's data).
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_KEYWORD_LOOKUP = 0x000D;
struct HH_AKLINK {
  int32_t cbStruct = sizeof(HH_AKLINK);
  int32_t fReserved = 0;
  const char* pszKeywords = nullptr;
  const char* pszUrl = nullptr;
  const char* pszMsgText = nullptr;
  const char* pszMsgTitle = nullptr;
  const char* pszWindow = nullptr;
  int32_t fIndexOnFail = 1;
};

// Shows help from a compiled help file: the control's window, or null when the control cannot be
// loaded (then, when asked to warn, a box owned by the owner says so).
HWND OpenHtmlHelp(HWND owner, const char* file, UINT command, uintptr_t data, bool warnWhenMissing);
