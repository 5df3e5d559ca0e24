/*
 * Returns the test-data and build folders fixed by the build as VREL_TEST_DATA and
 * VREL_BINARY_DIR.
 */
#include "test_paths.h"

std::string TestDataDir() { return VREL_TEST_DATA; }
std::string TestBinaryDir() { return VREL_BINARY_DIR; }
