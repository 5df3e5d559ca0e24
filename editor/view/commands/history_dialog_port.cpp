#include "editor/view/commands/history_dialog_port.h"

#include "editor/view/commands/dialog_port.h"

HistoryDialogRunner SetHistoryDialogRunner(HistoryDialogRunner runner) {
  return DialogPort<HistoryDialogRunner>::Set(std::move(runner));
}

const HistoryDialogRunner& GetHistoryDialogRunner() { return DialogPort<HistoryDialogRunner>::Get(); }
