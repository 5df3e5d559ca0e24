/*
 * Returns false for a null record; otherwise the outcome of handing the clipboard to the recorded
 * resident window.
 */
#include "editor/shell/process/clipboard_hand_over.h"

#include "platform/desktop/clipboard_keeper.h"

bool HandOverClipboardToResident(const SharedSettings* share) {
  return share && platform::HandOverClipboard(share->hwndResident);
}
