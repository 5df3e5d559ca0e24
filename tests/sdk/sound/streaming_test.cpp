/*
 * Drives a streaming buffer by hand. A ramp source with no zero samples feeds CStreamingBuffer,
 * and each test renders block after block through RenderAudio and compares the left channel with
 * the ramp, so silence shows up as zeros. The fixture's Play helper keeps the refill thread in
 * step: it waits until the thread has handled every notification the rendered frames passed, as
 * counted by Crossings. Further tests cover Stop, calls without a device and destroying buffers
 * during rendering. The rest cover the Ogg Vorbis reader's decoding, seeking and decode-ahead, and
 * the bounds of the in-memory file callbacks.
 */
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

#include "bounded_run.h"
#include "sdk/framework/memory_file.h"
#include "sdk/sound/ogg_reader.h"
#include "sdk/sound/sound_device.h"
#include "sdk/sound/streaming_buffer.h"
#include "sound_fixtures.h"

namespace {

using namespace platform;

// A 44,100 Hz stereo source whose frame f holds (Left(f), Right(f)); it may end before its length.
class RampSource : public CPcmStreamSource {
 public:
  // endsAt is clamped to length, so by default the source holds exactly length frames; a smaller
  // endsAt makes Read run dry before GetLength says it should.
  RampSource(uint32_t length, int32_t loops, uint32_t endsAt = UINT32_MAX)
      : m_length(length), m_loops(loops), m_endsAt(std::min(endsAt, length)) {}

  // Left runs from 1 to 20,000 and Right from -1 to -20,000, never zero, so any zero in the
  // rendered output is silence rather than ramp data; frame 20,000 wraps back to 1.
  static int16_t Left(uint32_t f) { return static_cast<int16_t>(f % 20000 + 1); }
  static int16_t Right(uint32_t f) { return static_cast<int16_t>(-static_cast<int32_t>(f % 20000) - 1); }

  void Close() override {}
  uint8_t IsOpen() override { return 1; }
  // Writes interleaved 16-bit pairs, one frame per 4 bytes, from m_at onward, and produced counts
  // bytes. Only a short read raises EOF: reading exactly the frames left leaves m_eof at 0 until a
  // later read comes back short. E.g. at m_at 19,990 of 20,000, a 100-byte request asks for 25
  // frames, gets 10 (40 bytes) and sets EOF.
  uint8_t Read(void* dst, uint32_t bytes, uint32_t* produced) override {
    auto* out = static_cast<int16_t*>(dst);
    uint32_t n = 0;
    for (; n < bytes / 4 && m_at < m_endsAt; ++n, ++m_at) {
      out[2 * n] = Left(m_at);
      out[2 * n + 1] = Right(m_at);
    }
    if (n < bytes / 4) m_eof = 1;
    if (produced) *produced = n * 4;
    return 1;
  }
  // Takes a frame position and clears EOF, so seeking back to 0 lets the source be read again.
  uint8_t Seek(uint32_t frame) override {
    m_at = frame;
    m_eof = 0;
    return 1;
  }
  uint32_t Tell() override { return m_at; }
  uint8_t IsEOF() override { return m_eof; }
  void GetFormat(StreamFormat* f) override { *f = StreamFormat{1, 2, 44100, 176400, 4, 16}; }
  uint32_t GetLength() override { return m_length; }
  uint32_t GetLoopStart() override { return 0; }
  uint32_t GetLoopEnd() override { return m_length; }
  int32_t GetLoopCount() override { return m_loops; }
  uint8_t IsLongStream() override { return m_length > 132300; }

 private:
  uint32_t m_length;
  int32_t m_loops;
  uint32_t m_endsAt;
  uint32_t m_at = 0;
  uint8_t m_eof = 0;
};

// Frames in one 33,076-byte block of the 44,100 Hz stereo format: 8,269 at 4 bytes a frame.
constexpr uint32_t kBlockFrames = 33076 / 4;

class Streaming : public testing::Test {
 protected:
  // Manual rendering is switched on before the device is created.
  Streaming() {
    SetAudioManualRender(true);
    device = std::make_unique<CSoundDevice>();
    device->Create(nullptr);
  }
  ~Streaming() override {
    device.reset();  // before a sound card could open for it
    SetAudioManualRender(false);
  }

