/*
 * Plays the game's sound on one device made by InitSound: effect channels, system sounds loaded
 * once at start, two music channels that cross-fade, and one voice channel. PlayBgm flips
 * CurrentBgm between the two music channels, giving the old one a falling fade step and starting
 * the new one at level 80 rising to 100. Each UpdateSound call moves every level by its step,
 * closes a channel whose level drops below zero and lowers the music under a playing voice. The
 * playing track's name is kept in the first music record of EngineState whichever channel plays
 * it, and a track named ahead may come already opened from the decode-ahead module.
 */
#include "game/sound/sound_channels.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/config.h"
#include "game/script/engine_state.h"
#include "game/app/frame_scale.h"
#include "game/script/message_log.h"
#include "game/script/saturate.h"
#include "game/sound/music_decode_ahead.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/window_application.h"
#include "sdk/sound/ogg_reader.h"
#include "sdk/sound/sound.h"
#include "sdk/sound/sound_device.h"
#include "sdk/sound/streaming_buffer.h"

// Per music channel, a level in percent of the configured music volume (0 to 100); its fade step
// is added on each UpdateSound call, and a step of zero means the level is settled.
float BgmLevel[2] = {};
float BgmFadeStep[2] = {};
// The music channel, 0 or 1, the newest track plays on.
int32_t CurrentBgm = 0;

namespace {

struct StreamChannel {
  std::shared_ptr<COggReader> reader;
  std::unique_ptr<CStreamingBuffer> buffer;

  bool ReaderOpen() const { return reader && reader->IsOpen(); }
  // The buffer goes first: a stopped buffer never touches its source again, and its thread ends.
  void Renew() {
    buffer.reset();
    if (reader) reader->Close();
    // The reader is kept and only closed, so the channel reopens it with Open; the decode-ahead
    // path replaces it instead.
    buffer = std::make_unique<CStreamingBuffer>();
  }
};

// What the on-screen log shows when there is no sound card to play on.
constexpr const char* kDeviceFailure = "DirectSound初期化失敗"_sj;

std::unique_ptr<CSoundDevice> soundDevice;
bool cardFailureTold = false;
std::array<std::unique_ptr<CSound>, kSeChannelCount> seChannels;
std::array<std::unique_ptr<CSound>, kSystemSoundCount> systemSounds;
std::array<StreamChannel, 2> bgmChannels;
StreamChannel voiceChannel;

struct SystemSoundFile {
  int index;
  const char* file;
};
// Indices not listed stay null after InitSound, and PlaySystemSe and SystemSound pass them over.
constexpr SystemSoundFile kSystemSoundFiles[] = {
    {0, "system\\se\\twopen.wav"},
    {1, "system\\se\\twclose.wav"},
    {2, "system\\se\\nextline.wav"},
    {3, "system\\se\\ボタンオーバー.wav"_sj},
    {4, "system\\se\\ボタンプッシュ.wav"_sj},
    {5, "system\\se\\switch.wav"},
    {6, "system\\se\\volume.wav"},
    {7, "system\\se\\mclick.wav"},
    {10, "system\\se\\sdopen.wav"},
    {11, "system\\se\\sdclose.wav"},
};

MusicRecord& Record(int channel) { return EngineState.music[channel]; }

int32_t SeAttenuation() { return Config.se.on ? VolumeToAttenuation(Config.se.volume) : kSilentAttenuation; }

// The level scales the configured volume: a level of 50 with a music volume of 80 gives
// VolumeToAttenuation(40).
int32_t MusicAttenuation(float level) {
  if (!Config.bgm.on) return kSilentAttenuation;
  return VolumeToAttenuation(SaturateToInt32(level * 0.01 * Config.bgm.volume));
}

}  // namespace

int32_t VolumeToAttenuation(int32_t volume) {
  // The product is widened to 64 bits so that a large volume cannot overflow it. With a master
  // volume of 100, volume 100 gives 100*0.01*3000-3000 = 0, volume 50 gives -1500 and volume 0
  // gives -3000; the result is then clamped to -10000..0.
  const double value = Config.masterVolume * 0.01 * (static_cast<int64_t>(volume) * 30) - 3000.0;
  const int32_t attenuation = SaturateToInt32(value);
  return attenuation < -10000 ? -10000 : (attenuation > 0 ? 0 : attenuation);
}

uint8_t InitSound() {
  for (auto& sound : seChannels) sound.reset();
  for (auto& sound : systemSounds) sound.reset();
  for (const SystemSoundFile& entry : kSystemSoundFiles)
    systemSounds[static_cast<size_t>(entry.index)] = LoadWave(entry.file);
  for (int i = 0; i < 2; ++i) {
    BgmLevel[i] = 0;
    BgmFadeStep[i] = 0;
    Record(i).active = 0;
    bgmChannels[static_cast<size_t>(i)] = {};
  }
  voiceChannel = {};
  CurrentBgm = 0;
  cardFailureTold = false;
  soundDevice = std::make_unique<CSoundDevice>();
  // Without a device the stream channels keep no reader or buffer: PlayVoice then returns at once,
  // and PlayBgm only records the name.
  if (!soundDevice->Create(GetAppWindowHandle())) {
    soundDevice.reset();
    DebugPrintText(kDeviceFailure);
    return 0;
  }
  for (StreamChannel* channel : {&bgmChannels[0], &bgmChannels[1], &voiceChannel}) {
    channel->reader = std::make_shared<COggReader>();
    channel->buffer = std::make_unique<CStreamingBuffer>();
  }
  return 1;
}

