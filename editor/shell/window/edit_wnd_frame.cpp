// The edit window as its panes, its document and its command routing see it; its icons, shared
// roles and place in the window list; and the files dropped on it.
#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/settings/recent_menus.h"
#include "editor/foundation/text/editor_path.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/commands/editor_icon_strip.h"
#include "editor/shell/commands/key_bindings.h"
#include "editor/shell/process/control_tray.h"
#include "editor/shell/window/command_state.h"
#include "editor/shell/window/edit_wnd.h"
#include "editor/view/tools/about_dialog_port.h"
#include "platform/window/beep.h"
#include "platform/desktop/desktop.h"
#include "platform/input/drop_files.h"
#include "platform/desktop/file_type_icon.h"
#include "platform/desktop/ipc.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/dialog/status_bar.h"
#include "platform/window/window_tree.h"
#include "editor/foundation/text/char_codes.h"

namespace {

constexpr int kAppIconResource = 230;
constexpr char kAppIconFile[] = "my_appicon.ico";

// A text cut to a field of the window list: at most 259 bytes, never half a character; null is
// stored empty.
void CopyListText(char (&field)[kMaxPath], const char* text) {
  // Zeroing first leaves the field empty when text is null, and clears any bytes a longer earlier
  // text left behind, so the field always ends in nulls.
  std::memset(field, 0, sizeof field);
  if (text) CopyWholeChars(field, kMaxPath, text);
}

}  // namespace

// ---- IEditWindow ----------------------------------------------------------------------------------

bool CEditWnd::IsActiveWindow() const { return m_hWnd && platform::GetActiveWindow() == m_hWnd; }

void CEditWnd::TakeFocus() {
  // The active pane takes the focus when there is one; otherwise the frame takes it, and with no
  // frame nothing happens.
  if (HWND pane = ActivePaneWindow()) platform::SetFocus(pane);
  else if (m_hWnd) platform::SetFocus(m_hWnd);
}

void CEditWnd::SetStatusText(int part, const char* text) {
  // Parts outside 0 to kStatusParts - 1, or a frame without a status bar, are ignored.
  if (!m_hwndStatusBar || part < 0 || part >= kStatusParts) return;
  // The recording mark is drawn by the frame whatever text the pane gives it.
  if (part == kStatusRecPart) {
    // An owner-drawn part carries no text pointer, so the frame paints the mark itself when the
    // bar asks for it.
    platform::SendMessage(m_hwndStatusBar, SB_SETTEXT, kStatusRecPart | SBT_OWNERDRAW, 0);
    return;
  }
  // Part 0 is drawn without borders; a null text clears the part rather than being passed on.
  platform::SendMessage(m_hwndStatusBar, SB_SETTEXT, static_cast<WPARAM>(part) | (part == 0 ? SBT_NOBORDERS : 0),
                        reinterpret_cast<LPARAM>(text ? text : ""));
}

bool CEditWnd::HasFuncKeyBarAtBottom() const {
  // Any nonzero place counts as the bottom; without settings the answer is false.
  return m_pFuncKeyBar->IsOpen() && Settings() && Settings()->Common.nFUNCKEYWND_Place != 0;
}

bool CEditWnd::IsMaximized() const { return m_nWinSizeType == SIZE_MAXIMIZED; }

bool CEditWnd::GetCommandName(int command, char* buffer, int size) const {
  return CCommandCatalog(Settings()).GetCommandName(command, buffer, size);
}

bool CEditWnd::IsCommandEnabled(int command) const {
  // A recording whose window died would keep the key-macro commands refused here for good.
  if (command >= 31250 && command <= 31253) m_share.EndDeadKeyMacroRecording(m_id);
  const SharedSettings* s = Settings();
  // Without shared settings every command is reported enabled, so nothing is greyed out by a
  // missing lookup.
  return s ? ::IsCommandEnabled(m_cEditDoc, *s, command) : true;
}

int CEditWnd::CommandCategoryCount() const { return CCommandCatalog::kCategoryCount; }

std::string CEditWnd::CommandCategoryName(int category) const {
  const char* name = CCommandCatalog::GetCategoryName(category);
  return name ? name : "";
}

