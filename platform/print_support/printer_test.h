// Printers for tests: the device list replaced, and the print dialogs answered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_support/printer.h"

namespace platform::printer_test {

// A printer that stands in for the print system's: its one paper (0.1 mm, portrait) and equal
// margins on every side. Its jobs write a PDF to the file named (an empty name fails the begin).
struct FakePrinter {
  std::string name;
  int paperWidth = 2100;
  int paperHeight = 2970;
  int margin = 50;
  std::string outputFile;
};

// Replaces the system's printers and the PDF device with the list (empty: no device at all);
// nullopt restores them. Returns nothing; GUI thread only.
void SetDevices(std::optional<std::vector<FakePrinter>> devices);
// Keeps the system's printers out but offers the PDF device (the machine without printers).
void SetPdfOnly();

using PrintDialogHook = std::function<bool(HWND owner, PrintDialogRequest& request)>;
// Installs the hook (empty removes it) and returns the one it replaces.
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

}  // namespace platform::printer_test
