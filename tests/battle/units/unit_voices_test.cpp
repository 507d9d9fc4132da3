// Units' voices over a btlVoice table written by the suite and voice files written by the tests:
// the choice of a line, its chance, the voice groups' volumes, the cooldowns, and what reaches the
// pulled mix (volume and pan).
#include "battle/units/unit_voices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "battle/unit.h"
#include "battle/units/install_battle_units.h"
#include "battle/units/voice_samples.h"
#include "core/random.h"
#include "tests/battle/way_files.h"
#include "tests/gamedata/table_files.h"
#include "tests/scenario/voice_fixture.h"

namespace {

using orvane::battle::unit_t;
namespace battle = orvane::battle;

// The group that nearly all rows of the suite's table belong to; the fixture's unit carries it
// too, so a unit's own voice and a direct group call meet the same rows.
constexpr int32_t kGroup = 7;

// Builds one table row. The row starts zeroed, so a name shorter than its field ends in zeros, and
// a field given "" or no name stays empty. The copy checks no lengths: a name may have at most 32
// bytes, and the names together must fit the row's file array.
orvane::sound::voiceinf_t Row(int32_t category, float chance,
                              std::initializer_list<const char*> names, int32_t group = kGroup) {
  orvane::sound::voiceinf_t row{};
  row.low = static_cast<uint32_t>(group);
  row.high = static_cast<uint32_t>(category);
  row.chance = chance;
  size_t at = 0;
  for (const char* name : names) {
    std::memcpy(row.file + at, name, std::strlen(name));  // a full field keeps no terminator
    // Moves on by a whole field whatever the name's length: {"Vs_one", "", "Vs_two"} fills the
    // fields at 0 and 64 and leaves the one at 32 empty.
    at += 32;
  }
  return row;
}

class UnitVoicesTest : public voice_test::VoiceFixture {
 protected:
  // One table serves the whole suite, each category set up for one behaviour: 2 has a gap between
  // its lines, 3 a negative chance, 8 a quarter chance, 9 a name without a terminator. The row of
  // group 999 is the one a boss without a group of its own falls back on.
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    battle_test::WriteGameFile("data\\btlVoice.dat",
                               gamedata_test::Fld1Of(std::vector{
                                   Row(4, 1.0f, {"Vs_cry"}),
                                   Row(2, 1.0f, {"Vs_one", "", "Vs_two"}),
                                   Row(3, -1.0f, {"se_cue"}),
                                   Row(6, 1.0f, {"Ov_low", "Ov_high"}),
                                   Row(8, 0.25f, {"Vs_cry"}),
                                   Row(9, 1.0f, {"Vs_exactly_thirty_two_bytes_long", "x"}),
                                   Row(4, 1.0f, {"Vs_cry"}, 999),
                               }));
  }

  void SetUp() override {
    VoiceFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    InstallBattleUnitServices();
    // A fixed state makes the drawn lines and the chance rolls the same in each run.
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    // The level is a global that VoiceLevels leaves at 8000; without this the sound cue's peak
    // would depend on which tests ran before.
    SeLevel = 10000;
    for (const char* name : {"Vs_cry", "Vs_one", "Vs_two", "Ov_low", "Ov_high"})
      WriteVoice(name, 0.2);
    WriteVoice("Vs_exactly_thirty_two_bytes_long", 0.2);
    WriteSound("se_cue");
    row_.voice_group = kGroup;
  }

  void TearDown() override {
    // The cache outlives a test and holds back a sample that has only just started, so it is
    // emptied for the next test to start the same line.
    battle::voice_cache_clear();
    std::filesystem::remove_all(platform::ToDiskPath(platform::GetProgramFolder() + "sound"));
    VoiceFixture::TearDown();
  }

  void WriteSound(const std::string& name) {
    const std::string path =
        platform::ToDiskPath(platform::GetProgramFolder() + "sound\\" + name + ".wav");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // 2205 samples at 22050 Hz make 0.1 s; their constant value of 1000 lets a peak in the mix be
    // read directly as the volume.
    const auto bytes =
        sound_test::WaveFile(1, 22050, 16, sound_test::Samples16(std::vector<int16_t>(2205, 1000)));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // The unit points at the fixture's row_ rather than at a copy, so a test may change row_ after
  // making the unit, and the unit must not outlive the fixture.
  std::shared_ptr<unit_t> Unit() {
    auto unit = std::make_shared<unit_t>(nullptr, 2);
    unit->info = &row_;
    return unit;
  }

  // The loudest left and right samples of the next frames of the mix.
  std::pair<int, int> PeakOfMix(size_t frames = 2048) {
    // Pulling also moves the mix on, so each call hears the frames after those of the last one.
    // Left and right samples alternate.
    const std::vector<int16_t> mix = Pull(frames);
    int left = 0, right = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
      left = std::max(left, std::abs(int{mix[i]}));
      right = std::max(right, std::abs(int{mix[i + 1]}));
    }
    return {left, right};
  }

