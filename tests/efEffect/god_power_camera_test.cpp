// God power, cherry blossoms, the camera key track and the installed table: the god power's whole
// burst in one long step, four waves of petals, the track's evaluation, step and clear, the blue
// downer, and no interim entry left once the skill effects are installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "efEffect/battle_status_effects.h"
#include "efEffect/camera_track.h"
#include "efEffect/god_power_sakura.h"
#include "efEffect/install_skill_effects.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/thrust.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "services/skill_effects.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using GodPowerCamera = SkillEffects;

// The table as it stood before anything installed the skill effects.
const skill_effects_services kInterim = SkillEffectsServices();

// Petals have no class of their own here, so they are recognised by their motion function in
// whichever layer they lie. Layers without a manager and empty slots are skipped. Anything else
// moving by SwingVec3 would be counted too.
size_t Petals() {
  size_t n = 0;
  for (int32_t layer = 0; layer < kBillboardLayers; ++layer)
    if (g_billboardManagers[layer] != nullptr)
      for (const CBillboard* b : g_billboardManagers[layer]->billboards)
        n += b != nullptr && b->positionTrack.function == SwingVec3;
  return n;
}

TEST_F(GodPowerCamera, GodPowerInOneHalfSecondStepMakesTheThrustBallsAndConesThenEnds) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateGodPower({0, 0, 0}, 2, 0));
  auto* power = TasksSince<efEffect::CGodPower>(mark).at(0);
  const effect_handle_t handle = EffectHandleOf(*power);
  // Both cones exist as soon as the power is created, before any update.
  EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), 2u);  // the charging cones
  EXPECT_TRUE(Played("ef70z"));
  ForgetSounds();
  UpdateEffects(0);
  EXPECT_TRUE(Alive(handle));
  // Whatever the layer holds after the zero step is the baseline for the check after the long
  // step.
  const size_t balls = HeldCount(3);
  UpdateEffects(0.5);
  EXPECT_FALSE(Alive(handle));
  EXPECT_EQ(TasksSince<efEffect::CHitThrust2>(mark).size(), 1u);
  size_t rainbow = 0;
  // The cones' pieces carry no mark of their own, so half size and duration together pick them out
  // of the layer.
  for (const CBillboard* b : Held(3)) rainbow += b->start.halfSize[0] == 2 && b->duration == 0.4;
  EXPECT_EQ(rainbow, 24u);
  EXPECT_GE(HeldCount(3), balls + 24);
  EXPECT_FALSE(CreateGodPower({0, 0, 0}, NAN, 0));
}

TEST_F(GodPowerCamera, ChargingConesKeepAClearFirstRowWhileTheirLastRowFades) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateGodPower({0, 0, 0}, 2, 0));
  // The plain pointer stays valid because the steps below add up to 0.25 s, short of the cone's
  // 0.3 s life.
  const CEffectModel* cone = TasksSince<CEffectModel>(mark).at(0);
  UpdateEffects(0);
  struct Case {
    double step;
    uint32_t last;  // 150 x the fade
  };
  // Fading in over its first tenth, out after seven tenths of its 0.3 s.
  const Case cases[] = {{0.1, 150}, {0.15, 83}};  // at 0.25 s: 150 x (1 - 5 / 6) / 0.3
  // The steps add up. The first case is read at 0.1 s, a third of the life, between the two fades,
  // so the alpha is the full 150. The second is read at 0.1 + 0.15 = 0.25 s, where 150 x 0.556
  // gives 83.
  for (const Case& c : cases) {
    UpdateEffects(c.step);
    EXPECT_EQ(cone->firstRowColor >> 24, 0u);
    EXPECT_NEAR(double(cone->lastRowColor >> 24), c.last, 1.0);
  }
}

TEST_F(GodPowerCamera, SakuraMakesFourWavesOfFiftyPetalsEachInItsFirstTwentiethOfASecond) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateSakura({0, 0, 0}, 5));
  EXPECT_EQ(TasksSince<efEffect::CRotateAttack>(mark).size(), 1u);
  const auto waves = TasksSince<efEffect::CSakura>(mark);
  ASSERT_EQ(waves.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(waves[i]->limit, 50u);
    // A negative clock is a delay: the waves start at 0, -0.3, -0.6 and -0.9, so each begins 0.3 s
    // after the one before.
    EXPECT_NEAR(waves[i]->localTime, -0.3 * double(i), 1e-12);
    EXPECT_FLOAT_EQ(waves[i]->burstSize, 7);
  }
  UpdateEffects(0);
  // Only the first wave's clock has passed zero here; the next stands at -0.25. That is why 50
  // petals are expected and not 200.
  UpdateEffects(0.05);
  EXPECT_EQ(Petals(), 50u);
  // One more second brings the last wave's clock to about 1.05 - 0.9 = 0.15 s, past its burst. No
  // petal has ended by then, since the shortest life is 2.7 s, so all 4 x 50 are still held.
  for (int frame = 0; frame < 60; ++frame) UpdateEffects(1.0 / 60);
  EXPECT_EQ(Petals(), 200u);
  EXPECT_TRUE(TasksSince<efEffect::CSakura>(mark).empty());
  for (const CBillboard* b : Held(1))
    if (b->positionTrack.function == SwingVec3) {
      EXPECT_FLOAT_EQ(b->positionTrack.data2[1], 0.1f);  // it lands on the ground
      EXPECT_GE(b->duration, 2.7);
      EXPECT_LT(b->duration, 3.3);
    }
  ClearAllEffects();

  const uint32_t huge = Mark();
  ASSERT_TRUE(CreateSakura({0, 0, 0}, 1e30f));
  // A huge but finite power is accepted and held to the cap, while NaN is refused outright.
  EXPECT_EQ(TasksSince<efEffect::CSakura>(huge).at(0)->limit, efEffect::kMostPetals);
  EXPECT_FALSE(CreateSakura({0, 0, 0}, NAN));
}

