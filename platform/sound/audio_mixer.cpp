#include "platform/sound/audio_mixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sound/audio_voice.h"
#include "platform/system/libsdl.h"

namespace platform {
namespace {

class Mixer {
 public:
  static Mixer& Get() {
    // Lives until the process ends: sounds held by objects with static storage still release their
    // buffers here at exit, whatever order those objects go in.
    static Mixer& mixer = *new Mixer;
    return mixer;
  }

  // Guards the voices and everything in them; the audio thread takes it for each period.
  std::mutex mutex;
  std::vector<Voice*> voices;
  std::array<float, 2 * kMixPeriodFrames> acc{};
  uint32_t nextId = 1;

  // Guards the handles, the sound card and the clock standing in for it; never held together with
  // the mutex above, because closing the card waits for the audio thread.
  std::mutex deviceMutex;
  uint32_t users = 0;
  bool manual = false;
  bool cardPending = false;  // handed out before SDL was there: the card opens when it is
  SDL_AudioDeviceID card = 0;
  std::thread standInClock;

  std::mutex hookMutex;
  AudioCallHook hook;

  // The stand-in clock's own stop signal. The clock never holds it while it mixes, so stopping
  // the clock with deviceMutex held waits only for the period being mixed.
  std::mutex clockMutex;
  std::condition_variable clockWake;
  bool clockStopping = false;

  // Set by a render of the card or the clock that left nothing to be heard: they rest until a
  // voice starts (Play wakes them). Only a render can set it, and only a start clears it.
  std::atomic<bool> resting{false};
  // Periods the card and the clock have mixed (manual renders are not counted).
  std::atomic<uint64_t> periodsMixed{0};
  // The card the callback pauses when it rests: set before the card is started, cleared after it
  // has stopped.
  std::atomic<SDL_AudioDeviceID> restingCard{0};
  bool clockWoken = false;  // guarded by clockMutex

  // A card that rests long enough is put away by the keeper (its own thread still woke the process
  // every period to play silence), and opened again by the keeper for the next start. Guarded by
  // deviceMutex.
  bool cardAway = false;
  // The keeper's signals; it never holds keeperMutex while it works on the card.
  std::mutex keeperMutex;
  std::condition_variable keeperWake;
  bool restBegan = false;   // the callback paused the card
  bool openWanted = false;  // a start found the card away
  std::chrono::milliseconds restBeforeAway{2000};
  std::thread keeper;  // lives as long as the process, as the mixer does

  // Called with mutex held: whether the next period has anything to play.
  bool AudibleLocked() const {
    return std::any_of(voices.begin(), voices.end(), [](const Voice* v) { return v->playing || v->tail.active; });
  }

  // After a start: a resting card or clock mixes again, a card put away comes back. Called without
  // mutex held.
  void Wake() {
    {
      std::lock_guard lock(deviceMutex);
      if (card != 0) {
        SdlLibrary()->SDL_PauseAudioDevice(card, 0);
      } else if (cardAway) {
        std::lock_guard signal(keeperMutex);
        openWanted = true;
        keeperWake.notify_one();
      }
    }
    {
      std::lock_guard lock(clockMutex);
      clockWoken = true;
    }
    clockWake.notify_all();
  }

  // Called with mutex held.
  void MixLocked(int16_t* out, uint32_t frames) {
    while (frames > 0) {
      const uint32_t n = std::min(frames, kMixPeriodFrames);
      std::fill_n(acc.data(), 2 * n, 0.0f);
      for (Voice* v : voices) MixVoice(*v, acc.data(), n);
      SaturateToInt16(acc.data(), out, 2 * n);
      out += 2 * n;
      frames -= n;
    }
  }

  bool OpenCard() {
    const Sdl* sdl = SdlLibrary();
    if (!sdl || !SdlAudioReady()) return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kMixRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(kMixPeriodFrames);
    want.callback = &Mixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    card = sdl->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (card == 0) return false;
    resting = false;
    restingCard = card;
    if (!keeper.joinable()) StartKeeper();
    sdl->SDL_PauseAudioDevice(card, 0);
    return true;
  }

  // Called with deviceMutex held. Without a thread to spare no card is ever put away.
  void StartKeeper() {
    try {
      keeper = std::thread([this] { RunKeeper(); });
    } catch (const std::system_error&) {
    }
  }

