// The printer: paper sizes and names by code, the default print settings, and the devices through
// the platform's device-list seam (none at all, the PDF device alone, a printer that has A4 only).
#include "editor/shell/print/printer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/print/paper_table.h"
#include "platform/window/gui_app.h"
#include "platform/print_support/printer_test.h"
#include "platform/text/sjis_literal.h"

namespace {

// Each test starts and ends with a reset of the shared printer object returned by g_Printer(),
// because it keeps state between calls (the copies chosen in one print dialog are still there when
// a job starts). TearDown also passes std::nullopt to SetDevices, which removes whatever fake
// device list a test installed.
class PrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    g_Printer().Reset();
  }
  void TearDown() override {
    platform::printer_test::SetDevices(std::nullopt);
    g_Printer().Reset();
  }
};

// Builds a device block that sets only the fields the paper-size code reads: the dmFields bit
// mask, the paper code, the orientation (1 by default, 2 for landscape in the cases below), and an
// explicit length and width. Judging from A4 as 2100 x 2970, lengths are in tenths of a
// millimetre.
PrintDeviceBlock Block(int32_t fields, int16_t paper, int16_t orientation = 1, int16_t length = 0, int16_t width = 0) {
  PrintDeviceBlock b{};
  b.dmFields = fields;
  b.dmPaperSize = paper;
  b.dmOrientation = orientation;
  b.dmPaperLength = length;
  b.dmPaperWidth = width;
  return b;
}

TEST_F(PrinterTest, PaperSizeFollowsTheBlocksBits) {
  // Each case holds the block, the width and height passed in, the expected result and outputs,
  // and the block's length and width after the call. For example, A4 landscape (code 9,
  // orientation 2) gives 2970 x 2100, yet the block stores length 2970 and width 2100.
  struct Case {
    const char* name;
    PrintDeviceBlock block;
    int inWidth, inHeight;
    bool ok;
    int width, height;
    int16_t length, blockWidth;  // the block's fields afterwards
  } cases[] = {
      {"A4 landscape", Block(kDmPaperSize | kDmOrientation, 9, 2), 0, 0, true, 2970, 2100, 2970, 2100},
      {"code 42 fails", Block(kDmPaperSize, 42), 11, 22, false, 11, 22, 0, 0},
      {"code 18, note", Block(kDmPaperSize, 18), 0, 0, true, 2159, 2794, 2794, 2159},
      {"a length bit with 0 takes the table's", Block(kDmPaperSize | kDmPaperLength, 13), 0, 0, true, 1820, 2570, 2570, 1820},
      {"length and width of the block win", Block(kDmPaperSize | kDmPaperLength | kDmPaperWidth, 9, 1, 1000, 500), 0, 0,
       true, 500, 1000, 1000, 500},
      {"without the size bit the values given stay", Block(0, 9), 1234, 2345, true, 1234, 2345, 2345, 1234},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    int width = c.inWidth, height = c.inHeight;
    // Both outputs start as the case's inputs. The failing code-42 case therefore shows they stay
    // 11 and 22, and the case without kDmPaperSize shows that 1234 x 2345 passes through
    // unchanged.
    EXPECT_EQ(CPrinter::GetPaperSize(&width, &height, &c.block), c.ok);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // The block is checked only after a successful call. Every such call writes dmPaperLength and
    // dmPaperWidth and sets both of their bits, even if the block carried neither bit or only one.
    // The case without the size bit writes the given 2345 and 1234.
    if (c.ok) {
      EXPECT_EQ(c.block.dmPaperLength, c.length);
      EXPECT_EQ(c.block.dmPaperWidth, c.blockWidth);
      EXPECT_EQ(c.block.dmFields & (kDmPaperLength | kDmPaperWidth), kDmPaperLength | kDmPaperWidth);
    }
  }
}

