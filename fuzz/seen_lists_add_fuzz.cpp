// scene.ini as the game reads it at start, then scenes and pictures added as a run adds them: the
// names come from the same input, so the file's counts and names meet additions of every length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "game/system/seen_lists.h"

namespace {

template <int N>
void CheckList(const SeenNameList<N>& list) {
  if (list.count < 0 || list.count > N || list.maximum < 0 || list.maximum > N) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Environment();
  const std::string_view input = fuzz::Text(data, size);
  fuzz::WriteFile("scene.ini", {data, size});
  static constexpr std::string_view kPictures = "[Pictures]\r\nPicture=0\r\nMaxPicture=4\r\n";
  fuzz::WriteFile("picture.ini", {reinterpret_cast<const uint8_t*>(kPictures.data()), kPictures.size()});
  SceneProfile = CIniProfile();
  PictureProfile = CIniProfile();
  SeenSceneList = {};
  SeenPictureList = {};
  if (!SceneProfile.ReadProfile("scene.ini") || !PictureProfile.ReadProfile("picture.ini") ||
      !ExchangeSeenLists(kSeenListsRead)) {
    return 0;
  }
  // Every line of the input is also a name to add, as a script would give it.
  size_t start = 0;
  for (int added = 0; added < 16 && start <= input.size(); ++added) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view name = input.substr(start, end - start);
    AddSeenScene(name);
    AddSeenPicture(name);
    IsSceneSeen(name);
    CheckList(SeenSceneList);
    CheckList(SeenPictureList);
    start = end + 1;
  }
  return 0;
}
