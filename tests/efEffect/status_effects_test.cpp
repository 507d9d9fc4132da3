// The units' condition streams, the cure of an ailment, the cure and upper effects with their
// palette, the poison, failed item, downer, rising sparks and thunder ball of codes 73 to 77, and
// the healing by variant: what each makes over short and long steps, when it ends and its sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "efEffect/battle_status_effects.h"
#include "efEffect/cure_bad_status.h"
#include "efEffect/cure_upper.h"
#include "efEffect/healing.h"
#include "efEffect/status_visuals.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/billboard_sprite.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;

// Makes these members reachable from the free helpers below, which call them through the class
// name without an object.
class StatusEffects : public SkillEffects {
 public:
  using SkillEffects::Held;
  using SkillEffects::Mark;
  using SkillEffects::TasksSince;
};

// Being at namespace scope, it can be used by the lambdas of the stream cases without a capture,
// which their plain function pointers would not allow.
const D3DXVECTOR3 kAt{0, 0, 0};

template <typename Kind>
size_t CountOf(const std::vector<CBillboard*>& held) {
  size_t n = 0;
  // The cast also accepts types derived from Kind, so they are counted too.
  for (const CBillboard* b : held) n += dynamic_cast<const Kind*>(b) != nullptr;
  return n;
}
// Whether a sound of that name, asked for since `mark`, waits for its delay.
bool Waiting(uint32_t mark, const char* name) {
  for (const CSoundEffect* sound : StatusEffects::TasksSince<CSoundEffect>(mark))
    if (sound->name == name) return true;
  return false;
}
// Streaks flying along their axis: world quads turned toward the camera about it.
std::vector<CBillboard*> Streaks(const std::vector<CBillboard*>& held) {
  std::vector<CBillboard*> streaks;
  for (CBillboard* b : held) {
    const auto* quad = dynamic_cast<const CPrimitive*>(b);
    if (quad != nullptr && quad->faceCamera != 0 && quad->alignToAxis != 0) streaks.push_back(b);
  }
  return streaks;
}
// Screen-facing quads drawn over everything, or hidden behind geometry.
size_t FlatQuads(const std::vector<CBillboard*>& held, uint8_t zTest) {
  // Anything that is not a CPrimitive counts as screen-facing. A zTest of 0 selects those drawn
  // over everything, 1 those hidden behind geometry.
  size_t n = 0;
  for (const CBillboard* b : held)
    n += dynamic_cast<const CPrimitive*>(b) == nullptr && b->zTest == zTest;
  return n;
}

TEST_F(StatusEffects, StreamsEmitByTheirConditionsClock) {
  struct Case {
    const char* what;
    void (*spawn)(double clock, double step);
    int32_t layer;
    double clock, step;
    size_t made;
  };
  // The clock reads the end of the step: 0.41 with a step of 0.02 covers 0.39 to 0.41 s and meets
  // one mark. A step of zero covers no time, so it emits nothing even with the clock at 0.06.
  const Case cases[] = {
      {"no step, no bubble", [](double c, double s) { SpawnPoisonBubbles(kAt, 1, c, s); }, 3, 0.06,
       0, 0},
      {"two bubble marks crossed", [](double c, double s) { SpawnPoisonBubbles(kAt, 1, c, s); }, 3,
       0.13, 0.13, 2},
      {"a confusion mark", [](double c, double s) { SpawnConfusionMarks(kAt, 1, c, s); }, 1, 0.41,
       0.02, 1},
      {"three smoke puffs a cloud", [](double c, double s) { SpawnStatusSmoke(1, c, s, kAt); }, 1,
       0.21, 0.02, 3},
      {"two streaks", [](double c, double s) { SpawnStatDownStreaks(kAt, 1, 0xF0C85032, c, s); }, 1,
       0.31, 0.31, 2},
  };
  for (const Case& c : cases) {
    ClearAllEffects();
    const size_t before = AllHeld();
    c.spawn(c.clock, c.step);
    EXPECT_EQ(AllHeld() - before, c.made) << c.what;
    if (c.made > 0) {
      EXPECT_EQ(HeldCount(c.layer), c.made) << c.what;
    }
  }
}

