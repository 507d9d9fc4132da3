// The fire and ice bombs by what they make: the spouts and spikes of the burst, both marks of the
// timeline in one long update, the meteor's trail and its single impact, the explosion's parts and
// the embers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "efEffect/bombs.h"
#include "efEffect/effect_beam.h"
#include "efEffect/effect_task.h"
#include "efEffect/explode.h"
#include "efEffect/explosion.h"
#include "efEffect/ice_needle.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
class Bombs : public SkillEffects {
 protected:
  // The world quads the manager of the layer holds.
  static size_t Primitives(int32_t layer) {
    size_t n = 0;
    // The cast succeeds only for quads of this type, so other billboards on the layer add 0.
    for (const CBillboard* b : Held(layer)) n += dynamic_cast<const CPrimitive*>(b) != nullptr;
    return n;
  }
};

TEST_F(Bombs, FireBombBurstsIntoThirtyThreeSpoutsAtThreeTenthsOfItsDuration) {
  // Taken before the bomb is made, so the later searches see only tasks started by this test.
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreatePirouBomb({0, 0, 0}));
  // A handle is kept rather than the pointer, because the bomb is gone after its burst and only
  // the handle can still be asked about.
  const effect_handle_t bomb = EffectHandleOf(*TasksSince<efEffect::CPirouBomb>(mark).at(0));
  EXPECT_EQ(Primitives(3), 1u);  // the gathering ring
  UpdateEffects(0);
  // 53 steps reach 0.883 s, just short of the mark; the step after the loop brings the time to 54
  // / 60 = 0.9 s and must burst the bomb at once.
  for (int frame = 0; frame < 53; ++frame) UpdateEffects(1.0 / 60);  // to 0.883 s
  EXPECT_TRUE(Alive(bomb));
  EXPECT_TRUE(TasksSince<efEffect::CPirouBombFire>(mark).empty());
  UpdateEffects(1.0 / 60);
  EXPECT_FALSE(Alive(bomb));
  const auto spouts = TasksSince<efEffect::CPirouBombFire>(mark);
  ASSERT_EQ(spouts.size(), 33u);
  int big = 0;
  for (const auto* spout : spouts) {
    // One spout of the 33 is the big one, with three times the power of the rest (5.1 against 1.7)
    // and a fixed duration; the other 32 have random durations.
    if (spout->big != 0) {
      ++big;
      EXPECT_DOUBLE_EQ(spout->duration, 2.4);
      EXPECT_FLOAT_EQ(spout->power, 5.1f);
      continue;
    }
    EXPECT_GE(spout->duration, 0.9);
    EXPECT_LE(spout->duration, 2.1);
    EXPECT_FLOAT_EQ(spout->power, 1.7f);
  }
  EXPECT_EQ(big, 1);
  EXPECT_TRUE(Played("ef077"));
}

TEST_F(Bombs, OneLongUpdateMakesTheSecondRingAndTheBurstTogether) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateVessaBomb({0, 0, 0}));
  EXPECT_EQ(Primitives(3), 3u);  // three gathering rings sliding in
  // A single step past both marks must skip neither: the second ring brings the quads from 3 to 4,
  // and the burst follows in the same update.
  RunFor(0.95);
  EXPECT_TRUE(TasksSince<efEffect::CVessaBomb>(mark).empty());
  EXPECT_EQ(Primitives(3), 4u);
  EXPECT_EQ(TasksSince<efEffect::CVessaBombFire>(mark).size(), 32u);
}

