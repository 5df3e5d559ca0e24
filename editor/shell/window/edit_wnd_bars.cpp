// The edit window's bars: the toolbar with its search box, the status bar with its progress bar,
// their states and notifications, the layout of bars and document on every size, the caption
// message, and the switch into and out of the print preview.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/settings/recent_menus.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/script_macros/script_job.h"
#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/commands/key_bindings.h"
#include "editor/shell/print/print_setting_dialog.h"
#include "editor/shell/window/command_state.h"
#include "editor/shell/window/edit_wnd.h"
#include "platform/desktop/desktop.h"
#include "platform/paint/dc_text.h"
#include "platform/window/menu.h"
#include "platform/dialog/popup_menu.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/dialog/status_bar.h"
#include "platform/window/sys_color.h"
#include "platform/dialog/toolbar.h"
#include "platform/window/window_tree.h"

namespace {

// The vertical-scroll and tab-stop window styles, given to the search box's combo box along with
// its CBS_ styles.
constexpr DWORD kWsVScroll = 0x00200000;
constexpr DWORD kWsTabStop = 0x00010000;
// A catalogue entry with this style and the search box's command id stands for the search box, not
// for a button (see BuildToolBar).
constexpr uint8_t kSearchBoxStyle = 0x40;
// The width given to the separator the search box sits on.
constexpr int kSearchBoxWidth = 160;
// The most characters the search box takes (CB_LIMITTEXT).
constexpr int kSearchBoxLimit = 259;
constexpr int kEditWndBarsRecentFileFirst = 11000;
constexpr int kEditWndBarsRecentFolderFirst = 12000;
// The two commands at the foot of the toolbar's file popup menu.
constexpr int kNewCommand = 30101;
constexpr int kOpenCommand = 30102;
// The commands that a double click on status parts 6, 5 and 1 runs (OnStatusNotify).
constexpr int kChgmodIns = 31001;
constexpr int kKeyMacroRecord = 31250;
constexpr int kJumpDialog = 30920;

// The texts each status part is measured on, from part 1 to part 6.
const char* const kPartSamples[kStatusParts - 1] = {"99999 行 9999 列"_sj, "CRLF", "0000", "Unicode", "REC",
                                                    "上書"_sj};

// The bars' font: the status bar draws its texts in it, and its parts are measured on it.
std::optional<platform::Font> BarFont() {
  LOGFONT lf;
  lf.lfHeight = 12;
  lf.lfWeight = 400;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "ＭＳ Ｐゴシック"_sj);
  // An empty result means no font: StatusPartEdges then measures every sample as 0 wide, and
  // DrawRecPart keeps the DC's own font.
  return platform::CreateFontIndirect(&lf);
}

// Measures the text in a memory DC with the font selected. A null font gives 0, so each status
// part shrinks to the bare gap.
int TextWidth(const platform::Font* font, const char* text) {
  if (!font) return 0;
  platform::MemDC dc;
  platform::SelectFont(&dc, font);
  SIZE size{};
  platform::GetTextExtentPoint32A(&dc, text, static_cast<int>(std::strlen(text)), &size);
  return size.cx;
}

// 0 for a null handle or a failed GetWindowRect, so a bar that is absent takes no room in the
// layout.
int HeightOf(HWND hwnd) {
  RECT rc{};
  if (!hwnd || !platform::GetWindowRect(hwnd, &rc)) return 0;
  return rc.bottom - rc.top;
}

}  // namespace

// ---- The right edges of the status parts ----------------------------------------------------------

std::array<int, kStatusParts> StatusPartEdges(int barWidth, bool maximized, const platform::Font* font) {
  // The edges are built from right to left. The last part ends at the right end, and each earlier
  // edge is the next edge less one sample's width and the gap. Part 0 keeps whatever is left from
  // the bar's left end. For example, with right 781, gap 8 and kPartSamples[5] 24 wide, edges[5] =
  // 781 - 24 - 8 = 749, so part 6 spans 749..781.
  std::array<int, kStatusParts> edges{};
  int right = barWidth;
  // When the window is not maximized, the right end is pulled in by an edge and a scroll-bar
  // width.
  if (!maximized) right -= platform::GetSystemMetrics(SM_CXEDGE) + platform::GetSystemMetrics(SM_CXVSCROLL);
  const int gap = platform::GetSystemMetrics(SM_CXFRAME) + 2 * platform::GetSystemMetrics(SM_CXEDGE);
  edges[kStatusParts - 1] = right;
  for (int part = kStatusParts - 2; part >= 0; --part) {
    edges[static_cast<size_t>(part)] = edges[static_cast<size_t>(part) + 1] - TextWidth(font, kPartSamples[part]) - gap;
  }
  return edges;
}

