/*
 * Builds and runs the fifteen-page common settings sheet over a private copy of the shared record.
 * CopyFromShareData fills the copy, and the page procedures edit it through the CPropCommon
 * pointer each page receives. CopyToShareData writes the copy back under the record's lock;
 * DoPropertySheet copies in neither direction. kPages fixes each page's order, title, template id,
 * procedure and template registration, and the help context and template lookups index it by the
 * same page number.
 */
#include "editor/shell/settings/prop_common.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/prop_common_page.h"
#include "editor/shell/settings/property_sheet_failure.h"
#include "platform/dialog/property_sheet.h"
#include "platform/text/sjis_literal.h"
#include <mutex>
#include <optional>

namespace {

// One sheet page: its tab title, its dialog template id, its procedure, and the function that
// registers its template.
struct PageRow {
  const char* title;
  int templateId;
  DLGPROC proc;
  void (*registerTemplate)();
};

// The index in this table is the page number used for the start page, the help context and the
// template lookup, so it must follow the order of the procedure declarations.
const PageRow kPages[CPropCommon::kPageCount] = {
    {"全般"_sj, 107, PropCommonGeneralProc, RegisterPropCommonGeneralTemplate},
    {"ウィンドウ"_sj, 5108, PropCommonWindowProc, RegisterPropCommonWindowTemplate},
    {"編集"_sj, 5109, PropCommonEditProc, RegisterPropCommonEditTemplate},
    {"ファイル"_sj, 110, PropCommonFileProc, RegisterPropCommonFileTemplate},
    {"バックアップ"_sj, 5112, PropCommonBackupProc, RegisterPropCommonBackupTemplate},
    {"書式"_sj, 5104, PropCommonFormatProc, RegisterPropCommonFormatTemplate},
    {"クリッカブルURL"_sj, 5110, PropCommonUrlProc, RegisterPropCommonUrlTemplate},
    {"Grep", 5111, PropCommonGrepProc, RegisterPropCommonGrepTemplate},
    {"キー割り当て"_sj, 5107, PropCommonKeybindProc, RegisterPropCommonKeybindTemplate},
    {"カスタムメニュー"_sj, 5103, PropCommonCustmenuProc, RegisterPropCommonCustmenuTemplate},
    {"ツールバー"_sj, 1539, PropCommonToolbarProc, RegisterPropCommonToolbarTemplate},
    {"強調キーワード"_sj, 153, PropCommonKeywordProc, RegisterPropCommonKeywordTemplate},
    {"支援"_sj, 5105, PropCommonHelperProc, RegisterPropCommonHelperTemplate},
    {"マクロ"_sj, 217, PropCommonMacroProc, RegisterPropCommonMacroTemplate},
    {"ファイル名表示"_sj, 226, PropCommonFileNameProc, RegisterPropCommonFileNameTemplate},
};

}  // namespace

// For example, page 8 gives help context 32008; a page outside 0 to 14 gives -1.
int PropCommonPageHelpContext(int page) { return page >= 0 && page < CPropCommon::kPageCount ? 32000 + page : -1; }

// A page outside 0 to 14 gives template 0.
int PropCommonPageTemplate(int page) {
  return page >= 0 && page < CPropCommon::kPageCount ? kPages[page].templateId : 0;
}

// The keyword table exists and is reset from construction on, so the pages find an empty table
// even before any copy from the record.
CPropCommon::CPropCommon() : m_CKeyWordSetMgr(std::make_unique<CKeywordSetTable>()) {
  m_CKeyWordSetMgr->Reset();
  // m_pShareData stays null when no shared record instance exists yet; both copies and
  // DoPropertySheet look it up again.
  m_pShareData = CShareData::GetInstance() ? CShareData::GetInstance()->GetShareData() : nullptr;
  GetHelpFilePath(m_szHelpFile, sizeof(m_szHelpFile));
}

CPropCommon::~CPropCommon() = default;

// Only stores the pointers; the defaulted destructor deletes none of them.
void CPropCommon::Create(HINSTANCE instance, HWND parent, CIconBitmap* icons, const CCommandCatalog* catalog,
                         CMenuDrawer* menuDrawer) {
  m_hInstance = instance;
  m_hwndParent = parent;
  m_pcIcons = icons;
  m_pcLookup = catalog;
  m_pcMenuDrawer = menuDrawer;
}

