// Small TrueType fonts and collections made of the tables that state a face's lines (head, hhea,
// OS/2), for the line-metrics reader's tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfnt_font_bytes {

// The defaults give a face with all three tables. hhea false drops that table, an empty os2Version
// drops OS/2, and os2Length sets the OS/2 size; below 78 bytes, the OS/2 table is left all zeros.
struct Face {
  uint16_t unitsPerEm = 1000;
  int16_t ascender = 880, descender = -120, lineGap = 0;
  bool hhea = true;
  std::optional<uint16_t> os2Version = 4;  // none without
  uint16_t os2Length = 96;
  uint16_t fsSelection = 0;
  int16_t typoAscender = 800, typoDescender = -200, typoLineGap = 90;
  uint16_t winAscent = 1000, winDescent = 250;
};

// Writes big-endian, as font tables store numbers. Signed fields go through a uint16_t cast, so a
// descender of -120 is written as 0xFF88.
inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v >> 16));
  Put16(b, at + 2, static_cast<uint16_t>(v));
}

// One font's tables, placed at base in the file that holds it.
inline std::vector<uint8_t> Font(const Face& f, uint32_t base = 0) {
  struct Table {
    const char* tag;
    std::vector<uint8_t> bytes;
  };
  std::vector<Table> tables;
  // Only the head fields set below are written; the rest of its 54 bytes stay zero.
  std::vector<uint8_t> head(54);
  Put32(head, 0, 0x00010000);
  Put32(head, 12, 0x5F0F3CF5);  // the magic number
  Put16(head, 18, f.unitsPerEm);
  tables.push_back({"head", head});
  if (f.hhea) {
    std::vector<uint8_t> hhea(36);
    Put32(hhea, 0, 0x00010000);
    Put16(hhea, 4, static_cast<uint16_t>(f.ascender));
    Put16(hhea, 6, static_cast<uint16_t>(f.descender));
    Put16(hhea, 8, static_cast<uint16_t>(f.lineGap));
    tables.push_back({"hhea", hhea});
  }
  if (f.os2Version) {
    std::vector<uint8_t> os2(f.os2Length);
    if (os2.size() >= 78) {
      Put16(os2, 0, *f.os2Version);
      Put16(os2, 62, f.fsSelection);
      Put16(os2, 68, static_cast<uint16_t>(f.typoAscender));
      Put16(os2, 70, static_cast<uint16_t>(f.typoDescender));
      Put16(os2, 72, static_cast<uint16_t>(f.typoLineGap));
      Put16(os2, 74, f.winAscent);
      Put16(os2, 76, f.winDescent);
    }
    tables.push_back({"OS/2", os2});
  }
  // A 12-byte header plus a 16-byte record per table; the header's other fields and each record's
  // checksum stay zero.
  std::vector<uint8_t> out(12 + 16 * tables.size());
  Put32(out, 0, 0x00010000);
  Put16(out, 4, static_cast<uint16_t>(tables.size()));
  for (size_t i = 0; i < tables.size(); ++i) {
    const size_t record = 12 + 16 * i;
    for (size_t c = 0; c < 4; ++c) out[record + c] = static_cast<uint8_t>(tables[i].tag[c]);
    // Offsets count from the start of the whole file, hence base plus the current end of out,
    // where the table is about to go.
    Put32(out, record + 8, static_cast<uint32_t>(base + out.size()));
    Put32(out, record + 12, static_cast<uint32_t>(tables[i].bytes.size()));
    out.insert(out.end(), tables[i].bytes.begin(), tables[i].bytes.end());
    // Each table is padded with zeros to a multiple of 4 bytes before the next one.
    out.resize((out.size() + 3) / 4 * 4);
  }
  return out;
}

// A collection of the faces, in order.
inline std::vector<uint8_t> Collection(const std::vector<Face>& faces) {
  std::vector<uint8_t> out(12 + 4 * faces.size());
  Put32(out, 0, 0x74746366);  // "ttcf"
  Put32(out, 4, 0x00010000);
  Put32(out, 8, static_cast<uint32_t>(faces.size()));
  for (size_t i = 0; i < faces.size(); ++i) {
    // Each face's offset is the collection's size before that face is appended. It is also passed
    // as base, so the face's table offsets count from the collection's start.
    Put32(out, 12 + 4 * i, static_cast<uint32_t>(out.size()));
    const std::vector<uint8_t> font = Font(faces[i], static_cast<uint32_t>(out.size()));
    out.insert(out.end(), font.begin(), font.end());
  }
  return out;
}

}  // namespace sfnt_font_bytes
