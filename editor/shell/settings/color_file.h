// The colour file ("*.col"): a type's 44 colour items as an ini profile, written with CR LF as
// "// テキストエディタ色設定 Ver3", an empty line, "[TovaraColor]", the items' "C[key]=..." lines in
// key byte order and an empty line (the settings file's forms of the colour items).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/foundation/settings/shared_settings.h"

using ColorItemArray = std::array<ColorItem, kColorItemCount>;

// The first line as the export writes it, line end included; a file that does not begin with these
// bytes is of another format (an LF-only copy too).
std::string ColorFileHeader();

// The colour items of a file read from memory into a fresh copy of `current`, whose items the file
// does not name keep their values; none when the file does not begin with ColorFileHeader().
std::optional<ColorItemArray> ReadColorFile(std::string_view bytes, const ColorItemArray& current);
std::string WriteColorFile(const ColorItemArray& items);
