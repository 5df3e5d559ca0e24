/*
 * Builds the list of other edit windows that the compare and diff dialogs offer.
 * FillEditWindowList walks the shared window list and skips the caller. It asks each remaining
 * window for its file through AskEditWindowFile, labels the entry with EditWindowChoiceText and
 * stores the window as the entry's item data, which SelectedEditWindow reads back once the user
 * has picked.
 */
#include "editor/shell/dialogs/edit_window_choices.h"

#include "platform/dialog/dialog.h"
#include "platform/desktop/ipc.h"
#include "platform/text/sjis_literal.h"

using namespace platform;

bool AskEditWindowFile(CShareData& share, EditWindowId window, RecentFileRecord* info) {
  *info = kEmptyRecentFileRecord;
  SharedSettings* record = share.GetShareData();
  if (!record || window == 0) return false;
  // The lock keeps other requests from writing the exchange area between the answer and the copy
  // below.
  CShareData::ExchangeLock exchange(share);
  if (!exchange.Held()) return false;
  // Only an answer makes the area this window's: one that died or stayed silent left whatever the
  // last request put there.
  if (ipc::SendMessageChecked(window, MYWM_GETFILEINFO, 1, 0).status != ipc::SendStatus::kAnswered) return false;
  *info = record->ExchangeFileInfo;
  // Both strings are cut at their last byte, so the copy ends in a terminator even when the
  // answering window filled the whole slot.
  info->szPath[kMaxPath - 1] = '\0';
  info->szGrepText[sizeof info->szGrepText - 1] = '\0';
  return true;
}

std::string EditWindowChoiceText(const RecentFileRecord& info) {
  static const char* const kCodeTags[] = {"", "  [JIS]", "  [EUC]", "  [Unicode]", "  [UTF-8]", "  [UTF-7]", "  [UniBE]"};
  std::string text = info.szPath[0] ? info.szPath : "(無題)"_sj;
  text += info.bModified ? " *" : "  ";
  // Codes 1 to 6 pick a tag and any other code adds none; e.g. nCharCode 4 appends "  [UTF-8]".
  if (info.nCharCode >= 1 && info.nCharCode <= 6) text += kCodeTags[info.nCharCode];
  return text;
}

int FillEditWindowList(HWND dialog, int listId, CShareData& share, EditWindowId self) {
  SendDlgItemMessage(dialog, listId, LB_RESETCONTENT, 0, 0);
  int count = 0;
  for (const EditWindowEntry& entry : share.GetEditWindowList(true)) {
    // The calling window is never offered as its own partner.
    if (entry.hwnd == self) continue;
    RecentFileRecord info;
    if (!AskEditWindowFile(share, entry.hwnd, &info)) continue;
    const std::string text = EditWindowChoiceText(info);
    const LRESULT index =
        SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A negative index means the string was not added: the entry is skipped and not counted.
    if (index < 0) continue;
    SendDlgItemMessage(dialog, listId, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(entry.hwnd));
    ++count;
  }
  return count;
}

EditWindowId SelectedEditWindow(HWND dialog, int listId) {
  const LRESULT index = SendDlgItemMessage(dialog, listId, LB_GETCURSEL, 0, 0);
  // With nothing selected the index is negative and the result is 0, which callers take as no
  // window.
  if (index < 0) return 0;
  return static_cast<EditWindowId>(SendDlgItemMessage(dialog, listId, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
