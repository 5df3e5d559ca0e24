// Printers: the contract of printer.h (test devices, the dialog hook, Shift-JIS names, the PDF's
// temporary file and its rename) over the toolkit's print support, which the printers' module
// holds and which is loaded on the first use of a printer (printer_module.h).
#include "platform/print_support/printer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/dynlib.h"
#include "platform/window/gui_app.h"
#include "platform/system/path.h"
#include "platform/print_support/printer_module.h"
#include "platform/print_support/printer_test.h"
#include "platform/text/sjis.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// When set, even to an empty list, the test devices replace every system printer and the PDF
// device entry; unset means the real print system.
std::optional<std::vector<printer_test::FakePrinter>>& FakeDevices() {
  static std::optional<std::vector<printer_test::FakePrinter>> devices;
  return devices;
}

// When true, the print system is never asked for printers, which leaves only the PDF device.
// SetDevices clears it, and SetPdfOnly clears the test devices.
bool& PdfOnly() {
  static bool pdfOnly = false;
  return pdfOnly;
}

// An empty hook lets RunPrintDialog show the real dialog; a set hook answers instead.
printer_test::PrintDialogHook& DialogHook() {
  static printer_test::PrintDialogHook hook;
  return hook;
}

// The pointer points into the vector held by FakeDevices(); replacing the devices invalidates it.
const printer_test::FakePrinter* FindFake(const std::string& device) {
  if (!FakeDevices()) return nullptr;
  for (const printer_test::FakePrinter& p : *FakeDevices()) {
    if (p.name == device) return &p;
  }
  return nullptr;
}

// The toolkit's print support, loaded once on first use and kept; null when the module is missing
// or of another version: then the print system's printers are not there and no job begins.
const printer_module::Functions* Module() {
  // The initialiser runs once; a failed load is kept as null, so later calls never try again.
  static const printer_module::Functions* const functions = []() -> const printer_module::Functions* {
    EnsureGuiApp();
    const auto entry = reinterpret_cast<printer_module::Entry>(
        DynLib::KeptSymbolBesideExecutable(printer_module::kFile, printer_module::kEntry));
    const printer_module::Functions* f = entry ? entry() : nullptr;
    // A module whose version differs from kVersion is treated as missing.
    return f && f->version == printer_module::kVersion ? f : nullptr;
  }();
  return functions;
}

std::vector<std::string> SystemPrinterNames() {
  std::vector<std::string> names;
  if (PdfOnly() || !Module()) return names;
  // The module's names are UTF-8, and each is converted to Shift-JIS for the layer's callers.
  for (const std::string& name : Module()->printerNames()) names.push_back(Utf8ToSjis(name));
  return names;
}

// The folder and the file a PDF is written to must carry the user's write bit (the check holds for
// root too, who would otherwise overwrite anything).
bool Writable(const std::string& hostPath) {
  struct stat st {};
  // A path that cannot be stat'ed counts as not writable.
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) != 0;
}

}  // namespace

// ---- Devices -----------------------------------------------------------------------------------

std::vector<std::string> PrinterDeviceNames() {
  std::vector<std::string> names;
  if (FakeDevices()) {
    for (const printer_test::FakePrinter& p : *FakeDevices()) names.push_back(p.name);
    return names;
  }
  // Without test devices, the PDF device always comes last, so this list is never empty.
  names = SystemPrinterNames();
  names.emplace_back(kPdfDeviceName);
  return names;
}

std::string DefaultPrinterDevice() {
  // With test devices, the first one is the default, or an empty name when the list is empty.
  if (FakeDevices()) return FakeDevices()->empty() ? std::string() : FakeDevices()->front().name;
  if (!PdfOnly() && Module()) {
    const std::string name = Module()->defaultPrinter();
    if (!name.empty()) return Utf8ToSjis(name);
  }
  // PDF-only mode, a missing module or an empty default from the print system all make the PDF
  // device the default.
  return kPdfDeviceName;
}

