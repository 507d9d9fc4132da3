// Effect sounds through the sound layer's pulled mix: the recent-name filter, delays, the volume
// rule over the sound-effect level, and a missing file.
#include "scene/effects/effect_sound.h"

#include <cmath>

#include "core/settings.h"
#include "platform/fs/paths.h"
#include "scene/effects/effect_table.h"
#include "tests/media/sound/sound_fixture.h"
#include "tests/scene/effect_log_lines.h"

namespace {

// Plays effect sounds from a generated wave file and checks them by the number of sounds created,
// their volume and the mixed samples. A request can start at once, wait as an effect task until
// its delay has run out, or be turned down with the result 1. UpdateEffects moves both the delays
// and the ageing of recent names, so the tests control time through its steps.
constexpr int16_t kLevel = 10000;

class EffectSound : public sound_test::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The level is a global shared with other tests, so it is kept here and put back in TearDown.
    savedLevel_ = SeLevel;
    SeLevel = 10000;
    soundFolder_ = platform::ToDiskPath(platform::GetProgramFolder() + "sound");
    std::filesystem::create_directories(soundFolder_);
    const auto file = sound_test::WaveFile(
        1, 44100, 16, sound_test::Samples16(std::vector<int16_t>(4410, kLevel)));
    std::ofstream(soundFolder_ + "/ef073.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  }
  void TearDown() override {
    ClearAllEffects();
    SeLevel = savedLevel_;
    std::filesystem::remove_all(soundFolder_);
    SoundFixture::TearDown();
  }

  size_t Sounds() const { return TheDirectSound->sounds.size(); }
  // The loudest left sample of the next frames of the mix.
  int Peak() {
    int peak = 0;
    for (const int16_t s : Pull(256)) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }

  int32_t savedLevel_ = 0;
  std::string soundFolder_;
};

TEST_F(EffectSound, SameNameSoundsOnceWithinAShortWhile) {
  EXPECT_EQ(PlaySoundEffect(0, 100, "ef073"), S_OK);
  EXPECT_EQ(PlaySoundEffect(0, 100, "ef073"), 1) << "filtered";
  EXPECT_EQ(Sounds(), 1u);
  for (int i = 0; i < 5; ++i) UpdateEffects(0);
  EXPECT_EQ(PlaySoundEffect(0, 100, "ef073"), 1) << "paused frames do not age the name";
  for (int i = 0; i < 3; ++i) UpdateEffects(0.05);
  EXPECT_EQ(PlaySoundEffect(0, 100, "ef073"), S_OK);
  EXPECT_EQ(Sounds(), 2u);
}

TEST_F(EffectSound, DelayedSoundPlaysInTheStepItsDelayRunsOutAtItsShare) {
  EXPECT_EQ(PlaySoundEffect(0.5, 80, "ef073"), 1);
  EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 1);
  UpdateEffects(0.2);
  // The delay of 0.5 has used up 0.4 here; the next step reaches 0.6 and starts the sound.
  UpdateEffects(0.2);
  EXPECT_EQ(Sounds(), 0u);
  UpdateEffects(0.2);
  ASSERT_EQ(Sounds(), 1u);
  EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 0) << "the task ended";
  // A share of 80 from the full 10000 is 8000, stored as an offset of -2000 hundredths of a
  // decibel.
  EXPECT_EQ(TheDirectSound->sounds.front()->ownVolume, 8000 - 10000);
  // -20 dB: a tenth of the amplitude.
  EXPECT_NEAR(Peak(), kLevel / 10, kLevel / 100);
}

TEST_F(EffectSound, VolumeIsTheSettingsShareWithinItsRange) {
  // The result is limited, not the share: 150 percent of 8000 is 12000, held to 10000, and -10
  // percent is held to 0.
  EXPECT_EQ(SoundEffectVolume(8000, 150), 10000);
  EXPECT_EQ(SoundEffectVolume(8000, 50), 4000);
  EXPECT_EQ(SoundEffectVolume(8000, -10), 0);
  SeLevel = 0;
  EXPECT_EQ(PlaySoundEffect(0, 100, "ef073"), 1) << "sound effects off";
  EXPECT_EQ(Sounds(), 0u);
}

TEST_F(EffectSound, MissingFileReportsItsFailureOnceThroughTheSoundLayer) {
  // Must exist before the call, because it collects only the lines written during its own
  // lifetime.
  effect_test::LogLines log;
  EXPECT_LT(PlaySoundEffect(0, 100, "se910"), 0);
  EXPECT_EQ(log.Count("DirectSound::CreateWaveBuffer"), 1);
  EXPECT_EQ(Sounds(), 0u);
}

}  // namespace
