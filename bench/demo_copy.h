// A copy of the built demo for a benchmark that starts the game, with its script replaced when one
// is given: the game writes its records into the folder it runs in. One of this process's own,
// removed when the benchmark ends, so that two benchmarks running at once never share one. The
// benchmark's target defines VREL_DEMO_GAME_DIR.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class DemoCopy {
 public:
  DemoCopy(const std::string& name, const char* script)
      : m_dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(m_dir);
    std::filesystem::copy(VREL_DEMO_GAME_DIR, m_dir, std::filesystem::copy_options::recursive);
    if (script != nullptr) std::ofstream(m_dir / "start.txt", std::ios::binary | std::ios::trunc) << script;
  }
  ~DemoCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  DemoCopy(const DemoCopy&) = delete;
  DemoCopy& operator=(const DemoCopy&) = delete;
  const std::filesystem::path& dir() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
};