  void RunKeeper() {
    std::unique_lock lock(keeperMutex);
    for (;;) {
      keeperWake.wait(lock, [this] { return restBegan || openWanted; });
      if (openWanted) {
        openWanted = false;
        lock.unlock();
        BringCardBack();
        lock.lock();
        continue;
      }
      restBegan = false;
      // A start, or a new rest, counts the time again.
      if (keeperWake.wait_for(lock, restBeforeAway, [this] { return restBegan || openWanted; })) continue;
      lock.unlock();
      PutCardAway();
      lock.lock();
    }
  }

  void PutCardAway() {
    std::lock_guard lock(deviceMutex);
    // A start since the rest began has woken the card (it waits for this lock to say so).
    if (card == 0 || !resting || manual) return;
    SdlLibrary()->SDL_CloseAudioDevice(card);
    restingCard = 0;
    card = 0;
    cardAway = true;
  }

  void BringCardBack() {
    std::lock_guard lock(deviceMutex);
    if (!cardAway) return;
    cardAway = false;
    if (users == 0 || manual || card != 0) return;
    if (!OpenCard()) StartStandInClock();
  }

  void CloseCard() {
    cardPending = false;
    cardAway = false;
    StopStandInClock();
    if (card == 0) return;
    const Sdl* sdl = SdlLibrary();  // there since the card opened
    sdl->SDL_CloseAudioDevice(card);
    restingCard = 0;
    card = 0;
  }

  // Called with deviceMutex held. True when the card is there or will be: while SDL is still being
  // opened, the card is asked for once it is (outside the lock: the caller's part).
  bool RequestCard(bool& askLater) {
    if (SdlAudioWouldWait()) {
      cardPending = true;
      askLater = true;
      return true;
    }
    return OpenCard();
  }

  // Run once SDL is there, on whichever thread that is.
  static void OpenPendingCard() {
    Mixer& m = Get();
    std::lock_guard lock(m.deviceMutex);
    if (!m.cardPending) return;
    m.cardPending = false;
    if (m.users == 0 || m.manual || m.card != 0) return;
    if (!m.OpenCard()) m.StartStandInClock();
  }

  static void AskForCardWhenSdlIsThere() {
    WhenSdlOpened([] { OpenPendingCard(); });
  }

  // Called with deviceMutex held.
  void StartStandInClock() {
    {
      std::lock_guard lock(clockMutex);
      clockStopping = false;
      clockWoken = false;
    }
    resting = false;
    try {
      standInClock = std::thread([this] { RunStandInClock(); });
    } catch (const std::system_error&) {
      // No thread to spare: the sounds stand still, as they would on a card that stalled.
    }
  }

  // Called with deviceMutex held.
  void StopStandInClock() {
    if (!standInClock.joinable()) return;
    {
      std::lock_guard lock(clockMutex);
      clockStopping = true;
    }
    clockWake.notify_all();
    standInClock.join();
  }

  void RunStandInClock() {
    using namespace std::chrono;
    const auto period = duration_cast<steady_clock::duration>(
        duration<double>(static_cast<double>(kMixPeriodFrames) / kMixRate));
    std::vector<int16_t> unheard(2 * kMixPeriodFrames);
    auto due = steady_clock::now();
    for (;;) {
      due += period;
      {
        std::unique_lock lock(clockMutex);
        if (clockWake.wait_until(lock, due, [this] { return clockStopping; })) return;
      }
      bool rest = false;
      {
        std::lock_guard lock(mutex);
        MixLocked(unheard.data(), kMixPeriodFrames);
        ++periodsMixed;
        rest = !AudibleLocked();
        if (rest) resting = true;
      }
      if (!rest) continue;
      // Nothing to hear: the clock sleeps until a voice starts, and keeps its pace from then on.
      std::unique_lock lock(clockMutex);
      clockWake.wait(lock, [this] { return clockStopping || clockWoken; });
      if (clockStopping) return;
      clockWoken = false;
      due = steady_clock::now();
    }
  }

  HRESULT CallHook(AudioCall::Kind kind, uint32_t id, int64_t value) {
    AudioCallHook h;
    {
      std::lock_guard lock(hookMutex);
      if (!hook) return DS_OK;
      h = hook;
    }
    return h(AudioCall{kind, id, value});
  }

