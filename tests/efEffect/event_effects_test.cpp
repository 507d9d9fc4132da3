// The game-event effects by what they spawn: sparkles and notes per the emitters' rates, the ring
// trail's three streams, thrown and popped item icons with the one pop-up marker, par sparks of each
// kind, and the splash, success and failure sets; bad numbers spawn nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "efEffect/event_effects.h"
#include "efEffect/smoke.h"
#include "media/device/d3d_texture.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using EventEffects = SkillEffects;

constexpr float kPi = std::numbers::pi_v<float>;

// The count comes from the clock at both ends of the step, at four sparkles and two notes a
// second, so a burst depends on the marks passed and not on the number of calls.
TEST_F(EventEffects, EmittersFollowTheirRateWhateverTheStep) {
  struct Case {
    double time, step;
    int32_t sparkles, notes;
  };
  const Case cases[] = {
      {1.0, 0.3, 2, 1},           // trunc(4.0) - trunc(2.8); trunc(2.0) - trunc(1.4)
      {1.0, 0.0, 0, 0},           // no step, nothing
      {0.25, 0.25, 1, 0},         // the first quarter second
      {NAN, 0.1, 0, 0},           // a clock that is not a number
      {1e300, 1e300, 1000, 1000}  // far beyond any frame: a bounded burst
  };
  // The checks count the quads still held, so each row has to be cleared before the next. Sparkles
  // are counted under index 3 and notes under index 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(CreateSparkleBurst({0, 0, 0}, 1, 0xFF4BC814, c.time, c.step), c.sparkles);
    EXPECT_EQ(HeldCount(3), size_t(c.sparkles));
    EXPECT_EQ(EmitMusicNotes({0, 0, 0}, 1, c.time, c.step), c.notes);
    EXPECT_EQ(HeldCount(1), size_t(c.notes));
    ClearAllEffects();
  }
  // From 0.75 to 1.0 the sparkle count goes from 3 to 4, so exactly one quad exists for the checks
  // below.
  CreateSparkleBurst({0, 0, 0}, 2, 0x80FFFFFF, 1.0, 0.25);
  const CBillboard* sparkle = Held(3).at(0);
  EXPECT_EQ(sparkle->start.color, 0x00FFFFFFu) << "it starts unseen";
  // The bound works out to 128 / 255, about 0.502: the fade may rise no higher than the alpha of
  // the colour passed in.
  EXPECT_LE(sparkle->alphaTrack.data1[0], 255.0f * 0x80 / 255 / 255);
  EXPECT_LE(std::hypot(sparkle->start.position[0], sparkle->start.position[2]), 2.0f);
}

