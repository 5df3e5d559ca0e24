/*
 * Reads and writes the custom-menu file's fixed byte layout, and copies the menus to and from the
 * common settings. Each block's offset follows from the field sizes, and the static_asserts tie
 * their total to kCustomMenuFileSize. Integers are handled byte by byte in little-endian order, so
 * the result does not depend on the host's byte order.
 */
#include "editor/shell/settings/custom_menu_file.h"

#include <cstring>

#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis_literal.h"

namespace {

constexpr std::string_view kIdentificationText = "テキストエディタ カスタムメニュー設定ファイル"_sj;
static_assert(kIdentificationText.size() == 45);
// The 45-byte text plus the 0x1A byte that Identification appends.
constexpr size_t kIdentificationSize = 46;
constexpr size_t kNamesAt = kIdentificationSize;
constexpr size_t kCountsAt = kNamesAt + sizeof(CustomMenuFileData::szCMN);
constexpr size_t kIdsAt = kCountsAt + sizeof(CustomMenuFileData::nCMIN);
constexpr size_t kKeysAt = kIdsAt + sizeof(CustomMenuFileData::nCMIF);
static_assert(kKeysAt + sizeof(CustomMenuFileData::nCMIK) == kCustomMenuFileSize);

std::string Identification() {
  std::string id(kIdentificationText);
  id.push_back('\x1A');
  return id;
}

int32_t ReadInt(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  // Assembles from the highest byte down; the bytes 01 00 00 00 give 1.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

void AppendInt(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<CustomMenuFileData> ReadCustomMenuFile(std::string_view bytes) {
  // The length is checked first, so every later fixed-offset read stays inside bytes.
  if (bytes.size() < kCustomMenuFileSize || bytes.substr(0, kIdentificationSize) != Identification()) {
    return std::nullopt;
  }
  CustomMenuFileData data;
  // Every count is checked before any name or item is read, so one bad count rejects the whole
  // file.
  for (int m = 0; m < kCustomMenuCount; ++m) {
    const int32_t count = ReadInt(bytes, kCountsAt + 4 * static_cast<size_t>(m));
    if (count < 0 || count > kCustomMenuItems) return std::nullopt;
    data.nCMIN[m] = count;
  }
  for (int m = 0; m < kCustomMenuCount; ++m) {
    const std::string_view name = bytes.substr(kNamesAt + 33 * static_cast<size_t>(m), 33);
    char* out = data.szCMN[m];
    // A name with a NUL inside its 33 bytes is copied whole. Without one, at most 32 bytes of
    // whole characters are kept, so the zero-initialised last byte still ends the string.
    if (name.find('\0') != std::string_view::npos) {
      std::memcpy(out, name.data(), 33);
    } else {
      const int kept = WholeCharsPrefixLength(name.data(), 33, 32);
      std::memcpy(out, name.data(), static_cast<size_t>(kept));
    }
    for (int i = 0; i < kCustomMenuItems; ++i) {
      const size_t item = static_cast<size_t>(m) * kCustomMenuItems + static_cast<size_t>(i);
      data.nCMIF[m][i] = ReadInt(bytes, kIdsAt + 4 * item);
      data.nCMIK[m][i] = bytes[kKeysAt + item];
    }
  }
  return data;
}

std::string WriteCustomMenuFile(const CustomMenuFileData& data) {
  std::string out = Identification();
  out.reserve(kCustomMenuFileSize);
  // The two-dimensional arrays are contiguous, so one append writes all name bytes in menu order;
  // nCMIK is written the same way.
  out.append(&data.szCMN[0][0], sizeof data.szCMN);
  for (int32_t count : data.nCMIN) AppendInt(out, count);
  for (const auto& menu : data.nCMIF) {
    for (int32_t id : menu) AppendInt(out, id);
  }
  out.append(&data.nCMIK[0][0], sizeof data.nCMIK);
  return out;
}

CustomMenuFileData CustomMenusOf(const CommonSettings& common) {
  CustomMenuFileData data;
  std::memcpy(data.szCMN, common.szCMN, sizeof data.szCMN);
  std::memcpy(data.nCMIN, common.nCMIN, sizeof data.nCMIN);
  std::memcpy(data.nCMIF, common.nCMIF, sizeof data.nCMIF);
  std::memcpy(data.nCMIK, common.nCMIK, sizeof data.nCMIK);
  return data;
}

void SetCustomMenus(CommonSettings& common, const CustomMenuFileData& data) {
  std::memcpy(common.szCMN, data.szCMN, sizeof data.szCMN);
  std::memcpy(common.nCMIN, data.nCMIN, sizeof data.nCMIN);
  std::memcpy(common.nCMIF, data.nCMIF, sizeof data.nCMIF);
  std::memcpy(common.nCMIK, data.nCMIK, sizeof data.nCMIK);
}
