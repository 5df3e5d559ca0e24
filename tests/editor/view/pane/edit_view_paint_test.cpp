/*
 * Checks that the pane's painter draws every cell in the colours of the item that owns it. The
 * first test builds a document from pieces, each tagged with its item. It paints the document,
 * then walks the pieces column by column, checking each cell's background, ink and line-end or EOF
 * mark, and cross-checks the state GetColorStateAt reports. Parameterised edge cases each run an
 * optional setup on the type settings or search state before SetText and Repaint, then check
 * listed cells. The last group compares whole-image pixel snapshots after partial repaints,
 * resizes, scrolling and switching painting off.
 */
#include <functional>
#include <string>
#include <vector>

#include "paint_fixture.h"
#include "platform/paint/dc_draw.h"

namespace {

// How a piece of a line shows.
enum Kind {
  // Control bytes below 0x20 in a kChars piece are expected to leave the cell's centre in the
  // background colour.
  kChars,     // characters in the item's colours, one column a byte (no ink for control codes)
  // Spans kTab - column % kTab cells: a tab at column 5 with a stop every 4 covers 3 cells.
  kTabMark,   // a tab: the tab text in the item's colours over the cells to the next stop
  // Two bytes and two columns, checked at its first column only.
  kWideMark,  // a double-byte space: the square mark over two columns
};

// A run of bytes and the colour item expected to paint all of it.
struct Piece {
  std::string text;
  int item;
  Kind kind = kChars;
};

// The pieces are concatenated in order, then eol; an empty eol marks the last line, which is
// expected to end in the EOF mark.
struct Line {
  std::vector<Piece> pieces;
  std::string eol;
};

// The item a painter state is drawn with.
int ItemOfState(int state) {
  // Both block-comment states map to the same comment item.
  if (state == CEditView::kStateBlockComment1 || state == CEditView::kStateBlockComment2) return kCMT;
  // Regex keyword states sit at or above kStateRegexKeyword, and the item is the offset from it.
  if (state >= CEditView::kStateRegexKeyword) return state - CEditView::kStateRegexKeyword;
  // Every other state number is taken to equal its item number.
  return state;
}

using PaintTest = PaintFixture;

// One document holding every kind of token, mark, line end and a search hit; each cell is read back by its
// pixels and compared with the item that must have drawn it, and with GetColorStateAt.
TEST_F(PaintTest, EveryCellShowsTheColoursOfItsToken) {
  // Search hits split pieces: "ot" cuts the line-0 comment into three and "goto" into kKW3, kFND,
  // kKW3, so the colour after a hit must resume from the enclosing token.
  const std::vector<Line> lines = {
      {{{"int", kKW1}, {" x = ", kTXT}, {"12", kNUM}, {";", kTXT}, {"// n", kCMT}, {"ot", kFND}, {"e", kCMT}}, "\r\n"},
      {{{"return", kKW2},
        {" ", kTXT},
        {"'a'", kSQT},
        {" ", kTXT},
        {"\"b\\\"c\"", kWQT},
        {" ", kTXT},
        {"foo", kRK1},
        {";", kTXT}},
       "\n"},
      {{{"/* x */", kCMT}, {" abc123 ", kTXT}, {"0x1F", kNUM}}, "\r"},
      {{{"http://x.jp", kURL}, {" ", kTXT}, {"me@x.jp", kURL}}, "\n\r"},
      {{{"\t", kTAB, kTabMark}, {"T", kTXT}, {"\t", kTAB, kTabMark}}, "\r\n"},
      {{{"A", kTXT}, {"\x81\x40", kZEN, kWideMark}, {"B", kTXT}}, "\r\n"},
      {{{"C", kTXT}, {"\x01\x02", kCTL}, {"D", kTXT}}, "\r\n"},
      {{{"/* ", kCMT}, {"\x01", kCTL}, {" */", kCMT}}, "\r\n"},
      {{{"int", kKW1}, {"//c", kCMT}}, "\r\n"},
      {{{"g", kKW3}, {"ot", kFND}, {"o", kKW3}, {" ", kTXT}, {"(* open", kCMT}}, "\r\n"},
      {{{"still *)", kCMT}, {" ", kTXT}, {"int", kKW1}}, "\r\n"},
      {{{std::string(27, 'z'), kTXT}, {" ", kTXT}, {"123456", kNUM}, {" end", kTXT}}, "\r\n"},
      {{{"\x88\x9f", kTXT}, {"abc", kTXT}}, "\r\n"},
      {{{"end", kTXT}}, ""},
  };
  std::string text;
  for (const Line& line : lines) {
    for (const Piece& piece : line.pieces) text += piece.text;
    text += line.eol;
  }
  SetText(text);
  // Plain, case-sensitive, not whole-word search for "ot"; its hits are exactly the kFND pieces
  // above.
  view->SetSearchHighlight("ot", false, true, false);
  Repaint();

  // Counts display rows, so a wrap inside a line adds a row.
  int row = 0;
  for (const Line& line : lines) {
    int column = 0;
    // Reset at each wrap, since GetColorStateAt takes a display row and a byte offset within it.
    int offset = 0;  // byte offset within the display line
    for (const Piece& piece : line.pieces) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(piece.text.data());
      // i advances by the character's byte size, not by one.
      for (size_t i = 0; i < piece.text.size();) {
        // Checked before each character, so a piece crossing the wrap column carries on at column
        // 0 of the next row after the wrap mark's cell.
        if (column == kWrap) {
          SCOPED_TRACE("wrap mark of row " + std::to_string(row));
          // Its left edge carries the line at the wrap column.
          EXPECT_EQ(Hex(Pixel(X(column), Y(row))), Hex(TextOf(kRAP)));
          // The right edge of the mark's cell is in the wrap item's background.
          EXPECT_EQ(Hex(Pixel(X(column + 1) - 1, Y(row))), Hex(BackOf(kRAP)));
          EXPECT_EQ(Hex(Ink(row, column)), Hex(TextOf(kRAP)));
          ++row;
          column = 0;
          offset = 0;
        }
        SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column) + " of \"" + piece.text + "\"");
        // A byte of 0x81 or more followed by another byte of the same piece counts as a two-byte
        // character; a lead byte ending its piece counts as one.
        int size = bytes[i] >= 0x81 && i + 1 < piece.text.size() ? 2 : 1;
        int width = size;
        // Example: in the tab line, "T" leaves column at kTab + 1, so the second tab spans kTab -
        // 1 cells up to the next stop.
        if (piece.kind == kTabMark) width = kTab - column % kTab;
        EXPECT_EQ(Hex(Back(row, column)), Hex(BackOf(piece.item)));
        // Only control codes in plain pieces are expected without ink; tabs and wide spaces always
        // draw a mark.
        const bool inked = !(bytes[i] < 0x20 && piece.kind == kChars);
        EXPECT_EQ(Hex(Ink(row, column)), Hex(inked ? TextOf(piece.item) : BackOf(piece.item)));
        if (piece.kind == kChars) {
          // What the painter drew agrees with the state the pane reports there.
          EXPECT_EQ(ItemOfState(view->GetColorStateAt(view->GetViewDC(), row, offset)), piece.item);
        }
        // Only a tab wider than one cell has a second cell to check.
        if (piece.kind == kTabMark && width > 1) {
          // The tab text's blanks after its first character.
          EXPECT_EQ(Hex(Back(row, column + 1)), Hex(BackOf(kTAB)));
        }
        // The column moves by display width while offset and i move by bytes: a tab adds width
        // columns but one byte.
        column += width;
        offset += size;
        i += size;
      }
    }
    SCOPED_TRACE("end of row " + std::to_string(row));
    // A line end is a two-cell mark in the line-end item, followed by the plain text background.
    if (!line.eol.empty()) {
      EXPECT_EQ(Hex(Back(row, column)), Hex(BackOf(kEOL)));
      EXPECT_TRUE(CellsHold(row, column, 2, TextOf(kEOL)));
      EXPECT_EQ(Hex(Back(row, column + 2)), Hex(BackOf(kTXT)));
    } else {
      // Without a line end the row ends in the EOF mark, with the text background five columns
      // further on.
      EXPECT_EQ(Hex(Back(row, column)), Hex(BackOf(kEOF)));
      EXPECT_EQ(Hex(Ink(row, column)), Hex(TextOf(kEOF)));
      EXPECT_EQ(Hex(Back(row, column + 5)), Hex(BackOf(kTXT)));
    }
    // Each document line ends its last display row.
    ++row;
  }
  // Below the text: the text background.
  EXPECT_EQ(Hex(Back(row, 0)), Hex(BackOf(kTXT)));
}

}  // namespace

