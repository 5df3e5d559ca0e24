// The slot through which a command of the panes reaches a dialog the shell builds: the shell
// installs a runner at start, tests install their own, and with none the command beeps. One slot
// per runner type.
#pragma once

#include <utility>

template <typename Runner>
class DialogPort {
 public:
  // Installs the runner (an empty one takes it out) and gives back the one it replaced.
  static Runner Set(Runner runner) { return std::exchange(Slot(), std::move(runner)); }
  static const Runner& Get() { return Slot(); }

 private:
  static Runner& Slot() {
    static Runner runner;
    return runner;
  }
};