std::vector<int> CEditWnd::CommandCategoryIds(int category) const {
  const CCommandCatalog catalog(Settings());
  std::vector<int> ids;
  // Ids come in catalog order, one per slot the category reports, through a catalog built on the
  // current settings.
  for (int i = 0; i < CCommandCatalog::GetCategorySize(category); ++i) ids.push_back(catalog.GetCommandId(category, i));
  return ids;
}

bool CEditWnd::IsCommandChecked(int command) const {
  const SharedSettings* s = Settings();
  return s && ::IsCommandChecked(m_cEditDoc, *s, command);
}

bool CEditWnd::GetKeyBindList(CMemory* out) const {
  const SharedSettings* s = Settings();
  if (!s || !out) return false;
  const CCommandCatalog catalog(s);
  // True only when the built list has at least one line.
  return MakeKeyAssignList(m_hInstance, s->nKeyAssignCount, s->KeyAssigns, *out, &catalog) > 0;
}

int CEditWnd::KeyCommand(int nAccelCmd) const {
  const SharedSettings* s = Settings();
  // Without settings no accelerator maps to a command, which reads as 0.
  return s ? FindKeyCommand(nAccelCmd, s->nKeyAssignCount, s->KeyAssigns) : 0;
}

// ---- IDocFrame ------------------------------------------------------------------------------------

bool CEditWnd::IsMinimized() const { return m_hWnd && platform::IsIconic(m_hWnd); }

void CEditWnd::Activate() {
  // A frame with no id in the shared list cannot be activated.
  if (m_id) ActivateEditWindow(m_id);
}

void CEditWnd::SetCaption(const char* text) {
  if (m_hWnd) platform::SetWindowText(m_hWnd, text ? text : "");
}

void CEditWnd::SetWindowListEntry(const char* tabCaption, const char* path, bool grepWindow) {
  UpdateWindowListEntry(path, tabCaption, grepWindow);
}

void CEditWnd::SetIcons(HICON small, HICON big) {
  // Each icon is skipped when null, so a caller may change just one size.
  ReplaceWindowIcon(big, ICON_BIG);
  ReplaceWindowIcon(small, ICON_SMALL);
}

CJobProgressBar* CEditWnd::ShowProgress() {
  // Null when the frame has no progress window; otherwise the progress object is made on first use
  // and reused, surviving HideProgress.
  if (!m_hwndProgress) return nullptr;
  platform::ShowWindow(m_hwndProgress, SW_SHOW);
  if (!m_pProgress) m_pProgress = std::make_unique<CStatusProgress>(m_hwndProgress);
  return m_pProgress.get();
}

void CEditWnd::HideProgress() {
  if (m_hwndProgress) platform::ShowWindow(m_hwndProgress, SW_HIDE);
}

void CEditWnd::RestartFunctionKeys() {
  if (m_pFuncKeyBar->IsOpen()) {
    // Stopping first resets the timer; it restarts only when this window is the active one.
    m_pFuncKeyBar->SetTimer(false);
    m_pFuncKeyBar->SetTimer(IsActiveWindow());
  }
}

