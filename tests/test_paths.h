#pragma once
// Where a test program finds the tree's test data and the build's own programs. Only test_paths.cpp
// knows the two folders, so every other test source compiles the same wherever the tree is built,
// and the compiler cache serves one clone's objects to another.

#include <string>

std::string TestDataDir();   // tests/data of the source tree
std::string TestBinaryDir(); // the build folder
