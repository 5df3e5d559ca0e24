// The other edit windows that the compare and diff dialogs offer: each asked for its file
// information, listed by what it answered, the window kept as the entry's item data.
#pragma once

#include <string>

#include "editor/foundation/settings/share_data.h"
#include "platform/core/win_types.h"

// A window's file information, asked for under the exchange lock; false when the window is gone or
// did not answer within the send limit, whose exchange area then still holds another window's
// answer (or none).
bool AskEditWindowFile(CShareData& share, EditWindowId window, RecentFileRecord* info);

// "%s %s" with the path (or "(無題)") and "*" or " ", then the code's tag ("  [UTF-8]" ...; none for
// Shift-JIS).
std::string EditWindowChoiceText(const RecentFileRecord& info);

// Fills the list box with every other edit window that answered, in window-number order, each
// entry's data its window (a long path scrolls the list sideways). The number of entries.
int FillEditWindowList(HWND dialog, int listId, CShareData& share, EditWindowId self);

// The window of the list's selected entry; 0 when none is selected.
EditWindowId SelectedEditWindow(HWND dialog, int listId);
