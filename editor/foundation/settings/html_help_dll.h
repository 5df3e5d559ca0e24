// Compiled HTML help through the help control "HHCTRL.OCX", loaded when help is first asked for.
// One instance serves the process. Nothing stands for the control on this system unless a library of
// that name lies beside the executable; without it the desktop's program for the help file shows it
// (platform/desktop/win_help.h), and the next request looks for the control again.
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

// Shows help from a compiled help file: the control's window. Without the control, HH_DISPLAY_TOPIC
// and HH_KEYWORD_LOOKUP (at its keyword where the file's format allows) open the file with the
// desktop's program for it, and the answer is null: when the file is missing or nothing opens it, a
// box owned by the owner says which (caption "情報") when asked to warn. Other commands do nothing
// without the control.
HWND OpenHtmlHelp(HWND owner, const char* file, UINT command, uintptr_t data, bool warnWhenMissing);

// Whether the help control is there (loading it when it was not yet).
bool HtmlHelpControlAvailable();
