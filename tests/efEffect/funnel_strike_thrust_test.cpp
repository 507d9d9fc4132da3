// The funnel effects, the mesh strike and the thrusts by what they make: emissions of a very long
// step each at its own moment, the strike landing once however its steps fall and ending at once
// without its mesh, zero power keeping the timing, a model that cannot be built, the thrust's
// emissions over its edges, and broken powers that make nothing anywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "efEffect/burst_hit.h"
#include "efEffect/concentrate.h"
#include "efEffect/knife_skill.h"
#include "efEffect/light_pillar.h"
#include "efEffect/quib_strike.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/rotate_blow.h"
#include "efEffect/shear_hit.h"
#include "efEffect/skill_hit1.h"
#include "efEffect/skill_hit10.h"
#include "efEffect/smoke.h"
#include "efEffect/sword_skill.h"
#include "efEffect/thrust.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Strikes = SkillEffects;

// The models of a list not seen at the last call.
class NewModels {
 public:
  std::vector<CEffectModel*> operator()(const std::vector<CEffectModel*>& now) {
    std::vector<CEffectModel*> fresh;
    std::set<const CEffectModel*> kept(now.begin(), now.end());
    for (CEffectModel* m : now)
      if (seen_.count(m) == 0) fresh.push_back(m);
    seen_ = kept;
    return fresh;
  }

 private:
  std::set<const CEffectModel*> seen_;
};

TEST_F(Strikes, LongStepEmitsEveryColumnItemAtItsOwnMoment) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateSkillHit10({0, 0, 0}, 10));  // x = 1, S = 12
  EXPECT_TRUE(Played("se911"));
  auto* column = TasksSince<efEffect::CSkillHit10>(mark).at(0);
  const effect_handle_t handle = EffectHandleOf(*column);
  NewModels fresh;
  fresh(TasksSince<CEffectModel>(mark));  // the two funnels at once
  UpdateEffects(0);
  UpdateEffects(0.1);
  EXPECT_TRUE(Alive(handle));
  EXPECT_EQ(column->winds.emitted, 6);    // 0.015 .. 0.09
  EXPECT_EQ(column->sparks.emitted, 2);   // 0.045, 0.09
  EXPECT_EQ(column->funnels.emitted, 1);  // 0.08
  // The winds stand where the column was at 0, 0.01 .. 0.05 s, not where it is now.
  std::vector<float> heights;
  for (const CBillboard* b : Held(3))
    if (const auto* q = dynamic_cast<const CPrimitive*>(b);
        q != nullptr && b->start.color << 8 == 0xC8323200u && b->duration < 1)
      heights.push_back(b->start.position[1]);
  std::vector<float> expected;
  for (int k = 0; k < 6; ++k) expected.push_back(0.9f * 12 * float(0.01 * k / 0.35));
  std::sort(heights.begin(), heights.end());
  ASSERT_EQ(heights.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(heights[k], expected[k], 1e-4) << k;
  // Cylinders only while under 0.3 s: none for the mark at 0.32.
  EXPECT_EQ(column->cylinders.emitted, 1);
  UpdateEffects(0.19);
  EXPECT_EQ(column->cylinders.emitted, 3);
  UpdateEffects(0.05);
  ASSERT_TRUE(Alive(handle));
  EXPECT_EQ(column->cylinders.emitted, 3);
  UpdateEffects(0.02);
  EXPECT_FALSE(Alive(handle));
}

TEST_F(Strikes, CircleModelsOpenTogetherAndZeroPowerKeepsTimingAndSounds) {
  for (const float power : {4.0f, 0.0f}) {
    SCOPED_TRACE(power);
    ForgetSounds();
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateCircleModelEffect({0, 0, 0}, power));
    for (const char* sound : {"se910", "ef060", "ef073"}) EXPECT_TRUE(Played(sound)) << sound;
    const auto models = TasksSince<CEffectModel>(mark);
    ASSERT_EQ(models.size(), 5u);  // three cylinders, two rings
    EXPECT_DOUBLE_EQ(models[2]->localTime, -0.1);
    EXPECT_FLOAT_EQ(models[0]->start.scale[1], 1.6f * power);
    const auto smoke = TasksSince<efEffect::CSmoke>(mark);
    ASSERT_EQ(smoke.size(), 2u);
    EXPECT_DOUBLE_EQ(smoke[0]->localTime, 0.2);
    EXPECT_EQ(HeldCount(3), 3u);
    ClearAllEffects();
  }
}

class MeshStrike : public SkillEffects {
 protected:
  // The landing's smoke columns made since the mark.
  static size_t Smoke(uint32_t mark) { return TasksSince<efEffect::CSmoke>(mark).size(); }
};

TEST_F(MeshStrike, WithoutItsMeshTheStrikeEndsAtItsFirstUpdate) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateQuibStrike({0, 0, 0}, 7, 0));
  EXPECT_TRUE(Played("ef70z"));
  auto* strike = TasksSince<efEffect::CQuibStrike>(mark).at(0);
  EXPECT_EQ(strike->mesh.model, nullptr);  // no packs mounted here
  EXPECT_FLOAT_EQ(strike->angle, 3.14159265f);
  const effect_handle_t handle = EffectHandleOf(*strike);
  UpdateEffects(0);
  EXPECT_FALSE(Alive(handle));
  EXPECT_EQ(Smoke(mark), 0u);
}

