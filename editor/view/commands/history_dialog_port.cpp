/*
 * Keeps the installed history dialog in a DialogPort slot keyed by the empty tag type HistoryPort.
 */
#include "editor/view/commands/history_dialog_port.h"

#include "editor/view/commands/dialog_port.h"

namespace {

struct HistoryPort {
  using Runner = HistoryDialogRunner;
};

}  // namespace

HistoryDialogRunner SetHistoryDialogRunner(HistoryDialogRunner runner) {
  return DialogPort<HistoryPort>::Set(std::move(runner));
}

const HistoryDialogRunner& GetHistoryDialogRunner() { return DialogPort<HistoryPort>::Get(); }
