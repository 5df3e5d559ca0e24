#include "platform/core/first_frame_mark.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A process started from a benchmarked one inherits the variable but not its pipe: the number may
// then name one of its own files, which the mark must neither write into nor close.
TEST(FirstFrameMark, LeavesADescriptorThatIsNoPipeAlone) {
  char path[] = "/tmp/first-frame-mark-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  unlink(path);
  ASSERT_EQ(setenv("VREL_FIRST_FRAME_FD", std::to_string(fd).c_str(), 1), 0);

  platform::MarkFirstFramePainted();

  unsetenv("VREL_FIRST_FRAME_FD");
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0) << "the descriptor was closed";
  EXPECT_EQ(st.st_size, 0) << "the mark was written into a file";
  close(fd);
}

// A window that shows itself before its content is read paints its progress first: that paint is
// not the moment the benchmark wants, the first paint after the content is. The mark is made once
// a process, so this runs in a process of its own.
int MarkWithAHeldPaint() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK) != 0) return 1;
  setenv("VREL_FIRST_FRAME_FD", std::to_string(ends[1]).c_str(), 1);
  char byte = 0;
  {
    const platform::FirstFrameHold hold;
    platform::MarkFirstFramePainted();
    if (read(ends[0], &byte, 1) != -1) return 2;  // a paint while held was marked
  }
  platform::MarkFirstFramePainted();
  if (read(ends[0], &byte, 1) != 1) return 3;  // the first paint after the hold was not marked
  return 0;
}

TEST(FirstFrameMarkDeathTest, APaintWhileHeldIsNotTheFirstFrame) {
  EXPECT_EXIT(std::_Exit(MarkWithAHeldPaint()), testing::ExitedWithCode(0), "");
}

}  // namespace
