// Shared main of every test program: the GUI application exists before any test makes a window, and
// the toolkit's user settings go to a folder of the build.
#include <QSettings>
#include <QString>
#include <gtest/gtest.h>
#include <string>

#include "platform/system/dynlib.h"
#include "platform/window/gui_app.h"
#include "test_paths.h"
#include "toolkit_settings.h"

std::string ToolkitSettingsDir() { return TestBinaryDir() + "/test-toolkit-settings"; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const QString settings = QString::fromStdString(ToolkitSettingsDir());
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, settings);
  }
  platform::GuiApp gui;
  // Every document loads the regular-expression module and lets it go when it ends, and a test
  // program makes thousands of documents. One reference held for the program's life makes each of
  // those loads a count instead of a fresh mapping and relocation of the module.
  const auto regexpModule = platform::DynLib::OpenBesideExecutable("tovara_regexp.so");
  return RUN_ALL_TESTS();
}
