/*
 * Shared plumbing for the common settings sheet's pages. At WM_INITDIALOG PropCommonAttach stores
 * the sheet pointer from the PROPSHEETPAGE in the page's DWLP_USER slot, and every later message
 * finds it there through PropCommonOf; until then the page procedures answer 0. OptionPageProc and
 * ListPageProc drive a page from a table of function pointers: fill or init at WM_INITDIALOG, read
 * at PSN_KILLACTIVE, commands and context help through CommandOrHelp. The other helpers move
 * CommonSettings fields to and from controls through member pointers, and step a number edit for
 * its spin control.
 */
#include "editor/shell/settings/prop_common_page.h"

#include <algorithm>
#include <string>

#include "editor/foundation/text/text_utils.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/dialog/property_sheet.h"
#include "platform/window/timer.h"
#include "platform/desktop/win_help.h"

using namespace platform;

// A null PROPSHEETPAGE stores null, and the page then answers 0 to every later message.
CPropCommon* PropCommonAttach(HWND page, LPARAM lParam) {
  const auto* psp = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
  auto* sheet = psp ? reinterpret_cast<CPropCommon*>(psp->lParam) : nullptr;
  SetWindowLongPtr(page, DWLP_USER, reinterpret_cast<LONG_PTR>(sheet));
  return sheet;
}

CPropCommon* PropCommonOf(HWND page) { return reinterpret_cast<CPropCommon*>(GetWindowLongPtr(page, DWLP_USER)); }

UINT PropCommonNotify(HWND page, CPropCommon& sheet, int pageIndex, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return 0;
  switch (header->code) {
    case PSN_SETACTIVE:
      sheet.m_nPageNum = pageIndex;
      break;
    case PSN_HELP: {
      // A page index outside the known range gives a negative context and so topic 0, and nothing
      // is opened; so does a context with no help id.
      const int context = PropCommonPageHelpContext(pageIndex);
      const int topic = context < 0 ? 0 : CommandToHelpId(context);
      if (topic != 0) WinHelp(page, sheet.m_szHelpFile, HELP_CONTEXT, static_cast<uintptr_t>(topic));
      break;
    }
    default:
      break;
  }
  // Every other code, PSN_KILLACTIVE among them, is passed back so the caller can act on it.
  return header->code;
}

void PropCommonContextHelp(HWND page, const CPropCommon& sheet, UINT message, WPARAM wParam, LPARAM lParam,
                           const DWORD* helpIds) {
  // A table holding only its end marker, given to WinHelp when the page has none; CommandOrHelp
  // always passes none.
  static constexpr DWORD kNoHelpIds[] = {0, 0};
  if (!helpIds) helpIds = kNoHelpIds;
  if (message == WM_HELP) {
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    // The control under the help request, or the page itself when no HELPINFO came with the
    // message.
    WinHelp(info ? info->hItemHandle : page, sheet.m_szHelpFile, HELP_WM_HELP, reinterpret_cast<uintptr_t>(helpIds));
  } else if (message == WM_CONTEXTMENU) {
    WinHelp(reinterpret_cast<HWND>(wParam), sheet.m_szHelpFile, HELP_CONTEXTMENU,
            reinterpret_cast<uintptr_t>(helpIds));
  }
}

int PropCommonReadNumber(HWND page, int editId, int low, int high) {
  char text[64] = {};
  GetDlgItemText(page, editId, text, sizeof(text));
  // The text is read into 64 bytes, so anything past 63 is cut before parsing; the result is
  // clamped, e.g. "500" with range 1 to 100 gives 100.
  return std::clamp(AtoiSaturated(text), low, high);
}

void PropCommonSpin(HWND page, int editId, int delta, int low, int high) {
  // Reading over the full int range lets the step pass the edit's bounds before the clamp: 100 in
  // a range up to 100 with delta -1 becomes 101, written back as 100; at the int limits the step
  // stops instead of overflowing.
  int value = PropCommonReadNumber(page, editId, INT32_MIN, INT32_MAX);
  if (delta < 0) {
    value = value == INT32_MAX ? value : value + 1;
  } else if (delta > 0) {
    value = value == INT32_MIN ? value : value - 1;
  }
  SetDlgItemInt(page, editId, static_cast<UINT>(std::clamp(value, low, high)), 1);
}

bool IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
void SetChecked(HWND page, int id, bool checked) { CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED); }

void FillChecks(HWND page, const CommonSettings& common, std::span<const CommonCheck> checks) {
  // Any nonzero field checks the box, and ReadChecks writes back 1 or 0, so a stored 2 becomes 1
  // once the page is left.
  for (const CommonCheck& c : checks) SetChecked(page, c.id, common.*c.field != 0);
}

