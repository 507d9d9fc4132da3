// The spawners by what they make: counts, layers, lives and flags, the after-images of an unseen
// cross, the wind ring's turn, and the effect lights set again on the device.
#include <gtest/gtest.h>

#include <cmath>

#include "efEffect/effect_lights.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/random_vectors.h"
#include "efEffect/smoke_particles.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/billboard_shapes.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Spawners = SkillEffects;

// The burst is refused for a count of zero and for a NaN power, and a refusal must leave no
// billboard held on any layer. The accepted call then has to account for all twelve streaks.
TEST_F(Spawners, HitBurstMakesItsCountOfStreaksAndNothingForNoneOrABrokenPower) {
  EXPECT_FALSE(SpawnHitBurst(0, {0, 0, 0}, 1, 0xF0C83232, 1, 0.8f, 0));
  EXPECT_FALSE(SpawnHitBurst(12, {0, 0, 0}, NAN, 0xF0C83232, 1, 0.8f, 0));
  EXPECT_EQ(AllHeld(), 0u);
  EXPECT_TRUE(SpawnHitBurst(12, {0, 0, 0}, 1, 0xF0C83232, 1, 0.8f, 0.1));
  const auto streaks = Held(3);
  ASSERT_EQ(streaks.size(), 12u);
  for (CBillboard* s : streaks) {
    EXPECT_NE(dynamic_cast<CPrimitive*>(s), nullptr);
    // The lifetime is scaled by the sixth argument: 0.35 * 0.8 gives 0.28 s.
    EXPECT_NEAR(s->duration, 0.35 * 0.8, 1e-6);
    EXPECT_LE(s->localTime, 0);
    // A negative local time is a wait before the streak starts. The last argument adds 0.1 s to a
    // scatter of up to 0.05 * 0.8 = 0.04 s, so no streak waits longer than 0.14 s.
    EXPECT_GE(s->localTime, -(0.05 * 0.8 + 0.1));
    EXPECT_EQ(s->zTest, 0);
  }
}

TEST_F(Spawners, BallFlashThrowsSixteenSparksAndLeavesAShineSet) {
  EXPECT_TRUE(CreateBallFlash({0, 0, 0}, 1));
  const auto made = Held(3);
  // The loops below rely on this order: indices 0 to 15 are the sparks, 16 to 18 the shine set.
  ASSERT_EQ(made.size(), 16u + 3u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_GE(made[i]->duration, 0.35);
    EXPECT_LT(made[i]->duration, 0.5);
    // Index 1 is the vertical component; it is negative here, where the rising smoke puffs keep it
    // at zero or above.
    EXPECT_FLOAT_EQ(made[i]->positionTrack.data2[1], -30);
  }
  for (size_t i = 16; i < made.size(); ++i) EXPECT_DOUBLE_EQ(made[i]->duration, 0.2);
  EXPECT_FALSE(CreateBallFlash({0, 0, 0}, INFINITY));
  EXPECT_EQ(HeldCount(3), made.size());
}

TEST_F(Spawners, UnseenCrossStillLeavesItsAfterImages) {
  CBBAfter* cross = SpawnCrossAfter(0x00FFFFFF, {0, 0, 0}, {2, 0, 0}, 1, 1.0);
  ASSERT_NE(cross, nullptr);
  UpdateEffects(0);
  // The cross is read through its raw pointer after these 0.6 s, so it must still be alive by
  // then.
  for (int frame = 0; frame < 6; ++frame) UpdateEffects(0.1);
  EXPECT_EQ(cross->color >> 24, 0u);
  EXPECT_GE(HeldCount(3), 5u);
  for (CBillboard* b : Held(3)) EXPECT_EQ(b->color >> 24, 0u);
}

