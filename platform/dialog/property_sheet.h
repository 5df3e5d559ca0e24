// Property sheets: one modal window of pages, each page a dialog template with its own procedure,
// shown one at a time under tabs, with OK, Cancel and Help below them (no Apply).
//
// Contract:
// - PropertySheet checks every page's template before anything shows: a page whose template is not
//   registered (platform/dialog/dialog.h), no pages, no header or a call off the GUI thread give -1 and
//   nothing shows; PropertySheetErrorText then says why. Otherwise it runs the sheet modally as
//   DialogBoxParam runs a dialog (the owner disabled meanwhile; the test's shown-hook of
//   platform/dialog/dialog_test.h runs once for the sheet) and gives 1 after OK, 0 after Cancel, Esc or
//   the close button. Without a screen and without a shown-hook it gives 0 at once, saying so on
//   stderr.
// - The window's title is exactly the caption; tab n shows page n's title (PSP_USETITLE) or else
//   its template's caption. The sheet opens on nStartPage (the last page when it is beyond).
// - A page is made when it is first shown, so a page never shown never hears a message. Made, it
//   hears WM_INITDIALOG with lParam pointing at the sheet's copy of its PROPSHEETPAGE (whose lParam
//   is the caller's value); it is a child window of the sheet (GetParent gives the sheet) and lives
//   until the sheet goes, hearing WM_DESTROY then.
// - Notifications reach the page procedures as WM_NOTIFY (wParam 0) with a PSHNOTIFY whose hwndFrom
//   is the sheet: PSN_SETACTIVE to a page each time it comes to show (after its WM_INITDIALOG the
//   first time); PSN_KILLACTIVE to the page that shows when another is chosen and when OK is
//   pressed; PSN_HELP to the page that shows when Help is pressed. A page that answers
//   PSN_KILLACTIVE with TRUE (DWLP_MSGRESULT) keeps the sheet on itself: the tab does not change, or
//   OK does not close the sheet.
// - Help is enabled while the page that shows has PSP_HASHELP. Enter and Esc in a page act on the
//   sheet's OK and Cancel (Enter on a push button of the page presses that button). Ctrl+Tab and
//   Ctrl+Shift+Tab show the next and the previous page from any control, round from the last to
//   the first.
// GUI thread only.
#pragma once

#include <string>

#include "platform/dialog/dialog.h"

constexpr DWORD PSP_DEFAULT = 0x0000;
constexpr DWORD PSP_USETITLE = 0x0008;
constexpr DWORD PSP_HASHELP = 0x0020;

constexpr DWORD PSH_PROPSHEETPAGE = 0x0008;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;

constexpr int IDHELP = 9;

constexpr UINT PSN_FIRST = static_cast<UINT>(-200);
constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
constexpr UINT PSN_HELP = PSN_FIRST - 5;

struct PROPSHEETPAGE {
  DWORD dwSize = sizeof(PROPSHEETPAGE);
  DWORD dwFlags = PSP_DEFAULT;
  HINSTANCE hInstance = nullptr;
  const char* pszTemplate = nullptr;  // MAKEINTRESOURCE(number) or a name
  const char* pszTitle = nullptr;     // Shift-JIS, with PSP_USETITLE
  DLGPROC pfnDlgProc = nullptr;
  LPARAM lParam = 0;
};

struct PROPSHEETHEADER {
  DWORD dwSize = sizeof(PROPSHEETHEADER);
  DWORD dwFlags = PSH_PROPSHEETPAGE;
  HWND hwndParent = nullptr;
  HINSTANCE hInstance = nullptr;
  const char* pszCaption = nullptr;  // Shift-JIS
  UINT nPages = 0;
  UINT nStartPage = 0;
  const PROPSHEETPAGE* ppsp = nullptr;
};

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam = 0;
};

namespace platform {

INT_PTR PropertySheet(const PROPSHEETHEADER* header);
// Why the last PropertySheet on this thread gave -1 (empty after one that did not).
std::string PropertySheetErrorText();

}  // namespace platform