// Counts characters, not bytes. A Shift-JIS lead byte followed by another byte is one two-byte
// character, while a lead byte at the very end counts alone. The result stops at 30 characters,
// and the padding fills up to 30 characters. Example: "ab" plus one double-byte character is 3
// characters in 4 bytes, so 27 spaces follow, 31 bytes in all. Null or empty text gives 30 spaces.
std::string CaptionMessageText(const char* text) {
  std::string out;
  int characters = 0;
  const size_t length = text ? std::strlen(text) : 0;
  for (size_t i = 0; i < length && characters < kCaptionMessageChars; ++characters) {
    const size_t step = platform::IsSjisLead(static_cast<unsigned char>(text[i])) && i + 1 < length ? 2 : 1;
    out.append(text + i, step);
    i += step;
  }
  out.append(static_cast<size_t>(kCaptionMessageChars - characters), ' ');
  return out;
}

// ---- Toolbar --------------------------------------------------------------------------------------

void CEditWnd::BuildToolBar() {
  SharedSettings* s = Settings();
  // Nothing is done without settings, before the window exists, or while a toolbar stands, so a
  // second call never makes a second bar.
  if (!s || !m_hWnd || m_hwndToolBar) return;
  m_hwndToolBar = platform::CreateWindowEx(0, "ToolbarWindow32", nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS,
                                           0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(intptr_t{kToolBarId}),
                                           m_hInstance, nullptr);
  // On failure the shared setting stops asking for a toolbar, and the user is told.
  if (!m_hwndToolBar) {
    s->Common.bDispTOOLBAR = 0;
    ShowMessageBox(m_hWnd, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST, kEditorCaption, "%s",
                   "ツールバーの作成に失敗しました。"_sj);
    return;
  }
  // The buttons get images only when the icon strip is loaded.
  if (const auto& strip = m_cIcons.Strip()) {
    platform::SetToolbarIcons(m_hwndToolBar, platform::ToolbarIconStrip{strip, CIconBitmap::kCellSize,
                                                                         CIconBitmap::kCellsPerRow,
                                                                         m_cIcons.TransparentColor()});
  }
  // The toolbar must know TBBUTTON's size before any button is added.
  platform::SendMessage(m_hwndToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);

  // A row break belongs to the button before it; runs of separators show as one.
  std::vector<TBBUTTON> buttons;
  // Clamped so that reads of nTBB stay within its slots. Entries outside the catalogue are
  // skipped.
  const int count = std::clamp(s->Common.nToolBarButtonNum, 0, kToolBarButtonSlots);
  for (int i = 0; i < count; ++i) {
    const int entry = s->Common.nTBB[i];
    if (entry < 0 || entry >= CMenuDrawer::kCatalogueEntries) continue;
    const TBBUTTON& button = m_cMenuDrawer.GetCatalogueEntry(entry);
    // A wrap entry adds no button; it marks the button before it. A wrap that comes first has
    // nothing to mark and is dropped.
    if (button.fsState & TBSTATE_WRAP) {
      if (!buttons.empty()) buttons.back().fsState |= TBSTATE_WRAP;
      continue;
    }
    // A separator that follows a separator replaces it instead of adding one. For example, sep,
    // sep, button gives one separator and then the button.
    if (button.fsStyle == TBSTYLE_SEP && !buttons.empty() && buttons.back().fsStyle == TBSTYLE_SEP) {
      buttons.back() = button;
      continue;
    }
    buttons.push_back(button);
  }

  for (const TBBUTTON& button : buttons) {
    // Any drop-down button turns on drop-down arrows, and that extended style holds for the whole
    // bar.
    if (button.fsStyle == TBSTYLE_DROPDOWN) {
      platform::SendMessage(m_hwndToolBar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    }
    // Only the first search box entry, taken while no box exists, becomes the combo box.
    if (button.fsStyle == kSearchBoxStyle && button.idCommand == kSearchBoxCommand && !m_hwndSearchBox) {
      // A separator carrying the search box's command id holds its place. TB_SETBUTTONINFO finds
      // it by that id and widens it to 160.
      TBBUTTON gap{};
      gap.idCommand = kSearchBoxCommand;
      gap.fsStyle = TBSTYLE_SEP;
      platform::SendMessage(m_hwndToolBar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&gap));
      TBBUTTONINFO info;
      info.dwMask = TBIF_SIZE;
      info.cx = kSearchBoxWidth;
      platform::SendMessage(m_hwndToolBar, TB_SETBUTTONINFO, kSearchBoxCommand, reinterpret_cast<LPARAM>(&info));
      // The separator just added is the last button, so its index is the count less one. Its
      // rectangle places the combo box.
      const LRESULT index = platform::SendMessage(m_hwndToolBar, TB_BUTTONCOUNT, 0, 0) - 1;
      RECT rc{};
      platform::SendMessage(m_hwndToolBar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
      // The combo box is a child of the toolbar and lies over the separator. Its height is ten
      // times the button's, and for a CBS_DROPDOWN box that height includes the drop-down list.
      m_hwndSearchBox = platform::CreateWindowEx(
          0, "COMBOBOX", "Combo", WS_CHILD | WS_VISIBLE | kWsVScroll | kWsTabStop | CBS_AUTOHSCROLL | CBS_DROPDOWN,
          rc.left, rc.top + 1, rc.right - rc.left, (rc.bottom - rc.top) * 10, m_hwndToolBar,
          reinterpret_cast<HMENU>(intptr_t{kSearchBoxCommand}), m_hInstance, nullptr);
      if (m_hwndSearchBox) {
        platform::SendMessage(m_hwndSearchBox, CB_LIMITTEXT, kSearchBoxLimit, 0);
        FillSearchBox();
      }
      continue;
    }
    platform::SendMessage(m_hwndToolBar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button));
  }

  // The flat style is added to the bar's present style, then the bar is repainted.
  if (s->Common.bToolBarIsFlat) {
    const LRESULT style = platform::SendMessage(m_hwndToolBar, TB_GETSTYLE, 0, 0);
    platform::SendMessage(m_hwndToolBar, TB_SETSTYLE, 0, style | TBSTYLE_FLAT);
    platform::InvalidateRect(m_hwndToolBar, nullptr, 1);
  }
}

