// What every page of the common settings sheet does alike: finding its sheet, answering the
// sheet's set-active and help notifications, context help, and the spin controls beside number
// edits (which never change the number themselves: the page steps the edit within its range).
#pragma once

#include "editor/shell/settings/prop_common.h"
#include "platform/dialog.h"

// The page's template number and help context (32000 + index); 0 and -1 outside 0-14.
int PropCommonPageTemplate(int page);
int PropCommonPageHelpContext(int page);

// Each page file registers its template under the page's number (the sheet calls them once).
void RegisterPropCommonGeneralTemplate();
void RegisterPropCommonWindowTemplate();
void RegisterPropCommonEditTemplate();
void RegisterPropCommonFileTemplate();
void RegisterPropCommonBackupTemplate();
void RegisterPropCommonFormatTemplate();
void RegisterPropCommonUrlTemplate();
void RegisterPropCommonGrepTemplate();
void RegisterPropCommonKeybindTemplate();
void RegisterPropCommonCustmenuTemplate();
void RegisterPropCommonToolbarTemplate();
void RegisterPropCommonKeywordTemplate();
void RegisterPropCommonHelperTemplate();
void RegisterPropCommonMacroTemplate();
void RegisterPropCommonFileNameTemplate();

// At WM_INITDIALOG (lParam the page's PROPSHEETPAGE): keeps the sheet in the page's window data and
// gives it; later, PropCommonOf gives it, or null for a message before WM_INITDIALOG.
CPropCommon* PropCommonAttach(HWND page, LPARAM lParam);
CPropCommon* PropCommonOf(HWND page);

// A WM_NOTIFY from the sheet: PSN_SETACTIVE remembers the page as the one shown last, PSN_HELP
// opens the help file at the page's context. Gives the notification's code, so that the page can
// read its controls back at PSN_KILLACTIVE; 0 when lParam is not a notification.
UINT PropCommonNotify(HWND page, CPropCommon& sheet, int pageIndex, LPARAM lParam);

// WM_HELP and WM_CONTEXTMENU with the page's (control id, help id) table, ending in two zeros.
void PropCommonContextHelp(HWND page, const CPropCommon& sheet, UINT message, WPARAM wParam, LPARAM lParam,
                           const DWORD* helpIds);

// UDN_DELTAPOS of a spin control: the edit's number plus one for a negative delta (the up arrow),
// minus one for a positive one, within [low, high], written back into the edit. An edit that does
// not hold a number counts as 0; the number is read with saturation.
void PropCommonSpin(HWND page, int editId, int delta, int low, int high);
// An edit's number for PSN_KILLACTIVE, within [low, high] (read with saturation).
int PropCommonReadNumber(HWND page, int editId, int low, int high);
