/*
 * Holds a fixed list of 41 paper sizes and finds a row by its code or by a measured size. Each row
 * has a code, two labels, and its width and height in 0.1 mm. Lookups scan the list in order, so
 * where sizes repeat the earlier row wins.
 */
#include "editor/shell/print/paper_table.h"

namespace {

// Rows are neither sorted by code nor grouped by orientation; Ledger is Tabloid with width and
// height swapped, and the two differ only in which dimension is larger.
constexpr PaperInfo kPapers[] = {
    {9, "A4 (210 x 297 mm)", "A4 (210x297 mm)", 2100, 2970},
    {8, "A3 (297 x 420 mm)", "A3 (297x420 mm)", 2970, 4200},
    {10, "A4 small(210 x 297 mm)", "A4 small(210x297 mm)", 2100, 2970},
    {11, "A5 (148 x 210 mm)", "A5 (148x210 mm)", 1480, 2100},
    {12, "B4 (250 x 354 mm)", "B4 (250x354 mm)", 2500, 3540},
    {13, "B5 (182 x 257 mm)", "B5 (182x257 mm)", 1820, 2570},
    {15, "Quarto(215 x 275 mm)", "Quarto(215x275 mm)", 2150, 2750},
    {27, "DL Envelope(110 x 220 mm)", "DL Envelope(110x220 mm)", 1100, 2200},
    {28, "C5 Envelope(162 x 229 mm)", "C5 Envelope(162x229 mm)", 1620, 2290},
    {29, "C3 Envelope(324 x 458 mm)", "C3 Envelope(324x458 mm)", 3240, 4580},
    {30, "C4 Envelope(229 x 324 mm)", "C4 Envelope(229x324 mm)", 2290, 3240},
    {31, "C6 Envelope(114 x 162 mm)", "C6 Envelope(114x162 mm)", 1140, 1620},
    {32, "C65 Envelope(114 x 229 mm)", "C65 Envelope(114x229 mm)", 1140, 2290},
    {33, "B4 Envelope(250 x 353 mm)", "B4 Envelope(250x353 mm)", 2500, 3530},
    {34, "B5 Envelope(176 x 250 mm)", "B5 Envelope(176x250 mm)", 1760, 2500},
    {35, "B6 Envelope(176 x 125 mm)", "B6 Envelope(176x125 mm)", 1760, 1250},
    {36, "Italy Envelope(110 x 230 mm)", "Italy Envelope(110x230 mm)", 1100, 2300},
    {1, "Letter; 8 1/2x11 inch", "Letter; 8 1/2x11 inch", 2159, 2794},
    {5, "Legal; 8 1/2x14 inch", "Legal; 8 1/2x14 inch", 2159, 3556},
    {24, "C sheet; 17x22 inch", "C sheet; 17x22 inch", 4318, 5588},
    {25, "D sheet; 22x34 inch", "D sheet; 22x34 inch", 5588, 8634},
    {26, "E sheet; 34x44 inch", "E sheet; 34x44 inch", 8634, 11176},
    {2, "Letter Small; 8 1/2x11 inch", "Letter Small; 8 1/2x11 inch", 2159, 2794},
    {3, "Tabloid; 11x17 inch", "Tabloid; 11x17 inch", 2794, 4318},
    {4, "Ledger; 17x11 inch", "Ledger; 17x11 inch", 4318, 2794},
    {6, "Statement; 5 1/2x8 1/2 inch", "Statement; 5 1/2x8 1/2 inch", 1397, 2159},
    {7, "Executive; 7 1/4x10 1/2 inch", "Executive; 7 1/4x10 1/2 inch", 1841, 2667},
    {14, "Folio; 8 1/2x13 inch", "Folio; 8 1/2x13 inch", 2159, 3302},
    {16, "10x14 inch sheet", "10x14 inch sheet", 2540, 3556},
    {17, "11x17 inch sheet", "11x17 inch sheet", 2794, 4318},
    {18, "Note;  8 1/2x11 inch", "Note;  8 1/2x11 inch", 2159, 2794},
    {19, "#9 Envelope; 3 7/8x8 7/8 inch", "#9 Envelope; 3 7/8x8 7/8 inch", 984, 2254},
    {20, "#10 Envelope; 4 1/8x9 1/2 inch", "#10 Envelope; 4 1/8x9 1/2 inch", 1047, 2413},
    {21, "#11 Envelope; 4 1/2x10 3/8 inch", "#11 Envelope; 4 1/2x10 3/8 inch", 1143, 2635},
    {22, "#12 Envelope; 4 3/4x11 inch", "#12 Envelope; 4 3/4x11 inch", 1206, 2794},
    {23, "#14 Envelope; 5x11 1/2 inch", "#14 Envelope; 5x11 1/2 inch", 1270, 2921},
    {37, "Monarch Envelope; 3 7/8x7 1/2 inch", "Monarch Envelope; 3 7/8x7 1/2 inch", 984, 1905},
    {38, "6 3/4 Envelope; 3 5/8x6 1/2 inch", "6 3/4 Envelope; 3 5/8x6 1/2 inch", 920, 1651},
    {39, "US Std Fanfold; 14 7/8x11 inch", "US Std Fanfold; 14 7/8x11 inch", 3778, 2794},
    {40, "German Std Fanfold; 8 1/2x12 inch", "German Std Fanfold; 8 1/2x12 inch", 2159, 3048},
    {41, "German Legal Fanfold; 8 1/2x13 inch", "German Legal Fanfold; 8 1/2x13 inch", 2159, 3302},
};
// Guards the row count when the list is edited.
static_assert(std::size(kPapers) == 41);

}  // namespace

// The span covers every row in table order, for callers that list them all.
std::span<const PaperInfo> PaperTable() { return kPapers; }

// The first row with that code, or null when no row has it.
const PaperInfo* FindPaper(int code) {
  for (const PaperInfo& p : kPapers) {
    if (p.code == code) return &p;
  }
  return nullptr;
}

int FindPaperCode(int width, int height) {
  // Within half a millimetre: the toolkit measures papers in its own units and rounds.
  for (const PaperInfo& p : kPapers) {
    // Both dimensions must lie within 5 units, tested as two one-sided differences instead of an
    // absolute value. 2103 by 2968 returns A4's 9, never A4 small's 10, and 2159 by 2794 returns
    // Letter's 1 ahead of Letter Small and Note.
    if (p.width - width <= 5 && width - p.width <= 5 && p.height - height <= 5 && height - p.height <= 5) return p.code;
  }
  // 0 when no row is close in both dimensions; a size given in landscape matches only a row stored
  // that way.
  return 0;
}
