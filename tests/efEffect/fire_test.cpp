// The fire, the fire breath and the shared smoke particles by what they make: the fire's three
// emitters over short and long steps, its sounds by power, the breath rows and their cap, a
// breath of no length, the explosion's smallest flame and the particles' motion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "efEffect/explode.h"
#include "efEffect/fire.h"
#include "efEffect/fire_breath.h"
#include "efEffect/smoke_particles.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Fire = SkillEffects;

// The rows sit around the thresholds: ef704 joins at power 5, and by power 7 ef703 has joined as
// well. The first two sounds play at each power tried.
TEST_F(Fire, FireSoundsByPowerAndMakesOneTaskInItsColours) {
  struct Case {
    float power;
    bool ef704, ef703;
  };
  for (const Case& c : {Case{4.9f, false, false}, Case{5, true, false}, Case{7, true, true}}) {
    SCOPED_TRACE(c.power);
    // Sounds heard in an earlier row would otherwise still count as played, and the rows that
    // expect silence would fail.
    ForgetSounds();
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateFireBlue({0, 0, 0}, c.power));
    EXPECT_TRUE(Played("ef063"));
    EXPECT_TRUE(Played("ef064"));
    EXPECT_EQ(Played("ef704"), c.ef704);
    EXPECT_EQ(Played("ef703"), c.ef703);
    const auto fires = TasksSince<efEffect::CFire>(mark);
    ASSERT_EQ(fires.size(), 1u);
    // The task itself is not for drawing; what the player sees are the quads and models it emits.
    EXPECT_EQ(fires[0]->layer, kNeverDrawnLayer);
    EXPECT_EQ(fires[0]->ballColour, 0xC83232C8u);
    // The spread grows in proportion to power: 9 at power 6, 7.5 at power 5 and 10.5 at power 7.
    EXPECT_FLOAT_EQ(fires[0]->ballSpread, 9 * c.power / 6);
    ClearAllEffects();
  }
}

// The same totals are required from 31 short frames, about 0.517 s, and from a single step of 1 s,
// so balls and rings may be neither lost nor added when a step runs past the fire's end.
TEST_F(Fire, FireEndsAtHalfASecondWithThirteenBallsTwoRingsAndAPuffPerHundredth) {
  struct Case {
    const char* name;
    int frames;
    double step;
  };
  for (const Case& c : {Case{"frames", 31, 1.0 / 60}, Case{"one long step", 1, 1.0}}) {
    SCOPED_TRACE(c.name);
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateFire({0, 0, 0}, 6));
    // A handle is kept instead of the pointer because the task is gone by the time its end is
    // checked.
    const effect_handle_t fire = EffectHandleOf(*TasksSince<efEffect::CFire>(mark).at(0));
    // A step of zero takes the new task through its first update without moving its clock, so the
    // steps after it add up from zero.
    UpdateEffects(0);
    double t = 0;
    for (int i = 0; i < c.frames; ++i) UpdateEffects(c.step), t += c.step;
    EXPECT_FALSE(Alive(fire));
    const auto balls = Held(3);
    // The shortest ball life is 1.26 s, longer than either run, so the balls still held are all
    // the balls emitted.
    EXPECT_EQ(balls.size(), 13u);
    for (const CBillboard* ball : balls) {
      EXPECT_GE(ball->duration, 0.9 * 1.4);
      EXPECT_LE(ball->duration, 1.1 * 1.4);
      EXPECT_EQ(ball->color & 0x00FFFFFF, 0xF0321Fu);
    }
    const auto rings = TasksSince<CEffectModel>(mark);
    ASSERT_EQ(rings.size(), 2u);
    for (const CEffectModel* ring : rings) {
      EXPECT_EQ(ring->layer, 2);
      EXPECT_EQ(ring->start.firstRowColor, 0x00C85032u);  // clear top row
      EXPECT_EQ(ring->start.lastRowColor, 0x64C85032u);   // 0xA0 x 0.625
      EXPECT_EQ(ring->zTest, 0);
    }
    // A puff per hundredth up to the step the fire ended in (none has died yet), and the two
    // floor circles.
    const double puffs = std::floor(t / 0.01);
    // The short frames give 51 puffs plus 2 circles. The long step gives 100 plus 2, since puffs
    // are emitted for the whole step and are not cut at 0.5 s. The tolerance of one absorbs
    // rounding in the summed time.
    EXPECT_NEAR(double(HeldCount(2)), puffs + 2, 1.0);
    ClearAllEffects();
  }
}