namespace {

// A cell expected at a display row and column: the item of its background and of its ink (-1: the
// cell holds no ink, its centre shows the background).
struct CellCheck {
  int row;
  int column;
  // Item whose background the cell shows.
  int back;
  // Item whose ink the cell shows, or -1 when its centre is expected in the background colour.
  int ink;
};

struct EdgeCase {
  const char* name;
  // Optional; runs before SetText so that settings and search state are in place when the text is
  // laid out and painted.
  std::function<void(PaintFixture&, TypeSettings&, CEditView&)> setup;
  std::string text;
  std::vector<CellCheck> cells;
};

// Lets gtest print a failing case by its name.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class PaintEdgeTest : public PaintFixture, public testing::WithParamInterface<EdgeCase> {};

TEST_P(PaintEdgeTest, CellsShowTheirItems) {
  const EdgeCase& c = GetParam();
  // A null setup leaves the fixture's defaults.
  if (c.setup) c.setup(*this, type(), *view);
  SetText(c.text);
  Repaint();
  for (const CellCheck& cell : c.cells) {
    SCOPED_TRACE("row " + std::to_string(cell.row) + " column " + std::to_string(cell.column));
    EXPECT_EQ(Hex(Back(cell.row, cell.column)), Hex(BackOf(cell.back)));
    // With ink -1 the cell's ink sample is expected to equal its background.
    EXPECT_EQ(Hex(Ink(cell.row, cell.column)), Hex(cell.ink < 0 ? BackOf(cell.back) : TextOf(cell.ink)));
  }
}

// Sets a search highlight and requires that marking is on.
void Search(CEditView& view, const char* key, bool regexp, bool caseSensitive, bool wordOnly) {
  view.SetSearchHighlight(key, regexp, caseSensitive, wordOnly);
  // An ASSERT in a void helper only leaves the helper after recording its failure; the test still
  // repaints and checks its cells.
  ASSERT_TRUE(view.m_bCurSrchKeyMark) << key;
}

// Each case's name becomes its test name, so names stay unique and made of letters only.
const EdgeCase kEdgeCases[] = {
    {"QuoteEscapeOneDoublesTheQuote",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.nQuoteEscape = 1; },
     "'it''s' x",
     {{0, 0, kSQT, kSQT}, {0, 3, kSQT, kSQT}, {0, 6, kSQT, kSQT}, {0, 8, kTXT, kTXT}}},
    {"QuoteEscapeZeroBackslashKeepsTheStringOpen",
     nullptr,
     "'a\\'b' x",
     {{0, 3, kSQT, kSQT}, {0, 5, kSQT, kSQT}, {0, 7, kTXT, kTXT}}},
    {"OtherQuoteEscapeNeverEndsAString",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.nQuoteEscape = 2; },
     "'a' int\r\nx",
     {{0, 4, kSQT, kSQT}, {0, 6, kSQT, kSQT}, {1, 0, kSQT, kSQT}}},
    {"HidingKeywordSetOneHidesAllSets",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kKW1].bShow = 0; },
     "return int",
     {{0, 0, kTXT, kTXT}, {0, 7, kTXT, kTXT}}},
    {"HiddenSetIsSkippedForTheNext",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kKW2].bShow = 0; },
     "return goto",
     {{0, 0, kTXT, kTXT}, {0, 7, kKW3, kKW3}}},
    {"UnchosenSetEndsTheSearch",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.nKeywordSelect[1] = -1; },
     "goto return",
     {{0, 0, kTXT, kTXT}, {0, 5, kTXT, kTXT}}},
    {"WordInsideAWordIsNoKeyword",
     nullptr,
     "xint int_ _int",
     {{0, 1, kTXT, kTXT}, {0, 5, kTXT, kTXT}, {0, 11, kTXT, kTXT}}},
    {"NumberAfterAStringStartsAWord", nullptr, "'a'12", {{0, 3, kNUM, kNUM}}},
    {"WideTabShowsEightCharactersOverAllItsColumns",
     [](PaintFixture&, TypeSettings& t, CEditView&) {
       // Twelve cells and a twelve-character tab text; the case expects ink in columns 0 to 7 only
       // and bare background in 8 to 11.
       t.nTabWidth = 12;
       // snprintf truncates to the buffer and always terminates it.
       std::snprintf(t.szTabViewString, sizeof t.szTabViewString, "%s", "^abcdefghijk");
     },
     "\tX",
     {{0, 0, kTAB, kTAB}, {0, 7, kTAB, kTAB}, {0, 8, kTAB, -1}, {0, 11, kTAB, -1}, {0, 12, kTXT, kTXT}}},
    {"ShortTabTextIsPaddedWithBlanks",
     [](PaintFixture&, TypeSettings& t, CEditView&) {
       // A one-character tab text; the case expects the tab's colours up to column 3 and text from
       // column 4.
       std::snprintf(t.szTabViewString, sizeof t.szTabViewString, "%s", ">");
     },
     "\tX",
     {{0, 0, kTAB, kTAB}, {0, 1, kTAB, kTAB}, {0, 3, kTAB, kTAB}, {0, 4, kTXT, kTXT}}},
    {"TabArrowOverTheCurrentBackground",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.bTabArrow = 1; },
     "/*\t*/",
     {{0, 3, kCMT, -1}, {0, 4, kCMT, kCMT}}},
    {"HiddenTabIsBlank",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kTAB].bShow = 0; },
     "'\t'",
     {{0, 1, kSQT, -1}, {0, 3, kSQT, -1}, {0, 4, kSQT, kSQT}}},
    {"ShownSpaceIsMarked",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kSPC].bShow = 1; },
     "a b",
     {{0, 0, kTXT, kTXT}, {0, 1, kSPC, -1}, {0, 2, kTXT, kTXT}}},
    {"HiddenWideSpaceIsBlank",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kZEN].bShow = 0; },
     "//\x81\x40",
     {{0, 2, kCMT, -1}, {0, 3, kCMT, -1}}},
    {"WideSpaceInsideARegexKeywordIsText",
     [](PaintFixture& f, TypeSettings&, CEditView&) {
       // Pattern in the "/…/k" form painted with kRK2; the wide space inside the match takes the
       // keyword's colours, not the wide-space mark.
       f.SetRegexKeywords({{"/a\x81\x40\x62/k", kRK2}});
     },
     "a\x81\x40\x62",
     {{0, 1, kRK2, kRK2}, {0, 3, kRK2, kRK2}}},
    {"HiddenControlItemDrawsTheState",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kCTL].bShow = 0; },
     "//\x01x",
     {{0, 2, kCMT, -1}, {0, 3, kCMT, kCMT}}},
    {"LoneLeadByteIsAControlCode", nullptr, "a\x81", {{0, 1, kCTL, -1}}},
    {"LastLineWithLineEndShowsEofBelow", nullptr, "ab\r\n", {{0, 2, kEOL, -1}, {1, 0, kEOF, kEOF}}},
    {"EmptyDocumentShowsEofFirst", nullptr, "", {{0, 0, kEOF, kEOF}, {0, 5, kTXT, -1}}},
    {"LineFillingTheWidthShowsEofBelow", nullptr, std::string(30, 'x'), {{0, 29, kTXT, kTXT}, {1, 0, kEOF, kEOF}}},
    {"HiddenEofShowsNothing",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kEOF].bShow = 0; },
     "a",
     {{0, 1, kTXT, -1}}},
    {"HiddenWrapMarkIsBlank",
     [](PaintFixture&, TypeSettings& t, CEditView&) { t.Colors[kRAP].bShow = 0; },
     std::string(32, 'x'),
     {{0, 30, kTXT, -1}, {1, 1, kTXT, kTXT}}},
    {"PlainSearchHitInsideAStringLetsTheStringResume",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "bc", false, true, false); },
     "\"abcd\"",
     {{0, 1, kWQT, kWQT}, {0, 2, kFND, kFND}, {0, 3, kFND, kFND}, {0, 4, kWQT, kWQT}, {0, 5, kWQT, kWQT}}},
    {"CaseSensitiveSearchMissesOtherCase",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "AB", false, true, false); },
     "ab AB",
     {{0, 0, kTXT, kTXT}, {0, 3, kFND, kFND}}},
    {"CaseInsensitiveSearchFindsBoth",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "AB", false, false, false); },
     "ab AB",
     {{0, 0, kFND, kFND}, {0, 3, kFND, kFND}}},
    {"WholeWordSearchSkipsPartsOfWords",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "ab", false, true, true); },
     "abc ab xab",
     {{0, 0, kTXT, kTXT}, {0, 4, kFND, kFND}, {0, 8, kTXT, kTXT}}},
    {"AdjacentHitsJoin",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "ab", false, true, false); },
     "xababx",
     {{0, 0, kTXT, kTXT}, {0, 1, kFND, kFND}, {0, 3, kFND, kFND}, {0, 4, kFND, kFND}, {0, 5, kTXT, kTXT}}},
    {"HitOverATabAndAWideSpace",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "a\t\x81\x40", false, true, false); },
     "a\t\x81\x40",
     {{0, 0, kFND, kFND}, {0, 1, kFND, kFND}, {0, 4, kFND, kFND}}},
    {"RegexSearchHits",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "[0-9]+", true, true, false); },
     "ab 123 c9",
     {{0, 0, kTXT, kTXT}, {0, 3, kFND, kFND}, {0, 5, kFND, kFND}, {0, 6, kTXT, kTXT}, {0, 8, kFND, kFND}}},
    {"RegexHitReachingTheLineEnd",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "b$", true, true, false); },
     "ab\r\nb\r\n",
     {{0, 1, kFND, kFND}, {0, 2, kFND, -1}, {1, 0, kFND, kFND}}},
    {"RegexHitEndingALastLineWithoutALineEnd",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "b$", true, true, false); },
     "ab\r\nxb",
     {{0, 1, kFND, kFND}, {1, 0, kTXT, kTXT}, {1, 1, kFND, kFND}}},
    {"EmptyRegexHitsStartNothing",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "^", true, true, false); },
     "ab\r\ncd",
     {{0, 0, kTXT, kTXT}, {1, 0, kTXT, kTXT}, {1, 2, kEOF, kEOF}}},
    {"RegexThatMatchesEmptyOrMoreHighlightsOnlyItsBytes",
     [](PaintFixture&, TypeSettings&, CEditView& v) { Search(v, "a*", true, true, false); },
     "xaay",
     {{0, 0, kTXT, kTXT}, {0, 1, kFND, kFND}, {0, 2, kFND, kFND}, {0, 3, kTXT, kTXT}}},
    {"EmptyRegexKeywordStartsNothing",
     [](PaintFixture& f, TypeSettings&, CEditView&) {
       f.SetRegexKeywords({{"/a*/k", kRK2}});
     },
     "xaay\r\nq",
     {{0, 0, kTXT, kTXT}, {0, 1, kRK2, kRK2}, {0, 2, kRK2, kRK2}, {0, 3, kTXT, kTXT}, {1, 0, kTXT, kTXT}}},
    {"HiddenFoundItemShowsNoHits",
     [](PaintFixture&, TypeSettings& t, CEditView& v) {
       Search(v, "ab", false, true, false);
       // The search is on, but with the found item hidden no hit colour is expected.
       t.Colors[kFND].bShow = 0;
     },
     "ab",
     {{0, 0, kTXT, kTXT}}},
    {"HighlightOffShowsNoHits",
     [](PaintFixture&, TypeSettings&, CEditView& v) {
       Search(v, "ab", false, true, false);
       // Turning highlighting off after a successful search also removes the hits.
       v.SetSearchHighlightOn(false);
     },
     "ab",
     {{0, 0, kTXT, kTXT}}},
};

