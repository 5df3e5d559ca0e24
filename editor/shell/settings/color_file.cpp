/*
 * Converts a type's colour items to and from the colour file's text through an ini profile in one
 * section. Reading demands the exact header bytes and starts from the current items, so items the
 * file leaves out keep their values.
 */
#include "editor/shell/settings/color_file.h"

#include "editor/foundation/settings/share_data.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/ini_profile.h"

namespace {

constexpr const char* kComment = " テキストエディタ色設定 Ver3"_sj;
constexpr std::string_view kSection = "TovaraColor";

}  // namespace

std::string ColorFileHeader() { return std::string("//") + kComment + "\r\n"; }

std::optional<ColorItemArray> ReadColorFile(std::string_view bytes, const ColorItemArray& current) {
  // A file shorter than the header yields a shorter prefix, which cannot match.
  if (bytes.substr(0, ColorFileHeader().size()) != ColorFileHeader()) return std::nullopt;
  CIniProfile profile(true);
  profile.ReadProfileText(bytes);
  ColorItemArray items = current;
  IOColorItems(profile, kSection, items.data());
  return items;
}

std::string WriteColorFile(const ColorItemArray& items) {
  CIniProfile profile(false);
  ColorItemArray copy = items;  // the exchange takes the items by a pointer it may write through
  IOColorItems(profile, kSection, copy.data());
  return profile.ProfileText(kComment);
}