// The search box is destroyed first, and the router is sent the search box's lost-focus command,
// since the box goes without losing the focus on its own.
void CEditWnd::RemoveToolBar() {
  if (!m_hwndToolBar) return;
  if (m_hwndSearchBox) {
    platform::DestroyWindow(m_hwndSearchBox);
    m_hwndSearchBox = nullptr;
    m_cRouter.OnCommand(kSearchBoxLostFocus, kSearchBoxCommand, nullptr);
  }
  platform::DestroyWindow(m_hwndToolBar);
  m_hwndToolBar = nullptr;
}

// Skipped in the preview (its bars are hidden), and without a toolbar or settings. The states are
// posted, so the toolbar takes them through its queue.
void CEditWnd::UpdateToolbarStates() {
  const SharedSettings* s = Settings();
  if (m_pPrintPreview || !m_hwndToolBar || !s) return;
  const int count = std::clamp(s->Common.nToolBarButtonNum, 0, kToolBarButtonSlots);
  for (int i = 0; i < count; ++i) {
    const int entry = s->Common.nTBB[i];
    if (entry < 0 || entry >= CMenuDrawer::kCatalogueEntries) continue;
    const int command = m_cMenuDrawer.GetCatalogueEntry(entry).idCommand;
    // Entries with command 0, such as separators, have no state.
    if (command == 0) continue;
    platform::PostMessage(m_hwndToolBar, TB_ENABLEBUTTON, static_cast<WPARAM>(command),
                          MAKELPARAM(IsCommandEnabled(command) ? 1 : 0, 0));
    platform::PostMessage(m_hwndToolBar, TB_CHECKBUTTON, static_cast<WPARAM>(command),
                          MAKELPARAM(IsCommandChecked(command) ? 1 : 0, 0));
  }
}

