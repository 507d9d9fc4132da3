// The common hit effects by what they make: billboards per code and layer, the ball fountain's
// clamp and gravity, the slash's stretch, blood sprites, and nothing for a broken power.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "efEffect/action_effects.h"
#include "efEffect/hit_parts.h"
#include "scene/effects/billboard_sprite.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using HitEffects = SkillEffects;

using Creator = std::function<bool(const D3DXVECTOR3&, float)>;

// Fixes the third argument at 0.3 so that creators taking an extra float fit the same table as
// those without one.
Creator Turned(bool (*creator)(const D3DXVECTOR3&, float, float)) {
  return [creator](const D3DXVECTOR3& p, float power) { return creator(p, power, 0.3f); };
}

struct CodeCase {
  int code;
  Creator create;
  size_t effectLayer;  // billboards on layer 3
  size_t bloodLayer;   // sprites on layer 1
};

// fountain 16, rings 6 + 2n, hit flash 12, shines 6, slash 4 (+2 side streaks), burst 12.
const CodeCase kCodes[] = {
    {1, CreateActionEffect01, 16 + 10 + 12, 0},
    {2, CreateActionEffect02, 12 + 6, 0},
    {3, CreateActionEffect03, 12 + 6 + 12, 0},
    {5, CreateActionEffect05, 12 + 10 + 12, 0},
    {6, Turned(CreateActionEffect06), 6 + 8, 0},
    {7, Turned(CreateActionEffect07), 6 + 8 + 12, 0},
    {8, Turned(CreateActionEffect08), 4 + 6, 0},
    {9, Turned(CreateActionEffect09), 4 + 6 + 12, 0},
    {10, Turned(CreateActionEffect10), 6 + 4, 0},
    {11, Turned(CreateActionEffect11), 6 + 8 + 12, 0},
    {14, CreateBloodSplash, 0, 12},
    {15, CreateBloodSplashLarge, 0, 13},
};

TEST_F(HitEffects, EachCodeComposesItsPartsAndABrokenPowerMakesNothing) {
  for (const CodeCase& c : kCodes) {
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(c.create({0, 1, 0}, 2));
    EXPECT_EQ(HeldCount(3), c.effectLayer);
    EXPECT_EQ(HeldCount(1), c.bloodLayer);
    // The good effect is cleared first, so the count of 0 over all layers shows that a refused
    // power leaves no part behind.
    ClearAllEffects();
    for (const float broken : {NAN, INFINITY, -INFINITY}) EXPECT_FALSE(c.create({0, 1, 0}, broken));
    EXPECT_EQ(AllHeld(), 0u);
  }
}

TEST_F(HitEffects, BallFountainClampsItsSizeAndFallsFasterForStrongerHits) {
  struct Case {
    float power;
    float sizeFactor;
    float gravity;
  };
  // The factor bounds the random half size: at power 5 it lies between 0.05 * 4.5 = 0.225 and 0.12
  // * 4.5 = 0.54. Five times the power gives only three times the size but eleven times the
  // gravity.
  for (const Case& c : {Case{1, 1.5f, 3}, Case{5, 4.5f, 33}}) {
    ASSERT_TRUE(CreateBallBillboard({0, 0, 0}, c.power));
    const auto balls = Held(3);
    ASSERT_EQ(balls.size(), 16u);
    for (CBillboard* b : balls) {
      EXPECT_GE(b->start.halfSize[0], 0.05f * c.sizeFactor - 1e-6f);
      EXPECT_LE(b->start.halfSize[0], 0.12f * c.sizeFactor + 1e-6f);
      EXPECT_FLOAT_EQ(b->positionTrack.data2[1], -c.gravity);
      EXPECT_GE(b->duration, 0.25);
      EXPECT_LT(b->duration, 0.35);
    }
    ClearAllEffects();
  }
}

TEST_F(HitEffects, SlashGlowsGrowSquareUnstretchedAndLongerWhenStretched) {
  struct Case {
    float stretch;
    float across, along;  // of f x size
  };
  const float f[] = {0.4f, 0.9f, 1.2f};
  // Stretch acts unevenly on the two axes. For the first glow at stretch 2, the width is 0.4 * 1.5
  // * 1.3 = 0.78 and the length 0.4 * 1.5 * 2 = 1.2.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 1.3f, 2}}) {
    ASSERT_TRUE(SpawnSlashFlash({0, 0, 0}, 1.5f, 0, 0xFFFFFFFF, 0xFFFFFFFF, c.stretch, true, 0));
    const auto made = Held(3);
    ASSERT_EQ(made.size(), 6u);
    // The checks rely on creation order: the three glows are at indices 1 to 3, and the side
    // streaks asked for by `true` come last.
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(made[size_t(i) + 1]->sizeTrack.data1[0], f[i] * 1.5f * c.across);
      EXPECT_FLOAT_EQ(made[size_t(i) + 1]->sizeTrack.data1[1], f[i] * 1.5f * c.along);
    }
    for (CBillboard* b : made) EXPECT_DOUBLE_EQ(b->duration, 0.2);
    // The top byte is alpha; the 0xFF passed in is halved to 0x7F.
    EXPECT_EQ(made[5]->color >> 24, 0x7Fu);  // side streaks at half alpha
    ClearAllEffects();
  }
}

TEST_F(HitEffects, BloodSpritesHoldTheirLastFrameFromTheRowsTheyStartIn) {
  ASSERT_TRUE(CreateBloodSplash({0, 0, 0}, 1));
  const auto drops = Held(1);
  ASSERT_EQ(drops.size(), 12u);
  for (size_t i = 0; i < drops.size(); ++i) {
    const auto* sprite = dynamic_cast<CBBSprite*>(drops[i]);
    ASSERT_NE(sprite, nullptr);
    // Drops 0, 4 and 8 start at frame 4 and the other nine at frame 12.
    EXPECT_EQ(sprite->sheet.firstFrame, i % 4 == 0 ? 4 : 12);
    EXPECT_EQ(sprite->sheet.endMode, 2);
    EXPECT_DOUBLE_EQ(sprite->duration, 0.5);
    // Each drop starts 5 ms after the one before by beginning at a negative local time; the
    // twelfth begins at -0.055.
    EXPECT_NEAR(sprite->localTime, -0.005 * double(i), 1e-12);
  }
}

TEST_F(HitEffects, BallStreaksOfNoneMakeNothing) {
  // The count comes first: zero and negative counts both return false instead of making an empty
  // effect.
  EXPECT_FALSE(SpawnBallStreaks(0, {0, 0, 0}, 0.15f, 1, 0xFFFFFFFF, 0.6f, 0));
  EXPECT_FALSE(SpawnBallStreaks(-3, {0, 0, 0}, 0.15f, 1, 0xFFFFFFFF, 0.6f, 0));
  EXPECT_EQ(AllHeld(), 0u);
}

}  // namespace
