/*
 * Opens fonts for the text engine: a face name maps to a family, fontconfig matches that family to
 * a font file and collection index, and FreeType opens the file and realises one size of it for
 * each request. Impl keeps each family's match for the engine's life. It holds each opened file
 * through a weak pointer, so every face of one file shares a single FT_Face while any is alive,
 * and the file is opened anew once all are gone. Each FreeTypeFace owns its own FT_Size and
 * activates it before every glyph. Every file holds the library by shared_ptr, so the library is
 * released only after the last face.
 */
#include "platform/draw/freetype_font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/draw/font_config_preload.h"
#include "platform/text/sjis_literal.h"

namespace platform {
namespace {

// The library handle outlives every face opened from it, whoever is destroyed last.
struct Library {
  // Null when FreeType fails to start; the engine then opens no face and reads no metrics through
  // the renderer.
  FT_Library handle = nullptr;
  Library() {
    if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
  }
  ~Library() {
    if (handle) FT_Done_FreeType(handle);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// One opened face file, shared by every size realised from it.
struct FaceFile {
  // Keeps the library alive for as long as this face, even when a FreeTypeFace outlives the
  // engine's Impl.
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  FaceFile(std::shared_ptr<Library> lib, const ResolvedFace& resolved) : library(std::move(lib)) {
    // A failed open leaves face null; Open checks for this and returns nullptr without caching the
    // file.
    if (FT_New_Face(library->handle, resolved.file.c_str(), resolved.index, &face) != 0) face = nullptr;
  }
  ~FaceFile() {
    if (face) FT_Done_Face(face);
  }
  FaceFile(const FaceFile&) = delete;
  FaceFile& operator=(const FaceFile&) = delete;
};

// Rounds a 26.6 fixed-point value to whole pixels, halves up: 96 (1.5 px) gives (96 + 32) >> 6 =
// 2, and 95 gives 1.
int32_t Round26_6(FT_Pos v) { return static_cast<int32_t>((v + 32) >> 6); }

class FreeTypeFace final : public FontFace {
 public:
  FreeTypeFace(std::shared_ptr<FaceFile> file, FT_Size size, const FaceRequest& request)
      : m_file(std::move(file)), m_size(size), m_request(request) {
    const FT_Face face = m_file->face;
    // Pixels per font unit. At 16 px on a 2048-unit em, an underline 100 units thick is
    // lround(0.78) = 1 px; the max keeps a face that reports 0 units from dividing by zero.
    const double scale = static_cast<double>(request.pixelHeight) / std::max<int>(face->units_per_EM, 1);
    auto px = [&](double units) { return static_cast<int32_t>(std::lround(units * scale)); };
    FontMetrics& m = m_metrics;
    m.cell = CellMetricsForHeight(request.pixelHeight);
    m.underlineThickness = std::max(1, px(face->underline_thickness));
    // FreeType gives the underline position as negative below the baseline; negated, it becomes a
    // downward distance of at least 1 px.
    m.underlineOffset = std::max(1, px(-face->underline_position));
    m.strikeOutThickness = m.underlineThickness;
    // Fallback strike-out at 3/10 of the ascent above the baseline, with negative meaning up: an
    // ascent of 13 gives 39 / 10 = 3, so -3.
    m.strikeOutOffset = -std::max(1, m.cell.ascent * 3 / 10);
    // Used only when the OS/2 table is valid (FreeType marks an invalid one with version 0xFFFF)
    // and gives a positive strike-out position.
    if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
      m.strikeOutOffset = -px(os2->yStrikeoutPosition);
      m.strikeOutThickness = std::max(1, px(os2->yStrikeoutSize));
    }
    // Bars stay inside the cell, where the text's background is painted.
    m.underlineOffset = std::min(m.underlineOffset, std::max(0, m.cell.descent - m.underlineThickness));
  }

  // Runs before m_file is released, so the face the size belongs to still exists when the size is
  // freed.
  ~FreeTypeFace() override { FT_Done_Size(m_size); }

  const FontMetrics& Metrics() const override { return m_metrics; }

  Glyph RenderGlyph(char32_t codePoint) override {
    Glyph glyph;
    const FT_Face face = m_file->face;
    // Every FreeTypeFace of one file shares the face's active size and glyph slot, so this face's
    // size is activated before each load; a failure returns an empty glyph.
    if (FT_Activate_Size(m_size) != 0) return glyph;
    // A code point the face lacks gives index 0, the face's missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    const FT_Int32 target = m_request.smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    // Embedded bitmaps are skipped so every glyph loads as an outline, which the emboldening and
    // oblique synthesis below work on.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | target) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (m_request.bold) FT_GlyphSlot_Embolden(slot);
    if (m_request.italic) FT_GlyphSlot_Oblique(slot);
    // The advance is read after the synthesis, from the very load the shape is rendered from.
    glyph.advance = Round26_6(slot->advance.x);
    // A failed render keeps the advance already set but leaves the glyph without pixels.
    if (FT_Render_Glyph(slot, m_request.smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return glyph;
    const FT_Bitmap& bm = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int32_t>(bm.width);
    glyph.height = static_cast<int32_t>(bm.rows);
    // One coverage byte per pixel, width bytes a row; a glyph without pixels, such as a space,
    // gets an empty vector.
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int32_t y = 0; y < glyph.height; ++y) {
      // A negative pitch means the rows are stored bottom-up, so row y is read height - 1 - y rows
      // into the buffer.
      const unsigned char* row = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                                               : bm.buffer + static_cast<ptrdiff_t>(glyph.height - 1 - y) * -bm.pitch;
      uint8_t* out = &glyph.coverage[static_cast<size_t>(y) * glyph.width];
      for (int32_t x = 0; x < glyph.width; ++x) {
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Mono packs 8 pixels a byte with the leftmost in the high bit: pixel 10 is bit 0x20 of
          // byte 1, and it becomes 0 or 255.
          out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
          // Gray levels are scaled to 0..255. With 256 levels they pass through unchanged; with 16
          // levels, 15 becomes 255 and 8 becomes 136. Other pixel modes stay 0.
          out[x] = static_cast<uint8_t>(bm.num_grays == 256 ? row[x] : row[x] * 255 / std::max(1, bm.num_grays - 1));
        }
      }
    }
    return glyph;
  }

 private:
  std::shared_ptr<FaceFile> m_file;
  FT_Size m_size;
  FaceRequest m_request;
  FontMetrics m_metrics{};
};

// The first string the pattern holds for the object, or an empty string when it holds none.
std::string FcString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// The configuration the helper reads ahead (waited for, not read a second time beside it).
FcConfig* SharedConfig() {
  WaitForFontConfig();
  // A null argument references the current configuration; Impl's destructor drops that reference
  // with FcConfigDestroy.
  return FcConfigReference(nullptr);
}

}  // namespace

// Nothing is ever removed from resolved, so each family is matched only once. An expired entry in
// files is replaced the next time its file is opened.
struct FreeTypeFontEngine::Impl {
  std::shared_ptr<Library> library = std::make_shared<Library>();
  // The process's current configuration, which the toolkit's font database reads too: a
  // configuration of our own would read every configuration file and font cache a second time.
  FcConfig* config = SharedConfig();
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, ResolvedFace, std::less<>> resolved;             // by family
  std::map<std::pair<std::string, int>, std::weak_ptr<FaceFile>> files;  // by file and index

