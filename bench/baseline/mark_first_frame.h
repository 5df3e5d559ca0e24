// A baseline program tells the benchmark that started it that its first frame is shown, as the game
// does: one byte on the descriptor VREL_FIRST_FRAME_FD names, once.
#pragma once

#include <unistd.h>

#include <cstdlib>

inline void MarkFirstFrame() {
  static bool marked = false;
  const char* fd = std::getenv("VREL_FIRST_FRAME_FD");
  if (marked || fd == nullptr) return;
  marked = true;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(std::atoi(fd), &byte, 1);
  close(std::atoi(fd));
}
