// The fuzz targets that the replay program holds, each under its name (its file's name without
// "_fuzz"). The table is written by the build from the targets it finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct FuzzTarget {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
};

std::span<const FuzzTarget> FuzzTargets();
