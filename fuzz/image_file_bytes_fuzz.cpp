// The bytes of an image file as the layer registers them, as a bitmap resource and as an icon
// resource: the kind their first bytes tell picks the toolkit's reader (image_file_kind.h). Bytes
// that decode to no picture are refused; a picture that is kept loads again as a bitmap unless it
// is beyond the DIB section limit.
//
// Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "platform/draw/bitmap_resource.h"
#include "platform/draw/image_file_kind.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Environment();
  platform::EnsureGuiApp();
  const std::span<const uint8_t> bytes(data, size);
  platform::ImageFileKind(bytes);
  constexpr UINT kId = 64999;
  if (platform::RegisterBitmapResource(kId, bytes)) platform::LoadBitmapResource(kId);
  platform::RegisterIconResource("#64999", bytes);
  return 0;
}
