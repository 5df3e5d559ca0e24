// The printers facility: the PDF device always offered, its job written beside the target and
// renamed at the end, and the folders and files without write bits that refuse a job.
#include "platform/print_support/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPainter>
#include <filesystem>
#include <fstream>

#include "platform/window/gui_app.h"
#include "platform/print_support/printer_test.h"

namespace {

// Each test starts with only the PDF device offered. Its folder is named after the process id, so
// runs in other processes get folders of their own.
class PrinterFacilityTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    platform::printer_test::SetPdfOnly();
    folder = std::filesystem::temp_directory_path() / ("printer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // Puts back the device list. The owner's bits are restored on the folder so remove_all can
    // delete it. The error_code keeps a failed removal from throwing during teardown.
    platform::printer_test::SetDevices(std::nullopt);
    std::error_code error;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(folder, error);
  }
  // Counts the folder's direct entries. This is how the tests see whether a job's file sits beside
  // its target.
  size_t Entries() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
  }
  std::filesystem::path folder;
};

TEST_F(PrinterFacilityTest, ThePdfDeviceIsAlwaysThereAndTheDefault) {
  const std::vector<std::string> devices = platform::PrinterDeviceNames();
  ASSERT_EQ(devices, std::vector<std::string>{platform::kPdfDeviceName});
  EXPECT_EQ(platform::DefaultPrinterDevice(), platform::kPdfDeviceName);
  // An empty fake list removes the PDF device too. There is then no default device, and page
  // metrics for the PDF device are refused.
  platform::printer_test::SetDevices(std::vector<platform::printer_test::FakePrinter>{});
  EXPECT_TRUE(platform::PrinterDeviceNames().empty());
  EXPECT_EQ(platform::DefaultPrinterDevice(), "");
  platform::PrinterSetup setup{platform::kPdfDeviceName, 2100, 2970, 1};
  EXPECT_FALSE(platform::QueryPageMetrics(setup, nullptr));
}

TEST_F(PrinterFacilityTest, AJobWritesBesideTheTargetAndRenamesAtTheEnd) {
  const std::string target = (folder / "doc.pdf").string();
  std::ofstream(target) << "old";
  // With this setup the metrics come back with the two sizes exchanged: 1820 and 2570 go in, and
  // 2570 wide by 1820 high come out.
  platform::PrinterSetup setup{platform::kPdfDeviceName, 1820, 2570, 2};
  platform::PageMetrics metrics;
  ASSERT_TRUE(platform::QueryPageMetrics(setup, &metrics));
  EXPECT_EQ(metrics.paperWidth, 2570);
  EXPECT_EQ(metrics.paperHeight, 1820);
  EXPECT_EQ(metrics.offsetX, 0);
  std::unique_ptr<platform::PrintJob> job = platform::PrintJob::Begin("doc", setup, target);
  ASSERT_NE(job, nullptr);
  job->Painter().drawText(100, 100, "x");
  // While the job runs there are two entries: the old target, still holding "old", and the job's
  // own file.
  EXPECT_EQ(Entries(), 2u);  // the old target stays whole until the end
  // End puts the job's file in the target's place, leaving one entry that starts with the PDF
  // signature.
  ASSERT_TRUE(job->End());
  EXPECT_EQ(Entries(), 1u);
  std::ifstream in(target, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
}

TEST_F(PrinterFacilityTest, AJobMakesTheSetupsCopies) {
  platform::PrinterSetup setup{platform::kPdfDeviceName, 2100, 2970, 1};
  setup.copies = 3;
  std::unique_ptr<platform::PrintJob> job = platform::PrintJob::Begin("doc", setup, (folder / "c.pdf").string());
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->Copies(), 3);
  EXPECT_TRUE(job->End());
}

TEST_F(PrinterFacilityTest, NoWriteBitsNoJob) {
  platform::PrinterSetup setup{platform::kPdfDeviceName, 2100, 2970, 1};
  const std::filesystem::path locked = folder / "locked";
  std::filesystem::create_directories(locked);
  ::chmod(locked.c_str(), 0555);
  EXPECT_EQ(platform::PrintJob::Begin("doc", setup, (locked / "a.pdf").string()), nullptr);
  ::chmod(locked.c_str(), 0755);
  EXPECT_TRUE(std::filesystem::is_empty(locked));
  const std::string readOnly = (folder / "ro.pdf").string();
  std::ofstream(readOnly) << "keep";
  ::chmod(readOnly.c_str(), 0444);
  EXPECT_EQ(platform::PrintJob::Begin("doc", setup, readOnly), nullptr);
  EXPECT_EQ(Entries(), 2u);
  // An empty target path gives no job either.
  EXPECT_EQ(platform::PrintJob::Begin("doc", setup, ""), nullptr);
}

}  // namespace