void ReadChecks(HWND page, CommonSettings& common, std::span<const CommonCheck> checks) {
  for (const CommonCheck& c : checks) common.*c.field = IsChecked(page, c.id) ? 1 : 0;
}

void FillNumbers(HWND page, const CommonSettings& common, std::span<const CommonNumber> numbers) {
  // Numbers are written as stored, with no clamping; the range applies only when they are read
  // back.
  for (const CommonNumber& n : numbers) SetDlgItemInt(page, n.edit, static_cast<UINT>(common.*n.field), 1);
}

void ReadNumbers(HWND page, CommonSettings& common, std::span<const CommonNumber> numbers) {
  for (const CommonNumber& n : numbers) common.*n.field = PropCommonReadNumber(page, n.edit, n.low, n.high);
}

bool SpinNumber(HWND page, std::span<const CommonNumber> numbers, std::span<const int> spinIds, int spinId, int delta) {
  // spinIds[i] belongs to numbers[i]; entries beyond the shorter span are ignored and the first
  // match wins.
  for (size_t i = 0; i < spinIds.size() && i < numbers.size(); ++i) {
    if (spinIds[i] != spinId) continue;
    PropCommonSpin(page, numbers[i].edit, delta, numbers[i].low, numbers[i].high);
    return true;
  }
  return false;
}

void FillText(HWND page, int id, const char* text, int limit) {
  // EM_LIMITTEXT limits only typing: text put in by SetDlgItemText that is longer than the limit
  // stays whole.
  SendDlgItemMessage(page, id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  SetDlgItemText(page, id, text);
}

// limit + 1 counts the terminator, so field must hold limit + 1 bytes.
void ReadText(HWND page, int id, char* field, int limit) { GetDlgItemText(page, id, field, limit + 1); }

void EnableControls(HWND page, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) EnableWindow(GetDlgItem(page, id), enable ? 1 : 0);
}

namespace {

// What every page does alike with a control's command and with context help.
INT_PTR CommandOrHelp(HWND page, CPropCommon& sheet, UINT message, WPARAM wParam, LPARAM lParam,
                      void (*command)(HWND, CPropCommon&, int, int)) {
  switch (message) {
    case WM_COMMAND:
      // The control id is the low word and the notification code the high word; with no command
      // handler the message is still reported as handled.
      if (command) command(page, sheet, LOWORD(wParam), HIWORD(wParam));
      return 1;
    case WM_HELP:
    case WM_CONTEXTMENU:
      PropCommonContextHelp(page, sheet, message, wParam, lParam, nullptr);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

INT_PTR OptionPageProc(const OptionPage& option, HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    CPropCommon* sheet = PropCommonAttach(page, lParam);
    if (sheet) option.fill(page, *sheet);
    return 1;
  }
  CPropCommon* sheet = PropCommonOf(page);
  if (!sheet) return 0;
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->code == UDN_DELTAPOS) {
        SpinNumber(page, option.numbers, option.spins, static_cast<int>(header->idFrom),
                   reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        return 1;
      }
      if (PropCommonNotify(page, *sheet, option.index, lParam) == PSN_KILLACTIVE) option.read(page, *sheet);
      return 1;
    }
    default:
      return CommandOrHelp(page, *sheet, message, wParam, lParam, option.command);
  }
}

namespace {
constexpr UINT_PTR kListPageTimer = 1;
}  // namespace

INT_PTR ListPageProc(const ListPage& list, HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    CPropCommon* sheet = PropCommonAttach(page, lParam);
    if (sheet) list.init(page, *sheet);
    // The 300 ms timer runs only for pages with a tick, and is killed at WM_DESTROY.
    if (sheet && list.tick) SetTimer(page, kListPageTimer, 300, nullptr);
    return 1;
  }
  CPropCommon* sheet = PropCommonOf(page);
  if (!sheet) return 0;
  switch (message) {
    case WM_NOTIFY:
      // A page's notify that answers true keeps the notification from PropCommonNotify, so a
      // notify that took PSN_KILLACTIVE would stop read from running.
      if (!lParam || (list.notify && list.notify(page, *sheet, lParam))) return 1;
      if (PropCommonNotify(page, *sheet, list.index, lParam) == PSN_KILLACTIVE && list.read) list.read(page, *sheet);
      return 1;
    case WM_TIMER:
      if (wParam == kListPageTimer && list.tick) list.tick(page, *sheet);
      return 1;
    case WM_DRAWITEM:
      if (list.draw && lParam) list.draw(page, *sheet, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_DESTROY:
      if (list.tick) KillTimer(page, kListPageTimer);
      return 0;
    default:
      return CommandOrHelp(page, *sheet, message, wParam, lParam, list.command);
  }
}