// ---- Status bar -----------------------------------------------------------------------------------

void CEditWnd::BuildStatusBar() {
  // A second call leaves the existing bar alone.
  if (!m_hWnd || m_hwndStatusBar) return;
  m_hwndStatusBar = platform::CreateStatusWindow(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | 0x1000, "", m_hWnd,
                                                 kStatusBarId);
  if (!m_hwndStatusBar) return;
  // The progress bar is made hidden (no WS_VISIBLE), as a child of the status bar at a fixed place
  // near its left end.
  m_hwndProgress = platform::CreateWindowEx(WS_EX_TOOLWINDOW, "msctls_progress32", nullptr, WS_CHILD, 3, 5, 150, 13,
                                            m_hwndStatusBar, nullptr, m_hInstance, nullptr);
  // While the status bar stands, it carries the size grip, so the function-key bar drops its own.
  if (m_pFuncKeyBar->IsOpen()) m_pFuncKeyBar->SetSizeGrip(false);
}

void CEditWnd::RemoveStatusBar() {
  // The progress bar goes first, as a child of the status bar, and its wrapper goes with it
  // because it holds the handle.
  if (m_hwndProgress) platform::DestroyWindow(m_hwndProgress);
  m_hwndProgress = nullptr;
  m_pProgress.reset();
  if (m_hwndStatusBar) platform::DestroyWindow(m_hwndStatusBar);
  m_hwndStatusBar = nullptr;
  const SharedSettings* s = Settings();
  // The grip returns to the function-key bar only when that bar sits at the window's foot (place
  // not 0), where the status bar's grip was.
  if (m_pFuncKeyBar->IsOpen() && s && s->Common.nFUNCKEYWND_Place != 0) m_pFuncKeyBar->SetSizeGrip(true);
}

// Part 0 of the status bar when there is one; otherwise the caption message beside the menu bar.
void CEditWnd::ShowMessageText(const char* text) {
  if (m_hwndStatusBar) SetStatusText(text);
  else DrawCaptionMessage(text);
}

void CEditWnd::SetStatusText(const char* text) { SetStatusText(0, text); }

// The text is kept even before the window exists, so that CaptionMessage() still reads it.
void CEditWnd::DrawCaptionMessage(const char* text) {
  m_captionMessage = CaptionMessageText(text);
  if (m_hWnd) platform::SetMenuBarCornerText(m_hWnd, m_captionMessage);
}