 private:
  Mixer() = default;

  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Mixer*>(user);
    std::lock_guard lock(self->mutex);
    self->MixLocked(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
    ++self->periodsMixed;
    if (self->AudibleLocked()) return;
    // Nothing to hear: the card plays its own silence and calls nothing until a voice starts. The
    // device's lock, which the callback holds, may be taken again on its own thread.
    self->resting = true;
    if (const SDL_AudioDeviceID card = self->restingCard) SdlLibrary()->SDL_PauseAudioDevice(card, 1);
    // The keeper puts the card away if it stays at rest.
    std::lock_guard signal(self->keeperMutex);
    self->restBegan = true;
    self->keeperWake.notify_one();
  }
};

bool ValidFormat(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels != 1 && f.nChannels != 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

constexpr uint32_t kKnownFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME |
                                 DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

uint32_t WriteLead(const Voice& v) {
  // One mixer period at the buffer's rate, in whole frames.
  const uint64_t frames = (static_cast<uint64_t>(kMixPeriodFrames) * v.Rate() + kMixRate - 1) / kMixRate;
  return static_cast<uint32_t>(frames % v.frames);
}

}  // namespace

SoundBuffer::SoundBuffer(std::unique_ptr<Voice> voice) : m_voice(std::move(voice)) {}

SoundBuffer::~SoundBuffer() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  std::erase(m.voices, m_voice.get());
  // The voice, its notifications and (when this was the last holder) its data go after the lock.
}

uint32_t SoundBuffer::Id() const { return m_voice->id; }

HRESULT SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  const Voice& v = *m_voice;
  const uint32_t frame = static_cast<uint32_t>(v.pos >> 32);
  if (play) *play = frame * v.BlockAlign();
  if (write) {
    const uint32_t lead = v.playing ? WriteLead(v) : 0;
    *write = static_cast<uint32_t>((static_cast<uint64_t>(frame) + lead) % v.frames) * v.BlockAlign();
  }
  return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, uint32_t size, uint32_t* written) const {
  if (!format && !written) return DSERR_INVALIDPARAM;
  const uint32_t n = std::min<uint32_t>(size, sizeof(WAVEFORMATEX));
  if (format) std::memcpy(format, &m_voice->format, n);
  if (written) *written = format ? n : sizeof(WAVEFORMATEX);
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(int32_t* volume) const {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(m_voice->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  *volume = m_voice->volume;
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(uint32_t* frequency) const {
  if (!frequency) return DSERR_INVALIDPARAM;
  if (!(m_voice->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  *frequency = m_voice->Rate();
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(uint32_t* status) const {
  if (!status) return DSERR_INVALIDPARAM;
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  const Voice& v = *m_voice;
  *status = (v.playing ? DSBSTATUS_PLAYING : 0) | (v.playing && v.looping ? DSBSTATUS_LOOPING : 0) |
            (v.lost ? DSBSTATUS_BUFFERLOST : 0);
  return DS_OK;
}

HRESULT SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                          uint32_t* bytes2, uint32_t flags) {
  Mixer& m = Mixer::Get();
  if (HRESULT h = m.CallHook(AudioCall::kLock, Id(), offset); h != DS_OK) return h;
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  const uint32_t size = m_voice->bytes;  // fixed for the buffer's life
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
  if (bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  Voice::LockedCopy copy;
  try {
    copy.bytes = std::make_unique<uint8_t[]>(bytes);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  std::lock_guard lock(m.mutex);
  Voice& v = *m_voice;
  if (v.lost) return DSERR_BUFFERLOST;
  if (flags & DSBLOCK_FROMWRITECURSOR) {
    uint32_t write = 0;
    const uint32_t frame = static_cast<uint32_t>(v.pos >> 32);
    write = static_cast<uint32_t>((static_cast<uint64_t>(frame) + (v.playing ? WriteLead(v) : 0)) % v.frames) *
            v.BlockAlign();
    offset = write;
  }
  if (offset >= size) return DSERR_INVALIDPARAM;
  copy.offset = offset;
  copy.size1 = std::min(bytes, size - offset);
  copy.size2 = bytes - copy.size1;
  const uint8_t* data = v.data->data();
  std::memcpy(copy.bytes.get(), data + offset, copy.size1);
  if (copy.size2) std::memcpy(copy.bytes.get() + copy.size1, data, copy.size2);
  *part1 = copy.bytes.get();
  *bytes1 = copy.size1;
  if (part2) *part2 = copy.size2 ? copy.bytes.get() + copy.size1 : nullptr;
  if (bytes2) *bytes2 = copy.size2;
  if (copy.size2 && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
  try {
    v.locks.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* part1, uint32_t bytes1, void*, uint32_t bytes2) {
  Mixer& m = Mixer::Get();
  if (HRESULT h = m.CallHook(AudioCall::kUnlock, Id(), bytes1); h != DS_OK) return h;
  Voice::LockedCopy copy;
  {
    std::lock_guard lock(m.mutex);
    Voice& v = *m_voice;
    auto it = std::find_if(v.locks.begin(), v.locks.end(),
                           [&](const Voice::LockedCopy& c) { return c.bytes.get() == part1; });
    if (it == v.locks.end()) return DSERR_INVALIDPARAM;
    copy = std::move(*it);
    v.locks.erase(it);
    uint8_t* data = v.data->data();
    std::memcpy(data + copy.offset, copy.bytes.get(), std::min(bytes1, copy.size1));
    std::memcpy(data, copy.bytes.get() + copy.size1, std::min(bytes2, copy.size2));
  }
  return DS_OK;
}

HRESULT SoundBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
  Mixer& m = Mixer::Get();
  if (HRESULT h = m.CallHook(AudioCall::kPlay, Id(), flags); h != DS_OK) return h;
  {
    std::lock_guard lock(m.mutex);
    Voice& v = *m_voice;
    if (v.lost) return DSERR_BUFFERLOST;
    v.looping = (flags & DSBPLAY_LOOPING) != 0;
    if (!v.playing) {
      // A silent buffer starting takes its gain at once; there is nothing to ramp from.
      v.gain.Jump(v.gain.target);
      v.playing = true;
      v.heard = false;
    }
    // A render that rested did so under the lock, before this start: it is woken after it.
    if (!m.resting.exchange(false)) return DS_OK;
  }
  m.Wake();
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  Mixer& m = Mixer::Get();
  if (HRESULT h = m.CallHook(AudioCall::kStop, Id(), 0); h != DS_OK) return h;
  std::lock_guard lock(m.mutex);
  Voice& v = *m_voice;
  // A buffer started again before the mixer reached it was never heard: fading it out would play
  // its start twice, over the new start. One that was heard fades on from where it was heard,
  // wherever its position was set since.
  if (v.playing && v.heard && (v.gain.gain != 0.0f || v.gain.left != 0)) {
    v.tail.active = true;
    v.tail.looping = v.looping;
    v.tail.pos = v.heardPos;
    v.tail.gain.Jump(v.gain.gain);
    v.tail.gain.RampTo(0.0f, kRampFrames);
  }
  v.playing = false;
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(uint32_t offset) {
  Mixer& m = Mixer::Get();
  if (HRESULT h = m.CallHook(AudioCall::kSetCurrentPosition, Id(), offset); h != DS_OK) return h;
  std::lock_guard lock(m.mutex);
  Voice& v = *m_voice;
  if (offset >= v.bytes) return DSERR_INVALIDPARAM;
  const uint32_t frame = std::min(offset / v.BlockAlign(), v.frames - 1);
  v.pos = static_cast<uint64_t>(frame) << 32;
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(int32_t volume) {
  Mixer& m = Mixer::Get();
  if (HRESULT h = m.CallHook(AudioCall::kSetVolume, Id(), volume); h != DS_OK) return h;
  if (!(m_voice->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard lock(m.mutex);
  Voice& v = *m_voice;
  // The same volume again with no ramp under way changes nothing (the game sets its music's volume
  // every frame).
  if (volume == v.volume && v.gain.left == 0) return DS_OK;
  v.volume = volume;
  const float g = VolumeToGain(volume);
  if (v.playing) {
    v.gain.RampTo(g, kRampFrames);
  } else {
    v.gain.Jump(g);
  }
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(uint32_t frequency) {
  Mixer& m = Mixer::Get();
  if (HRESULT h = m.CallHook(AudioCall::kSetFrequency, Id(), frequency); h != DS_OK) return h;
  if (!(m_voice->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
    return DSERR_INVALIDPARAM;
  }
  std::lock_guard lock(m.mutex);
  m_voice->frequency = frequency;
  m_voice->UpdateStep();
  return DS_OK;
}

HRESULT SoundBuffer::Restore() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  m_voice->lost = false;
  return DS_OK;
}

HRESULT SoundBuffer::SetNotificationPositions(std::span<const DSBPOSITIONNOTIFY> positions) {
  if (!(m_voice->flags & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_CONTROLUNAVAIL;
  for (const DSBPOSITIONNOTIFY& p : positions) {
    if (p.dwOffset >= m_voice->bytes || !p.event) return DSERR_INVALIDPARAM;
  }
  std::vector<DSBPOSITIONNOTIFY> notes;
  try {
    notes.assign(positions.begin(), positions.end());
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  Mixer& m = Mixer::Get();
  std::unique_lock lock(m.mutex);
  if (m_voice->playing) return DSERR_INVALIDCALL;
  m_voice->notes.swap(notes);
  lock.unlock();
  return DS_OK;  // the old list goes here, outside the lock
}

AudioDevice::AudioDevice() {
  Mixer& m = Mixer::Get();
  bool askLater = false;
  {
    std::lock_guard lock(m.deviceMutex);
    if (m.users == 0 && !m.manual && !m.RequestCard(askLater)) return;
    ++m.users;
    m_open = true;
  }
  if (askLater) Mixer::AskForCardWhenSdlIsThere();
}

AudioDevice::~AudioDevice() {
  if (!m_open) return;
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.deviceMutex);
  if (--m.users == 0) m.CloseCard();
}

HRESULT AudioDevice::CreateSoundBuffer(const DSBUFFERDESC& desc, std::unique_ptr<SoundBuffer>& out) {
  if (!m_open) return DSERR_NODRIVER;
  if (desc.dwSize != sizeof(DSBUFFERDESC) || (desc.dwFlags & ~kKnownFlags) || !desc.lpwfxFormat) {
    return DSERR_INVALIDPARAM;
  }
  if (!ValidFormat(*desc.lpwfxFormat)) return DSERR_BADFORMAT;
  const WAVEFORMATEX& f = *desc.lpwfxFormat;
  if (desc.dwBufferBytes < kMinBufferBytes || desc.dwBufferBytes > kMaxBufferBytes ||
      desc.dwBufferBytes < f.nBlockAlign) {
    return DSERR_INVALIDPARAM;
  }
  std::unique_ptr<Voice> v;
  try {
    v = std::make_unique<Voice>();
    v->data = std::make_shared<std::vector<uint8_t>>(desc.dwBufferBytes, f.wBitsPerSample == 8 ? 0x80 : 0);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  v->format = f;
  v->format.cbSize = 0;
  v->format.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  v->flags = desc.dwFlags;
  v->bytes = desc.dwBufferBytes;
  v->frames = desc.dwBufferBytes / f.nBlockAlign;
  v->UpdateStep();
  return Register(std::move(v), out);
}

HRESULT AudioDevice::DuplicateSoundBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& out) {
  if (!m_open) return DSERR_NODRIVER;
  std::unique_ptr<Voice> v;
  try {
    v = std::make_unique<Voice>();
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  Mixer& m = Mixer::Get();
  {
    std::lock_guard lock(m.mutex);
    const Voice& o = *original.m_voice;
    v->data = o.data;
    v->format = o.format;
    v->flags = o.flags;
    v->bytes = o.bytes;
    v->frames = o.frames;
    v->frequency = o.frequency;
    v->volume = o.volume;
    v->gain.Jump(VolumeToGain(o.volume));
    v->UpdateStep();
  }
  return Register(std::move(v), out);
}

HRESULT AudioDevice::Register(std::unique_ptr<Voice> voice, std::unique_ptr<SoundBuffer>& out) {
  Voice* v = voice.get();
  std::unique_ptr<SoundBuffer> buffer;
  Mixer& m = Mixer::Get();
  try {
    buffer.reset(new SoundBuffer(std::move(voice)));
    std::lock_guard lock(m.mutex);
    m.voices.reserve(m.voices.size() + 1);
    v->id = m.nextId++;
    m.voices.push_back(v);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  out = std::move(buffer);
  return DS_OK;
}

void SetAudioManualRender(bool on) {
  Mixer& m = Mixer::Get();
  bool askLater = false;
  {
    std::lock_guard lock(m.deviceMutex);
    m.manual = on;
    if (on) {
      m.CloseCard();
    } else if (m.users > 0 && m.card == 0 && !m.cardPending && !m.standInClock.joinable()) {
      m.RequestCard(askLater);
    }
  }
  if (askLater) Mixer::AskForCardWhenSdlIsThere();
}

void RenderAudio(std::span<int16_t> out) {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  m.MixLocked(out.data(), static_cast<uint32_t>(out.size() / 2));
}

uint32_t AudioDeviceUsers() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.deviceMutex);
  return m.users;
}

bool AudioCardOpen() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.deviceMutex);
  return m.card != 0;
}

uint64_t AudioPeriodsMixed() { return Mixer::Get().periodsMixed.load(); }

void SetAudioRestBeforeCardGoes(std::chrono::milliseconds rest) {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.keeperMutex);
  m.restBeforeAway = rest;
  m.keeperWake.notify_one();
}

bool AudioClockStandingIn() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.deviceMutex);
  return m.standInClock.joinable();
}

AudioCallHook SetAudioCallHook(AudioCallHook hook) {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.hookMutex);
  std::swap(m.hook, hook);
  return hook;
}

void LoseAllAudioBuffers() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex);
  for (Voice* v : m.voices) {
    v->lost = true;
    v->playing = false;
  }
}

}  // namespace platform
