// Printers through the toolkit's print support: QPrinterInfo lists the print system's printers,
// QPrinter draws the jobs (a printer, or a PDF file), QPageSetupDialog and QPrintDialog are the
// dialogs.
#include "platform/printer.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/gui_app.h"
#include "platform/path.h"
#include "platform/printer_test.h"
#include "platform/sjis.h"
#include "platform/window_qt.h"

namespace platform {
namespace {

// nullopt means the system's printers and the PDF device are offered. A list, even an empty one,
// replaces all of them.
std::optional<std::vector<printer_test::FakePrinter>>& FakeDevices() {
  static std::optional<std::vector<printer_test::FakePrinter>> devices;
  return devices;
}

// True when the system's printers are hidden but the PDF device stays. SetDevices and SetPdfOnly
// keep this flag and the fake list exclusive.
bool& PdfOnly() {
  static bool pdfOnly = false;
  return pdfOnly;
}

// An empty hook means the real dialogs run.
printer_test::PrintDialogHook& DialogHook() {
  static printer_test::PrintDialogHook hook;
  return hook;
}

// Returns a pointer into the installed list. It stays valid only until SetDevices or SetPdfOnly
// replaces the list.
const printer_test::FakePrinter* FindFake(const std::string& device) {
  if (!FakeDevices()) return nullptr;
  for (const printer_test::FakePrinter& p : *FakeDevices()) {
    if (p.name == device) return &p;
  }
  return nullptr;
}

// Under SetPdfOnly this returns empty without starting the GUI app. Otherwise the toolkit's UTF-8
// names are turned into Shift-JIS, the encoding callers use.
std::vector<std::string> SystemPrinterNames() {
  std::vector<std::string> names;
  if (PdfOnly()) return names;
  EnsureGuiApp();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(Utf8ToSjis(name.toStdString()));
  return names;
}

// Turns a caller's Shift-JIS text into the toolkit's UTF-8.
QString ToQt(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

// The paper of a setup as the toolkit names it: a standard size when one has these dimensions.
QPageSize PageSizeOf(const PrinterSetup& setup) {
  return QPageSize(QSizeF(setup.paperWidth / 10.0, setup.paperHeight / 10.0), QPageSize::Millimeter, QString(),
                   QPageSize::FuzzyMatch);
}

// Rounds to the nearest tenth: 296.98 mm gives 2970.
int Tenths(qreal millimetres) { return static_cast<int>(millimetres * 10.0 + 0.5); }

// The folder and the file a PDF is written to must carry the user's write bit (the check holds for
// root too, who would otherwise overwrite anything).
bool Writable(const std::string& hostPath) {
  // Only the owner's write bit in the mode is tested, not what the process may actually do. A path
  // that stat cannot read, such as a missing one, counts as not writable.
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) != 0;
}

}  // namespace

// ---- Devices -----------------------------------------------------------------------------------

std::vector<std::string> PrinterDeviceNames() {
  // A fake list is returned as given, with no PDF device appended; an empty list gives no devices.
  std::vector<std::string> names;
  if (FakeDevices()) {
    for (const printer_test::FakePrinter& p : *FakeDevices()) names.push_back(p.name);
    return names;
  }
  names = SystemPrinterNames();
  // The PDF device always comes last, after the system printers, of which there are none under
  // SetPdfOnly.
  names.emplace_back(kPdfDeviceName);
  return names;
}

std::string DefaultPrinterDevice() {
  // With fakes installed, the first fake is the default, and an empty list has none.
  if (FakeDevices()) return FakeDevices()->empty() ? std::string() : FakeDevices()->front().name;
  if (!PdfOnly()) {
    EnsureGuiApp();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) return Utf8ToSjis(info.printerName().toStdString());
  }
  // Reached under SetPdfOnly, or when the system reports no default printer.
  return kPdfDeviceName;
}

// A fake printer named like the PDF device stays a fake, so a test can shadow it.
bool IsPdfDevice(const std::string& device) { return device == kPdfDeviceName && !FindFake(device); }

