// The key settings file ("*.key"). Written in the text form, with CR LF: the line
// "// テキストエディタキー設定 Ver2", "Count=%d", then one line for each of the 100 record slots (also
// those beyond the count), "KeyBind[%03d]=%04x" followed by the eight commands of the combinations
// in index order, each after a ",", as its macro name or (without one, and for 0) its id in
// decimal, and "," and the key name. Read in that form (lines end at CR, LF or CR LF), or in the
// older fixed form: 34 bytes of identification, a 16-bit count and the 100 records as the shared
// record lays them out, 10,036 bytes in all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/foundation/settings/shared_settings.h"

constexpr size_t kOldKeyFileSize = 10036;

struct KeyFileData {
  int32_t nKeyAssignCount = 0;
  KeyAssignRecord KeyAssigns[kKeyAssignSlots] = {};
};

// The records of a file read from memory into a fresh copy (every byte of it set); none (the format
// message's case) when the file breaks the form: a count outside 0-100, or fewer than 100 record
// lines in order, each "KeyBind[%03d]=%04x,%s" with its position, eight commas in its rest, and no
// more than 1023 bytes. A command field that is a macro name gives its id, else the decimal number
// it starts with (after an optional sign), else 0. The rest of a record line ends at its first
// blank, as a key name is written without one; key names are cut to 65 bytes on a whole character
// (the older form's, also at their first blank, so that they are written and read back alike).
std::optional<KeyFileData> ReadKeyFile(std::string_view bytes);
// The text form.
std::string WriteKeyFile(const KeyFileData& data);