  ~Impl() {
    if (config) FcConfigDestroy(config);
  }

  // Matches with Japanese as the language, so fontconfig's substitutions favour Japanese fonts. A
  // failed match, or no configuration, is cached as an empty ResolvedFace, which OpenFace and
  // LineMetrics treat as no font.
  ResolvedFace Resolve(std::string_view family) {
    if (auto it = resolved.find(family); it != resolved.end()) return it->second;
    ResolvedFace out;
    if (config) {
      const std::string name(family);
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
      // Configuration substitution, then the defaults, then the match: the order fontconfig
      // expects.
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        out.file = FcString(match, FC_FILE);
        out.family = FcString(match, FC_FAMILY);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
    // Misses are stored too, so a family with no font is not matched again.
    resolved.emplace(std::string(family), out);
    return out;
  }

  // Returns the live FaceFile for this file and index when any face still holds it, and otherwise
  // opens the file anew. A file FreeType cannot open gives null and is not stored, so the next
  // call tries again.
  std::shared_ptr<FaceFile> Open(const ResolvedFace& face) {
    auto key = std::make_pair(face.file, face.index);
    if (auto it = files.find(key); it != files.end()) {
      if (auto file = it->second.lock()) return file;
    }
    auto file = std::make_shared<FaceFile>(library, face);
    if (!file->face) return nullptr;
    files[key] = file;
    return file;
  }
};

// Built on the first call, with thread-safe static initialisation, and kept until the process
// exits.
FreeTypeFontEngine& FreeTypeFontEngine::Instance() {
  static FreeTypeFontEngine engine;
  return engine;
}

FreeTypeFontEngine::FreeTypeFontEngine() : m_impl(std::make_unique<Impl>()) {}
FreeTypeFontEngine::~FreeTypeFontEngine() = default;

std::string_view FreeTypeFontEngine::FamilyForFaceName(std::string_view faceName) {
  // A leading '@' is dropped, so a name with the mark resolves as the name without it.
  if (!faceName.empty() && faceName.front() == '@') faceName.remove_prefix(1);
  static const std::pair<std::string_view, std::string_view> kFamilies[] = {
      {"ＭＳ ゴシック"_sj, "IPAGothic"},
      {"ＭＳ Ｐゴシック"_sj, "IPAPGothic"},
      {"ＭＳ 明朝"_sj, "IPAMincho"},
      {"ＭＳ Ｐ明朝"_sj, "IPAPMincho"},
      // The families' own names, which the font chooser gives back, name themselves.
      {"IPAGothic", "IPAGothic"},
      {"IPAPGothic", "IPAPGothic"},
      {"IPAMincho", "IPAMincho"},
      {"IPAPMincho", "IPAPMincho"},
  };
  // Exact comparison; any other name, including the empty one, falls back to the first entry's
  // family.
  for (const auto& [name, family] : kFamilies) {
    if (faceName == name) return family;
  }
  return kFamilies[0].second;
}

ResolvedFace FreeTypeFontEngine::Resolve(std::string_view faceName) {
  // The cache is keyed by family, so a Japanese name and the matching IPA name share one match.
  return m_impl->Resolve(FamilyForFaceName(faceName));
}

std::optional<FaceLineMetrics> FreeTypeFontEngine::LineMetrics(const ResolvedFace& resolved) {
  if (resolved.file.empty()) return std::nullopt;
  // Straight from the tables where the file has them: opening the face would read much of the
  // file. A named instance of a variable font (an index above 16 bits) takes the face's way.
  if (resolved.index >= 0 && resolved.index <= 0xFFFF) {
    // When the tables cannot be read, this falls through to opening the face.
    if (std::optional<FaceLineMetrics> m = ReadSfntLineMetrics(resolved.file, static_cast<uint32_t>(resolved.index)))
      return m;
  }
  return RendererLineMetrics(resolved);
}

std::optional<FaceLineMetrics> FreeTypeFontEngine::RendererLineMetrics(const ResolvedFace& resolved) {
  if (!m_impl->library->handle) return std::nullopt;
  // Goes through the engine's file cache, so a face already open for rendering is reused; the
  // reference is dropped on return.
  const std::shared_ptr<FaceFile> file = m_impl->Open(resolved);
  if (!file) return std::nullopt;
  const FT_Face face = file->face;
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  // Without an hhea table, or with a zero em, the file gives no metrics.
  if (!hhea || face->units_per_EM == 0) return std::nullopt;
  FaceLineMetrics m;
  m.unitsPerEm = face->units_per_EM;
  m.ascender = hhea->Ascender;
  m.descender = hhea->Descender;
  m.lineGap = hhea->Line_Gap;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    m.hasOs2 = true;
    // Bit 7 of fsSelection is USE_TYPO_METRICS, which asks layout to prefer the typo values.
    m.useTypoMetrics = (os2->fsSelection & (1u << 7)) != 0;
    m.typoAscender = os2->sTypoAscender;
    m.typoDescender = os2->sTypoDescender;
    m.typoLineGap = os2->sTypoLineGap;
    m.winAscent = os2->usWinAscent;
    m.winDescent = os2->usWinDescent;
  }
  return m;
}

std::unique_ptr<FontFace> FreeTypeFontEngine::OpenFace(const FaceRequest& request) {
  // A height of 0 or less opens nothing.
  if (!m_impl->library->handle || request.pixelHeight <= 0) return nullptr;
  const ResolvedFace resolved = Resolve(request.faceName);
  if (resolved.file.empty()) return nullptr;
  std::shared_ptr<FaceFile> file = m_impl->Open(resolved);
  if (!file) return nullptr;
  FT_Size size = nullptr;
  // Each request gets its own size on the shared face, so faces of different heights from one file
  // leave each other's scaling alone.
  if (FT_New_Size(file->face, &size) != 0) return nullptr;
  // FT_Set_Pixel_Sizes scales the face's active size, so the new size is activated first; a width
  // of 0 means the same as the height.
  if (FT_Activate_Size(size) != 0 ||
      FT_Set_Pixel_Sizes(file->face, 0, static_cast<FT_UInt>(request.pixelHeight)) != 0) {
    FT_Done_Size(size);
    return nullptr;
  }
  return std::make_unique<FreeTypeFace>(std::move(file), size, request);
}

}  // namespace platform
