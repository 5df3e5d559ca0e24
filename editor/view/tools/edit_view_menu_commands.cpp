// The menus a command pops up: the list of all commands by category, the custom menus and the
// right-click menu. What is chosen runs later as its own command, posted to the edit window.
#include <span>
#include <string>

#include "editor/foundation/settings/menu_drawer_interface.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/edit_window.h"
#include "platform/window/menu.h"
#include "platform/dialog/popup_menu.h"
#include "platform/window/window.h"
#include "platform/window/window_tree.h"

namespace {

// Where the command list opens, in the pane's client coordinates.
constexpr POINT kCommandListAt = {540, 0};
// The right-click menu's item of the keyword help text.
constexpr int kKeywordHelpItem = 2000;

void PostToEditWindow(const CEditView& view, int command) {
  const HWND target = view.EditWindow() && view.EditWindow()->Window() ? view.EditWindow()->Window() : view.m_hWnd;
  if (target) platform::PostMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
}

// The keyword help's text with every backslash-n made a line break of the clipboard's kind.
std::string KeywordHelpClipText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void CEditView::Command_COMMANDLIST() {
  if (!m_pEditWnd) return;
  IMenuDrawer* drawer = m_pEditWnd->MenuDrawer();
  if (drawer) drawer->ResetContents();
  const auto append = [drawer](HMENU menu, UINT flags, uintptr_t item, const char* text) {
    if (drawer) {
      drawer->MyAppendMenu(menu, flags, item, text);
    } else {
      AppendMenu(menu, flags, item, text);
    }
  };
  const HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (int category = 0; category < m_pEditWnd->CommandCategoryCount(); ++category) {
    const HMENU submenu = CreatePopupMenu();
    if (!submenu) continue;
    for (const int command : m_pEditWnd->CommandCategoryIds(category)) {
      if (command == 0) continue;
      char name[256] = {};
      if (!m_pEditWnd->GetCommandName(command, name, sizeof name)) continue;
      append(submenu, MF_BYPOSITION | MF_STRING | (m_pEditWnd->IsCommandEnabled(command) ? 0 : MF_GRAYED),
             static_cast<uintptr_t>(command), name);
    }
    append(menu, MF_BYPOSITION | MF_STRING | MF_POPUP, reinterpret_cast<uintptr_t>(submenu),
           m_pEditWnd->CommandCategoryName(category).c_str());
  }
  POINT at = kCommandListAt;
  if (m_hWnd) platform::MapWindowPoints(m_hWnd, nullptr, &at, 1);
  const HWND owner = m_pEditWnd->Window() ? m_pEditWnd->Window() : m_hWnd;
  const int chosen = platform::TrackPopupMenu(menu, TPM_TOPALIGN | TPM_LEFTALIGN | TPM_RETURNCMD | TPM_LEFTBUTTON,
                                              at.x, at.y, 0, owner, nullptr);
  DestroyMenu(menu);
  if (chosen != 0) PostToEditWindow(*this, chosen);
}

int CEditView::Command_CUSTMENU(int nMenuIdx) {
  if (nMenuIdx < 1 || nMenuIdx >= kCustomMenuCount || Common().nCMIN[nMenuIdx] <= 0) return 0;
  if (m_pEditWnd && m_pEditWnd->MenuDrawer()) m_pEditWnd->MenuDrawer()->ResetContents();
  return TrackMenuAtMouse(CreateCustomMenu(nMenuIdx));
}

void CEditView::Command_RMENU() {
  const int chosen = ShowContextMenu();
  if (chosen == 0) return;
  if (chosen == kKeywordHelpItem) {
    const std::string text = KeywordHelpClipText(m_cTipText.View());
    SetClipboardText(text.c_str(), static_cast<int>(text.size()), false);
    return;
  }
  PostToEditWindow(*this, chosen);
}

// ---------------------------------------------------------------- the family's registration table
namespace {

// The chosen id goes back to the dispatcher, which posts it.
LRESULT CustMenu(CEditView& view, const CommandCall& call) {
  return view.Command_CUSTMENU(call.nCommand - cmd::kCustMenuFirst + 1);
}

constexpr CommandHandlerEntry kMenuCommands[] = {
    {31445, 31445, &PlainHandler<&CEditView::Command_COMMANDLIST>},
    {cmd::kCustMenuFirst, cmd::kCustMenuLast, &CustMenu},
    {31580, 31580, &PlainHandler<&CEditView::Command_RMENU>},
};

}  // namespace

std::span<const CommandHandlerEntry> MenuCommandFamily() { return kMenuCommands; }
