/*
 * Reads a font's line metrics by fetching only a few fixed-size pieces: the offset table, its
 * table directory, and the start of the head, hhea and OS/2 tables. For a collection, the
 * collection header is read first to find the chosen face's offset table. Every read goes through
 * the caller's SfntBytes. The path overload only wraps a file descriptor in a pread loop and
 * closes it once parsing returns.
 */
#include "platform/draw/sfnt_line_metrics.h"

#include <array>
#include <cstddef>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr uint32_t Tag(const char (&t)[5]) {
  return uint32_t{static_cast<unsigned char>(t[0])} << 24 | uint32_t{static_cast<unsigned char>(t[1])} << 16 |
         uint32_t{static_cast<unsigned char>(t[2])} << 8 | uint32_t{static_cast<unsigned char>(t[3])};
}

// Font data is big-endian.
uint16_t U16(std::span<const unsigned char> b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
int16_t S16(std::span<const unsigned char> b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
uint32_t U32(std::span<const unsigned char> b, size_t at) { return uint32_t{U16(b, at)} << 16 | U16(b, at + 2); }

struct TableRecord {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// The first size bytes of a table, when it holds that many.
std::optional<std::vector<unsigned char>> ReadTable(const SfntBytes& bytes, const TableRecord& table, size_t size) {
  if (table.length < size) return std::nullopt;
  std::vector<unsigned char> out(size);
  if (!bytes(table.offset, out)) return std::nullopt;
  return out;
}

// The OS/2 table's length for its version, up to the fields of that version.
size_t Os2Length(uint16_t version) {
  if (version == 0) return 78;
  if (version == 1) return 86;
  return version < 5 ? 96 : 100;
}

// Units per em outside this range make the font unusable to the renderer as well.
bool UsableUnitsPerEm(uint16_t units) { return units >= 16 && units <= 16384; }

}  // namespace

std::optional<FaceLineMetrics> ReadSfntLineMetrics(const SfntBytes& bytes, uint32_t faceIndex) {
  std::array<unsigned char, 12> header{};
  if (!bytes(0, header)) return std::nullopt;
  uint64_t sfnt = 0;
  if (U32(header, 0) == Tag("ttcf")) {
    // In a collection header the face count is at byte 8, and one 32-bit offset per face follows
    // from byte 12.
    if (faceIndex >= U32(header, 8)) return std::nullopt;
    std::array<unsigned char, 4> offset{};
    if (!bytes(12 + uint64_t{faceIndex} * 4, offset)) return std::nullopt;
    sfnt = U32(offset, 0);
    // The face's own offset table is read over the collection header, so the code after this
    // treats a single font and a collection face alike, with sfnt as the base.
    if (!bytes(sfnt, header)) return std::nullopt;
  } else if (faceIndex != 0) {
    return std::nullopt;
  }
  const uint32_t version = U32(header, 0);
  if (version != 0x00010000 && version != Tag("OTTO") && version != Tag("true")) return std::nullopt;
  // Each directory record is 16 bytes: tag, checksum, offset and length. The count at byte 4 sets
  // how many there are.
  std::vector<unsigned char> records(size_t{U16(header, 4)} * 16);
  if (!bytes(sfnt + 12, records)) return std::nullopt;
  // A table missing from the directory keeps offset and length 0, so ReadTable refuses it on its
  // length.
  TableRecord head, hhea, os2;
  for (size_t at = 0; at < records.size(); at += 16) {
    const TableRecord record{U32(records, at + 8), U32(records, at + 12)};
    switch (U32(records, at)) {
      case Tag("head"):
        head = record;
        break;
      case Tag("hhea"):
        hhea = record;
        break;
      case Tag("OS/2"):
        os2 = record;
        break;
      default:
        break;
    }
  }
  const auto headBytes = ReadTable(bytes, head, 54);
  const auto hheaBytes = ReadTable(bytes, hhea, 36);
  // unitsPerEm sits at byte 18 of head; ascender, descender and lineGap sit at bytes 4, 6 and 8 of
  // hhea.
  if (!headBytes || !hheaBytes || !UsableUnitsPerEm(U16(*headBytes, 18))) return std::nullopt;
  FaceLineMetrics m;
  m.unitsPerEm = U16(*headBytes, 18);
  m.ascender = S16(*hheaBytes, 4);
  m.descender = S16(*hheaBytes, 6);
  m.lineGap = S16(*hheaBytes, 8);
  // The two-byte version is read first to learn how long the table must be, and 0xFFFF counts as
  // no table. The fields read end at byte 78, which even the 78-byte version 0 length covers.
  if (const auto versionBytes = ReadTable(bytes, os2, 2); versionBytes && U16(*versionBytes, 0) != 0xFFFF) {
    if (const auto o = ReadTable(bytes, os2, Os2Length(U16(*versionBytes, 0)))) {
      m.hasOs2 = true;
      // Bit 7 of the selection flags at byte 62 asks for the typographic values.
      m.useTypoMetrics = (U16(*o, 62) & (1u << 7)) != 0;
      m.typoAscender = S16(*o, 68);
      m.typoDescender = S16(*o, 70);
      m.typoLineGap = S16(*o, 72);
      m.winAscent = U16(*o, 74);
      m.winDescent = U16(*o, 76);
    }
  }
  return m;
}

std::optional<FaceLineMetrics> ReadSfntLineMetrics(const std::string& path, uint32_t faceIndex) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const auto read = [fd](uint64_t offset, std::span<unsigned char> out) {
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      // Zero means the file ended first and a negative value is an error; either fails the whole
      // read. A short read carries on from where it stopped.
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  };
  std::optional<FaceLineMetrics> metrics = ReadSfntLineMetrics(read, faceIndex);
  ::close(fd);
  return metrics;
}

}  // namespace platform