void CEditWnd::DrawRecPart(const DRAWITEMSTRUCT& item) {
  const SharedSettings* s = Settings();
  // Shown as recording only in the window the record names as recorder. An unlisted window (id 0)
  // never is.
  const bool recording = s && s->bKeyMacroRecording && m_id && s->hwndKeyMacroRecorder == m_id;
  HDC dc = item.hDC;
  if (!dc) return;
  // The bar's own font where the desktop lacks it, so that the mark always shows.
  const std::optional<platform::Font> font = BarFont();
  // The previous font is put back at the end, once the mark is drawn.
  const platform::Font* previous = font ? platform::SelectFont(dc, &*font) : nullptr;
  SIZE size{};
  platform::GetTextExtentPoint32A(dc, "REC", 3, &size);
  // Centred vertically. For example, with top 2, bottom 20 and a text height of 12, y = 2 + (18 -
  // 12 + 1) / 2 = 5.
  const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - size.cy + 1) / 2;
  platform::SetBkMode(dc, platform::TRANSPARENT);
  // Button text colour while recording, and the shadow grey otherwise.
  platform::SetTextColor(dc, platform::GetSysColor(recording ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
  platform::TextOutA(dc, item.rcItem.left, y, "REC", 3);
  // Drawn twice, a pixel apart: the bold look of a running recording.
  if (recording) platform::TextOutA(dc, item.rcItem.left + 1, y, "REC", 3);
  if (font) platform::SelectFont(dc, previous);
}

// ---- Layout ---------------------------------------------------------------------------------------

void CEditWnd::OnSizeFrame(WPARAM sizeType, int width, int height) {
  SharedSettings* s = Settings();
  if (!s) return;
  CommonSettings& c = s->Common;
  // The size is kept only when the settings save it and the window is not minimized. When
  // maximized, only type 2 is kept, so the last restored size stays for the next window.
  if (sizeType != SIZE_MINIMIZED && c.bSaveWindowSize == 1) {
    if (sizeType == SIZE_MAXIMIZED) {
      c.nWinSizeType = 2;
    } else if (c.nWinSizeType != static_cast<int>(sizeType) || c.nWinSizeCX != width || c.nWinSizeCY != height) {
      // A window's size here is its client size (the window manager's frame is outside it), so the
      // size kept is the one the next window is made with, and windows never grow by their frame.
      c.nWinSizeType = static_cast<int>(sizeType);
      c.nWinSizeCX = width;
      c.nWinSizeCY = height;
    }
  }
  // The place the grouped windows share follows the window the user sizes, not one that only lays
  // its bars out again after a change of the settings (every window does, the group's hidden
  // ones too).
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!m_bLayingOutAgain && platform::GetWindowPlacement(m_hWnd, &placement)) s->wpSavedEditWindow = placement;
  // The size type as last seen, apart from the saved setting.
  m_nWinSizeType = sizeType;

  const LPARAM size = MAKELPARAM(width, height);
  int toolHeight = 0, statusHeight = 0;
  // Each bar sizes itself first, and its height is read afterwards.
  if (m_hwndToolBar) {
    platform::SendMessage(m_hwndToolBar, WM_SIZE, sizeType, size);
    toolHeight = HeightOf(m_hwndToolBar);
  }
  // The frame bars answer with the height they take at this size.
  const int funcHeight = m_pFuncKeyBar->IsOpen() ? m_pFuncKeyBar->OnFrameSize(sizeType, width, height) : 0;
  const int tabHeight = m_pTabBar->IsOpen() ? m_pTabBar->OnFrameSize(sizeType, width, height) : 0;
  if (m_hwndStatusBar) {
    platform::SendMessage(m_hwndStatusBar, WM_SIZE, sizeType, size);
    statusHeight = HeightOf(m_hwndStatusBar);
    // The parts are placed after the bar is resized, so they are measured on its new width.
    PlaceStatusParts(sizeType);
  }

  // From top to bottom the order is: toolbar, function keys when on top, tab bar, document,
  // function keys when at the bottom, status bar.
  const bool funcKeysOnTop = c.nFUNCKEYWND_Place == 0;
  if (m_pTabBar->IsOpen()) m_pTabBar->Move(0, funcKeysOnTop ? toolHeight + funcHeight : toolHeight, width, tabHeight);
  if (m_pFuncKeyBar->IsOpen()) {
    if (funcKeysOnTop) {
      m_pFuncKeyBar->Move(0, toolHeight, width, funcHeight);
    } else {
      m_pFuncKeyBar->Move(0, height - statusHeight - funcHeight, width, funcHeight);
      // At the bottom with no status bar, the function-key bar carries the size grip, except when
      // the window is maximized.
      m_pFuncKeyBar->SetSizeGrip(!m_hwndStatusBar && sizeType != SIZE_MAXIMIZED);
    }
  }
  // For example, with height 600, toolbar 28, function keys 24 on top, tabs 22 and status 20: top
  // = 28 + 24 + 22 = 74, and height = 600 - 20 - 22 - 24 - 28 = 506.
  const int documentTop = funcKeysOnTop ? toolHeight + funcHeight + tabHeight : toolHeight + tabHeight;
  const int documentHeight = height - statusHeight - tabHeight - funcHeight - toolHeight;
  // Held at 0 when the bars take more than the client height.
  m_cEditDoc.MoveDocWindow(0, documentTop, width, std::max(0, documentHeight));
  // The preview, when shown, hears of the size as well.
  if (m_pPrintPreview) m_pPrintPreview->DispatchEvent(m_hWnd, WM_SIZE, sizeType, size);
}

