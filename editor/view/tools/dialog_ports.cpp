// The slots of the dialogs the view opens and the shell builds: one per runner type.
#include <utility>

#include "editor/view/commands/dialog_port.h"
#include "editor/view/tools/about_dialog_port.h"
#include "editor/view/tools/compare_dialog_port.h"
#include "editor/view/tools/diff_dialog_port.h"
#include "editor/view/tools/external_command_dialog_port.h"

namespace {

template <class Runner>
Runner Install(Runner runner) {
  return DialogPort<Runner>::Set(std::move(runner));
}
template <class Runner>
const Runner& Slot() {
  return DialogPort<Runner>::Get();
}

}  // namespace

DiffDialogRunner SetDiffDialogRunner(DiffDialogRunner runner) { return Install(std::move(runner)); }
const DiffDialogRunner& GetDiffDialogRunner() { return Slot<DiffDialogRunner>(); }

CompareDialogRunner SetCompareDialogRunner(CompareDialogRunner runner) { return Install(std::move(runner)); }
const CompareDialogRunner& GetCompareDialogRunner() { return Slot<CompareDialogRunner>(); }

ExternalCommandDialogRunner SetExternalCommandDialogRunner(ExternalCommandDialogRunner runner) {
  return Install(std::move(runner));
}
const ExternalCommandDialogRunner& GetExternalCommandDialogRunner() { return Slot<ExternalCommandDialogRunner>(); }

AboutDialogRunner SetAboutDialogRunner(AboutDialogRunner runner) { return Install(std::move(runner)); }
const AboutDialogRunner& GetAboutDialogRunner() { return Slot<AboutDialogRunner>(); }
