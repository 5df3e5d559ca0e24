// Reading the files /proc keeps for a process that may end meanwhile: a stream would throw on the
// read that fails once the process is gone, where a test only wants to see that it went.
#pragma once

#include <fcntl.h>
#include <string>
#include <unistd.h>

// What the file holds, or as much as was read before the process went; empty when it cannot be
// opened.
inline std::string ReadProcFile(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// The first line of the process's stat, empty once it is gone.
inline std::string ReadProcStat(pid_t pid) {
  const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  return stat.substr(0, stat.find('\n'));
}
