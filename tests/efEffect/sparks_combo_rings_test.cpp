// The hit spark, the combo, the casting circle, the rotate hit and the link markers by what they
// make: the spark's parts and alphas, the combo's emissions over short and long steps, the
// circle's pulses by duration, the counter-turning bands, the marker aura's clocks and the spray.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "efEffect/aria.h"
#include "efEffect/combo.h"
#include "efEffect/hit_spark.h"
#include "efEffect/ring_pulse.h"
#include "efEffect/rotate_hit.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Sparks = SkillEffects;

constexpr float kSparkPi = std::numbers::pi_v<float>;

// Streaks flying along their axis: world quads turned toward the camera about it.
bool IsStreak(const CBillboard* b) {
  const auto* quad = dynamic_cast<const CPrimitive*>(b);
  return quad != nullptr && quad->faceCamera != 0 && quad->alignToAxis != 0;
}

// The streaks made in the last step: they have not aged yet.
int NewStreaks(const std::vector<CBillboard*>& held) {
  int n = 0;
  for (const CBillboard* b : held) n += IsStreak(b) && b->localTime == 0;
  return n;
}

TEST_F(Sparks, RedHitSparkHalvesItsRingsAlphaAndThirdsItsGlowsThenSounds) {
  ASSERT_TRUE(CreateHitSpark({0, 1, 0}, 2, kHitSparkColours[1]));
  const auto parts = Held(3);
  ASSERT_EQ(parts.size(), 5u);
  for (const CBillboard* part : parts) EXPECT_EQ(part->zTest, 0);
  EXPECT_FLOAT_EQ(parts[0]->sizeTrack.data1[0], 2.4f);  // the cross, 1.2 sizes
  EXPECT_FLOAT_EQ(parts[1]->start.angle, kSparkPi / 4);
  EXPECT_FLOAT_EQ(parts[2]->start.angle, -kSparkPi / 4);
  EXPECT_EQ(parts[3]->start.color >> 24, 0x53u);  // the glow
  EXPECT_EQ(parts[4]->start.color >> 24, 0x7Du);  // the ring
  EXPECT_DOUBLE_EQ(parts[4]->duration, 0.9);
  EXPECT_DOUBLE_EQ(parts[4]->localTime, -0.05);
  EXPECT_TRUE(Played("se906"));
  EXPECT_FALSE(CreateHitSpark({0, 0, 0}, NAN, kHitSparkColours[0]));
  EXPECT_EQ(AllHeld(), 5u);
}

TEST_F(Sparks, ComboEndsWithItsFourthRingWhateverItsSteps) {
  struct Case {
    const char* name;
    double step;
    int streaks;
  };
  for (const Case& c : {Case{"frames", 1.0 / 60, 20}, Case{"half a second at once", 0.5, 25}}) {
    SCOPED_TRACE(c.name);
    ForgetSounds();
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateCombo({0, 0, 0}, 1));
    EXPECT_TRUE(Played("ef802"));
    EXPECT_TRUE(Played("ef082"));
    EXPECT_TRUE(Played("ef109"));
    const effect_handle_t combo = EffectHandleOf(*TasksSince<efEffect::CCombo>(mark).at(0));
    UpdateEffects(0);
    int streaks = 0;
    for (int frame = 0; frame < 60 && Alive(combo); ++frame) {
      UpdateEffects(c.step);
      streaks += NewStreaks(Held(3));
    }
    EXPECT_FALSE(Alive(combo));
    EXPECT_EQ(streaks, c.streaks);
    const auto bands = TasksSince<CEffectModel>(mark);
    ASSERT_EQ(bands.size(), 7u);  // four with the ring pulses, three wider ones
    int ringBands = 0;
    for (const CEffectModel* band : bands) {
      EXPECT_EQ(band->start.firstRowColor >> 24, 0u);
      ringBands += (band->start.lastRowColor >> 24) == 0x50;  // 0x64 x 0.8; the others 0x78 x 0.625
    }
    EXPECT_EQ(ringBands, 4);
    ClearAllEffects();
  }
}

