/*
 * Runs the resident's hidden tray window. Create refuses to start when the shared record names a
 * live window of the tray class; otherwise it creates the window, starts the edit-window watch
 * timer and adds the tray icon, and RunMessageLoop pumps messages until the window is gone.
 * WndProc finds the CEditApp through the create parameters on WM_CREATE and through the window's
 * user data afterwards, and DispatchEvent handles tray clicks, the hot key, help requests,
 * clipboard hand-over, setting changes and session end. The resident ends through WM_CLOSE, which
 * destroys the window only once every edit window agreed to close.
 */
#include "editor/shell/process/control_tray.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "editor/foundation/settings/html_help_dll.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/commands/key_bindings.h"
#include "platform/desktop/clipboard_keeper.h"
#include "platform/desktop/foreground_title.h"
#include "platform/desktop/foreground_window.h"
#include "platform/input/hot_key.h"
#include "platform/desktop/ipc.h"
#include "platform/window/message_box.h"
#include "platform/window/session_end.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/tray_icon.h"
#include "platform/desktop/win_help.h"
#include "platform/window/window_tree.h"

namespace {

constexpr int kAppIconResource = 230;
constexpr char kAppIconFile[] = "my_appicon.ico";
// Longest tip copied into the notify data; the tip buffer in SetTrayIcon has one more byte for its
// NUL.
constexpr int kTipBytes = 63;
// The title of the common settings sheet: while it is in front the hot key is its own.
constexpr const char* kCommonSettingsTitle = "共通設定"_sj;

}  // namespace

// Accelerators are built at once from the shared record; on failure a message naming the
// constructor is shown and m_hAccel stays null.
CEditApp::CEditApp(CShareData& share, platform::ProcessLauncher& launcher)
    : m_share(share),
      m_pShareData(share.GetShareData()),
      m_launcher(share, launcher),
      m_CMenuDrawer(share.GetShareData()) {
  RebuildAccelerators("CEditApp::CEditApp()");
}

// WM_DESTROY clears m_hWnd, so after a normal exit only the accelerator table is left to free
// here.
CEditApp::~CEditApp() {
  if (m_hWnd) platform::DestroyWindow(m_hWnd);
  if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
}

// The old table is always dropped first, so a failed rebuild leaves no table rather than a stale
// one; where names the caller in the error message.
bool CEditApp::RebuildAccelerators(const char* where) {
  if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
  m_hAccel = nullptr;
  if (m_pShareData) {
    // The count comes from shared memory: never past the table.
    const int count = std::clamp<int>(m_pShareData->nKeyAssignCount, 0, kKeyAssignSlots);
    m_hAccel = CreateKeyAccelerators(count, m_pShareData->KeyAssigns);
  }
  if (m_hAccel) return true;
  ShowMessageBox(nullptr, MB_OK | MB_ICONERROR, kEditorCaption,
                 "%s\nアクセラレータ テーブルが作成できません。\nシステムリソースが不足しています。"_sj, where);
  return false;
}

// Returns null without creating anything when the recorded resident is still live and of the tray
// class, so a second resident does not start; a failed class registration is reported, but
// creation is still tried.
HWND CEditApp::Create(HINSTANCE hInstance) {
  m_hInstance = hInstance;
  if (m_pShareData && m_pShareData->hwndResident != 0 && platform::ipc::IsLive(m_pShareData->hwndResident) &&
      platform::ipc::GetClassName(m_pShareData->hwndResident) == kTrayWindowClass)
    return nullptr;

  WNDCLASSEX wc;
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = hInstance;
  wc.hIcon = platform::LoadIcon(nullptr, IDI_APPLICATION);
  wc.lpszClassName = kTrayWindowClass;
  WNDCLASSEX existing;
  // A class already known to this instance is not registered again.
  if (!platform::GetClassInfoEx(hInstance, kTrayWindowClass, &existing) && !platform::RegisterClassEx(&wc))
    ShowMessageBox(nullptr, MB_OK | MB_ICONERROR, kEditorCaption, "%s",
                   "CEditApp::Create()\nウィンドウクラスを登録できませんでした。"_sj);

  // This object travels as the create parameter; DispatchEvent sets m_hWnd on WM_CREATE, which is
  // why m_hWnd is tested instead of the call's result.
  platform::CreateWindowEx(0, kTrayWindowClass, kTrayWindowClass, 0, CW_USEDEFAULT, 0, 100, 100, nullptr, nullptr,
                           hInstance, this);
  if (!m_hWnd) return nullptr;
  // The timer drives WatchEditWindows, which notices edit windows whose processes have ended.
  platform::SetTimer(m_hWnd, kWindowWatchTimer, kWindowWatchMs, nullptr);
  m_hIcons.Load(hInstance);
  m_CMenuDrawer.Bind(hInstance, m_hWnd, &m_hIcons);
  SetTrayIcon();
  return m_hWnd;
}