// A test device that takes the PDF device's name counts as a test device, not as the PDF device.
bool IsPdfDevice(const std::string& device) { return device == kPdfDeviceName && !FindFake(device); }

bool QueryPageMetrics(PrinterSetup& setup, PageMetrics* metrics) {
  // An orientation of 2 is landscape here and in Begin, and it swaps the paper's width and height.
  const bool landscape = setup.orientation == 2;
  PageMetrics m;
  if (const printer_test::FakePrinter* fake = FindFake(setup.device)) {
    // A test printer writes its own paper size into setup, in portrait order.
    setup.paperWidth = fake->paperWidth;
    setup.paperHeight = fake->paperHeight;
    m.paperWidth = landscape ? fake->paperHeight : fake->paperWidth;
    m.paperHeight = landscape ? fake->paperWidth : fake->paperHeight;
    // For example, paper 2100 wide with margin 100 leaves 1900 printable, offset by 100 on each
    // axis.
    m.printableWidth = m.paperWidth - 2 * fake->margin;
    m.printableHeight = m.paperHeight - 2 * fake->margin;
    m.offsetX = m.offsetY = fake->margin;
  } else if (IsPdfDevice(setup.device) && (!FakeDevices() || FindFake(setup.device))) {
    m.paperWidth = landscape ? setup.paperHeight : setup.paperWidth;
    m.paperHeight = landscape ? setup.paperWidth : setup.paperHeight;
    m.printableWidth = m.paperWidth;
    m.printableHeight = m.paperHeight;
  } else {
    if (FakeDevices() || setup.device == kPdfDeviceName || !Module()) return false;
    // The module fits a copy, so setup is left untouched when it fails and takes the fitted values
    // only on success.
    PrinterSetup fitted = setup;
    if (!Module()->pageMetrics(SjisToUtf8(setup.device), fitted, m)) return false;
    setup = fitted;
  }
  // metrics may be null when the caller only wants setup fitted.
  if (metrics) *metrics = m;
  return true;
}

// ---- Jobs --------------------------------------------------------------------------------------

struct PrintJob::Impl {
  // Destroying an Impl destroys any unfinished job and unlinks a PDF that was never renamed, so an
  // abandoned or failed job leaves no temporary file.
  printer_module::Job* job = nullptr;
  std::string temporary;  // host path of the PDF being written, empty for a printer
  std::string target;     // host path it is renamed to
  ~Impl() {
    if (job) Module()->destroy(job);
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }
};

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
PrintJob::~PrintJob() = default;

std::unique_ptr<PrintJob> PrintJob::Begin(const std::string& documentName, const PrinterSetup& setup,
                                          const std::string& pdfPath) {
  // The module is required even for the PDF device and test devices, since it writes the PDF as
  // well.
  if (!IsGuiThread() || !Module()) return nullptr;
  auto impl = std::make_unique<Impl>();
  const printer_test::FakePrinter* fake = FindFake(setup.device);
  const bool pdf = fake || IsPdfDevice(setup.device);
  // With test devices set, a device not among them gets no job.
  if (FakeDevices() && !fake) return nullptr;
  printer_module::JobSpec spec;
  spec.landscape = setup.orientation == 2;
  spec.copies = setup.copies;
  spec.documentName = SjisToUtf8(documentName);
  if (pdf) {
    const std::string path = fake ? fake->outputFile : pdfPath;
    std::string host;
    if (path.empty() || !HostPathFor(path, PathMode::kExact, host)) return nullptr;
    const size_t slash = host.rfind('/');
    // The folder is "." for a bare name and "/" for a file at the root; for example, "/tmp/a.pdf"
    // gives "/tmp".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
    if (!Writable(folder)) return nullptr;
    // An existing target must be writable itself; a missing target needs only a writable folder.
    if (::access(host.c_str(), F_OK) == 0 && !Writable(host)) return nullptr;
    // The temporary file sits in the target's folder so the final rename stays within one file
    // system.
    std::string pattern = folder + "/.tovara_print_XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    ::close(fd);
    impl->temporary = pattern;
    impl->target = host;
    spec.pdfFile = pattern;
    if (fake) {
      spec.paperWidth = fake->paperWidth;
      spec.paperHeight = fake->paperHeight;
      spec.margin = fake->margin;
    } else {
      // The PDF device prints on the full page without margins, while a test device passes its own
      // margin.
      spec.fullPage = true;
      spec.paperWidth = setup.paperWidth;
      spec.paperHeight = setup.paperHeight;
    }
  } else {
    spec.printer = SjisToUtf8(setup.device);
    spec.paperWidth = setup.paperWidth;
    spec.paperHeight = setup.paperHeight;
  }
  impl->job = Module()->begin(spec);
  // On failure impl is destroyed, which unlinks the temporary file just made.
  if (!impl->job) return nullptr;
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
}

