// The id of a process that has ended and been reaped: what a writer killed half way is to the
// cleaners that look for its leftovers.
#pragma once

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

inline pid_t DeadProcessId() {
  pid_t pid = -1;
  char program[] = "true";
  char* argv[] = {program, nullptr};
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}
