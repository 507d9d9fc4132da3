// The ice needles and the crushing ice spike by what they make: the row's count and spacing by
// power, four needles in one long first step, the closing sounds, the shatter at a spike's end,
// and a crushing spike that ends at its duration with or without its closing sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "efEffect/effect_task.h"
#include "efEffect/glaciation.h"
#include "efEffect/ice_needle.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using IceNeedles = SkillEffects;

// The tests follow a row of ice from its task to the spikes it plants and on to the pieces those
// spikes break into. Tasks are found by a mark taken beforehand, while billboards are sorted by
// class out of a whole layer, which is why cases clear the effects after themselves. Where random
// values matter, a test saves the generator's state, lets the effect draw, puts the state back and
// draws again in the expected order. Such replays hold only if they make exactly the same draws,
// including those whose values they ignore.
template <typename Shape>
std::vector<Shape*> HeldAs(const std::vector<CBillboard*>& held) {
  std::vector<Shape*> shapes;
  for (CBillboard* b : held)
    if (auto* s = dynamic_cast<Shape*>(b)) shapes.push_back(s);
  return shapes;
}

TEST_F(IceNeedles, PowerSetsTheCountAndSpacingOfTheRow) {
  struct Case {
    float power;
    uint32_t count;
    float spacing;
  };
  // The spacing does not fall below 3.5 for the small powers, and the huge one is held to 64
  // needles 35 apart.
  const Case cases[] = {{9, 1, 3.5f}, {0, 1, 3.5f}, {25, 5, 5.5f}, {1e30f, 64, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateIceNeedle({1, 0, 2}, c.power, std::numbers::pi_v<float> / 2));
    auto* row = TasksSince<efEffect::CIceNeedle>(mark).at(0);
    EXPECT_EQ(row->count, c.count);
    EXPECT_FLOAT_EQ(row->spacing, c.spacing);
    // An angle of pi / 2 points along +x, while the test below uses 0 for +z: the angle turns from
    // +z towards +x.
    EXPECT_NEAR(row->direction.x, 1, 1e-6);
    EXPECT_NEAR(row->direction.z, 0, 1e-6);
    ClearAllEffects();
  }
  // Infinity is refused, unlike 1e30, which is finite and only capped.
  EXPECT_FALSE(CreateIceNeedle({0, 0, 0}, NAN, 0));
  EXPECT_FALSE(CreateIceNeedle({0, 0, 0}, INFINITY, 0));
  EXPECT_EQ(EffectTableCount(), 0);
}

TEST_F(IceNeedles, LongFirstStepPlantsFourNeedlesEachAsOldAsItsOwnMoment) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateIceNeedle({0, 0, 0}, 25, 0));  // five needles 8.25 apart along +z
  RunFor(0.2);
  const auto spikes = TasksSince<CEffectModel>(mark);
  // Four needles of two models each; the fifth needle is not planted in this step.
  ASSERT_EQ(spikes.size(), 8u);
  for (size_t k = 0; k < spikes.size(); ++k) {
    SCOPED_TRACE(k);
    // Whole division pairs the models: 0 and 1 belong to needle 0, 6 and 7 to needle 3.
    const double m = double(k / 2);
    // Needle m is due at 0.05 x m, so within the one step the four are already 0.2, 0.15, 0.1 and
    // 0.05 s old.
    EXPECT_NEAR(spikes[k]->localTime, 0.2 - 0.05 * m, 1e-9);
    EXPECT_NEAR(spikes[k]->position[2], 8.25 * m, 1e-4);
    EXPECT_FLOAT_EQ(spikes[k]->position[1], 0.3f);
    EXPECT_EQ(spikes[k]->afterLifeParameter, 11u);  // trunc(2 x 5.5)
  }
  const auto rings = HeldAs<CPrimitive>(Held(3));
  ASSERT_EQ(rings.size(), 8u);
  for (size_t k = 0; k < rings.size(); ++k)
    EXPECT_NEAR(rings[k]->localTime, -0.08 * double(k / 2), 1e-9) << k;
  EXPECT_EQ(HeldCount(1), 16u);  // two pairs of wind rings per needle
}