// The name generator gives each instance its case's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, PaintEdgeTest, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using PaintViewTest = PaintFixture;

// Every pixel's colour in the image, for comparing two paints: read from its rows, as a GetPixel
// for each of them was most of these tests' time.
std::vector<COLORREF> Pixels(CEditView& view) {
  // Reads the view's image directly; assumes 32 bits per pixel, which the next line checks.
  const platform::Bitmap* image = view.GetViewImage();
  EXPECT_EQ(image->BitCount(), 32);
  std::vector<COLORREF> pixels;
  // Multiplied as size_t so width times height cannot overflow int.
  pixels.reserve(static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height()));
  for (int y = 0; y < image->Height(); ++y) {
    const uint8_t* row = image->Row(y);
    for (int x = 0; x < image->Width(); ++x) {
      // Four bytes a pixel in blue, green, red order; RGB below puts them back into a COLORREF.
      const uint8_t* p = row + 4 * static_cast<size_t>(x);  // blue, green, red, unused
      pixels.push_back(RGB(p[2], p[1], p[0]));
    }
  }
  return pixels;
}

void Scribble(CEditView& view, const RECT& rect) {
  // A colour none of the tests' items use, so any pixel still holding it was not repainted.
  platform::Brush brush(0x123456);
  platform::FillRect(view.GetViewDC(), &rect, &brush);
}