TEST_F(Fire, BreathRowsHoldOneBreathPerFifthOfASecondWithinBounds) {
  struct Case {
    double duration;
    int32_t breaths;
  };
  // The count is the duration divided by 0.2, cut to a whole number and held between 1 and 50:
  // 0.39 gives 1.95 and so 1, while 10.2 gives 51 and so 50. Infinity is treated as broken and
  // gives 1, whereas the huge but finite 1e300 gives the cap.
  const Case cases[] = {{0.1, 1}, {0.39, 1},     {1.0, 5},   {0, 1},      {-3, 1},
                        {NAN, 1}, {INFINITY, 1}, {10.2, 50}, {1e300, 50}, {-INFINITY, 1}};
  for (const Case& c : cases) EXPECT_EQ(FireBreathCount(c.duration), c.breaths) << c.duration;
}

TEST_F(Fire, BreathOfOneSecondStartsFiveBreathsAFifthApartThenSounds) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateFireBreath62({100, 0, 0}, 1.0, {0, 0, 0}, 2));
  const auto breaths = TasksSince<efEffect::CFireBreath>(mark);
  ASSERT_EQ(breaths.size(), 5u);
  for (size_t i = 0; i < breaths.size(); ++i) {
    // A negative clock is a delay: the fifth breath starts at -0.8 and so waits 0.8 s before it
    // begins.
    EXPECT_NEAR(breaths[i]->localTime, -0.2 * double(i), 1e-12);
    // This duration comes from the distance to the target. It equals the one second passed to the
    // creator by coincidence of the numbers, not because it is copied from it.
    EXPECT_DOUBLE_EQ(breaths[i]->duration, 1.0);  // 100 units at 100 a second
    EXPECT_EQ(breaths[i]->colour, 0xC8969632u);
  }
  EXPECT_TRUE(Played("ef064"));
  EXPECT_TRUE(Played("ef063"));
}

TEST_F(Fire, BreathPuffsOnePerHundredthWideningTowardTheTarget) {
  // The running effects pick the breath up from its constructor and update it, so the test neither
  // registers nor deletes it.
  auto* breath = new efEffect::CFireBreath({0, 0, 0}, {100, 0, 0}, 2, 0xC8C85032, 0);
  (void)breath;
  RunFor(0.5);
  const auto puffs = Held(2);
  EXPECT_NEAR(double(puffs.size()), 50, 1.0);
  ASSERT_GE(puffs.size(), 2u);
  EXPECT_FLOAT_EQ(puffs.front()->start.position[0], 0);
  // Halfway through its one second the breath is about 50 units along, so the newest puff must
  // start near there. Reading front and back this way relies on the list keeping the order of
  // creation.
  EXPECT_GT(puffs.back()->start.position[0], 45);
  // The limit is 0.192 plus a small tolerance; it keeps the first puff narrow at the mouth.
  EXPECT_LE(puffs.front()->start.halfSize[0], 0.6f * 0.8f * 2 * 0.2f + 1e-5f);
  EXPECT_GT(puffs.back()->start.halfSize[0], puffs.front()->start.halfSize[0]);
  for (const CBillboard* puff : puffs) EXPECT_FLOAT_EQ(puff->positionTrack.data1[1], 0);
}

// Start and target coincide, so at a fixed speed the breath has no travel time. It must still sit
// out its 0.2 s delay and then end.
TEST_F(Fire, BreathOfNoLengthEndsAfterItsDelayWithoutAPuff) {
  auto* breath = new efEffect::CFireBreath({3, 0, 3}, {3, 0, 3}, 2, 0xC8C85032, 0.2);
  const effect_handle_t handle = EffectHandleOf(*breath);
  UpdateEffects(0);
  UpdateEffects(0.1);
  EXPECT_TRUE(Alive(handle));  // still waiting
  // The total reaches 0.25 s, past the delay, and the update after it leaves room for the task to
  // finish.
  UpdateEffects(0.15);
  UpdateEffects(0.1);
  EXPECT_FALSE(Alive(handle));
  EXPECT_EQ(AllHeld(), 0u);
}

