/*
 * Drives the software mixer by hand. Each MixerTest turns on manual rendering and makes sound
 * buffers on its own AudioDevice. It calls RenderAudio for a given number of stereo 16-bit output
 * frames, interleaved left then right, and compares them sample by sample with values worked out
 * from the buffer contents. Through the buffers the tests check gain, fades on volume changes and
 * stops, loops and one-shot ends, resampling, cursors, notifications, locking, duplicates, lost
 * buffers and the call hook. The AudioDevice tests at the end switch manual rendering off and
 * watch the real output, or the clock standing in for it, open, rest and close.
 */
#include "platform/sound/audio_mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/sound/audio_voice.h"
#include "test_util.h"

namespace {

using namespace platform;

// Makes a packed PCM format: block align is channels × bytes per sample, and the byte rate follows
// from it. For example, 44100 Hz stereo 16-bit gives 4 and 176400.
WAVEFORMATEX Pcm(uint32_t rate, uint16_t channels, uint16_t bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

class MixerTest : public testing::Test {
 protected:
  // Output is produced only when a test calls RenderAudio, so each test knows exactly how many
  // frames have passed.
  MixerTest() { SetAudioManualRender(true); }
  ~MixerTest() override {
    device.reset();  // before a sound card could open for it
    SetAudioManualRender(false);
  }

  // Creates a buffer exactly as long as bytes and fills it from offset 0. The default flags allow
  // volume and frequency changes, which buffers without those flags refuse. A failed creation is
  // reported and returns an empty pointer.
  std::unique_ptr<SoundBuffer> Make(const WAVEFORMATEX& f, const std::vector<uint8_t>& bytes,
                                    uint32_t flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY) {
    DSBUFFERDESC d;
    d.dwFlags = flags;
    d.dwBufferBytes = static_cast<uint32_t>(bytes.size());
    d.lpwfxFormat = &f;
    std::unique_ptr<SoundBuffer> b;
    EXPECT_EQ(device->CreateSoundBuffer(d, b), DS_OK);
    if (!b) return b;
    Write(*b, 0, bytes);
    return b;
  }

  // Lock can split a region at the buffer's end into two parts, so the bytes are copied across
  // both. Unlock then makes them audible.
  static void Write(SoundBuffer& b, uint32_t offset, const std::vector<uint8_t>& bytes) {
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_EQ(b.Lock(offset, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, bytes.data(), n1);
    if (n2) std::memcpy(p2, bytes.data() + n1, n2);
    ASSERT_EQ(b.Unlock(p1, n1, p2, n2), DS_OK);
  }

  // Returns frames stereo frames, two samples each; a mono voice appears on both sides.
  static std::vector<int16_t> Render(uint32_t frames) {
    std::vector<int16_t> out(2 * frames);
    RenderAudio(out);
    return out;
  }

  static uint32_t PlayCursor(const SoundBuffer& b) {
    uint32_t play = 0, write = 0;
    EXPECT_EQ(b.GetCurrentPosition(&play, &write), DS_OK);
    return play;
  }

  // Made afresh for each test; the destructor releases it first.
  std::unique_ptr<AudioDevice> device = std::make_unique<AudioDevice>();
};

// 16-bit mono samples from a function of the frame index.
template <class F>
std::vector<uint8_t> Mono16(uint32_t frames, F f) {
  std::vector<uint8_t> bytes(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(f(i)));
    bytes[2 * i] = static_cast<uint8_t>(v);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  return bytes;
}

// A repeating saw that climbs in steps of 37 from -10000. It differs at each frame within the
// buffer lengths used here, so a wrong position shows up as a wrong value. For example, Ramp(100)
// is 3700 - 10000 = -6300.
int16_t Ramp(uint32_t i) { return static_cast<int16_t>(static_cast<int>(i * 37 % 20000) - 10000); }

TEST_F(MixerTest, ManualModeOpensNoCard) {
  // The device counts as open and counts among the users, even though no card is open.
  EXPECT_TRUE(device->IsOpen());
  EXPECT_FALSE(AudioCardOpen());
  EXPECT_GE(AudioDeviceUsers(), 1u);
}

TEST_F(MixerTest, GainFollowsTheAttenuationAndMinimumIsExactSilence) {
  struct Case {
    const char* name;
    int32_t volume;
  };
  // Volumes are in hundredths of a decibel, with gain 10^(v/2000): -600 gives about 0.501 and
  // -2000 gives 0.1. -10000 is taken as exact zero rather than 10^-5.
  for (const Case& c : {Case{"full", 0}, Case{"-6 dB", -600}, Case{"-20 dB", -2000}, Case{"silence", -10000}}) {
    SCOPED_TRACE(c.name);
    auto b = Make(Pcm(44100, 1, 16), Mono16(4096, Ramp));
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const auto out = Render(2048);
    const double gain = c.volume == -10000 ? 0.0 : std::pow(10.0, c.volume / 2000.0);
    for (uint32_t i = 0; i < 2048; ++i) {
      const double expected = Ramp(i) * gain;
      ASSERT_NEAR(out[2 * i], expected, 1.0) << i;
      ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "mono is heard on both sides";
      if (c.volume == -10000) {
        ASSERT_EQ(out[2 * i], 0);
      }
    }
  }
}

TEST_F(MixerTest, VolumeChangeWhilePlayingRampsOverFiveMilliseconds) {
  // A constant 20000 at full volume. Render(10) makes it audible before the volume drops.
  auto b = Make(Pcm(44100, 1, 16), Mono16(4096, [](uint32_t) { return 20000; }));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Render(10);
  ASSERT_EQ(b->SetVolume(-10000), DS_OK);
  // The drop to silence fades over kRampFrames instead of happening at once. The first frame is
  // still near full, frame 100 is part way down, and from kRampFrames on every frame is 0.
  const auto out = Render(400);
  EXPECT_GT(out[0], 19000);
  EXPECT_GT(out[2 * 100], 5000);
  EXPECT_LT(out[2 * 100], 15000);
  for (uint32_t i = kRampFrames; i < 400; ++i) ASSERT_EQ(out[2 * i], 0) << i;
}

TEST_F(MixerTest, OneShotEndsInsideTheRenderThatReachesItsEnd) {
  auto b = Make(Pcm(44100, 1, 16), Mono16(100, Ramp));
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // The first 100 frames are the buffer exactly, and the rest of the same render is silent.
  // Afterwards the status no longer says playing and the cursor reads 0.
  const auto out = Render(1000);
  for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(out[2 * i], Ramp(i));
  for (uint32_t i = 100; i < 1000; ++i) ASSERT_EQ(out[2 * i], 0);
  uint32_t status = 99;
  ASSERT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
  EXPECT_EQ(PlayCursor(*b), 0u);
}

TEST_F(MixerTest, LoopWrapsSampleExactly) {
  auto b = Make(Pcm(44100, 1, 16), Mono16(100, Ramp));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const auto out = Render(250);
  // Frame i plays buffer frame i mod 100, with no frame lost or repeated at the wrap. 250 frames
  // end 50 frames into the third pass, at byte 100.
  for (uint32_t i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], Ramp(i % 100)) << i;
  EXPECT_EQ(PlayCursor(*b), 50u * 2);
  uint32_t status = 0;
  b->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(MixerTest, EightBitStereoAndMonoScaleToSixteenBits) {
  // 8-bit samples are unsigned around 0x80, and each becomes (b - 128) × 256. So 0xFF gives 127 ×
  // 256, 0x00 gives -128 × 256, and 0x90 gives 16 × 256.
  auto mono = Make(Pcm(44100, 1, 8), {0x80, 0xFF, 0x00, 0x90});
  ASSERT_EQ(mono->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto out = Render(4);
  const int16_t expected[] = {0, 127 * 256, -128 * 256, 16 * 256};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[2 * i], expected[i]);
    EXPECT_EQ(out[2 * i + 1], expected[i]);
  }
  mono.reset();
  // The stereo bytes 0x81 and 0x7F are +1 and -1. They are heard as 256 on the left and -256 on
  // the right, with nothing mixed across sides.
  auto stereo = Make(Pcm(44100, 2, 8), {0x81, 0x7F, 0x81, 0x7F});
  ASSERT_EQ(stereo->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  out = Render(1);
  EXPECT_EQ(out[0], 256);
  EXPECT_EQ(out[1], -256);
}

TEST_F(MixerTest, NewBufferHoldsTheFormatsSilence) {
  WAVEFORMATEX f = Pcm(44100, 1, 8);
  DSBUFFERDESC d;
  d.dwFlags = DSBCAPS_CTRLVOLUME;
  d.dwBufferBytes = 64;
  d.lpwfxFormat = &f;
  std::unique_ptr<SoundBuffer> b;
  ASSERT_EQ(device->CreateSoundBuffer(d, b), DS_OK);
  void *p1, *p2;
  uint32_t n1, n2;
  // DSBLOCK_ENTIREBUFFER locks all 64 bytes whatever the offset and size say. Every byte is 0x80,
  // the unsigned 8-bit silence, so a fresh buffer plays silence.
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  ASSERT_EQ(n1, 64u);
  for (uint32_t i = 0; i < n1; ++i) EXPECT_EQ(static_cast<uint8_t*>(p1)[i], 0x80);
  EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
}

TEST_F(MixerTest, ResamplesLinearlyWithExactCursors) {
  // 22,050 Hz into 44,100: every other output frame is a source frame, the others halfway.
  auto half = Make(Pcm(22050, 1, 16), Mono16(1000, Ramp));
  ASSERT_EQ(half->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto out = Render(1000);
  // Even output frames fall exactly on source frame i/2. Odd frames lie halfway between two source
  // frames and are allowed one unit for the rounding of the average.
  for (uint32_t i = 0; i + 1 < 1000; i += 2) {
    ASSERT_EQ(out[2 * i], Ramp(i / 2)) << i;
    ASSERT_NEAR(out[2 * i + 2], (Ramp(i / 2) + Ramp(i / 2 + 1)) / 2.0, 1.0) << i;
  }
  // 1000 output frames are 500 source frames, which is 1000 bytes.
  EXPECT_EQ(PlayCursor(*half), 500u * 2);
  half.reset();

  // The same through SetFrequency on a 44,100 Hz buffer, and back to its own rate with 0.
  auto b = Make(Pcm(44100, 1, 16), Mono16(1000, Ramp));
  ASSERT_EQ(b->SetFrequency(22050), DS_OK);
  uint32_t hz = 0;
  ASSERT_EQ(b->GetFrequency(&hz), DS_OK);
  EXPECT_EQ(hz, 22050u);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  out = Render(600);
  // Output frame 598 is exactly source frame 299, and 600 output frames move the cursor 300
  // frames.
  EXPECT_EQ(out[2 * 598], Ramp(299));
  EXPECT_EQ(PlayCursor(*b), 300u * 2);
  // Frequency 0 returns to the format's own rate. The next 100 output frames move the cursor from
  // frame 300 to frame 400, byte 800.
  ASSERT_EQ(b->SetFrequency(0), DS_OK);
  b->GetFrequency(&hz);
  EXPECT_EQ(hz, 44100u);
  Render(100);
  EXPECT_EQ(PlayCursor(*b), 400u * 2);
  // 99 and 100001 lie outside the accepted rates, the same bounds that CreateSoundBuffer applies
  // to formats below.
  EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(100001), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, NotificationsCountEveryCrossingOfTheWrapInOneLongRender) {
  // 4000 bytes of stereo 16-bit are 1000 silent frames. Byte offsets 1000 and 3999 fall in frames
  // 250 and 999.
  auto b = Make(Pcm(44100, 2, 16), std::vector<uint8_t>(4000), DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME);
  auto mid = std::make_shared<CountingEvent>();
  auto last = std::make_shared<CountingEvent>();
  const DSBPOSITIONNOTIFY notes[] = {{1000, mid}, {3999, last}};
  ASSERT_EQ(b->SetNotificationPositions(notes), DS_OK);
  // Byte 3000 is frame 750, where playing starts.
  ASSERT_EQ(b->SetCurrentPosition(3000), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Notification positions cannot be set while the buffer plays.
  EXPECT_EQ(b->SetNotificationPositions(notes), DSERR_INVALIDCALL);
  // From frame 750 for 2,750 frames: the last frame (999) is passed three times, frame 250 three
  // times (1250, 2250, 3250 unwrapped).
  Render(2750);
  EXPECT_EQ(mid->Count(), 3u);
  EXPECT_EQ(last->Count(), 3u);
  // 750 + 2750 = 3500 unwrapped, which is frame 500 of the 1000-frame buffer, byte 2000.
  EXPECT_EQ(PlayCursor(*b), 500u * 4);
  // A cursor that stops exactly on a notification's frame has not passed it yet.
  mid->Reset();
  last->Reset();
  Render(750);  // frames 500..1249 unwrapped: the wrap, but not frame 250
  EXPECT_EQ(mid->Count(), 0u);
  EXPECT_EQ(last->Count(), 1u);
  // Playing frame 250 itself now counts as passing it.
  Render(1);
  EXPECT_EQ(mid->Count(), 1u);
}

TEST_F(MixerTest, DuplicatePlaysAfterItsOriginalIsReleased) {
  auto original = Make(Pcm(44100, 1, 16), Mono16(300, Ramp));
  ASSERT_EQ(original->SetVolume(-600), DS_OK);
  std::unique_ptr<SoundBuffer> dup;
  // The duplicate takes over the original's volume and is then set to full volume on its own.
  // After the original is released, the duplicate still plays all 300 frames unchanged.
  ASSERT_EQ(device->DuplicateSoundBuffer(*original, dup), DS_OK);
  int32_t v = 0;
  dup->GetVolume(&v);
  EXPECT_EQ(v, -600);
  ASSERT_EQ(dup->SetVolume(0), DS_OK);
  original.reset();
  ASSERT_EQ(dup->Play(0, 0, 0), DS_OK);
  const auto out = Render(300);
  for (uint32_t i = 0; i < 300; ++i) ASSERT_EQ(out[2 * i], Ramp(i)) << i;
}

TEST_F(MixerTest, LockWrapsAndWritesBackOnUnlock) {
  auto b = Make(Pcm(44100, 1, 16), std::vector<uint8_t>(200));
  void *p1, *p2;
  uint32_t n1, n2;
  // Locking 100 bytes from byte 160 of a 200-byte buffer gives 40 bytes up to the end, then 60
  // bytes from the start.
  ASSERT_EQ(b->Lock(160, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 40u);
  EXPECT_EQ(n2, 60u);
  ASSERT_NE(p2, nullptr);
  std::memset(p1, 0x11, n1);
  std::memset(p2, 0x22, n2);
  // Nothing is heard of the copy before Unlock.
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  auto out = Render(100);
  // The written bytes are not in the buffer yet, so 100 frames of the zeros it was made with play.
  for (int16_t s : out) ASSERT_EQ(s, 0);
  ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  // The previous 100 frames brought the cursor back round to frame 0. Frames 0..29 (bytes 0..59)
  // now hold 0x2222, frames 30..79 are still 0, and frames 80..99 (bytes 160..199) hold 0x1111.
  out = Render(100);
  EXPECT_EQ(out[0], 0x2222);
  EXPECT_EQ(out[2 * 29], 0x2222);
  EXPECT_EQ(out[2 * 30], 0);
  EXPECT_EQ(out[2 * 80], 0x1111);
  EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DSERR_INVALIDPARAM) << "a region is written back once";
}

TEST_F(MixerTest, StopKeepsThePositionAndPlayResumesFromIt) {
  auto b = Make(Pcm(44100, 1, 16), Mono16(4000, Ramp));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Render(300);
  uint32_t play = 0, write = 0;
  b->GetCurrentPosition(&play, &write);
  // 300 frames of 16-bit mono are 600 bytes.
  EXPECT_EQ(play, 600u);
  EXPECT_EQ(write, 600u + kMixPeriodFrames * 2) << "the write cursor leads by one period";
  ASSERT_EQ(b->Stop(), DS_OK);
  // Rendering while stopped leaves the cursor where it stopped.
  Render(300);
  EXPECT_EQ(PlayCursor(*b), 600u);
  ASSERT_EQ(b->SetCurrentPosition(1001), DS_OK);
  EXPECT_EQ(PlayCursor(*b), 1000u) << "rounded down to the block";
  // Byte 1000 is frame 500, so the one-shot starts there.
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  const auto out = Render(1);
  EXPECT_EQ(out[0], Ramp(500));
}

TEST_F(MixerTest, StoppingAnAudibleBufferFadesItsOutputWithinTheRamp) {
  auto b = Make(Pcm(44100, 1, 16), Mono16(4000, [](uint32_t) { return 16000; }));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Render(100);
  ASSERT_EQ(b->Stop(), DS_OK);
  uint32_t status = 1;
  b->GetStatus(&status);
  EXPECT_EQ(status, 0u) << "the state stops at once";
  // The status stops at once, but the output fades. The first frame is still near 16000, each
  // frame up to kRampFrames is no louder than the one before, and after that every frame is 0.
  const auto out = Render(400);
  EXPECT_GT(out[0], 15000);
  for (uint32_t i = 1; i < kRampFrames; ++i) ASSERT_LE(out[2 * i], out[2 * i - 2]);
  for (uint32_t i = kRampFrames; i < 400; ++i) ASSERT_EQ(out[2 * i], 0) << i;
  // The fade does not move the cursor: it stays at 100 frames, 200 bytes.
  EXPECT_EQ(PlayCursor(*b), 200u);
}

// A sound started again restarts the way the whole-file sounds and the films do it: position
// and stop, or stop and position, then play. Only what the mixer rendered since the first start
// fades out under the new start.
TEST_F(MixerTest, AStartAgainBeforeTheMixerReachedTheBufferSoundsOnce) {
  const struct {
    const char* name;
    uint32_t heardFrames;  // rendered between the two starts
    bool positionFirst;
  } kCases[] = {
      {"sound, within one period", 0, true},
      {"film, within one period", 0, false},
      {"sound, after 100 frames", 100, true},
      {"film, after 100 frames", 100, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto b = Make(Pcm(44100, 1, 16), Mono16(4000, Ramp));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Render(c.heardFrames);
    // Whole-file sounds set the position before stopping, and films after. Both then set position
    // 0 again and play.
    if (c.positionFirst) {
      ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    }
    ASSERT_EQ(b->Stop(), DS_OK);
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    const auto out = Render(2 * kRampFrames);
    // What was heard fades on from where it was, never from the new start.
    EXPECT_EQ(out[0], c.heardFrames ? Ramp(0) + Ramp(c.heardFrames) : Ramp(0));
    // Once any fade is over, only the new start is heard, frame for frame.
    for (uint32_t i = c.heardFrames ? kRampFrames : 0; i < 2 * kRampFrames; ++i) ASSERT_EQ(out[2 * i], Ramp(i)) << i;
  }
}

TEST_F(MixerTest, VoicesAreSummedAndSaturated) {
  auto a = Make(Pcm(44100, 1, 16), Mono16(10, [](uint32_t) { return 30000; }));
  auto c = Make(Pcm(44100, 1, 16), Mono16(10, [](uint32_t) { return 10000; }));
  auto d = Make(Pcm(44100, 1, 16), Mono16(10, [](uint32_t) { return -20000; }));
  a->Play(0, 0, DSBPLAY_LOOPING);
  c->Play(0, 0, DSBPLAY_LOOPING);
  // 30000 + 10000 clamps to 32767.
  EXPECT_EQ(Render(1)[0], 32767);
  d->Play(0, 0, DSBPLAY_LOOPING);
  // Adding -20000 gives exactly 20000, so clamping is applied to the sum of all voices rather than
  // voice by voice.
  EXPECT_EQ(Render(1)[0], 20000);
}

// Every output sample of a stereo voice at a rate that does not divide the mix rate, looping or
// one-shot, at a steady gain, against linear interpolation worked out frame by frame: the frames
// that meet the loop's wrap or the one-shot's end and those between them are mixed apart.
TEST_F(MixerTest, SteadyVoicesInterpolateExactlyAcrossTheWrapAndTheEnd) {
  struct Case {
    const char* name;
    uint32_t rate;
    bool loop;
    int32_t volume;
  };
  constexpr uint32_t kFrames = 700;
  // Left and right follow different patterns, so swapped sides or a misplaced frame change the
  // result.
  const auto left = [](uint32_t i) { return static_cast<int16_t>(static_cast<int>(i * 7919 % 60000) - 30000); };
  const auto right = [](uint32_t i) { return static_cast<int16_t>(12000 - static_cast<int>(i * 31 % 24000)); };
  std::vector<uint8_t> bytes(kFrames * 4);
  for (uint32_t i = 0; i < kFrames; ++i) {
    for (const auto& [offset, value] : {std::pair{0u, left(i)}, std::pair{2u, right(i)}}) {
      bytes[4 * i + offset] = static_cast<uint8_t>(static_cast<uint16_t>(value));
      bytes[4 * i + offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    }
  }
  for (const Case& c :
       {Case{"looping at 32 kHz, -6 dB", 32000, true, -600}, Case{"looping at 22.05 kHz", 22050, true, 0},
        Case{"looping at the mix rate, -6 dB", 44100, true, -600},
        Case{"one-shot at 48 kHz, -3 dB", 48000, false, -300}}) {
    SCOPED_TRACE(c.name);
    auto b = Make(Pcm(c.rate, 2, 16), bytes);
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->Play(0, 0, c.loop ? DSBPLAY_LOOPING : 0), DS_OK);
    constexpr uint32_t kOut = 3000;
    const auto out = Render(kOut);
    const float gain = VolumeToGain(c.volume);
    // Positions are fixed point with 32 fraction bits. The step is the source rate over the mix
    // rate; for example, 22050 Hz gives 2^31, half a frame per output frame.
    const uint64_t step = (static_cast<uint64_t>(c.rate) << 32) / kMixRate;
    const uint64_t end = static_cast<uint64_t>(kFrames) << 32;
    uint64_t pos = 0;
    bool ended = false;
    for (uint32_t i = 0; i < kOut; ++i, pos += step) {
      // Passing the end wraps the position for a loop, while a one-shot is silent from then on.
      if (pos >= end) {
        if (!c.loop) ended = true;
        pos -= end;
      }
      const uint32_t f = static_cast<uint32_t>(pos >> 32);
      // At the last frame, a loop interpolates towards frame 0 and a one-shot holds its last
      // frame.
      const uint32_t next = f + 1 < kFrames ? f + 1 : (c.loop ? 0 : f);
      // The low 32 bits are the fraction of the way from frame f to next.
      const float t = static_cast<float>(static_cast<uint32_t>(pos)) / 4294967296.0f;
      for (int side = 0; side < 2; ++side) {
        const auto sample = [&](uint32_t frame) { return static_cast<float>(side ? right(frame) : left(frame)); };
        const float value = (sample(f) + (sample(next) - sample(f)) * t) * gain;
        // The value is clamped, then rounded by lrintf, which in the default rounding mode sends
        // ties to even as SaturateToInt16 is tested to do below.
        const int16_t expected = ended ? 0 : static_cast<int16_t>(std::lrintf(std::clamp(value, -32768.0f, 32767.0f)));
        ASSERT_EQ(out[2 * i + side], expected) << "frame " << i << " side " << side;
      }
    }
  }
}

// Ties go to the even neighbour and the ends hold, in the vector part and in the tail alike.
TEST(SaturateToInt16, RoundsHalfToEvenAndClampsToSixteenBits) {
  struct Case {
    float in;
    int16_t out;
  };
  const Case cases[] = {{0.5f, 0},
                        {1.5f, 2},
                        {2.5f, 2},
                        {-0.5f, 0},
                        {-1.5f, -2},
                        {-2.5f, -2},
                        {0.49f, 0},
                        {-0.51f, -1},
                        {32767.4f, 32767},
                        {32767.6f, 32767},
                        {40000.0f, 32767},
                        {1e30f, 32767},
                        {-32768.4f, -32768},
                        {-32768.6f, -32768},
                        {-40000.0f, -32768},
                        {-1e30f, -32768},
                        {1234.5f, 1234},
                        {-1233.5f, -1234},
                        {0.0f, 0}};
  // Prefixes of 0 to 7 filler values put each case at every position modulo 8.
  for (size_t shift = 0; shift < 8; ++shift) {
    std::vector<float> in(shift, 3.0f);
    for (const Case& c : cases) in.push_back(c.in);
    // 99 marks output that was never written, so a skipped sample shows.
    std::vector<int16_t> out(in.size(), 99);
    SaturateToInt16(in.data(), out.data(), static_cast<uint32_t>(in.size()));
    for (size_t i = 0; i < shift; ++i) ASSERT_EQ(out[i], 3);
    for (size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(out[shift + i], cases[i].out) << cases[i].in << " shifted " << shift;
  }
}

TEST_F(MixerTest, RefusesBadFormatsSizesAndFlags) {
  struct Case {
    const char* name;
    WAVEFORMATEX format;
    uint32_t bytes;
    uint32_t flags;
    HRESULT expected;
  };
  WAVEFORMATEX misaligned = Pcm(44100, 2, 16);
  // Stereo 16-bit needs a block align of 4; 2 is wrong.
  misaligned.nBlockAlign = 2;
  WAVEFORMATEX adpcm = Pcm(44100, 1, 16);
  adpcm.wFormatTag = WAVE_FORMAT_ADPCM;
  // Bad rates, 24 bits, 3 channels, the wrong block align and a non-PCM tag give DSERR_BADFORMAT.
  // Zero bytes, 3 bytes, more than kMaxBufferBytes, or flag 0x40 give DSERR_INVALIDPARAM. The
  // remaining sizes and flag sets are accepted.
  const Case cases[] = {
      {"rate 0", Pcm(0, 1, 16), 100, 0, DSERR_BADFORMAT},
      {"rate 99", Pcm(99, 1, 16), 100, 0, DSERR_BADFORMAT},
      {"rate 100001", Pcm(100001, 1, 16), 100, 0, DSERR_BADFORMAT},
      {"24 bits", Pcm(44100, 1, 24), 120, 0, DSERR_BADFORMAT},
      {"3 channels", Pcm(44100, 3, 16), 120, 0, DSERR_BADFORMAT},
      {"block align", misaligned, 100, 0, DSERR_BADFORMAT},
      {"not PCM", adpcm, 100, 0, DSERR_BADFORMAT},
      {"empty", Pcm(44100, 1, 16), 0, 0, DSERR_INVALIDPARAM},
      {"3 bytes", Pcm(44100, 1, 8), 3, 0, DSERR_INVALIDPARAM},
      {"too big", Pcm(44100, 1, 16), kMaxBufferBytes + 1, 0, DSERR_INVALIDPARAM},
      {"smaller than a frame", Pcm(44100, 2, 16), 4, 0, DS_OK},
      {"unknown flag", Pcm(44100, 1, 16), 100, 0x40, DSERR_INVALIDPARAM},
      {"smallest", Pcm(100, 1, 8), 4, 0xA0, DS_OK},
      {"stream flags", Pcm(44100, 2, 16), 400, 0x8188, DS_OK},
      {"movie flags", Pcm(22050, 1, 8), 400, 0x18180, DS_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DSBUFFERDESC d;
    d.dwFlags = c.flags;
    d.dwBufferBytes = c.bytes;
    d.lpwfxFormat = &c.format;
    std::unique_ptr<SoundBuffer> b;
    EXPECT_EQ(device->CreateSoundBuffer(d, b), c.expected);
    // A refused creation leaves no buffer, and an accepted one always gives one.
    EXPECT_EQ(b != nullptr, c.expected == DS_OK);
  }
}

TEST_F(MixerTest, ControlsMissingFromTheFlagsAreRefused) {
  // With no control flags, volume, frequency and notification calls all return
  // DSERR_CONTROLUNAVAIL.
  auto b = Make(Pcm(44100, 1, 16), std::vector<uint8_t>(100), 0);
  int32_t v = 0;
  EXPECT_EQ(b->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->GetVolume(&v), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
  auto e = std::make_shared<CountingEvent>();
  const DSBPOSITIONNOTIFY n[] = {{10, e}};
  EXPECT_EQ(b->SetNotificationPositions(n), DSERR_CONTROLUNAVAIL);
}

TEST_F(MixerTest, LostBuffersRefusePlayAndLockUntilRestored) {
  auto b = Make(Pcm(44100, 1, 16), Mono16(100, Ramp));
  b->Play(0, 0, DSBPLAY_LOOPING);
  LoseAllAudioBuffers();
  uint32_t status = 0;
  b->GetStatus(&status);
  // Once lost, the status holds only the lost bit, so the looping buffer is no longer playing.
  EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  void *p1, *p2;
  uint32_t n1, n2;
  EXPECT_EQ(b->Lock(0, 10, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
  // Restore clears the loss, and Play is accepted again.
  EXPECT_EQ(b->Restore(), DS_OK);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
}

TEST_F(MixerTest, CallHookSeesCallsAndCanFailThem) {
  auto b = Make(Pcm(44100, 1, 16), Mono16(100, Ramp));
  std::vector<AudioCall> calls;
  // The hook sees each call, and its return decides the result: Lock fails here while SetVolume
  // goes through. The previous hook is kept so it can be put back.
  auto previous = SetAudioCallHook([&](const AudioCall& c) {
    calls.push_back(c);
    return c.kind == AudioCall::kLock ? DSERR_GENERIC : DS_OK;
  });
  b->SetVolume(-300);
  void *p1, *p2;
  uint32_t n1, n2;
  EXPECT_EQ(b->Lock(0, 10, &p1, &n1, &p2, &n2, 0), DSERR_GENERIC);
  SetAudioCallHook(previous);
  // Only the two calls made while the hook was set reach it.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, AudioCall::kSetVolume);
  EXPECT_EQ(calls[0].value, -300);
  EXPECT_EQ(calls[0].buffer, b->Id());
  EXPECT_EQ(calls[1].kind, AudioCall::kLock);
}

TEST(AudioDevice, TheDummyCardOpensWithTheFirstHandleAndClosesWithTheLast) {
  SetAudioManualRender(false);
  // This test uses the real output. before counts users already present in the process.
  const uint32_t before = AudioDeviceUsers();
  {
    AudioDevice a;
    if (!a.IsOpen()) GTEST_SKIP() << "no audio output available";
    EXPECT_TRUE(AudioCardOpen());
    {
      AudioDevice b;
      EXPECT_EQ(AudioDeviceUsers(), before + 2);
    }
    EXPECT_TRUE(AudioCardOpen());
  }
  EXPECT_EQ(AudioDeviceUsers(), before);
  // The card is expected closed only when no other user was there before.
  if (before == 0) {
    EXPECT_FALSE(AudioCardOpen());
  }
}

// Whether the sound card (or the clock in its place) stops having periods mixed: no period for
// eight periods' time, within a few seconds.
bool MixingRests() {
  using namespace std::chrono;
  // Eight mix periods, in milliseconds, from kMixPeriodFrames at kMixRate.
  const auto quiet = milliseconds(8 * 1000 * kMixPeriodFrames / kMixRate);
  const auto limit = steady_clock::now() + seconds(5);
  uint64_t last = AudioPeriodsMixed();
  auto quietSince = steady_clock::now();
  // Polls every 10 ms, and any change in the period count restarts the quiet time. It returns true
  // once the quiet lasts eight periods, and false if 5 seconds pass first.
  while (steady_clock::now() < limit) {
    std::this_thread::sleep_for(milliseconds(10));
    const uint64_t now = AudioPeriodsMixed();
    if (now != last) {
      last = now;
      quietSince = steady_clock::now();
    } else if (steady_clock::now() - quietSince >= quiet) {
      return true;
    }
  }
  return false;
}

// A second of 16-bit mono silence on a device the test opened itself.
std::unique_ptr<SoundBuffer> SecondOfSilence(AudioDevice& device) {
  const WAVEFORMATEX f = Pcm(44100, 1, 16);
  DSBUFFERDESC d;
  d.dwFlags = DSBCAPS_CTRLVOLUME;
  d.dwBufferBytes = 2 * 44100;
  d.lpwfxFormat = &f;
  std::unique_ptr<SoundBuffer> b;
  EXPECT_EQ(device.CreateSoundBuffer(d, b), DS_OK);
  return b;
}

TEST(AudioDevice, NothingIsMixedWhileNothingPlaysAndABufferThatStartsWakesTheMixer) {
  SetAudioManualRender(false);
  AudioDevice device;
  if (!device.IsOpen()) GTEST_SKIP() << "no audio output available";
  // Waits until output exists, either the card or the clock standing in for it.
  ASSERT_TRUE(Eventually([] { return AudioCardOpen() || AudioClockStandingIn(); }));
  std::unique_ptr<SoundBuffer> b = SecondOfSilence(device);
  ASSERT_NE(b, nullptr);
  // A buffer that exists but does not play still lets mixing stop.
  EXPECT_TRUE(MixingRests()) << "the mixer mixes silence";

  const uint64_t rested = AudioPeriodsMixed();
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Four more periods after Play show the mixer has woken.
  EXPECT_TRUE(Eventually([&] { return AudioPeriodsMixed() >= rested + 4; }));
  uint32_t play = 0;
  ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_GT(play, 0u);

  // Stopped, it fades out and the mixer rests again; the cursor stays where it stopped.
  ASSERT_EQ(b->Stop(), DS_OK);
  EXPECT_TRUE(MixingRests()) << "the mixer goes on after the stop";
  uint32_t stoppedAt = 0;
  ASSERT_EQ(b->GetCurrentPosition(&stoppedAt, nullptr), DS_OK);
  const uint64_t stopped = AudioPeriodsMixed();
  // 100 ms later no period has been mixed and the cursor has not moved.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(AudioPeriodsMixed(), stopped);
  ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, stoppedAt);

  // And it wakes again for the next start.
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_TRUE(Eventually([&] { return AudioPeriodsMixed() >= stopped + 4; }));
  b.reset();
}

TEST(AudioDevice, ACardAtRestIsClosedAndTheNextStartOpensItAgain) {
  SetAudioManualRender(false);
  AudioDevice device;
  if (!device.IsOpen()) GTEST_SKIP() << "no audio output available";
  ASSERT_TRUE(Eventually([] { return AudioCardOpen() || AudioClockStandingIn(); }));
  if (!AudioCardOpen()) GTEST_SKIP() << "no sound card: the clock standing in sleeps instead";
  // Shortens the rest before the card closes to 100 ms, so the test waits little. 2000 ms is put
  // back at the end.
  SetAudioRestBeforeCardGoes(std::chrono::milliseconds(100));
  std::unique_ptr<SoundBuffer> b = SecondOfSilence(device);
  ASSERT_NE(b, nullptr);
  // Nothing plays: the card goes, with its thread.
  EXPECT_TRUE(Eventually([] { return !AudioCardOpen(); }));
  const uint64_t away = AudioPeriodsMixed();
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_TRUE(Eventually([] { return AudioCardOpen(); }));
  EXPECT_TRUE(Eventually([&] { return AudioPeriodsMixed() >= away + 4; }));
  uint32_t play = 0;
  ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_GT(play, 0u);
  // While it plays the card stays, however long.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(AudioCardOpen());
  b.reset();
  // Releasing the only buffer lets the card close again.
  EXPECT_TRUE(Eventually([] { return !AudioCardOpen(); }));
  SetAudioRestBeforeCardGoes(std::chrono::milliseconds(2000));
}

}  // namespace