TEST_F(PaintViewTest, PaintingOneRowRepaintsItFromItsDocumentLine) {
  // The second row continues a number begun on the first: its colour comes from the line's start.
  SetText(std::string(28, 'z') + " 123456 z\r\n/* a\r\nb */ c");
  Repaint();
  // Snapshot of a full paint, compared against after each partial repaint.
  const std::vector<COLORREF> whole = Pixels(*view);
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // Spans the client width, but the scribble stops at the text area's right edge, leaving the
    // strip the pane never paints.
    const RECT rect{0, Y(row), view->m_nClientWidth, Y(row + 1)};
    // The whole row but the strip under the scroll bar, which the pane never paints.
    Scribble(*view, RECT{0, rect.top, view->m_nViewAlignLeft + view->m_nViewCx, rect.bottom});
    view->PaintView(view->GetViewDC(), &rect);
    // Vector equality compares every pixel of the image.
    EXPECT_TRUE(Pixels(*view) == whole);
  }
  // Row 1 is the wrapped continuation of the number, so its colour had to come from the line's
  // start.
  EXPECT_EQ(Hex(Back(1, 0)), Hex(BackOf(kNUM)));
  // Row 3 lies inside the block comment opened on row 2.
  EXPECT_EQ(Hex(Back(3, 0)), Hex(BackOf(kCMT)));
}

