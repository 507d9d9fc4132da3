// The mixed output of the pulled device: volume and pan as amplitudes, rates resampled, cursors,
// play once and looping, clipping, and the buffer calls' refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/dsound/sound_device.h"

namespace {

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = bits;
  format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

class PulledDevice : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreatePulledDirectSound8(&device_), DS_OK); }
  void TearDown() override {
    for (IDirectSoundBuffer8* buffer : buffers_) buffer->Release();
    device_->Release();
  }

  // A buffer holding `bytes` as its samples, with every control.
  IDirectSoundBuffer8* Make(WAVEFORMATEX format, const std::vector<uint8_t>& bytes) {
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC),
                      DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN,
                      static_cast<DWORD>(bytes.size()),
                      0,
                      &format,
                      {}};
    IDirectSoundBuffer8* buffer = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    EXPECT_EQ(buffer->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memcpy(part1, bytes.data(), bytes1);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, nullptr, 0), DS_OK);
    buffers_.push_back(buffer);
    return buffer;
  }

  // 16-bit samples, one value per sample.
  IDirectSoundBuffer8* Make16(WAVEFORMATEX format, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return Make(format, bytes);
  }

  std::vector<int16_t> Pull(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    EXPECT_TRUE(device_->MixInto(out.data(), frames));
    return out;
  }

  IDirectSound8* device_ = nullptr;
  std::vector<IDirectSoundBuffer8*> buffers_;
};

TEST_F(PulledDevice, VolumeAndPanScaleEachChannelByTheirAmplitude) {
  struct Case {
    LONG volume;
    LONG pan;
    double left;
    double right;
  };
  const Case cases[] = {
      {0, 0, 10000, 10000},
      {-600, 0, 10000 * std::pow(10.0, -0.3), 10000 * std::pow(10.0, -0.3)},
      {-2000, 0, 1000, 1000},
      {-10000, 0, 0, 0},
      {0, 2000, 1000, 10000},
      {0, -4000, 10000, 100},
      {-2000, DSBPAN_RIGHT, 0, 1000},
      {0, DSBPAN_LEFT, 10000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    IDirectSoundBuffer8* tone = Make16(Pcm(1, 44100, 16), std::vector<int16_t>(4410, 10000));
    ASSERT_EQ(tone->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(tone->SetPan(c.pan), DS_OK);
    ASSERT_EQ(tone->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> out = Pull(100);
    EXPECT_NEAR(out[100], c.left, 1.0);
    EXPECT_NEAR(out[101], c.right, 1.0);
    tone->Stop();
  }
}

TEST_F(PulledDevice, StereoKeepsItsChannelsAndVoicesAddUpAndClip) {
  std::vector<int16_t> stereo;
  for (int i = 0; i < 100; ++i) stereo.insert(stereo.end(), {20000, -3000});
  Make16(Pcm(2, 44100, 16), stereo)->Play(0, 0, 0);
  Make16(Pcm(2, 44100, 16), stereo)->Play(0, 0, 0);
  const std::vector<int16_t> out = Pull(10);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -6000);
}

TEST_F(PulledDevice, OtherRatesAreInterpolatedAndEightBitIsCentredOn128) {
  Make16(Pcm(1, 22050, 16), {0, 1000, 2000, 3000, 4000})->Play(0, 0, 0);
  std::vector<int16_t> out = Pull(6);
  const int16_t expected[] = {0, 500, 1000, 1500, 2000, 2500};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;

  buffers_.front()->Stop();
  Make(Pcm(1, 44100, 8), {128, 192, 64, 0})->Play(0, 0, 0);
  out = Pull(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 64 * 256);
  EXPECT_EQ(out[4], -64 * 256);
  EXPECT_EQ(out[6], -128 * 256);
}

TEST_F(PulledDevice, PlayOnceStopsAtTheEndAndRewinds) {
  IDirectSoundBuffer8* sound = Make16(Pcm(2, 44100, 16), std::vector<int16_t>(4410 * 2, 1000));
  ASSERT_EQ(sound->Play(0, 0, 0), DS_OK);
  Pull(1000);
  DWORD status = 0, play = 0, write = 0;
  sound->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING);
  sound->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 4000u);
  EXPECT_GT(write, play);

  const std::vector<int16_t> out = Pull(4000);
  EXPECT_EQ(out[2 * 3409], 1000);
  EXPECT_EQ(out[2 * 3410], 0);
  sound->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  sound->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 0u);
}

