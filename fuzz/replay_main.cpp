// The replay program of the fuzz targets for builds without libFuzzer: `fuzz_replay TARGET INPUT...`
// feeds every file of the folders (or the files) named after the target to it once, in name order,
// and fails when the target is unknown or there was nothing to feed. A fault shows as the
// sanitizers' or the system's report, after the name of the input that caused it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/replay_targets.h"

namespace {

const FuzzTarget* FindTarget(const char* name) {
  for (const FuzzTarget& target : FuzzTargets()) {
    if (std::strcmp(target.name, name) == 0) return &target;
  }
  return nullptr;
}

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    if (!std::filesystem::is_directory(arg)) {
      inputs.push_back(arg);
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(arg)) {
      if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const FuzzTarget* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
  if (target == nullptr) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET INPUT...; TARGET is one of:\n");
    for (const FuzzTarget& known : FuzzTargets()) std::fprintf(stderr, "  %s\n", known.name);
    return 1;
  }
  const std::vector<std::filesystem::path> inputs = Inputs(argc, argv);
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    // A block of exactly the input's size (never null, as libFuzzer's), so that a read past its
    // end is caught.
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto data = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    std::fprintf(stderr, "%s\n", path.c_str());
    target->run(data.get(), bytes.size());
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  return 0;
}
