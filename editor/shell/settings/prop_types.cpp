/*
 * Runs the type settings sheet over the object's copy of one type record and sends every page's
 * messages back to the object. DoPropertySheet registers the page templates once per process,
 * builds the four pages with the object as their lParam and runs the platform sheet modally.
 * PageProc takes the object from WM_INITDIALOG, keeps it in the page's DWLP_USER slot and hands
 * each later message to the page's member handler. HandlePageProtocol answers what every page
 * shares: help requests, sheet notifications, and the spins, which step the number in an edit.
 */
#include "editor/shell/settings/prop_types.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/open_file_dialog.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/settings/prop_common_files.h"
#include "editor/shell/settings/property_sheet_failure.h"
#include "platform/dialog/property_sheet.h"
#include "editor/shell/settings/type_color_page.h"
#include "editor/shell/settings/type_regex_page.h"
#include "editor/shell/settings/type_screen_page.h"
#include "editor/shell/settings/type_support_page.h"
#include "editor/shell/settings/typed_number.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// The colour every custom colour slot of the chooser starts with.
constexpr COLORREF kWhite = 0xFFFFFF;

struct PageHelp {
  int nTemplate;
  int nCommand;
};
// Rows must stay in page-index order: PSN_HELP takes the row at the page's index, and ShowPageHelp
// then finds the command by that row's template.
constexpr PageHelp kPageHelp[] = {
    {CPropTypes::kScreenTemplate, 31115},
    {CPropTypes::kColorTemplate, 31116},
    {CPropTypes::kSupportTemplate, 31117},
    {CPropTypes::kRegexTemplate, 31118},
};

// The handler is a template argument because the platform calls plain functions; each page
// procedure below instantiates its own copy.
template <INT_PTR (CPropTypes::*kDispatch)(HWND, UINT, WPARAM, LPARAM)>
INT_PTR PageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The sheet comes with WM_INITDIALOG and is kept in the page; what arrives before has none.
  CPropTypes* sheet = nullptr;
  if (uMsg == WM_INITDIALOG) {
    sheet = PropTypesOfInitParam(lParam);
    SetWindowLongPtr(hwndDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(sheet));
  } else {
    sheet = reinterpret_cast<CPropTypes*>(GetWindowLongPtr(hwndDlg, DWLP_USER));
  }
  // Messages that come before WM_INITDIALOG find no object stored and get 0.
  return sheet ? (sheet->*kDispatch)(hwndDlg, uMsg, wParam, lParam) : 0;
}

}  // namespace

// WM_INITDIALOG's lParam is the page's PROPSHEETPAGE, whose own lParam DoPropertySheet set to the
// object; a null lParam yields null.
CPropTypes* PropTypesOfInitParam(LPARAM lParam) {
  const auto* page = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
  return page ? reinterpret_cast<CPropTypes*>(page->lParam) : nullptr;
}

CPropTypes::CPropTypes(SharedSettings* settings) {
  // With no record given the process's shared one is used; if that is missing too, m_pShareData
  // and the keyword-set pointer stay null.
  if (!settings) {
    if (CShareData* share = CShareData::GetInstance()) settings = share->GetShareData();
  }
  m_pShareData = settings;
  if (settings) m_pCKeyWordSetMgr = &settings->KeywordSets;
  std::fill(std::begin(m_dwCustColors), std::end(m_dwCustColors), kWhite);
  std::fill(std::begin(m_nSet), std::end(m_nSet), -1);
  GetHelpFilePath(m_szHelpFile, kMaxPath);
}

void CPropTypes::Create(HINSTANCE hInstance, HWND hwndParent) {
  m_hInstance = hInstance;
  m_hwndParent = hwndParent;
}

int CPropTypes::StartPage(int nPageNum) const {
  // -1 picks the page shown last, clamped in case it is out of range; e.g. 7 gives 3, -5 gives 0.
  if (nPageNum == -1) return std::clamp(m_nPageNum, 0, kPageCount - 1);
  if (nPageNum < 0) return 0;
  return std::min(nPageNum, kPageCount - 1);
}

int CPropTypes::DoPropertySheet(int nPageNum) {
  // call_once registers the templates only once, however many sheets the process opens.
  static std::once_flag registered;
  std::call_once(registered, RegisterTemplates);
  // The chooser offers the type's own text colours first.
  m_dwCustColors[0] = m_Types.Colors[0].colText;
  m_dwCustColors[1] = m_Types.Colors[0].colBack;

  struct PageRow {
    const char* title;
    int nTemplate;
    DLGPROC proc;
  };
  // Row i becomes sheet page i, so rows follow kScreenPage to kRegexPage and StartPage's result
  // indexes this order.
  static const PageRow kPages[kPageCount] = {
      {"スクリーン"_sj, kScreenTemplate, &CPropTypes::ScreenPageProc},
      {"カラー"_sj, kColorTemplate, &CPropTypes::ColorPageProc},
      {"支援"_sj, kSupportTemplate, &CPropTypes::SupportPageProc},
      {"正規表現キーワード"_sj, kRegexTemplate, &CPropTypes::RegexPageProc},
  };
  PROPSHEETPAGE pages[kPageCount];
  for (int i = 0; i < kPageCount; ++i) {
    pages[i].dwFlags = PSP_USETITLE | PSP_HASHELP;
    pages[i].hInstance = m_hInstance;
    pages[i].pszTemplate = MAKEINTRESOURCE(kPages[i].nTemplate);
    pages[i].pszTitle = kPages[i].title;
    pages[i].pfnDlgProc = kPages[i].proc;
    // Each page carries this object for PageProc to recover; PropertySheet returns only after the
    // sheet closes, so the object outlives its pages.
    pages[i].lParam = reinterpret_cast<LPARAM>(this);
  }
  PROPSHEETHEADER header;
  // With no Apply button, the copy changes only as each page is left, and the caller takes it back
  // after OK.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = m_hwndParent;
  header.hInstance = m_hInstance;
  header.pszCaption = "タイプ別設定"_sj;
  header.nPages = kPageCount;
  header.nStartPage = static_cast<UINT>(StartPage(nPageNum));
  header.ppsp = pages;
  const INT_PTR result = PropertySheet(&header);
  // -1 means the sheet never ran; the user is shown the start page and the platform's reason, and
  // -1 is still returned.
  if (result == -1) {
    ReportPropertySheetFailure(
        "CPropTypes::DoPropertySheet()内でエラーが出ました。\npsh.nStartPage=[%d]\n::PropertySheet()失敗。\n\n%s\n"_sj,
        static_cast<int>(header.nStartPage));
  }
  return static_cast<int>(result);
}

