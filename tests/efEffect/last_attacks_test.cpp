// The laser and the last attacks by what each step of their timelines spawns: the laser's muzzle
// until 90 % of its life, the gathering sparks per tick, the core glows, the shake and the first
// light pillars in one step, the implosion rings once per step, the blast's streaks, the closing
// flash, the curse's double speed, and bad numbers making nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "efEffect/last_attacks.h"
#include "efEffect/screen_fade.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using LastAttacks = SkillEffects;

// Runs the task's first step, moves its clock to `from` and steps it by `step`.
void StepFrom(CEffect& task, double from, double step) {
  UpdateEffects(0);
  task.localTime = from;
  UpdateEffects(step);
}

size_t CountWhere(const std::vector<CBillboard*>& quads, bool (*test)(const CBillboard&)) {
  size_t n = 0;
  for (const CBillboard* q : quads) n += test(*q) ? 1 : 0;
  return n;
}

TEST_F(LastAttacks, TheLaserMuzzleStopsAtNinetyPercentOfItsLife) {
  struct Case {
    double from, step;
    size_t rings;
  };
  const Case cases[] = {
      {0.0, 1.0, 20},   // a tick every 0.05 s
      {1.52, 0.45, 6},  // 1.57 .. 1.77 before 1.8; the ticks after it are dropped
      {1.85, 0.1, 0},   // the step starts beyond 90 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    auto* laser = new efEffect::CLaser({0, 1, 0}, 0, 200, 2, 2.0);
    ASSERT_EQ(HeldCount(3), 1u) << "the beam";
    const CBillboard* beam = Held(3)[0];
    EXPECT_FLOAT_EQ(beam->start.halfSize[1], 200);
    EXPECT_FLOAT_EQ(beam->start.uvRect[3], 0.25f * 200 / 2);
    StepFrom(*laser, c.from, c.step);
    EXPECT_EQ(HeldCount(3) - 1, c.rings);
    ClearAllEffects();
  }
  EXPECT_FALSE(CreateLaser({0, 0, 0}, NAN, 0));
  EXPECT_FALSE(CreateLaser({0, 0, 0}, 1, INFINITY));
  EXPECT_TRUE(CreateLaser({0, 0, 0}, 1, 0));
}

TEST_F(LastAttacks, TheMuzzleBandIsClearAtItsTopRowAndFadesOnlyItsOtherRow) {
  new efEffect::CLaser({0, 1, 0}, 0, 200, 2, 2.0);
  UpdateEffects(0);
  const uint32_t mark = Mark();
  UpdateEffects(0.05);  // the first muzzle
  const CEffectModel* band = TasksSince<CEffectModel>(mark).at(0);
  UpdateEffects(0.12);  // between its fade-in (0.2) and fade-out (0.6) of 0.3 s
  EXPECT_EQ(band->firstRowColor >> 24, 0u);
  EXPECT_EQ(band->lastRowColor >> 24, 0x64u);
  UpdateEffects(0.1);  // past its fade-out
  EXPECT_EQ(band->firstRowColor >> 24, 0u);
  EXPECT_LT(band->lastRowColor >> 24, 0x64u);
  EXPECT_GT(band->lastRowColor >> 24, 0u);
}

TEST_F(LastAttacks, TheGatheringSpawnsOneSparkPerTickAndTwoGlowsAtHalfASecond) {
  auto* bomb = new efEffect::CLastBomb({0, 0, 0}, 1);
  StepFrom(*bomb, 0.0, 0.31);  // ticks at 0.03 .. 0.30
  EXPECT_EQ(HeldCount(3), 10u);
  for (const CBillboard* spark : Held(3)) EXPECT_EQ(spark->zTest, 0);
  bomb->localTime = 0.49;
  UpdateEffects(0.02);  // crosses 0.5 and no spark tick
  const auto quads = Held(3);
  EXPECT_EQ(CountWhere(quads, [](const CBillboard& q) { return q.duration == 4.2; }), 2u);
  EXPECT_EQ(bomb->stage, 0);
}

TEST_F(LastAttacks, TheShakeAndTheFirstTwoPillarsComeInTheSameStep) {
  auto* bomb = new efEffect::CLastBomb({0, 0, 0}, 1);
  StepFrom(*bomb, 0.95, 0.3);  // crosses 1.0 and the pillar tick 1.2
  EXPECT_EQ(bomb->stage, 1);
  const auto quads = Held(3);
  EXPECT_EQ(CountWhere(quads, [](const CBillboard& q) { return q.start.pivot[1] == -1; }), 2u);
  // The even one turns back, the odd one forward.
  std::vector<float> turns;
  for (const CBillboard* q : quads)
    if (q->start.pivot[1] == -1) turns.push_back(q->angleTrack.data1[0]);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_FLOAT_EQ(turns[0], -std::numbers::pi_v<float>);
  EXPECT_FLOAT_EQ(turns[1], std::numbers::pi_v<float>);
}

TEST_F(LastAttacks, OneImplosionRingForAStepCrossingTwoOfItsMoments) {
  auto* bomb = new efEffect::CLastBomb({0, 0, 0}, 1);
  const uint32_t mark = Mark();
  StepFrom(*bomb, 3.75, 0.2);  // crosses 3.8 and 3.9
  EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), 1u);
  UpdateEffects(0.1);  // crosses 4.0
  EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), 2u);
  EXPECT_EQ(HeldCount(3), 0u) << "no spark after the gathering";
}

TEST_F(LastAttacks, TheBlastStreaksAre240WideAtPowerTen) {
  const effect_handle_t handle = CreateLastBomb({0, 0, 0}, 10);
  ASSERT_NE(handle.serial, 0u);
  auto* bomb = dynamic_cast<efEffect::CLastBomb*>(FindEffect(handle));
  ASSERT_NE(bomb, nullptr);
  EXPECT_FLOAT_EQ(bomb->s, 1);
  StepFrom(*bomb, 4.4, 0.2);
  const auto quads = Held(3);
  EXPECT_EQ(CountWhere(quads, [](const CBillboard& q) { return q.start.halfSize[0] == 120; }), 2u);
  EXPECT_EQ(CountWhere(quads, [](const CBillboard& q) { return q.start.halfSize[0] == 30; }), 1u);
}

TEST_F(LastAttacks, TheCurseRunsAtTwiceTheSpeedAndEndsInBlack) {
  struct Case {
    bool curse;
    double real_end;  // seconds of real time to the end
    uint32_t flash;
    int32_t blend;
  };
  const Case cases[] = {{false, 6.5, 0xFFFFFFFF, efEffect::kFadeAdditive},
                        {true, 3.25, 0xFF000000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curse);
    const uint32_t mark = Mark();
    const effect_handle_t handle =
        c.curse ? CreateLastCurse({0, 0, 0}, 10) : CreateLastBomb({0, 0, 0}, 10);
    UpdateEffects(0);
    int frames = 0;
    while (FindEffect(handle) != nullptr && frames < 1000) {
      UpdateEffects(1.0 / 60);
      ++frames;
    }
    EXPECT_NEAR(frames / 60.0, c.real_end, 1.5 / 60);
    const auto fades = TasksSince<efEffect::CScreenFade>(mark);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]->colour, c.flash);
    EXPECT_EQ(fades[0]->blendMode, c.blend);
    ClearAllEffects();
  }
  for (const float broken : {NAN, INFINITY}) {
    EXPECT_EQ(CreateLastBomb({0, 0, 0}, broken).serial, 0u);
    EXPECT_EQ(CreateLastCurse({broken, 0, 0}, 10).serial, 0u);
  }
}

}  // namespace