// A broken power or point refuses the whole effect, while a broken duration falls back to the
// single breath that the count gives for NaN.
TEST_F(Fire, BrokenPowersMakeNoFireAndABrokenDurationOneBreath) {
  for (const float bad : {NAN, INFINITY}) {
    EXPECT_FALSE(CreateFire({0, 0, 0}, bad));
    EXPECT_FALSE(CreateFireBreath60({1, 0, 0}, 1.0, {0, 0, 0}, bad));
    EXPECT_FALSE(CreateFireBreath61({bad, 0, 0}, 1.0, {0, 0, 0}, 1));
  }
  // The effect tasks are counted in this layer, so zero shows that the refused calls left no task
  // behind.
  EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 0);
  EXPECT_TRUE(CreateFireBreath63({1, 0, 0}, NAN, {0, 0, 0}, 1));
  EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 1);
}

TEST_F(Fire, ExplosionFlamesAreNeverSmallerThanOnePointThree) {
  // The expected sizes fit 0.3 times the power with a floor of 1.3: power 4.3 would give 1.29 and
  // is raised, while power 5 gives 1.5 and is kept.
  for (const auto& [power, flame] :
       {std::pair{4.0f, 1.3f}, std::pair{4.3f, 1.3f}, std::pair{5.0f, 1.5f}}) {
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateExplode({0, 0, 0}, power));
    const auto explosions = TasksSince<efEffect::CExplode>(mark);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(explosions[0]->flameSize, flame) << power;
    EXPECT_EQ(explosions[0]->ball, 1);
    EXPECT_DOUBLE_EQ(explosions[0]->interval, 0.05);
    ClearAllEffects();
  }
}

TEST_F(Fire, SmokeParticlesRiseAndDriftAsTheirRecipesSay) {
  const D3DXVECTOR3 wind(1, 0, 0);
  CBillboard* smoke = SpawnSmokeParticle({0, 0, 0}, 2, 0x80FFFFFF, &wind, false, 5, 2, 0.5, 0.1);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->layer, 2);
  EXPECT_EQ(smoke->zTest, 0);
  EXPECT_DOUBLE_EQ(smoke->localTime, 0.1);                   // its clock starts late in its life
  EXPECT_FLOAT_EQ(smoke->positionTrack.data1[1], 2 / 0.5f);  // rises a size over its life
  // The divisor 0.25 is the life of 0.5 s squared, so the lift is at least 5 x 2 / 0.25 = 40.
  EXPECT_GE(smoke->positionTrack.data2[1], 5 * 2 / 0.25f);
  EXPECT_FLOAT_EQ(smoke->sizeTrack.data1[0], 2.4f * smoke->start.halfSize[0]);
  CBillboard* guild = SpawnDefaultSmoke(0x64C8C8C8, {0, 0, 0}, 1, 1.2);
  ASSERT_NE(guild, nullptr);
  EXPECT_EQ(guild->layer, 3);
  EXPECT_EQ(guild->zTest, 1);
  CBillboard* puff = SpawnBreathPuff({0, 0, 0}, 1, 0xC8C85032, 2, 0.4);
  ASSERT_NE(puff, nullptr);
  EXPECT_FLOAT_EQ(puff->start.angle, 0);
  EXPECT_FLOAT_EQ(puff->positionTrack.data1[1], 0);
  // The puff has no rise of its own at the start, so its upward motion comes from this term, at
  // least 1.5 / 0.16 = 9.375.
  EXPECT_GE(puff->positionTrack.data2[1], 1.5f / (0.4f * 0.4f));
  // Hearts may differ from one another, so twenty are checked: each starts no lower than the given
  // point and heads no lower than its own start.
  for (int i = 0; i < 20; ++i) {
    CBillboard* heart = SpawnHeartParticle({0, 1, 0}, 1, 1);
    ASSERT_NE(heart, nullptr);
    EXPECT_GE(heart->start.position[1], 1);
    EXPECT_GE(heart->positionTrack.data1[1], heart->start.position[1]);
  }
  CBillboard* burst = SpawnSmokeBurstParticle({0, 0, 0}, 1, 2, 1);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->layer, 1);
  EXPECT_EQ(burst->color, 0x40FFFFFFu);
  EXPECT_FLOAT_EQ(burst->start.position[1], 0);
  EXPECT_GE(burst->positionTrack.data1[1], 0.9f);
  // A size that is not finite yields null instead of a quad, so callers have to check the result
  // before using it.
  EXPECT_EQ(SpawnSmokeParticle({0, 0, 0}, NAN, 0, nullptr, true, 2, 3, 1, 0), nullptr);
  EXPECT_EQ(SpawnHeartParticle({0, 0, 0}, INFINITY, 1), nullptr);
}

}  // namespace