TEST_F(PrinterTest, PaperNamesAndTheDialogsOrder) {
  char name[64];
  // GetPaperName writes into a buffer of the given size. Code 42 (not in the table) and code 0
  // both give the same fallback name.
  CPrinter::GetPaperName(9, name, sizeof name);
  EXPECT_STREQ(name, "A4 (210x297 mm)");
  CPrinter::GetPaperName(42, name, sizeof name);
  EXPECT_STREQ(name, "不明"_sj);
  CPrinter::GetPaperName(0, name, sizeof name);
  EXPECT_STREQ(name, "不明"_sj);

  // The codes in PaperTable's order, which is the dialog's order. The first 17 entries, from A4
  // (9) to code 36, are the millimetre sizes; the inch sizes follow, starting with code 1.
  const int order[] = {9, 8, 10, 11, 12, 13, 15, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 1, 5, 24, 25,
                       26, 2, 3, 4, 6, 7, 14, 16, 17, 18, 19, 20, 21, 22, 23, 37, 38, 39, 40, 41};
  // Asserted rather than expected, so that the indexed loop below cannot run past either array.
  ASSERT_EQ(PaperTable().size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(PaperTable()[i].code, order[i]) << i;
  // The dialog names, in table order. Some have no blank before their parenthesis (for example "A4
  // small(…"); they are compared exactly as listed.
  const char* const names[] = {"A4 (210 x 297 mm)",
                               "A3 (297 x 420 mm)",
                               "A4 small(210 x 297 mm)",
                               "A5 (148 x 210 mm)",
                               "B4 (250 x 354 mm)",
                               "B5 (182 x 257 mm)",
                               "Quarto(215 x 275 mm)",
                               "DL Envelope(110 x 220 mm)",
                               "C5 Envelope(162 x 229 mm)",
                               "C3 Envelope(324 x 458 mm)",
                               "C4 Envelope(229 x 324 mm)",
                               "C6 Envelope(114 x 162 mm)",
                               "C65 Envelope(114 x 229 mm)",
                               "B4 Envelope(250 x 353 mm)",
                               "B5 Envelope(176 x 250 mm)",
                               "B6 Envelope(176 x 125 mm)",
                               "Italy Envelope(110 x 230 mm)",
                               "Letter; 8 1/2x11 inch",
                               "Legal; 8 1/2x14 inch",
                               "C sheet; 17x22 inch",
                               "D sheet; 22x34 inch",
                               "E sheet; 34x44 inch",
                               "Letter Small; 8 1/2x11 inch",
                               "Tabloid; 11x17 inch",
                               "Ledger; 17x11 inch",
                               "Statement; 5 1/2x8 1/2 inch",
                               "Executive; 7 1/4x10 1/2 inch",
                               "Folio; 8 1/2x13 inch",
                               "10x14 inch sheet",
                               "11x17 inch sheet",
                               "Note;  8 1/2x11 inch",
                               "#9 Envelope; 3 7/8x8 7/8 inch",
                               "#10 Envelope; 4 1/8x9 1/2 inch",
                               "#11 Envelope; 4 1/2x10 3/8 inch",
                               "#12 Envelope; 4 3/4x11 inch",
                               "#14 Envelope; 5x11 1/2 inch",
                               "Monarch Envelope; 3 7/8x7 1/2 inch",
                               "6 3/4 Envelope; 3 5/8x6 1/2 inch",
                               "US Std Fanfold; 14 7/8x11 inch",
                               "German Std Fanfold; 8 1/2x12 inch",
                               "German Legal Fanfold; 8 1/2x13 inch"};
  ASSERT_EQ(std::size(names), std::size(order));
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_STREQ(PaperTable()[i].dialogName, names[i]);
    // The bar's name: the metric papers without the blanks around their "x", the others as listed.
    std::string preview = names[i];
    // For the first 17 entries, "A4 (210 x 297 mm)" becomes "A4 (210x297 mm)". That is exactly
    // what GetPaperName(9) returned above, so GetPaperName gives the preview name, not the dialog
    // name.
    if (i < 17) preview.replace(preview.find(" x "), 3, "x");
    EXPECT_EQ(PaperTable()[i].previewName, preview);
    CPrinter::GetPaperName(order[i], name, sizeof name);
    EXPECT_EQ(std::string(name), preview);
  }
  // Our own codes, not the toolkit's: 12 is B4 of 250 x 354 mm.
  ASSERT_NE(FindPaper(12), nullptr);
  // The table stores sizes in tenths of a millimetre: 250 mm is 2500 and 354 mm is 3540.
  EXPECT_EQ(FindPaper(12)->width, 2500);
  EXPECT_EQ(FindPaper(12)->height, 3540);
}