  // Notifications passed after rendering frames from the start of the buffer: each block's end
  // (frames 8,269 x j) and the buffer's last frame.
  static uint32_t Crossings(uint64_t frames) {
    // kRing is the buffer's 132,304 frames. Each full pass counts all 16 notifications. Within a
    // partial pass, a block's end counts only once more frames than its offset have rendered (the
    // strict comparison). E.g. 16,538 frames (two blocks) give 1: the first end, at 8,269, is
    // passed, but the second, at 16,538, is not yet. The last-frame notification counts only with
    // a full pass.
    constexpr uint64_t kRing = 16 * kBlockFrames;
    uint64_t count = frames / kRing * 16;
    const uint64_t rest = frames % kRing;
    for (uint64_t j = 1; j < 16; ++j) count += j * kBlockFrames < rest;
    return static_cast<uint32_t>(count);
  }

  // Renders block after block from a fresh Play, each time letting the refill thread handle what
  // was passed before the next; returns the left channel.
  std::vector<int16_t> Play(CStreamingBuffer& b, uint32_t blocks) {
    std::vector<int16_t> left;
    std::vector<int16_t> out(2 * kBlockFrames);
    // Wakes are counted relative to those already handled before this call, so a second Play on
    // the same buffer starts again from zero.
    const uint32_t base = b.WakesHandled();
    for (uint32_t i = 0; i < blocks; ++i) {
      RenderAudio(out);
      for (uint32_t k = 0; k < kBlockFrames; ++k) left.push_back(out[2 * k]);
      const uint32_t expected = Crossings(uint64_t{i + 1} * kBlockFrames);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Waiting ends early once the buffer stops, since no further wakes come then. After ten
      // seconds it gives up, so a stuck refill thread fails the comparisons instead of hanging the
      // test.
      while (b.IsPlaying() && b.WakesHandled() - base < expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
      }
    }
    return left;
  }