// Stops on WM_QUIT (0), on an error (-1), or once WM_DESTROY has cleared m_hWnd; it always returns
// true.
bool CEditApp::RunMessageLoop() {
  MSG msg;
  while (m_hWnd) {
    const BOOL got = platform::GetMessage(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
  }
  return true;
}

// Does nothing unless the tray setting is exactly 1, the window exists and no icon was added yet,
// so one icon at most is added. The tip packs the version as four 16-bit parts: high 0x00020001
// and low 0x00030004 give 2.1.3.4.
void CEditApp::SetTrayIcon() {
  if (!m_pShareData || m_pShareData->Common.bTaskTrayUse != 1 || !m_hWnd || m_bCreatedTrayIcon) return;
  HICON icon = LoadIconFile(m_hInstance, kAppIconResource, kAppIconFile, true);
  const uint32_t high = static_cast<uint32_t>(ProductVersionHigh());
  const uint32_t low = static_cast<uint32_t>(ProductVersionLow());
  char tip[kTipBytes + 1];
  std::snprintf(tip, sizeof tip, "%s %u.%u.%u.%u", kEditorCaption, high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF);
  if (NotifyTray(m_hWnd, NIM_ADD, 0, icon, tip)) {
    m_bCreatedTrayIcon = true;
    return;
  }
  // The failure is printed once per object; m_bCreatedTrayIcon stays false, so a later call would
  // try to add the icon again.
  if (!m_bToldNoTray) {
    std::fputs("tovara: the desktop has no notification area; the resident runs without a tray icon\n", stderr);
    m_bToldNoTray = true;
  }
}

// The same flags and callback message are set for every operation, including NIM_DELETE with no
// icon or tip; true when the shell call returns nonzero.
bool CEditApp::NotifyTray(HWND hwnd, DWORD message, UINT id, HICON icon, const char* tip) {
  NOTIFYICONDATA data;
  data.hWnd = hwnd;
  data.uID = id;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = MYWM_NOTIFYICON;
  data.hIcon = icon;
  if (tip) std::strncpy(data.szTip, tip, kTipBytes);
  return platform::Shell_NotifyIcon(message, &data) != 0;
}

// Messages that arrive before WM_CREATE, or after WM_DESTROY has cleared the user data, go to the
// default procedure.
LRESULT CEditApp::WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CEditApp* app = nullptr;
  if (uMsg == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    app = create ? static_cast<CEditApp*>(create->lpCreateParams) : nullptr;
  } else {
    app = reinterpret_cast<CEditApp*>(platform::GetWindowLongPtr(hwnd, GWLP_USERDATA));
  }
  if (!app) return platform::DefWindowProc(hwnd, uMsg, wParam, lParam);
  return app->DispatchEvent(hwnd, uMsg, wParam, lParam);
}

// The hot-key control's modifier bits are turned into RegisterHotKey ones, so stored shift and alt
// become MOD_SHIFT | MOD_ALT. The translated values are kept, so that WM_HOTKEY can match them
// exactly.
void CEditApp::RegisterTrayHotKey() {
  if (!m_pShareData) return;
  const uint16_t mods = m_pShareData->Common.wTrayMenuHotKeyMods;
  m_uHotKeyMods = ((mods & HOTKEYF_SHIFT) ? MOD_SHIFT : 0) | ((mods & HOTKEYF_CONTROL) ? MOD_CONTROL : 0) |
                  ((mods & HOTKEYF_ALT) ? MOD_ALT : 0);
  m_uHotKeyCode = m_pShareData->Common.wTrayMenuHotKeyCode;
  // Where the desktop hands no keys over this fails, and the menu is still a click away.
  m_bHotKeyRegistered = platform::RegisterHotKey(m_hWnd, kTrayHotKeyId, m_uHotKeyMods, m_uHotKeyCode) != 0;
}

// The flag is cleared even when nothing was registered, so repeated calls unregister at most once.
void CEditApp::UnregisterTrayHotKey() {
  if (m_bHotKeyRegistered) platform::UnregisterHotKey(m_hWnd, kTrayHotKeyId);
  m_bHotKeyRegistered = false;
}

