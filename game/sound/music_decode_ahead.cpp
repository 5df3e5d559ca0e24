#include "game/sound/music_decode_ahead.h"

#include <utility>

#include "platform/core/sync.h"
#include "sdk/sound/ogg_reader.h"
#include "sdk/sound/streaming_buffer.h"

namespace {

class MusicAhead {
 public:
  explicit MusicAhead(std::string fileName) : m_fileName(std::move(fileName)) {
    // Without a thread to spare, the track is simply opened when it is played.
    if (!m_helper.Start([this, name = m_fileName] { m_reader = Read(name); })) m_fileName.clear();
  }

  ~MusicAhead() { Wait(); }

  MusicAhead(const MusicAhead&) = delete;
  MusicAhead& operator=(const MusicAhead&) = delete;

  std::shared_ptr<COggReader> Take(std::string_view fileName) {
    if (m_fileName.empty() || fileName != m_fileName) return nullptr;
    m_fileName.clear();  // once
    Wait();
    return std::move(m_reader);
  }

 private:
  // The reader a streaming buffer's Play would find: open, with the blocks it fills before the
  // sound starts already decoded.
  static std::shared_ptr<COggReader> Read(const std::string& fileName) {
    auto reader = std::make_shared<COggReader>();
    if (!reader->Open(fileName.c_str())) return nullptr;
    StreamFormat format{};
    reader->GetFormat(&format);
    const uint32_t prefill = CStreamingBuffer::PrefillBytes(format);
    // A format no buffer is made for leaves the reader as the caller's own would be.
    if (prefill != 0 && !reader->DecodeAhead(prefill)) return nullptr;
    return reader;
  }

  void Wait() {
    if (m_helper.IsRunning()) m_helper.Join();
  }

  std::string m_fileName;                // empty once taken, or when nothing was started
  std::shared_ptr<COggReader> m_reader;  // written by the helper, read after joining it
  platform::Thread m_helper;
};

// Main thread only.
std::unique_ptr<MusicAhead> running;

}  // namespace

void StartDecodingMusicAhead(std::string fileName) {
  StopDecodingMusicAhead();
  if (!fileName.empty()) running = std::make_unique<MusicAhead>(std::move(fileName));
}

std::shared_ptr<COggReader> TakeMusicDecodedAhead(std::string_view fileName) {
  return running ? running->Take(fileName) : nullptr;
}

void StopDecodingMusicAhead() { running.reset(); }
