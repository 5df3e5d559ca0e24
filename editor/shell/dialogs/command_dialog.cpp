/*
 * Handles the buttons that command dialogs share. OK hands the subclass's ReadControls result to
 * Close, Cancel closes with 0, and any other id goes to CDialogBase.
 */
#include "editor/shell/dialogs/command_dialog.h"

#include "editor/foundation/ui/system_utils.h"
#include "platform/desktop/win_help.h"

INT_PTR CCommandDialog::OnButtonClicked(int wID) {
  switch (wID) {
    case kHelp:
      WinHelp(m_hWnd, m_szHelpFile, HELP_CONTEXT, static_cast<uintptr_t>(CommandToHelpId(m_nHelpCommand)));
      return 1;
    case IDOK:
      Close(ReadControls());
      return 1;
    case IDCANCEL:
      Close(0);
      return 1;
    default:
      return CDialogBase::OnButtonClicked(wID);
  }
}