TEST_F(PrinterTest, TheEightDefaultSettings) {
  auto record = std::make_unique<SharedSettings>();
  // Filling the record with 0x5A bytes first shows which fields the defaults write and which they
  // leave alone. An unwritten int reads 0x5A5A5A5A and an unwritten char reads 0x5A.
  std::memset(static_cast<void*>(record.get()), 0x5A, sizeof(SharedSettings));
  CShareData::SetDefaultPrintSettings(*record);
  for (int i = 0; i < kPrintSettingSlots; ++i) {
    SCOPED_TRACE(i);
    const PrintSettings& p = record->PrintSettingList[i];
    char name[40];
    // Each slot's name ends in its 1-based number, so slot 0 carries 1.
    std::snprintf(name, sizeof name, "印刷設定 %d"_sj, i + 1);
    EXPECT_STREQ(p.szSName, name);
    EXPECT_STREQ(p.szFF, "ＭＳ 明朝"_sj);
    EXPECT_STREQ(p.szFFZ, "ＭＳ 明朝"_sj);
    EXPECT_EQ(p.nFontWidth, 12);
    EXPECT_EQ(p.nFontHeight, 24);
    EXPECT_EQ(p.nColumns, 1);
    EXPECT_EQ(p.nColumnGap, 70);
    EXPECT_EQ(p.nLineSpacing, 30);
    EXPECT_EQ(p.nMarginTop, 100);
    EXPECT_EQ(p.nMarginBottom, 200);
    EXPECT_EQ(p.nMarginLeft, 200);
    EXPECT_EQ(p.nMarginRight, 100);
    EXPECT_EQ(p.nOrientation, 1);
    EXPECT_EQ(p.nPaperSize, 9);
    EXPECT_EQ(p.bWrapWords, 1);
    // Summing the four flags checks that all of them are zero in one comparison.
    EXPECT_EQ(p.bKinsokuHead + p.bKinsokuTail + p.bKinsokuRet + p.bLineNumbers, 0);
    EXPECT_EQ(p.nHeaderOpt[0], 1);
    EXPECT_EQ(p.nHeaderOpt[1] + p.nHeaderOpt[2], 0);
    // Of the three header texts only the first is set ("$f"); of the three footer texts only the
    // second is set ("- $p -"). The header and footer option arrays start with 1.
    EXPECT_STREQ(p.szHF[0], "$f");
    EXPECT_STREQ(p.szHF[1], "");
    EXPECT_STREQ(p.szHF[2], "");
    EXPECT_EQ(p.nFooterOpt[0], 1);
    EXPECT_STREQ(p.szFTF[0], "");
    EXPECT_STREQ(p.szFTF[1], "- $p -");
    EXPECT_STREQ(p.szFTF[2], "");
    // A field the defaults do not name keeps what the record held (zero in a new record), in
    // setting 1 and in its seven copies.
    EXPECT_EQ(p.bKinsokuKuto, 0x5A5A5A5A);
    EXPECT_EQ(p.DeviceBlock.nDevIndex, 0x5A5A5A5A);
    EXPECT_EQ(p.DeviceBlock.dmFields, 0x5A5A5A5A);
    EXPECT_EQ(p.DeviceBlock.szDeviceName[0], 0x5A);
  }
  // In a record that was not filled with 0x5A first, the same unwritten fields read 0 and the
  // device name is empty. This shows the defaults copy nothing into them.
  auto fresh = std::make_unique<SharedSettings>();
  CShareData::SetDefaultPrintSettings(*fresh);
  EXPECT_EQ(fresh->PrintSettingList[7].bKinsokuKuto, 0);
  EXPECT_EQ(fresh->PrintSettingList[7].DeviceBlock.nDevIndex, 0);
  EXPECT_STREQ(fresh->PrintSettingList[7].DeviceBlock.szDeviceName, "");
}

TEST_F(PrinterTest, WithoutAnyDeviceTheFlagIsSetAndThePrintDialogFails) {
  // An empty vector is a fake list with no devices. This differs from std::nullopt, which TearDown
  // uses to remove the fake list.
  platform::printer_test::SetDevices(std::vector<platform::printer_test::FakePrinter>{});
  bool asked = false;
  // The hook records whether a dialog was shown, and returning true would accept it. So if
  // PrintDialog fails while asked is still false, it gave up before showing anything. The previous
  // hook is kept so it can be restored at the end.
  const auto previous = platform::printer_test::SetPrintDialogHook([&](HWND, platform::PrintDialogRequest&) {
    asked = true;
    return true;
  });
  PrintDeviceBlock block{};
  // With no device, both GetDefaultPrinter and PrintDialog fail and set nDevIndex in their block
  // to 1.
  EXPECT_FALSE(g_Printer().GetDefaultPrinter(&block));
  EXPECT_EQ(block.nDevIndex, 1);
  PrintDeviceBlock other{};
  PrintDialogArgs args;
  EXPECT_FALSE(g_Printer().PrintDialog(&args, &other));
  EXPECT_EQ(other.nDevIndex, 1);
  EXPECT_FALSE(asked);
  platform::printer_test::SetPrintDialogHook(previous);
}

