// A program beside which the printers' module does not lie: the print system's printers are not
// there, the PDF device is offered and measured as ever, but no job begins and no file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/window/gui_app.h"
#include "platform/system/path.h"
#include "platform/print_support/printer.h"
#include "scoped_temp_dir.h"

namespace {

TEST(PrinterModuleMissing, ThePdfDeviceIsOfferedButNoJobBegins) {
  platform::EnsureGuiApp();
  std::string exe;
  ASSERT_TRUE(platform::ExactModuleFileName(exe));
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(exe).parent_path() / "vrel_printer.so"));

  EXPECT_EQ(platform::PrinterDeviceNames(), std::vector<std::string>{platform::kPdfDeviceName});
  EXPECT_EQ(platform::DefaultPrinterDevice(), platform::kPdfDeviceName);
  platform::PrinterSetup setup;
  setup.device = platform::kPdfDeviceName;
  platform::PageMetrics metrics;
  ASSERT_TRUE(platform::QueryPageMetrics(setup, &metrics));
  EXPECT_EQ(metrics.printableWidth, 2100);

  ScopedTempDir dir;
  EXPECT_EQ(platform::PrintJob::Begin("doc", setup, dir.File("out.pdf")), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