  orvane::battle::unitinf_t row_{};
};

// Levels are in hundredths of a decibel. A setting of 8000 gives 8000 - 10000 = -2000. Half volume
// gives 3320 * lg 0.5 = -999.4, cut to -999. A pan's size is the loss on the far side and its sign
// the louder side: 0.99999 would give about 16600 and is held at 10000.
TEST(VoiceLevels, AttenuationAndPanFollowTheSettingsAndTheDecibelScale) {
  VoiceLevel = 10000;
  SeLevel = 8000;
  EXPECT_EQ(battle::voice_attenuation(battle::kVoiceKind, 1.0f), 0) << "full volume, full setting";
  EXPECT_EQ(battle::voice_attenuation(battle::kSoundKind, 1.0f), -2000);
  EXPECT_EQ(battle::voice_attenuation(battle::kVoiceKind, 0.5f), -999) << "trunc(3320 lg 0.5)";
  EXPECT_EQ(battle::voice_attenuation(battle::kSoundKind, 0.0f), -10000);
  struct Case {
    float pan;
    int32_t expected;
  } cases[] = {{-2.0f, -10000}, {-1.0f, -10000},   {-0.5f, -999}, {0.0f, 0},
               {0.5f, 999},     {0.99999f, 10000}, {1.0f, 10000}, {3.0f, 10000}};
  for (const Case& c : cases) EXPECT_EQ(battle::voice_pan(c.pan), c.expected) << c.pan;
}

TEST_F(UnitVoicesTest, AUnitWithoutAVoiceGroupSpeaksOnlyAsABoss) {
  auto unit = Unit();
  row_.voice_group = 0;
  EXPECT_FALSE(battle::play_unit_voice(*unit, 4, 1.0f, 0.0f));
  unit->is_boss = true;
  EXPECT_TRUE(battle::play_unit_voice(*unit, 4, 1.0f, 0.0f)) << "group 999";
}

TEST_F(UnitVoicesTest, CooledCategoriesWaitASecondAndEverySampleAHundredth) {
  auto unit = Unit();
  EXPECT_TRUE(unit->play_voice(4, 1.0f));
  EXPECT_FALSE(unit->play_voice(4, 1.0f)) << "category 4 within a second";
  EXPECT_GT(unit->voice_cooldowns[4], 0.0);

  EXPECT_TRUE(unit->play_voice(2, 1.0f));
  EXPECT_TRUE(unit->play_voice(2, 1.0f))
      << "no cooldown; the row's other line if the same is drawn";
  EXPECT_EQ(unit->voice_cooldowns.count(2), 0u);

  // Called without a unit, so no category cooldown applies and only the sample's own short wait
  // can refuse the second call.
  EXPECT_TRUE(battle::play_voice_sample("Ov_low", battle::kVoiceKind, 1.0f, 0.0f));
  EXPECT_FALSE(battle::play_voice_sample("Ov_low", battle::kVoiceKind, 1.0f, 0.0f))
      << "the same sample within 0.01 s";
}

TEST_F(UnitVoicesTest, ChanceSignMutedGroupsAndBadInput) {
  EXPECT_TRUE(battle::play_voice_group(kGroup, 3, 1.0f, 0.0f)) << "chance -1 reads sound\\";
  EXPECT_FALSE(battle::play_voice_group(kGroup, 5, 1.0f, 0.0f)) << "no row";
  EXPECT_FALSE(battle::play_voice_group(kGroup, 4, 0.0f, 0.0f)) << "no volume";

  GetVoiceVolume("Ov_low", false);  // the group's first voice sets its word
  // One flag is to silence both lines of category 6, so Ov_low and Ov_high have to share a voice
  // group.
  VoiceGroupWords()[VoiceGroupOf("Ov_low")] |= kVoiceGroupOff;
  EXPECT_FALSE(battle::play_voice_group(kGroup, 6, 1.0f, 0.0f)) << "every line muted";

  VoiceLevel = 0;
  EXPECT_FALSE(battle::play_voice_group(kGroup, 4, 1.0f, 0.0f)) << "voices off";
  // Voices are on again, so the refusals below come from the names and not from the level.
  VoiceLevel = 10000;

  EXPECT_FALSE(battle::play_voice_sample("missing", battle::kVoiceKind, 1.0f, 0.0f));
  // Drops what was logged so far, so that the search below finds only the message of the next
  // call.
  output_.clear();
  EXPECT_FALSE(battle::play_voice_sample("..\\data\\btlVoice", battle::kVoiceKind, 1.0f, 0.0f));
  EXPECT_NE(output_.find("voice"), std::string::npos) << "a refused name is logged";
}