// Handles three cases: a fake, the PDF device or a system printer. Every false return comes before
// setup or metrics is written, so a failed call changes nothing.
bool QueryPageMetrics(PrinterSetup& setup, PageMetrics* metrics) {
  const bool landscape = setup.orientation == 2;
  PageMetrics m;
  if (const printer_test::FakePrinter* fake = FindFake(setup.device)) {
    // A fake has one paper, so the setup always takes it. With 2100 x 2970, margin 50 and
    // landscape, the paper is 2970 x 2100, the printable area 2870 x 2000 and the offset 50, 50.
    setup.paperWidth = fake->paperWidth;
    setup.paperHeight = fake->paperHeight;
    m.paperWidth = landscape ? fake->paperHeight : fake->paperWidth;
    m.paperHeight = landscape ? fake->paperWidth : fake->paperHeight;
    m.printableWidth = m.paperWidth - 2 * fake->margin;
    m.printableHeight = m.paperHeight - 2 * fake->margin;
    m.offsetX = m.offsetY = fake->margin;
  } else if (IsPdfDevice(setup.device) && (!FakeDevices() || FindFake(setup.device))) {
    m.paperWidth = landscape ? setup.paperHeight : setup.paperWidth;
    m.paperHeight = landscape ? setup.paperWidth : setup.paperHeight;
    m.printableWidth = m.paperWidth;
    m.printableHeight = m.paperHeight;
  } else {
    // With a fake list installed, a name that is not in it is no device at all.
    if (FakeDevices()) return false;
    EnsureGuiApp();
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(setup.device));
    if (info.isNull() || setup.device == kPdfDeviceName) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    QPageSize wanted = PageSizeOf(setup);
    bool supported = false;
    for (const QPageSize& size : info.supportedPageSizes()) supported = supported || size.isEquivalentTo(wanted);
    if (!supported && !info.supportedPageSizes().isEmpty()) {
      // The driver's own paper, as a driver that refuses a size puts its default in.
      wanted = info.defaultPageSize().isValid() ? info.defaultPageSize() : info.supportedPageSizes().front();
    }
    printer.setPageSize(wanted);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The setup keeps the paper's portrait size; only the metrics follow the orientation.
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
  }
  // metrics may be null, for a caller that only wants the setup fitted.
  if (metrics) *metrics = m;
  return true;
}

// ---- Jobs --------------------------------------------------------------------------------------

struct PrintJob::Impl {
  // Declared before the painter, so the painter is destroyed first.
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  std::string temporary;  // host path of the PDF being written, empty for a printer
  std::string target;     // host path it is renamed to
  // The painter is ended before the temporary file is unlinked, so the writer has closed it. End
  // clears temporary after a successful rename, so the new target is not removed.
  ~Impl() {
    if (painter.isActive()) painter.end();
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }
};

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
PrintJob::~PrintJob() = default;

