// The regular-expression keyword file ("*.rkw"): written with CR LF as the line
// "// 正規表現キーワード Ver1" and one line "RxKey[%03d]=%s,%s" per entry (its index, the colour's
// key, the pattern, which may hold commas itself).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/foundation/settings/shared_settings.h"

// Whether a pattern is enclosed by one of the delimiter pairs, tried in order: ("/", "/k"),
// ("m/", "/k"), ("m#", "#k"), ("/", "/ki"), ("m/", "/ki"), ("m#", "#ki"); the pattern must be longer
// than the pair.
bool IsRegexKeywordEnclosed(std::string_view pattern);

struct RegexKeywordFileEntry {
  std::string pattern;
  int colorIndex = 0;  // 0-43
  bool operator==(const RegexKeywordFileEntry&) const = default;
};

struct RegexKeywordFileContents {
  std::vector<RegexKeywordFileEntry> entries;  // at most 100, in file order
  int longPatterns = 0;                        // entries skipped for a pattern over 99 bytes
  int longLines = 0;                           // lines over 1023 bytes, refused whole
};

// Reads a keyword file from memory (lines end at CR, LF or CR LF; the first line is not checked).
// A line is an entry when it is longer than 11 bytes, begins with "RxKey[" and has "]=" at bytes 9
// and 10; from byte 11 the text up to the first "," names the colour, by key or else by the display
// name of one of `colors` (the first that equals it), and the rest is the pattern, which must be
// enclosed. Lines that are no entry, or whose colour is unknown, are skipped; so is a pattern over
// 99 bytes, which the type cannot hold (a cut pattern would mean something else and lose its
// "/k"), and a line over 1023 bytes. Reading ends at the 100th entry.
RegexKeywordFileContents ReadRegexKeywordFile(std::string_view bytes, const ColorItem* colors);

// One line to write: the pattern and the colour's text as it goes into the file (the key, or the
// list's text when it names no colour item).
struct RegexKeywordFileRow {
  std::string pattern;
  std::string color;
};
std::string WriteRegexKeywordFile(std::span<const RegexKeywordFileRow> rows);
