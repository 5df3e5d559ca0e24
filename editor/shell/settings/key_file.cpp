/*
 * Reads and writes the key assignment file, which comes in two layouts: an older fixed binary
 * block recognised by its identification bytes, and a line-based text form. ReadKeyFile picks the
 * layout from the size and the identification prefix. The text path splits the lines, checks the
 * header and count lines, then parses each of the 100 record lines with the Scan class. Command
 * fields are mapped through the macro name table in both directions, and WriteKeyFile writes a
 * name only when it reads back as the same id.
 */
#include "editor/shell/settings/key_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/foundation/text/sjis_char.h"
#include "editor/shell/settings/settings_file_lines.h"
#include "editor/view/commands/command_table.h"
#include "platform/text/sjis_literal.h"

namespace {

constexpr std::string_view kOldIdentificationText = "テキストエディタ キー設定ファイル"_sj;
static_assert(kOldIdentificationText.size() == 33);
// The 33 text bytes plus the 0x1A byte that ReadKeyFile appends as the 34th.
constexpr size_t kOldIdentificationSize = 34;
constexpr size_t kRecordSize = 100;
static_assert(sizeof(KeyAssignRecord) == kRecordSize);
// 34 identification bytes + 2 count bytes + 100 records of 100 bytes = 10,036.
static_assert(kOldIdentificationSize + 2 + kRecordSize * kKeyAssignSlots == kOldKeyFileSize);
constexpr std::string_view kHeader = "// テキストエディタキー設定 Ver2"_sj;
// One byte of the field is kept for the terminating NUL.
constexpr size_t kKeyNameLimit = sizeof(KeyAssignRecord::szKeyName) - 1;

// Space, or tab through carriage return, checked directly so the result does not depend on the
// locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The name up to its first NUL and its first blank, cut to 65 bytes on a whole character.
void SetKeyName(KeyAssignRecord& record, std::string_view name) {
  name = name.substr(0, name.find('\0'));
  size_t end = 0;
  while (end < name.size() && !IsBlank(name[end])) ++end;
  name = name.substr(0, end);
  // The prefix length never splits a double-byte character, so a name may end up shorter than 65
  // bytes.
  const int kept = WholeCharsPrefixLength(name.data(), static_cast<int>(name.size()), static_cast<int>(kKeyNameLimit));
  // Zero-filling the whole field leaves the name terminated and its tail bytes defined, so
  // WriteKeyFile's strnlen stops at the name.
  std::memset(record.szKeyName, 0, sizeof record.szKeyName);
  std::memcpy(record.szKeyName, name.data(), static_cast<size_t>(kept));
}

// Assembles size bytes as little-endian by starting from the highest byte; for example, bytes 0x34
// 0x12 give 0x1234. The caller must keep at + size within bytes.
uint32_t ReadLittle(std::string_view bytes, size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

std::optional<KeyFileData> ReadOldForm(std::string_view bytes) {
  KeyFileData data;
  // Read as signed 16-bit so that a value such as 0xFFFF becomes -1 and is refused rather than
  // taken as 65535.
  const auto count = static_cast<int16_t>(ReadLittle(bytes, kOldIdentificationSize, 2));
  if (count < 0 || count > kKeyAssignSlots) return std::nullopt;
  data.nKeyAssignCount = count;
  for (size_t i = 0; i < static_cast<size_t>(kKeyAssignSlots); ++i) {
    // Record i starts at 36 + 100 * i: the key code at +0, the 66-byte name at +2, and the eight
    // 4-byte commands at +68, filling exactly 100 bytes.
    const size_t at = kOldIdentificationSize + 2 + i * kRecordSize;
    KeyAssignRecord& r = data.KeyAssigns[i];
    r.nKeyCode = static_cast<uint16_t>(ReadLittle(bytes, at, 2));
    SetKeyName(r, bytes.substr(at + 2, sizeof r.szKeyName));
    // All 100 slots are filled, including those beyond the count, just as the text form carries
    // every slot.
    for (size_t m = 0; m < 8; ++m) r.nCommands[m] = static_cast<int32_t>(ReadLittle(bytes, at + 68 + 4 * m, 4));
  }
  return data;
}

// A scanner over one line with the conversions the record lines are read by.
class Scan {
 public:
  explicit Scan(std::string_view text) : m_text(text) {}
  // Matches at the current position and advances past the match; on a mismatch the position does
  // not move.
  bool Literal(std::string_view s) {
    if (m_text.substr(m_at, s.size()) != s) return false;
    m_at += s.size();
    return true;
  }
  void SkipBlanks() {
    while (m_at < m_text.size() && IsBlank(m_text[m_at])) ++m_at;
  }
  // A number of at most `width` characters (sign and, in hex, a "0x" included), after blanks.
  bool Number(int width, int base, int64_t& value) {
    SkipBlanks();
    // The width is counted from the first non-blank character, sign included; for example,
    // Number(3, 10) over "007]=" reads 7 and stops before "]".
    const size_t end = m_at + std::min(m_text.size() - m_at, static_cast<size_t>(width));
    bool negative = false;
    if (m_at < end && (m_text[m_at] == '+' || m_text[m_at] == '-')) negative = m_text[m_at++] == '-';
    // The "0x" is skipped only when a hex digit follows inside the width, so "0xz" reads as 0 and
    // stops at "x".
    if (base == 16 && m_at + 2 < end && m_text[m_at] == '0' && (m_text[m_at + 1] | 0x20) == 'x' &&
        Digit(m_text[m_at + 2], 16) >= 0) {
      m_at += 2;
    }
    int64_t v = 0;
    const size_t first = m_at;
    // Saturated far beyond any value a field may hold, which then fails its range check.
    for (int d; m_at < end && (d = Digit(m_text[m_at], base)) >= 0; ++m_at) v = std::min<int64_t>(v * base + d, kSaturated);
    // A sign that is not followed by a digit fails, but the sign has already been consumed.
    if (m_at == first) return false;
    value = negative ? -v : v;
    return true;
  }
  // The run of characters up to the first blank, after blanks; false when it is empty.
  bool Word(std::string_view& word) {
    SkipBlanks();
    const size_t first = m_at;
    while (m_at < m_text.size() && !IsBlank(m_text[m_at])) ++m_at;
    word = m_text.substr(first, m_at - first);
    return !word.empty();
  }

 private:
  static int Digit(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
  }
  static constexpr int64_t kSaturated = int64_t{1} << 40;
  std::string_view m_text;
  size_t m_at = 0;
};

// The decimal number a field starts with (an optional sign first), saturated; 0 without a digit.
int32_t LeadingNumber(std::string_view field) {
  size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int64_t v = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    // Stopping at INT32_MAX + 1 lets "-2147483648" negate to exactly INT32_MIN, while
    // "99999999999" saturates to 2147483648 and then clamps to INT32_MAX.
    v = std::min<int64_t>(v * 10 + (field[i] - '0'), int64_t{INT32_MAX} + 1);
  }
  v = negative ? -v : v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t CommandOfField(std::string_view field) {
  // The field is copied into a string because the name lookup needs a NUL-terminated string and a
  // string_view may not be terminated.
  const std::string name(field);
  const int id = GetMacroFuncIdByName(name.c_str());
  return id >= 0 ? id : LeadingNumber(field);
}

bool ReadRecordLine(const SettingsFileLine& line, int position, KeyAssignRecord& record) {
  if (line.tooLong) return false;
  Scan scan(line.text);
  int64_t number = 0;
  int64_t code = 0;
  std::string_view rest;
  // For example, "KeyBind[007]=0041,..." at position 7 gives number 7 and code 0x41. The index
  // must equal the line's position, and an empty rest fails.
  if (!scan.Literal("KeyBind[") || !scan.Number(3, 10, number) || !scan.Literal("]=") || !scan.Number(4, 16, code) ||
      !scan.Literal(",") || !scan.Word(rest) || number != position) {
    return false;
  }
  record.nKeyCode = static_cast<uint16_t>(code);
  // Each of the eight commands ends at the next comma, and whatever follows the eighth comma is
  // the key name; fewer than eight commas fail the line.
  for (int32_t& command : record.nCommands) {
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return false;
    command = CommandOfField(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
  SetKeyName(record, rest);
  return true;
}

std::optional<KeyFileData> ReadTextForm(std::string_view bytes) {
  const std::vector<SettingsFileLine> lines = SplitSettingsFileLines(bytes);
  // Extra lines after the 100 record lines are ignored.
  if (lines.size() < 2 + static_cast<size_t>(kKeyAssignSlots)) return std::nullopt;
  // The header is matched as a prefix, so anything after it on the first line is accepted.
  if (lines[0].tooLong || lines[0].text.substr(0, kHeader.size()) != kHeader) return std::nullopt;
  Scan countLine(lines[1].text);
  int64_t count = 0;
  // No width limit applies here; a huge count saturates and then fails the range check.
  if (lines[1].tooLong || !countLine.Literal("Count=") || !countLine.Number(INT_MAX, 10, count) || count < 0 ||
      count > kKeyAssignSlots) {
    return std::nullopt;
  }
  KeyFileData data;
  data.nKeyAssignCount = static_cast<int32_t>(count);
  // Every slot must parse, including those beyond the count, or the whole file is refused.
  for (int i = 0; i < kKeyAssignSlots; ++i) {
    if (!ReadRecordLine(lines[2 + static_cast<size_t>(i)], i, data.KeyAssigns[i])) return std::nullopt;
  }
  return data;
}

void AppendCommand(std::string& out, int32_t id) {
  char name[256];
  // A name that would not read back as this id is no name for it here.
  if (id != 0 && GetMacroFuncName(id, name, sizeof name) && GetMacroFuncIdByName(name) == id) {
    out += name;
  } else {
    out += std::to_string(id);
  }
}

}  // namespace

std::optional<KeyFileData> ReadKeyFile(std::string_view bytes) {
  // The old layout is chosen only for a full-size block with the exact identification; a shorter
  // or unmarked file goes to the text parser.
  if (bytes.size() >= kOldKeyFileSize) {
    std::string id(kOldIdentificationText);
    id.push_back('\x1A');
    if (bytes.substr(0, kOldIdentificationSize) == id) return ReadOldForm(bytes);
  }
  return ReadTextForm(bytes);
}

std::string WriteKeyFile(const KeyFileData& data) {
  std::string out;
  out.reserve(8192);
  out += kHeader;
  out += "\r\nCount=" + std::to_string(data.nKeyAssignCount) + "\r\n";
  for (int i = 0; i < kKeyAssignSlots; ++i) {
    const KeyAssignRecord& r = data.KeyAssigns[i];
    char head[32];
    // "%03d" and "%04x" produce exactly the widths the reader's Number(3, 10) and Number(4, 16)
    // accept; the longest head, "KeyBind[099]=ffff", fits in 32 bytes.
    std::snprintf(head, sizeof head, "KeyBind[%03d]=%04x", i, static_cast<unsigned>(r.nKeyCode));
    out += head;
    for (int32_t command : r.nCommands) {
      out += ',';
      AppendCommand(out, command);
    }
    out += ',';
    // strnlen keeps the write inside the field even when the name fills it without a NUL.
    out.append(r.szKeyName, strnlen(r.szKeyName, sizeof r.szKeyName));
    out += "\r\n";
  }
  return out;
}
