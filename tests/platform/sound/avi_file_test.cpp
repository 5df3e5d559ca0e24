// AVI files read through the platform layer: stream headers, whole-sample reads, times to
// samples, and decoded frames of films whose pixels the test chose.
#include "platform/sound/avi_file.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "platform/sound/avi_frame.h"
#include "scoped_temp_dir.h"
#include "tools/make_films/film_writer.h"
#include "tools/make_sounds/sound_writer.h"

using namespace platform;

namespace {

// Each frame shifts the whole image by 0x0A0B0C, so frame 3 starts from 0x102030 + 0x1E2124 =
// 0x2E4154.
uint32_t FrameColour(int frame) { return 0x102030u + 0x0A0B0Cu * static_cast<uint32_t>(frame); }
uint32_t Gradient(int x, int y, int frame) {
  // x is added to the red byte and y to the green byte, so a pixel shows both its frame and its
  // place; Gradient(7, 5, 0) is 0x172530.
  return FrameColour(frame) + static_cast<uint32_t>(x) * 0x10000 + y * 0x100;
}

// Builds the 18-byte PCM format block: tag 1, channels, rate, bytes a second, block align, bits
// and a zero count of extra bytes at offset 16. For 22050 Hz, mono, 16 bits this gives 44100 bytes
// a second and an align of 2.
std::vector<uint8_t> PcmFormat(uint32_t rate, uint16_t channels, uint16_t bits) {
  std::vector<uint8_t> f;
  sound_writer::Put16(f, 1);
  sound_writer::Put16(f, channels);
  sound_writer::Put32(f, rate);
  sound_writer::Put32(f, rate * channels * bits / 8);
  sound_writer::Put16(f, channels * bits / 8);
  sound_writer::Put16(f, bits);
  sound_writer::Put16(f, 0);
  return f;
}

// EXPECT rather than ASSERT, because a gtest ASSERT cannot sit in a function that returns a value;
// on failure the path is still returned and the Open that follows fails.
std::string Write(const ScopedTempDir& dir, const char* name, const film_writer::Film& film) {
  const std::string path = dir.File(name);
  EXPECT_TRUE(sound_writer::WriteFile(path, film_writer::MakeAvi(film)));
  return path;
}

// The 32-bit pixel at (x, y) of a top-down packed DIB.
uint32_t DibPixel(const BITMAPINFOHEADER* dib, int x, int y) {
  // Pixels start right after the header, biSize bytes in, with no palette. 32-bit rows need no
  // padding, so a row is biWidth pixels long.
  const auto* px = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(dib) + dib->biSize);
  // The mask drops the top byte, so only the colour is compared.
  return px[static_cast<size_t>(y) * dib->biWidth + x] & 0xFFFFFF;
}

TEST(AviFile, VideoFramesAtAnyOrderAndPastTheEnd) {
  ScopedTempDir dir;
  film_writer::Video v;
  v.width = 8;
  v.height = 6;
  for (int i = 0; i < 6; ++i) v.frames.push_back(film_writer::Rows24(8, 6, Gradient, i));
  v.frames[4].clear();  // an empty chunk repeats frame 3
  film_writer::Film film;
  film.video = v;
  std::unique_ptr<AviFile> file;
  ASSERT_EQ(AviFile::Open(Write(dir, "a.avi", film), file), AVIERR_OK);
  std::unique_ptr<AviStream> video, audio;
  ASSERT_EQ(file->GetStream(streamtypeVIDEO, 0, video), AVIERR_OK);
  EXPECT_EQ(file->GetStream(streamtypeAUDIO, 0, audio), AVIERR_NODATA);
  EXPECT_EQ(file->GetStream(streamtypeVIDEO, 1, audio), AVIERR_NODATA);
  EXPECT_EQ(video->Info().dwRate, 15u);
  EXPECT_EQ(video->Info().dwScale, 1u);
  EXPECT_EQ(video->Length(), 6);
  auto frames = AviGetFrame::Open(*video);
  ASSERT_NE(frames, nullptr);
  const struct {
    int32_t asked;
    int shows;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {1, 1}, {3, 3}, {4, 3}, {0, 0}, {4, 3}, {99, 5}, {-3, 0}};
  for (const auto& c : cases) {
    const BITMAPINFOHEADER* dib = frames->GetFrame(c.asked);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biWidth, 8);
    // A negative height marks a top-down bitmap, which DibPixel relies on for its row order.
    EXPECT_EQ(dib->biHeight, -6);
    EXPECT_EQ(dib->biBitCount, 32);
    EXPECT_EQ(DibPixel(dib, 0, 0), Gradient(0, 0, c.shows)) << "frame " << c.asked;
    EXPECT_EQ(DibPixel(dib, 7, 5), Gradient(7, 5, c.shows)) << "frame " << c.asked;
  }
}

