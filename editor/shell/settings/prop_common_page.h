// What every page of the common settings sheet does alike: finding its sheet, answering the
// sheet's set-active and help notifications, context help, and the spin controls beside number
// edits (which never change the number themselves: the page steps the edit within its range).
#pragma once

#include "editor/shell/settings/prop_common.h"
#include <initializer_list>
#include <string>
#include <span>

#include "platform/dialog/dialog.h"
#include "platform/dialog/property_sheet.h"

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

// Controls that mirror one field of the common block each, for the option pages' tables.
struct CommonCheck {
  int id;
  int32_t CommonSettings::*field;  // 1 when checked, 0 when not
};
struct CommonNumber {
  int edit;
  int32_t CommonSettings::*field;
  int low;
  int high;
};
void FillChecks(HWND page, const CommonSettings& common, std::span<const CommonCheck> checks);
void ReadChecks(HWND page, CommonSettings& common, std::span<const CommonCheck> checks);
void FillNumbers(HWND page, const CommonSettings& common, std::span<const CommonNumber> numbers);
void ReadNumbers(HWND page, CommonSettings& common, std::span<const CommonNumber> numbers);
// The spin control beside one of the numbers; false when spinId is none of them.
bool SpinNumber(HWND page, std::span<const CommonNumber> numbers, std::span<const int> spinIds, int spinId,
                int delta);
// A text field into an edit limited to limit bytes, and back (terminated, whole characters).
void FillText(HWND page, int id, const char* text, int limit);
void ReadText(HWND page, int id, char* field, int limit);
void EnableControls(HWND page, std::initializer_list<int> ids, bool enable);
bool IsChecked(HWND page, int id);
void SetChecked(HWND page, int id, bool checked);

// An option page: its fill and read over the sheet, what its buttons and edits do at once
// (WM_COMMAND's id and code; may be null), and its numbers with their spin controls.
struct OptionPage {
  int index;
  void (*fill)(HWND page, CPropCommon& sheet);
  void (*read)(HWND page, CPropCommon& sheet);
  void (*command)(HWND page, CPropCommon& sheet, int id, int code);
  std::span<const CommonNumber> numbers;
  std::span<const int> spins;
};
// The page protocol for such a page.
INT_PTR OptionPageProc(const OptionPage& option, HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// A list page: it edits the sheet's copy as the user acts. init fills it at WM_INITDIALOG; read (may
// be null) reads it at PSN_KILLACTIVE; notify (may be null) takes its controls' notifications,
// answering true for those it took; tick (may be null) runs on a 300 ms timer (id 1, stopped at
// WM_DESTROY); draw (may be null) draws an owner-drawn item.
struct ListPage {
  int index;
  void (*init)(HWND page, CPropCommon& sheet);
  void (*read)(HWND page, CPropCommon& sheet);
  void (*command)(HWND page, CPropCommon& sheet, int id, int code);
  bool (*notify)(HWND page, CPropCommon& sheet, LPARAM lParam);
  void (*tick)(HWND page, CPropCommon& sheet);
  void (*draw)(HWND page, CPropCommon& sheet, const DRAWITEMSTRUCT& item);
};
INT_PTR ListPageProc(const ListPage& list, HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The backup page's preview of the backup name's pattern for the settings: empty with backups off;
// else the folder part ("" with a backup folder, "(ゴミ箱)/" for the wastebasket, else "./") and
// the name part of the backup type.
std::string BackupPathPreview(const CommonSettings& common);
