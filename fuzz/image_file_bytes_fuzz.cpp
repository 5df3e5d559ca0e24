// The bytes of an image file as the layer registers them, as a bitmap resource and as an icon
// resource: the kind their first bytes tell picks the toolkit's reader (image_file_kind.h). Bytes
// that decode to no picture are refused; a picture that is kept loads again as a bitmap unless it
// is beyond the DIB section limit. A BMP the layer decodes itself (plain_bmp.h) must give the pixels
// the toolkit's reader gives.
//
// Input: the file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <QImage>

#include "fuzz_support.h"
#include "platform/draw/bitmap_resource.h"
#include "platform/draw/image_file_kind.h"
#include "platform/draw/image_reader_qt.h"
#include "platform/draw/plain_bmp.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Environment();
  platform::EnsureGuiApp();
  const std::span<const uint8_t> bytes(data, size);
  platform::ImageFileKind(bytes);
  constexpr UINT kId = 64999;
  if (platform::RegisterBitmapResource(kId, bytes)) platform::LoadBitmapResource(kId);
  if (platform::ReadPlainBmpLayout(bytes.first(std::min(size, platform::kPlainBmpHeadBytes)), size)) {
    const auto own = platform::SharedBitmapResource(kId);
    const QImage toolkit = platform::ReadImageBytes(bytes).convertToFormat(QImage::Format_RGB32);
    if (!own || own->Width() != toolkit.width() || own->Height() != toolkit.height()) std::abort();
    for (int y = 0; y < toolkit.height(); ++y)
      for (int x = 0; x < toolkit.width(); ++x)
        if (reinterpret_cast<const uint32_t*>(own->Row(y))[x] != (toolkit.pixel(x, y) & 0xFFFFFFu)) std::abort();
  }
  platform::RegisterIconResource("#64999", bytes);
  return 0;
}
