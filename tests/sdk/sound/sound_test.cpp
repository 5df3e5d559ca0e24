/*
 * Tests CSound against the platform audio layer in manual-render mode, where mixer output advances
 * only when a test calls RenderAudio. A hook records every buffer call and can make one kind of
 * call fail with a chosen code, and a manual clock lets the stop fade run without real waiting.
 * The tests cover playback, data shared between duplicate loads, failed and empty loads, the stop
 * fade, nested pauses, frequency and position limits, restoring lost buffers, the shared device's
 * lifetime and exit with a sound still playing.
 */
#include "sdk/sound/sound.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "sdk/sound/direct_sound.h"
#include "sound_fixtures.h"

namespace {

using namespace platform;
using sound_writer::WaveKind;

class Sound : public testing::Test {
 protected:
  // Manual rendering is switched off again in the destructor so that no later test inherits it.
  Sound() { SetAudioManualRender(true); }
  ~Sound() override { SetAudioManualRender(false); }

  // Output is interleaved stereo, two samples a frame. A 22,050 Hz mono sound therefore shows its
  // sample i at out[4 * i], since each source frame spans two output frames.
  static std::vector<int16_t> Render(uint32_t frames) {
    std::vector<int16_t> out(2 * frames);
    RenderAudio(out);
    return out;
  }

  // Records the calls on buffers while it lives; an optional failure code for one kind of call.
  struct Calls {
    // Every call is recorded. Only calls of the failing kind return code, and the default pairs
    // kPlay with DS_OK, so nothing fails. The previous hook is restored on destruction.
    explicit Calls(ManualClock* clock = nullptr, AudioCall::Kind failing = AudioCall::kPlay, HRESULT code = DS_OK) {
      previous = SetAudioCallHook([=, this](const AudioCall& c) {
        seen.push_back(c);
        // The stop fade waits on the clock: each volume step takes a millisecond.
        if (clock && c.kind == AudioCall::kSetVolume) clock->Advance(1);
        return c.kind == failing ? code : DS_OK;
      });
    }
    ~Calls() { SetAudioCallHook(previous); }
    std::vector<AudioCall> seen;
    AudioCallHook previous;
  };