void CEditWnd::PlaceStatusParts(WPARAM sizeType) {
  RECT rc{};
  platform::GetClientRect(m_hwndStatusBar, &rc);
  const std::optional<platform::Font> font = BarFont();
  const std::array<int, kStatusParts> edges =
      StatusPartEdges(rc.right - rc.left, sizeType == SIZE_MAXIMIZED, font ? &*font : nullptr);
  // Part 0's text is cleared before the parts are set again.
  SetStatusText("");
  platform::SendMessage(m_hwndStatusBar, SB_SETPARTS, kStatusParts, reinterpret_cast<LPARAM>(edges.data()));
  // The recording mark is the frame's to draw.
  platform::SendMessage(m_hwndStatusBar, SB_SETTEXT, kStatusRecPart | SBT_OWNERDRAW, 0);
}

// ---- Notifications --------------------------------------------------------------------------------

LRESULT CEditWnd::OnNotifyFrame(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return 0;
  // Notes from the status bar are handled first; the rest are handled by code.
  if (m_hwndStatusBar && header->hwndFrom == m_hwndStatusBar) return OnStatusNotify(*header, lParam);
  // Any drop-down note opens the file popup, and the command picked runs as a menu command.
  if (header->code == TBN_DROPDOWN) {
    const int command = ShowFilePopupMenu(m_hwndToolBar);
    if (command != 0) m_cRouter.OnCommand(kCommandFromMenu, command, nullptr);
    return TBDDRET_DEFAULT;
  }
  if (header->code == TTN_NEEDTEXT) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // The text is kept in a member, so the pointer handed back stays valid after this returns,
    // until the next tip.
    m_tipText = ToolTipText(static_cast<int>(header->idFrom));
    tip->lpszText = m_tipText.data();
    return 0;
  }
  return 0;
}

std::string CEditWnd::ToolTipText(int command) const {
  const SharedSettings* s = Settings();
  char name[256] = {};
  CCommandCatalog(s).GetCommandName(command, name, sizeof name);
  // Each key bound to the command follows on its own line, indented by eight spaces.
  std::string text = name;
  // Id 0 is what every unassigned key holds: no command has it.
  if (s && command != 0) {
    std::vector<std::string> keys;
    GetAllKeyNamesForCommand(s->nKeyAssignCount, s->KeyAssigns, keys, command);
    for (const std::string& key : keys) text += "\n        " + key;
  }
  // The tip holds 1024 bytes with its terminator; a character is never cut in half.
  text.resize(platform::SjisWholePrefix(text, platform::kToolTipBytes - 1));
  return text;
}

LRESULT CEditWnd::OnStatusNotify(const NMHDR& header, LPARAM lParam) {
  // Only the mouse notes carry the part; any other note is a bare header.
  if (header.code != NM_DBLCLK && header.code != NM_RCLICK) return 0;
  const auto& mouse = *reinterpret_cast<const NMMOUSE*>(lParam);
  // The part index comes from the mouse note's item spec.
  const int part = static_cast<int>(static_cast<intptr_t>(mouse.dwItemSpec));
  if (header.code == NM_DBLCLK) {
    int command = 0;
    if (part == 6) command = kChgmodIns;
    else if (part == kStatusRecPart) command = kKeyMacroRecord;
    else if (part == 1) command = kJumpDialog;
    if (command) m_cEditDoc.HandleCommand(command);
    return 0;
  }
  // A right click on part 2 offers three commands in a popup.
  if (header.code == NM_RCLICK && part == 2) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 31081, "入力改行コード指定(&CRLF)"_sj);
    AppendMenu(popup, MF_STRING, 31082, "入力改行コード指定(&LF)"_sj);
    AppendMenu(popup, MF_STRING, 31083, "入力改行コード指定(C&R)"_sj);
    POINT at = mouse.pt;
    // The click is in the status bar's client coordinates; TrackPopupMenu wants screen
    // coordinates.
    platform::MapWindowPoints(m_hwndStatusBar, nullptr, &at, 1);
    // TPM_RETURNCMD returns the choice instead of posting it, and gives 0 when the menu is
    // dismissed.
    const int command = static_cast<int>(platform::TrackPopupMenu(
        popup, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_CENTERALIGN, at.x, at.y, 0, m_hWnd, nullptr));
    DestroyMenu(popup);
    if (command) m_cEditDoc.HandleCommand(command);
  }
  return 0;
}

