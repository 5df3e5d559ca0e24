// Printers: the devices there are, what paper they give, print jobs drawn with a QPainter, and
// the printer-setup and print dialogs.
//
// Contract:
// - Devices are the printers the print system lists (CUPS, through the toolkit) and one more that
//   is always there and writes a PDF file (kPdfDeviceName). The default is the system's default
//   printer, else the PDF device. Names are Shift-JIS.
// - A setup is a device, the paper (width x height in 0.1 mm, as in portrait) and the orientation
//   (1 portrait, 2 landscape). QueryPageMetrics fits the setup to its device: a printer that lacks
//   the paper puts its own default paper in; the PDF device takes any paper. The metrics are in
//   0.1 mm of the page as oriented: the paper, the printable area and its offset from the paper's
//   corner (0 and 0 on the PDF device, which prints the whole page).
// - A job begins (document name, setup, and for the PDF device the file), draws pages through its
//   painter (origin at the printable area's corner, device pixels of Resolution() dots per inch),
//   and ends; the device makes the setup's number of copies of it (the print dialog sets them). A PDF is written to a temporary file in the target's folder and renamed over the
//   target at the end; a folder or an existing file without the user's write bit fails the begin,
//   and so does a device that is gone.
// - The dialogs go through a hook that tests answer (printer_test.h); without one they are the
//   toolkit's print dialogs when a screen is there, else they answer "cancelled".
// GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/win_types.h"

class QPainter;

namespace platform {

// The device that writes a PDF file: always offered.
inline constexpr const char* kPdfDeviceName = "PDF";

// Every device: the printers first, the PDF device last. Empty only when a test says so.
std::vector<std::string> PrinterDeviceNames();
// The default device; empty when there is none.
std::string DefaultPrinterDevice();
bool IsPdfDevice(const std::string& device);

struct PrinterSetup {
  std::string device;
  int paperWidth = 2100;   // 0.1 mm, portrait
  int paperHeight = 2970;  // 0.1 mm, portrait
  int orientation = 1;     // 1 portrait, 2 landscape
  int copies = 1;          // of each job begun on this setup
};

struct PageMetrics {
  int paperWidth = 0;
  int paperHeight = 0;
  int printableWidth = 0;
  int printableHeight = 0;
  int offsetX = 0;
  int offsetY = 0;
};

// Fits the setup to its device (the paper may change, see above) and measures the page; false,
// with nothing changed, for a device that does not exist.
bool QueryPageMetrics(PrinterSetup& setup, PageMetrics* metrics);

class PrintJob {
 public:
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // A started job, or null (device gone, folder or file not writable, no painter).
  static std::unique_ptr<PrintJob> Begin(const std::string& documentName, const PrinterSetup& setup,
                                         const std::string& pdfPath);
  // Device pixels per inch of the painter.
  int Resolution() const;
  // The copies the device makes of what is drawn.
  int Copies() const;
  QPainter& Painter();
  // Starts the next page (the first page needs none).
  bool NewPage();
  // Finishes the job: what was drawn is sent (the PDF takes the target's name). False when that
  // failed; the temporary file is then gone.
  bool End();

 private:
  struct Impl;
  explicit PrintJob(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

// What the printer-setup and print dialogs show and give back.
struct PrintDialogRequest {
  bool setupOnly = false;  // printer setup: device, paper and orientation only
  PrinterSetup setup;
  // The print dialog's page range: minPage..maxPage offered, fromPage..toPage when pageRange.
  int minPage = 1;
  int maxPage = 1;
  int fromPage = 1;
  int toPage = 1;
  bool pageRange = false;
  int copies = 1;
  // The file the PDF device writes (Shift-JIS path).
  std::string pdfPath;
};

// Runs the dialog; true when the user confirmed (the request then holds the choices).
bool RunPrintDialog(HWND owner, PrintDialogRequest& request);

}  // namespace platform