TEST_F(Bombs, IceBombRaisesSevenSpikesAndOnlyTheLastStandsAtTheCentreAndEndsWithSounds) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateVessaBomb({2, 0, 3}));
  RunFor(0.95);
  const auto spikes = TasksSince<efEffect::CCrushIce>(mark);
  ASSERT_EQ(spikes.size(), 7u);
  for (size_t j = 0; j < 6; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(spikes[j]->last, 0);
    EXPECT_FLOAT_EQ(spikes[j]->size, 6.8f);
    // A vertical part below 1 means that the six outer spikes lean, while the seventh stands
    // straight up and is 1.5 times their size (10.2 against 6.8).
    EXPECT_GT(spikes[j]->direction.y, 0.8f);
    EXPECT_LT(spikes[j]->direction.y, 1);
  }
  const auto* last = spikes[6];
  EXPECT_EQ(last->last, 1);
  EXPECT_FLOAT_EQ(last->size, 10.2f);
  EXPECT_FLOAT_EQ(last->position.x, 2);
  EXPECT_FLOAT_EQ(last->position.z, 3);
  EXPECT_FLOAT_EQ(last->direction.y, 1);
  // The negative local time is a wait of 2.46 s; with the remaining 0.54 s of duration the last
  // spike spans 3 s in all.
  EXPECT_NEAR(last->localTime, -2.46, 1e-9);
  EXPECT_NEAR(last->duration, 3 - 2.46, 1e-9);
  // Every spike ends by itself; the last with both closing sounds of a large one.
  const effect_handle_t lastSpike = EffectHandleOf(*last);
  // The limit of 240 frames, 4 s, stops the loop if the spike never ends. Sounds are forgotten
  // before each step, so those checked afterwards come from the very update in which it ended.
  for (int frame = 0; frame < 240 && Alive(lastSpike); ++frame) {
    ForgetSounds();
    UpdateEffects(1.0 / 60);
  }
  EXPECT_TRUE(TasksSince<efEffect::CCrushIce>(mark).empty());
  EXPECT_TRUE(Played("ef806"));
  EXPECT_TRUE(Played("ef803"));
}

TEST_F(Bombs, MeteorTrailFollowsItsArcAndImpactsOnce) {
  struct Case {
    bool big;
    float firstHeight;  // of the trail's first point
  };
  const Case cases[] = {{true, 30}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.big);
    const uint32_t mark = Mark();
    auto* meteor =
        StartTask<efEffect::CPirouBombMeteo>(D3DXVECTOR3(0, 0, 0), 1.0f, 30.0f, c.big, true, 1.0);
    ASSERT_NE(meteor, nullptr);
    CEffectBeam* trail = meteor->Beam();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->points[0].y, c.firstHeight);
    EXPECT_EQ(trail->depthTest, 0);
    ASSERT_EQ(trail->billboards.size(), 1u);
    UpdateEffects(0);
    // 27 steps reach 0.45 s of the 1 s fall. By then the small meteor's trail has at least 20
    // points and the big one's still has fewer.
    for (int frame = 0; frame < 27; ++frame) UpdateEffects(1.0 / 60);
    EXPECT_EQ(trail->lastIndex >= 20, !c.big) << trail->lastIndex;  // the big one waits
    if (!c.big) {
      // The height follows a sine arc with its peak of 30 halfway through: 30 * sin(0.45 * pi) is
      // about 29.6.
      EXPECT_NEAR(trail->points[trail->lastIndex].y, 30 * std::sin(0.45 * std::numbers::pi), 1);
    }
    UpdateEffects(0.1);  // 0.55 s: the big trail starts high above the target
    EXPECT_GT(trail->points[trail->lastIndex].y, 29);
    // Brings the time to 0.99 s, just before the impact. Sounds are then forgotten, so the step to
    // 1.01 s shows only what the impact itself plays.
    UpdateEffects(0.44);
    ForgetSounds();
    UpdateEffects(0.02);  // over the fall time: the impact
    EXPECT_EQ(Played("ef060"), !c.big);
    UpdateEffects(0.01);
    // One more update has passed since the impact, so a count of exactly 1 also shows that it did
    // not repeat. The big meteor makes one kind of blast and the small one the other.
    EXPECT_EQ(TasksSince<efEffect::CExplosion>(mark).size(), c.big ? 1u : 0u);
    EXPECT_EQ(TasksSince<efEffect::CExplode>(mark).size(), c.big ? 0u : 1u);
    ClearAllEffects();
    ForgetSounds();
  }
}