// False without writing when settings are not writable; with no file named, the default ini is
// saved, otherwise the named file goes to IOSettings.
bool CEditApp::WriteSettings() {
  if (!m_bSettingsWritable) return false;
  if (m_settingsFile.empty()) return m_share.SaveToIni();
  return m_share.IOSettings(false, m_settingsFile);
}

LRESULT CEditApp::DispatchEvent(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    // Storing this in the user data is what lets WndProc route every later message to this object.
    case WM_CREATE:
      m_hWnd = hwnd;
      platform::SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      m_windowId = platform::ipc::RegisterWindow(hwnd, kTrayWindowClass);
      platform::SetSessionEndWindow(hwnd, true);
      RegisterTrayHotKey();
      return 0;
    // Undoes the steps of WM_CREATE and Create, clears the user data, and posts quit so that
    // RunMessageLoop ends.
    case WM_DESTROY:
      platform::KillTimer(hwnd, kWindowWatchTimer);
      UnregisterTrayHotKey();
      if (m_bCreatedTrayIcon) NotifyTray(hwnd, NIM_DELETE, 0, nullptr, nullptr);
      m_bCreatedTrayIcon = false;
      if (m_windowId) platform::ipc::UnregisterWindow(m_windowId);
      m_windowId = 0;
      platform::SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
      m_hWnd = nullptr;
      platform::PostQuitMessage(0);
      return 0;
    // When any edit window refuses to close, the resident stays.
    case WM_CLOSE:
      if (CloseAllEditWindows()) platform::DestroyWindow(hwnd);
      return 0;
    // Allows the session to end only when all edit windows closed.
    case WM_QUERYENDSESSION:
      return CloseAllEditWindows() ? 1 : 0;
    // Only a real end (wParam nonzero) releases the hot key and writes the settings.
    case WM_ENDSESSION:
      if (wParam) {
        UnregisterTrayHotKey();
        WriteSettings();
      }
      return 0;
    case WM_COMMAND:
      return 0;
    case WM_HOTKEY: {
      // The sheet is another process's window as often as one of this process's.
      const std::optional<std::string> front = platform::ForegroundWindowTitle();
      // Returning -1 leaves the key to the sheet; a match on id, modifiers and key then posts a
      // left-button release, opening the main menu as a click on the icon would.
      if (front && *front == kCommonSettingsTitle) return -1;
      // lParam holds the modifiers in its low word and the virtual key in its high word.
      const UINT mods = LOWORD(static_cast<DWORD>(lParam));
      const UINT key = HIWORD(static_cast<DWORD>(lParam));
      if (static_cast<int>(wParam) == kTrayHotKeyId && mods == m_uHotKeyMods && key == m_uHotKeyCode)
        platform::PostMessage(hwnd, MYWM_NOTIFYICON, 0, WM_LBUTTONUP);
      return 0;
    }
    case MYWM_NOTIFYICON:
      OnTrayNotify(lParam);
      return 0;
    case MYWM_NOTIFYCLOSE:
      EndIfNoEditWindowIsLeft();
      return 0;
    case WM_TIMER:
      if (wParam == kWindowWatchTimer) WatchEditWindows();
      return 0;
    case MYWM_HTMLHELP:
      // The help window's handle goes back as the message's result.
      return reinterpret_cast<LRESULT>(OnHtmlHelp());
    case WM_COPYDATA:  // a window's copied text, handed over as its process ends
      return platform::KeepClipboard(wParam, lParam);
    case MYWM_CHANGESETTING:
      // Unregistering first frees the old combination before the changed one from the shared
      // record is registered.
      UnregisterTrayHotKey();
      RegisterTrayHotKey();
      RebuildAccelerators("CEditApp::DispatchEvent()");
      return 0;
    default:
      return platform::DefWindowProc(hwnd, uMsg, wParam, lParam);
  }
}

// Returns null without a record, or when the file name leaves no room for a keyword: with a
// 256-byte area, a 255-byte name gives 255 + 1 >= 256.
HWND CEditApp::OnHtmlHelp() {
  if (!m_pShareData) return nullptr;
  // The file, its NUL, then the keyword: both inside the exchange area, however it was filled.
  const char* text = m_pShareData->szExchangeText;
  const size_t fileLength = strnlen(text, kExchangeTextSize);
  if (fileLength + 1 >= static_cast<size_t>(kExchangeTextSize)) return nullptr;
  const std::string file(text, fileLength);
  const char* keywordStart = text + fileLength + 1;
  // The keyword is bounded by what remains after the file name and its NUL.
  const std::string keyword(keywordStart, strnlen(keywordStart, kExchangeTextSize - fileLength - 1));
  // The help control shows the file and then looks the keyword up in that window. Without it each
  // request would start the desktop's viewer once more: the lookup alone opens the file, at its
  // keyword where the format allows, and says why when nothing opens (the edit window that asked
  // has handed the request over and says nothing itself).
  const bool control = HtmlHelpControlAvailable();
  if (control) OpenHtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0, false);
  HH_AKLINK link;
  link.pszKeywords = keyword.c_str();
  return OpenHtmlHelp(nullptr, file.c_str(), HH_KEYWORD_LOOKUP, reinterpret_cast<uintptr_t>(&link), !control);
}

