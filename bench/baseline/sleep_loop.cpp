// The floor of the idle benchmark: a program that does nothing but wake 60 times a second, paced as
// the game's frames are. What it costs is what waking that often costs on the machine, which every
// program that presents 60 frames a second pays too. It tells the benchmark at once that it runs:
// one byte to the descriptor that VREL_FIRST_FRAME_FD names.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

volatile std::sig_atomic_t stop = 0;

}  // namespace

int main() {
  std::signal(SIGTERM, [](int) { stop = 1; });
  if (const char* fd = std::getenv("VREL_FIRST_FRAME_FD")) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(std::atoi(fd), &byte, 1);
    close(std::atoi(fd));
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (long frame = 1; !stop; ++frame) std::this_thread::sleep_until(start + frame * std::chrono::microseconds(16667));
  return 0;
}
