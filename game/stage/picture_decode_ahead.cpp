#include "game/stage/picture_decode_ahead.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>

#include "platform/core/sync.h"
#include "sdk/framework/path_functions.h"

namespace {

// Two helpers: the first frame's pictures are a large one and many small ones, and the main thread
// wants the small ones (the interface's) first.
constexpr size_t kHelpers = 2;

enum class SlotState { kWaiting, kDecoding, kDone, kTaken };

struct Slot {
  std::string fileName;
  SlotState state = SlotState::kWaiting;
  bool forgotten = false;  // its file was replaced: never handed over
  std::unique_ptr<CMemPlane> surface;  // when done: the decode, null when it failed
};

class DecodeAhead {
 public:
  explicit DecodeAhead(const std::vector<std::string>& fileNames) {
    for (const std::string& name : fileNames) {
      if (!DecodableAhead(name)) continue;
      const bool listed =
          std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.fileName == name; });
      if (listed) continue;
      Slot& slot = m_slots.emplace_back();
      slot.fileName = name;
    }
    // The slots are never added to or removed from again: the helpers hold on to them by address.
    // A helper that cannot be started leaves its share to the others, or to the main thread.
    for (platform::Thread& helper : m_helpers) helper.Start([this] { Work(); });
  }

  ~DecodeAhead() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    for (platform::Thread& helper : m_helpers) {
      if (helper.IsRunning()) helper.Join();
    }
  }

  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  std::unique_ptr<CMemPlane> Take(std::string_view fileName) {
    std::unique_lock lock(m_mutex);
    const auto slot = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) {
      return s.fileName == fileName && s.state != SlotState::kTaken && !s.forgotten;
    });
    if (slot == m_slots.end()) return nullptr;
    // Not begun: the caller's own decode is as quick as waiting for a helper to come to it.
    if (slot->state != SlotState::kWaiting)
      m_done.wait(lock, [&] { return slot->state == SlotState::kDone; });
    slot->state = SlotState::kTaken;
    return std::move(slot->surface);
  }

  void Forget(std::string_view fileName) {
    std::unique_ptr<CMemPlane> dropped;
    std::lock_guard lock(m_mutex);
    for (Slot& s : m_slots) {
      if (s.fileName != fileName) continue;
      s.forgotten = true;
      if (s.state == SlotState::kDone) dropped = std::move(s.surface);
    }
  }

  size_t Decoded() {
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) {
      return s.state == SlotState::kDone && s.surface && !s.forgotten;
    }));
  }

 private:
  void Work() {
    for (;;) {
      Slot* slot = nullptr;
      std::string fileName;
      {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        const auto next = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) {
          return s.state == SlotState::kWaiting && !s.forgotten;
        });
        if (next == m_slots.end()) return;
        slot = &*next;
        slot->state = SlotState::kDecoding;
        fileName = slot->fileName;
      }
      // The decode the image cache would run: the same loader, the same file, 100 %.
      auto surface = std::make_unique<CMemPlane>();
      if (surface->Load(fileName, 0, 100) != 0) surface.reset();
      {
        std::lock_guard lock(m_mutex);
        slot->surface = std::move(surface);
        slot->state = SlotState::kDone;
      }
      m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_done;  // a slot became done
  std::vector<Slot> m_slots;
  bool m_stopping = false;
  // Last: the helpers are joined before the slots they work on go.
  std::array<platform::Thread, kHelpers> m_helpers;
};

// Main thread only.
std::unique_ptr<DecodeAhead> running;

}  // namespace

bool DecodableAhead(std::string_view fileName) {
  if (fileName.empty() || fileName.front() == '!') return false;
  std::string ext = GetExtensionOf(fileName);
  ToLowerSJIS(ext);
  return ext == "png" || ext == "bmp" || ext == "tga" || ext == "bma";
}

void StartDecodingAhead(const std::vector<std::string>& fileNames) {
  StopDecodingAhead();
  running = std::make_unique<DecodeAhead>(fileNames);
}

std::unique_ptr<CMemPlane> TakeDecodedAhead(std::string_view fileName, double scale) {
  if (!running || scale != 100) return nullptr;
  return running->Take(fileName);
}

void ForgetDecodedAhead(std::string_view fileName) {
  if (running) running->Forget(fileName);
}

void StopDecodingAhead() { running.reset(); }

size_t PicturesDecodedAhead() { return running ? running->Decoded() : 0; }