TEST(AviFile, TimeToSampleClampsAndNeverDividesByZero) {
  ScopedTempDir dir;
  film_writer::Video v;
  v.width = v.height = 2;
  v.rate = 30000;
  v.scale = 1001;
  v.frames.assign(100, film_writer::Solid24(2, 2, 0));
  film_writer::Film film;
  film.video = v;
  std::unique_ptr<AviFile> file;
  ASSERT_EQ(AviFile::Open(Write(dir, "t.avi", film), file), AVIERR_OK);
  std::unique_ptr<AviStream> s;
  ASSERT_EQ(file->GetStream(streamtypeVIDEO, 0, s), AVIERR_OK);
  EXPECT_EQ(s->TimeToSample(0), 0);
  // Read as milliseconds, 1000 × 30000 / (1001 × 1000) ≈ 29.97, rounded down to 29.
  EXPECT_EQ(s->TimeToSample(1000), 29);
  // A huge time clamps to the stream length of 100 instead of overflowing, and a negative time
  // clamps to 0.
  EXPECT_EQ(s->TimeToSample(INT32_MAX), 100);
  EXPECT_EQ(s->TimeToSample(-5), 0);
}

TEST(AviFile, SoundReadsWholeSamples) {
  ScopedTempDir dir;
  film_writer::Audio a;
  a.format = PcmFormat(22050, 1, 16);
  // Each sample holds its own index, so any read shows where it started.
  for (int i = 0; i < 5000; ++i) sound_writer::Put16(a.data, static_cast<uint32_t>(i));
  a.chunkBytes = 999;  // odd chunks: samples straddle them
  film_writer::Film film;
  film.audio = a;
  std::unique_ptr<AviFile> file;
  ASSERT_EQ(AviFile::Open(Write(dir, "s.avi", film), file), AVIERR_OK);
  std::unique_ptr<AviStream> s;
  ASSERT_EQ(file->GetStream(streamtypeAUDIO, 0, s), AVIERR_OK);
  EXPECT_EQ(s->Info().dwSampleSize, 2u);
  EXPECT_EQ(s->Length(), 5000);
  ASSERT_GE(s->Format().size(), 18u);
  // One byte more than 1500 samples need: the read stops at 3000 bytes, because half a sample is
  // never handed over.
  std::vector<uint8_t> buf(3001);
  int32_t bytes = 0, samples = 0;
  ASSERT_EQ(s->Read(10, 5000, buf.data(), 3001, &bytes, &samples), AVIERR_OK);
  EXPECT_EQ(bytes, 3000);
  EXPECT_EQ(samples, 1500);
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(buf[2 * i] | buf[2 * i + 1] << 8, 10 + i) << i;
  // 1510 follows straight on from the last read, and the read after it goes back to 3, behind the
  // chunks just read.
  ASSERT_EQ(s->Read(1510, 10, buf.data(), 20, &bytes, &samples), AVIERR_OK);
  EXPECT_EQ(buf[0] | buf[1] << 8, 1510);
  ASSERT_EQ(s->Read(3, 2, buf.data(), 4, &bytes, &samples), AVIERR_OK) << "back again";
  EXPECT_EQ(buf[0] | buf[1] << 8, 3);
  // One byte cannot hold a 2-byte sample. The error reports the 2 bytes needed and no samples.
  EXPECT_EQ(s->Read(3, 2, buf.data(), 1, &bytes, &samples), AVIERR_BUFFERTOOSMALL);
  EXPECT_EQ(bytes, 2);
  EXPECT_EQ(samples, 0);
  // Only 10 samples are left after 4990, and a read at the very end succeeds with none.
  ASSERT_EQ(s->Read(4990, 100, buf.data(), 3000, &bytes, &samples), AVIERR_OK);
  EXPECT_EQ(samples, 10);
  ASSERT_EQ(s->Read(5000, 1, buf.data(), 3000, &bytes, &samples), AVIERR_OK);
  EXPECT_EQ(samples, 0);
}

TEST(AviFile, VariableSizeSoundIsAChunkPerSample) {
  ScopedTempDir dir;
  film_writer::Audio a;
  a.format = PcmFormat(8000, 1, 8);
  // A sample size of 0 makes the stream variable-size: every chunk is a single sample.
  a.sampleSize = 0;
  a.data.resize(1000);
  // Each byte holds its chunk number: 0 for bytes 0–299 and 3 for bytes 900–999.
  for (size_t i = 0; i < a.data.size(); ++i) a.data[i] = static_cast<uint8_t>(i / 300);
  a.chunkBytes = 300;  // chunks of 300, 300, 300, 100
  film_writer::Film film;
  film.audio = a;
  film.audio->length = 4;
  std::unique_ptr<AviFile> file;
  ASSERT_EQ(AviFile::Open(Write(dir, "v.avi", film), file), AVIERR_OK);
  std::unique_ptr<AviStream> s;
  ASSERT_EQ(file->GetStream(streamtypeAUDIO, 0, s), AVIERR_OK);
  std::vector<uint8_t> buf(700);
  int32_t bytes = 0, samples = 0;
  // Even the first 300-byte chunk does not fit in 299 bytes, and bytes reports 300.
  EXPECT_EQ(s->Read(0, 4, buf.data(), 299, &bytes, &samples), AVIERR_BUFFERTOOSMALL);
  EXPECT_EQ(bytes, 300);
  // 700 bytes hold chunks 0 and 1 (600 bytes), but adding chunk 2 would need 900.
  ASSERT_EQ(s->Read(0, 4, buf.data(), 700, &bytes, &samples), AVIERR_OK);
  EXPECT_EQ(samples, 2);
  EXPECT_EQ(bytes, 600);
  // From chunk 2 onwards: 300 + 100 = 400 bytes, first byte 2, last byte 3.
  ASSERT_EQ(s->Read(2, 4, buf.data(), 700, &bytes, &samples), AVIERR_OK);
  EXPECT_EQ(samples, 2);
  EXPECT_EQ(bytes, 400);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[399], 3);
}

