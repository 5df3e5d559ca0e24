// Small helpers shared by the test programs.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

// A UTF-8 literal as a byte string (narrow literals are Shift-JIS in this program).
inline std::string U8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

// Bytes as lower-case hex, two digits each, for a report line between processes.
inline std::string HexBytes(std::string_view bytes) {
  std::string out;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

// Whether the condition comes to hold within ten seconds, for what another thread brings about.
template <typename Condition>
bool Eventually(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