TEST_F(Sparks, CastingCirclePulsesWhileAtLeastATenthOfASecondIsLeft) {
  struct Case {
    double duration;
    int pulses;
  };
  for (const Case& c : {Case{0.8, 2}, Case{0.5, 0}, Case{1.21, 4}}) {
    SCOPED_TRACE(c.duration);
    auto* aria = new efEffect::CAria({0, 4, 1}, 10, 0x80FF8040, 0xFF40FF40, 0xFF4040FF, c.duration);
    EXPECT_FLOAT_EQ(aria->centre.z, 0);
    EXPECT_FLOAT_EQ(aria->size, 7.5f);
    const effect_handle_t handle = EffectHandleOf(*aria);
    UpdateEffects(0);
    int pulses = 0;
    for (int frame = 0; frame < 120 && Alive(handle); ++frame) {
      UpdateEffects(1.0 / 60);
      for (const CBillboard* b : Held(3))
        if (b->duration == 0.6 && b->localTime == 0) {
          ++pulses;
          EXPECT_EQ(b->start.color, 0xFFFF8040u);
        }
    }
    EXPECT_FALSE(Alive(handle));
    EXPECT_EQ(pulses, c.pulses);
    ClearAllEffects();
  }
}

TEST_F(Sparks, RotateHitTurnsTwoBandsAgainstEachOtherUnderItsSwirls) {
  const uint32_t mark = Mark();
  auto* hit = new efEffect::CRotateHit({0, 0, 0}, 2, 0x80FFC080, 0.1);
  const effect_handle_t handle = EffectHandleOf(*hit);
  const auto bands = TasksSince<CEffectModel>(mark);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_FLOAT_EQ(bands[0]->angleTrack.data1[0], 0.3f * kSparkPi);
  EXPECT_FLOAT_EQ(bands[1]->angleTrack.data1[0], -0.3f * kSparkPi);
  EXPECT_EQ(bands[0]->start.firstRowColor, 0xFFFFC080u);
  EXPECT_EQ(bands[0]->start.lastRowColor >> 24, 50u);
  RunFor(0.11);
  EXPECT_FALSE(Alive(handle));
  const auto swirls = Held(3);
  ASSERT_EQ(swirls.size(), 4u);  // 0.025, 0.05, 0.075, 0.1
  for (const CBillboard* swirl : swirls) {
    EXPECT_FLOAT_EQ(swirl->start.position[1], 1);
    EXPECT_EQ(dynamic_cast<const CPrimitive*>(swirl)->alignToAxis, 1);
  }
  CPrimitive* flat = SpawnWindSwirl({0, 0, 0}, 1, 2, 0, 0xFFFFFFFF, nullptr, 0.5);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->alignToAxis, 0);
}

TEST_F(Sparks, MarkerAuraMakesEachPieceOnItsOwnClock) {
  struct Case {
    double time, step;
    size_t shadows, quads, bands;  // layer 1, layer 3, band models
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},        // the first call
      {0.35, 0.04, 0, 0, 0},  // between every tick
      {0.15, 0.1, 0, 2, 0},   // 0.1: a turning ring and a streak
      {0.2, 0.05, 1, 2, 1},   // 0.2: the shadow and the band as well
      {0.61, 0.02, 1, 3, 1},  // 0.6: and the wide ring
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const uint32_t mark = Mark();
    EXPECT_EQ(CreateRingPulse({0, 0, 0}, 1, c.time, c.step), c.quads + c.shadows > 0);
    EXPECT_EQ(HeldCount(1), c.shadows);
    EXPECT_EQ(HeldCount(3), c.quads);
    EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), c.bands);
    ClearAllEffects();
  }
}

TEST_F(Sparks, BallSprayUnrollsSixtyBallsAndStreaksOverSixTenths) {
  ASSERT_TRUE(CreateBallSpray({0, 0, 0}, 1));
  const auto made = Held(3);
  ASSERT_EQ(made.size(), 120u);
  int streaks = 0;
  double latest = 0;
  for (const CBillboard* b : made) {
    streaks += IsStreak(b);
    latest = std::min(latest, b->localTime);
    EXPECT_DOUBLE_EQ(b->duration, 0.7);
  }
  EXPECT_EQ(streaks, 60);
  EXPECT_NEAR(latest, -0.59, 1e-12);
  EXPECT_TRUE(Played("ef109"));
  EXPECT_TRUE(Played("ef933"));
  EXPECT_FALSE(CreateBallSpray({0, 0, 0}, INFINITY));
}

}  // namespace
