#include "sdk/sound/ogg_reader.h"

#include <algorithm>
#include <new>

COggReader::~COggReader() { Close(); }

void COggReader::Close() {
  DropAhead();
  if (m_open) ov_clear(&m_vorbis);  // closes (frees) the memory file too
  m_open = false;
  m_memory.Clear();
}

bool COggReader::Open(const char* name) {
  if (m_open) return false;
  COggMemoryFile loaded;
  if (!name || !loaded.Load(name)) return false;
  m_memory = std::move(loaded);
  return OpenDecoder();
}

bool COggReader::OpenDecoder() {
  if (ov_open_callbacks(&m_memory, &m_vorbis, nullptr, 0, OggMemCallbacks()) < 0) {
    m_memory.Clear();
    return false;
  }
  m_open = true;
  const vorbis_info* info = ov_seekable(&m_vorbis) ? ov_info(&m_vorbis, -1) : nullptr;
  const ogg_int64_t total = info ? ov_pcm_total(&m_vorbis, -1) : -1;
  // A stream without a length (or one beyond 32 bits) could never be played to its end.
  if (!info || info->channels < 1 || info->rate <= 0 || total < 0 || total > UINT32_MAX) {
    Close();
    return false;
  }
  m_format.wFormatTag = 1;
  m_format.nChannels = static_cast<uint16_t>(info->channels);
  m_format.nSamplesPerSec = static_cast<uint32_t>(info->rate);
  m_format.wBitsPerSample = 16;
  m_format.nBlockAlign = static_cast<uint16_t>(m_format.nChannels * 2);
  m_format.nAvgBytesPerSec = m_format.nSamplesPerSec * m_format.nBlockAlign;
  m_length = static_cast<uint32_t>(total);
  m_eof = 0;
  return true;
}

bool COggReader::DecodeAhead(uint32_t bytes) {
  if (!Seek(0)) return false;
  // A piece at a time: the bytes kept are never more than the stream holds, whatever it claims.
  // The room is only reserved, never written ahead of the stream, and never moves.
  constexpr uint32_t kPiece = 64 * 1024;
  std::vector<char> ahead;
  try {
    ahead.reserve(bytes);
    while (ahead.size() < bytes) {
      const size_t kept = ahead.size();
      const uint32_t piece = std::min<uint32_t>(kPiece, bytes - static_cast<uint32_t>(kept));
      ahead.resize(kept + piece);
      uint32_t produced = 0;
      Read(ahead.data() + kept, piece, &produced);
      ahead.resize(kept + produced);
      if (produced < piece) break;
    }
  } catch (const std::bad_alloc&) {
    // No room to keep them: the reader goes on from its start and decodes as it is read.
    return Seek(0) != 0;
  }
  m_ahead = std::move(ahead);
  m_aheadRead = 0;
  m_eof = 0;
  return true;
}

void COggReader::DropAhead() {
  m_ahead = {};
  m_aheadRead = 0;
}

uint8_t COggReader::Read(void* dst, uint32_t bytes, uint32_t* produced) {
  if (!m_open) return 0;
  char* out = static_cast<char*>(dst);
  uint32_t left = bytes;
  if (!m_ahead.empty()) {
    const uint32_t n = std::min(left, static_cast<uint32_t>(m_ahead.size()) - m_aheadRead);
    std::copy_n(m_ahead.data() + m_aheadRead, n, out);
    m_aheadRead += n;
    out += n;
    left -= n;
    // Read past them, the decoder goes on from their end and a seek to the start must decode.
    if (left > 0) DropAhead();
  }
  while (left > 0) {
    int section = 0;
    const long got = ov_read(&m_vorbis, out, static_cast<int>(std::min<uint32_t>(left, INT32_MAX)), 0, 2, 1, &section);
    if (got < 1) {
      m_eof = 1;
      break;
    }
    out += got;
    left -= static_cast<uint32_t>(got);
  }
  if (produced) *produced = bytes - left;
  return 1;
}

uint8_t COggReader::Seek(uint32_t frame) {
  if (m_open && frame == 0 && !m_ahead.empty()) {
    m_aheadRead = 0;
    m_eof = 0;
    return 1;
  }
  DropAhead();
  if (!m_open || ov_pcm_seek(&m_vorbis, frame) != 0) return 0;
  m_eof = 0;
  return 1;
}

uint32_t COggReader::Tell() {
  if (!m_open) return 0;
  if (!m_ahead.empty()) return m_aheadRead / m_format.nBlockAlign;
  return static_cast<uint32_t>(ov_pcm_tell(&m_vorbis));
}