TEST_F(PrinterTest, ThePdfDeviceTakesTheTablesPaperWithNoOffsets) {
  platform::printer_test::SetPdfOnly();
  PrintDeviceBlock block{};
  // nDevIndex starts at 1, so the 0 read afterwards proves the call wrote it.
  block.nDevIndex = 1;
  ASSERT_TRUE(g_Printer().GetDefaultPrinter(&block));
  EXPECT_EQ(block.nDevIndex, 0);
  EXPECT_STREQ(block.szDeviceName, platform::kPdfDeviceName);
  for (const int code : {9, 13, 12, 18, 35}) {
    SCOPED_TRACE(code);
    for (const int16_t orientation : {int16_t{1}, int16_t{2}}) {
      block.dmPaperSize = static_cast<int16_t>(code);
      block.dmOrientation = orientation;
      // Sets the size and orientation bits and clears the length and width bits. The metrics then
      // come from the code through the table, not from a length or width left in the block by the
      // previous round.
      block.dmFields = (block.dmFields | kDmPaperSize | kDmOrientation) & ~(kDmPaperLength | kDmPaperWidth);
      // The offsets start at -1, so reading 0 afterwards shows they were written.
      int paperW = 0, paperH = 0, printW = 0, printH = 0, offX = -1, offY = -1;
      char error[kPrinterErrorSize] = {};
      ASSERT_TRUE(g_Printer().GetPaperMetrics(&block, &paperW, &paperH, &printW, &printH, &offX, &offY, error));
      const PaperInfo* paper = FindPaper(code);
      // Landscape (2) swaps the table's width and height: A4's 2100 x 2970 becomes 2970 x 2100.
      // For the PDF device the printable area equals the paper, both offsets are 0, and the
      // requested code stays in the block.
      const int w = orientation == 2 ? paper->height : paper->width;
      const int h = orientation == 2 ? paper->width : paper->height;
      EXPECT_EQ(paperW, w);
      EXPECT_EQ(paperH, h);
      EXPECT_EQ(printW, w);
      EXPECT_EQ(printH, h);
      EXPECT_EQ(offX, 0);
      EXPECT_EQ(offY, 0);
      EXPECT_EQ(block.dmPaperSize, code);
    }
  }
}

TEST_F(PrinterTest, APrinterWithA4OnlyAskedForB5PutsA4In) {
  // The fake printer's one paper is 2100 x 2970. Its 50 comes back as both offsets and is taken
  // off each side: 2100 − 2·50 = 2000 and 2970 − 2·50 = 2870.
  platform::printer_test::SetDevices(std::vector<platform::printer_test::FakePrinter>{{"テストプリンタ"_sj, 2100, 2970, 50, ""}});
  PrintDeviceBlock block{};
  ASSERT_TRUE(g_Printer().GetDefaultPrinter(&block));
  EXPECT_STREQ(block.szDeviceName, "テストプリンタ"_sj);
  block.dmPaperSize = 13;
  block.dmOrientation = 1;
  block.dmFields = (block.dmFields | kDmPaperSize | kDmOrientation) & ~(kDmPaperLength | kDmPaperWidth);
  int paperW = 0, paperH = 0, printW = 0, printH = 0, offX = 0, offY = 0;
  char error[kPrinterErrorSize] = {};
  ASSERT_TRUE(g_Printer().GetPaperMetrics(&block, &paperW, &paperH, &printW, &printH, &offX, &offY, error));
  // B5 (code 13) was asked for. Because the device offers only A4, GetPaperMetrics writes A4's
  // code 9 into the block and measures A4.
  EXPECT_EQ(block.dmPaperSize, 9);
  EXPECT_EQ(paperW, 2100);
  EXPECT_EQ(paperH, 2970);
  EXPECT_EQ(printW, 2000);
  EXPECT_EQ(printH, 2870);
  EXPECT_EQ(offX, 50);
  EXPECT_EQ(offY, 50);
}

