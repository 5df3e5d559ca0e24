/*
 * Writes and reads the private clipboard block, which is a 4-byte little-endian length followed by
 * the text bytes, and looks up the registered numbers of the two format names.
 */
#include "editor/foundation/ui/clipboard_formats.h"

#include <cstdint>

#include "platform/input/clipboard.h"

namespace {

constexpr size_t kLengthBytes = 4;

}  // namespace

UINT PrivateClipFormat() { return platform::RegisterClipboardFormat(kPrivateClipFormatName); }
UINT BoxClipFormat() { return platform::RegisterClipboardFormat(kBoxClipFormatName); }

std::string MakePrivateClipBlock(std::string_view text) {
  const auto length = static_cast<uint32_t>(text.size());
  std::string block;
  block.reserve(kLengthBytes + text.size());
  // The lowest byte comes first, so a length of 300 gives the bytes 0x2C, 0x01, 0, 0.
  for (size_t i = 0; i < kLengthBytes; ++i) block.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  block.append(text);
  return block;
}

std::optional<std::string_view> ReadPrivateClipBlock(std::string_view block) {
  if (block.size() < kLengthBytes) return std::nullopt;
  uint32_t length = 0;
  for (size_t i = 0; i < kLengthBytes; ++i)
    length |= static_cast<uint32_t>(static_cast<unsigned char>(block[i])) << (8 * i);
  // The size check above keeps this subtraction from wrapping; a 10-byte block accepts lengths up
  // to 6.
  if (length > block.size() - kLengthBytes) return std::nullopt;
  return block.substr(kLengthBytes, length);
}
