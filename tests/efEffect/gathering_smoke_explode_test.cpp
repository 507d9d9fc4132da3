// The gathering streaks, the smoke column and the spreading flames by what they emit and when
// they end: emission counts over long steps, the smoke's stop at 0.6 s, flames on the ring from
// the centre out, a life shorter than one interval, and the smoke creators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "efEffect/concentrate.h"
#include "efEffect/explode.h"
#include "efEffect/smoke.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Gathering = SkillEffects;

float FlatDistance(const CBillboard* b, const D3DXVECTOR3& from) {
  return std::hypot(b->start.position[0] - from.x, b->start.position[2] - from.z);
}

TEST_F(Gathering, ConcentrateEmitsOneStreakPerIntervalCrossedAndEndsWithItsLife) {
  struct Case {
    double interval;
    double steps[3];
    size_t streaks;  // after all steps
    bool alive;
  };
  const Case cases[] = {
      {0.05, {0.04, 0.12, 0}, 3, true},      // 0.04 -> 0.16 crosses 0.05, 0.10, 0.15
      {0.00, {0.10, 0.10, 0.10}, 0, false},  // no interval: nothing, and gone at its life
      {0.05, {0.31, 0, 0}, 6, false},        // the life of 0.3 is over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    auto* gather = new efEffect::CConcentrate({0, 0, 0}, 2, 0.3f, 0.3, c.interval);
    const effect_handle_t handle = EffectHandleOf(*gather);
    UpdateEffects(0);
    for (double step : c.steps)
      if (step > 0) UpdateEffects(step);
    EXPECT_EQ(HeldCount(3), c.streaks);
    EXPECT_EQ(Alive(handle), c.alive);
    for (CBillboard* streak : Held(3)) EXPECT_EQ(streak->zTest, 0);
    ClearAllEffects();
  }
}

TEST_F(Gathering, GatheringStreaksShrinkIntoTheCentreWhileBurstingOnesGrowOut) {
  auto* gather = new efEffect::CConcentrate({0, 0, 0}, 2, 0.3f, 1, 0.1);
  gather->gather = 1;
  RunFor(0.1);
  auto* burst = new efEffect::CConcentrate({0, 0, 0}, 2, 0.3f, 1, 0.1);
  UpdateEffects(0);
  UpdateEffects(0.1);
  const auto streaks = Held(3);
  ASSERT_EQ(streaks.size(), 3u);  // the gatherer's second and the burster's first
  const CBillboard* in = streaks[0];
  const CBillboard* out = streaks[2];
  EXPECT_GT(in->start.halfSize[1], 0);
  EXPECT_FLOAT_EQ(in->sizeTrack.data1[1], 0);
  EXPECT_FLOAT_EQ(out->start.halfSize[1], 0);
  EXPECT_GT(out->sizeTrack.data1[1], 0.9f);  // at least half the length
  EXPECT_LE(in->color >> 24, 0x78u);
  (void)burst;
}

TEST_F(Gathering, SmokeStopsAtSixTenthsAndItsLastPuffsStartOnTheEndSpread) {
  auto* smoke = new efEffect::CSmoke({0, 0, 0}, 1, 0, 2, 0xA0F0F0F0, 0.015);
  const effect_handle_t handle = EffectHandleOf(*smoke);
  UpdateEffects(0);
  for (int i = 0; i < 5; ++i) UpdateEffects(0.1);
  EXPECT_TRUE(Alive(handle));
  const size_t early = HeldCount(1);
  UpdateEffects(0.1);  // reaches 0.6
  EXPECT_FALSE(Alive(handle));
  const auto puffs = Held(1);
  EXPECT_NEAR(double(puffs.size()), 0.6 / 0.015, 1.0);
  for (size_t i = early; i < puffs.size(); ++i) {
    EXPECT_NEAR(FlatDistance(puffs[i], {0, 0, 0}), 2, 0.35);
    EXPECT_GT(puffs[i]->positionTrack.data2[1], 0);  // lifted
  }
  UpdateEffects(0.1);
  EXPECT_EQ(HeldCount(1), puffs.size());
}