TEST_F(StatusEffects, ParalysisSparksAreAMirroredPairLivingTheStep) {
  SpawnParalysisSparks(kAt, 3, 1.0 / 60);
  const auto sparks = Held(1);
  ASSERT_EQ(sparks.size(), 2u);
  EXPECT_FLOAT_EQ(sparks[0]->start.halfSize[0], 1.0f);
  // The negative half width is what mirrors the second spark; both have the same size.
  EXPECT_FLOAT_EQ(sparks[1]->start.halfSize[0], -1.0f);
  for (const CBillboard* spark : sparks) EXPECT_DOUBLE_EQ(spark->duration, 1.0 / 60);
}

TEST_F(StatusEffects, TheCureOfAnAilmentMakesSeventeenPairsAndEndsAtSevenSeventeenths) {
  const effect_handle_t cure = EffectHandleOf(*StartCureBadStatus(kAt, 1, 0xA032C832));
  EXPECT_TRUE(Played("ef109"));
  UpdateEffects(0);
  UpdateEffects(1.0 / 60);
  EXPECT_EQ(CountOf<CBBAfter>(Held(3)), 0u) << "the first pair comes at 1/42.5 s";
  // Starts at 1 for the timed step already taken. Twenty-four steps reach 0.4 s, short of 7/17 s
  // (about 0.412), and the twenty-fifth reaches 0.417 s and ends the cure.
  int frames = 1;
  for (; frames < 60 && Alive(cure); ++frames) UpdateEffects(1.0 / 60);
  EXPECT_EQ(frames, 25) << "ends at 7/17 s at 60 Hz";

  ClearAllEffects();
  StartCureBadStatus(kAt, 1, 0xA032C832);
  // The same time as those 25 frames, now in one step, which has to make up every pair it passes
  // over: 17 * 2 = 34.
  RunFor(25.0 / 60);
  EXPECT_EQ(CountOf<CBBAfter>(Held(3)), 34u) << "17 pairs in all, the last as it ends";
}

TEST_F(StatusEffects, ACureEndsAtFourTenthsWithItsStarsAndAFinishAddsARing) {
  struct Case {
    bool finish;
    size_t overlays;  // stars and rings drawn over everything
    const char* sound;
  };
  for (const Case c : {Case{false, 1, "ef228"}, Case{true, 3, "ef014"}}) {
    // Billboards and sounds of the first case would otherwise be counted in the second.
    ClearAllEffects();
    ForgetSounds();
    const uint32_t mark = Mark();
    const effect_handle_t cure = EffectHandleOf(*StartCure(kAt, 1, 0xC8C85032, c.finish));
    EXPECT_TRUE(Played("ef70z"));
    UpdateEffects(0);
    UpdateEffects(0.2);
    EXPECT_EQ(HeldCount(3), 6u) << "a long first step makes several wind rings";
    // The two steps add up to 0.4 s, the cure's whole life.
    UpdateEffects(0.2);
    EXPECT_FALSE(Alive(cure));
    EXPECT_EQ(FlatQuads(Held(3), 1), 32u) << "balls";
    EXPECT_EQ(FlatQuads(Held(3), 0), c.overlays);
    // The sound is still a task counting down its delay, so it is looked for among the tasks and
    // not among the sounds played.
    EXPECT_TRUE(Waiting(mark, c.sound)) << "0.1 s later";
  }
}

