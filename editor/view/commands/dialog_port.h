// The slot through which a command of the panes reaches a dialog the shell builds: the shell
// installs a runner at start, tests install their own, and with none the command beeps. A slot is
// keyed by its port's own tag type (a struct naming its Runner), never by the runner's type: two
// dialogs whose runners take the same arguments (the about box and the history dialog both take an
// owner window) would otherwise share one slot, and the last installed would open for both.
#pragma once

#include <utility>

template <typename Port>
class DialogPort {
 public:
  using Runner = typename Port::Runner;

  // Installs the runner (an empty one takes it out) and gives back the one it replaced.
  static Runner Set(Runner runner) { return std::exchange(Slot(), std::move(runner)); }
  static const Runner& Get() { return Slot(); }

 private:
  static Runner& Slot() {
    static Runner runner;
    return runner;
  }
};