TEST_F(Bombs, ExplosionMakesItsShellsRingsAndSwirlsAndEndsAtThreeQuarters) {
  const uint32_t mark = Mark();
  auto* blast = StartTask<efEffect::CExplosion>(D3DXVECTOR3(0, 0, 0), 2.0f, true);
  ASSERT_NE(blast, nullptr);
  const effect_handle_t handle = EffectHandleOf(*blast);
  const auto models = TasksSince<CEffectModel>(mark);
  ASSERT_EQ(models.size(), 10u);  // six shells, three band rings, the facing ring
  EXPECT_FLOAT_EQ(models[0]->uvTrack.data1[1], -0.4f);
  EXPECT_FLOAT_EQ(models[5]->uvTrack.data1[1], 1.6f);
  EXPECT_FLOAT_EQ(models[0]->scaleTrack.data1[0], 2);
  EXPECT_TRUE(Played("ef929b"));
  UpdateEffects(0);
  const size_t before = HeldCount(1);
  // 44 steps reach 0.733 s, past seven tenths of a second, hence seven more billboards on layer 1.
  // The 45th step lands on 0.75 s and ends the explosion.
  for (int frame = 0; frame < 44; ++frame) UpdateEffects(1.0 / 60);
  EXPECT_TRUE(Alive(handle));
  EXPECT_EQ(HeldCount(1), before + 7);  // a swirl pair every 0.1 s, one on layer 1
  UpdateEffects(1.0 / 60);
  EXPECT_FALSE(Alive(handle));
}

TEST_F(Bombs, RingCurvesAndEmbers) {
  const double xs[] = {0, 0.1, 0.2, 0.35, 0.5, 1};
  // The colour stays at 0 up to 0.2 and then climbs evenly to 1 at 0.5, so 0.35 gives one half.
  // The size is already full at 0.2, rising as a square root: at 0.1 it is sqrt(0.5).
  const float colour[] = {0, 0, 0, 0.5f, 1, 1};
  const float size[] = {0, float(std::sqrt(0.5)), 1, 1, 1, 1};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(BombRingColorCurve(xs[i]), colour[i], 1e-6) << xs[i];
    EXPECT_NEAR(BombRingSizeCurve(xs[i]), size[i], 1e-6) << xs[i];
  }
  EXPECT_TRUE(SpawnEmberRing({0, 0, 0}, 2, 0.5f));
  const auto embers = Held(3);
  ASSERT_EQ(embers.size(), 10u);
  for (const CBillboard* e : embers) {
    // The height is left out, so the length is the distance from the centre on the ground.
    const D3DXVECTOR3 at(e->start.position[0], 0, e->start.position[2]);
    EXPECT_NEAR(D3DXVec3Length(&at), 1.2f, 1e-4);
    EXPECT_DOUBLE_EQ(e->duration, 1);
    EXPECT_EQ(e->zTest, 1);
  }
  EXPECT_FALSE(SpawnEmberRing({0, 0, 0}, NAN, 0.5f));
  EXPECT_FALSE(SpawnEmberRing({0, 0, 0}, 2, INFINITY));
  // A copy of the generator's state. Putting it back lets the test repeat the draws SpawnEmber
  // made and work out the expected throw.
  const RandomState before = GetRandomState();
  CBillboard* ember = SpawnEmber({0, 0, 0}, 1, 0xC8C85032, 0.7, 0);
  ASSERT_NE(ember, nullptr);
  EXPECT_EQ(ember->zTest, 0);
  EXPECT_FLOAT_EQ(ember->sizeTrack.data1[0], 2.4f * ember->start.halfSize[0]);
  // The throw's angle is drawn before its distance.
  GetRandomState() = before;
  for (int draw = 0; draw < 3; ++draw) NextRandom();  // the one discarded, the size, the turn
  // The angle and the distance stay in separate statements because each draw advances the
  // generator, and C++ does not fix the order of two calls within one expression.
  const float c = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float k = 5 * RandomFloatClosed();
  // The drawn distance is divided by the 0.7 passed to SpawnEmber, so the track holds a speed: a
  // throw of 3.5 gives 5.
  EXPECT_NEAR(ember->positionTrack.data1[0], k * std::cos(c) / 0.7f, 1e-4);
  EXPECT_NEAR(ember->positionTrack.data1[2], k * std::sin(c) / 0.7f, 1e-4);
}

}  // namespace