bool CEditWnd::IsTopMost() const {
  return m_hWnd && (platform::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// ---- IEditCommandHost -----------------------------------------------------------------------------

std::string CEditWnd::SearchBoxText() const {
  if (!m_hwndSearchBox) return {};
  // The box text is cut the same way as the window-list fields: at most 259 bytes and never half a
  // character.
  std::string text = platform::GetWindowText(m_hwndSearchBox);
  char cut[kMaxPath];
  CopyListText(cut, text.c_str());
  return cut;
}

void CEditWnd::FocusActivePane() {
  if (HWND pane = ActivePaneWindow()) platform::SetFocus(pane);
}

void CEditWnd::QuitResidentProcess() { QuitEditorProcesses(m_share, nullptr, 0); }

void CEditWnd::ShowAboutDialog() {
  const AboutDialogRunner& dialog = GetAboutDialogRunner();
  // With no dialog runner registered the user hears a beep instead.
  if (!dialog) {
    platform::MessageBeep(MB_ICONHAND);
    return;
  }
  dialog(m_hWnd);
}

bool CEditWnd::ActivateWindow(EditWindowId window) { return ActivateEditWindow(window); }

// ---- Icons ----------------------------------------------------------------------------------------

void CEditWnd::LoadAppIcons(HICON* phIconBig, HICON* phIconSmall) {
  RegisterEditorAppIcon();
  // The same resource and file serve both sizes; the last argument picks the small one.
  if (phIconBig) *phIconBig = LoadIconFile(nullptr, kAppIconResource, kAppIconFile, false);
  if (phIconSmall) *phIconSmall = LoadIconFile(nullptr, kAppIconResource, kAppIconFile, true);
}

void CEditWnd::LoadFileTypeIcons(const char* pszPath, HICON* phIconBig, HICON* phIconSmall) {
  HICON big = pszPath && *pszPath ? platform::FileTypeIcon(pszPath, 32) : nullptr;
  HICON small = pszPath && *pszPath ? platform::FileTypeIcon(pszPath, 16) : nullptr;
  // Both sizes must come from the file type, or both fall back to the application icons, so the
  // two never mix.
  if (!big || !small) {
    LoadAppIcons(phIconBig, phIconSmall);
    return;
  }
  if (phIconBig) *phIconBig = big;
  if (phIconSmall) *phIconSmall = small;
}

void CEditWnd::ReplaceWindowIcon(HICON hIcon, WPARAM which) {
  if (!m_hWnd || !hIcon) return;
  platform::SendMessage(m_hWnd, WM_SETICON, which, reinterpret_cast<LPARAM>(hIcon));
  // Icons here are shared by whoever loaded them: the replaced one is not ours to destroy.
  m_hIcons[which == ICON_BIG ? 1 : 0] = hIcon;
}

// ---- Shared roles ---------------------------------------------------------------------------------

void CEditWnd::SetAsOutputWindow() {
  SharedSettings* s = Settings();
  if (!s || !m_id) return;
  // A live window that is not this one keeps the role; an id that no longer names an edit window
  // is taken over.
  if (s->hwndOutput && s->hwndOutput != m_id && IsEditWindow(s->hwndOutput)) return;
  s->hwndOutput = m_id;
  m_cEditDoc.m_bOutputWindow = true;
  // The output window's text is not shown as modified, and the caption is redrawn to show the new
  // role.
  m_cEditDoc.SetModified(false, false);
  m_cEditDoc.UpdateCaption(false);
}

void CEditWnd::ReleaseOutputWindow() {
  SharedSettings* s = Settings();
  // Only the window holding the role can give it up.
  if (!s || !m_id || s->hwndOutput != m_id) return;
  s->hwndOutput = 0;
  m_cEditDoc.m_bOutputWindow = false;
  m_cEditDoc.UpdateCaption(false);
}

void CEditWnd::ChangeOwnEntry(const std::function<void(EditWindowEntry&)>& change) {
  SharedSettings* s = Settings();
  if (!s || !m_id) return;
  CShareData::RecordLock lock(m_share);
  // A count outside 0 to kEditWindowSlots is clamped, so the loop never reads past the list.
  const int count = std::clamp(s->nEditWindowCount, 0, kEditWindowSlots);
  for (int i = 0; i < count; ++i) {
    if (s->EditWindowList[i].hwnd != m_id) continue;
    change(s->EditWindowList[i]);
    // Only the first entry with this id changes; with no entry the change never runs.
    return;
  }
}

void CEditWnd::UpdateWindowListEntry(const char* pszPath, const char* pszTabCaption, bool bGrepWindow) {
  if (!Settings() || !m_id) return;
  ChangeOwnEntry([&](EditWindowEntry& entry) {
    CopyListText(entry.szFilePath, pszPath);
    CopyListText(entry.szTabCaption, pszTabCaption);
    entry.bGrepWindow = bGrepWindow ? 1 : 0;
  });
  // The other windows are told only after ChangeOwnEntry has returned and its lock is released.
  m_share.PostToAllEditWindows(MYWM_TAB_WINDOW_NOTIFY, 4, static_cast<LPARAM>(m_id), m_id);
}

void CEditWnd::SetListedPath(const char* path) {
  // What starts look their files up by; the tabs show captions, which stay as they are.
  ChangeOwnEntry([path](EditWindowEntry& entry) { CopyListText(entry.szFilePath, path); });
}

void CEditWnd::SetTopMost(int mode) {
  if (!m_hWnd) return;
  bool on;
  switch (mode) {
    // Mode 0 flips the current state, 1 sets it, 2 clears it; other modes do nothing.
    case 0: on = !IsTopMost(); break;
    case 1: on = true; break;
    case 2: on = false; break;
    default: return;
  }
  // Only the z-order changes: the flags keep the position and size.
  platform::SetWindowPos(m_hWnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---- Dropped files --------------------------------------------------------------------------------

bool CEditWnd::IsDocumentInUse() const {
  const SharedSettings* s = Settings();
  // An unmodified window with no file, no grep and no output role counts as free, so a dropped
  // file can load into it.
  return m_cEditDoc.m_bIsModified || m_cEditDoc.m_szFilePath[0] || m_cEditDoc.m_bGrepWindow ||
         (s && m_id && s->hwndOutput == m_id);
}

void CEditWnd::LoadFileHere(const char* path) {
  char buffer[kMaxPath] = {};
  // The path is copied into a writable kMaxPath buffer; a longer path is cut.
  std::snprintf(buffer, sizeof buffer, "%s", path);
  bool openedElsewhere = false;
  const SharedSettings* s = Settings();
  // Whether this file was already open elsewhere is not read afterwards.
  m_cEditDoc.FileRead(buffer, &openedElsewhere, kCodeDetect, false, s && s->Common.bQueryIfCodeChange);
  Activate();
}

void CEditWnd::OnDropFiles(HDROP drop) {
  std::vector<std::string> files;
  // Index 0xFFFFFFFF makes DragQueryFile return the file count instead of a name.
  const UINT count = platform::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char path[kMaxPath];
    // Names that come back empty are skipped.
    if (platform::DragQueryFile(drop, i, path, sizeof path) > 0) files.emplace_back(path);
  }
  OnDropFiles(files);
  // The drop handle is released only after every path has been copied out.
  platform::DragFinish(drop);
}

void CEditWnd::OnDropFiles(const std::vector<std::string>& files) {
  const SharedSettings* s = Settings();
  if (!s) return;
  // The counts compare as the 16-bit numbers the settings dialog stores.
  int count = s->Common.bDropFileAndClose ? 1 : static_cast<int>(files.size());
  // For example, five files with the limit at 3 give 3; a limit stored as -1 reads as 65535, so
  // only the file count bounds it.
  count = std::min(count, static_cast<int>(static_cast<uint16_t>(s->Common.nDropFileNumMax)));
  count = std::min(count, static_cast<int>(files.size()));
  for (int i = 0; i < count; ++i) {
    std::string path;
    // Files whose long path cannot be found are skipped without a message.
    if (!GetLongPath(files[static_cast<size_t>(i)].c_str(), path)) continue;
    EditWindowId owner = 0;
    // A file already open in some window brings that window forward and is added to the
    // recent-file list instead of opening twice.
    if (m_share.FindEditWindowByPath(path.c_str(), &owner)) {
      const RecentFileRecord info = m_share.AskWindowFileInfo(owner);
      ActivateEditWindow(owner);
      CRecentFileMenu(&m_share).AddRecord(&info);
      continue;
    }
    // Only the first suitable file can load here: once loaded, the window is in use and later
    // files take the other paths.
    if (!IsDocumentInUse()) {
      LoadFileHere(path.c_str());
      continue;
    }
    // In close-and-drop mode the count is 1 and the current document is replaced only if it agrees
    // to close; the loop ends either way.
    if (s->Common.bDropFileAndClose) {
      if (m_cEditDoc.QueryClose()) {
        m_cEditDoc.ClearDocument();
        m_cEditDoc.ResetAllViews();
        m_cEditDoc.UpdateCaption(false);
        LoadFileHere(path.c_str());
      }
      return;
    }
    // Reaching the window limit stops the loop, so the remaining files are not opened.
    if (s->nEditWindowCount >= kEditWindowLimit) {
      ShowWindowCountLimit(nullptr);
      return;
    }
    IDocLauncher* launcher = GetDocLauncher();
    if (!launcher) continue;
    // Paths with a space are quoted so the new process receives them as a single argument.
    const std::string text = path.find(' ') != std::string::npos ? "\"" + path + "\"" : path;
    launcher->LaunchEditorProcess(text.c_str(), kCodeDetect, false, false, nullptr);
  }
}
