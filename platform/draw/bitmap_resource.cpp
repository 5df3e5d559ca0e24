#include "platform/draw/bitmap_resource.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/draw/image_reader_qt.h"
#include "platform/draw/plain_bmp.h"
#include "platform/system/path.h"

namespace platform {
namespace {

std::mutex registryLock;
// Kept decoded: registering has to decode the bytes to know they are a picture, and every load
// would otherwise decode them again. Null for a picture beyond the DIB section limit.
std::map<UINT, std::shared_ptr<const Bitmap>>& Resources() {
  static std::map<UINT, std::shared_ptr<const Bitmap>> resources;
  return resources;
}

std::unique_ptr<Bitmap> ToBitmap(const QImage& decoded) {
  if (decoded.isNull()) return nullptr;
  const QImage image = decoded.convertToFormat(QImage::Format_RGB32);
  auto bitmap = CreateDIBSection32(image.width(), image.height());
  if (!bitmap) return nullptr;
  // The sizes read once: a call of the toolkit's per pixel kept the loop from being vectorised.
  const int width = image.width();
  const int height = image.height();
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    auto* dst = reinterpret_cast<uint32_t*>(bitmap->Row(y));
    for (int x = 0; x < width; ++x) dst[x] = src[x] & 0xFFFFFF;
  }
  return bitmap;
}

// The picture the bytes of an image file hold; false in decoded when they hold none (a picture
// beyond the DIB section limit is decoded and still null).
std::unique_ptr<Bitmap> DecodeBytes(std::span<const uint8_t> bytes, bool& decoded) {
  if (const auto layout = ReadPlainBmpLayout(bytes.first(std::min(bytes.size(), kPlainBmpHeadBytes)), bytes.size())) {
    decoded = true;
    return DecodePlainBmp(*layout, [bytes](uint64_t offset, std::span<uint8_t> out) {
      std::memcpy(out.data(), bytes.data() + offset, out.size());
      return true;
    });
  }
  const QImage image = ReadImageBytes(bytes);
  decoded = !image.isNull();
  return ToBitmap(image);
}

std::unique_ptr<Bitmap> CopyOf(const Bitmap& source) {
  auto copy = CreateDIBSection32(source.Width(), source.Height());
  if (!copy) return nullptr;
  const size_t rowBytes = static_cast<size_t>(source.Width()) * 4;
  for (int y = 0; y < source.Height(); ++y) std::memcpy(copy->Row(y), source.Row(y), rowBytes);
  return copy;
}

// A stream whose size cannot be told (a pipe) is read to its end.
std::vector<uint8_t> ReadRest(std::ifstream& in) {
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool RegisterBitmapResource(UINT id, std::span<const uint8_t> imageFile) {
  bool decoded = false;
  std::shared_ptr<const Bitmap> bitmap = DecodeBytes(imageFile, decoded);
  if (!decoded) return false;
  std::lock_guard guard(registryLock);
  Resources()[id] = std::move(bitmap);
  return true;
}

std::shared_ptr<const Bitmap> SharedBitmapResource(UINT id) {
  std::lock_guard guard(registryLock);
  const auto it = Resources().find(id);
  return it == Resources().end() ? nullptr : it->second;
}

std::unique_ptr<Bitmap> LoadBitmapResource(UINT id) {
  const std::shared_ptr<const Bitmap> registered = SharedBitmapResource(id);
  return registered ? CopyOf(*registered) : nullptr;
}

std::unique_ptr<Bitmap> LoadBitmapFile(std::string_view path) {
  std::string host;
  if (!ExactHostPath(path, host)) return nullptr;
  std::ifstream in(host, std::ios::binary);
  if (!in) return nullptr;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0);
  if (size < 0 || !in) {
    in.clear();
    const std::vector<uint8_t> bytes = ReadRest(in);
    bool decoded = false;
    return DecodeBytes(bytes, decoded);
  }
  uint8_t head[kPlainBmpHeadBytes] = {};
  const auto headBytes = static_cast<size_t>(std::min<std::streamoff>(size, kPlainBmpHeadBytes));
  if (!in.read(reinterpret_cast<char*>(head), static_cast<std::streamsize>(headBytes))) return nullptr;
  if (const auto layout = ReadPlainBmpLayout(std::span(head, headBytes), static_cast<uint64_t>(size))) {
    // The rows come in file order: the stream moves only once, to the first.
    uint64_t at = headBytes;
    return DecodePlainBmp(*layout, [&in, &at](uint64_t offset, std::span<uint8_t> out) {
      if (offset != at && !in.seekg(static_cast<std::streamoff>(offset))) return false;
      if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) return false;
      at = offset + out.size();
      return true;
    });
  }
  // Any other picture goes whole to the toolkit's reader, read in one piece.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::copy_n(head, headBytes, bytes.begin());
  if (size > static_cast<std::streamoff>(headBytes) &&
      !in.read(reinterpret_cast<char*>(bytes.data() + headBytes), size - static_cast<std::streamoff>(headBytes)))
    return nullptr;
  bool decoded = false;
  return DecodeBytes(bytes, decoded);
}

}  // namespace platform
