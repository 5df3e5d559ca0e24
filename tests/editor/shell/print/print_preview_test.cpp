// The print preview in an edit window (offscreen) with the PDF device: the page painted at zoom
// 100 checked by pixels computed from the layout's formulas, zoom limits with the bar's buttons,
// pages 2-3 printed through the print hook into a PDF read back with the poppler tools, a cancel,
// a folder without write bits, a close request during the job, and the layouts without pages.
#include "editor/shell/print/print_preview_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "editor/shell/print/printer.h"
#include "editor/shell/print/print_setting_dialog.h"
#include "editor/shell/window/edit_wnd_fixture.h"
#include "platform/dialog/dialog_test.h"
#include "platform/print_support/printer_test.h"
#include "platform/window/scroll_bar.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window_dc.h"

namespace {

constexpr int kLines = 400;  // five pages of 82 lines

// Line n of the document: kanji, kana, ASCII and a tab, of varying length.
std::string LineText(int n) {
  std::string line = "第"_sj + std::to_string(n) + "行abc"_sj;
  for (int i = 0; i < n % 7; ++i) line += "かなXY"_sj;
  if (n % 3 == 0) line += "\tTab";
  if (n % 5 == 0) line += "  END";
  return line;
}

std::string DocumentBytes() {
  std::string text;
  for (int n = 0; n < kLines; ++n) text += LineText(n) + "\r\n";
  return text;
}

// The cells of a text from its first cell on: those a character covers (not blanks, tabs).
std::vector<int> InkedCells(std::string_view text, int tabWidth) {
  std::vector<int> cells;
  int k = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (platform::IsSjisLead(c) && i + 1 < text.size()) {
      cells.push_back(k);
      cells.push_back(k + 1);
      k += 2;
      i += 2;
    } else if (c == '\t') {
      k = (k / tabWidth + 1) * tabWidth;
      ++i;
    } else {
      if (c > 0x20) cells.push_back(k);
      ++k;
      ++i;
    }
  }
  return cells;
}

// A rendered page: grey levels by device pixel.
struct Page {
  int width = 0, height = 0;
  std::vector<uint8_t> gray;
  int At(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 255 : gray[size_t(y) * width + x]; }
};

Page FromBitmap(const platform::Bitmap& b) {
  Page p{b.Width(), b.Height(), {}};
  p.gray.resize(size_t(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = b.Row(y);
    for (int x = 0; x < p.width; ++x) p.gray[size_t(y) * p.width + x] = std::min({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
  }
  return p;
}

// Reads a binary PGM (P5) that pdftoppm -gray wrote.
Page FromPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Page p;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();
  p.gray.resize(size_t(p.width) * p.height);
  in.read(reinterpret_cast<char*>(p.gray.data()), static_cast<std::streamsize>(p.gray.size()));
  return p;
}

constexpr int kInk = 200;  // darker than this is ink

struct CellBox {
  int left, top, right, bottom;  // pixels, right and bottom exclusive
};

// The expected text rows of a page: line top (0.1 mm), first cell's x (0.1 mm) and the text.
struct TextRow {
  int x;
  int lineTop;
  std::string text;
};

// Checks that each cell of each row is inked exactly when a character covers it, and that no ink
// lies on the paper outside the rows' inked cells. Returns the mismatches found.
void Dump(const Page& page, const char* path) {
  if (!std::getenv("PRINT_TEST_DUMP")) return;
  QImage image(page.gray.data(), page.width, page.height, page.width, QImage::Format_Grayscale8);
  image.save(path);
}

int CompareInk(const Page& page, const PageMapping& map, const PrintLayout& layout, const std::vector<TextRow>& rows,
               int tabWidth, bool checkOutside) {
  const int fw = layout.setting.nFontWidth;
  int mismatches = 0;
  // The margin frame's grey lines (the preview draws them; the footer's row crosses the bottom one).
  const int fl = map.X(layout.FrameLeft()), ft = map.Y(layout.FrameTop());
  const int fr = map.X(layout.FrameRight()) - 1, fb = map.Y(layout.FrameBottom()) - 1;
  const auto onFrame = [&](int x, int y) {
    return page.At(x, y) == 127 &&
           (((x == fl || x == fr) && y >= ft && y <= fb) || ((y == ft || y == fb) && x >= fl && x <= fr));
  };
  std::vector<uint8_t> covered(page.gray.size(), 0);
  for (const TextRow& row : rows) {
    const std::vector<int> inked = InkedCells(row.text, tabWidth);
    const std::set<int> ink(inked.begin(), inked.end());
    const int cellsInRow = inked.empty() ? 0 : inked.back() + 1;
    for (int k = 0; k < cellsInRow; ++k) {
      const CellBox box{map.X(row.x + k * fw), map.Y(row.lineTop), map.X(row.x + (k + 1) * fw),
                        map.Y(row.lineTop - layout.LineHeight())};
      if (ink.count(k)) {
        for (int y = box.top - 1; y <= box.bottom; ++y) {
          for (int x = box.left - 1; x <= box.right; ++x) {
            if (x >= 0 && y >= 0 && x < page.width && y < page.height) covered[size_t(y) * page.width + x] = 1;
          }
        }
      }
      // Only what the picture shows whole is checked.
      if (box.left < 0 || box.top < 0 || box.right > page.width || box.bottom > page.height) continue;
      bool any = false, inside = false;
      for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
          if (page.At(x, y) >= kInk || onFrame(x, y)) continue;
          any = true;
          if (x > box.left && x < box.right - 1 && y > box.top && y < box.bottom - 1) inside = true;
        }
      }
      if (ink.count(k)) {
        if (!any) {
          ++mismatches;
          ADD_FAILURE() << "no ink in cell " << k << " of the row at " << row.lineTop;
        }
      } else if (inside) {
        ++mismatches;
        ADD_FAILURE() << "ink in the blank cell " << k << " of the row at " << row.lineTop;
      }
    }
  }
  if (checkOutside) {
    const int pl = map.X(0), pt = map.Y(0), pr = map.X(layout.paperWidth + 1) - 1, pb = map.Y(-(layout.paperHeight + 1)) - 1;
    int stray = 0;
    for (int y = std::max(0, pt + 1); y < std::min(page.height, pb); ++y) {
      for (int x = std::max(0, pl + 1); x < std::min(page.width, pr); ++x) {
        if (covered[size_t(y) * page.width + x] || page.At(x, y) >= kInk) continue;
        if (onFrame(x, y)) continue;
        ++stray;
      }
    }
    EXPECT_EQ(stray, 0) << "ink outside the cells that hold characters";
    mismatches += stray;
  }
  return mismatches;
}

