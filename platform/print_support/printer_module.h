// What the printers' module does for printer.cpp. The toolkit's print support is a library of its
// own that only printing needs; it lives in a module ("vrel_printer.so", beside the executable)
// that printer.cpp loads on the first use of a printer, so that no program pays for it at start.
// Everything here is the toolkit's part: the print system's printers, jobs drawn through a
// QPrinter, and the dialogs. The contract of printer.h (test devices, the dialog hook, the PDF's
// temporary file and its rename, Shift-JIS names) stays in printer.cpp. Texts crossing here are
// UTF-8, paths the system's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/print_support/printer.h"

class QPainter;
class QWidget;

namespace platform::printer_module {

inline constexpr uint32_t kVersion = 1;
inline constexpr char kEntry[] = "VrelPrinterModule";
inline constexpr char kFile[] = "vrel_printer.so";

// What a job draws on: a printer of the print system, or a PDF file.
struct JobSpec {
  std::string printer;  // a printer's name; empty for a PDF
  std::string pdfFile;  // the PDF's path
  int paperWidth = 0;   // 0.1 mm, portrait
  int paperHeight = 0;
  bool landscape = false;
  bool fullPage = false;  // a PDF: the whole page is printable (the margins are 0)
  int margin = 0;         // a PDF that is not full page: equal margins, 0.1 mm
  int copies = 1;
  std::string documentName;
};

struct Job;

struct Functions {
  uint32_t version;
  std::vector<std::string> (*printerNames)();
  // The system's default printer; empty when there is none.
  std::string (*defaultPrinter)();
  // Fits the setup to the named printer and measures the page (printer.h); false when there is no
  // such printer.
  bool (*pageMetrics)(const std::string& printer, PrinterSetup& setup, PageMetrics& metrics);
  // A job with its painter begun; null when the printer is gone or the painter does not begin.
  Job* (*begin)(const JobSpec& spec);
  int (*resolution)(const Job* job);
  int (*copies)(const Job* job);
  QPainter& (*painter)(Job* job);
  bool (*newPage)(Job* job);
  // Ends the painter: true when what was drawn went out (the PDF is written).
  bool (*end)(Job* job);
  bool (*painting)(const Job* job);
  void (*destroy)(Job* job);
  // The toolkit's page-setup or print dialog over the request, whose texts are UTF-8 here; pdf
  // when its device is the PDF device.
  bool (*runDialog)(QWidget* parent, bool pdf, PrintDialogRequest& request);
};

// The module's one entry.
using Entry = const Functions* (*)();

}  // namespace platform::printer_module