// Each value differs from its neighbour by one, so a value copied to the wrong place shows up.
// Blending Key(0) and Key(10) half way gives exactly Key(5).
CameraKey Key(float v) {
  CameraKey k;
  for (size_t i = 0; i < k.values.size(); ++i) k.values[i] = v + float(i);
  return k;
}

TEST_F(GodPowerCamera, CameraTrackEvaluatesBetweenItsKeys) {
  CameraTrack track;
  track.keys = {Key(0), Key(10), Key(20)};
  track.times = {0, 0.5, 1};
  track.interpolate = 1;
  struct Case {
    double u;
    float first;  // the first value of the key
  };
  // Positions outside 0 to 1 hold the nearest end key. Inside, the two keys around the position
  // are blended: 0.25 is half way from 0 to 0.5, so the value is half way from 0 to 10.
  const Case cases[] = {{-1, 0}, {0, 0}, {0.25, 5}, {0.75, 15}, {1, 20}, {2, 20}};
  for (const Case& c : cases) {
    CameraKey out;
    EXPECT_EQ(CameraTrack::Evaluate(&out, track, c.u), &out);
    EXPECT_FLOAT_EQ(out.values[0], c.first) << c.u;
    EXPECT_FLOAT_EQ(out.values[12], c.first + 12) << c.u;
  }
  CameraKey out;
  track.times = {0, 0.5, 0.8};  // past the last time: the last key
  EXPECT_EQ(*CameraTrack::Evaluate(&out, track, 0.9), Key(20));
  track.interpolate = 0;  // always the last key
  EXPECT_EQ(*CameraTrack::Evaluate(&out, track, 0.1), Key(20));
  track.keys = {Key(0), Key(10)};  // two keys ignore the times
  track.interpolate = 1;
  // The three old times are still set. Had they counted, 0.3 would be 0.6 of the way to 0.5 and
  // give 6; the plain position gives 3.
  EXPECT_FLOAT_EQ(CameraTrack::Evaluate(&out, track, 0.3)->values[0], 3);
  // The output is filled beforehand so that any write by the empty track would show.
  const CameraKey untouched = Key(7);
  out = untouched;
  EXPECT_EQ(*CameraTrack::Evaluate(&out, CameraTrack{}, 0.5), untouched);
}

TEST_F(GodPowerCamera, InstalledEngineStepsTheTrackToItsEndAndClearingEmptiesIt) {
  InstallSkillEffectServices();
  CameraTrack& track = EffectCameraTrack();
  track.keys = {Key(0), Key(10)};
  track.interpolate = 1;
  track.duration = 1;
  track.curve = t_pow2;
  track.playing = 1;
  UpdateEffects(0.5);
  // Half the duration goes through the curve first: 0.5 squared is 0.25, and a quarter of the way
  // from 0 to 10 is 2.5.
  EXPECT_FLOAT_EQ(track.current.values[0], 2.5f);
  EXPECT_EQ(track.playing, 1);
  // The clock reaches 1.1 s, past the duration, so the track must rest exactly on its last key and
  // stop playing.
  UpdateEffects(0.6);
  EXPECT_EQ(track.current, Key(10));
  EXPECT_EQ(track.playing, 0);
  ClearAllEffects();
  EXPECT_TRUE(track.keys.empty());
  EXPECT_EQ(track.interpolate, 0u);
}

TEST_F(GodPowerCamera, InstallingLeavesNoInterimEntryAndCode78IsABlueDowner) {
  InstallSkillEffectServices();
  const skill_effects_services& installed = SkillEffectsServices();
  // The table is compared as a row of slots the size of a function pointer, so an entry added
  // later is checked without naming it here. The assertion below keeps the division whole.
  constexpr size_t kSlot = sizeof(void (*)());
  static_assert(sizeof(skill_effects_services) % kSlot == 0);
  const auto* before = reinterpret_cast<const unsigned char*>(&kInterim);
  const auto* after = reinterpret_cast<const unsigned char*>(&installed);
  for (size_t slot = 0; slot < sizeof(skill_effects_services) / kSlot; ++slot)
    EXPECT_NE(std::memcmp(before + slot * kSlot, after + slot * kSlot, kSlot), 0)
        << "entry " << slot << " keeps its interim body";

  const uint32_t mark = Mark();
  ASSERT_TRUE(installed.CreateDownerCode78({0, 0, 0}, 2));
  const auto downers = TasksSince<efEffect::CDowner>(mark);
  ASSERT_EQ(downers.size(), 1u);
  // The top byte is the alpha, then red, green and blue: 0x32, 0x32 and 0xC8, so blue dominates.
  EXPECT_EQ(downers[0]->colour, 0xC83232C8u);
}

}  // namespace