TEST_F(Gathering, RingFlamesStartAtTheCentreAndEndNearTheEndRadius) {
  auto* ring = new efEffect::CExplode({0, 0, 0}, 1, 0, 3, false, 0x8CC85032, 1, false, 1.0);
  const effect_handle_t handle = EffectHandleOf(*ring);
  UpdateEffects(0);
  UpdateEffects(0.1);
  auto flames = Held(3);
  ASSERT_EQ(flames.size(), 4u);
  for (const CBillboard* f : flames) EXPECT_NEAR(FlatDistance(f, {0, 0, 0}), 0, 1e-5);
  for (int i = 0; i < 9; ++i) UpdateEffects(0.1);  // the sums fall short of 1.0 until the 11th
  EXPECT_EQ(ring->flamesEmitted, 36);
  UpdateEffects(0.1);
  EXPECT_FALSE(Alive(handle));
  // The first flames have burnt out; the newest are the youngest.
  flames = Held(3);
  double youngest = 1e9;
  for (const CBillboard* f : flames) youngest = std::min(youngest, f->localTime);
  int newest = 0;
  for (const CBillboard* f : flames) {
    EXPECT_EQ(f->zTest, 0);
    if (f->localTime > youngest + 1e-9) continue;
    ++newest;
    EXPECT_GE(FlatDistance(f, {0, 0, 0}), 0.8f * 2.9f);
    EXPECT_LE(FlatDistance(f, {0, 0, 0}), 1.2f * 3.0f + 1e-4f);
  }
  EXPECT_EQ(newest, 4);
}

TEST_F(Gathering, ExplodeOutlivesAShortLifeUntilItsFirstFlamesAndFillsItsRadius) {
  struct Case {
    double life;
    bool ball;
    double steps[3];
    size_t flames;
    bool alive;
  };
  const Case cases[] = {
      {0.02, false, {0.05, 0.04, 0}, 0, true},      // no flame yet: still waiting
      {0.02, false, {0.05, 0.05, 0}, 4, false},     // its first four, then gone
      {0.00, false, {0.05, 0.05, 0}, 0, false},     // no life at all
      {0.20, true, {0.10, 0.10, 0.10}, 16, false},  // two steps of two ticks, then over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    auto* fill = new efEffect::CExplode({1, 0, 0}, 1, 2, efEffect::kFillExplosion, c.ball,
                                        0xFFFFFFFF, 1, true, c.life);
    const effect_handle_t handle = EffectHandleOf(*fill);
    UpdateEffects(0);
    for (double step : c.steps)
      if (step > 0) UpdateEffects(step);
    const auto flames = Held(3);
    EXPECT_EQ(flames.size(), c.flames);
    EXPECT_EQ(Alive(handle), c.alive);
    for (const CBillboard* f : flames) {
      const D3DXVECTOR3 at(f->start.position[0], f->start.position[1], f->start.position[2]);
      const D3DXVECTOR3 off = at - D3DXVECTOR3(1, 0, 0);
      EXPECT_LE(D3DXVec3Length(&off), 2 + 1e-4f);
      EXPECT_EQ(f->zTest, 1);
    }
    ClearAllEffects();
  }
}

TEST_F(Gathering, SmokeCreatorsShowTheColumnsLastFifthAndTwoPuffs) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateSmoke({0, 0, 0}, 2));
  const auto columns = TasksSince<efEffect::CSmoke>(mark);
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_DOUBLE_EQ(columns[0]->localTime, 0.4);
  EXPECT_FLOAT_EQ(columns[0]->position.y, 0.5f);
  RunFor(0.2);
  EXPECT_NEAR(double(HeldCount(1)), 0.2 / 0.015, 1.0);
  ClearAllEffects();
  ASSERT_TRUE(CreateSmokePuff({0, 0, 0}, 2));
  const auto puffs = Held(1);
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_FLOAT_EQ(puffs[0]->start.position[1], 0.5f);
  EXPECT_NEAR(FlatDistance(puffs[1], {0, 0, 0}), 1.2, 0.2 + 1e-4);  // 0.5 .. 0.7 powers out
  EXPECT_LT(puffs[1]->start.halfSize[0], puffs[0]->start.halfSize[0] * 1.5f);
}

TEST_F(Gathering, BrokenPowersMakeNoSmokeAndNoExplosion) {
  for (const float bad : {NAN, INFINITY, -INFINITY}) {
    EXPECT_FALSE(CreateSmoke({0, 0, 0}, bad));
    EXPECT_FALSE(CreateSmokePuff({0, 0, 0}, bad));
    EXPECT_FALSE(CreateExplode({0, 0, 0}, bad));
  }
  EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 0);
  EXPECT_EQ(AllHeld(), 0u);
}

}  // namespace