void ReleaseSound() {
  // Whatever still plays fades out at once: one after another, a session that left its loops
  // playing would take a fade's time for each of up to 64 sounds before the game could end.
  std::vector<CSound*> playing;
  for (const auto* channels : {&seChannels, &systemSounds}) {
    for (const auto& sound : *channels) playing.push_back(sound.get());
  }
  CSound::StopTogether(playing);
  for (auto& sound : seChannels) sound.reset();
  for (auto& sound : systemSounds) sound.reset();
  for (StreamChannel* channel : {&bgmChannels[0], &bgmChannels[1], &voiceChannel}) {
    channel->buffer.reset();
    channel->reader.reset();
  }
  soundDevice.reset();
}

std::unique_ptr<CSound> LoadWave(const char* name) {
  auto sound = std::make_unique<CSound>();
  sound->Load(name ? name : "");
  return sound;
}

// Returns 0 only for a null or too long name or a failed open. It returns 1 when the track already
// plays, and also when music is off or there is no device, after recording the name so that
// ResumeBgm can start it later.
uint8_t PlayBgm(const char* name, int32_t /*unused*/, uint8_t loop) {
  if (!name) return 0;
  const size_t length = std::strlen(name);
  MusicRecord& current = Record(CurrentBgm);
  if (length >= sizeof current.name) return 0;
  if (std::strcmp(name, Record(0).name) == 0 && current.active) return 1;
  std::memcpy(Record(0).name, name, length + 1);
  if (!Config.bgm.on || !soundDevice) return 1;
  // The old channel fades from its current level: with a FrameScale of 2, a level of 100 goes
  // below zero on the 51st UpdateSound call, and the channel is closed there.
  BgmFadeStep[CurrentBgm] = static_cast<float>(-FrameScale());
  CurrentBgm = 1 - CurrentBgm;
  StreamChannel& channel = bgmChannels[static_cast<size_t>(CurrentBgm)];
  // Cleared before the open, so a failed open leaves the new channel inactive and silent.
  Record(CurrentBgm).active = 0;
  channel.Renew();
  if (std::shared_ptr<COggReader> ahead = TakeMusicDecodedAhead(name)) {
    channel.reader = std::move(ahead);
  } else if (!channel.reader->Open(name)) {
    return 0;
  }
  if (!channel.buffer->Open(soundDevice->Holder(), channel.reader)) return 0;
  channel.buffer->SetVolume(VolumeToAttenuation(Config.bgm.volume));
  channel.reader->SetLoopCount(loop ? -1 : 0);
  channel.buffer->Play();
  // Rising by 1 per update, the new track reaches full level after 20 UpdateSound calls.
  BgmLevel[CurrentBgm] = 80;
  BgmFadeStep[CurrentBgm] = 1.0f;
  Record(CurrentBgm).active = 1;
  return 1;
}

void FadeOutBgm() {
  if (!Record(CurrentBgm).active) return;
  // Clearing the name lets a later PlayBgm of the same track start it again instead of treating it
  // as already playing.
  Record(0).name[0] = '\0';
  Record(CurrentBgm).active = 0;
  BgmFadeStep[CurrentBgm] = static_cast<float>(-FrameScale() * 2);
}

// Restarts the recorded track, for instance after EngineState was replaced, or fades out when no
// channel is active.
void ResumeBgm() {
  if (Record(0).active || Record(1).active) {
    char name[sizeof MusicRecord::name];
    // Copied and terminated because PlayBgm writes into the record it reads from; the name is
    // cleared so that PlayBgm's same-track check does not skip the restart.
    std::memcpy(name, Record(0).name, sizeof name);
    name[sizeof name - 1] = '\0';
    Record(0).name[0] = '\0';
    PlayBgm(name, 0, 1);
  } else {
    FadeOutBgm();
  }
}

