// Runs a modal dialog with a person's actions: the hook acts on the dialog once it shows.
#pragma once

#include <functional>
#include <utility>

#include "platform/dialog/dialog_test.h"

class ShownDialog {
 public:
  explicit ShownDialog(std::function<void(HWND)> act) {
    m_previous = platform::dialog_test::SetShownHook(std::move(act));
  }
  ~ShownDialog() { platform::dialog_test::SetShownHook(m_previous); }
  ShownDialog(const ShownDialog&) = delete;
  ShownDialog& operator=(const ShownDialog&) = delete;

 private:
  platform::dialog_test::ShownHook m_previous;
};
