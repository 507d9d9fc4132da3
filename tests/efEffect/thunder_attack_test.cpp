// The thunder attack and the thunder strike by what they make: the warning ring and the moment of
// the strikes by delay, seven strikes of three volts and a ball, and the strike's thirty running
// bolts.
#include <gtest/gtest.h>

#include <cmath>

#include "efEffect/effect_thunder.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/thunder_attack.h"
#include "efEffect/thunder_ball.h"
#include "scene/effects/billboard_shapes.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Thunder = SkillEffects;

// The strikes' own volts: those living a second.
size_t StrikeVolts(const std::vector<CLightningVolt*>& volts) {
  size_t n = 0;
  for (const CLightningVolt* v : volts) n += v->lifetime == 1.0 && v->endCaps == 1;
  return n;
}

TEST_F(Thunder, WarningRingOnlyWithADelayAndTheStrikesWhenItIsOver) {
  struct Case {
    double delay;
    size_t rings;
    int framesBefore;  // 1/60 s frames without strikes after the first update
  };
  const Case cases[] = {{1, 1, 59}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateThunderAttack({0, 0, 0}, 10, c.delay));
    const auto rings = Held(3);
    ASSERT_EQ(rings.size(), c.rings);
    if (c.rings == 1) {
      EXPECT_NE(dynamic_cast<CPrimitive*>(rings[0]), nullptr);
      EXPECT_DOUBLE_EQ(rings[0]->duration, 2);
      EXPECT_FLOAT_EQ(rings[0]->alphaTrack.data1[0], 0.35f);
      EXPECT_FLOAT_EQ(rings[0]->alphaTrack.data2[0], 0.5f);
      EXPECT_FLOAT_EQ(rings[0]->start.halfSize[0], 12.8f);
    }
    ForgetSounds();
    UpdateEffects(0);  // without a delay the strikes come in this first update
    for (int frame = 0; frame < c.framesBefore; ++frame) UpdateEffects(1.0 / 60);
    EXPECT_EQ(StrikeVolts(TasksSince<CLightningVolt>(mark)), c.delay > 0 ? 0u : 21u);
    if (c.delay > 0) {
      ForgetSounds();
      UpdateEffects(1.0 / 60 + 0.001);
    }
    EXPECT_EQ(StrikeVolts(TasksSince<CLightningVolt>(mark)), 21u);
    EXPECT_EQ(TasksSince<CThunderBall>(mark).size(), 7u);
    EXPECT_TRUE(Played("ef153"));
    EXPECT_TRUE(TasksSince<efEffect::CThunderAttack>(mark).empty());
    ClearAllEffects();
  }
  EXPECT_FALSE(CreateThunderAttack({0, 0, 0}, NAN, 0));
  EXPECT_FALSE(CreateThunderAttack({0, 0, 0}, 10, INFINITY));
}

TEST_F(Thunder, StrikeShootsThirtyRunningBoltsRoundItsBall) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateThunderStrike({0, 1, 0}, 3));
  const auto bolts = TasksSince<CLightningRun>(mark);
  ASSERT_EQ(bolts.size(), 30u);
  for (const CLightningRun* bolt : bolts) {
    EXPECT_EQ(bolt->segmentCount, 20);
    EXPECT_EQ(bolt->builtCount, 20);
    EXPECT_FLOAT_EQ(bolt->runLength, 0.4f);
    EXPECT_EQ(bolt->depthTest, 0);
    EXPECT_LE(bolt->localTime, 0);
    EXPECT_GE(bolt->localTime, -0.8);
    const D3DXVECTOR3 reach = bolt->end - bolt->start;
    EXPECT_NEAR(D3DXVec3Length(&reach), 6, 1e-4);
  }
  EXPECT_EQ(TasksSince<CThunderBall>(mark).size(), 1u);
  EXPECT_EQ(TasksSince<efEffect::CRotateAttack>(mark).size(), 1u);
  EXPECT_TRUE(Played("ef930b"));
  EXPECT_FALSE(CreateThunderStrike({0, 0, 0}, NAN));
}

}  // namespace
