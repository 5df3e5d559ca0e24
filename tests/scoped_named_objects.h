// A name for the named objects one test makes (a shared record, named locks), unique to the
// running process, and their removal when the scope ends, however the test ends: the record's
// shared memory and the lock files of the name and of every name made from it ("<name>.life", ...).
// Nothing of the user's own names is touched.
#pragma once

#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/system/named_lock.h"
#include "platform/system/shared_memory.h"

// Removes the files of the user's runtime folder (lock files, sockets) whose name `ours` accepts.
template <class Ours>
void RemoveRuntimeFiles(Ours&& ours) {
  const std::string dir = platform::RuntimeDirectory();
  if (dir.empty()) return;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (ours(entry.path().filename().string())) files.push_back(entry.path());
  }
  for (const auto& file : files) std::filesystem::remove(file, error);
}

class ScopedNamedObjects {
 public:
  explicit ScopedNamedObjects(const std::string& stem) : m_name(stem + "-" + std::to_string(::getpid())) {}
  ~ScopedNamedObjects() {
    ::shm_unlink(platform::SharedMemory::ObjectName(m_name).c_str());
    const std::string stem = platform::FileNameForName(m_name, "");
    RemoveRuntimeFiles([&](const std::string& file) {
      return file.ends_with(".lock") && (file == stem + ".lock" || file.starts_with(stem + "."));
    });
  }
  ScopedNamedObjects(const ScopedNamedObjects&) = delete;
  ScopedNamedObjects& operator=(const ScopedNamedObjects&) = delete;

  const std::string& name() const { return m_name; }
  const char* c_str() const { return m_name.c_str(); }

 private:
  std::string m_name;
};