void CPropCommon::CopyFromShareData() {
  // The process's record may have been attached after this sheet was made.
  if (CShareData* share = CShareData::GetInstance()) m_pShareData = share->GetShareData();
  if (!m_pShareData) return;
  const SharedSettings& s = *m_pShareData;
  m_Common = s.Common;
  // For example, a stored count of 130 becomes 100, so the count never exceeds the array it
  // describes.
  m_nKeyNameArrNum = std::clamp<int>(s.nKeyAssignCount, 0, kKeyAssignSlots);
  std::copy(std::begin(s.KeyAssigns), std::end(s.KeyAssigns), m_pKeyNameArr.begin());
  // Another process may be sorting one of the record's sets as it paints.
  m_CKeyWordSetMgr->AssignLocked(s.KeywordSets);
  for (int type = 0; type < kTypeSlots; ++type)
    std::copy(std::begin(s.TypeList[type].nKeywordSelect), std::end(s.TypeList[type].nKeywordSelect),
              m_Types_nKeyWordSetIdx[type].begin());
  std::copy(std::begin(s.MacroSlots), std::end(s.MacroSlots), m_MacroTable.begin());
  std::memcpy(m_szMACROFOLDER, s.szMACROFOLDER, sizeof(m_szMACROFOLDER));
  // The copied folder path is terminated even when the record's copy is not.
  m_szMACROFOLDER[kMaxPath - 1] = '\0';
  m_nTransformFileNameArrNum = std::clamp<int>(s.nNicknameCount, 0, kNicknameSlots);
  std::memcpy(m_szTransformFileNameFrom, s.szNicknameFrom, sizeof(m_szTransformFileNameFrom));
  std::memcpy(m_szTransformFileNameTo, s.szNicknameTo, sizeof(m_szTransformFileNameTo));
}

void CPropCommon::CopyToShareData() {
  // Without a record, nothing is written.
  if (!m_pShareData) return;
  CShareData* share = CShareData::GetInstance();
  SharedSettings& s = *m_pShareData;
  // Other processes read the record meanwhile: the multi-field parts change under its lock.
  std::optional<CShareData::RecordLock> lock;
  // The optional keeps the lock until the function returns; when there is no instance, the copy
  // runs without a lock.
  if (share) lock.emplace(*share);
  // The count too: an imported key file with another count would otherwise be read with the old
  // one, pairing keys and commands wrongly.
  s.nKeyAssignCount = std::clamp(m_nKeyNameArrNum, 0, kKeyAssignSlots);
  std::copy(m_pKeyNameArr.begin(), m_pKeyNameArr.end(), std::begin(s.KeyAssigns));
  s.KeywordSets.AssignSorted(*m_CKeyWordSetMgr);
  s.Common = m_Common;
  for (int type = 0; type < kTypeSlots; ++type)
    std::copy(m_Types_nKeyWordSetIdx[type].begin(), m_Types_nKeyWordSetIdx[type].end(),
              std::begin(s.TypeList[type].nKeywordSelect));
  std::copy(m_MacroTable.begin(), m_MacroTable.end(), std::begin(s.MacroSlots));
  std::memcpy(s.szMACROFOLDER, m_szMACROFOLDER, sizeof(s.szMACROFOLDER));
  // The count is zeroed before the pair arrays are overwritten and set only after them, so during
  // the copy it covers no entries.
  s.nNicknameCount = 0;
  std::memcpy(s.szNicknameFrom, m_szTransformFileNameFrom, sizeof(s.szNicknameFrom));
  std::memcpy(s.szNicknameTo, m_szTransformFileNameTo, sizeof(s.szNicknameTo));
  s.nNicknameCount = std::clamp(m_nTransformFileNameArrNum, 0, kNicknameSlots);
}

int CPropCommon::DoPropertySheet(int startPage) {
  if (CShareData* share = CShareData::GetInstance()) m_pShareData = share->GetShareData();

  // call_once registers every page template once per process, even if sheets are opened from
  // several threads.
  static std::once_flag registered;
  std::call_once(registered, [] {
    for (const PageRow& row : kPages) row.registerTemplate();
  });

  PROPSHEETPAGE pages[kPageCount];
  for (int i = 0; i < kPageCount; ++i) {
    pages[i].dwSize = 48;
    pages[i].dwFlags = PSP_USETITLE | PSP_HASHELP;
    pages[i].hInstance = m_hInstance;
    pages[i].pszTemplate = MAKEINTRESOURCE(kPages[i].templateId);
    pages[i].pszTitle = kPages[i].title;
    pages[i].pfnDlgProc = kPages[i].proc;
    pages[i].lParam = reinterpret_cast<LPARAM>(this);
  }
  // For example, -1 with m_nPageNum 3 starts on page 3, -5 starts on page 0, and 20 is clamped to
  // page 14.
  int start = startPage;
  if (startPage == -1) {
    start = m_nPageNum;
  } else if (startPage < 0) {
    start = 0;
  }
  start = std::clamp(start, 0, kPageCount - 1);

  PROPSHEETHEADER header;
  // PSH_NOAPPLYNOW removes the Apply button, so the sheet ends only through OK or Cancel.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = m_hwndParent;
  header.hInstance = m_hInstance;
  header.pszCaption = "共通設定"_sj;
  header.nPages = kPageCount;
  header.nStartPage = static_cast<UINT>(start);
  header.ppsp = pages;

  const INT_PTR result = platform::PropertySheet(&header);
  // The failure is reported with the start page, and -1 is still returned to the caller.
  if (result == -1) {
    ReportPropertySheetFailure(
        "CPropCommon::DoPropertySheet()内でエラーが出ました。\npsh.nStartPage=[%d]\n::PropertySheet()失敗\n\n%s\n"_sj,
        start);
  }
  return static_cast<int>(result);
}
