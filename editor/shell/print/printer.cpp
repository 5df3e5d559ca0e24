/*
 * Holds one process-wide printer setup behind g_Printer() and converts between it and the
 * PrintDeviceBlock records passed in. m_setup starts empty: GetDefaultPrinter fills it from the
 * default device, and PrintDialog, MergeDeviceSetup and StartPrintJob need it filled.
 * TakeFromBlock writes a block's flagged fields into the setup, and CopyToBlock writes the setup
 * back with a paper code from the paper table. MergeDeviceSetup joins the two with the device's
 * own page metrics and restores the held setup if the device cannot be queried. Error texts go
 * into a caller buffer of kPrinterErrorSize bytes.
 */
#include "editor/shell/print/printer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "editor/shell/print/paper_table.h"
#include "platform/text/sjis_literal.h"

namespace {

template <size_t N>
void CopyName(char (&field)[N], const std::string& text) {
  // snprintf cuts text longer than the field and always terminates it.
  std::snprintf(field, N, "%s", text.c_str());
}

// A paper code for dimensions outside the table (the driver's own).
constexpr int16_t kUserPaper = 256;

bool DeviceExists(const std::string& device) {
  // Exact name comparison against the listed devices.
  const std::vector<std::string> devices = platform::PrinterDeviceNames();
  return std::find(devices.begin(), devices.end(), device) != devices.end();
}

}  // namespace

CPrinter& g_Printer() {
  // Created on the first call and shared by every later caller.
  static CPrinter printer;
  return printer;
}

void CPrinter::CopyToBlock(PrintDeviceBlock* pDevice) const {
  // Does nothing without a held setup or a block.
  if (!m_setup || !pDevice) return;
  CopyName(pDevice->szDriverName, platform::IsPdfDevice(m_setup->device) ? "PDF" : "CUPS");
  CopyName(pDevice->szDeviceName, m_setup->device);
  pDevice->szOutputPort[0] = '\0';
  // Papers of the same size (Letter, Letter Small, Note) keep the code the block names.
  const PaperInfo* named = FindPaper(pDevice->dmPaperSize);
  // The block's code is kept only when its table size equals the setup's size; otherwise the code
  // is looked up by size. A lookup result of 0 becomes kUserPaper.
  const int code = named && named->width == m_setup->paperWidth && named->height == m_setup->paperHeight
                       ? named->code
                       : FindPaperCode(m_setup->paperWidth, m_setup->paperHeight);
  // All four fields are flagged, so a later TakeFromBlock on this block reads back the
  // orientation, code, length and width.
  pDevice->dmFields = kDmFieldBits;
  pDevice->dmOrientation = static_cast<int16_t>(m_setup->orientation == 2 ? 2 : 1);
  pDevice->dmPaperSize = static_cast<int16_t>(code != 0 ? code : kUserPaper);
  // Clamped into int16_t range, so a negative size becomes 0.
  pDevice->dmPaperLength = static_cast<int16_t>(std::clamp(m_setup->paperHeight, 0, 32767));
  pDevice->dmPaperWidth = static_cast<int16_t>(std::clamp(m_setup->paperWidth, 0, 32767));
}

void CPrinter::TakeFromBlock(const PrintDeviceBlock& device) {
  if (!m_setup) return;
  // Any orientation other than 2 is taken as 1.
  if (device.dmFields & kDmOrientation) m_setup->orientation = device.dmOrientation == 2 ? 2 : 1;
  if (device.dmFields & kDmPaperSize) {
    // A code the table does not know leaves the size unchanged.
    if (const PaperInfo* paper = FindPaper(device.dmPaperSize)) {
      m_setup->paperWidth = paper->width;
      m_setup->paperHeight = paper->height;
    }
  }
  // The explicit length and width are applied after the code, so they win: an A4 code with a
  // length of 3000 keeps the A4 width and takes a height of 3000.
  if ((device.dmFields & kDmPaperLength) && device.dmPaperLength > 0) m_setup->paperHeight = device.dmPaperLength;
  if ((device.dmFields & kDmPaperWidth) && device.dmPaperWidth > 0) m_setup->paperWidth = device.dmPaperWidth;
}