  std::unique_ptr<CSoundDevice> device;
};

TEST_F(Streaming, BlocksAndNotificationsOfTheStandardFormats) {
  struct Case {
    const char* name;
    StreamFormat format;
    uint32_t block, buffer;
  };
  // BlockBytes derives each block size, and the buffer is always kBlocks blocks, 16 here: 33,076 x
  // 16 = 529,216.
  const Case cases[] = {
      {"44,100 stereo", {1, 2, 44100, 176400, 4, 16}, 33076, 529216},
      {"22,050 mono", {1, 1, 22050, 44100, 2, 16}, 8268, 132288},
      {"48,000 stereo", {1, 2, 48000, 192000, 4, 16}, 36000, 576000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CStreamingBuffer::BlockBytes(c.format), c.block);
    EXPECT_EQ(c.block * CStreamingBuffer::kBlocks, c.buffer);
  }
  // Each offset is a block's end, 33,076 x (j + 1), except the sixteenth, which sits on the
  // buffer's last byte: 529,215 rather than 529,216.
  const auto offsets = CStreamingBuffer::NotificationOffsets(33076);
  EXPECT_EQ(offsets[0], 33076u);
  EXPECT_EQ(offsets[1], 66152u);
  EXPECT_EQ(offsets[14], 496140u);
  EXPECT_EQ(offsets[15], 529215u);
}

TEST_F(Streaming, ATrackShorterThanTheBufferPlaysOnceAndStops) {
  // 20,000 frames fit well inside the 132,304-frame buffer. The 18 blocks render 148,842 frames,
  // more than one pass, so any replay of the start after the end would show as non-zero.
  auto src = std::make_shared<RampSource>(20000, 0);
  CStreamingBuffer b;
  ASSERT_EQ(b.Open(device->Holder(), src), 1);
  EXPECT_EQ(b.BufferSize(), 529216u);
  ASSERT_EQ(b.Play(), 1);
  const auto left = Play(b, 18);
  for (uint32_t f = 0; f < 20000; ++f) ASSERT_EQ(left[f], RampSource::Left(f)) << f;
  for (uint32_t f = 20000; f < left.size(); ++f) ASSERT_EQ(left[f], 0) << f;
  EXPECT_EQ(b.IsPlaying(), 0) << "stopped once its last block has played";
}

TEST_F(Streaming, LoopingForEverIsGapless) {
  const uint32_t length = 30001;  // not a whole number of blocks
  // Loops for ever (-1) over 30,001 frames. The 40 blocks render 330,760 frames, about eleven
  // loops across two and a half passes of the buffer, and every frame must continue the ramp with
  // no gap at a loop or a wrap.
  auto src = std::make_shared<RampSource>(length, -1);
  CStreamingBuffer b;
  ASSERT_EQ(b.Open(device->Holder(), src), 1);
  ASSERT_EQ(b.Play(), 1);
  const auto left = Play(b, 40);
  for (uint32_t f = 0; f < left.size(); ++f) ASSERT_EQ(left[f], RampSource::Left(f % length)) << f;
  EXPECT_EQ(b.IsPlaying(), 1);
}

TEST_F(Streaming, LoopCountTwoIsHeardThreeTimes) {
  const uint32_t length = 50000;
  // A loop count of 2 means 150,000 frames are heard, then silence fills the rest of the 330,760
  // rendered.
  auto src = std::make_shared<RampSource>(length, 2);
  CStreamingBuffer b;
  ASSERT_EQ(b.Open(device->Holder(), src), 1);
  ASSERT_EQ(b.Play(), 1);
  const auto left = Play(b, 40);
  for (uint32_t f = 0; f < 3 * length; ++f) ASSERT_EQ(left[f], RampSource::Left(f % length)) << f;
  for (uint32_t f = 3 * length; f < left.size(); ++f) ASSERT_EQ(left[f], 0) << f;
  EXPECT_EQ(b.IsPlaying(), 0);
  // Played again: from the start, with the count read again.
  ASSERT_EQ(b.Play(), 1);
  // Frames 0 and 1,000 match the ramp's start only if playback restarted from the source's
  // beginning.
  const auto again = Play(b, 2);
  EXPECT_EQ(again[0], RampSource::Left(0));
  EXPECT_EQ(again[1000], RampSource::Left(1000));
}

TEST_F(Streaming, ASourceThatEndsEarlyStillStops) {
  for (int32_t loops : {0, 1}) {
    SCOPED_TRACE(loops);
    // The source claims 200,000 frames but runs dry at 150,000. With one loop, the second pass
    // must begin exactly at output frame 150,000, and 60 blocks (496,140 frames) leave room for
    // either case to finish and stop.
    auto src = std::make_shared<RampSource>(200000, loops, 150000);
    CStreamingBuffer b;
    ASSERT_EQ(b.Open(device->Holder(), src), 1);
    ASSERT_EQ(b.Play(), 1);
    const auto left = Play(b, 60);
    for (uint32_t f = 0; f < 150000; ++f) ASSERT_EQ(left[f], RampSource::Left(f)) << f;
    if (loops == 1) {
      for (uint32_t f = 0; f < 150000; ++f) ASSERT_EQ(left[150000 + f], RampSource::Left(f)) << f;
    }
    EXPECT_EQ(b.IsPlaying(), 0);
  }
}

TEST_F(Streaming, AfterStopTheSourceIsLeftAlone) {
  auto src = std::make_shared<RampSource>(1000000, -1);
  CStreamingBuffer b;
  ASSERT_EQ(b.Open(device->Holder(), src), 1);
  ASSERT_EQ(b.Play(), 1);
  Play(b, 2);
  // The position read after Stop must not move while four more blocks render and 20 ms pass,
  // showing that the refill thread no longer reads the source.
  ASSERT_EQ(b.Stop(), 1);
  const uint32_t at = src->Tell();
  std::vector<int16_t> out(2 * kBlockFrames);
  for (int i = 0; i < 4; ++i) RenderAudio(out);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(src->Tell(), at);
  EXPECT_EQ(b.IsPlaying(), 0);
}

TEST_F(Streaming, WithoutADeviceEverythingReturnsZero) {
  CStreamingBuffer b;
  // With an empty device pointer Open fails, and each later call on the unopened buffer returns 0.
  std::unique_ptr<AudioDevice> none;
  EXPECT_EQ(b.Open(none, std::make_shared<RampSource>(100, 0)), 0);
  int32_t v = 5;
  EXPECT_EQ(b.Play(), 0);
  EXPECT_EQ(b.Stop(), 0);
  EXPECT_EQ(b.IsPlaying(), 0);
  EXPECT_EQ(b.SetVolume(-100), 0);
  EXPECT_EQ(b.GetVolume(&v), 0);
}

TEST_F(Streaming, DestroyingPlayingBuffersWhileAnotherThreadRendersReturns) {
  std::atomic<bool> done{false};
  // Renders continuously on its own thread while the loop below creates, plays and destroys 200
  // buffers, half of them after a yield, so destruction overlaps rendering.
  std::thread renderer([&] {
    std::vector<int16_t> out(2 * kMixPeriodFrames);
    while (!done) {
      RenderAudio(out);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  auto src = std::make_shared<RampSource>(100000, -1);
  for (int i = 0; i < 200; ++i) {
    CStreamingBuffer b;
    ASSERT_EQ(b.Open(device->Holder(), src), 1);
    ASSERT_EQ(b.Play(), 1);
    if (i % 2) std::this_thread::yield();
  }
  done = true;
  renderer.join();
  // Every buffer shared the source, so a count of 1 shows that each one released its reference
  // when destroyed.
  EXPECT_EQ(src.use_count(), 1) << "the source lives on with its caller";
}

TEST(OggReader, DecodesAToneAndSeeks) {
  SoundFiles files;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(sound_writer::MakeOggVorbis(files.Tone(), SoundFiles::kRate, 1, 0.4f, bytes));
  const std::string path = files.Bytes("tone.ogg", bytes);
  COggReader r;
  ASSERT_TRUE(r.Open(path.c_str()));
  EXPECT_FALSE(r.Open(path.c_str())) << "already open";
  EXPECT_EQ(r.IsOpen(), 1);
  StreamFormat f{};
  r.GetFormat(&f);
  EXPECT_EQ(f.nChannels, 1);
  EXPECT_EQ(f.nSamplesPerSec, SoundFiles::kRate);
  EXPECT_EQ(f.nBlockAlign, 2);
  EXPECT_EQ(f.nAvgBytesPerSec, 44100u);
  EXPECT_EQ(r.GetLength(), SoundFiles::kFrames);
  EXPECT_EQ(r.GetLoopEnd(), SoundFiles::kFrames);
  EXPECT_EQ(r.IsLongStream(), 0);
  std::vector<int16_t> pcm(SoundFiles::kFrames + 100);
  uint32_t produced = 0;
  // The destination holds 100 frames more than the tone, so the read comes back short: produced is
  // the tone's bytes (2 per mono frame) and EOF is set.
  ASSERT_EQ(r.Read(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), &produced), 1);
  EXPECT_EQ(produced, SoundFiles::kFrames * 2);
  EXPECT_EQ(r.IsEOF(), 1);
  double err = 0;
  // Vorbis is lossy, so the decoded tone is held to a root-mean-square error below 500 rather than
  // matched exactly.
  for (uint32_t i = 0; i < SoundFiles::kFrames; ++i) err += std::pow(pcm[i] - files.Tone()[i], 2);
  EXPECT_LT(std::sqrt(err / SoundFiles::kFrames), 500.0);
  // Seeking clears EOF and Tell reports frames; after Close, Read returns 0 and Tell is 0.
  ASSERT_EQ(r.Seek(1000), 1);
  EXPECT_EQ(r.IsEOF(), 0);
  EXPECT_EQ(r.Tell(), 1000u);
  r.Close();
  EXPECT_EQ(r.Read(pcm.data(), 10, &produced), 0);
  EXPECT_EQ(r.Tell(), 0u);
}

// A reader that decoded the stream's start ahead gives what one that did not gives, step by step:
// reads within and past the bytes decoded ahead, seeks to the start and elsewhere, the end.
TEST(OggReader, DecodingAheadChangesNothingThatIsRead) {
  SoundFiles files;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(sound_writer::MakeOggVorbis(files.Tone(), SoundFiles::kRate, 1, 0.4f, bytes));
  const std::string path = files.Bytes("tone.ogg", bytes);
  constexpr uint32_t kStream = SoundFiles::kFrames * 2;  // bytes
  // Longer than what is decoded ahead at one go.
  constexpr uint32_t kLongFrames = 90000;
  ASSERT_TRUE(sound_writer::MakeOggVorbis(sound_writer::Tone(SoundFiles::kRate, 1, kLongFrames, 440, 10000),
                                          SoundFiles::kRate, 1, 0.4f, bytes));
  const std::string longPath = files.Bytes("long.ogg", bytes);
  constexpr uint32_t kLong = kLongFrames * 2;
  struct Step {
    bool seek;
    uint32_t value;  // a frame to seek to, or bytes to read
  };
  struct Case {
    const char* name;
    uint32_t ahead;
    std::vector<Step> steps;
    const std::string* file = nullptr;  // the short tone when none
  };
  // Each case pairs an amount to decode ahead, in bytes, with steps. Reads end inside, at and
  // beyond what was decoded ahead, and seeks go to frame 0 as well as elsewhere.
  const Case cases[] = {
      {"reads within what was decoded ahead, then past it", 4000,
       {{true, 0}, {false, 1000}, {false, 3000}, {false, 3000}, {false, 5000}, {false, 10}}},
      {"a seek to the start serves it again", 4000,
       {{false, 2500}, {true, 0}, {false, 6000}, {true, 0}, {false, kStream + 100}}},
      {"a seek elsewhere decodes", 4000, {{false, 100}, {true, 1000}, {false, 2000}, {true, 0}, {false, 500}}},
      {"a seek elsewhere before any read", 4000, {{true, 2000}, {false, 4000}}},
      {"more asked ahead than the stream holds", kStream + 5000,
       {{true, 0}, {false, kStream}, {false, 10}, {true, 0}, {false, kStream + 5000}}},
      {"read exactly to its end, then from the start again", kStream,
       {{false, kStream}, {true, 0}, {false, 100}, {false, kStream}}},
      {"a long stream decoded ahead in pieces", 150000,
       {{true, 0}, {false, 70000}, {false, 70000}, {false, 20000}, {true, 0}, {false, kLong}},
       &longPath},
      {"a long stream all decoded ahead", kLong + 1000, {{false, kLong - 10}, {false, 20}, {true, 0}, {false, 100}},
       &longPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& file = c.file ? *c.file : path;
    COggReader plain, ahead;
    ASSERT_TRUE(plain.Open(file.c_str()));
    ASSERT_TRUE(ahead.Open(file.c_str()));
    ASSERT_TRUE(ahead.DecodeAhead(c.ahead));
    EXPECT_EQ(ahead.Tell(), 0u);
    EXPECT_EQ(ahead.IsEOF(), 0);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      if (step.seek) {
        ASSERT_EQ(ahead.Seek(step.value), plain.Seek(step.value));
      } else {
        // Both destinations start filled with 'x' and the produced counts start unequal (1 and 2),
        // so unwritten bytes and an unset count must also agree between the two readers.
        std::vector<char> want(step.value, 'x'), got(step.value, 'x');
        uint32_t wantProduced = 1, gotProduced = 2;
        ASSERT_EQ(ahead.Read(got.data(), step.value, &gotProduced), plain.Read(want.data(), step.value, &wantProduced));
        ASSERT_EQ(gotProduced, wantProduced);
        ASSERT_TRUE(got == want);
      }
      // Position and EOF must agree after every step, not only the bytes read.
      ASSERT_EQ(ahead.Tell(), plain.Tell());
      ASSERT_EQ(ahead.IsEOF(), plain.IsEOF());
    }
  }
  COggReader closed;
  // DecodeAhead fails on a reader that was never opened.
  EXPECT_FALSE(closed.DecodeAhead(100));
}

// Asked to decode far more ahead than the stream holds (a format claiming a high rate makes the
// streaming buffer's prefill large), the reader keeps what the stream holds and touches no more.
TEST(OggReader, DecodingAheadTakesNoMoreMemoryThanTheStreamHolds) {
  SoundFiles files;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(sound_writer::MakeOggVorbis(files.Tone(), SoundFiles::kRate, 1, 0.4f, bytes));
  const std::string path = files.Bytes("tone.ogg", bytes);
  // A 200 MiB (200 << 20) decode-ahead on the short tone must still read the whole tone and reach
  // EOF; the bounded run reports completion, result and peak memory growth.
  const BoundedRun run = RunBounded([&] {
    COggReader reader;
    if (!reader.Open(path.c_str()) || !reader.DecodeAhead(200u << 20)) return 0;
    std::vector<char> pcm(SoundFiles::kFrames * 2 + 10);
    uint32_t produced = 0;
    reader.Read(pcm.data(), static_cast<uint32_t>(pcm.size()), &produced);
    return produced == SoundFiles::kFrames * 2 && reader.IsEOF() ? 1 : 0;
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.result, 1);
  // 200 MB written would show; the sanitizers' shadow of the room reserved stays far below it.
  EXPECT_LT(run.peakGrowthBytes, int64_t{64} << 20);
}

TEST(OggReader, RefusesWhatIsNotOggVorbis) {
  SoundFiles files;
  COggReader r;
  // A WAV file, a missing path and 1,000 bytes of 'O' served from memory are each refused, and the
  // reader stays closed.
  EXPECT_FALSE(r.Open(files.Wave(sound_writer::WaveKind::kPcm16, "x.wav").c_str()));
  EXPECT_FALSE(r.Open("/nonexistent.ogg"));
  std::vector<unsigned char> junk(1000, 'O');
  CMemoryFile lent(junk);
  EXPECT_FALSE(r.Open(lent.Name().c_str()));
  EXPECT_EQ(r.IsOpen(), 0);
}

TEST(OggMemoryFile, SeeksAreBoundedAndComputedWide) {
  COggMemoryFile f;
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(f.Assign(bytes, sizeof bytes));
  // At position 6 of 8, a relative seek of -7 would land on -1, so it fails and keeps 6. Seeking
  // -2 from the end also lands on 6, and a read of 8 then returns the 2 bytes left, 7 and 8.
  EXPECT_EQ(OggMemSeek(&f, 6, SEEK_SET), 0);
  EXPECT_EQ(OggMemTell(&f), 6);
  EXPECT_EQ(OggMemSeek(&f, -7, SEEK_CUR), -1) << "before the block";
  EXPECT_EQ(OggMemTell(&f), 6);
  EXPECT_EQ(OggMemSeek(&f, -2, SEEK_END), 0);
  unsigned char out[8] = {};
  EXPECT_EQ(OggMemRead(out, 1, 8, &f), 2u);
  EXPECT_EQ(out[0], 7);
  // A seek past the end succeeds but leaves reads empty; whence 3 is none of SEEK_SET, SEEK_CUR or
  // SEEK_END and fails.
  EXPECT_EQ(OggMemSeek(&f, 100, SEEK_SET), 0);
  EXPECT_EQ(OggMemRead(out, 1, 8, &f), 0u) << "past the end reads nothing";
  EXPECT_EQ(OggMemSeek(&f, 0, 3), -1);
  // Close is expected to return -1 here while setting state to -1 and size to 0.
  EXPECT_EQ(OggMemClose(&f), -1);
  EXPECT_EQ(f.state, -1);
  EXPECT_EQ(f.size, 0);
}

}  // namespace