TEST_F(IceNeedles, RowAsksForItsSoundsOnEveryUpdateFromHalfASecondAndEndsAfterItsLastSpike) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateIceNeedle({0, 0, 0}, 25, 0));
  const effect_handle_t row = EffectHandleOf(*TasksSince<efEffect::CIceNeedle>(mark).at(0));
  UpdateEffects(0);
  double t = 0;
  int asked = 0;
  while (Alive(row)) {
    // Forgetting the sounds before each update makes Played answer for that update alone.
    ForgetSounds();
    // The clock the coming update will reach is worked out beforehand, because the row may be gone
    // afterwards.
    const double clock = TasksSince<efEffect::CIceNeedle>(mark).at(0)->localTime + 0.05;
    UpdateEffects(0.05);
    t += 0.05;
    const bool both = Played("ef095") && Played("ef376");
    EXPECT_EQ(both, clock >= 0.5) << t;
    asked += both;
    // This ends the loop if the row never does.
    ASSERT_LT(t, 1);
  }
  EXPECT_NEAR(t, 0.7, 1e-9);
  // The moments 0.5, 0.55, 0.6, 0.65 and 0.7 would make five, but a sum of 0.05 steps can fall
  // just short of 0.5, which leaves four.
  EXPECT_GE(asked, 4);  // from 0.5 to the end
}

TEST_F(IceNeedles, SpikeShattersOnceAtItsEndWithStreaksAndShardsOnlyWhenItHasAReach) {
  struct Case {
    float spacing;
    size_t streaks, shards;
  };
  const Case cases[] = {{0.4f, 0, 0}, {3.5f, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    const uint32_t spikeMark = Mark();
    // The task is started directly, with one needle, because a spacing of 0.4 is smaller than the
    // powers tested above give.
    ASSERT_NE(
        StartTask<efEffect::CIceNeedle>(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), c.spacing, 1u),
        nullptr);
    RunFor(0.05);
    CEffectModel* spike = TasksSince<CEffectModel>(spikeMark).at(0);
    const effect_handle_t handle = EffectHandleOf(*spike);
    // The reach is cut to a whole number: 2 x 0.4 becomes 0 and gives no streaks, 2 x 3.5 becomes
    // 7 and gives two.
    spike->afterLifeParameter = uint32_t(2 * c.spacing);
    spike->duration = spike->localTime;  // its life is over
    const auto before = Held(3).size();
    // The callback is called by hand first, so its result and its pieces can be checked before the
    // engine acts on them.
    EXPECT_FALSE(IceNeedleShatter(spike));
    const auto pieces = Held(3);
    EXPECT_GE(HeldAs<CTriangle>(pieces).size(), 12u);
    EXPECT_EQ(HeldAs<CBBAfter>(pieces).size(), c.streaks);
    EXPECT_GT(pieces.size(), before);
    // Through the engine: the callback's false result ends the spike in that same update.
    UpdateEffects(0);
    EXPECT_FALSE(Alive(handle));
    ClearAllEffects();
  }
}

// A streak's draws replayed from the generator: life, half size, reach and direction.
struct StreakDraws {
  double life;
  float half, reach;
  D3DXVECTOR3 direction;
};
// The needle's order: life, half size, reach, then the direction.
StreakDraws NeedleStreakDraws(float z) {
  // Each draw has a statement of its own because the order of the draws is what is being tested;
  // reordering them changes the values.
  StreakDraws d;
  d.life = 0.7 + 0.4 * RandomFloatClosed();
  d.half = 0.6f + 0.6f * RandomFloatClosed();
  d.reach = (0.7f + 0.6f * RandomFloatClosed()) * z;
  RandomDirection(d.direction);
  return d;
}
// The glaciation crystal's order: the direction, then reach, half size and life.
StreakDraws CrystalStreakDraws(float k) {
  // The formulas are the needle's, only the order differs, so a shatter using the other order
  // would fail.
  StreakDraws d;
  RandomDirection(d.direction);
  d.reach = (0.7f + 0.6f * RandomFloatClosed()) * k;
  d.half = 0.6f + 0.6f * RandomFloatClosed();
  d.life = 0.7 + 0.4 * RandomFloatClosed();
  return d;
}

