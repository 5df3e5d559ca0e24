// For the start-up benchmark: the moment the first frame shows. When the environment variable
// VREL_FIRST_FRAME_FD names a file descriptor, the first paint that shows a presented frame writes
// one byte to it and closes it; without the variable nothing happens. Once per process.
#pragma once

namespace platform {

// Called by the paint that showed a presented frame.
void MarkFirstFramePainted();

// While one lives, no paint counts as the first frame: a window that shows itself before its
// content is read (a long load paints its progress) marks the first paint that shows the content.
class FirstFrameHold {
 public:
  FirstFrameHold();
  ~FirstFrameHold();
  FirstFrameHold(const FirstFrameHold&) = delete;
  FirstFrameHold& operator=(const FirstFrameHold&) = delete;
};

}  // namespace platform
