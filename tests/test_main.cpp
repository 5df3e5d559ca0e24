// Shared main of every test program: the GUI application exists before any test makes a window, and
// the toolkit's user settings go to a folder of the build.
#include <QSettings>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "platform/system/dynlib.h"
#include "platform/window/gui_app.h"
#include "scoped_temp_dir.h"
#include "test_paths.h"
#include "toolkit_settings.h"

std::string ToolkitSettingsDir() { return TestBinaryDir() + "/test-toolkit-settings"; }

int main(int argc, char** argv) {
  // The program's temporary files, and its children's (they inherit the variable), go to a fresh
  // folder of its own, removed at its end. In a folder where programs have made and removed files
  // for long, a file dialog is slow to open: as the dialog starts watching the folder the kernel
  // walks every name it remembers there, the removed ones too, holding the folder meanwhile (40 ms
  // a dialog on /tmp of a machine whose test runs had filled it so for a day). The folder is open
  // to every identity, as the system's is: a test that reads as another one passes through it.
  const ScopedTempDir temp;
  ::chmod(temp.path().c_str(), 0755);
  ::setenv("TMPDIR", temp.path().c_str(), 1);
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
