// The bytes one core takes from another at a time. Data that one thread writes often and data that
// other threads read often go on lines of their own, or each write waits for the readers' cores to
// give the line back.
#pragma once

#include <cstddef>

inline constexpr size_t kCacheLine = 64;