// The row below a final line end or a full last line holds only "[EOF]": painting that row alone
// draws the mark again, as does painting any row of an empty document.
TEST_F(PaintViewTest, PaintingTheEofRowAloneDrawsTheMark) {
  // A final line end, no final line end, a line exactly kWrap wide, and an empty document.
  for (const std::string& text :
       {std::string("ab\r\ncd\r\n"), std::string("ab\r\ncd"), std::string(kWrap, 'x'), std::string()}) {
    SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes");
    SetText(text);
    Repaint();
    const std::vector<COLORREF> whole = Pixels(*view);
    // Rows 0 to 3 take in the EOF row and empty rows below it.
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      const RECT rect{0, Y(row), view->m_nClientWidth, Y(row + 1)};
      Scribble(*view, RECT{0, rect.top, view->m_nViewAlignLeft + view->m_nViewCx, rect.bottom});
      view->PaintView(view->GetViewDC(), &rect);
      EXPECT_TRUE(Pixels(*view) == whole);
    }
  }
}

TEST_F(PaintViewTest, PaintStaysInsideItsRectangle) {
  SetText("abc\r\ndef");
  Repaint();
  const RECT outside{0, Y(0), view->m_nClientWidth, Y(1)};
  // Row 0 is scribbled over, then only row 1 is repainted, so row 0 must keep the scribble.
  Scribble(*view, outside);
  const RECT rect{0, Y(1), view->m_nClientWidth, Y(2)};
  view->PaintView(view->GetViewDC(), &rect);
  EXPECT_EQ(Hex(Back(0, 1)), Hex(0x123456));
  EXPECT_EQ(Hex(Ink(1, 1)), Hex(TextOf(kTXT)));
}

