// Painting one A4 page of 150 x 82 cells (kanji, kana, ASCII, tabs) into the preview's image at
// zoom 100 and 400, against the toolkit drawing the same 82 lines as whole strings into the same
// image in the same run.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/print/page_renderer.h"
#include "platform/dialog/font_dialog.h"
#include "platform/window/gui_app.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"

namespace {

// Holds the page layout, each line as Shift-JIS bytes for the renderer, and the same line
// converted to a QString for the toolkit baseline, so strings[i] always matches lines[i].
struct PageFixture {
  PrintLayout layout;
  std::vector<std::string> lines;
  std::vector<QString> strings;

  PageFixture() {
    platform::EnsureGuiApp();
    auto record = std::make_unique<SharedSettings>();
    CShareData::SetDefaultPrintSettings(*record);
    layout = MakePrintLayout(record->PrintSettingList[0], 2100, 2970, 0);
    const std::string pieces[] = {"漢字"_sj, "かな"_sj, "ASCII", "\t", "カタカナ"_sj, "text;", "印刷"_sj, " x=1"};
    for (int n = 0; n < layout.linesPerColumn; ++n) {
      std::string line;
      int cells = 0;
      // The piece cycle starts at n, so successive lines begin with different pieces; filling
      // stops once cells reach charsPerLine - 8, and the last piece may run a few cells past that.
      for (int i = n; cells < layout.charsPerLine - 8; ++i) {
        const std::string& piece = pieces[i % std::size(pieces)];
        line += piece;
        // A tab moves to the next multiple of four (6 gives 8, 8 gives 12); any other piece counts
        // one cell per byte, so a two-byte kanji counts two.
        cells = piece == "\t" ? (cells / 4 + 1) * 4 : cells + static_cast<int>(piece.size());
      }
      lines.push_back(line);
      strings.push_back(QString::fromStdString(platform::SjisToUtf8(line)));
    }
  }
  PrintLineSource Source() const {
    // Returning false past the last line ends the body; each line is reported as a whole document
    // line of its own.
    return [this](int index, PrintLine* line) {
      if (index < 0 || index >= static_cast<int>(lines.size())) return false;
      line->text = lines[static_cast<size_t>(index)];
      line->docLine = index;
      line->firstPiece = true;
      return true;
    };
  }
};

const PageFixture& Fixture() {
  static const PageFixture fixture;
  return fixture;
}

// Converts tenths of a millimetre to pixels at 96 per inch, scaled by zoom: at zoom 100 the 2100
// width becomes about 794 pixels.
double Scale(int zoom) { return 96.0 / 254.0 * zoom / 100.0; }

QImage PageImage(double scale) {
  // The extra 160 tenths leave an 80 margin on each side, matching the 80 * scale origin of the
  // mapping.
  QImage image(static_cast<int>((2100 + 160) * scale), static_cast<int>((2970 + 160) * scale), QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

void BM_RenderPage(benchmark::State& state) {
  const PageFixture& f = Fixture();
  const double scale = Scale(static_cast<int>(state.range(0)));
  QImage image = PageImage(scale);
  CPageRenderer renderer(f.layout, 4);
  renderer.Prepare(scale);
  const PageMapping map{scale, 80 * scale, 80 * scale};
  const PrintLineSource source = f.Source();
  for (auto _ : state) {
    // A painter per iteration, ended before DoNotOptimize, so each pass's drawing is finished in
    // the image.
    QPainter painter(&image);
    painter.setPen(Qt::black);
    renderer.DrawBody(painter, map, 0, source, LineNumberStyle{});
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RenderPage)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_BaselineDrawText(benchmark::State& state) {
  const PageFixture& f = Fixture();
  const double scale = Scale(static_cast<int>(state.range(0)));
  QImage image = PageImage(scale);
  QFont font(QString::fromStdString(platform::FontFamilyOfFace("ＭＳ 明朝"_sj)));
  // The font height in tenths, scaled and rounded to the nearest pixel, with one pixel as the
  // floor.
  font.setPixelSize(std::max(1, static_cast<int>(f.layout.setting.nFontHeight * scale + 0.5)));
  const PageMapping map{scale, 80 * scale, 80 * scale};
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(font);
    for (int i = 0; i < static_cast<int>(f.strings.size()); ++i) {
      const int top = f.layout.LineTop(i);
      painter.drawText(QPointF(map.X(f.layout.ColumnLeft(0)), map.Y(top - f.layout.setting.nFontHeight)),
                       f.strings[static_cast<size_t>(i)]);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_BaselineDrawText)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
