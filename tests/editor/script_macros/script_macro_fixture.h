// A pane over a document, on which a test runs a script macro from a file and reads the boxes it
// showed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/foundation/message_box_capture.h"
#include "editor/script_macros/script_macro_mgr.h"
#include "editor/view/pane/view_fixture.h"
#include "platform/text/sjis.h"
#include "scoped_temp_dir.h"

class ScriptMacroFixture : public ViewFixture {
 protected:
  // Runs a script (ASCII here, Shift-JIS in its file) on the pane.
  void Run(const std::string& utf8, const char* extension = "js") {
    const std::string name = std::string("macro.") + extension;
    dir.Write(name, platform::Utf8ToSjis(utf8));
    std::unique_ptr<CMacroManagerBase> engine = CreateScriptMacroManager(extension);
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->LoadFile(nullptr, dir.File(name).c_str()));
    engine->Execute(view.get());
  }
  // Every box shown so far, "caption: text" a line.
  std::string BoxTexts() const {
    std::string texts;
    for (const platform::MessageBoxRequest& r : boxes.requests) texts += r.caption + ": " + r.text + "\n";
    return texts;
  }

  ScopedTempDir dir;
  MessageBoxCapture boxes;
};
