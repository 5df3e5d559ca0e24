/*
 * Keeps texts by id in one process-wide map guarded by a mutex, and copies them into callers'
 * buffers. RegisterString replaces any text under the id, FindString returns a view of the stored
 * copy, and LoadString copies a prefix of it that ends on a whole Shift-JIS character, then a NUL.
 */
#include "platform/core/string_resource.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/text/sjis.h"

namespace platform {
namespace {

struct Registry {
  std::mutex lock;
  // Texts are kept behind their own allocation so a view handed out survives later inserts.
  std::map<UINT, std::unique_ptr<std::string>> texts;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterString(UINT id, std::string_view text) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  r.texts[id] = std::make_unique<std::string>(text);
}

std::string_view FindString(UINT id) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  const auto it = r.texts.find(id);
  return it == r.texts.end() ? std::string_view() : std::string_view(*it->second);
}

}  // namespace platform

int LoadString(HINSTANCE, UINT uID, char* lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax < 1) return 0;
  const std::string_view text = platform::FindString(uID);
  int n = 0;
  while (n < static_cast<int>(text.size())) {
    // A lead byte as the text's last byte counts as one byte.
    const int step =
        platform::IsSjisLead(static_cast<unsigned char>(text[n])) && n + 1 < static_cast<int>(text.size()) ? 2 : 1;
    // Stops before a character that would leave no room for the NUL: with size 4 and the text "a",
    // a two-byte character, "b", n goes 1, then 3, and "b" is left out.
    if (n + step > cchBufferMax - 1) break;
    n += step;
  }
  if (n > 0) std::memcpy(lpBuffer, text.data(), n);
  lpBuffer[n] = '\0';
  return n;
}