// A pane that grows takes a new image: the part the old one lacked is painted like the rest, ruler
// and text alike, whatever the pane's own paints clipped to before.
TEST_F(PaintViewTest, AGrownPanePaintsAllOfItsNewImage) {
  // A full-width line, a tab and a short last line, so wrap, tab and EOF marks all lie in the
  // grown area.
  SetText(std::string(kWrap, 'a') + "\r\nb\tc\r\n" + std::string(3, 'd'));
  Repaint();
  const std::vector<COLORREF> whole = Pixels(*view);
  const int fullWidth = view->m_nClientWidth, fullHeight = view->m_nClientHeight;
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"width grows", 150, fullHeight}, {"height grows", fullWidth, Y(1) + 3}, {"both grow", 150, Y(1) + 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shrinking then restoring the size makes the pane take a larger image, whose whole content
    // must match the first paint.
    view->SetClientSize(c.width, c.height);
    view->SetClientSize(fullWidth, fullHeight);
    EXPECT_TRUE(Pixels(*view) == whole);
  }
}

TEST_F(PaintViewTest, ScrolledLinesStartWhereTheirDocumentLineStarts) {
  SetText(std::string(28, 'z') + " 123456 z\r\nx");
  // The top display line is the wrapped continuation, which starts inside the number.
  view->m_nViewTopLine = 1;
  Repaint();
  EXPECT_EQ(Hex(Back(1, 0)), Hex(BackOf(kNUM)));
  EXPECT_EQ(Hex(Back(1, 4)), Hex(BackOf(kNUM)));
  // Five number columns, then the space after it in text colours.
  EXPECT_EQ(Hex(Back(1, 5)), Hex(BackOf(kTXT)));
  EXPECT_EQ(Hex(Back(2, 0)), Hex(BackOf(kTXT)));
  EXPECT_EQ(Hex(Back(2, 1)), Hex(BackOf(kEOF)));
}

