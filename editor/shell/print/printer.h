// The process's printer: the device setup in use (a device, its paper and orientation), the
// print and printer-setup dialogs, the paper and printable area in 0.1 mm, and print jobs.
// Every print setting of the record keeps its own copy of the setup in its device block; the
// printer holds the one chosen last, which every later job and preview uses.
//
// The device block: nDevIndex is the no-printer flag (1 when there was no device at all), then
// the driver ("CUPS" or "PDF"), device and port names, the low four dmFields bits (1 orientation,
// 2 paper size, 4 paper length, 8 paper width) and the four 16-bit fields (lengths in 0.1 mm).
// With the PDF device always there, the flag is set (and the dialogs fail) only when the device
// list is empty. GUI thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/foundation/settings/shared_settings.h"
#include "platform/print_support/printer.h"

// The device block's dmFields bits.
constexpr int32_t kDmOrientation = 1;
constexpr int32_t kDmPaperSize = 2;
constexpr int32_t kDmPaperLength = 4;
constexpr int32_t kDmPaperWidth = 8;
constexpr int32_t kDmFieldBits = 15;

// The print dialog's flags of this facility's callers.
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_NONETWORKBUTTON = 0x00200000;

// What the print dialog is given and gives back.
struct PrintDialogArgs {
  HWND hwndOwner = nullptr;
  DWORD Flags = 0;
  int nFromPage = 1;
  int nToPage = 1;
  int nMinPage = 1;
  int nMaxPage = 1;
  int nCopies = 1;
  std::string pdfPath;  // the PDF device's file: proposed in, chosen out
};

// The error texts' buffer size.
constexpr int kPrinterErrorSize = 1024;

class CPrinter {
 public:
  CPrinter() = default;

  // True when a device setup is held afterwards; without one the default device is taken into
  // the block (its names and fields), else the block's no-printer flag is set.
  bool GetDefaultPrinter(PrintDeviceBlock* pDevice);
  // Runs the print dialog (or printer setup with PD_PRINTSETUP) on the block's paper; true when
  // the user confirmed, the block then holding the chosen device and paper.
  bool PrintDialog(PrintDialogArgs* pArgs, PrintDeviceBlock* pDevice);
  // The block's setup as its device takes it (a printer without the paper puts its own in; the
  // fields are copied back). False, with the error text, when no setup is held or the device is
  // gone.
  bool MergeDeviceSetup(PrintDeviceBlock* pDevice, char* pszErrMsg, platform::PageMetrics* pMetrics);
  // The paper of the block's fields (see the class comment); false for a paper code outside 1-41.
  static bool GetPaperSize(int* pnWidth, int* pnHeight, PrintDeviceBlock* pDevice);
  // Paper, printable area and its offset of the block's device, 0.1 mm.
  bool GetPaperMetrics(PrintDeviceBlock* pDevice, int* pnPaperAllWidth, int* pnPaperAllHeight, int* pnPaperWidth,
                       int* pnPaperHeight, int* pnPaperOffsetLeft, int* pnPaperOffsetTop, char* pszErrMsg);
  // Starts a job on the block's device; the PDF device writes the file given.
  std::unique_ptr<platform::PrintJob> StartPrintJob(const char* pszJobName, PrintDeviceBlock* pDevice,
                                                    const std::string& pdfPath, char* pszErrMsg);
  static bool StartPrintPage(platform::PrintJob& job, bool first) { return first || job.NewPage(); }
  static bool EndPrintJob(std::unique_ptr<platform::PrintJob> job) { return job && job->End(); }
  // The preview name of a paper code, or "不明".
  static void GetPaperName(int nPaperSize, char* pszPaperName, int nSize);

  const std::optional<platform::PrinterSetup>& Setup() const { return m_setup; }
  // Forgets the held setup (tests start each case from a process that chose none).
  void Reset() { m_setup.reset(); }

 private:
  void CopyToBlock(PrintDeviceBlock* pDevice) const;
  void TakeFromBlock(const PrintDeviceBlock& device);

  std::optional<platform::PrinterSetup> m_setup;
};

// The process's printer, made on first use (the toolkit needs its application first).
CPrinter& g_Printer();
