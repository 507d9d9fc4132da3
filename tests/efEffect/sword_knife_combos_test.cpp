// The sword and knife skills by what they make: the pillar's sixth cone ending its task, the smoke
// spiral's 200 puffs a second however the updates fall, the ring of skill hits, the slash combos,
// the knife burst after the wind blade, the sixteen knife hits and the rotate blow's sparks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "efEffect/effect_task.h"
#include "efEffect/knife_combos.h"
#include "efEffect/knife_skill.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/rotate_blow.h"
#include "efEffect/skill_hit10.h"
#include "efEffect/smoke.h"
#include "efEffect/sword_combos.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/motion_evaluators.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using SwordKnife = SkillEffects;

TEST_F(SwordKnife, PillarEndsWithItsSixthConeAtSixTenths) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateSwordSkill04({0, 0, 0}, 4));
  auto* pillar = TasksSince<efEffect::CSwordSkill04>(mark).at(0);
  const effect_handle_t handle = EffectHandleOf(*pillar);
  EXPECT_TRUE(Played("se909"));
  UpdateEffects(0);
  double last = 0;
  uint32_t rings = 0;
  for (int frame = 0; frame < 120 && Alive(handle); ++frame) {
    last = pillar->localTime;
    rings = pillar->rings;
    UpdateEffects(1.0 / 60);
  }
  EXPECT_FALSE(Alive(handle));
  EXPECT_NEAR(last + 1.0 / 60, 0.6, 0.02);
  EXPECT_EQ(rings, 5u);  // the sixth came in the last update
  EXPECT_FALSE(CreateSwordSkill04({0, 0, 0}, NAN));
}

TEST_F(SwordKnife, SmokeSpiralMakesTwoHundredPuffsInItsSecondHoweverTheUpdatesFall) {
  // Half way, by steps of any size: 50 emissions of two.
  for (const double step : {1.0 / 60, 0.05, 0.25, 0.5}) {
    SCOPED_TRACE(step);
    const uint32_t mark = Mark();
    ASSERT_NE(StartTask<efEffect::CSwordSkill05>(D3DXVECTOR3(0, 0, 0), 2.0f), nullptr);
    auto* spiral = TasksSince<efEffect::CSwordSkill05>(mark).at(0);
    UpdateEffects(0);
    while (spiral->localTime < 0.5 - 1e-6) UpdateEffects(step);
    EXPECT_EQ(spiral->steps, 50u);
    ClearAllEffects();
  }
  // The whole second in one update: 200 puffs, the last pair at the full power out.
  ASSERT_NE(StartTask<efEffect::CSwordSkill05>(D3DXVECTOR3(0, 0, 0), 2.0f), nullptr);
  RunFor(1);
  const auto puffs = Held(3);
  ASSERT_EQ(puffs.size(), 200u);
  const D3DXVECTOR3 first(puffs[0]->start.position[0], 0, puffs[0]->start.position[2]);
  EXPECT_NEAR(D3DXVec3Length(&first), 1, 1e-4);  // half the power at the start
  ClearAllEffects();

  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateSwordSkill05({0, 0, 0}, 3));
  EXPECT_EQ(TasksSince<efEffect::CRotateAttack>(mark).size(), 1u);
  EXPECT_EQ(TasksSince<CEffectModel>(mark).size() >= 6, true);
  EXPECT_TRUE(Played("ef072"));
}

