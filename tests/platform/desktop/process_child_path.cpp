/*
 * Gives the test child's executable path, fixed when the tests are built.
 */
#include "tests/platform/process_child_run.h"

std::string ProcessChildExecutable() { return VREL_TEST_PROCESS_CHILD; }
