// The custom-menu file ("*.mnu"): a fixed layout of 6971 bytes, little-endian: 46 bytes of
// identification, the 25 menu names of 33 bytes, the 25 item counts, the 25 x 48 command ids and
// the 25 x 48 access keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/foundation/settings/shared_settings.h"

constexpr size_t kCustomMenuFileSize = 6971;

struct CustomMenuFileData {
  char szCMN[kCustomMenuCount][33] = {};
  int32_t nCMIN[kCustomMenuCount] = {};
  int32_t nCMIF[kCustomMenuCount][kCustomMenuItems] = {};
  char nCMIK[kCustomMenuCount][kCustomMenuItems] = {};
  // Field by field: the padding after the names belongs to no menu.
  bool operator==(const CustomMenuFileData&) const = default;
};

// The menus of a file read from memory into a fresh copy; none (the format message's case) when a
// block is short, the identification differs, or a count lies outside 0-48 (a larger one would
// index past the 48 items later). Bytes after the last block are not read. A name that fills its
// 33 bytes without a NUL is cut to the whole characters of its first 32 bytes.
std::optional<CustomMenuFileData> ReadCustomMenuFile(std::string_view bytes);
// The file's 6971 bytes.
std::string WriteCustomMenuFile(const CustomMenuFileData& data);

// The menus between the common settings and the file's blocks.
CustomMenuFileData CustomMenusOf(const CommonSettings& common);
void SetCustomMenus(CommonSettings& common, const CustomMenuFileData& data);
