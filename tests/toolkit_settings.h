#pragma once
// Where the toolkit keeps a test program's user settings (the file dialog's history and widths): a
// folder of the build, so that tests never write the user's own settings or read theirs.

#include <string>

std::string ToolkitSettingsDir();
