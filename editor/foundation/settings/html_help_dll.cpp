/*
 * Loads the help control on demand and shows compiled help through its HtmlHelpA entry point. When
 * the control is absent, OpenHtmlHelp hands topic and keyword requests to the desktop's help-file
 * opener instead.
 */
#include "editor/foundation/settings/html_help_dll.h"

#include <string>

#include "platform/desktop/win_help.h"
#include "platform/text/sjis_literal.h"

int CHtmlHelpDll::InitDll() {
  // The null pair ends the table for BindEntryPoints.
  const ImportEntry entries[] = {{&m_HtmlHelpA, "HtmlHelpA"}, {nullptr, nullptr}};
  if (BindEntryPoints(entries)) return 0;
  // A failed bind may leave nothing usable, so the pointer is cleared before Load closes the
  // library.
  m_HtmlHelpA = nullptr;
  return 1;
}

const char* CHtmlHelpDll::GetDllName(const char*) { return "HHCTRL.OCX"; }

CHtmlHelpDll& GetHtmlHelpDll() {
  static CHtmlHelpDll instance;
  return instance;
}

bool HtmlHelpControlAvailable() {
  CHtmlHelpDll& help = GetHtmlHelpDll();
  // Load gives 0 for an already loaded library too, and it tries again on every call while nothing
  // is loaded, so a control added later is found.
  return help.Load() == 0 && help.HtmlHelpA();
}

HWND OpenHtmlHelp(HWND owner, const char* file, UINT command, uintptr_t data, bool warnWhenMissing) {
  if (HtmlHelpControlAvailable()) return GetHtmlHelpDll().HtmlHelpA()(owner, file, command, data);
  // Only these two commands have a fallback; every other command gives null at once.
  if (command != HH_DISPLAY_TOPIC && command != HH_KEYWORD_LOOKUP) return nullptr;
  std::string keyword;
  if (command == HH_KEYWORD_LOOKUP && data) {
    const auto* link = reinterpret_cast<const HH_AKLINK*>(data);
    if (link->pszKeywords) keyword = link->pszKeywords;
  }
  // A null file becomes an empty path, so the opener and the warning receive a string either way.
  const std::string path = file ? file : "";
  const platform::HelpFileOpen outcome = platform::OpenHelpFile(path, keyword);
  if (warnWhenMissing) platform::ShowHelpFileFailure(owner, path, outcome, "情報"_sj);
  return nullptr;
}
