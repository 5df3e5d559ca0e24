#include "platform/draw/font_config_preload.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

// Held until exit, whose destruction of it waits for the helper: the process never ends while the
// font library is half way through building its configuration.
struct Loading {
  std::once_flag started;
  std::shared_future<void> done;
};

Loading& TheLoading() {
  static Loading loading;
  return loading;
}

}  // namespace

void StartLoadingFontConfig() {
  Loading& loading = TheLoading();
  std::call_once(loading.started, [&loading] {
    try {
      loading.done = std::async(std::launch::async, [] { FcInit(); }).share();
    } catch (const std::system_error&) {
      // No thread to spare: the configuration is read on first use instead.
    }
  });
}

void WaitForFontConfig() {
  const Loading& loading = TheLoading();
  if (loading.done.valid()) loading.done.wait();
}

}  // namespace platform