void UpdateSound() {
  // The game's sound card opens once its first frame is out, after the device was made: a card that
  // does not open is told as the device's own failure is, and the sounds go on unheard.
  if (soundDevice && !cardFailureTold && soundDevice->CardFailed()) {
    cardFailureTold = true;
    DebugPrintText(kDeviceFailure);
  }
  StreamChannel& current = bgmChannels[static_cast<size_t>(CurrentBgm)];
  // Ducking applies only while the current track's buffer is playing; during a voice it uses 90%
  // of the music volume, scaled by the channel's fade level.
  if (Config.bgmDownForVoice && Config.bgm.on && voiceChannel.buffer && current.buffer && current.ReaderOpen() &&
      current.buffer->IsPlaying()) {
    const bool speaking = voiceChannel.ReaderOpen() && voiceChannel.buffer->IsPlaying();
    const double volume = speaking ? Config.bgm.volume * 0.9 : Config.bgm.volume;
    current.buffer->SetVolume(VolumeToAttenuation(SaturateToInt32(BgmLevel[CurrentBgm] * 0.01 * volume)));
  }
  for (int i = 0; i < 2; ++i) {
    if (BgmFadeStep[i] == 0) continue;
    StreamChannel& channel = bgmChannels[static_cast<size_t>(i)];
    BgmLevel[i] += BgmFadeStep[i];
    // Below zero the fade ends and the channel is stopped and closed; above 100 the level is
    // clamped; in between the new level is applied to the buffer.
    if (BgmLevel[i] < 0) {
      BgmFadeStep[i] = 0;
      BgmLevel[i] = 0;
      if (channel.ReaderOpen()) {
        // Stopped first: from then on the refill thread leaves the reader alone.
        channel.buffer->Stop();
        channel.reader->Close();
      }
      Record(i).active = 0;
    } else if (BgmLevel[i] > 100) {
      BgmFadeStep[i] = 0;
      BgmLevel[i] = 100;
    } else if (channel.ReaderOpen()) {
      channel.buffer->SetVolume(MusicAttenuation(BgmLevel[i]));
    }
  }
}

// Reapplies the configured volumes after a settings change: the current music channel at its
// present fade level, and every effect channel that holds a sound.
void ApplySoundSettings() {
  StreamChannel& current = bgmChannels[static_cast<size_t>(CurrentBgm)];
  if (Record(CurrentBgm).active && current.ReaderOpen())
    current.buffer->SetVolume(MusicAttenuation(BgmLevel[CurrentBgm]));
  for (auto& sound : seChannels) {
    if (sound) sound->SetVolume(SeAttenuation());
  }
}

// An out of range channel is ignored; a sound already in the slot is stopped and dropped before
// the new one is loaded.
void PlaySe(int32_t channel, const char* name, uint8_t loop) {
  if (channel < 0 || channel >= kSeChannelCount) return;
  std::unique_ptr<CSound>& slot = seChannels[static_cast<size_t>(channel)];
  if (slot) {
    slot->Stop();
    slot->Release();
    slot.reset();
  }
  slot = LoadWave(name);
  if (!slot) return;
  slot->SetVolume(SeAttenuation());
  slot->SetLoop(loop);
  slot->Play();
}

void LoopSe(int32_t channel, const char* name) { PlaySe(channel, name, 1); }

void StopSe(int32_t channel) {
  if (channel < 0 || channel >= kSeChannelCount) return;
  std::unique_ptr<CSound>& slot = seChannels[static_cast<size_t>(channel)];
  if (!slot) return;
  slot->Stop();
  slot.reset();
}

// Stopping first makes a repeated call restart the sound from its beginning rather than being
// ignored.
void PlaySystemSe(int32_t index) {
  if (index < 0 || index >= kSystemSoundCount) return;
  CSound* sound = systemSounds[static_cast<size_t>(index)].get();
  if (!sound) return;
  sound->Stop();
  sound->SetVolume(SeAttenuation());
  sound->Play();
}

void PlayVoice(const char* name, int32_t /*unused*/) {
  if (!soundDevice || !voiceChannel.reader) return;
  // Renewing first stops any voice that is still playing, even when the new one is not started
  // because voice is off or the name is null.
  voiceChannel.Renew();
  // A switched-off voice is not started at all, as IsVoicePlaying already takes it to be silent.
  if (!Config.voice.on || !name) return;
  if (!voiceChannel.reader->Open(name)) return;
  if (!voiceChannel.buffer->Open(soundDevice->Holder(), voiceChannel.reader)) return;
  voiceChannel.buffer->SetVolume(VolumeToAttenuation(Config.voice.volume));
  voiceChannel.buffer->Play();
}

void StopVoice() {
  if (voiceChannel.ReaderOpen() && voiceChannel.buffer) voiceChannel.buffer->Stop();
}

uint8_t IsVoicePlaying() {
  if (!Config.voice.on || !voiceChannel.ReaderOpen() || !voiceChannel.buffer) return 0;
  return voiceChannel.buffer->IsPlaying();
}

CStreamingBuffer* BgmBuffer(int channel) {
  return channel == 0 || channel == 1 ? bgmChannels[static_cast<size_t>(channel)].buffer.get() : nullptr;
}
COggReader* BgmReader(int channel) {
  return channel == 0 || channel == 1 ? bgmChannels[static_cast<size_t>(channel)].reader.get() : nullptr;
}
CStreamingBuffer* VoiceBuffer() { return voiceChannel.buffer.get(); }
COggReader* VoiceReader() { return voiceChannel.reader.get(); }
CSound* SeChannel(int channel) {
  return channel >= 0 && channel < kSeChannelCount ? seChannels[static_cast<size_t>(channel)].get() : nullptr;
}
CSound* SystemSound(int index) {
  return index >= 0 && index < kSystemSoundCount ? systemSounds[static_cast<size_t>(index)].get() : nullptr;
}