// The wide ring belongs to multiples of 0.6 s: the step 1.15 to 1.25 passes 1.2 and makes one,
// while 1.0 to 1.1 passes none.
TEST_F(EventEffects, TheRingTrailGrowsItsWideRingOnlyWhenTheClockCrossesSixTenths) {
  struct Case {
    double time;
    size_t wide;
  };
  const Case cases[] = {{0.6, 1}, {0.55, 0}, {1.25, 1}, {1.1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    ASSERT_TRUE(CreateRingTrail({0, 0, 0}, 1, c.time, 0.1));
    size_t wide = 0;
    // A wide ring is recognised by its life of exactly 1.6 s, so changing that duration breaks
    // this count even if the ring still appears.
    for (const CBillboard* b : Held(3)) wide += b->duration == 1.6 ? 1 : 0;
    EXPECT_EQ(wide, c.wide);
    // The expectation repeats the floor arithmetic because a count written by hand could be wrong:
    // in doubles 0.6 / 0.2 falls just below 3, so the step 0.5 to 0.6 has floor 2 at both ends and
    // expects nothing.
    EXPECT_EQ(HeldCount(1), 0u + (std::floor(c.time / 0.2) != std::floor((c.time - 0.1) / 0.2)));
    ClearAllEffects();
  }
  EXPECT_FALSE(CreateRingTrail({0, 0, 0}, NAN, 1, 0.1));
}

TEST_F(EventEffects, ASecondPopUpRemovesTheFirstAndAReleaseWithoutOneDoesNothing) {
  ReleaseItemPop();  // none shown
  EXPECT_EQ(AllHeld(), 0u);
  // The test keeps its own reference to the icon, and the last check of the test gives it back.
  auto* icon = new D3DTexture();
  CBillboard* first = SpawnItemPop({0, 0, 0}, icon, 2, 0.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->texture, icon);
  EXPECT_EQ(first->evaluatorBits & kStayAfterLifetime, kStayAfterLifetime);
  EXPECT_EQ(HeldCount(0), 1u);
  EXPECT_EQ(HeldCount(1), 1u) << "the echo";
  CBillboard* second = SpawnItemPop({1, 0, 0}, icon, 2, 0.5f);
  // Comparing the whole list shows both that the first marker is gone and that the second is the
  // sole quad there.
  EXPECT_EQ(Held(0), std::vector<CBillboard*>{second});
  EXPECT_EQ(g_markerBillboard, second);
  ReleaseItemPop();
  EXPECT_EQ(HeldCount(0), 0u);
  EXPECT_EQ(g_markerBillboard, nullptr);
  // With the marker already null, a repeated release has to pass without touching anything.
  ReleaseItemPop();

  CBillboard* thrown = SpawnItemThrow({0, 0, 0}, icon, {4, 0, 0}, 1, 0.8);
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(thrown->texture, icon);
  EXPECT_FLOAT_EQ(thrown->positionTrack.data1[0], 4);
  EXPECT_EQ(SpawnItemThrow({0, 0, 0}, icon, {NAN, 0, 0}, 1, 0.8), nullptr);
  ClearAllEffects();
  // Effects are cleared first so that their quads let go of the texture; a result of 0 then shows
  // that none of them kept a reference.
  EXPECT_EQ(icon->Release(), 0);
}

// The marker is a plain global pointer to a quad. If clearing left it set, a later release would
// act on a quad that no longer exists, or on a new one placed at the same address.
TEST_F(EventEffects, ClearedEffectsTakeThePopUpMarkerWithThem) {
  auto* icon = new D3DTexture();
  ASSERT_NE(SpawnItemPop({0, 0, 0}, icon, 2, 0.5f), nullptr);
  ClearAllEffects();
  EXPECT_EQ(g_markerBillboard, nullptr);
  CBillboard* later = SpawnItemThrow({0, 0, 0}, icon, {4, 0, 0}, 1, 0.8);
  ReleaseItemPop();
  EXPECT_EQ(Held(0), std::vector<CBillboard*>{later}) << "a later quad is not the marker";
  ClearAllEffects();
  EXPECT_EQ(icon->Release(), 0);
}

TEST_F(EventEffects, AParSparkTurnsByItsKind) {
  struct Case {
    int32_t kind;
    float low, high;
    float u0, v0;
  };
  // The kinds index a two by two grid of texture cells, with the low bit choosing the column and
  // the next bit the row: kind 2 gives u 0, v 0.5. Where low equals high the angle is fixed and
  // must match exactly.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {1, -0.2f * kPi, 0.2f * kPi, 0.5f, 0},
      {2, kPi / 4, kPi / 4, 0, 0.5f},
      {3, 0, 2 * kPi, 0.5f, 0.5f},
      {7, 0, 0, 0, 0},  // no such cell: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Kinds 1 and 3 may take any angle in a range, so several sparks are tried. Nothing is cleared
    // between them because the checks read the returned spark and count no quads.
    for (int i = 0; i < 8; ++i) {
      const CBillboard* spark = SpawnParSpark({0, 0, 0}, 1, 0.5f, 0xFFFFFFFF, c.kind, 0.5, 0);
      ASSERT_NE(spark, nullptr);
      EXPECT_GE(spark->start.angle, c.low);
      EXPECT_LE(spark->start.angle, c.high);
      EXPECT_EQ(spark->start.uvRect[0], c.u0);
      EXPECT_EQ(spark->start.uvRect[1], c.v0);
      EXPECT_EQ(spark->zTest, 0);
    }
  }
}

TEST_F(EventEffects, SplashSucceedAndFailedMakeTheirSetsAndRefuseBadPoints) {
  const uint32_t mark = Mark();
  EXPECT_TRUE(CreateSplash({0, 0, 0}, 1));
  EXPECT_TRUE(Played("ef105"));
  EXPECT_TRUE(CreateSucceed({0, 0, 0}));
  const auto smokes = TasksSince<efEffect::CSmoke>(mark);
  ASSERT_EQ(smokes.size(), 1u);
  // The smoke column stops at 0.6 s on its own clock, so starting at 0.2 leaves it 0.4 s of puffs.
  EXPECT_DOUBLE_EQ(smokes[0]->localTime, 0.2);
  EXPECT_EQ(HeldCount(3), 12u + 6u + 2u * 20u) << "drops, wind rings and two fountains";
  EXPECT_TRUE(CreateFailed({0, 0, 0}));
  // The mark has not moved, so the five columns are the one from the success effect plus four from
  // the failure effect.
  EXPECT_EQ(TasksSince<efEffect::CSmoke>(mark).size(), 5u);
  const D3DXVECTOR3 broken(NAN, 0, 0);
  EXPECT_FALSE(CreateSplash(broken, 1));
  EXPECT_FALSE(CreateSplash({0, 0, 0}, INFINITY));
  EXPECT_FALSE(CreateSucceed(broken));
  EXPECT_FALSE(CreateFailed(broken));
  // Together with the sixty steps below this gives about nine seconds for every quad and task to
  // run out.
  RunFor(3.0);
  for (int i = 0; i < 60; ++i) UpdateEffects(0.1);
  EXPECT_EQ(AllHeld(), 0u) << "everything ends";
}

}  // namespace
