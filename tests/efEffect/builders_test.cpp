// The billboard and ring-model builders: every track they set, the delay, the failed manager, and
// the grow quad and ring models of the spawners built on them.
#include <gtest/gtest.h>

#include <cmath>

#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/ring_model_builder.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Builders = SkillEffects;

// Each builder call under test sets one track of a quad on layer 3 with a life of 2 s. Tracks
// given an end value (grow_to, move_to, turn_to, pivot_to) are half done after 1 s, while those
// given a rate (ballistic, drift, spin) have run for one full second.
TEST_F(Builders, EachBillboardTrackRunsOverTheLifeOrTheSeconds) {
  const D3DXVECTOR3 origin(1, 2, 3);
  auto quad = [&] {
    // The lambda returns a fresh builder by value, so the tracks chained onto one quad do not
    // reach the next.
    BillboardBuilder b(3, 2.0);
    b.at(origin).size(1, 2).colour(0x80FF0000).depth_test(false);
    return b;
  };
  CBillboard* grown = quad().grow_to(3, 4, t_lerp).move_to({3, 2, 3}, t_lerp).spawn();
  CBillboard* thrown = quad().ballistic({1, 0, 0}, {0, -2, 0}, t_lerp).spin(2, t_lerp).spawn();
  CBillboard* drifting =
      quad().drift({0, 4, 0}, t_lerp).turn_to(1, t_lerp).pivot_to(0, 1, t_lerp).spawn();
  // Recolouring alone would bring the alpha to about 0.75 by half life, so the unchanged 0x80
  // expected below shows that the fade has the last word.
  CBillboard* faded = quad().fade(0.5f, 0.5f).recolour_to(0, 1, 0, 1, t_lerp).spawn();
  CBillboard* pulsing = quad().alpha_to(0, t_lerp).delay(0.5).spawn();
  ASSERT_NE(pulsing, nullptr);
  EXPECT_EQ(grown->zTest, 0);
  RunFor(1.0);  // half the life; the delayed one has only just begun
  EXPECT_FLOAT_EQ(grown->halfSize[0], 2);
  EXPECT_FLOAT_EQ(grown->halfSize[1], 3);
  EXPECT_FLOAT_EQ(grown->position[0], 2);
  EXPECT_FLOAT_EQ(thrown->position[0], 2);  // 1 + 1 x 1
  EXPECT_FLOAT_EQ(thrown->position[1], 1);  // 2 - 2 x 1 / 2
  EXPECT_FLOAT_EQ(thrown->angle, 2);
  EXPECT_FLOAT_EQ(drifting->position[1], 6);
  EXPECT_FLOAT_EQ(drifting->angle, 0.5f);
  EXPECT_FLOAT_EQ(drifting->pivot[1], 0.5f);
  EXPECT_EQ(faded->color >> 24, 0x80u);  // the envelope, run after the colour, holds the alpha
  EXPECT_EQ((faded->color >> 8) & 0xFF, 0x7Fu);
  EXPECT_NEAR(pulsing->localTime, 0.5, 1e-12);  // what the step left over after the delay
  // The delayed quad is 0.5 s into its 2 s, a quarter of the way to 0: 0x80 - 0x20 = 0x60.
  EXPECT_EQ(pulsing->color >> 24, 0x60u);
  UpdateEffects(0.5);
  // At 1.5 s the quad is halfway through the fade, which fills the second half of its life, so
  // half of its starting alpha of about 0.5 is left.
  EXPECT_NEAR(double(faded->color >> 24), 0.5 * 255 * 0.5, 1.0);
  EXPECT_EQ(pulsing->color >> 24, 0x40u);  // half its life toward 0
}

TEST_F(Builders, GrowBillboardIsQuarterRootSizedAtHalfItsLifeAndHalfFadedAtFivePointEightFive) {
  CBillboard* glow = SpawnGrowBillboard({0, 0, 0}, "ball_03", 2, 0xC8FFFFFF, 3, 1.0);
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->layer, 3);
  RunFor(0.5);
  // With a life of 1 s the age equals the fraction of life: 2 x 0.5^0.25 is about 1.68.
  EXPECT_NEAR(glow->halfSize[0], 2 * std::pow(0.5, 0.25), 1e-5);
  EXPECT_EQ(glow->color >> 24, 0xC8u);
  UpdateEffects(0.35);
  EXPECT_NEAR(double(glow->color >> 24), 0xC8 / 2.0, 1.0);
}

TEST_F(Builders, QuadNoManagerTakesIsNeverMade) {
  EXPECT_FALSE(SpawnFloorCircle({0, 0, 0}, 1, 2, 0xFFFFFFFF, kNeverDrawnLayer, 1.0));
  EXPECT_EQ(BillboardBuilder(kNeverDrawnLayer, 1).spawn(), nullptr);
  // A null result is not enough: nothing may be left held in the other layers either. The same
  // call on layer 2 then succeeds, so the layer alone made the difference.
  EXPECT_EQ(AllHeld(), 0u);
  EXPECT_TRUE(SpawnFloorCircle({0, 0, 0}, 1, 2, 0xFFFFFFFF, 2, 1.0));
  EXPECT_EQ(HeldCount(2), 1u);
}

TEST_F(Builders, RingModelsFacingTheCameraSkipTheDepthTestAndFlatOnesKeepIt) {
  CEffectModel* facing = SpawnRingModelFacing({0, 0, 0}, 4, 0xFFFF0000, 0x00FF0000, 2, 1.0);
  CEffectModel* flat = SpawnRingModelFlat({0, 0, 0}, 4, 0xFFFF0000, 0x00FF0000, 2, 1.0);
  ASSERT_NE(facing, nullptr);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(facing->model.columns, 32u);
  EXPECT_EQ(facing->model.rows, 1u);
  EXPECT_EQ(facing->zTest, 0);
  EXPECT_EQ(facing->faceCamera, 1);
  EXPECT_EQ(flat->zTest, 1);
  EXPECT_EQ(flat->faceCamera, 0);
  EXPECT_FLOAT_EQ(flat->uvRect[2], 8);
  EXPECT_FLOAT_EQ(flat->uvRect[3], 2);
  RunFor(0.5);
  // The ring grows with the square root of its age: 4 x sqrt(0.5) is about 2.83.
  EXPECT_NEAR(flat->scale[0], 4 * std::sqrt(0.5), 1e-5);
  UpdateEffects(0.35);
  EXPECT_NEAR(double(flat->firstRowColor >> 24), 255 / 2.0, 1.0);
}

TEST_F(Builders, BandModelFollowsTheRowsAndTheAlphaFadeAcrossThem) {
  CEffectModel* band = RingModelBuilder(3, 1.0)
                           .band(16, 4, 0, 3.14159265f)
                           .row_colours(0xFFFFFFFF, 0xFFFFFFFF)
                           .fade_alpha_rows(0, 255, t_lerp)
                           .cull_back_faces()
                           .spawn();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->model.rows, 4u);
  EXPECT_EQ(band->model.columns, 16u);
  EXPECT_EQ(band->cullBackFaces, 1);
  // These settings are read straight after the spawn, with no update run.
  EXPECT_EQ(band->alphaCurve, t_lerp);
}

}  // namespace
