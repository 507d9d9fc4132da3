// The knife skills, the rotate blow, the skill hit burst, the shear hit and the concentrate hit by
// what they make: never more than three knife streaks, the knife burst's sparks flying outward,
// the blow's wind from its second update and sparks for its first half, the large facing ring
// only from x = 2.5, and the one-shot bursts' pieces.
#include <gtest/gtest.h>

#include <set>

#include "efEffect/concentrate.h"
#include "efEffect/explode.h"
#include "efEffect/knife_skill.h"
#include "efEffect/rotate_blow.h"
#include "efEffect/shear_hit.h"
#include "efEffect/skill_hit1.h"
#include "efEffect/smoke.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Knives = SkillEffects;

// CPrimitive derives from CBillboard, and layer 3 can hold both kinds at once, so the run-time
// type is what tells a world quad from a plain billboard. A null pointer counts as a plain one.
bool IsWorldQuad(const CBillboard* b) { return dynamic_cast<const CPrimitive*>(b) != nullptr; }

// The quads of a layer that were not held at the last call.
class NewOnLayer {
 public:
  explicit NewOnLayer(bool worldQuads) : worldQuads_(worldQuads) {}
  // Call this after each update, because a quad that appears and leaves between two calls is never
  // counted. Quads are told apart by address, and the first call counts everything of the chosen
  // kind.
  int operator()(const std::vector<CBillboard*>& held) {
    int fresh = 0;
    std::set<const CBillboard*> kept;
    for (const CBillboard* b : held) {
      if (IsWorldQuad(b) != worldQuads_) continue;
      kept.insert(b);
      fresh += seen_.count(b) == 0;
    }
    // Replacing the set instead of adding to it forgets the quads that have left, so a later quad
    // allocated at the same address counts as new.
    seen_ = kept;
    return fresh;
  }

 private:
  bool worldQuads_;
  std::set<const CBillboard*> seen_;
};

TEST_F(Knives, KnifeMakesThreeStreaksAndNoMoreHoweverLongItsSteps) {
  // The short step spreads the streaks over several updates. The long one outlasts the whole knife
  // in a single update, which must still make all three and no extra one.
  for (const double step : {1.0 / 60, 0.2}) {
    SCOPED_TRACE(step);
    auto* knife = new efEffect::CKnifeSkill({0, 1, 0}, 6, -0.1f, 1);
    const effect_handle_t handle = EffectHandleOf(*knife);
    UpdateEffects(0);
    NewOnLayer fresh(false);
    int streaks = 0;
    double t = 0;
    // The handle is asked rather than the pointer, since the knife is gone once it ends. The bound
    // on t stops the loop if it never does.
    while (Alive(handle) && t < 1) {
      UpdateEffects(step);
      t += step;
      streaks += fresh(Held(3));
    }
    EXPECT_EQ(streaks, 3);
    // At 1/60 s the seventh update gives 0.117 and the eighth 0.133, both within one frame of
    // 0.12. At 0.2 s the first update already ends it.
    EXPECT_NEAR(t, step < 0.1 ? 0.12 : 0.2, 1.0 / 60);
    const CBillboard* streak = Held(3).at(0);
    EXPECT_FLOAT_EQ(streak->start.halfSize[1], 0.3f);
    EXPECT_FLOAT_EQ(streak->sizeTrack.data1[0], 6);
    EXPECT_EQ(streak->zTest, 0);
    ClearAllEffects();
  }
}

TEST_F(Knives, KnifeBurstThrowsItsSparksOutwardAndSlashesLong) {
  const uint32_t mark = Mark();
  const D3DXVECTOR3 target(1, 1, 1);
  ASSERT_TRUE(CreateKnifeSkillRings(target, 2));
  EXPECT_TRUE(Played("ef044"));
  const auto knives = TasksSince<efEffect::CKnifeSkill>(mark);
  ASSERT_EQ(knives.size(), 1u);
  EXPECT_FLOAT_EQ(knives[0]->length, 15);
  // This is a quarter turn back and a further 0.1: -1.5707964 - 0.1.
  EXPECT_FLOAT_EQ(knives[0]->angle, -1.6707964f);
  int sparks = 0;
  for (const CBillboard* b : Held(3)) {
    if (b->start.color != 0xC86464C8 || IsWorldQuad(b)) continue;
    ++sparks;
    const D3DXVECTOR3 from(b->start.position[0], b->start.position[1], b->start.position[2]);
    const D3DXVECTOR3 to(b->positionTrack.data1[0], b->positionTrack.data1[1],
                         b->positionTrack.data1[2]);
    const D3DXVECTOR3 out = from - target, on = to - target;
    // A spark's track ends 1.8 times as far from the target as it starts. The farthest end is 0.9
    // * 0.8 * 2 = 1.44, which puts the farthest start at 0.8.
    EXPECT_NEAR(D3DXVec3Length(&on), 1.8f * D3DXVec3Length(&out), 1e-4);
    EXPECT_LE(D3DXVec3Length(&on), 0.9f * 0.8f * 2 + 1e-4);
    // No update has run yet, so a clock below zero is the spark's own delay, at most 0.2 s.
    EXPECT_LE(b->localTime, 0);
    EXPECT_GE(b->localTime, -0.2);
  }
  EXPECT_EQ(sparks, 32);

  ClearAllEffects();
  const uint32_t second = Mark();
  ASSERT_TRUE(CreateKnifeSkill(target, 2));
  EXPECT_TRUE(Played("se908"));
  EXPECT_FLOAT_EQ(TasksSince<efEffect::CKnifeSkill>(second).at(0)->length, 12);
}

