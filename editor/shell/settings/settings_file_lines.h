// The lines of the settings files the sheets import (keys, keywords, regular-expression keywords):
// text split at CR LF, LF or a lone CR, each line its bytes up to the first NUL (the line as C text
// sees it). A line longer than kSettingsFileLineLimit bytes is kept whole and marked, so that no
// reader takes a piece of it as a line of its own (a piece could start on a trail byte).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

constexpr size_t kSettingsFileLineLimit = 1023;

struct SettingsFileLine {
  std::string_view text;  // without the line end, cut at a NUL
  bool ended = false;     // a line end followed it
  bool tooLong = false;   // more than kSettingsFileLineLimit bytes before its line end
};

std::vector<SettingsFileLine> SplitSettingsFileLines(std::string_view bytes);
