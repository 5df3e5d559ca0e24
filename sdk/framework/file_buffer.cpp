/*
 * Implements CFileBuffer, which holds a whole file in one buffer and reads it through a cursor.
 * Read tries the name as given and then each search folder. Each try goes through ReadOnce, which
 * takes a lent memory block for a "!" name, else a plain file, else an archive entry, decoding it
 * when it is packed. Owned blocks are one byte longer than the data and end in zero; FinishLoad
 * unscrambles data that starts with the magic and puts the cursor after it. Whole-file writes go
 * through an atomic writer, while OpenText and PutString use a separate stdio stream, and Close
 * ends that stream when one is open, else the buffer.
 */
#include "sdk/framework/file_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "platform/system/file.h"
#include "sdk/framework/lzss_decoder.h"
#include "sdk/framework/memory_file.h"
#include "sdk/framework/packed_archive.h"
#include "sdk/framework/path_functions.h"
#include "sdk/framework/scramble.h"

namespace {

// Text written in text mode ends its lines with CR LF on disk, as the game's files always have.
std::string WithCrLf(std::string_view text) {
  std::string out;
  // Room is reserved for one CR per 16 bytes; text with more line feeds only makes the string grow
  // again.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

int WriteResult(platform::WriteStatus status) {
  switch (status) {
    case platform::WriteStatus::kOk:
      return 0;
    case platform::WriteStatus::kCannotCreate:
      return 1;
    case platform::WriteStatus::kWriteFailed:
      return 2;
    case platform::WriteStatus::kCommitFailed:
      return 3;
  }
  // Any status outside the four listed ones also gives 3.
  return 3;
}

}  // namespace

CStringVectorPtr& FileSearchPaths() {
  // Built on first call, so it exists before any caller reads it, whatever order static start-up
  // runs in.
  static CStringVectorPtr paths(new std::vector<std::string>());
  return paths;
}

CFileBuffer::~CFileBuffer() { Close(); }

int CFileBuffer::OpenText(const std::string& name, const char* mode) {
  // With a stream open, Close ends only that stream; a loaded buffer stays.
  Close();
  std::vector<std::string> candidates{name};
  // Read, never copied: a copy joins the holders' ring, which threads reading files at once would
  // all change.
  if (const CStringVectorPtr& paths = FileSearchPaths(); paths) {
    for (const std::string& prefix : *paths) candidates.push_back(prefix + "/" + name);
  }
  for (const std::string& candidate : candidates) {
    std::string canonical = CanonicalizePath(candidate);
    if (FILE* f = platform::OpenStdioFile(canonical, mode)) {
      m_file = f;
      const std::string_view m = mode;
      // For example "w" and "r+" give true; "wb" and "r" give false.
      m_textWrite = m.find('b') == std::string_view::npos && m.find_first_of("wa+") != std::string_view::npos;
      m_name = std::move(canonical);
      return 0;
    }
  }
  return 1;
}

int CFileBuffer::Write(const std::string& name, const void* data, uint32_t size) {
  // A null pointer with size 0 is accepted and writes an empty file; WriteVector relies on this
  // for an empty vector.
  if (size != 0 && data == nullptr) return 2;
  platform::AtomicFileWriter writer(CanonicalizePath(name));
  writer.Write(std::span(static_cast<const unsigned char*>(data), size));
  return WriteResult(writer.Commit());
}

int CFileBuffer::PutString(const std::string& text) {
  if (!m_file) return -1;
  const std::string out = m_textWrite ? WithCrLf(text) : text;
  // Returns 0 only when every byte of the converted text went out.
  return std::fwrite(out.data(), 1, out.size(), m_file) == out.size() ? 0 : 1;
}

int CFileBuffer::Close() {
  if (m_file) {
    // The stream is gone after fclose whatever it reports: forget it so nothing closes it again.
    FILE* f = m_file;
    m_file = nullptr;
    m_textWrite = false;
    return std::fclose(f);
  }
  // This branch runs only when no stream is open.
  m_owned.reset();
  m_buffer = m_cursor = nullptr;
  m_size = 0;
  m_memory = m_scrambled = m_fromArchive = false;
  // m_name still holds the temporary name set by MakeRealFile, so the file is removed only after
  // the buffer that came from it is released.
  if (m_temporary) {
    m_temporary = false;
    Delete(m_name);
  }
  return 0;
}

int CFileBuffer::Read(const std::string& name) {
  if (name.empty()) return kReadEmptyName;
  const int result = ReadOnce(name);
  if (result == kReadOk) return result;
  if (const CStringVectorPtr& paths = FileSearchPaths(); paths) {
    for (const std::string& prefix : *paths) {
      // On a hit, m_name keeps the prefixed name that ReadOnce set.
      if (ReadOnce(prefix + "/" + name) == kReadOk) return kReadOk;
    }
    // Every folder failed, so the requested name is put back, and the code from the first try is
    // returned.
    m_name = name;
  }
  return result;
}

int CFileBuffer::ReadOnce(const std::string& name) {
  Close();
  // Set before anything is tried, so the name matches the attempt even when it fails.
  m_name = name;
  if (name.starts_with('!')) {
    std::span<unsigned char> block;
    if (int r = FindMemoryFile(name, block); r != 0) return r;
    if (block.size() >= UINT32_MAX) return kReadNoMemory;
    // The lent block is used in place: it is not copied and not unscrambled, and m_memory tells
    // MakeRealFile that it has to be written out.
    m_buffer = m_cursor = block.data();
    m_size = static_cast<uint32_t>(block.size());
    m_memory = true;
    return kReadOk;
  }
  const std::string canonical = CanonicalizePath(name);
  platform::ReadOnlyFile file;
  if (file.Open(canonical)) {
    platform::FileStamp stamp;
    if (!file.Stamp(stamp)) return kReadNoSize;
    if (stamp.size >= UINT32_MAX || !Allocate(static_cast<uint32_t>(stamp.size))) return kReadNoMemory;
    // On a failed read, Close releases the block so no half-filled data stays loaded.
    if (!file.ReadAt(0, std::span(m_buffer, m_size))) {
      Close();
      return kReadFailed;
    }
    if (!file.Close()) {
      Close();
      return kReadCloseFailed;
    }
    FinishLoad();
    return kReadOk;
  }
  return LoadFromArchive(canonical);
}

int CFileBuffer::LoadFromArchive(const std::string& canonical) {
  ArchiveHit hit;
  if (!FindInPackedArchives(canonical, hit)) return kReadNotFound;
  const ArchiveEntry& e = hit.entry;
  if (!e.readable) return kReadFailed;
  if (!Allocate(e.size)) return kReadNoMemory;
  m_fromArchive = true;
  bool ok;
  if (!e.packed) {
    ok = hit.archive.ReadAt(e.offset, std::span(m_buffer, m_size));
  } else {
    // The stored bytes go into a temporary block and are decoded into the owned buffer of e.size
    // bytes. A decoder result of 2 counts as failure, and every other result is accepted.
    CRingArrayPtr packed(e.storedSize);
    unsigned char* out = m_buffer;
    ok = hit.archive.ReadAt(e.offset, std::span(packed.Get(), e.storedSize)) &&
         CLzssDecoder().Decode(packed.Get(), e.storedSize, out, e.size, false) != 2;
  }
  if (!ok) {
    Close();
    return kReadFailed;
  }
  // Even with the data in hand, a failed archive close throws the data away.
  if (!hit.archive.Close()) {
    Close();
    return kReadCloseFailed;
  }
  FinishLoad();
  return kReadOk;
}

bool CFileBuffer::Allocate(uint32_t size) {
  // The size_t addition keeps the extra byte from wrapping. For example, size 10 allocates 11
  // bytes and sets byte 10 to zero.
  m_owned.reset(new (std::nothrow) unsigned char[size_t{size} + 1]);
  if (!m_owned) return false;
  m_buffer = m_owned.get();
  m_buffer[size] = 0;
  m_size = size;
  m_cursor = m_buffer;
  return true;
}

void CFileBuffer::FinishLoad() {
  // Scrambled data is decoded in place after its 4-byte magic. A 100-byte scrambled file gives
  // GetSize 96, and the cursor starts at GetData.
  m_scrambled = HasScrambleMagic(std::span(m_buffer, m_size));
  if (m_scrambled) ScrambleBytes(std::span(m_buffer + kScrambleMagic.size(), m_size - kScrambleMagic.size()));
  m_cursor = GetData();
}

std::string CFileBuffer::GetBaseName() const { return GetFileNamePart(m_name); }
std::string CFileBuffer::GetExtension() const { return GetExtensionOf(m_name); }

unsigned char* CFileBuffer::GetData() const {
  return m_scrambled ? m_buffer + kScrambleMagic.size() : m_buffer;
}

uint32_t CFileBuffer::GetSize() const {
  return m_scrambled ? m_size - static_cast<uint32_t>(kScrambleMagic.size()) : m_size;
}

int CFileBuffer::ReadLine(std::string& line) {
  if (!m_buffer) return 3;
  const unsigned char* end = m_buffer + m_size;
  if (m_cursor >= end) return 1;
  const unsigned char* p = m_cursor;
  while (p < end && !(p[0] == '\r' && p + 1 < end && p[1] == '\n')) ++p;
  const char* begin = reinterpret_cast<const char*>(m_cursor);
  // strnlen cuts the line at a zero byte inside it, yet the cursor still moves past the whole
  // line.
  line.assign(begin, strnlen(begin, static_cast<size_t>(p - m_cursor)));
  // Two bytes are skipped for CR LF. A last line without CR LF leaves the cursor at the end, so
  // the next call returns 1.
  m_cursor = p < end ? const_cast<unsigned char*>(p) + 2 : const_cast<unsigned char*>(end);
  return 0;
}

int CFileBuffer::ReadLineBuf(char* out, unsigned n) {
  if (!m_buffer) return 3;
  unsigned char* end = m_buffer + m_size;
  if (m_cursor >= end) return 1;
  if (n == 0 || out == nullptr) return 2;
  unsigned char* p = m_cursor;
  while (p < end && !(p[0] == '\r' && p + 1 < end && p[1] == '\n')) ++p;
  const size_t length = static_cast<size_t>(p - m_cursor);
  // With n = 4 and the line "abcdef", out gets "abc", the cursor moves 3 bytes, and the next call
  // returns "def".
  if (length > n - 1) {
    std::memcpy(out, m_cursor, n - 1);
    out[n - 1] = 0;
    m_cursor += n - 1;
    return 2;
  }
  // Unlike ReadLine, zero bytes inside the line are copied.
  std::memcpy(out, m_cursor, length);
  out[length] = 0;
  m_cursor = p < end ? p + 2 : end;
  return 0;
}

int CFileBuffer::ReadQuotedText(char* out, int n) {
  if (out == nullptr || n <= 0) return 1;
  out[0] = 0;
  constexpr unsigned kLineSize = 256;
  char line[kLineSize];
  if (ReadLineBuf(line, kLineSize) != 0 || std::strcmp(line, "\"END\"") == 0) return 1;
  // The first byte of the first line is dropped as the opening quote, without being checked.
  std::string text = line[0] ? line + 1 : line;
  // Lines are joined until one ends in a quote. The lines "a and b" give the text a, a line feed,
  // then b.
  while (text.empty() || text.back() != '"') {
    if (ReadLineBuf(line, kLineSize) != 0) return 1;
    text += '\n';
    text += line;
  }
  text.pop_back();
  // The text and its zero byte must fit in the n bytes of out.
  if (text.size() >= static_cast<size_t>(n)) return 1;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int CFileBuffer::ReadBytes(void* out, unsigned n) {
  if (!m_buffer) return 2;
  const unsigned char* end = m_buffer + m_size;
  // At the end, even n = 0 gives 1. With 10 bytes left and n = 12, nothing is copied.
  if (m_cursor >= end || n > static_cast<size_t>(end - m_cursor)) return 1;
  if (n) std::memcpy(out, m_cursor, n);
  m_cursor += n;
  return 0;
}

unsigned CFileBuffer::ReadUpTo(void* out, unsigned n) {
  if (!m_buffer) return 0;
  const unsigned char* end = m_buffer + m_size;
  if (m_cursor >= end) return 0;
  // With 10 bytes left and n = 16, 10 bytes are copied.
  const unsigned count = static_cast<unsigned>(std::min<size_t>(n, static_cast<size_t>(end - m_cursor)));
  if (count) std::memcpy(out, m_cursor, count);
  m_cursor += count;
  return count;
}

// The position is counted from GetData, so a scrambled file's magic is not included.
uint32_t CFileBuffer::Tell() const { return m_cursor ? static_cast<uint32_t>(m_cursor - GetData()) : 0; }

bool CFileBuffer::Seek(unsigned offset) {
  // Nothing changes when nothing is loaded, yet the result is still true.
  if (m_buffer) m_cursor = GetData() + std::min(offset, GetSize());
  return true;
}

int CFileBuffer::Scramble() {
  if (!m_buffer || m_scrambled) return 1;
  const unsigned char* end = m_buffer + m_size;
  // Data whose bytes from the cursor already begin with the magic is refused as well.
  if (m_cursor && m_cursor <= end && HasScrambleMagic(std::span<const unsigned char>(m_cursor, end))) return 1;
  // The size plus the magic plus the trailing zero byte must fit in 32 bits.
  if (m_size > UINT32_MAX - kScrambleMagic.size() - 1) return 1;
  const auto size = static_cast<uint32_t>(m_size + kScrambleMagic.size());
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size_t{size} + 1]);
  if (!block) return 1;
  std::copy(kScrambleMagic.begin(), kScrambleMagic.end(), block.get());
  std::transform(m_buffer, m_buffer + m_size, block.get() + kScrambleMagic.size(), ScrambleByte);
  block[size] = 0;
  // Close drops the old block before the new one is taken over. m_scrambled stays false, so
  // GetData, GetSize and Save include the magic.
  Close();
  m_owned = std::move(block);
  m_buffer = m_cursor = m_owned.get();
  m_size = size;
  return 0;
}

