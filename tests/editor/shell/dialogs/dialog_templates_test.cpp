// Every dialog template of the editor, once at its first size with the IPA fonts: no control's text
// is cut, no control lies outside its dialog, no access key is given twice.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "editor/shell/dialogs/dialog_catalogue.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

namespace {

namespace dt = platform::dialog_test;

// The template alone: its controls hold the texts it declares.
INT_PTR TemplateOnly(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST(DialogTemplates, EveryTemplateHoldsItsTextsInsideItsDialog) {
  platform::EnsureGuiApp();
  RegisterEditorDialogTemplates();
  const std::vector<std::string> keys = dt::RegisteredTemplates();
  // The editor has some forty dialogs and pages; a catalogue that lost them would pass for nothing.
  EXPECT_GE(keys.size(), 40u);
  for (const std::string& key : keys) {
    SCOPED_TRACE("template " + key);
    const HWND dialog = platform::CreateDialogParam(nullptr, key.c_str(), nullptr, TemplateOnly, 0);
    ASSERT_NE(dialog, nullptr);
    platform::ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(dt::LayoutFaults(dialog), std::vector<std::string>{});
    platform::DestroyWindow(dialog);
  }
}

}  // namespace