TEST_F(StatusEffects, UpperMakesSixtyStreaksInOneLongStepAndCyclesThePaletteForInvincibility) {
  // The place in the palette is kept between effects; without the reset the first streak need not
  // take the first colour.
  ResetPaletteCycles();
  const uint32_t mark = Mark();
  // Red, green and blue are all zero here, and the streaks take their colours from the palette
  // instead.
  const effect_handle_t upper = EffectHandleOf(*StartUpper(kAt, 1, 0xC8000000));
  for (const char* sound : {"ef064", "ef109", "ef802"}) EXPECT_TRUE(Played(sound));
  RunFor(0.5);
  EXPECT_FALSE(Alive(upper));
  const auto streaks = Streaks(Held(3));
  ASSERT_EQ(streaks.size(), 60u);
  // Seven different colours; the eighth entry repeats the first to show the cycle starting over.
  const uint32_t palette[] = {0xC8C83232, 0xC8C86432, 0xC8969632, 0xC832C832,
                              0xC85FBEFF, 0xC83232C8, 0xC8643296, 0xC8C83232};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(streaks[i]->start.color, palette[i]) << i;
  const auto bands = TasksSince<CEffectModel>(mark);
  ASSERT_EQ(bands.size(), 10u);
  // The alpha 0xC8 is 200, and 200 * 0.8 = 160 is 0xA0.
  EXPECT_EQ(bands[1]->start.lastRowColor, 0xA0C86432u) << "the second palette colour at 0.8 alpha";
}

TEST_F(StatusEffects, APoisonTurnsFromSmokeToBubblesAtSixTenths) {
  const effect_handle_t poison = EffectHandleOf(*StartBatPoison(kAt, 1));
  EXPECT_TRUE(Played("ef072"));
  EXPECT_TRUE(Played("ef807z"));
  UpdateEffects(0);
  for (int i = 0; i < 59; ++i) UpdateEffects(0.01);
  EXPECT_EQ(CountOf<CBBSprite>(Held(3)), 0u);
  // The clock goes from 0.59 to 0.62 s, passing 0.6 with room for the rounding of the summed
  // steps, yet only one bubble may appear.
  for (int i = 0; i < 3; ++i) UpdateEffects(0.01);
  EXPECT_EQ(CountOf<CBBSprite>(Held(3)), 1u) << "the emission at 0.6 s is a bubble";
  // One step from 0.62 to 1.22 s, past the end.
  UpdateEffects(0.6);
  EXPECT_FALSE(Alive(poison)) << "ends at 1.2 s";
}

TEST_F(StatusEffects, AFailedItemSmokesAllAlong) {
  ASSERT_NE(StartBatFailItem(kAt, 1), nullptr);
  EXPECT_TRUE(Played("ef103"));
  RunFor(1.2);
  // The run goes well past 0.6 s, where the poison changes to bubbles; here no sprite may appear.
  EXPECT_EQ(CountOf<CBBSprite>(Held(3)), 0u);
  EXPECT_EQ(HeldCount(1), 90u) << "30 clouds of three puffs";
}

TEST_F(StatusEffects, ADownerNeverMakesMoreThanSixtyStreaks) {
  const effect_handle_t downer = EffectHandleOf(*StartDowner(kAt, 2, 0xC8C85032));
  EXPECT_TRUE(Played("ef098"));
  // One step of three seconds tests the cap: however much time is made up at once, the count stops
  // at sixty and the effect still ends.
  RunFor(3.0);
  EXPECT_EQ(Streaks(Held(1)).size(), 60u);
  EXPECT_FALSE(Alive(downer));
}

TEST_F(StatusEffects, RisingSparksOfNoPowerStillMakeSixtyWispsAndSound) {
  EXPECT_TRUE(CreateRisingSparks(kAt, 0));
  EXPECT_EQ(HeldCount(3), 60u);
  // Zero power is accepted and gives wisps of no size, unlike the NaN refused at the end of this
  // test.
  EXPECT_FLOAT_EQ(Held(3).back()->start.halfSize[0], 0.0f);
  EXPECT_TRUE(Played("ef073"));
  EXPECT_TRUE(Played("ef810"));
  EXPECT_TRUE(CreateThunderBall(kAt, 1));
  EXPECT_TRUE(Played("ef153"));
  EXPECT_FALSE(CreateBatPoison(kAt, NAN));
}

// The crosses of a healing: screen quads hidden behind geometry on layer 3.
size_t Crosses() { return FlatQuads(StatusEffects::Held(3), 1); }