// The rows of text whose cells the picture shows whole.
int CountRows(const Page& page, const PageMapping& map, const PrintLayout& layout) {
  int rows = 0;
  for (int i = 0; i < layout.linesPerColumn; ++i) {
    if (map.Y(layout.LineTop(i)) >= 0 && map.Y(layout.LineTop(i) - layout.LineHeight()) <= page.height) ++rows;
  }
  return rows;
}

class PrintPreviewTest : public EditWndFixture {
 protected:
  PrintPreviewTest() : EditWndFixture("CPrintPreview-test") {}

  void SetUp() override {
    EditWndFixture::SetUp();
    g_Printer().Reset();
    platform::printer_test::SetPdfOnly();
    previousHook = platform::printer_test::SetPrintDialogHook([this](HWND, platform::PrintDialogRequest& request) {
      ++printDialogs;
      if (!answerPrint) return false;
      request.pageRange = fromPage > 0;
      request.fromPage = fromPage;
      request.toPage = toPage;
      request.pdfPath = pdfPath;
      return true;
    });
    previousObserver = SetPrintPageObserver([this](HWND cancel) {
      const auto state = platform::dialog_test::Query(cancel, 1332);
      positions.push_back(state ? state->text : "");
      if (onPage) onPage(cancel);
    });
    // The line numbers read "n:" (the terminator as separator), whatever type the file takes.
    for (TypeSettings& type : record->TypeList) {
      type.nLineNumberSeparator = 2;
      type.cLineTermChar = ':';
    }
    pdfPath = (folder / "out.pdf").string();
  }
  void TearDown() override {
    SetPrintPageObserver(previousObserver);
    platform::printer_test::SetPrintDialogHook(previousHook);
    EditWndFixture::TearDown();
    platform::printer_test::SetDevices(std::nullopt);
    g_Printer().Reset();
  }