TEST_F(PulledDevice, LoopingWrapsTheCursorAndSetCurrentPositionMovesIt) {
  IDirectSoundBuffer8* sound = Make16(Pcm(1, 22050, 16), std::vector<int16_t>(1000, 1000));
  ASSERT_EQ(sound->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const std::vector<int16_t> out = Pull(5000);
  EXPECT_EQ(out[2 * 4999], 1000);
  DWORD status = 0, play = 0;
  sound->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  sound->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 2500 % 1000 * 2u);

  ASSERT_EQ(sound->Stop(), DS_OK);
  ASSERT_EQ(sound->SetCurrentPosition(1998), DS_OK);
  sound->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 1998u);
  EXPECT_EQ(sound->SetCurrentPosition(2000), DSERR_INVALIDPARAM);
}

TEST_F(PulledDevice, LockWrapsIntoTwoPartsWithinTheBuffer) {
  IDirectSoundBuffer8* sound = Make16(Pcm(1, 44100, 16), std::vector<int16_t>(100, 0));
  void *part1 = nullptr, *part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  ASSERT_EQ(sound->Lock(150, 100, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
  EXPECT_EQ(bytes1, 50u);
  EXPECT_EQ(bytes2, 50u);
  std::memset(part1, 0x11, bytes1);
  std::memset(part2, 0x22, bytes2);
  void* other = nullptr;
  DWORD otherBytes = 0;
  EXPECT_EQ(sound->Lock(0, 10, &other, &otherBytes, nullptr, nullptr, 0), DSERR_INVALIDCALL)
      << "one locked span at a time";
  EXPECT_EQ(sound->Unlock(part1, bytes1 + 101, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->Unlock(part1, bytes1, part2, bytes2), DS_OK);
  EXPECT_EQ(sound->Unlock(part1, bytes1, nullptr, 0), DSERR_INVALIDPARAM) << "nothing is locked";

  // The parts land at the end and at the start of the buffer.
  ASSERT_EQ(sound->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  const auto* all = static_cast<const uint8_t*>(part1);
  EXPECT_EQ(all[0], 0x22);
  EXPECT_EQ(all[49], 0x22);
  EXPECT_EQ(all[50], 0x00);
  EXPECT_EQ(all[149], 0x00);
  EXPECT_EQ(all[150], 0x11);
  EXPECT_EQ(all[199], 0x11);
  EXPECT_EQ(sound->Unlock(part1, bytes1, nullptr, 0), DS_OK);

  EXPECT_EQ(sound->Lock(200, 10, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->Lock(0, 201, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->Lock(150, 100, &part1, &bytes1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

// A streaming writer fills a looping buffer on its own thread while the output mixes it: every
// sample reaches the output whole (the race checker sees no write beside the mixer's reads).
TEST_F(PulledDevice, AWriterOnAnotherThreadFillsWhatTheOutputPlays) {
  IDirectSoundBuffer8* sound = Make16(Pcm(2, 44100, 16), std::vector<int16_t>(2 * 4410, 1000));
  ASSERT_EQ(sound->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int round = 0; round < 200; ++round) {
      void *part1 = nullptr, *part2 = nullptr;
      DWORD bytes1 = 0, bytes2 = 0;
      if (sound->Lock(static_cast<DWORD>(round * 4 % 17640), 8820, &part1, &bytes1, &part2, &bytes2,
                      0) != DS_OK)
        continue;
      std::vector<int16_t> samples((bytes1 + bytes2) / 2, 1000);
      std::memcpy(part1, samples.data(), bytes1);
      if (part2) std::memcpy(part2, samples.data() + bytes1 / 2, bytes2);
      sound->Unlock(part1, bytes1, part2, bytes2);
    }
    done = true;
  });
  size_t wrong = 0;
  while (!done) {
    for (int16_t sample : Pull(512)) wrong += sample != 1000 ? 1 : 0;
  }
  writer.join();
  EXPECT_EQ(wrong, 0u);
}

TEST_F(PulledDevice, BuffersAreCheckedAtCreationAndControlsNeedTheirFlags) {
  struct Case {
    WAVEFORMATEX format;
    DWORD bytes;
    HRESULT expected;
  };
  WAVEFORMATEX badAlign = Pcm(2, 44100, 16);
  badAlign.nBlockAlign = 2;
  WAVEFORMATEX compressed = Pcm(1, 44100, 16);
  compressed.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  const Case cases[] = {
      {Pcm(1, 44100, 16), 100, DS_OK},
      {Pcm(6, 48000, 16), 120, DS_OK},
      {Pcm(1, 44100, 16), 2, DSERR_INVALIDPARAM},
      {Pcm(2, 44100, 24), 600, DSERR_BADFORMAT},
      {Pcm(0, 44100, 16), 100, DSERR_BADFORMAT},
      {Pcm(1, 50, 16), 100, DSERR_BADFORMAT},
      {badAlign, 100, DSERR_BADFORMAT},
      {compressed, 100, DSERR_BADFORMAT},
      {Pcm(6, 44100, 16), 8, DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    WAVEFORMATEX format = c.format;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, c.bytes, 0, &format, {}};
    IDirectSoundBuffer8* buffer = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected)
        << format.nChannels << " " << format.wBitsPerSample << " " << c.bytes;
    if (!buffer) continue;
    EXPECT_EQ(buffer->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(buffer->SetPan(100), DSERR_CONTROLUNAVAIL);
    buffer->Release();
  }
  IDirectSoundBuffer8* sound = Make16(Pcm(1, 44100, 16), {0, 0});
  EXPECT_EQ(sound->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->SetPan(-10001), DSERR_INVALIDPARAM);
}

TEST_F(PulledDevice, PrimaryBufferTakesItsFormatOnlyAtPriorityLevel) {
  DSBUFFERDESC desc{
      sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, {}};
  IDirectSoundBuffer8* primary = nullptr;
  ASSERT_EQ(device_->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  WAVEFORMATEX format = Pcm(2, 44100, 16);
  EXPECT_EQ(primary->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
  ASSERT_EQ(device_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  EXPECT_EQ(primary->SetFormat(&format), DS_OK);
  WAVEFORMATEX read{};
  primary->GetFormat(&read, sizeof read, nullptr);
  EXPECT_EQ(read.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(read.nBlockAlign, 4);
  void* eight = nullptr;
  EXPECT_EQ(primary->QueryInterface(IID_IDirectSoundBuffer8, &eight), E_NOINTERFACE);
  primary->Release();

  IDirectSoundBuffer8* sound = Make16(Pcm(1, 44100, 16), {0, 0});
  ASSERT_EQ(sound->QueryInterface(IID_IDirectSoundBuffer8, &eight), DS_OK);
  EXPECT_EQ(eight, sound);
  EXPECT_EQ(sound->Release(), 1u);
}

TEST(SoundVolume, AmplitudeIsTenToTheVolumeOver2000) {
  EXPECT_FLOAT_EQ(AmplitudeOfVolume(0), 1.0f);
  EXPECT_FLOAT_EQ(AmplitudeOfVolume(-2000), 0.1f);
  EXPECT_NEAR(AmplitudeOfVolume(-600), 0.501187, 1e-6);
  EXPECT_EQ(AmplitudeOfVolume(-10000), 0.0f);
  EXPECT_EQ(AmplitudeOfVolume(-20000), 0.0f);
}

}  // namespace