bool CPrinter::GetDefaultPrinter(PrintDeviceBlock* pDevice) {
  // With a setup already held this returns true at once and leaves pDevice untouched.
  if (m_setup) return true;
  const std::string device = platform::DefaultPrinterDevice();
  if (device.empty()) {
    // With no default device the block's nDevIndex is set to 1 and the call fails.
    if (pDevice) pDevice->nDevIndex = 1;
    return false;
  }
  platform::PrinterSetup setup;
  setup.device = device;
  // The device's own paper: what it makes of an A4 request.
  platform::QueryPageMetrics(setup, nullptr);
  m_setup = setup;
  if (pDevice) {
    *pDevice = PrintDeviceBlock{};
    CopyToBlock(pDevice);
  }
  return true;
}

bool CPrinter::PrintDialog(PrintDialogArgs* pArgs, PrintDeviceBlock* pDevice) {
  if (!pArgs || !pDevice) return false;
  // Fetches the default printer if no setup is held yet.
  if (!m_setup && !GetDefaultPrinter(pDevice)) return false;
  // Applies the block first, so the dialog starts from the caller's paper and orientation.
  TakeFromBlock(*pDevice);
  platform::PrintDialogRequest request;
  request.setupOnly = (pArgs->Flags & PD_PRINTSETUP) != 0;
  request.setup = *m_setup;
  request.minPage = pArgs->nMinPage;
  request.maxPage = pArgs->nMaxPage;
  request.fromPage = pArgs->nFromPage;
  request.toPage = pArgs->nToPage;
  request.copies = pArgs->nCopies;
  request.pdfPath = pArgs->pdfPath;
  // A cancelled dialog returns false and leaves the setup and the arguments unchanged.
  if (!platform::RunPrintDialog(pArgs->hwndOwner, request)) return false;
  m_setup = request.setup;
  // The copies stay with the held setup, so the job begun after the dialog makes them.
  if (!request.setupOnly) m_setup->copies = std::max(1, request.copies);
  // PD_PAGENUMS is cleared and set again only when the dialog returned a page range.
  pArgs->Flags &= ~PD_PAGENUMS;
  if (request.pageRange) pArgs->Flags |= PD_PAGENUMS;
  pArgs->nFromPage = request.fromPage;
  pArgs->nToPage = request.toPage;
  pArgs->nCopies = request.copies;
  pArgs->pdfPath = request.pdfPath;
  CopyToBlock(pDevice);
  return true;
}

bool CPrinter::MergeDeviceSetup(PrintDeviceBlock* pDevice, char* pszErrMsg, platform::PageMetrics* pMetrics) {
  if (!m_setup || !pDevice) return false;
  const std::string device(pDevice->szDeviceName, strnlen(pDevice->szDeviceName, sizeof pDevice->szDeviceName));
  // The block's device must be among the listed printers, or an error text is written and false
  // returned.
  if (!DeviceExists(device)) {
    if (pszErrMsg) {
      std::snprintf(pszErrMsg, kPrinterErrorSize, "OpenPrinter()に失敗。\nプリンタデバイス名=[%s]"_sj, device.c_str());
    }
    return false;
  }
  // Saved so that a failed query puts the previous setup back.
  const platform::PrinterSetup held = *m_setup;
  m_setup->device = device;
  TakeFromBlock(*pDevice);
  platform::PrinterSetup setup = *m_setup;
  platform::PageMetrics metrics;
  if (!platform::QueryPageMetrics(setup, &metrics)) {
    *m_setup = held;
    if (pszErrMsg) {
      std::snprintf(pszErrMsg, kPrinterErrorSize, "OpenPrinter()に失敗。\nプリンタデバイス名=[%s]"_sj, device.c_str());
    }
    return false;
  }
  // On success the setup becomes whatever the query settled on, and that is written back into the
  // block.
  m_setup = setup;
  CopyToBlock(pDevice);
  if (pMetrics) *pMetrics = metrics;
  return true;
}

