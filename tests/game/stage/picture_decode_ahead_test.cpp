#include "game/stage/picture_decode_ahead.h"

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/stage/image_cache.h"
#include "tests/game/fixtures/layer_fixture.h"

namespace {

class PictureDecodeAheadTest : public testing::Test {
 protected:
  PictureDecodeAheadTest() : layers(4, 4) {
    layers.WriteSolid("a.png", 3, 2, 0xFF102030u);
    layers.WritePicture("b.png", 2, 1, {0x80405060u, 0x01020304u}, true);
  }
  ~PictureDecodeAheadTest() override { StopDecodingAhead(); }

  // Waits until the helpers have decoded n pictures (they run on their own time).
  static bool DecodedAhead(size_t n) {
    for (int i = 0; i < 2000 && PicturesDecodedAhead() != n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return PicturesDecodedAhead() == n;
  }
  static uint32_t Colour(const std::unique_ptr<CMemPlane>& s) { return s ? s->GetImpl()->GetPixel(0, 0) : 0; }

  LayerFixture layers;
};

TEST_F(PictureDecodeAheadTest, AHandedOverPictureIsTheCachesOwnDecode) {
  for (const char* name : {"a.png", "b.png"}) {
    SCOPED_TRACE(name);
    auto own = std::make_unique<CMemPlane>();
    ASSERT_EQ(own->Load(name, 0, 100), 0);
    StartDecodingAhead({name});
    ASSERT_TRUE(DecodedAhead(1));
    // Gone from the folder: what comes now can only be the decode made ahead.
    std::filesystem::copy_file(name, std::string(name) + ".kept");
    std::filesystem::remove(name);
    const std::unique_ptr<CMemPlane> ahead = LoadImageCached(name, 100);
    ASSERT_NE(ahead, nullptr);
    const CMemPlaneImpl& a = *ahead->GetImpl();
    const CMemPlaneImpl& o = *own->GetImpl();
    ASSERT_EQ(a.Width(), o.Width());
    ASSERT_EQ(a.Height(), o.Height());
    EXPECT_EQ(a.HasAlpha(), o.HasAlpha());
    EXPECT_EQ(a.GetColorKey(), o.GetColorKey());
    for (int y = 0; y < o.Height(); ++y)
      for (int x = 0; x < o.Width(); ++x) EXPECT_EQ(a.GetPixel(x, y), o.GetPixel(x, y)) << x << "," << y;
    // Handed over once: the next load is the caller's own, and the file is gone.
    EXPECT_EQ(LoadImageCached(name, 100), nullptr);
    std::filesystem::rename(std::string(name) + ".kept", name);
    StopDecodingAhead();
  }
}

TEST_F(PictureDecodeAheadTest, WhatIsNotHandedOver) {
  StartDecodingAhead({"a.png", "missing.png"});
  ASSERT_TRUE(DecodedAhead(1));  // the missing one failed
  layers.WriteSolid("a.png", 3, 2, 0xFF0000FFu);
  // Another scale is the caller's decode.
  EXPECT_EQ(LoadImageCached("a.png", 50) == nullptr, false);
  // A failed decode is the caller's to try again: the file may be there by now.
  layers.WriteSolid("missing.png", 1, 1, 0xFF00FF00u);
  EXPECT_EQ(Colour(LoadImageCached("missing.png", 100)) & 0xFFFFFFu, 0x00FF00u);
  // A replaced file's picture is never handed over.
  ForgetCachedImage("a.png");
  EXPECT_EQ(PicturesDecodedAhead(), 0u);
  EXPECT_EQ(Colour(LoadImageCached("a.png", 100)) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(PictureDecodeAheadTest, StoppingDropsWhatNobodyTook) {
  StartDecodingAhead({"a.png", "b.png", "a.png"});
  ASSERT_TRUE(DecodedAhead(2));  // a name listed twice is decoded once
  std::filesystem::remove("a.png");
  StopDecodingAhead();
  EXPECT_EQ(PicturesDecodedAhead(), 0u);
  EXPECT_EQ(LoadImageCached("a.png", 100), nullptr);
  // A new start replaces the old one.
  StartDecodingAhead({"b.png"});
  StartDecodingAhead({});
  std::filesystem::remove("b.png");
  EXPECT_EQ(LoadImageCached("b.png", 100), nullptr);
}

TEST_F(PictureDecodeAheadTest, ManyPicturesTakenWhileTheHelpersStillDecode) {
  // The main thread takes each picture as soon as it wants it, whether a helper has finished it,
  // is decoding it or has not come to it yet; every one arrives once, with its own colour.
  std::vector<std::string> names;
  for (int i = 0; i < 24; ++i) {
    names.push_back("p" + std::to_string(i) + ".png");
    layers.WriteSolid(names.back(), 64, 64, 0xFF000000u + static_cast<uint32_t>(i));
  }
  StartDecodingAhead(names);
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(Colour(LoadImageCached(names[static_cast<size_t>(i)], 100)) & 0xFFFFFFu, static_cast<uint32_t>(i));
  StopDecodingAhead();
}

TEST(PictureDecodeAheadNamesTest, OnlyThePicturesTheProgramDecodesItself) {
  struct Case {
    const char* name;
    bool ahead;
  } cases[] = {{"cg\\title.png", true}, {"A.PNG", true}, {"b.bmp", true}, {"c.tga", true},  {"d.bma", true},
               {"e.jpg", false},        {"f.gif", false}, {"!memory.png", false}, {"", false}, {"noext", false}};
  for (const Case& c : cases) EXPECT_EQ(DecodableAhead(c.name), c.ahead) << c.name;
}

}  // namespace
