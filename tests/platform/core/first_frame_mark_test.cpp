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
// not the moment the benchmark wants, the first paint after the content is.
TEST(FirstFrameMark, APaintWhileHeldIsNotTheFirstFrame) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  ASSERT_EQ(setenv("VREL_FIRST_FRAME_FD", std::to_string(ends[1]).c_str(), 1), 0);
  char byte = 0;
  {
    const platform::FirstFrameHold hold;
    platform::MarkFirstFramePainted();
    EXPECT_EQ(read(ends[0], &byte, 1), -1) << "a paint while held was marked";
  }
  platform::MarkFirstFramePainted();
  unsetenv("VREL_FIRST_FRAME_FD");
  EXPECT_EQ(read(ends[0], &byte, 1), 1) << "the first paint after the hold was not marked";
  close(ends[0]);
}

}  // namespace