TEST(AviFile, WhatIsNoFilmIsRefused) {
  ScopedTempDir dir;
  std::unique_ptr<AviFile> file;
  // An empty path, a URL and a missing file all fail at opening.
  EXPECT_EQ(AviFile::Open("", file), AVIERR_FILEOPEN);
  EXPECT_EQ(AviFile::Open("http://x", file), AVIERR_FILEOPEN);
  EXPECT_EQ(AviFile::Open(dir.File("missing.avi"), file), AVIERR_FILEOPEN);
  std::vector<uint8_t> wave;
  // A WAVE file under an .avi name opens but is refused as the wrong format, and file stays null.
  ASSERT_TRUE(sound_writer::MakeWave(sound_writer::WaveKind::kPcm16, sound_writer::Tone(8000, 1, 100, 440, 0.5), 8000,
                                     1, wave));
  ASSERT_TRUE(sound_writer::WriteFile(dir.File("w.avi"), wave));
  EXPECT_EQ(AviFile::Open(dir.File("w.avi"), file), AVIERR_BADFORMAT);
  EXPECT_EQ(file, nullptr);
}

TEST(AviFile, AnAudioFormatKeepsOnlyTheExtraBytesThere) {
  ScopedTempDir dir;
  film_writer::Audio a;
  a.format = PcmFormat(8000, 1, 8);
  // Offset 16 is the low byte of the extra-byte count, and only 2 extra bytes follow. The stream
  // keeps 18 + 2 = 20 bytes and rewrites the count to 2.
  a.format[16] = 200;  // claims 200 extra bytes
  a.format.push_back(7);
  a.format.push_back(9);
  a.data.assign(100, 0x80);
  film_writer::Film film;
  film.audio = a;
  std::unique_ptr<AviFile> file;
  ASSERT_EQ(AviFile::Open(Write(dir, "c.avi", film), file), AVIERR_OK);
  std::unique_ptr<AviStream> s;
  ASSERT_EQ(file->GetStream(streamtypeAUDIO, 0, s), AVIERR_OK);
  ASSERT_EQ(s->Format().size(), 20u);
  EXPECT_EQ(s->Format()[16], 2);
  EXPECT_EQ(s->Format()[19], 9);
}

}  // namespace

namespace {

// The row copy of a 32-bit frame lands where the general drawing would put it, clipped alike.
TEST(DrawDib, RowCopyMatchesTheGeneralDrawing) {
  // The header is followed directly by its 3×2 pixels, laid out as a packed DIB.
  struct Packed {
    BITMAPINFOHEADER h;
    uint32_t px[6];
  } dib{};
  dib.h.biSize = sizeof(BITMAPINFOHEADER);
  dib.h.biWidth = 3;
  dib.h.biHeight = -2;
  dib.h.biPlanes = 1;
  dib.h.biBitCount = 32;
  // Each pixel repeats its own byte (0x01010101 to 0x06060606), so a misplaced pixel shows.
  for (int i = 0; i < 6; ++i) dib.px[i] = 0x01010101u * static_cast<uint32_t>(i + 1);
  // The places are fully inside, cut on the left, one row left at the bottom, wholly off the right
  // edge and cut at the top.
  const struct { int x, y; } places[] = {{0, 0}, {-1, 1}, {2, 3}, {5, 0}, {1, -1}};
  for (const auto& p : places) {
    auto a = CreateDIBSection32(4, 4), b = CreateDIBSection32(4, 4);
    MemDC da, db;
    da.SelectBitmap(a.get());
    db.SelectBitmap(b.get());
    EXPECT_TRUE(DrawDibDraw(&da, p.x, p.y, &dib.h));
    SetDIBitsToDevice(&db, p.x, p.y, 3, 2, 0, 0, 0, 2, dib.px, reinterpret_cast<const BITMAPINFO*>(&dib.h),
                      DIB_RGB_COLORS);
    // A row of the 4-pixel target is 16 bytes at 4 bytes a pixel.
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(std::memcmp(a->Row(y), b->Row(y), 16), 0) << p.x << "," << p.y << " row " << y;
  }
}

}  // namespace