  CPrintPreviewView* Open(const std::string& bytes = DocumentBytes()) {
    window = Make(File("five.txt", bytes).c_str());
    if (!window) return nullptr;
    window->TogglePrintPreview();
    Pump();
    return dynamic_cast<CPrintPreviewView*>(window->PrintPreview());
  }
  void Paint() {
    platform::InvalidateRect(window->Window(), nullptr, 1);
    platform::UpdateWindow(window->Window());
    Pump();
  }
  std::string BarText(CPrintPreviewView* v, int id) {
    const auto state = platform::dialog_test::Query(v->Bar(), id);
    return state ? state->text : "";
  }
  bool BarEnabled(CPrintPreviewView* v, int id) {
    const auto state = platform::dialog_test::Query(v->Bar(), id);
    return state && state->enabled;
  }
  // The rows of page p as the formulas place them.
  std::vector<TextRow> Rows(const PrintLayout& l, int page) {
    std::vector<TextRow> rows;
    rows.push_back({l.FrameLeft() + 5, l.FrameTop() - 5, "five.txt"});
    const std::string footer = "- " + std::to_string(page + 1) + " -";
    rows.push_back({(l.FrameLeft() + 5 + l.FrameRight() - 5 - int(footer.size()) * l.setting.nFontWidth) / 2,
                    l.FrameBottom() + 5 + l.setting.nFontHeight, footer});
    for (int i = 0; i < l.linesPerColumn; ++i) {
      const int n = page * l.linesPerColumn + i;
      if (n >= kLines) break;
      std::string number = std::to_string(n + 1) + ":";
      if (l.lineNumberCells > 0) {
        rows.push_back({l.ColumnLeft(0) + l.setting.nFontWidth * (l.lineNumberCells - int(number.size())), l.LineTop(i),
                        number});
      }
      rows.push_back({l.ColumnLeft(0) + l.setting.nFontWidth * l.lineNumberCells, l.LineTop(i), LineText(n)});
    }
    return rows;
  }
  static std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
      ::pclose(p);
    }
    return out;
  }

  CEditWnd* window = nullptr;
  platform::printer_test::PrintDialogHook previousHook;
  PrintPageObserver previousObserver;
  std::function<void(HWND)> onPage;
  std::vector<std::string> positions;
  int printDialogs = 0;
  bool answerPrint = true;
  int fromPage = 2;
  int toPage = 3;
  std::string pdfPath;
};

TEST_F(PrintPreviewTest, TheFivePagesOfTheDocumentWithTheBarsTexts) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(v->Layout().charsPerLine, 150);
  EXPECT_EQ(v->Layout().linesPerColumn, 82);
  EXPECT_EQ(v->PageCount(), 5);
  EXPECT_EQ(v->CurrentPage(), 1);
  EXPECT_EQ(BarText(v, kPreviewPageText), "1/5頁"_sj);
  EXPECT_EQ(BarText(v, kPreviewZoomText), "100 %");
  EXPECT_FALSE(BarEnabled(v, kPreviewPrevPage));
  EXPECT_TRUE(BarEnabled(v, kPreviewNextPage));
  Paint();
  EXPECT_EQ(BarText(v, kPreviewDeviceText), "PDF");
  EXPECT_EQ(BarText(v, kPreviewPaperText), "A4 (210x297 mm)  縦"_sj);
  ASSERT_TRUE(platform::dialog_test::Click(v->Bar(), kPreviewNextPage));
  EXPECT_EQ(BarText(v, kPreviewPageText), "2/5頁"_sj);
  EXPECT_TRUE(BarEnabled(v, kPreviewPrevPage));
  for (int i = 0; i < 5; ++i) platform::dialog_test::Click(v->Bar(), kPreviewNextPage);
  EXPECT_EQ(v->CurrentPage(), 5);
  EXPECT_FALSE(BarEnabled(v, kPreviewNextPage));
}

// A window a little narrower than the bar's buttons at the style's widths (800 pixels here) takes
// their spare room, not their labels.
TEST_F(PrintPreviewTest, TheBarsButtonsShowTheirLabelsWholeInAWindowNarrowerThanTheirRow) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  RECT r{};
  platform::GetWindowRect(window->Window(), &r);
  platform::MoveWindow(window->Window(), r.left, r.top, 800, r.bottom - r.top, 1);
  Paint();
  EXPECT_EQ(platform::dialog_test::LayoutFaults(v->Bar()), std::vector<std::string>{});
}