// These calls forward to the module; Begin returns a PrintJob only with a loaded module and a
// started job, so both are present.
int PrintJob::Resolution() const { return Module()->resolution(m_impl->job); }
int PrintJob::Copies() const { return Module()->copies(m_impl->job); }
QPainter& PrintJob::Painter() { return Module()->painter(m_impl->job); }
bool PrintJob::NewPage() { return Module()->newPage(m_impl->job); }

bool PrintJob::End() {
  // A job that is not painting fails here and leaves the temporary file for the destructor to
  // remove.
  if (!Module()->painting(m_impl->job)) return false;
  const bool ended = Module()->end(m_impl->job);
  // A printer job has no file to move, so the module's answer is the result.
  if (m_impl->temporary.empty()) return ended;
  bool ok = ended;
  if (ok) {
    // The PDF writer closed the file; flush it to the disk before it takes the target's name.
    if (FILE* f = std::fopen(m_impl->temporary.c_str(), "rb+")) {
      // If the file cannot be reopened, ok stays as ended and the rename is still attempted.
      ok = ::fsync(fileno(f)) == 0;
      std::fclose(f);
    }
    ::chmod(m_impl->temporary.c_str(), 0644);
    ok = ok && std::rename(m_impl->temporary.c_str(), m_impl->target.c_str()) == 0;
  }
  // The name is cleared only after a successful rename, so the destructor keeps the finished PDF
  // and removes a failed one.
  if (ok) m_impl->temporary.clear();
  return ok;
}

// ---- Dialogs -----------------------------------------------------------------------------------

bool RunPrintDialog(HWND owner, PrintDialogRequest& request) {
  // A set hook answers every dialog, even off the GUI thread or without a screen.
  if (DialogHook()) return DialogHook()(owner, request);
  if (!IsGuiThread() || !HasScreen() || !Module()) return false;
  const bool pdf = IsPdfDevice(request.setup.device);
  PrintDialogRequest shown = request;
  // The module sees UTF-8. The answer is converted back to Shift-JIS before it replaces the
  // request, which stays unchanged when the dialog is cancelled or fails.
  shown.setup.device = SjisToUtf8(request.setup.device);
  shown.pdfPath = SjisToUtf8(request.pdfPath);
  if (!Module()->runDialog(WindowFromHandle(owner), pdf, shown)) return false;
  shown.setup.device = Utf8ToSjis(shown.setup.device);
  shown.pdfPath = Utf8ToSjis(shown.pdfPath);
  request = std::move(shown);
  return true;
}

namespace printer_test {

// Setting devices, or nullopt to return to the system printers, also leaves PDF-only mode.
void SetDevices(std::optional<std::vector<FakePrinter>> devices) {
  FakeDevices() = std::move(devices);
  PdfOnly() = false;
}

void SetPdfOnly() {
  FakeDevices().reset();
  PdfOnly() = true;
}

// Returns the previous hook so a test can put it back.
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook) {
  PrintDialogHook old = std::move(DialogHook());
  DialogHook() = std::move(hook);
  return old;
}

}  // namespace printer_test
}  // namespace platform