int CFileBuffer::Delete(const std::string& name) {
  if (name.empty()) return -1;
  return platform::RemoveFile(CanonicalizePath(name)) ? 0 : 1;
}

int CFileBuffer::MakeRealFile() {
  if (!m_buffer) return 1;
  // A plain file already exists on disk, so the buffer is only closed, and m_name still names that
  // file.
  if (!m_fromArchive && !m_memory) {
    Close();
    return 0;
  }
  std::string temporary;
  if (MakeTempFileName(temporary) != 0) return 2;
  // Save writes the unscrambled data; a partly written temporary file is removed.
  if (Save(temporary) != 0) {
    Delete(temporary);
    return 2;
  }
  // Close runs before m_temporary is set, so it cannot delete the file just written.
  Close();
  m_temporary = true;
  m_name = std::move(temporary);
  return 0;
}

int CFileBuffer::ReadToVector(const std::string& name, std::vector<unsigned char>& out) {
  if (int r = Read(name); r != 0) return r;
  // Copies the unscrambled data; the buffer stays loaded.
  out.assign(GetData(), GetData() + GetSize());
  return 0;
}

int CFileBuffer::WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  platform::AtomicFileWriter writer(CanonicalizePath(name));
  // Nothing is added between strings, so callers supply their own line feeds.
  for (const std::string& line : lines) writer.Write(WithCrLf(line));
  const int result = WriteResult(writer.Commit());
  // A commit failure is reported as a write failure.
  return result == 3 ? 2 : result;
}

int CFileBuffer::WriteVector(const std::string& name, const std::vector<unsigned char>& data) {
  // An empty vector passes null with size 0, which Write accepts.
  return Write(name, data.empty() ? nullptr : data.data(), static_cast<uint32_t>(data.size()));
}

bool ReadFileExactly(const std::string& name, std::span<unsigned char> destination) {
  if (!name.empty() && !name.starts_with('!')) {
    platform::ReadOnlyFile file;
    platform::FileStamp stamp;
    if (file.Open(CanonicalizePath(name)) && file.Stamp(stamp) && stamp.size == destination.size() &&
        file.ReadAt(0, destination) && file.Close()) {
      // Scrambled, the file holds fewer bytes of data than it is long.
      return !HasScrambleMagic(destination);
    }
  }
  // Anything else takes the buffer's way, and finds what it would find: a file of another size, a
  // lent block, an archive entry, the search folders.
  CFileBuffer file;
  // Sizes are compared after unscrambling, so a scrambled file matches on its data length.
  return file.Read(name) == kReadOk && file.GetSize() == destination.size() &&
         file.ReadBytes(destination.data(), static_cast<unsigned>(destination.size())) == 0;
}