TEST_F(Knives, RotateBlowWindsFromItsSecondUpdateAndSparksForHalfItsLife) {
  const uint32_t mark = Mark();
  auto* blow = new efEffect::CRotateBlow({0, 0, 0}, 1, 3, 0, 1.0);
  const auto rings = TasksSince<CEffectModel>(mark);
  ASSERT_EQ(rings.size(), 4u);  // the turning pair, then the flat pair
  EXPECT_GT(rings[0]->angleTrack.data1[0], 0);
  EXPECT_LT(rings[1]->angleTrack.data1[0], 0);
  EXPECT_FLOAT_EQ(rings[0]->scaleTrack.data1[0], 3.6f);
  EXPECT_DOUBLE_EQ(rings[3]->localTime, -0.05);
  EXPECT_DOUBLE_EQ(TasksSince<efEffect::CSmoke>(mark).at(0)->localTime, 0.2);
  const effect_handle_t handle = EffectHandleOf(*blow);

  // Winds and sparks share layer 3, so each kind needs its own counter, and both must see the
  // layer after every update.
  NewOnLayer winds(true), sparks(false);
  UpdateEffects(0);
  EXPECT_EQ(winds(Held(3)), 0);
  EXPECT_EQ(sparks(Held(3)), 0);
  int windCount = 0, sparkCount = 0, updates = 0;
  // A power of two keeps the summed time exact, so the limit at 0.5 falls on a known update and
  // not on a rounding error.
  const double step = 1.0 / 64;
  while (Alive(handle) && updates < 200) {
    UpdateEffects(step);
    ++updates;
    windCount += winds(Held(3));
    const int made = sparks(Held(3));
    sparkCount += made;
    // The time tested is the one at which the step began. Update 32 begins at 31/64 = 0.484 and
    // may still make sparks; update 33 begins at exactly 0.5 and may not.
    if ((updates - 1) * step >= 0.5) {
      EXPECT_EQ(made, 0) << updates;
    }
  }
  // After 44 updates the clock is at 0.6875, still under 0.7, and the 45th takes it to 0.703.
  EXPECT_EQ(updates, 45);  // alive while under 0.7 s
  EXPECT_EQ(sparkCount, 50);
  EXPECT_EQ(windCount, 28);
}

TEST_F(Knives, SkillHitBurstsAtOnceAndShowsItsFacingRingOnlyFromTwoAndAHalf) {
  g_effectView.forward = {0, -0.6f, 0.8f};
  for (const float x : {2.4f, 2.5f}) {
    SCOPED_TRACE(x);
    const uint32_t mark = Mark();
    auto* hit = new efEffect::CSkillHit1({0, 0, 0}, x);
    const effect_handle_t handle = EffectHandleOf(*hit);
    // The facing ring comes from the constructor, before any update. The other two models appear
    // in the first update, which also ends the hit.
    EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), x >= 2.5f ? 1u : 0u);
    UpdateEffects(0);
    EXPECT_FALSE(Alive(handle));
    const auto models = TasksSince<CEffectModel>(mark);
    ASSERT_EQ(models.size(), x >= 2.5f ? 3u : 2u);
    // The funnel is the last model made for either x, so taking it from the back works with and
    // without the facing ring.
    const CEffectModel* funnel = models.back();
    EXPECT_EQ(funnel->alignToAxis, 1);
    EXPECT_FLOAT_EQ(funnel->axis[1], -0.6f);
    EXPECT_FLOAT_EQ(funnel->scaleTrack.data1[0], 7 * x);
    EXPECT_EQ(HeldCount(3), 1u + 10u + 5u);  // the circle, sparks and blades
    ClearAllEffects();
  }
}

TEST_F(Knives, ShearHitFlashesItsGlyphsOnTwoLayersOverSparksAndStreaks) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateShearHit({0, 0, 0}, 5));
  EXPECT_EQ(TasksSince<efEffect::CExplode>(mark).size(), 2u);
  EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), 1u);
  auto* shear = TasksSince<efEffect::CShearHit>(mark).at(0);
  EXPECT_FLOAT_EQ(shear->size, 1);
  EXPECT_TRUE(Played("ef803"));
  EXPECT_EQ(HeldCount(3), 24u + 12u);  // the streak ring and the hit flash
  for (const CBillboard* streak : Held(3)) EXPECT_GE(streak->localTime, -0.2);
  EXPECT_EQ(HeldCount(4), 0u);
  // A step of no length is enough for the shear hit to add its glyphs and leave. The 36 quads made
  // at creation stay, 26 join them on layer 3 and one goes to layer 4.
  UpdateEffects(0);
  EXPECT_EQ(TasksSince<efEffect::CShearHit>(mark).size(), 0u);
  EXPECT_EQ(HeldCount(3), 24u + 12u + 2u + 24u);
  ASSERT_EQ(HeldCount(4), 1u);
  const CBillboard* glow = Held(4)[0];
  EXPECT_EQ(glow->start.color, 0x3CFFFFFFu);
  EXPECT_FLOAT_EQ(glow->start.uvRect[0], 0.5f);
  EXPECT_FLOAT_EQ(glow->sizeTrack.data1[0], 12);
}

TEST_F(Knives, ConcentrateGathersStreaksOverExplosionsAndRings) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateConcentrate({0, 0, 0}, 2));
  const auto gathering = TasksSince<efEffect::CConcentrate>(mark);
  ASSERT_EQ(gathering.size(), 1u);
  EXPECT_FLOAT_EQ(gathering[0]->length, 16);
  EXPECT_DOUBLE_EQ(gathering[0]->interval, 0.005);
  EXPECT_EQ(TasksSince<efEffect::CExplode>(mark).size(), 3u);
  EXPECT_EQ(HeldCount(1), 20u);  // the soft copies of the explosion sprites
  EXPECT_TRUE(Played("ef078c"));
}

}  // namespace
