#include "editor/view/tools/diff_dialog_port.h"

#include <utility>

namespace {

DiffDialogRunner& Runner() {
  static DiffDialogRunner runner;
  return runner;
}

}  // namespace

DiffDialogRunner SetDiffDialogRunner(DiffDialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }

const DiffDialogRunner& GetDiffDialogRunner() { return Runner(); }