// A double click sets m_bLDClick, so the button release that ends it does not also open the main
// menu; a new button press clears the flag.
void CEditApp::OnTrayNotify(LPARAM mouseMessage) {
  switch (static_cast<UINT>(mouseMessage)) {
    case WM_LBUTTONDOWN:
      m_bLDClick = false;
      return;
    case WM_LBUTTONUP: {
      if (m_bLDClick) {
        m_bLDClick = false;
        return;
      }
      platform::SetForegroundWindow(m_hWnd);
      const int command = ShowMainMenu();
      // Zero or less means no command was chosen.
      if (command > 0) OnMainMenuCommand(command);
      return;
    }
    case WM_LBUTTONDBLCLK:
      m_bLDClick = true;
      LaunchNewEditor();
      platform::PostMessage(m_hWnd, WM_CANCELMODE, 0, 0);
      return;
    case WM_RBUTTONUP: {
      platform::SetForegroundWindow(m_hWnd);
      // The chosen id opens the help contents, runs a help keyword search with an empty key, or
      // quits the resident; any other id does nothing here.
      switch (ShowHelpMenu()) {
        case 31440: {
          char help[kMaxPath];
          GetHelpFilePath(help, sizeof help);
          OpenHelpContents(m_hWnd, help);
          break;
        }
        case 31441: {
          char help[kMaxPath];
          GetHelpFilePath(help, sizeof help);
          platform::WinHelp(m_hWnd, help, HELP_KEY, reinterpret_cast<uintptr_t>(""));
          break;
        }
        case 30195:
          QuitResidentProcess();
          break;
        default:  // the about dialog comes with the small dialogs
          break;
      }
      return;
    }
    default:
      return;
  }
}

// Asks first only when confirmation is on and edit windows are open; declining, or a refused
// close, leaves everything running. The close goes to the recorded resident when that is another
// window, otherwise to this process's own tray window if there is one.
void QuitEditorProcesses(CShareData& share, HWND residentHere, EditWindowId residentHereId) {
  const SharedSettings* settings = share.GetShareData();
  if (settings && settings->Common.bExitConfirm && share.GetEditWindowCount() > 0) {
    const int answer = platform::MessageBox(nullptr, "現在開いている編集用のウィンドウをすべて閉じて終了しますか?"_sj,
                                            kEditorCaption, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return;
  }
  if (!share.RequestCloseAllEditWindows()) return;
  const EditWindowId resident = settings ? settings->hwndResident : 0;
  if (resident != 0 && resident != residentHereId)
    platform::ipc::PostMessage(resident, WM_CLOSE, 0, 0);
  else if (residentHere)
    platform::PostMessage(residentHere, WM_CLOSE, 0, 0);
}

void CEditApp::QuitResidentProcess() { QuitEditorProcesses(m_share, m_hWnd, m_windowId); }

// The resident stays only when keep-in-tray is on and its icon really exists; otherwise it closes
// at once through WM_CLOSE as soon as no edit window is counted.
void CEditApp::EndIfNoEditWindowIsLeft() {
  if (!m_hWnd) return;
  const bool stay = m_pShareData && m_pShareData->Common.bTaskTrayStay && m_bCreatedTrayIcon;
  if (!stay && m_share.GetEditWindowCount() == 0) platform::SendMessage(m_hWnd, WM_CLOSE, 0, 0);
}

// Checks for an end when windows of ended processes were dropped, or when the count went from some
// to none since the last tick: count 2, then 0, gives listedBefore true and now false.
void CEditApp::WatchEditWindows() {
  if (!m_pShareData) return;
  const bool dropped = m_share.DropWindowsOfEndedProcesses() > 0;
  const bool listedBefore = m_bWindowsListed;
  m_bWindowsListed = m_pShareData->nEditWindowCount > 0;
  if (dropped || (listedBefore && !m_bWindowsListed)) EndIfNoEditWindowIsLeft();
}

bool CEditApp::CloseAllEditWindows() { return m_share.RequestCloseAllEditWindows(); }
