/*
 * Installs and reads the diff dialog's runner through a DialogPort keyed by the runner type
 * itself.
 */
#include "editor/view/tools/diff_dialog_port.h"

#include "editor/view/commands/dialog_port.h"

DiffDialogRunner SetDiffDialogRunner(DiffDialogRunner runner) { return DialogPort<DiffDialogRunner>::Set(std::move(runner)); }

const DiffDialogRunner& GetDiffDialogRunner() { return DialogPort<DiffDialogRunner>::Get(); }
