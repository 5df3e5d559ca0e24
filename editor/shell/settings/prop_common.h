// The common settings sheet "共通設定": everything of the shared record that is not per file type.
// It edits a private copy, taken from the record before it opens and written back only after OK,
// so Cancel leaves the record as it was (but for the few buttons that act at once, such as the
// history clears). One sheet belongs to each document and remembers the page shown last.
#pragma once

#include <array>
#include <memory>

#include "editor/foundation/settings/keyword_set_table.h"
#include "editor/foundation/settings/shared_settings.h"
#include "platform/dialog/dialog.h"

class CCommandCatalog;
class CIconBitmap;
class CMenuDrawer;

class CPropCommon {
 public:
  static constexpr int kPageCount = 15;

  CPropCommon();
  ~CPropCommon();
  CPropCommon(const CPropCommon&) = delete;
  CPropCommon& operator=(const CPropCommon&) = delete;

  void Create(HINSTANCE instance, HWND parent, CIconBitmap* icons, const CCommandCatalog* catalog,
              CMenuDrawer* menuDrawer);

  void CopyFromShareData();
  void CopyToShareData();
  // Positive after OK, 0 after Cancel, -1 when the sheet could not be shown. A start page of -1
  // reopens the page shown last; other negative pages start on the first.
  int DoPropertySheet(int startPage);

  // Page state: the pages reach it through the sheet they receive at WM_INITDIALOG.
  HINSTANCE m_hInstance = nullptr;
  HWND m_hwndParent = nullptr;
  int m_nPageNum = 0;
  SharedSettings* m_pShareData = nullptr;
  CIconBitmap* m_pcIcons = nullptr;
  const CCommandCatalog* m_pcLookup = nullptr;
  CMenuDrawer* m_pcMenuDrawer = nullptr;
  char m_szHelpFile[kMaxPath] = {};

  CommonSettings m_Common{};
  int m_nKeyNameArrNum = 0;
  std::array<KeyAssignRecord, kKeyAssignSlots> m_pKeyNameArr{};
  std::unique_ptr<CKeywordSetTable> m_CKeyWordSetMgr;
  std::array<std::array<int32_t, kKeywordColorCount>, kTypeSlots> m_Types_nKeyWordSetIdx{};
  std::array<MacroSlotRecord, kMacroSlots> m_MacroTable{};
  char m_szMACROFOLDER[kMaxPath] = {};
  int m_nTransformFileNameArrNum = 0;
  char m_szTransformFileNameFrom[kNicknameSlots][kMaxPath] = {};
  char m_szTransformFileNameTo[kNicknameSlots][kMaxPath] = {};
};

// The fifteen page procedures, in sheet order. Each receives its sheet through lParam at
// WM_INITDIALOG and keeps it in the dialog's window data; the sheet's notifications (set active,
// kill active, help) arrive as WM_NOTIFY.
INT_PTR PropCommonGeneralProc(HWND, UINT, WPARAM, LPARAM);     // 0 "全般", 107
INT_PTR PropCommonWindowProc(HWND, UINT, WPARAM, LPARAM);      // 1 "ウィンドウ", 5108
INT_PTR PropCommonEditProc(HWND, UINT, WPARAM, LPARAM);        // 2 "編集", 5109
INT_PTR PropCommonFileProc(HWND, UINT, WPARAM, LPARAM);        // 3 "ファイル", 110
INT_PTR PropCommonBackupProc(HWND, UINT, WPARAM, LPARAM);      // 4 "バックアップ", 5112
INT_PTR PropCommonFormatProc(HWND, UINT, WPARAM, LPARAM);      // 5 "書式", 5104
INT_PTR PropCommonUrlProc(HWND, UINT, WPARAM, LPARAM);         // 6 "クリッカブルURL", 5110
INT_PTR PropCommonGrepProc(HWND, UINT, WPARAM, LPARAM);        // 7 "Grep", 5111
INT_PTR PropCommonKeybindProc(HWND, UINT, WPARAM, LPARAM);     // 8 "キー割り当て", 5107
INT_PTR PropCommonCustmenuProc(HWND, UINT, WPARAM, LPARAM);    // 9 "カスタムメニュー", 5103
INT_PTR PropCommonToolbarProc(HWND, UINT, WPARAM, LPARAM);     // 10 "ツールバー", 1539
INT_PTR PropCommonKeywordProc(HWND, UINT, WPARAM, LPARAM);     // 11 "強調キーワード", 153
INT_PTR PropCommonHelperProc(HWND, UINT, WPARAM, LPARAM);      // 12 "支援", 5105
INT_PTR PropCommonMacroProc(HWND, UINT, WPARAM, LPARAM);       // 13 "マクロ", 217
INT_PTR PropCommonFileNameProc(HWND, UINT, WPARAM, LPARAM);    // 14 "ファイル名表示", 226