TEST_F(PaintViewTest, ScrolledColumnsClipADoubleByteCharacterAtTheEdge) {
  SetText(
      "\x88\x9f"
      "ab");
  // Scrolled one column, so the two-byte character's left half is off screen.
  view->m_nViewLeftCol = 1;
  Repaint();
  // The right half of the character is the first visible column; nothing of it lands left of the
  // text area.
  EXPECT_EQ(Hex(Pixel(X(1) + 1, Y(0) + 1)), Hex(TextOf(kTXT)));
  // Nothing of the clipped character may be drawn left of the text area.
  EXPECT_NE(Hex(Pixel(X(1) - 1, Y(0) + 1)), Hex(TextOf(kTXT)));
  EXPECT_EQ(Hex(Ink(0, 2)), Hex(TextOf(kTXT)));
  EXPECT_EQ(Hex(Back(0, 4)), Hex(BackOf(kEOF)));
}

TEST_F(PaintViewTest, DisabledPaintingLeavesTheImage) {
  SetText("abc");
  Scribble(*view, RECT{0, 0, view->m_nClientWidth, view->m_nClientHeight});
  // With painting switched off, Repaint leaves the scribble in place.
  view->m_bDrawSWITCH = 0;
  Repaint();
  EXPECT_EQ(Hex(Ink(0, 0)), Hex(0x123456));
  view->m_bDrawSWITCH = 1;
  Repaint();
  EXPECT_EQ(Hex(Ink(0, 0)), Hex(TextOf(kTXT)));
}

TEST_F(PaintViewTest, LineEndMarksDifferByKind) {
  // Four line-end kinds: CR LF, LF CR, LF and CR.
  SetText("a\r\na\n\ra\na\r");
  Repaint();
  std::vector<std::vector<COLORREF>> marks;
  for (int row = 0; row < 4; ++row) {
    std::vector<COLORREF> cell;
    for (int y = Y(row); y < Y(row + 1); ++y) {
      for (int x = X(1); x < X(3); ++x) cell.push_back(Pixel(x, y));
    }
    EXPECT_TRUE(CellsHold(row, 1, 2, TextOf(kEOL))) << row;
    // Each row's mark pixels must differ from every earlier row's.
    for (const auto& other : marks) EXPECT_FALSE(cell == other) << row;
    marks.push_back(cell);
  }
}

TEST_F(PaintViewTest, BoldMarksAreThicker) {
  // Counts the line-end mark's ink pixels bold, then not bold.
  type().Colors[kEOL].bBold = 1;
  SetText("a\n");
  Repaint();
  int bold = 0;
  for (int y = Y(0); y < Y(1); ++y) {
    for (int x = X(1); x < X(3); ++x) bold += Pixel(x, y) == TextOf(kEOL);
  }
  type().Colors[kEOL].bBold = 0;
  Repaint();
  int thin = 0;
  for (int y = Y(0); y < Y(1); ++y) {
    for (int x = X(1); x < X(3); ++x) thin += Pixel(x, y) == TextOf(kEOL);
  }
  EXPECT_GT(bold, thin);
  // The thin count being positive shows the mark was drawn at all.
  EXPECT_GT(thin, 0);
}

TEST_F(PaintViewTest, RegexSearchThatDoesNotCompileShowsNothing) {
  // An unbalanced parenthesis fails to compile, and marking stays off.
  view->SetSearchHighlight("a(", true, true, false);
  EXPECT_FALSE(view->m_bCurSrchKeyMark);
  // An empty key also leaves marking off.
  view->SetSearchHighlight("", false, true, false);
  EXPECT_FALSE(view->m_bCurSrchKeyMark);
}

}  // namespace