TEST_F(StatusEffects, APlainHealingSpiralsAHundredAndFortyCrossesThenBurstsAndEnds) {
  const effect_handle_t healing = EffectHandleOf(*StartHealingVariant(kAt, 3, 6, 0));
  EXPECT_TRUE(Played("ef071"));
  UpdateEffects(0);
  // Nine steps of 7/150 s reach 0.42 s; the tenth reaches 7/15 s. At 140 crosses for the whole
  // spiral, that is 14 a step.
  for (int i = 0; i < 9; ++i) UpdateEffects(7.0 / 150);
  EXPECT_TRUE(Alive(healing));
  UpdateEffects(7.0 / 150);
  EXPECT_FALSE(Alive(healing)) << "ends at 7/15 s";
  EXPECT_EQ(Crosses(), 172u) << "140 in the spiral and 32 in the burst";
  EXPECT_FALSE(Played("ef108")) << "no chime without an afterglow";
  EXPECT_FALSE(Played("ef112"));
}

TEST_F(StatusEffects, TheStrongestHealingFlashesAndGlowsSixTicks) {
  EXPECT_FLOAT_EQ(efEffect::HealingVariant(6).flashFactor * 3, 10.8f);
  const effect_handle_t healing = EffectHandleOf(*StartHealingVariant(kAt, 3, 6, 6));
  UpdateEffects(0);
  int frames = 0;
  bool flashed = false;
  while (Alive(healing) && frames < 200) {
    UpdateEffects(1.0 / 100);
    ++frames;
    // Frame 47, at 0.47 s, is the first past 7/15 s (about 0.467). The sound is sampled on that
    // very frame, so one that came later would fail.
    if (frames == 47) flashed = Played("ef112");
  }
  EXPECT_TRUE(flashed) << "with the burst";
  // Six ticks of 0.05 s are 30 steps of 0.01 s. Frame 47 is already the first of them, which
  // leaves 29.
  EXPECT_EQ(frames, 47 + 29) << "six ticks of 0.05 s, the burst's step counting as the first";
  // Each tick leaves four quads, so the total is 2 + 24 = 26.
  EXPECT_EQ(FlatQuads(Held(3), 0), 2u + 6 * 4) << "the flash and six ticks of two sparkles";
}

TEST_F(StatusEffects, AHealingOfNoIntensityEndsWithoutABurst) {
  efEffect::CHealing* healing = StartHealingVariant(kAt, 3, 6, 3);
  ASSERT_NE(healing, nullptr);
  // The handle is taken while the object exists, because the pointer must not be used once the
  // healing has ended.
  const effect_handle_t handle = EffectHandleOf(*healing);
  UpdateEffects(0);
  UpdateEffects(0.1);
  const size_t crosses = Crosses();
  healing->SetAlpha(0);
  // This step runs from 0.1 to 0.6 s, past the usual end at 7/15 s. With the alpha at zero it must
  // add neither spiral crosses nor the 32 of the burst.
  UpdateEffects(0.5);
  EXPECT_FALSE(Alive(handle));
  EXPECT_EQ(Crosses(), crosses);
}

TEST_F(StatusEffects, ALongHealingStepSpawnsEveryTickWithTheSpiralClampedAtItsTop) {
  ASSERT_NE(StartHealingVariant(kAt, 3, 6, 0), nullptr);
  RunFor(1.0);
  // The spiral makes 300 crosses a second (140 in 7/15 s). A single step of one second makes all
  // 300 instead of stopping at 140, then the burst adds its 32.
  EXPECT_EQ(Crosses(), 300u + 32);
  // Index 299 is the last spiral cross, as the burst comes after the spiral. It lies past the
  // spiral's normal end, so its height is held at 6, the third argument, rather than running on
  // upward.
  const CBillboard* last = Held(3)[299];
  EXPECT_NEAR(last->start.position[1], 6.0f, 1e-4) << "at the top of the spiral";
  EXPECT_NEAR(last->start.position[0], 0.0f, 1e-4);
}

}  // namespace