  SoundFiles files;
};

TEST_F(Sound, LoadsPlaysAndReportsItsLength) {
  CSound s;
  ASSERT_EQ(s.Load(files.Wave(WaveKind::kPcm16, "a.wav")), 0);
  EXPECT_EQ(s.GetLength(), 200);
  EXPECT_EQ(s.GetFrequency(), 22050);
  EXPECT_EQ(s.Play(), 0);
  EXPECT_EQ(s.IsPlay(), 1);
  // Rendering just past twice the frame count lets the one-shot end at the half rate. At the end
  // it stops and its position returns to 0.
  const auto out = Render(2 * SoundFiles::kFrames + 10);
  EXPECT_EQ(out[0], files.Tone()[0]);
  EXPECT_EQ(out[4], files.Tone()[1]) << "22,050 Hz heard at 44,100";
  EXPECT_EQ(s.IsPlay(), 0) << "a one-shot ends by itself";
  EXPECT_EQ(s.GetCurrentPos(), 0);
}

TEST_F(Sound, PlayedTwiceBeforeTheMixerComesItStartsOnce) {
  CSound s;
  ASSERT_EQ(s.Load(files.Wave(WaveKind::kPcm16, "twice.wav")), 0);
  ASSERT_EQ(s.Play(), 0);
  ASSERT_EQ(s.Play(), 0);
  const auto out = Render(2 * kRampFrames);
  // A second Play before any render must not restart the sound or start it twice, so the ramp's
  // frames follow the tone from its start.
  for (uint32_t i = 0; i < kRampFrames; ++i) ASSERT_EQ(out[4 * i], files.Tone()[i]) << i;
}

TEST_F(Sound, TheSecondLoadOfAFileSharesTheFirstsData) {
  const std::string path = files.Wave(WaveKind::kPcm16, "dup.wav");
  CSound a, b;
  ASSERT_EQ(a.Load(path), 0);
  std::vector<std::string> made;
  // The hook is installed only around the second load. No candidate names means no reader was made
  // for the duplicate.
  auto previous = SetReaderCandidateHook([&](std::string_view n) { made.emplace_back(n); });
  ASSERT_EQ(b.Load(path), 0);
  SetReaderCandidateHook(previous);
  EXPECT_TRUE(made.empty()) << "no reader for a duplicate";
  EXPECT_EQ(b.GetLength(), a.GetLength());
  EXPECT_EQ(b.FileName(), path);
  a.SetVolume(-10000);
  a.Play();
  b.Play();
  auto out = Render(100);
  // a is silenced, so output frame 20, which is source frame 10 at half rate, carries b alone.
  EXPECT_EQ(out[40], files.Tone()[10]) << "each plays with its own volume";
  a.Release();
  b.Play();
  // Restarting fades out what was heard over the ramp; after it only the new start is heard.
  out = Render(300);
  // Output sample 500 is frame 250, which is source frame 125 of b's new start.
  EXPECT_EQ(out[2 * 250], files.Tone()[125]) << "the copy outlives its original's release";
}

TEST_F(Sound, FailedLoadsLeaveTheSoundEmpty) {
  struct Case {
    const char* name;
    std::string path;
    AudioCall::Kind failing;
    HRESULT code;
    int32_t expected;
  };
  // This is a complete wave header whose data chunk holds no bytes.
  std::vector<uint8_t> emptyData;
  PutTag(emptyData, "RIFF");
  Put32(emptyData, 36);
  PutTag(emptyData, "WAVE");
  PutTag(emptyData, "fmt ");
  Put32(emptyData, 16);
  for (uint32_t v : {1u, 1u}) Put16(emptyData, v);
  Put32(emptyData, 8000);
  Put32(emptyData, 16000);
  Put16(emptyData, 2);
  Put16(emptyData, 16);
  PutTag(emptyData, "data");
  Put32(emptyData, 0);
  const Case cases[] = {
      {"no file", files.Bytes("x.bin", {1, 2, 3}), AudioCall::kPlay, DS_OK, 1},
      {"no data, no buffer", files.Bytes("empty.wav", emptyData), AudioCall::kPlay, DS_OK, 7},
      {"lock fails", files.Wave(WaveKind::kPcm16, "l.wav"), AudioCall::kLock, DSERR_GENERIC, 8},
      {"unlock fails", files.Wave(WaveKind::kPcm16, "u.wav"), AudioCall::kUnlock, DSERR_INVALIDPARAM, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSound s;
    // A good file is loaded first, so each case shows that a failed Load also clears what was
    // there before.
    ASSERT_EQ(s.Load(files.Wave(WaveKind::kPcm16, "before.wav")), 0);
    Calls calls(nullptr, c.failing, c.code);
    EXPECT_EQ(s.Load(c.path), c.expected);
    EXPECT_TRUE(s.FileName().empty());
    EXPECT_EQ(s.Play(), 1) << "nothing to play";
    EXPECT_EQ(s.GetCurrentPos(), -1);
    EXPECT_EQ(s.GetFrequency(), -1);
  }
}

TEST_F(Sound, AnEmptySoundIsHarmless) {
  CSound s;
  EXPECT_EQ(s.Load(""), 0);
  EXPECT_EQ(s.Play(), 1);
  EXPECT_EQ(s.SetVolume(-100), 1);
  EXPECT_EQ(s.GetVolume(), 1);
  EXPECT_EQ(s.GetCurrentPos(), -1);
  EXPECT_EQ(s.SetCurrentPos(10), -1);
  EXPECT_EQ(s.GetFrequency(), -1);
  EXPECT_EQ(s.SetFrequency(22050), 1);
  EXPECT_EQ(s.Stop(), 0);
  EXPECT_EQ(s.Pause(), 0);
  EXPECT_EQ(s.Replay(), 0);
  EXPECT_EQ(s.Release(), 0);
  EXPECT_EQ(s.Close(), 0);
  EXPECT_EQ(s.IsPlay(), 0);
}

TEST_F(Sound, StopFadesThroughTheVolumeThenRewinds) {
  // Each SetVolume advances the clock by 1 ms through the hook, so the fade runs without waiting.
  ManualClock clock(1000);
  CSound s;
  ASSERT_EQ(s.Load(files.Wave(WaveKind::kPcm16, "fade.wav")), 0);
  s.SetLoop(1);
  ASSERT_EQ(s.Play(), 0);
  Render(100);
  Calls calls(&clock);
  ASSERT_EQ(s.Stop(), 0);
  std::vector<int64_t> volumes;
  size_t stopAt = 0;
  for (size_t i = 0; i < calls.seen.size(); ++i) {
    if (calls.seen[i].kind == AudioCall::kSetVolume) volumes.push_back(calls.seen[i].value);
    if (calls.seen[i].kind == AudioCall::kStop) stopAt = volumes.size();
  }
  // The fade steps from 0 down by 400 to -9600, then sets -10000 and stops. After that it restores
  // volume 0 and rewinds to 0, which is the last call recorded.
  ASSERT_GE(volumes.size(), 3u);
  EXPECT_EQ(volumes.front(), 0);
  for (size_t i = 1; i + 2 < volumes.size(); ++i) {
    EXPECT_EQ(volumes[i], -400 * static_cast<int64_t>(i)) << i;
    EXPECT_GE(volumes[i], -9600);
  }
  EXPECT_EQ(volumes[volumes.size() - 3], -9600);
  EXPECT_EQ(volumes[volumes.size() - 2], -10000);
  EXPECT_EQ(stopAt, volumes.size() - 1) << "stopped between silence and the old volume";
  EXPECT_EQ(volumes.back(), 0);
  EXPECT_EQ(calls.seen.back().kind, AudioCall::kSetCurrentPosition);
  EXPECT_EQ(calls.seen.back().value, 0);
  EXPECT_EQ(s.IsPlay(), 0);
  EXPECT_EQ(s.GetCurrentPos(), 0);
  EXPECT_EQ(s.GetVolume(), 0);
  // What was heard decays to silence within the ramp.
  const auto out = Render(400);
  EXPECT_NE(out[2], 0);
  // Output already mixed ramps down and is silent from kRampFrames onward.
  for (uint32_t i = kRampFrames; i < 400; ++i) ASSERT_EQ(out[2 * i], 0) << i;
}

TEST_F(Sound, FromSilenceTheFadeStepIsZero) {
  ManualClock clock;
  CSound s;
  ASSERT_EQ(s.Load(files.Wave(WaveKind::kPcm16, "quiet.wav")), 0);
  s.SetVolume(-10000);
  s.Play();
  Calls calls(&clock);
  s.Stop();
  for (const AudioCall& c : calls.seen) {
    if (c.kind == AudioCall::kSetVolume) {
      // From -10000 there is nothing to fade, so every volume call during Stop stays at -10000.
      EXPECT_EQ(c.value, -10000);
    }
  }
}

TEST_F(Sound, PausesNestAndStopKeepsAStoppedSoundsPosition) {
  CSound s;
  ASSERT_EQ(s.Load(files.Wave(WaveKind::kPcm16, "p.wav")), 0);
  s.SetLoop(1);
  s.Play();
  Render(2000);
  // Pauses nest. After two Pauses, the first Replay leaves the sound paused and only the second
  // resumes it.
  EXPECT_EQ(s.Pause(), 0);
  EXPECT_EQ(s.Pause(), 0);
  EXPECT_EQ(s.IsPlay(), 0);
  const int32_t at = s.GetCurrentPos();
  // 2000 output frames are 1000 source frames, or 2000 bytes, which at 44,100 bytes a second
  // rounds down to 45 ms.
  EXPECT_EQ(at, 2000 * 1000 / 44100) << "1,000 frames of 2 bytes at 44,100 bytes a second";
  EXPECT_EQ(s.Stop(), 0);
  EXPECT_EQ(s.GetCurrentPos(), at) << "Stop of a stopped sound does not rewind";
  EXPECT_EQ(s.Replay(), 0);
  EXPECT_EQ(s.IsPlay(), 0);
  EXPECT_EQ(s.Replay(), 0);
  EXPECT_EQ(s.IsPlay(), 1);
  EXPECT_EQ(s.GetCurrentPos(), at);
  // Play, unlike Replay, starts again from position 0.
  EXPECT_EQ(s.Play(), 0);
  EXPECT_EQ(s.GetCurrentPos(), 0);
}

TEST_F(Sound, FrequencyAndPositionLimits) {
  CSound s;
  // 44,100 Hz stereo: 176,400 bytes a second.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(sound_writer::MakeWave(WaveKind::kPcm16, sound_writer::Tone(44100, 2, 4410, 440, 1000), 44100, 2, bytes));
  ASSERT_EQ(s.Load(files.Bytes("st.wav", bytes)), 0);
  // Rates below 100 or above 100000 return 2 and leave the frequency unchanged. Setting 0 restores
  // the file's own 44,100 Hz.
  EXPECT_EQ(s.SetFrequency(99), 2);
  EXPECT_EQ(s.SetFrequency(100001), 2);
  EXPECT_EQ(s.GetFrequency(), 44100);
  EXPECT_EQ(s.SetFrequency(22050), 0);
  EXPECT_EQ(s.GetFrequency(), 22050);
  EXPECT_EQ(s.SetFrequency(0), 0);
  EXPECT_EQ(s.GetFrequency(), 44100);
  Calls calls;
  s.SetCurrentPos(30000);
  ASSERT_EQ(calls.seen.size(), 1u);
  // The position is in milliseconds: 30 s times 176,400 bytes a second is 5,292,000 bytes.
  EXPECT_EQ(calls.seen[0].value, 5292000);
}

TEST_F(Sound, LostBuffersAreReloadedWhenTheApplicationBecomesActive) {
  CSound a, b;
  ASSERT_EQ(a.Load(files.Wave(WaveKind::kPcm16, "lost.wav")), 0);
  ASSERT_EQ(b.Load(files.Wave(WaveKind::kImaAdpcm, "lost2.wav")), 0);
  a.Play();
  LoseAllAudioBuffers();
  EXPECT_EQ(a.IsPlay(), 0);
  // After the loss, Play restores the buffer instead of playing it. While the application is
  // inactive, Play leaves the sound lost. After the activation message, both the PCM sound and the
  // decoded IMA ADPCM sound play.
  EXPECT_EQ(a.Play(), 0) << "a lost buffer restores instead of playing";
  ASSERT_TRUE(Sounds().device);
  LoseAllAudioBuffers();
  EXPECT_EQ(Sounds().device->OnWindowMessage(nullptr, WM_ACTIVATEAPP, 0, 0), 0);
  EXPECT_EQ(a.Play(), 0);
  EXPECT_EQ(a.IsPlay(), 0) << "still lost while inactive";
  EXPECT_EQ(Sounds().device->OnWindowMessage(nullptr, WM_ACTIVATEAPP, 1, 0), 0);
  EXPECT_EQ(a.Play(), 0);
  EXPECT_EQ(a.IsPlay(), 1);
  EXPECT_GE(b.GetLength(), 200) << "the compressed sound was decoded again";
  EXPECT_EQ(b.Play(), 0);
  EXPECT_EQ(b.IsPlay(), 1);
}

TEST_F(Sound, TheDeviceComesWithTheFirstSoundAndGoesWithTheLast) {
  // The device is counted by users. It exists while any CSound does, and it is gone when the count
  // returns to 0.
  EXPECT_FALSE(Sounds().device);
  {
    CSound a;
    EXPECT_TRUE(SharedSoundDevice());
    {
      CSound b;
      EXPECT_EQ(Sounds().users, 2u);
    }
    EXPECT_TRUE(SharedSoundDevice());
  }
  EXPECT_FALSE(Sounds().device);
  EXPECT_EQ(Sounds().users, 0u);
}

}  // namespace

namespace {
// Held by a static that is destroyed after the sound library's own, as a game module's channels are.
std::unique_ptr<CSound> heldAtExit;
}  // namespace

TEST_F(Sound, ASoundStillPlayingAtExitLeavesCleanly) {
  const std::string path = files.Wave(WaveKind::kPcm16, "exit.wav");
  // The body runs in a child process. Exit code 2 separates a failed load or play from a crash
  // during teardown, and the expected exit is 0 with the sound still playing.
  EXPECT_EXIT(
      {
        heldAtExit = std::make_unique<CSound>();
        if (heldAtExit->Load(path) != 0 || heldAtExit->Play() != 0) std::exit(2);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}
