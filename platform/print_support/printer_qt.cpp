// The printers' module: the print system's printers through QPrinterInfo, jobs drawn through a
// QPrinter (a printer, or a PDF file), QPageSetupDialog and QPrintDialog (printer_module.h).
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

#include "platform/print_support/printer_module.h"

// Exports the entry even when the module is built with hidden symbols, so the loader can find
// VrelPrinterModule by name.
#define VREL_EXPORT __attribute__((visibility("default")))

namespace platform::printer_module {

// The module hands out a job as an opaque pointer, and the caller releases it through destroy. The
// painter is declared after the printer, so it is destroyed first and never outlives the device it
// paints on.
struct Job {
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  // A job destroyed without end still has its painter ended here, which finishes its output.
  ~Job() {
    if (painter.isActive()) painter.end();
  }
};

namespace {

// Texts crossing the module's boundary are UTF-8, so this is a plain conversion with no Shift-JIS
// step.
QString Qt(const std::string& utf8) { return QString::fromStdString(utf8); }

// The paper of a setup as the toolkit names it: a standard size when one has these dimensions.
QPageSize PageSizeOf(int paperWidth, int paperHeight) {
  // FuzzyMatch lets a size close to a standard one take that standard's name: 2100 x 2970 tenths
  // become 210 x 297 mm, which matches A4.
  return QPageSize(QSizeF(paperWidth / 10.0, paperHeight / 10.0), QPageSize::Millimeter, QString(),
                   QPageSize::FuzzyMatch);
}

// Rounds to the nearest tenth of a millimetre: 209.97 mm gives 2099.7 + 0.5, which truncates to
// 2100.
int Tenths(qreal millimetres) { return static_cast<int>(millimetres * 10.0 + 0.5); }

QPageLayout::Orientation OrientationOf(bool landscape) {
  return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

std::vector<std::string> PrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string DefaultPrinter() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  return info.isNull() ? std::string() : info.printerName().toStdString();
}

// A paper the printer does not list is replaced by the driver's default, or by its first size. The
// setup then takes that paper's portrait size, and the metrics come from the oriented layout, with
// the paint rectangle's corner as the offset.
bool PageMetricsOf(const std::string& name, PrinterSetup& setup, PageMetrics& m) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(Qt(name));
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  QPageSize wanted = PageSizeOf(setup.paperWidth, setup.paperHeight);
  bool supported = false;
  for (const QPageSize& size : info.supportedPageSizes()) supported = supported || size.isEquivalentTo(wanted);
  if (!supported && !info.supportedPageSizes().isEmpty()) {
    // The driver's own paper, as a driver that refuses a size puts its default in.
    wanted = info.defaultPageSize().isValid() ? info.defaultPageSize() : info.supportedPageSizes().front();
  }
  printer.setPageSize(wanted);
  printer.setPageOrientation(OrientationOf(setup.orientation == 2));
  // QPageSize gives the portrait size whatever the orientation, so the setup's paper stays
  // portrait as printer.h requires.
  const QSizeF portrait = wanted.size(QPageSize::Millimeter);
  setup.paperWidth = Tenths(portrait.width());
  setup.paperHeight = Tenths(portrait.height());
  const QPageLayout layout = printer.pageLayout();
  const QRectF full = layout.fullRect(QPageLayout::Millimeter);
  const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
  m.paperWidth = Tenths(full.width());
  m.paperHeight = Tenths(full.height());
  m.printableWidth = Tenths(paint.width());
  m.printableHeight = Tenths(paint.height());
  m.offsetX = Tenths(paint.left());
  m.offsetY = Tenths(paint.top());
  return true;
}

// An empty printer name selects a PDF file. The job stays in a unique_ptr until the painter
// begins, so each null return frees it.
Job* Begin(const JobSpec& spec) {
  auto job = std::make_unique<Job>();
  if (spec.printer.empty()) {
    job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job->printer->setOutputFormat(QPrinter::PdfFormat);
    job->printer->setOutputFileName(Qt(spec.pdfFile));
    job->printer->setFullPage(spec.fullPage);
    job->printer->setPageSize(PageSizeOf(spec.paperWidth, spec.paperHeight));
    job->printer->setPageOrientation(OrientationOf(spec.landscape));
    // The margin in tenths becomes millimetres: 50 gives 5 mm on every side. A full-page PDF has
    // none.
    const qreal margin = spec.fullPage ? 0.0 : spec.margin / 10.0;
    job->printer->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(Qt(spec.printer));
    if (info.isNull()) return nullptr;
    job->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    job->printer->setPageSize(PageSizeOf(spec.paperWidth, spec.paperHeight));
    job->printer->setPageOrientation(OrientationOf(spec.landscape));
  }
  // A copy count below 1 is raised to 1.
  job->printer->setCopyCount(std::max(1, spec.copies));
  job->printer->setDocName(Qt(spec.documentName));
  job->printer->setCreator(QStringLiteral("tovara"));
  if (!job->painter.begin(job->printer.get())) return nullptr;
  return job.release();
}

int Resolution(const Job* job) { return job->printer->resolution(); }
int Copies(const Job* job) { return job->printer->copyCount(); }
QPainter& PainterOf(Job* job) { return job->painter; }
bool NewPage(Job* job) { return job->printer->newPage(); }
// Returns false when the painter is not active. A second end, or an end after a failed begin, then
// reports failure without touching the printer.
bool End(Job* job) { return job->painter.isActive() && job->painter.end(); }
bool Painting(const Job* job) { return job->painter.isActive(); }
void Destroy(Job* job) { delete job; }

// Seeds a QPrinter with the request's device, paper and orientation. The device is set only when
// that printer exists; otherwise the toolkit's default stays. On acceptance the request gets back
// the device, the PDF path, the paper and the orientation, and from the print dialog also the
// range and the copies.
bool RunDialog(QWidget* parent, bool pdf, PrintDialogRequest& request) {
  QPrinter printer(QPrinter::HighResolution);
  if (!pdf) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(Qt(request.setup.device));
    if (!info.isNull()) printer.setPrinterName(info.printerName());
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Qt(request.pdfPath));
  }
  printer.setPageSize(PageSizeOf(request.setup.paperWidth, request.setup.paperHeight));
  printer.setPageOrientation(OrientationOf(request.setup.orientation == 2));
  bool accepted = false;
  if (request.setupOnly) {
    QPageSetupDialog dialog(&printer, parent);
    accepted = dialog.exec() == QDialog::Accepted;
  } else {
    printer.setFromTo(request.fromPage, request.toPage);
    printer.setCopyCount(std::max(1, request.copies));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
      // pageRange is true only when the user chose a page range; fromPage and toPage are read back
      // either way.
      request.pageRange = printer.printRange() == QPrinter::PageRange;
      request.fromPage = printer.fromPage();
      request.toPage = printer.toPage();
      request.copies = printer.copyCount();
    }
  }
  if (!accepted) return false;
  // The device comes from the output format the dialog left, so choosing file output in the dialog
  // turns the request into the PDF device.
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    request.setup.device = kPdfDeviceName;
    request.pdfPath = printer.outputFileName().toStdString();
  } else {
    request.setup.device = printer.printerName().toStdString();
  }
  // The page size is read as portrait, and the orientation is read on its own: 2 for landscape, 1
  // otherwise.
  const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  request.setup.paperWidth = Tenths(size.width());
  request.setup.paperHeight = Tenths(size.height());
  request.setup.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  return true;
}

// The initializer follows the field order of Functions, so a field added there needs its pointer
// at the same place here.
constexpr Functions kFunctions = {kVersion, &PrinterNames, &DefaultPrinter, &PageMetricsOf, &Begin, &Resolution,
                                  &Copies,   &PainterOf,    &NewPage,        &End,           &Painting, &Destroy,
                                  &RunDialog};

}  // namespace
}  // namespace platform::printer_module

// extern "C" keeps the name unmangled, so it matches kEntry.
extern "C" VREL_EXPORT const platform::printer_module::Functions* VrelPrinterModule() {
  return &platform::printer_module::kFunctions;
}
