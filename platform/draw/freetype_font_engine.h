// The system's fonts: fontconfig finds the face files, FreeType renders their glyphs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/font.h"
#include "platform/draw/sfnt_line_metrics.h"

namespace platform {

// The font file that stands for a face name, and the family it holds.
struct ResolvedFace {
  std::string file;    // empty when no font file was found at all
  int index = 0;       // face inside a collection file
  std::string family;  // UTF-8, as the file names itself
};

class FreeTypeFontEngine final : public FontEngine {
 public:
  // The process-wide engine, built on first use.
  static FreeTypeFontEngine& Instance();

  FreeTypeFontEngine();
  ~FreeTypeFontEngine() override;
  FreeTypeFontEngine(const FreeTypeFontEngine&) = delete;
  FreeTypeFontEngine& operator=(const FreeTypeFontEngine&) = delete;

  std::unique_ptr<FontFace> OpenFace(const FaceRequest& request) override;

  // The four Japanese face names map to the four IPA families, and each family's own name to
  // itself; an empty or unknown name gets the Gothic one (a vertical mark in front is passed over).
  static std::string_view FamilyForFaceName(std::string_view faceName);
  ResolvedFace Resolve(std::string_view faceName);
  // The line metrics of a resolved face's file, read straight from its tables; empty when it is
  // not a font with those tables.
  std::optional<FaceLineMetrics> LineMetrics(const ResolvedFace& face);
  // The same as the renderer reads them when it opens the face, which LineMetrics does only for a
  // file whose tables cannot be read straight.
  std::optional<FaceLineMetrics> RendererLineMetrics(const ResolvedFace& face);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
