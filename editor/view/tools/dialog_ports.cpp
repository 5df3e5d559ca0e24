// The slots of the dialogs the view opens and the shell builds: one per port.
#include "editor/view/commands/dialog_port.h"
#include "editor/view/tools/about_dialog_port.h"
#include "editor/view/tools/compare_dialog_port.h"
#include "editor/view/tools/diff_dialog_port.h"
#include "editor/view/tools/external_command_dialog_port.h"

namespace {

// A tag type holding only the runner's type, so DialogPort<DiffPort> is an instantiation of its
// own, apart from the other three ports' even where two runner types were alike.
struct DiffPort {
  using Runner = DiffDialogRunner;
};
struct ComparePort {
  using Runner = CompareDialogRunner;
};
struct ExternalCommandPort {
  using Runner = ExternalCommandDialogRunner;
};
struct AboutPort {
  using Runner = AboutDialogRunner;
};

}  // namespace

DiffDialogRunner SetDiffDialogRunner(DiffDialogRunner runner) { return DialogPort<DiffPort>::Set(std::move(runner)); }
const DiffDialogRunner& GetDiffDialogRunner() { return DialogPort<DiffPort>::Get(); }

// Moves the runner into the compare slot and passes back the one that was there; an empty runner
// empties the slot, and Command_COMPARE then beeps.
CompareDialogRunner SetCompareDialogRunner(CompareDialogRunner runner) {
  return DialogPort<ComparePort>::Set(std::move(runner));
}
const CompareDialogRunner& GetCompareDialogRunner() { return DialogPort<ComparePort>::Get(); }

ExternalCommandDialogRunner SetExternalCommandDialogRunner(ExternalCommandDialogRunner runner) {
  return DialogPort<ExternalCommandPort>::Set(std::move(runner));
}
const ExternalCommandDialogRunner& GetExternalCommandDialogRunner() { return DialogPort<ExternalCommandPort>::Get(); }

// The About port follows the same pattern as the others: Set replaces the runner and returns the
// old one, Get reads the current one.
AboutDialogRunner SetAboutDialogRunner(AboutDialogRunner runner) { return DialogPort<AboutPort>::Set(std::move(runner)); }
const AboutDialogRunner& GetAboutDialogRunner() { return DialogPort<AboutPort>::Get(); }
