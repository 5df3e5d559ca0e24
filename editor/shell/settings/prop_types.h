// The type settings sheet "タイプ別設定": one file type's record edited on a private copy in four
// pages (screen, colour, support, regular-expression keywords). The caller fills the copy, runs the
// sheet and takes the copy back only after OK. Each page is a dialog procedure of its own, in a file
// of its own; this file holds the sheet and what the four pages share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/foundation/settings/shared_settings.h"
#include "editor/foundation/text/editor_path.h"
#include "platform/dialog/dialog.h"

class CKeywordSetTable;

class CPropTypes {
 public:
  // Page indices in sheet order and their templates.
  static constexpr int kScreenPage = 0;
  static constexpr int kColorPage = 1;
  static constexpr int kSupportPage = 2;
  static constexpr int kRegexPage = 3;
  static constexpr int kPageCount = 4;
  static constexpr int kScreenTemplate = 5101;
  static constexpr int kColorTemplate = 5106;
  static constexpr int kSupportTemplate = 5114;
  static constexpr int kRegexTemplate = 219;

  // The keyword-set table and the import folder come from the shared record given (the process's
  // own when null); without any record the sheet still edits its copy.
  explicit CPropTypes(SharedSettings* settings = nullptr);
  CPropTypes(const CPropTypes&) = delete;
  CPropTypes& operator=(const CPropTypes&) = delete;

  void Create(HINSTANCE hInstance, HWND hwndParent);
  // Positive after OK, 0 after Cancel, -1 when the sheet could not run (the user has been told).
  // -1 starts on the page shown last, another negative number on the first; above the last page,
  // the last.
  int DoPropertySheet(int nPageNum);
  // The page a start argument names.
  int StartPage(int nPageNum) const;

  // Registers the four page templates (each call may repeat it).
  static void RegisterTemplates();

  // ---- The page procedures (the object comes with WM_INITDIALOG) --------------------------------
  static INT_PTR ScreenPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static INT_PTR ColorPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static INT_PTR SupportPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static INT_PTR RegexPageProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

  INT_PTR DispatchScreenPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void SetScreenData(HWND hwndDlg);
  int GetScreenData(HWND hwndDlg);

  INT_PTR DispatchSupportPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void SetSupportData(HWND hwndDlg);
  int GetSupportData(HWND hwndDlg);

  INT_PTR DispatchColorPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void SetColorData(HWND hwndDlg);
  int GetColorData(HWND hwndDlg);
  void UpdateColorPageControls(HWND hwndDlg);
  void CompactKeywordSets(HWND hwndDlg);
  // The colour list's mouse: a left button release, a double click or a right button press at a
  // point of the list's client area (lParam as the message carries it). The list's own handling
  // (selection, focus) follows in the caller.
  void ColorListMouse(HWND hwndDlg, UINT uMsg, LPARAM lParam);
  // The procedure the page puts on its colour list: the three clicks above, then whatever the
  // list's own procedure does; at WM_DESTROY it takes the custom colours' property off the list.
  static LRESULT ColorListSubclassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // One item of the colour list: its check mark, name (bold drawn twice, underline as two lines)
  // and its text and background swatches at the right.
  static void DrawColorListItem(const DRAWITEMSTRUCT& item);
  // The colour buttons 1056 and 1060: a raised frame (sunken while pressed, the contents a pixel
  // right and down), the colour in a rounded rectangle unless disabled, and the focus frame.
  static void DrawColorButton(const DRAWITEMSTRUCT& item, COLORREF color);

  INT_PTR DispatchRegexPage(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void SetRegexData(HWND hwndDlg);
  int GetRegexData(HWND hwndDlg);
  static bool IsRegexKeywordEnclosed(const char* pszPattern);

  // The colour and regular-expression keyword files. Each starts its dialog in the import folder
  // and remembers the chosen file's folder there; a cancelled dialog changes nothing. The colour
  // import refills the colour page; the keyword import refills the page's list (the copy follows
  // when the page is left), the export writes the list. True when a file was read or written.
  bool ImportColors(HWND hwndDlg);
  bool ExportColors(HWND hwndDlg);
  bool ImportRegexKeywords(HWND hwndDlg);
  bool ExportRegexKeywords(HWND hwndDlg);

  // The page's help topic shown from the help file; a template outside the sheet shows nothing.
  void ShowPageHelp(HWND hwndDlg, int nTemplate);

  // ---- State (the sheet's copy and what the pages share) -----------------------------------------
  HINSTANCE m_hInstance = nullptr;
  HWND m_hwndParent = nullptr;
  int m_nPageNum = 0;  // the page shown last; kept for the document's lifetime
  char m_szHelpFile[kMaxPath] = {};
  TypeSettings m_Types{};
  CKeywordSetTable* m_pCKeyWordSetMgr = nullptr;
  int m_nCurrentColorType = 0;
  SharedSettings* m_pShareData = nullptr;
  int m_nSet[kKeywordColorCount] = {};
  COLORREF m_dwCustColors[16] = {};
  // The regular-expression page's row shown last in its edit fields (-1 none).
  int m_nRegexRowShown = -1;
  // True while the support page is being filled: its edits' change notices then must not read
  // the half-filled page back over the copy.
  bool m_bFillingSupportPage = false;
  // The colour list while the colour page exists.
  HWND m_hwndColorList = nullptr;

 private:
  // The page protocol every page shares: notifications of the sheet, spins, F1 and right clicks.
  // True when the message was one of them; *result is then the answer.
  struct Spin {
    int spin;
    int edit;
    int min;
    int max;
  };
  bool HandlePageProtocol(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam, int nPage, const DWORD* helpIds,
                          const Spin* spins, int nSpins, INT_PTR* result);
  void ChooseFileInto(HWND hwndDlg, char* field, int editId, const char* pattern);
  // The import and export dialogs: the chosen path, its folder remembered; false when cancelled.
  bool ChooseSettingsFile(HWND hwndDlg, const char* pattern, bool save, char (&path)[kMaxPath]);
  void ShowRegexRow(HWND hwndDlg);
  // The keyword list's rows as (pattern, colour name); setting them selects and shows row 0.
  using RegexRowList = std::vector<std::pair<std::string, std::string>>;
  static RegexRowList RegexRows(HWND hwndDlg);
  void SetRegexRows(HWND hwndDlg, const RegexRowList& rows);
  void AddRegexRow(HWND hwndDlg, int command);
  void MoveRegexRow(HWND hwndDlg, int command);
  void ClickUseRegex(HWND hwndDlg);
  void SelectColorItem(HWND hwndDlg);
  void ColorCommand(HWND hwndDlg, int id);

  friend struct PropTypesPages;
};

// What WM_INITDIALOG's lParam carries to a page: the sheet the page belongs to.
CPropTypes* PropTypesOfInitParam(LPARAM lParam);