TEST_F(UnitVoicesTest, AFullThirtyTwoByteNameEndsAtItsField) {
  // The next field begins with "x" right after the 32 bytes; a name read past its field would gain
  // that letter and match no file.
  EXPECT_TRUE(battle::play_voice_group(kGroup, 9, 1.0f, 0.0f)) << "not run on into the next name";
}

TEST_F(UnitVoicesTest, AQuarterChanceSpeaksAboutAQuarterOfTheTime) {
  int played = 0;
  for (int i = 0; i < 400; ++i) {
    battle::voice_cache_clear();  // the same line may start again at once
    played += battle::play_voice_group(kGroup, 8, 1.0f, 0.0f) ? 1 : 0;
  }
  // 400 tries at 0.25 give 100 on average with a deviation of about 8.7, so the bounds lie some
  // 3.5 deviations out.
  EXPECT_GT(played, 70);
  EXPECT_LT(played, 130);
}

TEST_F(UnitVoicesTest, TheMixHearsFullVolumeAndThePansSignAndEnds) {
  ASSERT_TRUE(battle::play_voice_sample("Vs_cry", battle::kVoiceKind, 1.0f, 0.0f));
  const auto [left, right] = PeakOfMix();
  EXPECT_NEAR(left, 1000, 20) << "full volume at the full setting";
  EXPECT_NEAR(right, 1000, 20);
  PeakOfMix(22050);  // to the line's end

  ASSERT_TRUE(battle::play_voice_sample("Vs_one", battle::kVoiceKind, 1.0f, -1.0f));
  const auto [full_left, silent_right] = PeakOfMix();
  EXPECT_GT(full_left, 900);
  EXPECT_EQ(silent_right, 0) << "full left";
  // Runs the line out, or its left side would add to the next peak.
  PeakOfMix(22050);

  ASSERT_TRUE(battle::play_voice_sample("Vs_two", battle::kVoiceKind, 1.0f, 0.5f));
  const auto [quieter_left, louder_right] = PeakOfMix();
  EXPECT_GT(louder_right, 900);
  // Pan 0.5 takes 9.99 dB off the left: 1000 * 10^(-9.99 / 20) is about 316.
  EXPECT_NEAR(quieter_left, 316, 20) << "10 dB down on the far side";
}

TEST_F(UnitVoicesTest, EmptyingTheCacheKeepsAPlayingLine) {
  ASSERT_TRUE(battle::play_voice_sample("Vs_cry", battle::kVoiceKind, 1.0f, 0.0f));
  battle::voice_cache_clear();
  EXPECT_GT(PeakOfMix().first, 900) << "the buffer holds its own copy";
}

TEST_F(UnitVoicesTest, QueuedSoundsPlayWhenTheUnitsClockReachesThem) {
  auto unit = Unit();
  battle::queue_sound(*unit, "se_cue", 0.2, 1.0f);
  battle::play_queued_voices(*unit, 0.1);
  EXPECT_EQ(unit->voice_queue.size(), 1u);
  // The two steps add up to the 0.2 s the cue was queued for; the first alone left it waiting.
  battle::play_queued_voices(*unit, 0.1);
  EXPECT_TRUE(unit->voice_queue.empty());
  EXPECT_GT(PeakOfMix().first, 900) << "the cue plays";
  battle::queue_sound(*unit, "se_cue", 0.0, 1.0f);
  // The key is the time on the queue's clock when the sound is due; had the clock run on from
  // before, it would be 0.2 here.
  EXPECT_EQ(unit->voice_queue.begin()->first, 0.0) << "an empty queue starts its clock again";
}

}  // namespace
