// The base of the dialogs that commands open for their target: the help button (1099) opens the
// command's help topic, OK ends the dialog with what ReadControls gives, Cancel with 0.
#pragma once

#include "editor/foundation/ui/dialog_base.h"

class CCommandDialog : public CDialogBase {
 public:
  static constexpr int kHelp = 1099;

  INT_PTR OnButtonClicked(int wID) override;

 protected:
  // The command whose help topic the help button opens.
  explicit CCommandDialog(int nHelpCommand) : m_nHelpCommand(nHelpCommand) {}

 private:
  int m_nHelpCommand;
};
