// What a process holds that others wait for (the editor's start lock) must not stay held while the
// process waits on a person, who may take minutes. A message box and a modal dialog of the dialog
// facility (the choosers built on it included) call the watch before they show, answered by a
// test's hook or not.
//
// Contract: SetModalWatch installs the watch (an empty one removes it) and returns the previous
// one; BeforeModalWait calls it on the GUI thread and does nothing elsewhere. The watch is called
// before every such wait while it is installed: a watch meant for the first wait only removes
// itself or lets the second call do nothing.
#pragma once

#include <functional>
#include <utility>

namespace platform {

using ModalWatch = std::function<void()>;

ModalWatch SetModalWatch(ModalWatch watch);

void BeforeModalWait();

// The watch for the object's lifetime; the previous one comes back after it.
class ScopedModalWatch {
 public:
  explicit ScopedModalWatch(ModalWatch watch) : m_previous(SetModalWatch(std::move(watch))) {}
  ~ScopedModalWatch() { SetModalWatch(std::move(m_previous)); }
  ScopedModalWatch(const ScopedModalWatch&) = delete;
  ScopedModalWatch& operator=(const ScopedModalWatch&) = delete;

 private:
  ModalWatch m_previous;
};

}  // namespace platform
