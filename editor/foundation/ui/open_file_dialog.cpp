/*
 * Builds the OPENFILENAME for four kinds of dialog, runs the system open or save call, and reads
 * the template's additions back into the object. Each public call fills a local filter list, a
 * path buffer and the flags. Run then publishes the object in the process-wide HookShared record,
 * makes the call and copies the chosen path out. FileDialogHookProc fills the additions at
 * WM_INITDIALOG, subclasses the system dialog with FileDialogParentProc, keeps the byte-order mark
 * box in step with the code list and, at CDN_FILEOK, stores the choices in the object; WM_DESTROY
 * puts the old procedure back.
 */
#include "editor/foundation/ui/open_file_dialog.h"

#include <cstring>
#include <mutex>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/file_filter_list.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/window/beep.h"
#include "platform/dialog/dialog.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"

using namespace platform;

namespace {

// Name under which RegisterTemplates builds the additions and under which InitOpenFileName asks
// for them.
constexpr const char* kTemplateName = "IDD_FILEOPEN";

constexpr int IDC_COMBO_CODE = 1146;
constexpr int IDC_COMBO_MRU = 1167;
constexpr int IDC_COMBO_OPENFOLDER = 1169;
constexpr int IDC_COMBO_EOL = 1147;
constexpr int IDC_STATIC_EOL = 1385;
constexpr int IDC_CHECK_BOM = 1478;

// Pairs of control id and help id, ended by a zero pair, in the form WinHelp's HELP_WM_HELP and
// HELP_CONTEXTMENU take.
constexpr DWORD kOpenFileHelpIds[] = {
    IDC_COMBO_CODE, 13103, IDC_COMBO_MRU, 13104, IDC_COMBO_OPENFOLDER, 13105, IDC_COMBO_EOL, 13106, 0, 0,
};

struct CodeRow {
  const char* text;
  int code;
};
// The code goes in as item data, so it is read back from the item and not from its index. The
// first row (99) is left out of the save dialog, so indices there are one lower.
constexpr CodeRow kCodeRows[] = {
    {"自動選択"_sj, 99}, {"SJIS", 0},         {"JIS", 1},   {"EUC", 2},
    {"Unicode", 3},     {"UnicodeBE", 6}, {"UTF-8", 4}, {"UTF-7", 5},
};
// Each row's item data is the CLineEnd value that CDN_FILEOK hands to m_cEol.
constexpr CodeRow kEolRows[] = {
    {"変換なし"_sj, CLineEnd::NONE},
    {"CR+LF", CLineEnd::CRLF},
    {"LF (UNIX)", CLineEnd::LF},
    {"CR (Mac)", CLineEnd::CR},
};

struct ErrorName {
  DWORD code;
  const char* name;
};
// Codes from CommDlgExtendedError with the names ReportError shows.
constexpr ErrorName kErrorNames[] = {
    {CDERR_STRUCTSIZE, "CDERR_STRUCTSIZE     "},      {CDERR_INITIALIZATION, "CDERR_INITIALIZATION "},
    {CDERR_NOTEMPLATE, "CDERR_NOTEMPLATE     "},      {CDERR_NOHINSTANCE, "CDERR_NOHINSTANCE    "},
    {CDERR_LOADSTRFAILURE, "CDERR_LOADSTRFAILURE "},  {CDERR_FINDRESFAILURE, "CDERR_FINDRESFAILURE "},
    {CDERR_LOADRESFAILURE, "CDERR_LOADRESFAILURE "},  {CDERR_LOCKRESFAILURE, "CDERR_LOCKRESFAILURE "},
    {CDERR_MEMALLOCFAILURE, "CDERR_MEMALLOCFAILURE"}, {CDERR_MEMLOCKFAILURE, "CDERR_MEMLOCKFAILURE "},
    {CDERR_NOHOOK, "CDERR_NOHOOK         "},          {FNERR_SUBCLASSFAILURE, "FNERR_SUBCLASSFAILURE"},
    {FNERR_INVALIDFILENAME, "FNERR_INVALIDFILENAME"}, {FNERR_BUFFERTOOSMALL, "FNERR_BUFFERTOOSMALL "},
    {CDERR_DIALOGFAILURE, "CDERR_DIALOGFAILURE  "},
};

// What the dialog running now shares with its hook and the system dialog's procedure.
struct HookShared {
  OPENFILENAME* ofn = nullptr;
  COpenFileDialog* dialog = nullptr;
  HWND hwndStandard = nullptr;
  // The system dialog's procedure before FileDialogParentProc replaced it; every message is passed
  // on to it, and WM_DESTROY restores it.
  WNDPROC pPreviousProc = nullptr;
  const char* const* ppszMRU = nullptr;
  const char* const* ppszOPENFOLDER = nullptr;
  // Set by the calling method, changed by the parent procedure on each click of the read-only box,
  // and read back after the call.
  int bReadOnly = 0;
  bool bSaveMode = false;
  // The code the dialog started with, so that returning to it restores the byte-order mark value
  // the caller gave.
  int nStartCode = 99;
  char szHelpFile[kMaxPath] = {};
  int nHelpContext = 0;
};

// A function-local static built on first use: one record for the whole process, which is why only
// one dialog may run at a time.
HookShared& Shared() {
  static HookShared shared;
  return shared;
}

// 3, 4 and 6 are the Unicode, UTF-8 and UnicodeBE rows of kCodeRows, the codes that take a
// byte-order mark.
bool IsBomCode(int code) { return code == 3 || code == 4 || code == 6; }

// A path that does not fit is none: cut, it would name another file.
void CopyPath(char* out, const char* path) {
  // strnlen never reads past kMaxPath bytes; a path of kMaxPath bytes or more leaves no room for
  // its NUL in a kMaxPath buffer, so it gives an empty name.
  const size_t len = ::strnlen(path, kMaxPath);
  if (len < static_cast<size_t>(kMaxPath)) {
    std::memcpy(out, path, len + 1);
  } else {
    out[0] = '\0';
  }
}

// The filters of every dialog but the document's open dialog.
void AddPlainFilters(CFileFilterList& filters, const char* pszUserWildCard) {
  // AddEntry refuses an empty pattern, so an empty user wildcard leaves only the two fixed
  // entries.
  filters.AddEntry("ユーザー指定"_sj, pszUserWildCard);
  filters.AddEntry("テキストファイル"_sj, "*.txt");
  filters.AddEntry("すべてのファイル"_sj, "*.*");
}


// The folder a path starts the dialog in: an existing folder is its own, otherwise the part
// before its last "/" (ending with "/").
std::string StartFolderOf(const char* pszPath) {
  std::string folder;
  std::string name;
  SplitPath(pszPath, nullptr, &folder, &name, nullptr);
  if (!folder.empty()) return folder;
  SplitFolderAndFile(pszPath, &folder, nullptr);
  AddTrailingBackslash(folder);
  return folder;
}

std::string SelectedText(HWND combo) {
  const LRESULT sel = SendMessage(combo, CB_GETCURSEL, 0, 0);
  // CB_ERR (no selection) is negative and gives an empty text.
  if (sel < 0) return {};
  const LRESULT len = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
  if (len <= 0) return {};
  // One byte more than the length for the NUL the combo box writes; the resize then drops
  // everything from that NUL on.
  std::string text(static_cast<size_t>(len) + 1, '\0');
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

void FillList(HWND combo, const char* const* items) {
  // A null list adds nothing; filling stops at the first null entry.
  for (; items && *items; ++items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(*items));
}

void StoreDialogRect(HWND hwndStandard, SharedSettings* share) {
  // Without a subclassed system dialog or without shared settings nothing is stored.
  if (hwndStandard && share) GetWindowRect(hwndStandard, &share->Common.rcOpenDialog);
}

}  // namespace

// Shared settings may be absent: then the document open dialog lists no types and moving the
// dialog stores nothing. The executable's folder is the start folder unless it would not fit, in
// which case it stays empty.
COpenFileDialog::COpenFileDialog() {
  CShareData* share = CShareData::GetInstance();
  m_pShareData = share ? share->GetShareData() : nullptr;
  const std::string folder = CShareData::ExecutableFolder();
  if (folder.size() < sizeof m_szInitialDir) std::memcpy(m_szInitialDir, folder.c_str(), folder.size() + 1);
}

void COpenFileDialog::RegisterTemplates() {
  static std::once_flag registered;
  // Run calls this before every dialog; the once_flag turns every call after the first into
  // nothing.
  std::call_once(registered, [] {
    RegisterDialogTemplate(kTemplateName, [](DialogBuilder& b) {
      b.Row([&] {
        b.StaticText(-1, "文字コードセット(&C):"_sj).Width(16);
        b.DropDownList(IDC_COMBO_CODE).Width(14);
        b.StaticText(IDC_STATIC_EOL, "改行コード(&L):"_sj);
        b.DropDownList(IDC_COMBO_EOL).Width(12);
        b.CheckBox(IDC_CHECK_BOM, "BOM(&B)");
        b.Stretch();
      });
      b.Row([&] {
        b.StaticText(-1, "最近のファイル(&F):"_sj).Width(16);
        b.DropDownList(IDC_COMBO_MRU).Width(50);
      });
      b.Row([&] {
        b.StaticText(-1, "最近のフォルダー(&D):"_sj).Width(16);
        b.DropDownList(IDC_COMBO_OPENFOLDER).Width(50);
      });
    });
  });
}

void COpenFileDialog::Setup(HINSTANCE hInstance, HWND hwndParent, const char* pszUserWildCard,
                            const char* pszDefaultPath, const char* const* ppszMRU,
                            const char* const* ppszOPENFOLDER) {
  m_hInstance = hInstance;
  m_hwndParent = hwndParent;
  // CopyWholeChars cuts on a whole character to fit the buffer; a null pattern keeps the earlier
  // one, at first "*.*".
  if (pszUserWildCard) CopyWholeChars(m_szDefaultWildCard, sizeof m_szDefaultWildCard, pszUserWildCard);
  if (pszDefaultPath && *pszDefaultPath) {
    const std::string folder = StartFolderOf(pszDefaultPath);
    // A start folder that would not fit is none: never a cut path that names another folder.
    if (folder.size() < sizeof m_szInitialDir) {
      std::memcpy(m_szInitialDir, folder.c_str(), folder.size() + 1);
    } else {
      m_szInitialDir[0] = '\0';
    }
  }
  // Only the pointers are kept, in the process-wide record rather than the object, so they reach
  // the hook of whichever dialog runs next.
  Shared().ppszMRU = ppszMRU;
  Shared().ppszOPENFOLDER = ppszOPENFOLDER;
}

void COpenFileDialog::InitOpenFileName(char* pszFile, const char* pszFilter) {
  // Resets the whole structure so nothing from an earlier call remains; callers set Flags after
  // this.
  m_ofn = OPENFILENAME{};
  m_ofn.lStructSize = sizeof(OPENFILENAME);
  m_ofn.hwndOwner = m_hwndParent;
  m_ofn.hInstance = m_hInstance;
  m_ofn.lpstrFilter = pszFilter;
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrFile = pszFile;
  // kMaxPath is the size of every caller's szFile buffer.
  m_ofn.nMaxFile = kMaxPath;
  m_ofn.lpstrInitialDir = m_szInitialDir;
  // The hook finds this object through the OPENFILENAME it receives at WM_INITDIALOG; template and
  // hook act only when a caller adds OFN_ENABLETEMPLATE and OFN_ENABLEHOOK.
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  m_ofn.lpfnHook = FileDialogHookProc;
  m_ofn.lpTemplateName = kTemplateName;
}

// Runs the prepared call on a copy of the path, which comes back only with a choice.
bool COpenFileDialog::Run(bool bSave, char* pszPath) {
  RegisterTemplates();
  HookShared& shared = Shared();
  // Published before the call so the hook and the parent procedure reach this object while the
  // system dialog runs; cleared after, so a late message finds no object and is ignored.
  shared.ofn = &m_ofn;
  shared.dialog = this;
  shared.hwndStandard = nullptr;
  shared.bSaveMode = bSave;
  // Taken before the user can change anything, so the hook can tell the starting code apart.
  shared.nStartCode = m_nCharCode;
  GetHelpFilePath(shared.szHelpFile, sizeof shared.szHelpFile);
  const BOOL chosen = bSave ? GetSaveFileName(&m_ofn) : GetOpenFileName(&m_ofn);
  shared.ofn = nullptr;
  shared.dialog = nullptr;
  // On false the path argument is left untouched.
  if (!chosen) {
    ReportError();
    return false;
  }
  // lpstrFile is the caller's local buffer of kMaxPath bytes, so the copy is at most kMaxPath
  // bytes with its NUL.
  std::memcpy(pszPath, m_ofn.lpstrFile, std::strlen(m_ofn.lpstrFile) + 1);
  return true;
}

void COpenFileDialog::ReportError() {
  const DWORD code = CommDlgExtendedError();
  // Zero means the user cancelled, which is not reported.
  if (code == 0) return;
  const char* name = "UNKNOWN_ERRORCODE";
  for (const ErrorName& e : kErrorNames) {
    // A code missing from the table keeps the UNKNOWN_ERRORCODE name.
    if (e.code == code) name = e.name;
  }
  MessageBeep(MB_ICONHAND);
  ShowMessageBox(m_hwndParent, MB_TOPMOST | MB_ICONHAND, "tovara", "ダイアログが開けません。\n\nエラー:%s"_sj, name);
}

bool COpenFileDialog::SelectOpenPath(char* pszPath, bool /*bKeepFolder*/) {
  if (!pszPath) return false;
  CFileFilterList filters;
  AddPlainFilters(filters, m_szDefaultWildCard);
  // The name field shows a file's path; a folder (or a path without a name) leaves it empty.
  char szFile[kMaxPath] = {};
  std::string name;
  SplitFolderAndFile(pszPath, nullptr, &name);
  // The name field is filled only when the path has a name part and passes the existence test;
  // otherwise the dialog opens in the start folder with an empty name.
  if (!name.empty() && !(IsExistingFile(pszPath, false) && !IsExistingFile(pszPath, true))) {
    CopyPath(szFile, pszPath);
  }
  // The filter text lives inside the local list, which outlasts Run in this scope.
  InitOpenFileName(szFile, filters.BuildFilterString());
  // No hook or template: the dialog shows only the system's own controls.
  m_ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  return Run(false, pszPath);
}

bool COpenFileDialog::SelectSavePath(char* pszPath, bool /*bKeepFolder*/) {
  if (!pszPath) return false;
  CFileFilterList filters;
  AddPlainFilters(filters, m_szDefaultWildCard);
  char szFile[kMaxPath] = {};
  // The given path becomes the proposed name; one that does not fit leaves the field empty.
  CopyPath(szFile, pszPath);
  InitOpenFileName(szFile, filters.BuildFilterString());
  m_ofn.Flags = OFN_EXPLORER | OFN_CREATEPROMPT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  return Run(true, pszPath);
}

bool COpenFileDialog::RunOpenDialog(char* pszPath, int* pnCharCode, bool* pbReadOnly) {
  if (!pszPath) return false;
  CFileFilterList filters;
  // All files comes first here, so nFilterIndex 1 selects it.
  filters.AddEntry("すべてのファイル"_sj, "*.*");
  filters.AddEntry("テキストファイル"_sj, "*.txt");
  if (m_pShareData) {
    for (const TypeSettings& type : m_pShareData->TypeList) {
      // The record is shared with other processes: its texts are read within their fields.
      const std::string name(type.szTypeName, ::strnlen(type.szTypeName, sizeof type.szTypeName));
      const std::string exts(type.szTypeExts, ::strnlen(type.szTypeExts, sizeof type.szTypeExts));
      filters.AddExtensions(name.c_str(), exts.c_str());
    }
  }
  char szFile[kMaxPath] = {};
  InitOpenFileName(szFile, filters.BuildFilterString());
  // A null pbReadOnly starts the box unchecked.
  const bool readOnly = pbReadOnly && *pbReadOnly;
  // OFN_HIDEREADONLY is absent, so the system's read-only box is shown.
  m_ofn.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_CREATEPROMPT | OFN_FILEMUSTEXIST | OFN_ENABLETEMPLATE |
                OFN_ENABLEHOOK | OFN_SHOWHELP | (readOnly ? OFN_READONLY : 0);
  // Detection puts the code list on its first row; zero flags hide the line-end list and the mark
  // box.
  m_nCharCode = 99;
  m_bUseEol = 0;
  m_bUseBom = 0;
  // WM_INITDIALOG checks the box from this value; the parent procedure then follows each click.
  Shared().bReadOnly = readOnly ? 1 : 0;
  Shared().nHelpContext = CommandToHelpId(30102);
  if (!Run(false, pszPath)) return false;
  if (pnCharCode) *pnCharCode = m_nCharCode;
  // Read from the shared record, not from the flags the system returns.
  if (pbReadOnly) *pbReadOnly = Shared().bReadOnly != 0;
  return true;
}

bool COpenFileDialog::RunSaveDialog(char* pszPath, int* pnCharCode, CLineEnd* pcEol, bool* pbBom) {
  if (!pszPath) return false;
  CFileFilterList filters;
  AddPlainFilters(filters, m_szDefaultWildCard);
  char szFile[kMaxPath] = {};
  CopyPath(szFile, pszPath);
  InitOpenFileName(szFile, filters.BuildFilterString());
  m_ofn.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_CREATEPROMPT | OFN_FILEMUSTEXIST | OFN_SHOWHELP |
                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // Without a code or line end there is no template, so the mark box never shows and *pbBom comes
  // back as given.
  if (pnCharCode || pcEol) m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
  // With no code given, m_nCharCode keeps its value from the last dialog or the constructor; 99
  // has no row in the save list, which then opens at its first row.
  if (pnCharCode) m_nCharCode = *pnCharCode;
  m_bUseEol = pcEol ? 1 : 0;
  // Matches the list's first row, so an untouched list and this default agree.
  m_cEol.Set(CLineEnd::NONE);
  m_bUseBom = pbBom ? 1 : 0;
  m_bBom = pbBom && *pbBom ? 1 : 0;
  Shared().bReadOnly = 0;
  Shared().nHelpContext = CommandToHelpId(30104);
  if (!Run(true, pszPath)) return false;
  if (pnCharCode) *pnCharCode = m_nCharCode;
  if (pcEol) *pcEol = m_cEol;
  if (pbBom) *pbBom = m_bBom != 0;
  return true;
}

INT_PTR COpenFileDialog::FileDialogHookProc(HWND hdlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  HookShared& shared = Shared();
  switch (uMsg) {
    case WM_INITDIALOG: {
      SetWindowLongPtr(hdlg, DWLP_USER, lParam);
      auto* ofn = reinterpret_cast<OPENFILENAME*>(lParam);
      COpenFileDialog* self = reinterpret_cast<COpenFileDialog*>(ofn->lCustData);
      // Set again from the message, so the record points at the dialog being created.
      shared.ofn = ofn;
      shared.dialog = self;
      shared.hwndStandard = GetFileDialog(hdlg);
      const HWND hwndCode = GetDlgItem(hdlg, IDC_COMBO_CODE);
      const HWND hwndMru = GetDlgItem(hdlg, IDC_COMBO_MRU);
      const HWND hwndFolders = GetDlgItem(hdlg, IDC_COMBO_OPENFOLDER);
      const HWND hwndEol = GetDlgItem(hdlg, IDC_COMBO_EOL);
      // Extended UI: the down arrow opens a list instead of changing its selection.
      for (HWND combo : {hwndCode, hwndMru, hwndFolders, hwndEol}) SendMessage(combo, CB_SETEXTENDEDUI, 1, 0);

      if (self->m_bUseEol) {
        for (const CodeRow& row : kEolRows) {
          const auto i = SendMessage(hwndEol, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.text));
          SendMessage(hwndEol, CB_SETITEMDATA, static_cast<WPARAM>(i), row.code);
        }
        SendMessage(hwndEol, CB_SETCURSEL, 0, 0);
      } else {
        // The open dialog and a save without a line end hide both the list and its label.
        ShowWindow(hwndEol, SW_HIDE);
        ShowWindow(GetDlgItem(hdlg, IDC_STATIC_EOL), SW_HIDE);
      }
      const HWND hwndBom = GetDlgItem(hdlg, IDC_CHECK_BOM);
      if (self->m_bUseBom) {
        // The box starts enabled and checked only for a code that takes a mark: a given SJIS (0)
        // with a mark starts disabled and unchecked, and CDN_FILEOK then returns no mark.
        const bool usable = IsBomCode(self->m_nCharCode);
        EnableWindow(hwndBom, usable ? 1 : 0);
        CheckDlgButton(hdlg, IDC_CHECK_BOM, usable && self->m_bBom ? BST_CHECKED : BST_UNCHECKED);
      } else {
        ShowWindow(hwndBom, SW_HIDE);
      }

      // Subclassed only when the system dialog was found, so its moves and button clicks reach
      // FileDialogParentProc.
      if (shared.hwndStandard) {
        shared.pPreviousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
            shared.hwndStandard, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&COpenFileDialog::FileDialogParentProc)));
      }

      int selected = 0;
      const int firstRow = shared.bSaveMode ? 1 : 0;
      for (int row = firstRow; row < static_cast<int>(std::size(kCodeRows)); ++row) {
        const auto i = SendMessage(hwndCode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kCodeRows[row].text));
        SendMessage(hwndCode, CB_SETITEMDATA, static_cast<WPARAM>(i), kCodeRows[row].code);
        // In the save dialog row 0 is skipped, so the index is the row minus one: a given UTF-8
        // (4, row 6) becomes index 5. A code with no row leaves index 0, which is detection when
        // opening and SJIS when saving.
        if (kCodeRows[row].code == self->m_nCharCode) selected = row - firstRow;
      }
      SendMessage(hwndCode, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);

      // The read-only box belongs to the system dialog, not to the template.
      CheckDlgButton(shared.hwndStandard, kFileDialogReadOnly, shared.bReadOnly ? BST_CHECKED : BST_UNCHECKED);
      // The lists come from Setup; with none given the combo boxes stay empty.
      FillList(hwndMru, shared.ppszMRU);
      FillList(hwndFolders, shared.ppszOPENFOLDER);
      return 1;
    }

    case WM_COMMAND: {
      COpenFileDialog* self = shared.dialog;
      // Only a selection change counts, and only while Run has the object published.
      if (!self || HIWORD(wParam) != CBN_SELCHANGE) return 0;
      const int id = LOWORD(wParam);
      const HWND combo = reinterpret_cast<HWND>(lParam);
      if (id == IDC_COMBO_CODE) {
        // Without the mark box a code change needs no work here; the code itself is read at
        // CDN_FILEOK.
        if (!self->m_bUseBom) return 0;
        const LRESULT sel = SendMessage(combo, CB_GETCURSEL, 0, 0);
        // CB_ERR becomes -1, which is no mark code, so the box is disabled.
        const int code = sel < 0 ? -1 : static_cast<int>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
        const HWND hwndBom = GetDlgItem(hdlg, IDC_CHECK_BOM);
        // m_bBom changes only at CDN_FILEOK, so the user's ticks are not kept across code changes:
        // started at UTF-8 with a mark, switching to Unicode checks the box, and going back to
        // UTF-8 restores the given mark.
        if (IsBomCode(code)) {
          EnableWindow(hwndBom, 1);
          // The value given stays for the code the dialog started with; otherwise the usual one:
          // a mark for UTF-16, none for UTF-8.
          const bool mark = code == shared.nStartCode ? self->m_bBom != 0 : code != 4;
          CheckDlgButton(hdlg, IDC_CHECK_BOM, mark ? BST_CHECKED : BST_UNCHECKED);
        } else {
          EnableWindow(hwndBom, 0);
          CheckDlgButton(hdlg, IDC_CHECK_BOM, BST_UNCHECKED);
        }
        return 0;
      }
      if (id == IDC_COMBO_MRU || id == IDC_COMBO_OPENFOLDER) {
        const std::string text = SelectedText(combo);
        // The chosen entry's text goes into the system dialog's name field.
        SetDlgItemText(shared.hwndStandard, kFileDialogName, text.c_str());
        // Enter on the name moves the dialog into the folder.
        if (id == IDC_COMBO_OPENFOLDER) {
          // Posted rather than sent, so the key is handled after this notification returns.
          PostMessage(GetDlgItem(shared.hwndStandard, kFileDialogName), WM_KEYDOWN, VK_RETURN, 0);
        }
      }
      return 0;
    }

    case WM_NOTIFY: {
      auto* notify = reinterpret_cast<OFNOTIFY*>(lParam);
      COpenFileDialog* self = shared.dialog;
      // CDN_FILEOK comes once the user accepts a name, before the dialog closes; a cancel never
      // reaches here, so the object keeps the values set before the call.
      if (!self || !notify || notify->hdr.code != CDN_FILEOK) return 0;
      const HWND hwndCode = GetDlgItem(hdlg, IDC_COMBO_CODE);
      const LRESULT sel = SendMessage(hwndCode, CB_GETCURSEL, 0, 0);
      // No selection keeps the code set before the call.
      if (sel >= 0) self->m_nCharCode = static_cast<int>(SendMessage(hwndCode, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
      if (self->m_bUseEol) {
        const HWND hwndEol = GetDlgItem(hdlg, IDC_COMBO_EOL);
        const LRESULT eol = SendMessage(hwndEol, CB_GETCURSEL, 0, 0);
        if (eol >= 0) self->m_cEol.Set(static_cast<int32_t>(SendMessage(hwndEol, CB_GETITEMDATA, static_cast<WPARAM>(eol), 0)));
      }
      if (self->m_bUseBom) self->m_bBom = IsDlgButtonChecked(hdlg, IDC_CHECK_BOM) == BST_CHECKED ? 1 : 0;
      return 0;
    }

    case WM_SIZE:
      // Stores the system dialog's rectangle, not the template's; moves are caught in the parent
      // procedure.
      if (shared.dialog) StoreDialogRect(shared.hwndStandard, shared.dialog->m_pShareData);
      return 0;

    case WM_HELP: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      // With the id table, F1 on an addition shows that control's topic.
      if (info) WinHelp(info->hItemHandle, shared.szHelpFile, HELP_WM_HELP, reinterpret_cast<uintptr_t>(kOpenFileHelpIds));
      return 1;
    }
    case WM_CONTEXTMENU:
      WinHelp(reinterpret_cast<HWND>(wParam), shared.szHelpFile, HELP_CONTEXTMENU, reinterpret_cast<uintptr_t>(kOpenFileHelpIds));
      return 1;

    case WM_DESTROY:
      // Puts back the procedure saved at WM_INITDIALOG and clears both values, so the next dialog
      // starts without them.
      if (shared.hwndStandard && shared.pPreviousProc) {
        SetWindowLongPtr(shared.hwndStandard, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(shared.pPreviousProc));
      }
      shared.hwndStandard = nullptr;
      shared.pPreviousProc = nullptr;
      return 0;

    default:
      return 0;
  }
}

LRESULT COpenFileDialog::FileDialogParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  HookShared& shared = Shared();
  switch (uMsg) {
    case WM_MOVE:
      if (shared.dialog) StoreDialogRect(hwnd, shared.dialog->m_pShareData);
      break;
    case WM_COMMAND:
      // The system dialog's own Help button opens the topic set by the calling method.
      if (LOWORD(wParam) == kFileDialogHelp) {
        WinHelp(hwnd, shared.szHelpFile, HELP_CONTEXT, static_cast<uintptr_t>(shared.nHelpContext));
      } else if (LOWORD(wParam) == kFileDialogReadOnly) {
        // The box is read after the click, so the record follows what is shown.
        shared.bReadOnly = IsDlgButtonChecked(hwnd, kFileDialogReadOnly) == BST_CHECKED ? 1 : 0;
      }
      break;
    default:
      break;
  }
  // Every message, handled or not, goes on to the saved procedure so the system dialog keeps its
  // own behaviour.
  return CallWindowProc(shared.pPreviousProc, hwnd, uMsg, wParam, lParam);
}