bool CPrinter::GetPaperSize(int* pnWidth, int* pnHeight, PrintDeviceBlock* pDevice) {
  // A flagged paper code missing from the table returns false with the outputs untouched.
  if (!pnWidth || !pnHeight || !pDevice) return false;
  int width = *pnWidth;
  int height = *pnHeight;
  if (pDevice->dmFields & kDmPaperSize) {
    const PaperInfo* paper = FindPaper(pDevice->dmPaperSize);
    if (!paper) return false;
    width = paper->width;
    height = paper->height;
  }
  // A missing length or width is filled into the block from the size and flagged, so the block
  // names its size afterwards.
  if ((pDevice->dmFields & kDmPaperLength) && pDevice->dmPaperLength != 0) {
    height = pDevice->dmPaperLength;
  } else {
    pDevice->dmPaperLength = static_cast<int16_t>(std::clamp(height, -32768, 32767));
    pDevice->dmFields |= kDmPaperLength;
  }
  if ((pDevice->dmFields & kDmPaperWidth) && pDevice->dmPaperWidth != 0) {
    width = pDevice->dmPaperWidth;
  } else {
    pDevice->dmPaperWidth = static_cast<int16_t>(std::clamp(width, -32768, 32767));
    pDevice->dmFields |= kDmPaperWidth;
  }
  // Orientation 2 swaps the results: 2100 by 2970 comes back as 2970 by 2100.
  if (pDevice->dmOrientation == 2) std::swap(width, height);
  *pnWidth = width;
  *pnHeight = height;
  return true;
}

bool CPrinter::GetPaperMetrics(PrintDeviceBlock* pDevice, int* pnPaperAllWidth, int* pnPaperAllHeight,
                               int* pnPaperWidth, int* pnPaperHeight, int* pnPaperOffsetLeft, int* pnPaperOffsetTop,
                               char* pszErrMsg) {
  // Until the device is asked, the fallback is the printable area plus twice each offset: 2000
  // wide with a left offset of 50 gives 2100.
  if (!GetPaperSize(pnPaperAllWidth, pnPaperAllHeight, pDevice)) {
    *pnPaperAllWidth = *pnPaperWidth + 2 * *pnPaperOffsetLeft;
    *pnPaperAllHeight = *pnPaperHeight + 2 * *pnPaperOffsetTop;
  }
  platform::PageMetrics metrics;
  if (!MergeDeviceSetup(pDevice, pszErrMsg, &metrics)) return false;
  // Asked again because MergeDeviceSetup has rewritten the block from the device's setup.
  if (!GetPaperSize(pnPaperAllWidth, pnPaperAllHeight, pDevice)) {
    // The device put in a paper the table does not know: the page is that paper, as the device
    // measures it, not the one asked for nor one guessed from an earlier printable area.
    *pnPaperAllWidth = metrics.paperWidth;
    *pnPaperAllHeight = metrics.paperHeight;
  }
  *pnPaperOffsetLeft = std::abs(metrics.offsetX);
  *pnPaperOffsetTop = std::abs(metrics.offsetY);
  *pnPaperWidth = std::abs(metrics.printableWidth);
  *pnPaperHeight = std::abs(metrics.printableHeight);
  return true;
}

std::unique_ptr<platform::PrintJob> CPrinter::StartPrintJob(const char* pszJobName, PrintDeviceBlock* pDevice,
                                                            const std::string& pdfPath, char* pszErrMsg) {
  // The block's device and paper are merged first, so the job runs on them. On failure this
  // returns null with the error text written.
  if (!MergeDeviceSetup(pDevice, pszErrMsg, nullptr)) return nullptr;
  std::unique_ptr<platform::PrintJob> job =
      platform::PrintJob::Begin(pszJobName ? pszJobName : "", *m_setup, pdfPath);
  if (!job && pszErrMsg) {
    std::snprintf(pszErrMsg, kPrinterErrorSize, "StartDoc()に失敗。\nプリンタデバイス名=[%s]"_sj,
                  m_setup->device.c_str());
  }
  return job;
}

void CPrinter::GetPaperName(int nPaperSize, char* pszPaperName, int nSize) {
  if (!pszPaperName || nSize <= 0) return;
  const PaperInfo* paper = FindPaper(nPaperSize);
  // A code the table does not know gives the fallback name, and the copy is bounded by nSize.
  std::snprintf(pszPaperName, static_cast<size_t>(nSize), "%s", paper ? paper->previewName : "不明"_sj);
}