void CPropTypes::RegisterTemplates() {
  RegisterTypeScreenPageTemplate();
  RegisterTypeColorPageTemplate();
  RegisterTypeSupportPageTemplate();
  RegisterTypeRegexPageTemplate();
}

INT_PTR CPropTypes::ScreenPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return PageProc<&CPropTypes::DispatchScreenPage>(hwndDlg, uMsg, wParam, lParam);
}
INT_PTR CPropTypes::ColorPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return PageProc<&CPropTypes::DispatchColorPage>(hwndDlg, uMsg, wParam, lParam);
}
INT_PTR CPropTypes::SupportPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return PageProc<&CPropTypes::DispatchSupportPage>(hwndDlg, uMsg, wParam, lParam);
}
INT_PTR CPropTypes::RegexPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return PageProc<&CPropTypes::DispatchRegexPage>(hwndDlg, uMsg, wParam, lParam);
}

bool CPropTypes::HandlePageProtocol(HWND hwndDlg, UINT uMsg, WPARAM, LPARAM lParam, int nPage, const DWORD* helpIds,
                                    const Spin* spins, int nSpins, INT_PTR* result) {
  *result = 1;
  switch (uMsg) {
    case WM_HELP: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      // For F1 the help goes to the control the message names, or the page when there is none;
      // helpIds maps the page's control ids to help ids.
      WinHelp(info ? info->hItemHandle : hwndDlg, m_szHelpFile, HELP_WM_HELP, reinterpret_cast<uintptr_t>(helpIds));
      return true;
    }
    case WM_CONTEXTMENU:
      WinHelp(hwndDlg, m_szHelpFile, HELP_CONTEXTMENU, reinterpret_cast<uintptr_t>(helpIds));
      return true;
    case WM_NOTIFY:
      break;
    default:
      return false;
  }
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return false;
  switch (header->code) {
    case PSN_SETACTIVE:
      // Remembered so a later StartPage(-1) reopens on this page; an answer of 0 lets the sheet
      // show it.
      m_nPageNum = nPage;
      *result = 0;
      return true;
    case PSN_KILLACTIVE:
      // Leaving a page writes its controls into m_Types, so the next page and the caller after OK
      // both see what was typed.
      switch (nPage) {
        case kScreenPage:
          GetScreenData(hwndDlg);
          break;
        case kColorPage:
          GetColorData(hwndDlg);
          break;
        case kSupportPage:
          GetSupportData(hwndDlg);
          break;
        case kRegexPage:
          GetRegexData(hwndDlg);
          break;
        default:
          break;
      }
      // The page may be left.
      SetWindowLongPtr(hwndDlg, DWLP_MSGRESULT, 0);
      return true;
    case PSN_HELP:
      // The index is clamped so any page number finds a row; the row's template then selects the
      // help command.
      ShowPageHelp(hwndDlg, kPageHelp[std::clamp(nPage, 0, kPageCount - 1)].nTemplate);
      return true;
    case UDN_DELTAPOS:
      // Only up-downs in this page's table are handled; any other gives false so the page's own
      // handler can take it.
      for (int i = 0; i < nSpins; ++i) {
        if (static_cast<int>(header->idFrom) != spins[i].spin) continue;
        const auto* updown = reinterpret_cast<const NMUPDOWN*>(lParam);
        // The number beside the arrows moves; the control's own position plays no part.
        int32_t value = 0;
        ReadTypedNumber(hwndDlg, spins[i].edit, true, &value);
        int64_t next = value;
        // A negative delta raises the number: e.g. 5 with iDelta -1 becomes 6, while 32 with a
        // maximum of 32 stays 32 after the clamp. Working in 64 bits keeps the step past the int32
        // limits from overflowing before the clamp.
        if (updown->iDelta < 0) ++next;
        if (updown->iDelta > 0) --next;
        next = std::clamp<int64_t>(next, spins[i].min, spins[i].max);
        SetDlgItemInt(hwndDlg, spins[i].edit, static_cast<UINT>(static_cast<int32_t>(next)), 1);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void CPropTypes::ShowPageHelp(HWND hwndDlg, int nTemplate) {
  for (const PageHelp& page : kPageHelp) {
    if (page.nTemplate != nTemplate) continue;
    WinHelp(hwndDlg, m_szHelpFile, HELP_CONTEXT, static_cast<uintptr_t>(CommandToHelpId(page.nCommand)));
    return;
  }
}

void CPropTypes::ChooseFileInto(HWND hwndDlg, char* field, int editId, const char* pattern) {
  ChooseFileIntoField(m_hInstance, hwndDlg, editId, field, pattern);
}
