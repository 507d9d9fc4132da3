// The popups: digits laid out right to left along the screen's right direction and sized by the
// camera distance, the atlas row of each type, the word pictures, a view straight down, and the
// amounts and types that show nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "efEffect/popup.h"
#include "scene/effects/effect_capture.h"
#include "tests/efEffect/skill_effect_fixture.h"
#include "tests/scene/effect_log_lines.h"

namespace {

using skill_effect_test::SkillEffects;
using Popups = SkillEffects;

// The digit a billboard shows and its atlas row, read back from its UV rectangle.
int DigitOf(const CBillboard* b) { return int(std::lround(b->start.uvRect[0] * 240 / 24)); }
int RowOf(const CBillboard* b) { return int(std::lround(b->start.uvRect[1] * 96 / 32)); }

TEST_F(Popups, DamageDigitsReadRightToLeftAcrossTheScreen) {
  PlaceCamera({0, 0, -40}, {0, 0, 0});  // right is +x
  ASSERT_TRUE(CreateDamagePopup({0, 0, 0}, -1234, false));
  UpdateEffects(0);
  const auto digits = Held(6);
  ASSERT_EQ(digits.size(), 4u);
  const float offsets[] = {0.9f, 0.3f, -0.3f, -0.9f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(digits[i]->start.position[0], offsets[i], 1e-5);
    EXPECT_EQ(DigitOf(digits[i]), 4 - int(i));
    EXPECT_EQ(RowOf(digits[i]), 1);
    EXPECT_FLOAT_EQ(digits[i]->start.halfSize[0], 0.4f);
    EXPECT_FLOAT_EQ(digits[i]->start.halfSize[1], 0.5332f);
    EXPECT_DOUBLE_EQ(digits[i]->duration, 0.7);
  }
  EXPECT_EQ(EffectTableCount() - FreeEffectIndexCount(), 1);  // the popup left; its manager stays
}

TEST_F(Popups, SizeSpacingAndRiseFollowTheCameraDistance) {
  struct Case {
    float distance;
    float halfWidth, halfHeight, spacing, rise;
  };
  for (const Case& c : {Case{80, 0.4f, 0.5332f, 0.6f, 1.5f}, Case{160, 0.8f, 1.2f, 1.2f, 3.0f}}) {
    PlaceCamera({0, 0, -c.distance}, {0, 0, 0});
    ASSERT_TRUE(CreateDamagePopup({0, 0, 0}, 12, true));
    UpdateEffects(0);
    const auto digits = Held(6);
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_FLOAT_EQ(digits[0]->start.halfSize[0], c.halfWidth);
    EXPECT_FLOAT_EQ(digits[0]->start.halfSize[1], c.halfHeight);
    EXPECT_NEAR(digits[0]->start.position[0] - digits[1]->start.position[0], c.spacing, 1e-5);
    EXPECT_FLOAT_EQ(digits[0]->positionTrack.data1[1], c.rise);
    EXPECT_EQ(RowOf(digits[0]), 2);  // a party unit's damage
    ClearAllEffects();
  }
}

TEST_F(Popups, ZeroShowsOneDigitAndHealsUseTheFirstRow) {
  ASSERT_TRUE(CreateHealPopup({0, 0, 0}, 0));
  UpdateEffects(0);
  const auto digits = Held(6);
  ASSERT_EQ(digits.size(), 1u);
  EXPECT_EQ(DigitOf(digits[0]), 0);
  EXPECT_EQ(RowOf(digits[0]), 0);
}

TEST_F(Popups, LevelUpShowsTheWordAndALateHalo) {
  ASSERT_TRUE(CreatePopup({0, 0, 0}));
  UpdateEffects(0);
  const auto made = Held(6);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_DOUBLE_EQ(made[0]->duration, 1.2);
  EXPECT_FLOAT_EQ(made[0]->start.halfSize[0], 1.25f);
  EXPECT_DOUBLE_EQ(made[1]->duration, 0.5);
  EXPECT_NEAR(made[1]->localTime, -0.36, 1e-12);
  EXPECT_EQ(made[1]->start.color, 0x28FFFFFFu);
}

TEST_F(Popups, ViewStraightDownTakesTheCapturedRightVector) {
  PlaceCamera({0, 40, 0}, {0, 0, 0});
  g_effectView.right = D3DXVECTOR3(0, 0, 1);
  const D3DXVECTOR3 right = efEffect::PopupRightDirection();
  EXPECT_TRUE(std::isfinite(right.x) && std::isfinite(right.z));
  EXPECT_FLOAT_EQ(right.z, 1);
  ASSERT_TRUE(CreateDamagePopup({0, 0, 0}, 55, false));
  UpdateEffects(0);
  for (CBillboard* digit : Held(6)) EXPECT_TRUE(std::isfinite(digit->start.position[2]));
}

TEST_F(Popups, BrokenAmountsAndUnknownTypesShowNothingAndUnknownTypesAreLoggedOnce) {
  effect_test::LogLines log;
  EXPECT_FALSE(CreateDamagePopup({0, 0, 0}, NAN, false));
  EXPECT_FALSE(CreateHealPopup({0, 0, 0}, INFINITY));
  EXPECT_FALSE(CreatePopupOfType({0, 0, 0}, 5, 9));
  EXPECT_FALSE(CreatePopupOfType({0, 0, 0}, 5, 9));
  EXPECT_FALSE(CreatePopupOfType({0, 0, 0}, 5, -1));
  UpdateEffects(0);
  EXPECT_EQ(AllHeld(), 0u);
  EXPECT_EQ(log.Count("popup type out of range"), 2);
  ASSERT_TRUE(CreateDamagePopup({0, 0, 0}, 1e12, false));  // beyond ten digits: the largest
  UpdateEffects(0);
  EXPECT_EQ(HeldCount(6), 10u);
}

}  // namespace