int CEditWnd::ShowFilePopupMenu(HWND hwndToolbar) {
  // The drawer's items are cleared so that it holds only this menu's items.
  m_cMenuDrawer.ClearItems();
  CRecentFileMenu files(&m_share);
  HMENU popup = files.CreatePopup(m_cMenuDrawer);
  // 0 when the recent-file popup cannot be made.
  if (!popup) return 0;
  // The separator is added only when there are recent files above it.
  if (files.GetCount() > 0) m_cMenuDrawer.MyAppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  CRecentFolderMenu folders(&m_share);
  HMENU folderPopup = folders.CreatePopup(m_cMenuDrawer);
  // The folder submenu is always added, but greyed when the folder list is empty.
  const UINT grey = folders.List().GetCount() == 0 ? MF_GRAYED : 0;
  m_cMenuDrawer.MyAppendMenu(popup, MF_POPUP | grey, reinterpret_cast<uintptr_t>(folderPopup),
                             "最近使ったフォルダ(&D)"_sj);
  m_cMenuDrawer.MyAppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  m_cMenuDrawer.MyAppendMenu(popup, MF_STRING, kNewCommand, "新規作成(&N)"_sj);
  m_cMenuDrawer.MyAppendMenu(popup, MF_STRING, kOpenCommand, "開く(&O)..."_sj);
  RECT bar{};
  if (hwndToolbar) platform::GetWindowRect(hwndToolbar, &bar);
  POINT cursor{};
  platform::GetCursorPos(&cursor);
  // Opened at the cursor's x, 2 pixels above the toolbar's bottom edge. Returns 0 when nothing is
  // picked.
  const int command = static_cast<int>(
      platform::TrackPopupMenu(popup, TPM_RETURNCMD, cursor.x, bar.bottom - 2, 0, m_hWnd, hwndToolbar ? &bar : nullptr));
  DestroyMenu(popup);
  return command;
}

// ---- Print preview --------------------------------------------------------------------------------

void CEditWnd::ShowBars(bool show) {
  // The splitter, both bars of the window and both frame bars are shown or hidden together.
  const int command = show ? SW_SHOW : SW_HIDE;
  if (const IDocSplitter* splitter = m_cEditDoc.Ports().splitter) platform::ShowWindow(splitter->Window(), command);
  if (m_hwndToolBar) platform::ShowWindow(m_hwndToolBar, command);
  if (m_hwndStatusBar) platform::ShowWindow(m_hwndStatusBar, command);
  m_pFuncKeyBar->Show(show);
  m_pTabBar->Show(show);
}

bool CEditWnd::DeferClose() {
  // A script hands the request back itself once it has stopped.
  if (CScriptJob::HoldClose(m_hWnd)) return true;
  // With no print job running, the close goes on. Otherwise it is kept until the preview is left,
  // where TogglePrintPreview posts WM_CLOSE.
  if (!m_pPrintPreview || !m_pPrintPreview->IsPrinting()) return false;
  m_bClosePending = true;
  return true;
}