TEST_F(IceNeedles, ShattersDrawEachStreakInTheirOwnOrder) {
  struct Case {
    const char* name;
    bool (*shatter)(CEffectModel*);
    StreakDraws (*replay)(float);
    float lift;  // the needle's streaks rise by their reach again
  };
  const Case cases[] = {{"needle", IceNeedleShatter, NeedleStreakDraws, 1},
                        {"crystal", ShatterCrystal, CrystalStreakDraws, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without geometry the spike breaks into no triangles, which would draw first.
    auto* spike = new CEffectModel(EffectModelSpawn{}, 0.5, 3);
    // The same 7 is handed to the replay below as the factor of the reach.
    spike->afterLifeParameter = 7;
    const RandomState before = GetRandomState();
    EXPECT_FALSE(c.shatter(spike));
    const auto streaks = HeldAs<CBBAfter>(Held(3));
    ASSERT_EQ(streaks.size(), 2u);
    // Back at the state before the shatter, the replay gets the very numbers the streaks were made
    // from.
    GetRandomState() = before;
    for (const CBBAfter* streak : streaks) {
      const StreakDraws d = c.replay(7);
      // The alpha is not compared, but its draw must be used up or the second streak's replay
      // would be one number off.
      NextRandom();  // its alpha
      EXPECT_DOUBLE_EQ(streak->duration, d.life);
      EXPECT_FLOAT_EQ(streak->start.halfSize[0], d.half);
      EXPECT_NEAR(streak->positionTrack.data1[0], d.direction.x * d.reach, 1e-4);
      // For the needle the height is (direction.y + 1) x reach, for the crystal only direction.y x
      // reach.
      EXPECT_NEAR(streak->positionTrack.data1[1], (d.direction.y + c.lift) * d.reach, 1e-4);
    }
    ClearAllEffects();
  }
}

TEST_F(IceNeedles, SpikeTakesItsUvScrollTargetInTheOrderOfItsCorners) {
  ASSERT_NE(StartTask<efEffect::CIceNeedle>(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), 3.5f, 1u),
            nullptr);
  // The row's zero step is done before the state is saved, so the replay begins right where the
  // planting step does.
  UpdateEffects(0);
  const uint32_t mark = Mark();
  const RandomState before = GetRandomState();
  UpdateEffects(0.05);
  const CEffectModel* spike = TasksSince<CEffectModel>(mark).at(0);
  GetRandomState() = before;
  NextRandom();  // its side count
  // Two statements fix u before v. As arguments of a single call their order would be unspecified
  // in C++.
  const float u0 = 0.1f * RandomFloatClosed();
  const float v0 = 0.1f + 0.2f * RandomFloatClosed();
  EXPECT_FLOAT_EQ(spike->uvTrack.data1[0], u0);
  EXPECT_FLOAT_EQ(spike->uvTrack.data1[1], v0);
}

TEST_F(IceNeedles, CrushingSpikeEndsAtItsDurationWithItsSoundsOnlyWhenLast) {
  struct Case {
    float size;
    bool last, ef806, ef803;
  };
  // The first and last cases differ only in being last, which shows that the sounds depend on it;
  // the middle one shows that ef803 also needs a larger size.
  const Case cases[] = {
      {0.6f, true, true, false}, {0.8f, true, true, true}, {0.6f, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " last " << c.last);
    const uint32_t mark = Mark();
    auto* ice = StartTask<efEffect::CCrushIce>(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), c.size,
                                               c.last, 0.5);
    ASSERT_NE(ice, nullptr);
    const effect_handle_t handle = EffectHandleOf(*ice);
    UpdateEffects(0);
    UpdateEffects(0.02);
    EXPECT_EQ(ice->spawned, 1u);
    EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), 1u);
    // Cut to a whole number, 5 x 0.6 gives 3 and 5 x 0.8 gives 4.
    EXPECT_EQ(TasksSince<CEffectModel>(mark).at(0)->afterLifeParameter, uint32_t(5 * c.size));
    ForgetSounds();
    // 40 steps of 0.0125 after the first 0.02 reach 0.52 s, just past the duration of 0.5, so a
    // spike living noticeably longer fails.
    for (int frame = 0; frame < 40 && Alive(handle); ++frame) UpdateEffects(0.0125);
    EXPECT_FALSE(Alive(handle));
    EXPECT_EQ(Played("ef095"), c.last);
    EXPECT_EQ(Played("ef806"), c.ef806);
    EXPECT_EQ(Played("ef803"), c.ef803);
    ClearAllEffects();
  }
}

TEST_F(IceNeedles, NeedleGrowsInTheFirstQuarterOfItsLife) {
  const double xs[] = {0, 0.0625, 0.25, 0.5, 1};
  // The samples fit the square root of 4x held at 1: x = 0.0625 gives the root of 0.25, which is
  // 0.5.
  const float ys[] = {0, 0.5f, 1, 1, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(IceNeedleGrowCurve(xs[i]), ys[i]) << xs[i];
}

}  // namespace
