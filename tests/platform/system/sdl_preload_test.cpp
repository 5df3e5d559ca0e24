#include "platform/system/sdl_preload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sound/audio_mixer.h"
#include "platform/input/joystick.h"
#include "test_util.h"

namespace {

using namespace platform;

// Opening SDL ahead on the helper thread, asked for more than once, leaves one library that both
// the joysticks and the sound card use.
TEST(SdlPreload, TheJoysticksAndTheSoundCardUseTheOpenedLibrary) {
  StartOpeningSdl();
  StartOpeningSdl();
  const int id = AttachVirtualJoystick(4);
  ASSERT_GE(id, 0);
  SetVirtualJoystick(id, 0, 32767, 0b0101);
  JoystickPos pos{};
  ASSERT_TRUE(GetJoystickPos(id, pos));
  EXPECT_EQ(pos.y, 65535u);
  EXPECT_EQ(pos.buttons, 0b0101u);
  DetachVirtualJoystick(id);
  AudioDevice device;
  EXPECT_TRUE(device.IsOpen());
  EXPECT_TRUE(AudioCardOpen());
}

// A tenth of a second of 16-bit mono silence, played once; its end shows that something renders it.
std::unique_ptr<SoundBuffer> PlayedOnce(AudioDevice& device) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 22050;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = 44100;
  DSBUFFERDESC desc{};
  desc.dwBufferBytes = 4410;
  desc.lpwfxFormat = &format;
  std::unique_ptr<SoundBuffer> buffer;
  if (device.CreateSoundBuffer(desc, buffer) != DS_OK) return nullptr;
  if (buffer->Play(0, 0, 0) != DS_OK) return nullptr;
  return buffer;
}

bool Playing(const SoundBuffer& buffer) {
  uint32_t status = 0;
  buffer.GetStatus(&status);
  return (status & DSBSTATUS_PLAYING) != 0;
}

// Each in a process of its own: SDL is opened once per process.
class SdlPutOffDeathTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// While the opening is put off nothing waits for it: the sound card is handed out at once and a
// sound may start on it, the joysticks are not known yet. Once SDL is there, the card opens and
// the sound plays through.
TEST_F(SdlPutOffDeathTest, TheCardIsHandedOutAtOnceAndOpensWhenSdlIsThere) {
  EXPECT_EXIT(
      {
        PutOffOpeningSdl();
        AudioDevice device;
        if (!device.IsOpen() || AudioCardOpen() || JoysticksKnown()) std::exit(2);
        const std::unique_ptr<SoundBuffer> sound = PlayedOnce(device);
        if (!sound || !Playing(*sound)) std::exit(3);
        StartOpeningSdl();
        if (!Eventually([] { return AudioCardOpen() && JoysticksKnown(); })) std::exit(4);
        if (!Eventually([&] { return !Playing(*sound); })) std::exit(5);
        if (AudioClockStandingIn()) std::exit(6);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// A card that cannot be opened once SDL is there (here no such driver): the device was handed out,
// so the mixer renders on a clock of its own and what plays still ends; with the last handle the
// clock stops.
TEST_F(SdlPutOffDeathTest, ACardThatCannotOpenLeavesTheMixerOnAClockOfItsOwn) {
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        PutOffOpeningSdl();
        auto device = std::make_unique<AudioDevice>();
        const std::unique_ptr<SoundBuffer> sound = PlayedOnce(*device);
        if (!sound) std::exit(2);
        StartOpeningSdl();
        if (!Eventually([] { return AudioClockStandingIn(); })) std::exit(3);
        if (AudioCardOpen()) std::exit(4);
        if (!Eventually([&] { return !Playing(*sound); })) std::exit(5);
        device.reset();
        if (AudioClockStandingIn()) std::exit(6);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// Handles let go before SDL is there ask for no card.
TEST_F(SdlPutOffDeathTest, NoCardOpensForHandlesGoneBeforeSdlIsThere) {
  EXPECT_EXIT(
      {
        PutOffOpeningSdl();
        { AudioDevice device; }
        StartOpeningSdl();
        if (!Eventually([] { return JoysticksKnown(); })) std::exit(2);
        if (AudioCardOpen() || AudioClockStandingIn() || AudioDeviceUsers() != 0) std::exit(3);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
