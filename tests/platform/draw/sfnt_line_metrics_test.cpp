/*
 * Tests ReadSfntLineMetrics, which reads a face's units per em, its horizontal header's ascender,
 * descender and line gap and, when the OS/2 table is usable, its typographic and Windows metrics,
 * either through a read callback or from a file path. Fonts and collections built by
 * sfnt_font_bytes check which tables and sizes count and which faces are refused. Every font
 * fontconfig lists is then compared with the metrics the FreeType engine reports on opening the
 * same face.
 */
#include "platform/draw/sfnt_line_metrics.h"

#include <algorithm>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/draw/font_config_preload.h"
#include "platform/draw/freetype_font_engine.h"
#include "sfnt_font_bytes.h"

namespace {

using platform::FaceLineMetrics;
using platform::ReadSfntLineMetrics;
using sfnt_font_bytes::Face;

std::optional<FaceLineMetrics> Read(const std::vector<uint8_t>& font, uint32_t index) {
  return ReadSfntLineMetrics(
      [&font](uint64_t offset, std::span<unsigned char> out) {
        // Refuses reads past the end; the check is written as subtraction so offset + size cannot
        // overflow.
        if (offset > font.size() || font.size() - offset < out.size()) return false;
        std::copy_n(font.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
      },
      index);
}

// The horizontal header's fields are always expected; the OS/2 fields only when os2 is set,
// otherwise they keep their defaults.
FaceLineMetrics Expected(const Face& f, bool os2) {
  FaceLineMetrics m;
  m.unitsPerEm = f.unitsPerEm;
  m.ascender = f.ascender;
  m.descender = f.descender;
  m.lineGap = f.lineGap;
  if (os2) {
    m.hasOs2 = true;
    // Bit 0x80 of fsSelection alone decides useTypoMetrics.
    m.useTypoMetrics = (f.fsSelection & 0x80) != 0;
    m.typoAscender = f.typoAscender;
    m.typoDescender = f.typoDescender;
    m.typoLineGap = f.typoLineGap;
    m.winAscent = f.winAscent;
    m.winDescent = f.winDescent;
  }
  return m;
}

TEST(SfntLineMetrics, ReadsTheTablesOfAFontOrACollectionsFace) {
  const Face plain;
  Face typo;
  typo.fsSelection = 0x80;
  // A Windows ascent of its own shows whether the reader takes the right face.
  typo.winAscent = 1100;
  Face shortOs2;
  shortOs2.os2Version = 1;
  shortOs2.os2Length = 78;
  Face absentOs2;
  absentOs2.os2Version = 0xFFFF;
  Face noOs2;
  noOs2.os2Version.reset();
  Face version0;
  version0.os2Version = 0;
  version0.os2Length = 78;
  Face version5;
  version5.os2Version = 5;
  Face noHhea;
  noHhea.hhea = false;
  Face smallEm, largeEm;
  smallEm.unitsPerEm = 15;
  // Just outside the accepted range of 16 to 16384.
  largeEm.unitsPerEm = 16385;
  const std::vector<uint8_t> collection = sfnt_font_bytes::Collection({plain, typo});
  std::vector<uint8_t> os2Cut = sfnt_font_bytes::Font(plain);
  os2Cut.resize(os2Cut.size() - 10);  // the OS/2 table comes last
  std::vector<uint8_t> recordsCut = sfnt_font_bytes::Font(plain);
  // 30 bytes ends inside the table records.
  recordsCut.resize(30);
  struct Case {
    const char* name;
    std::vector<uint8_t> font;
    uint32_t index;
    std::optional<FaceLineMetrics> metrics;
  };
  const Case cases[] = {
      {"a font", sfnt_font_bytes::Font(plain), 0, Expected(plain, true)},
      {"typographic metrics asked for", sfnt_font_bytes::Font(typo), 0, Expected(typo, true)},
      {"an OS/2 table of version 0", sfnt_font_bytes::Font(version0), 0, Expected(version0, true)},
      {"an OS/2 table short for its version counts as none", sfnt_font_bytes::Font(shortOs2), 0,
       Expected(shortOs2, false)},
      {"a version 5 table one field short counts as none", sfnt_font_bytes::Font(version5), 0,
       Expected(version5, false)},
      {"an OS/2 table of version 0xFFFF counts as none", sfnt_font_bytes::Font(absentOs2), 0,
       Expected(absentOs2, false)},
      {"no OS/2 table", sfnt_font_bytes::Font(noOs2), 0, Expected(noOs2, false)},
      {"the first face of a collection", collection, 0, Expected(plain, true)},
      {"the second face of a collection", collection, 1, Expected(typo, true)},
      {"a face beyond the collection", collection, 2, std::nullopt},
      {"a second face of a single font", sfnt_font_bytes::Font(plain), 1, std::nullopt},
      {"no horizontal header", sfnt_font_bytes::Font(noHhea), 0, std::nullopt},
      {"units per em below 16", sfnt_font_bytes::Font(smallEm), 0, std::nullopt},
      {"units per em above 16384", sfnt_font_bytes::Font(largeEm), 0, std::nullopt},
      {"an OS/2 table the file's end cuts counts as none", os2Cut, 0, Expected(plain, false)},
      {"a file cut within its table records", recordsCut, 0, std::nullopt},
      {"no font", std::vector<uint8_t>(200, 'x'), 0, std::nullopt},
      {"nothing", {}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Optionals compare equal only if both are empty or both hold equal metrics.
    EXPECT_EQ(Read(c.font, c.index), c.metrics);
  }
}

// Every font installed here reads as the renderer reads it when it opens the face: the fonts the
// program meets, whatever their kind (TrueType, OpenType, collections).
TEST(SfntLineMetrics, EveryInstalledFontReadsAsTheRendererReadsIt) {
  platform::WaitForFontConfig();
  FcInit();
  FcPattern* all = FcPatternCreate();
  // Only the file path and face index of each font are asked for.
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, all, objects);
  ASSERT_NE(fonts, nullptr);
  platform::FreeTypeFontEngine& engine = platform::FreeTypeFontEngine::Instance();
  int compared = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    // Entries without a path or index, or whose index is outside 0 to 0xFFFF, are skipped.
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch || index < 0 || index > 0xFFFF)
      continue;
    const std::string path = reinterpret_cast<const char*>(file);
    SCOPED_TRACE(path + " " + std::to_string(index));
    // Faces the engine cannot read give nullopt, and the reader must give nullopt for them too;
    // compared counts only faces with metrics.
    const std::optional<FaceLineMetrics> want = engine.RendererLineMetrics({path, index, ""});
    if (want) ++compared;
    EXPECT_EQ(ReadSfntLineMetrics(path, static_cast<uint32_t>(index)), want);
  }
  // Freed in the reverse of the order they were made.
  FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  EXPECT_GT(compared, 0) << "the setup installs the Japanese faces";
  // A path that does not exist gives no metrics.
  EXPECT_EQ(ReadSfntLineMetrics(std::string("/nonexistent/font.ttf"), 0), std::nullopt);
}

}  // namespace