TEST_F(PrintPreviewTest, ZoomStopsAtItsLimitsWithTheButtons) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(platform::dialog_test::Click(v->Bar(), kPreviewZoomOut)) << i;
  EXPECT_EQ(v->ZoomPercent(), 10);
  EXPECT_FALSE(BarEnabled(v, kPreviewZoomOut));
  EXPECT_FALSE(platform::dialog_test::Click(v->Bar(), kPreviewZoomOut));
  v->Zoom(false);
  EXPECT_EQ(v->ZoomPercent(), 10);
  EXPECT_EQ(BarText(v, kPreviewZoomText), "10 %");
  for (int i = 0; i < 39; ++i) v->Zoom(true);
  EXPECT_EQ(v->ZoomPercent(), 400);
  EXPECT_FALSE(BarEnabled(v, kPreviewZoomIn));
  EXPECT_TRUE(BarEnabled(v, kPreviewZoomOut));
  v->Zoom(true);
  EXPECT_EQ(v->ZoomPercent(), 400);
  // At 400 % the page is larger than the window: the wheel scrolls three lines of 24 pixels.
  v->OnMouseWheel(MAKEWPARAM(0, static_cast<uint16_t>(-120)));
  EXPECT_EQ(v->VScrollPos(), 72);
  v->OnMouseWheel(MAKEWPARAM(0, 120));
  EXPECT_EQ(v->VScrollPos(), 0);
  // Zooming out goes back to the top left.
  v->OnVScroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(v->VScrollPos(), 160);
  v->Zoom(false);
  EXPECT_EQ(v->VScrollPos(), 0);
}

TEST_F(PrintPreviewTest, ThePaintedPageHasPaperFrameAndInkOnlyWhereCharactersAre) {
  record->PrintSettingList[0].bLineNumbers = 1;
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Layout().lineNumberCells, 4);
  EXPECT_EQ(v->Layout().charsPerLine, 146);
  Paint();
  ASSERT_NE(v->Picture(), nullptr);
  const Page page = FromBitmap(*v->Picture());
  Dump(page, "/tmp/print_dump.png");
  const PageMapping map = v->ScreenMapping();
  EXPECT_NEAR(map.scale, 96.0 / 254.0, 1e-9);
  const PrintLayout& l = v->Layout();
  // The grey around the page, the white paper, its black edge and the grey (127) frame.
  EXPECT_EQ(page.At(2, page.height - 30), 128);
  EXPECT_EQ(page.At(map.X(50), map.Y(-50)), 255);
  EXPECT_EQ(page.At(map.X(0), map.Y(-500)), 0);
  EXPECT_EQ(page.At(map.X(l.FrameLeft()), map.Y(-500)), 127);
  EXPECT_EQ(page.At(map.X(1000), map.Y(l.FrameTop())), 127);
  EXPECT_GT(CountRows(page, map, l), 20);
  EXPECT_EQ(CompareInk(page, map, l, Rows(v->Layout(), 0), 4, true), 0);
  // The rest of the page, scrolled to its end: the frame's right and bottom edges and the footer.
  v->OnVScroll(SB_THUMBPOSITION, 100000);
  v->OnHScroll(SB_THUMBPOSITION, 100000);
  EXPECT_GT(v->VScrollPos(), 0);
  Paint();
  const Page end = FromBitmap(*v->Picture());
  Dump(end, "/tmp/print_dump_end.png");
  const PageMapping endMap = v->ScreenMapping();
  EXPECT_EQ(end.At(endMap.X(l.FrameRight()) - 1, endMap.Y(-2500)), 127);
  EXPECT_EQ(end.At(endMap.X(1500), endMap.Y(l.FrameBottom()) - 1), 127);
  EXPECT_EQ(CompareInk(end, endMap, l, Rows(v->Layout(), 0), 4, true), 0);
}

TEST_F(PrintPreviewTest, ATabFromCellFiveMovesTheNextCharacterToCellEight) {
  CPrintPreviewView* v = Open("abcde\tX\r\n");
  ASSERT_NE(v, nullptr);
  Paint();
  const Page page = FromBitmap(*v->Picture());
  const PrintLayout& l = v->Layout();
  const std::vector<TextRow> rows = {{l.ColumnLeft(0), l.LineTop(0), "abcde\tX"}};
  EXPECT_EQ(InkedCells("abcde\tX", 4).back(), 8);
  EXPECT_EQ(CompareInk(page, v->ScreenMapping(), l, rows, 4, false), 0);
}