TEST_F(Spawners, SmokeCloudMakesThreeRisingPuffsAndThePuffSwellsToTwiceItsSize) {
  const D3DXVECTOR3 wind(1, 0, 0);
  ASSERT_TRUE(SpawnSmokeCloud({0, 0, 0}, 2, 0x80FFFFFF, &wind, false, -0.25, 2));
  const auto cloud = Held(1);
  ASSERT_EQ(cloud.size(), 3u);
  for (CBillboard* puff : cloud) {
    EXPECT_GE(puff->duration, 0.4);
    EXPECT_LT(puff->duration, 0.6);  // (0.8 .. 1.2) / 2
    EXPECT_DOUBLE_EQ(puff->localTime, -0.25);
    EXPECT_EQ(puff->zTest, 0);
    EXPECT_GE(puff->positionTrack.data2[1], 0);  // rising
    // A puff of the cloud grows to 2.4 times its starting half size, while the single puff below
    // grows to twice.
    EXPECT_FLOAT_EQ(puff->sizeTrack.data1[0], 2.4f * puff->start.halfSize[0]);
  }
  EXPECT_FALSE(SpawnSmokeCloud({0, 0, 0}, NAN, 0x80FFFFFF, nullptr, true, 0, 1));
  CBillboard* puff = SpawnSmokePuff({0, 0, 0}, 1);
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->layer, 1);
  EXPECT_FLOAT_EQ(puff->sizeTrack.data1[0], 2 * puff->start.halfSize[0]);
  // Three puffs of the cloud and the single one; the refused cloud added nothing.
  EXPECT_EQ(HeldCount(1), 4u);
}

TEST_F(Spawners, WindRingLiesFlatAndTurnsAtHalfToOneRadianPerSecond) {
  for (int i = 0; i < 8; ++i) {
    CPrimitive* ring = SpawnWindRing({0, 0, 0}, 1, 2, 0xFFFFFFFF, 3, 1.0);
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->axis[1], 1);
    EXPECT_EQ(ring->zTest, 1);
    // The sign is dropped because only the speed is bounded here, whichever way the ring turns.
    const float rate = std::fabs(ring->angleTrack.data1[0]);
    EXPECT_GE(rate, 0.5f);
    EXPECT_LE(rate, 1.0f);
  }
}

TEST_F(Spawners, FlatRandomVectorsStayOnTheGroundWithinTheirLengths) {
  for (int i = 0; i < 200; ++i) {
    D3DXVECTOR3 flat, ring, ball, shell;
    RandomFlatVector(flat, 2);
    // The outer length comes before the inner one: 3, then 1. The bounds below allow 0.0001 for
    // float rounding.
    RandomFlatVectorInRing(ring, 3, 1);
    RandomVectorInBall(ball, 2);
    RandomVectorInShell(shell, 3, 1);
    EXPECT_EQ(flat.y, 0);
    EXPECT_EQ(ring.y, 0);
    EXPECT_LE(D3DXVec3Length(&flat), 2.0001f);
    EXPECT_GE(D3DXVec3Length(&ring), 0.9999f);
    EXPECT_LE(D3DXVec3Length(&ring), 3.0001f);
    EXPECT_LE(D3DXVec3Length(&ball), 2.0001f);
    EXPECT_GE(D3DXVec3Length(&shell), 0.9999f);
  }
}

TEST_F(Spawners, EffectLightsGetASlotThenAreSetAgainAndLoseItWhenTheDeviceRefuses) {
  EffectLightList().assign(2, EffectLight{});
  EffectLightList()[0].light.Type = D3DLIGHT_POINT;
  EffectLightList()[1].light.Type = D3DLIGHT_SPOT;
  ApplyEffectLights();
  // Slots are handed out from 1 in list order, so the second light gets 2.
  EXPECT_EQ(EffectLightList()[0].index, 1);
  EXPECT_EQ(EffectLightList()[1].index, 2);
  device_->enabled[1] = FALSE;  // the scene reset its lights
  device_->lights.clear();
  // The list still holds slot 1 from the first call, yet the light must be written and enabled on
  // the device again.
  ApplyEffectLights();
  EXPECT_EQ(device_->lights[1].Type, D3DLIGHT_POINT);
  EXPECT_TRUE(device_->enabled[1]);
  TheD3DApplication->device = nullptr;
  ApplyEffectLights();
  // The device is put back at once, since only the call above may see it missing.
  TheD3DApplication->device = device_;
  EXPECT_EQ(EffectLightList()[0].index, -1);
  // The list outlives the test, so it is emptied to keep these two lights out of the next one.
  EffectLightList().clear();
}

}  // namespace