std::unique_ptr<PrintJob> PrintJob::Begin(const std::string& documentName, const PrinterSetup& setup,
                                          const std::string& pdfPath) {
  // No job begins off the GUI thread.
  if (!IsGuiThread()) return nullptr;
  EnsureGuiApp();
  auto impl = std::make_unique<Impl>();
  const bool landscape = setup.orientation == 2;
  const printer_test::FakePrinter* fake = FindFake(setup.device);
  const bool pdf = fake || IsPdfDevice(setup.device);
  // With a fake list installed, neither the PDF device nor any system printer exists.
  if (FakeDevices() && !fake) return nullptr;
  if (pdf) {
    // A fake writes to its own outputFile and ignores pdfPath.
    const std::string path = fake ? fake->outputFile : pdfPath;
    std::string host;
    if (path.empty() || !HostPathFor(path, PathMode::kExact, host)) return nullptr;
    const size_t slash = host.rfind('/');
    // Takes the folder of the host path: "/tmp/a.pdf" gives "/tmp", "/a.pdf" gives "/", and
    // "a.pdf" gives ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
    if (!Writable(folder)) return nullptr;
    // A missing target is accepted; an existing one must carry the write bit.
    if (::access(host.c_str(), F_OK) == 0 && !Writable(host)) return nullptr;
    // The temporary file is made in the target's folder so the final rename stays on one file
    // system, where it replaces the target in one step.
    std::string pattern = folder + "/.tovara_print_XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    ::close(fd);
    // Only the name is kept, because QPrinter opens the file by name. The empty file holds that
    // unique name until then.
    impl->temporary = pattern;
    impl->target = host;
    impl->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impl->printer->setOutputFormat(QPrinter::PdfFormat);
    impl->printer->setOutputFileName(QString::fromStdString(pattern));
    // A fake's page follows its own paper and margins, so the drawing matches what
    // QueryPageMetrics reported for it.
    if (fake) {
      impl->printer->setPageSize(PageSizeOf({fake->name, fake->paperWidth, fake->paperHeight, 1}));
      impl->printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      const qreal margin = fake->margin / 10.0;
      impl->printer->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    } else {
      // The PDF device prints the whole page with no margins, which matches its metrics' offset of
      // 0, 0.
      impl->printer->setFullPage(true);
      impl->printer->setPageSize(PageSizeOf(setup));
      impl->printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      impl->printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(setup.device));
    if (info.isNull()) return nullptr;
    impl->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The setup's paper goes straight to the driver with no fitting here; QueryPageMetrics is
    // where an unlisted paper is replaced.
    impl->printer->setPageSize(PageSizeOf(setup));
    impl->printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  impl->printer->setCopyCount(std::max(1, setup.copies));
  impl->printer->setDocName(ToQt(documentName));
  impl->printer->setCreator(QStringLiteral("tovara"));
  // A failed begin drops impl, and its destructor unlinks the temporary file.
  if (!impl->painter.begin(impl->printer.get())) return nullptr;
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
}

int PrintJob::Resolution() const { return m_impl->printer->resolution(); }
int PrintJob::Copies() const { return m_impl->printer->copyCount(); }
QPainter& PrintJob::Painter() { return m_impl->painter; }
bool PrintJob::NewPage() { return m_impl->printer->newPage(); }

// For a printer, the result is whether the painter ended. A PDF is flushed, made 0644 (mkstemp
// creates it 0600) and renamed over the target; on any failure temporary stays set and ~Impl
// unlinks it.
bool PrintJob::End() {
  // A job that was already ended returns false.
  if (!m_impl->painter.isActive()) return false;
  const bool ended = m_impl->painter.end();
  if (m_impl->temporary.empty()) return ended;
  bool ok = ended;
  if (ok) {
    // The PDF writer closed the file; flush it to the disk before it takes the target's name.
    if (FILE* f = std::fopen(m_impl->temporary.c_str(), "rb+")) {
      // fsync's result decides ok. When fopen fails, ok keeps the painter's result.
      ok = ::fsync(fileno(f)) == 0;
      std::fclose(f);
    }
    ::chmod(m_impl->temporary.c_str(), 0644);
    ok = ok && std::rename(m_impl->temporary.c_str(), m_impl->target.c_str()) == 0;
  }
  // Clearing temporary keeps ~Impl from unlinking. On failure it stays set, so the leftover file
  // goes with the job.
  if (ok) m_impl->temporary.clear();
  return ok;
}

// ---- Dialogs -----------------------------------------------------------------------------------

bool RunPrintDialog(HWND owner, PrintDialogRequest& request) {
  // The hook answers before any thread or screen check, so tests run without a display.
  if (DialogHook()) return DialogHook()(owner, request);
  // Without a screen, or off the GUI thread, the dialog answers as if cancelled.
  if (!IsGuiThread() || !HasScreen()) return false;
  // IsPdfDevice is false for a fake, so a fake's name is looked up as a system printer. When no
  // such printer exists, the toolkit's default printer is shown.
  const bool pdf = IsPdfDevice(request.setup.device);
  QPrinter printer(QPrinter::HighResolution);
  if (!pdf) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(request.setup.device));
    if (!info.isNull()) printer.setPrinterName(info.printerName());
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(SjisToUtf8(request.pdfPath)));
  }
  printer.setPageSize(PageSizeOf(request.setup));
  printer.setPageOrientation(request.setup.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The owner handle is mapped to its Window, which becomes the dialog's parent.
  Window* parent = WindowFromHandle(owner);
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
      request.pageRange = printer.printRange() == QPrinter::PageRange;
      request.fromPage = printer.fromPage();
      request.toPage = printer.toPage();
      request.copies = printer.copyCount();
    }
  }
  if (!accepted) return false;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    request.setup.device = kPdfDeviceName;
    // Names and paths come back from the toolkit in UTF-8 and go back to callers in Shift-JIS.
    request.pdfPath = Utf8ToSjis(printer.outputFileName().toStdString());
  } else {
    request.setup.device = Utf8ToSjis(printer.printerName().toStdString());
  }
  // pageSize() gives the portrait size, which is kept apart from the orientation read just below.
  const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  request.setup.paperWidth = Tenths(size.width());
  request.setup.paperHeight = Tenths(size.height());
  request.setup.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  return true;
}

namespace printer_test {

// Installing or clearing fakes also ends SetPdfOnly.
void SetDevices(std::optional<std::vector<FakePrinter>> devices) {
  FakeDevices() = std::move(devices);
  PdfOnly() = false;
}

// Drops any fake list, so the system path runs, minus its printers.
void SetPdfOnly() {
  FakeDevices().reset();
  PdfOnly() = true;
}

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook) {
  // The old hook is moved out first, so a test can put it back later.
  PrintDialogHook old = std::move(DialogHook());
  DialogHook() = std::move(hook);
  return old;
}

}  // namespace printer_test
}  // namespace platform