TEST_F(PrintPreviewTest, PagesTwoAndThreeGoToAPdf) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  const PrintLayout layout = v->Layout();
  v->Print();
  EXPECT_EQ(printDialogs, 1);
  EXPECT_EQ(positions, (std::vector<std::string>{"1/2", "2/2"}));
  EXPECT_EQ(v->CurrentPage(), 1);  // the page shown before
  Pump();  // the preview is left (and deleted)
  EXPECT_FALSE(window->IsPreviewing());
  ASSERT_TRUE(std::filesystem::exists(pdfPath));
  const std::string info = Run("pdfinfo '" + pdfPath + "'");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string text = Run("pdftotext -layout '" + pdfPath + "' -");
  EXPECT_NE(text.find("- 2 -"), std::string::npos) << text;
  EXPECT_NE(text.find("- 3 -"), std::string::npos);
  EXPECT_EQ(text.find("- 1 -"), std::string::npos);
  // Its first page at the preview's scale holds ink where the preview's second page does.
  const std::string prefix = (folder / "page").string();
  Run("pdftoppm -r 96 -gray -f 1 -l 1 '" + pdfPath + "' '" + prefix + "'");
  std::string pgm;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".pgm") pgm = entry.path().string();
  }
  ASSERT_FALSE(pgm.empty());
  const Page printed = FromPgm(pgm);
  EXPECT_EQ(CompareInk(printed, PageMapping{96.0 / 254.0, 0, 0}, layout, Rows(layout, 1), 4, false), 0);
  // The same page in the preview.
  window->TogglePrintPreview();
  Pump();
  auto* again = dynamic_cast<CPrintPreviewView*>(window->PrintPreview());
  ASSERT_NE(again, nullptr);
  again->SetPage(1);
  Paint();
  EXPECT_EQ(CompareInk(FromBitmap(*again->Picture()), again->ScreenMapping(), again->Layout(), Rows(again->Layout(), 1), 4, false),
            0);
}

TEST_F(PrintPreviewTest, ACancelOnTheFirstPageLeavesAOnePagePdf) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  onPage = [](HWND cancel) { platform::dialog_test::Click(cancel, IDCANCEL); };
  v->Print();
  EXPECT_EQ(positions, std::vector<std::string>{"1/2"});
  ASSERT_TRUE(std::filesystem::exists(pdfPath));
  EXPECT_NE(Run("pdfinfo '" + pdfPath + "'").find("Pages:           1"), std::string::npos);
}

TEST_F(PrintPreviewTest, AFolderWithoutWriteBitsGivesTheStartDocTextAndNoFile) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  const std::filesystem::path locked = folder / "locked";
  std::filesystem::create_directories(locked);
  ::chmod(locked.c_str(), 0555);
  pdfPath = (locked / "out.pdf").string();
  v->Print();
  ::chmod(locked.c_str(), 0755);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("StartDoc()に失敗。\nプリンタデバイス名=[PDF]"_sj));
  EXPECT_TRUE(positions.empty());
  EXPECT_TRUE(std::filesystem::is_empty(locked));
  Pump();
  EXPECT_TRUE(platform::IsWindowEnabled(window->Window()));
  EXPECT_FALSE(window->IsPreviewing());
}

TEST_F(PrintPreviewTest, ACloseRequestDuringTheJobWaitsForItsEnd) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  const HWND frame = window->Window();
  bool stillThere = false;
  onPage = [&](HWND) {
    if (positions.size() == 1) {
      platform::PostMessage(frame, WM_CLOSE, 0, 0);
      platform::PostMessage(frame, WM_COMMAND, MAKEWPARAM(30151, 0), 0);
    }
    stillThere = platform::IsWindow(frame) && window->IsPreviewing();
  };
  v->Print();
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(positions.size(), 2u);
  ASSERT_TRUE(std::filesystem::exists(pdfPath));
  Pump();
  Pump();
  EXPECT_FALSE(platform::IsWindow(frame));
}

TEST_F(PrintPreviewTest, ALayoutWithoutRoomShowsItsMessageAndPrintsNothing) {
  PrintSettings& s = record->PrintSettingList[0];
  s.nPaperSize = 31;  // C6
  s.nMarginTop = s.nMarginBottom = s.nMarginLeft = s.nMarginRight = 500;
  s.nFontWidth = 100;
  s.nFontHeight = 200;
  s.nColumns = 0;  // as a file may hold it
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->PageCount(), 0);
  EXPECT_EQ(BarText(v, kPreviewPageText), "0/0頁"_sj);
  Paint();
  const Page page = FromBitmap(*v->Picture());
  const PageMapping map = v->ScreenMapping();
  EXPECT_EQ(page.At(map.X(20), map.Y(-20)), 255);  // the paper is there
  // The message stands in the frame, the only ink there (no header or footer is drawn).
  const PrintLayout& l = v->Layout();
  int ink = 0;
  for (int y = map.Y(l.FrameTop()) + 1; y < map.Y(l.FrameBottom()) - 1; ++y) {
    for (int x = map.X(l.FrameLeft()) + 1; x < map.X(l.FrameRight()) - 1; ++x) ink += page.At(x, y) < kInk ? 1 : 0;
  }
  EXPECT_GT(ink, 50);
  v->Print();
  EXPECT_EQ(printDialogs, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("この印刷設定では1行に入る文字数または1段に入る行数が足りないため、印刷するページがありません。"_sj));
  EXPECT_FALSE(std::filesystem::exists(pdfPath));
}