// A printer whose only paper (A6 here) is not in the table: the page measures that paper, never
// the A4 that was asked for.
TEST_F(PrinterTest, APaperOutsideTheTableIsMeasuredAsTheDeviceGivesIt) {
  // The only paper is 1050 x 1480 with a margin of 50, and it matches no table entry.
  platform::printer_test::SetDevices(std::vector<platform::printer_test::FakePrinter>{{"A6", 1050, 1480, 50, ""}});
  PrintDeviceBlock block{};
  ASSERT_TRUE(g_Printer().GetDefaultPrinter(&block));
  block.dmPaperSize = 9;
  block.dmOrientation = 2;
  block.dmFields = (block.dmFields | kDmPaperSize | kDmOrientation) & ~(kDmPaperLength | kDmPaperWidth);
  int paperW = 0, paperH = 0, printW = 0, printH = 0, offX = 0, offY = 0;
  char error[kPrinterErrorSize] = {};
  ASSERT_TRUE(g_Printer().GetPaperMetrics(&block, &paperW, &paperH, &printW, &printH, &offX, &offY, error));
  // Because no table code fits, the block gets code 256 and the device's own width 1050 and length
  // 1480. Landscape then gives a page of 1480 x 1050 and a printable area of 1480 − 100 = 1380 by
  // 1050 − 100 = 950.
  EXPECT_EQ(block.dmPaperSize, 256);
  EXPECT_EQ(block.dmPaperWidth, 1050);
  EXPECT_EQ(block.dmPaperLength, 1480);
  EXPECT_EQ(paperW, 1480);
  EXPECT_EQ(paperH, 1050);
  EXPECT_EQ(printW, 1380);
  EXPECT_EQ(printH, 950);
  EXPECT_EQ(offX, 50);
  EXPECT_EQ(offY, 50);
}

// The copies chosen in the print dialog are what the job then begun makes; the printer setup
// dialog leaves them.
TEST_F(PrinterTest, TheCopiesOfThePrintDialogReachTheJob) {
  platform::printer_test::SetPdfOnly();
  // A scratch folder named by the process id under the temporary directory; it is removed at the
  // end.
  const auto folder = std::filesystem::temp_directory_path() / ("copies-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  int answer = 3;
  // The hook answers every dialog with the current value of answer, which it captures by
  // reference. Setting answer to 5 later changes what the next dialog returns.
  const auto previous = platform::printer_test::SetPrintDialogHook([&](HWND, platform::PrintDialogRequest& request) {
    request.copies = answer;
    return true;
  });
  PrintDeviceBlock block{};
  PrintDialogArgs args;
  // A print dialog with these flags returns its copies in args.nCopies.
  args.Flags = PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
  ASSERT_TRUE(g_Printer().PrintDialog(&args, &block));
  EXPECT_EQ(args.nCopies, 3);
  // The setup dialog also answers 5 copies, yet the job below makes 3. So the setup dialog does
  // not replace the copies chosen in the print dialog.
  answer = 5;
  PrintDialogArgs setup;
  setup.Flags = PD_PRINTSETUP | PD_NONETWORKBUTTON;
  ASSERT_TRUE(g_Printer().PrintDialog(&setup, &block));
  char error[kPrinterErrorSize] = {};
  std::unique_ptr<platform::PrintJob> job = g_Printer().StartPrintJob("doc", &block, (folder / "c.pdf").string(), error);
  ASSERT_NE(job, nullptr) << error;
  EXPECT_EQ(job->Copies(), 3);
  // The job is moved into EndPrintJob, which ends it and returns whether that succeeded.
  EXPECT_TRUE(CPrinter::EndPrintJob(std::move(job)));
  platform::printer_test::SetPrintDialogHook(previous);
  std::filesystem::remove_all(folder);
}

TEST_F(PrinterTest, AGoneDeviceAndAJobThatCannotStartSaySo) {
  platform::printer_test::SetPdfOnly();
  PrintDeviceBlock block{};
  ASSERT_TRUE(g_Printer().GetDefaultPrinter(&block));
  // A copy of a working block that differs only in its device name.
  PrintDeviceBlock gone = block;
  std::snprintf(gone.szDeviceName, sizeof gone.szDeviceName, "%s", "NoSuchPrinter");
  char error[kPrinterErrorSize] = {};
  // For an unknown device name, MergeDeviceSetup fails and writes a message naming that device
  // into error.
  EXPECT_FALSE(g_Printer().MergeDeviceSetup(&gone, error, nullptr));
  EXPECT_STREQ(error, "OpenPrinter()に失敗。\nプリンタデバイス名=[NoSuchPrinter]"_sj);
  // A PDF into a folder that does not exist cannot begin.
  EXPECT_EQ(g_Printer().StartPrintJob("doc", &block, "/nonexistent-folder/x.pdf", error), nullptr);
  // StartPrintJob reuses the same error buffer, and its message names the PDF device.
  EXPECT_STREQ(error, "StartDoc()に失敗。\nプリンタデバイス名=[PDF]"_sj);
}

}  // namespace