TEST_F(Strikes, ThrustEmitsOverItsEdgesAndEndsAtItsTime) {
  const uint32_t mark = Mark();
  auto* thrust = new efEffect::CHitThrust2({0, 0, 0}, {0, 0, 1}, 2, false);
  const effect_handle_t handle = EffectHandleOf(*thrust);
  UpdateEffects(0);
  UpdateEffects(0.1);
  NewModels fresh;
  const auto first = fresh(TasksSince<CEffectModel>(mark));
  ASSERT_EQ(first.size(), 2u + 2u + 2u);  // back cones, wave rings, spikes
  EXPECT_FLOAT_EQ(first[0]->start.position[2], -2.25f);
  EXPECT_EQ(thrust->emitted, 2u);
  // The wave rings of this update stand where the thrust was at its end, 0.1 s.
  const float f = 1 - 0.1f / 0.35f;
  EXPECT_NEAR(first[2]->start.position[2], 3 * 2 * f, 1e-5);
  EXPECT_NEAR(first[3]->scaleTrack.data1[0], 2 * 2 * std::sqrt(f), 1e-5);

  // Three spikes made, then one update over five more marks makes all five.
  UpdateEffects(0.01);  // 0.11: the third spike
  EXPECT_EQ(thrust->emitted, 3u);
  UpdateEffects(0.1801);  // 0.2901: spikes at 0.14 .. 0.28
  EXPECT_EQ(thrust->emitted, 8u);
  UpdateEffects(0.1);  // past 0.35: the last wave ring sits on the position, unscaled
  const auto last = fresh(TasksSince<CEffectModel>(mark));
  ASSERT_FALSE(last.empty());
  EXPECT_FLOAT_EQ(last.back()->start.position[2], 0);
  EXPECT_FLOAT_EQ(last.back()->scaleTrack.data1[0], 0);
  EXPECT_FALSE(Alive(handle));
}

TEST_F(Strikes, ThrustWhoseModelCannotBeBuiltEndsAtOnceLeavingWhatItMade) {
  struct Case {
    const char* failing;
    double before, step;  // built until `before`, then refused over the step
  };
  const Case cases[] = {{"back cones", 0, 0.01}, {"first spike", 0.01, 0.03}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    auto* thrust = new efEffect::CHitThrust2({0, 0, 0}, {1, 0, 0}, 2, true);
    const effect_handle_t handle = EffectHandleOf(*thrust);
    UpdateEffects(0);
    if (c.before > 0) UpdateEffects(c.before);
    const size_t quads = HeldCount(3);
    model_->refuseBuffers = true;
    UpdateEffects(c.step);
    EXPECT_FALSE(Alive(handle));
    EXPECT_EQ(HeldCount(3), quads) << "no ring after a model that failed";
    model_->refuseBuffers = false;
    ClearAllEffects();
  }
}

TEST_F(Strikes, ShardThrustsBurstAroundTheirDirectionWithTheirOwnSounds) {
  struct Case {
    const char* name;
    bool (*create)(const D3DXVECTOR3&, float, float);
    const char* ownSound;
    uint32_t ice;
  };
  for (const Case& c :
       {Case{"ice", CreateIceThrust, "ef376", 1}, Case{"stone", CreateStoneThrust, "ef073", 0}}) {
    SCOPED_TRACE(c.name);
    ForgetSounds();
    const uint32_t mark = Mark();
    const D3DXVECTOR3 point(0, 1, 0);
    ASSERT_TRUE(c.create(point, 2, 3.14159265f / 2));  // facing +x
    EXPECT_TRUE(Played(c.ownSound));
    const auto thrusts = TasksSince<efEffect::CHitThrust2>(mark);
    ASSERT_EQ(thrusts.size(), 1u);
    EXPECT_EQ(thrusts[0]->ice, c.ice);
    EXPECT_FLOAT_EQ(thrusts[0]->power, 1);
    EXPECT_NEAR(thrusts[0]->direction.x, 1, 1e-6);
    // The side shards start on a circle of 1.2 round the direction, in the y-z plane.
    const auto held = Held(3);
    ASSERT_EQ(held.size(), 24u + 3u + 24u);  // shards, rings, spark streaks
    for (int i = 0; i < 12; ++i) {
      EXPECT_NEAR(held[i]->start.position[0], 0, 1e-5);
      EXPECT_NEAR(std::hypot(held[i]->start.position[1] - 1, held[i]->start.position[2]), 1.2f,
                  1e-5);
      EXPECT_GT(held[i]->positionTrack.data1[0], 2.4f - 1e-5);
    }
    ClearAllEffects();
  }
  ASSERT_TRUE(CreateHitThrust2({0, 0, 0}, 2, 0));
  EXPECT_TRUE(Played("ef044"));
}

TEST_F(Strikes, BrokenPowersMakeNothingAnywhere) {
  using PowerOnly = bool (*)(const D3DXVECTOR3&, float);
  using Turned = bool (*)(const D3DXVECTOR3&, float, float);
  for (const float broken : {NAN, INFINITY, -INFINITY}) {
    for (PowerOnly create : {CreateCircleModelEffect, CreateSkillHit10, CreateRotateAttack,
                             CreateQuennaSkill7, CreateKnifeSkill, CreateKnifeSkillRings,
                             CreateRotateBlow, CreateSkillHit1, CreateShearHit, CreateConcentrate})
      EXPECT_FALSE(create({0, 0, 0}, broken));
    for (Turned create : {CreateSwordSkillShort, CreateSwordSkill, CreateHitThrust2,
                          CreateIceThrust, CreateStoneThrust, CreateQuibStrike})
      EXPECT_FALSE(create({0, 0, 0}, broken, 0));
    EXPECT_FALSE(CreateBurstHit({0, 0, 0}, broken, 0, 1, 1, true, true));
  }
  EXPECT_EQ(AllHeld(), 0u);
  EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 0);
}

}  // namespace