TEST_F(PrintPreviewTest, WithoutAnyDeviceThePreviewSaysSo) {
  platform::printer_test::SetDevices(std::vector<platform::printer_test::FakePrinter>{});
  window = Make();
  ASSERT_NE(window, nullptr);
  window->TogglePrintPreview();
  Pump();
  EXPECT_FALSE(window->IsPreviewing());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("印刷プレビューを実行する前に、プリンタをインストールしてください。\n"_sj));
}

TEST_F(PrintPreviewTest, ThePrinterWithA4OnlyChangesTheSettingsPaper) {
  platform::printer_test::SetDevices(
      std::vector<platform::printer_test::FakePrinter>{{"A4だけ"_sj, 2100, 2970, 50, (folder / "fake.pdf").string()}});
  record->PrintSettingList[0].nPaperSize = 13;
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string("現在のプリンタ A4だけ では、\n指定された用紙 B5 (182x257 mm) は使用できません。\n"
                                  "利用可能な用紙 A4 (210x297 mm) に変更しました。"_sj));
  EXPECT_EQ(record->PrintSettingList[0].nPaperSize, 9);
}

TEST_F(PrintPreviewTest, PageSetupOpensTheSettingsDialog) {
  window = Make();
  ASSERT_NE(window, nullptr);
  std::vector<std::string> opened;
  const auto previous = platform::dialog_test::SetShownHook([&](HWND dialog) {
    opened.push_back(platform::dialog_test::TemplateOf(dialog));
    platform::dialog_test::Click(dialog, IDCANCEL);
  });
  platform::SendMessage(window->Window(), WM_COMMAND, MAKEWPARAM(30152, 0), 0);
  Pump();
  platform::dialog_test::SetShownHook(previous);
  EXPECT_EQ(opened, std::vector<std::string>{"174"});
}

}  // namespace

namespace {

// The print command from the editing view: into the preview, the pages asked for, and out again.
TEST_F(PrintPreviewTest, ThePrintCommandPrintsThroughThePreview) {
  window = Make(File("five.txt", DocumentBytes()).c_str());
  ASSERT_NE(window, nullptr);
  fromPage = 0;  // all pages
  platform::SendMessage(window->Window(), WM_COMMAND, MAKEWPARAM(30150, 0), 0);
  EXPECT_EQ(printDialogs, 1);
  EXPECT_EQ(positions.size(), 5u);
  EXPECT_EQ(positions.back(), "5/5");
  Pump();
  EXPECT_FALSE(window->IsPreviewing());
  EXPECT_NE(Run("pdfinfo '" + pdfPath + "'").find("Pages:           5"), std::string::npos);
}

}  // namespace

namespace {

// The bar's printer setup: the device's paper and orientation go into the setting, and the pages
// are laid out again on them.
TEST_F(PrintPreviewTest, PrinterSetupTurnsThePageToLandscape) {
  CPrintPreviewView* v = Open();
  ASSERT_NE(v, nullptr);
  bool setupOnly = false;
  platform::printer_test::SetPrintDialogHook([&](HWND, platform::PrintDialogRequest& request) {
    setupOnly = request.setupOnly;
    request.setup.orientation = 2;
    return true;
  });
  ASSERT_TRUE(platform::dialog_test::Click(v->Bar(), kPreviewPrinterSetup));
  EXPECT_TRUE(setupOnly);
  EXPECT_EQ(record->PrintSettingList[0].nOrientation, 2);
  EXPECT_EQ(record->PrintSettingList[0].nPaperSize, 9);
  // (2970 - 300) / 12 characters and (2100 - 300) / 31 - 4 lines.
  EXPECT_EQ(v->Layout().charsPerLine, 222);
  EXPECT_EQ(v->Layout().linesPerColumn, 54);
  Paint();
  EXPECT_EQ(BarText(v, kPreviewPaperText), "A4 (210x297 mm)  横"_sj);
}

}  // namespace