TEST_F(SwordKnife, SkillHitCodesAndSlashCombos) {
  uint32_t mark = Mark();
  ASSERT_TRUE(CreateSkillHit10Sound({0, 0, 0}, 5));
  const auto hits = TasksSince<efEffect::CSkillHit10>(mark);
  ASSERT_EQ(hits.size(), 7u);
  EXPECT_FLOAT_EQ(hits[1]->base, 0.3f);
  EXPECT_TRUE(Played("ef078c"));
  ClearAllEffects();

  mark = Mark();
  ASSERT_TRUE(CreateSmokeBurst({0, 0, 0}, 5));
  const auto smoke = TasksSince<efEffect::CSmoke>(mark);
  ASSERT_EQ(smoke.size(), 2u);
  EXPECT_DOUBLE_EQ(smoke[0]->localTime, 0.2);
  ClearAllEffects();

  ASSERT_TRUE(CreateActionEffect12({0, 0, 0}, 2, 0.3f));
  const size_t twelve = AllHeld();
  ClearAllEffects();
  ASSERT_TRUE(CreateActionEffect13({0, 0, 0}, 2, 0.3f));
  EXPECT_EQ(AllHeld(), twelve + 4 + 12);  // four more ball streaks and the hit burst
  ClearAllEffects();
  EXPECT_FALSE(CreateActionEffect12({0, 0, 0}, INFINITY, 0));
  EXPECT_FALSE(CreateActionEffect13({0, 0, 0}, 2, NAN));
  EXPECT_FALSE(CreateSmokeBurst({0, 0, 0}, NAN));
}

TEST_F(SwordKnife, KnifeBurstComesInOneUpdateAFifteenthOfASecondAfterTheWindBlade) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateWindBlade({0, 0, 0}, 2, 0));
  auto* burst = TasksSince<efEffect::CKnifeSkill04>(mark).at(0);
  EXPECT_FLOAT_EQ(burst->position.z, 1.6f);
  const effect_handle_t handle = EffectHandleOf(*burst);
  const auto blade = Held(3);
  ASSERT_EQ(blade.size(), 1u);
  EXPECT_FLOAT_EQ(blade[0]->pivotTrack.data1[0], 0.5f);
  UpdateEffects(0);
  for (int frame = 0; frame < 8; ++frame) UpdateEffects(1.0 / 60);  // 0.133 s
  EXPECT_TRUE(Alive(handle));
  const size_t before = AllHeld();
  UpdateEffects(0.02);
  EXPECT_FALSE(Alive(handle));
  EXPECT_GE(AllHeld(), before + 5 + 3 + 24 + 32);  // rings, circle_30, streaks and sparks
}

TEST_F(SwordKnife, SixteenKnifeHitsTheLastStartingFortyFiveHundredthsLate) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateKnifeHit({0, 0, 0}, 1));
  const auto knives = TasksSince<efEffect::CKnifeSkill>(mark);
  ASSERT_EQ(knives.size(), 16u);
  EXPECT_NEAR(knives.back()->localTime, -0.45, 1e-9);
  double latest = 0;
  for (const CBillboard* b : Held(3)) latest = std::min(latest, b->localTime);
  EXPECT_NEAR(latest, -0.5, 1e-9);  // the last hit's second flash
  EXPECT_FALSE(CreateKnifeHit({0, 0, 0}, NAN));
}

TEST_F(SwordKnife, RotateBlowBallRaisesFortySparksAndFortyFlames) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateRotateBlowBall({0, 0, 0}, 2));
  EXPECT_EQ(TasksSince<efEffect::CRotateBlow>(mark).size(), 1u);
  size_t risers = 0;
  for (const CBillboard* b : Held(3))
    if (auto* quad = dynamic_cast<const CPrimitive*>(b)) risers += quad->alignToAxis == 1;
  EXPECT_EQ(risers, 80u);
}

TEST_F(SwordKnife, PivotSweepCirclesTheAnchor) {
  const float start[2] = {std::numbers::pi_v<float> / 2, 5 * std::numbers::pi_v<float> / 2};
  const float radius[2] = {0.5f, 1.5f};
  struct Case {
    double t;
    float x, y;
  };
  const Case cases[] = {{0, 0.5f, 0}, {0.25, 0, 0.75f}, {1, 1.5f, 0}};
  for (const Case& c : cases) {
    float now[2];
    TrackPivotSweep(now, start, c.t, 1, MotionArgument{}, radius, nullptr);
    EXPECT_NEAR(now[0], c.x, 1e-5) << c.t;
    EXPECT_NEAR(now[1], c.y, 1e-5) << c.t;
  }
}

}  // namespace