void CEditWnd::TogglePrintPreview() {
  if (!m_hWnd) return;
  // A job in progress leaves the preview itself when it ends.
  if (m_pPrintPreview && m_pPrintPreview->IsPrinting()) return;
  if (m_pPrintPreview) {
    // The document's preview port is cleared before the preview is destroyed, so that the document
    // no longer points at it.
    DocPorts ports = m_cEditDoc.Ports();
    ports.preview = nullptr;
    m_cEditDoc.SetPorts(ports);
    m_pPrintPreview.reset();
    ShowBars(true);
    platform::SetFocus(m_hWnd);
    // The menu is loaded again from its resource, because entering the preview destroyed it.
    platform::SetMenu(m_hWnd, platform::LoadMenu(m_hInstance, kEditMenuResourceName));
    platform::DrawMenuBar(m_hWnd);
    platform::InvalidateRect(m_hWnd, nullptr, 1);
    // A close kept during a print job is carried out now.
    if (m_bClosePending) {
      m_bClosePending = false;
      platform::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
    }
    return;
  }
  const SharedSettings* s = Settings();
  // Entering needs the settings and a preview maker.
  if (!s || !m_previewMaker) return;
  // The menu is taken off and destroyed; leaving the preview loads it again.
  HMENU old = platform::GetMenu(m_hWnd);
  platform::SetMenu(m_hWnd, nullptr);
  if (old) DestroyMenu(old);
  ShowBars(false);
  // The document type and its print setting are clamped into their tables.
  const int type = std::clamp(m_cEditDoc.m_nSettingType, 0, kTypeSlots - 1);
  const int setting = std::clamp(s->TypeList[type].nPrintSetting, 0, kPrintSettingSlots - 1);
  m_pPrintPreview = m_previewMaker(m_hWnd, setting);
  if (m_pPrintPreview && m_pPrintPreview->Init()) {
    DocPorts ports = m_cEditDoc.Ports();
    ports.preview = m_pPrintPreview.get();
    m_cEditDoc.SetPorts(ports);
    // Laying out again sends the preview its first WM_SIZE through OnSizeFrame.
    SendSizeAgain();
    platform::InvalidateRect(m_hWnd, nullptr, 1);
    return;
  }
  ShowMessageBox(m_hWnd, MB_OK | MB_ICONINFORMATION | MB_TOPMOST, kEditorCaption, "%s",
                 "印刷プレビューを実行する前に、プリンタをインストールしてください。\n"_sj);
  // Init failed. A preview that exists takes the leaving path of the recursive call, which is
  // reached when the preview reports no print job and restores the bars and the menu. When the
  // maker gives none even now, they are restored here.
  if (!m_pPrintPreview) m_pPrintPreview = m_previewMaker(m_hWnd, setting);
  if (m_pPrintPreview) {
    TogglePrintPreview();
  } else {
    ShowBars(true);
    platform::SetMenu(m_hWnd, platform::LoadMenu(m_hInstance, kEditMenuResourceName));
  }
}

void CEditWnd::RunPrintSettingDialog() {
  SharedSettings* s = Settings();
  if (s && m_hWnd) {
    const int type = std::clamp(m_cEditDoc.m_nSettingType, 0, kTypeSlots - 1);
    int index = std::clamp(s->TypeList[type].nPrintSetting, 0, kPrintSettingSlots - 1);
    // The dialog edits a copy of the list, which goes back to the shared settings only when the
    // result is 1; any other result leaves them as they were.
    std::array<PrintSettings, kPrintSettingSlots> work;
    std::copy(std::begin(s->PrintSettingList), std::end(s->PrintSettingList), work.begin());
    CPrintSettingDialog dialog;
    if (dialog.DoModal(m_hInstance, m_hWnd, &index, work.data()) == 1) {
      if (s->TypeList[type].nPrintSetting != index) s->TypeList[type].nPrintSetting = index;
      std::copy(work.begin(), work.end(), std::begin(s->PrintSettingList));
      // An open preview switches to the chosen setting and is repainted.
      if (m_pPrintPreview) {
        m_pPrintPreview->SetPrintSetting(index);
        platform::InvalidateRect(m_hWnd, nullptr, 1);
      }
    }
  }
  // The window is updated even when no dialog was shown.
  if (m_hWnd) platform::UpdateWindow(m_hWnd);
}

namespace {

// Init always fails, so TogglePrintPreview shows the install-a-printer message and leaves the
// preview again.
class CNoPrinterPreview final : public IEditPrintPreview {
 public:
  bool Init() override { return false; }
  LRESULT DispatchEvent(HWND, UINT, WPARAM, LPARAM) override { return 0; }
  void SetPrintSetting(int) override {}
  int CurrentPage() const override { return 1; }
  int PageCount() const override { return 0; }
};

}  // namespace

// A maker that ignores the window and the setting and always returns a CNoPrinterPreview.
PrintPreviewMaker NoPrinterPreviewMaker() {
  return [](HWND, int) -> std::unique_ptr<IEditPrintPreview> { return std::make_unique<CNoPrinterPreview>(); };
}
