// Shared main of every test program: the GUI application exists before any test makes a window, and
// the toolkit's user settings go to a folder of the build.
#include <QSettings>
#include <QString>
#include <gtest/gtest.h>
#include <string>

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
  return RUN_ALL_TESTS();
}
