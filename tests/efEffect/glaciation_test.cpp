// The glaciation by what it makes: the shared direction table, crystals in row order over a long
// step, shards only from a strong enough glaciation, its closing sounds by power, and the burst
// spawners it shares with other effects.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "efEffect/burst_spawners.h"
#include "efEffect/glaciation.h"
#include "scene/effects/billboard_after_image.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/billboard_sprite.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Glaciation = SkillEffects;

// The tests create each effect, step the engine by hand and judge it only by what it leaves
// behind: tasks started since a mark, sounds asked for and billboards held in a layer. A step of 0
// comes before the timed steps. Layer contents are not tied to a mark, so they must be cleared
// between cases or the counts would add up. Streaks share their layer with other billboards and
// are told apart here by a cast to their class.
int CountAfterImages(const std::vector<CBillboard*>& held) {
  int n = 0;
  for (const CBillboard* b : held) n += dynamic_cast<const CBBAfter*>(b) != nullptr;
  return n;
}

TEST_F(Glaciation, DirectionsRiseFromTheGroundToStraightUpAndAreSharedByAll) {
  const auto& rows = efEffect::CGlaciation::Directions();
  EXPECT_FLOAT_EQ(rows[0].y, 1);
  for (const D3DXVECTOR3& d : rows) EXPECT_NEAR(D3DXVec3Length(&d), 1, 1e-5);
  for (size_t i = 19; i < 25; ++i) EXPECT_FLOAT_EQ(rows[i].y, 0);
  // 1.1780972 is 3 pi / 8, so row 1 stands 67.5 degrees above the ground, 22.5 degrees below row
  // 0.
  EXPECT_NEAR(rows[1].y, std::sin(1.1780972), 1e-6);
  // 0.34906587 is pi / 9: the first ground direction is turned 20 degrees from +x towards +z.
  EXPECT_NEAR(std::atan2(rows[19].z, rows[19].x), 0.34906587, 1e-6);

  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateGlaciation({0, 0, 0}, 1));
  ASSERT_TRUE(CreateGlaciation({5, 0, 0}, 1));
  // Comparing addresses proves that both glaciations read one table and not equal copies of it.
  EXPECT_EQ(&efEffect::CGlaciation::Directions(), &rows);
  UpdateEffects(0);
  UpdateEffects(0.3);  // every remaining crystal at once
  const auto crystals = TasksSince<CEffectModel>(mark);
  ASSERT_EQ(crystals.size(), 50u);
  for (size_t i = 0; i < crystals.size(); ++i) {
    SCOPED_TRACE(i);
    // The 50 crystals are two runs of 25, one for each glaciation, so the remainder gives the row:
    // crystal 27 takes row 2.
    const D3DXVECTOR3& d = rows[i % 25];
    EXPECT_FLOAT_EQ(crystals[i]->axis[0], d.x);
    EXPECT_FLOAT_EQ(crystals[i]->axis[1], d.y);
    EXPECT_EQ(crystals[i]->alignToAxis, 1);
    EXPECT_NEAR(crystals[i]->duration, 0.3, 1e-12);  // every one ends at 0.6 s
    EXPECT_EQ(crystals[i]->afterLifeParameter, 17u);
  }
  // Crystals pointing up grow twice as long as those on the ground.
  EXPECT_NEAR(crystals[0]->scaleTrack.data1[1], 2 * crystals[20]->scaleTrack.data1[1], 1e-4);
}

TEST_F(Glaciation, WeakGlaciationShattersIntoTrianglesOnlyAndSoundsByPower) {
  struct Case {
    float power;
    bool shards, ef806;
  };
  // 0.59 and 0.6 stand on either side of the power at which ef806 joins in.
  const Case cases[] = {{0.05f, false, false}, {0.59f, true, false}, {0.6f, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateGlaciation({0, 0, 0}, c.power));
    // The handle can still be asked about once the task itself has ended, which a pointer could
    // not.
    const effect_handle_t ice = EffectHandleOf(*TasksSince<efEffect::CGlaciation>(mark).at(0));
    UpdateEffects(0);
    // 37 / 60 is about 0.617 s, the first whole frame clearly past the end whatever the rounding.
    for (int frame = 0; frame < 37; ++frame) UpdateEffects(1.0 / 60);  // past 0.6 s
    EXPECT_FALSE(Alive(ice));
    EXPECT_TRUE(Played("ef095"));
    EXPECT_EQ(Played("ef806"), c.ef806);
    UpdateEffects(1.0 / 60);  // the crystals' end, a step behind
    UpdateEffects(1.0 / 60);
    EXPECT_TRUE(TasksSince<CEffectModel>(mark).empty());
    int triangles = 0;
    for (const CBillboard* b : Held(3)) triangles += dynamic_cast<const CTriangle*>(b) != nullptr;
    EXPECT_GE(triangles, 25 * 12);  // a three-sided crystal has 12 faces
    // Two streaks for each of the 25 crystals make 50.
    EXPECT_EQ(CountAfterImages(Held(3)), c.shards ? 50 : 0);
    ClearAllEffects();
  }
}

TEST_F(Glaciation, BrokenPowersMakeNoGlaciation) {
  EXPECT_FALSE(CreateGlaciation({0, 0, 0}, NAN));
  EXPECT_FALSE(CreateGlaciation({0, 0, 0}, -INFINITY));
  EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 0);
}

TEST_F(Glaciation, BurstSpawnersMakeTheirPiecesOrNothing) {
  EXPECT_TRUE(SpawnCrossSparkle({0, 0, 0}, 2, 0.5f, 0xFF6464C8, 1.5));
  auto sparkle = Held(3);
  ASSERT_EQ(sparkle.size(), 2u);
  // 0xFF / 3 is 0x55, so the second piece has a third of the alpha passed in.
  EXPECT_EQ(sparkle[1]->start.color >> 24, 0x55u);
  EXPECT_FLOAT_EQ(sparkle[1]->start.halfSize[0], 0.6f);
  ClearAllEffects();

  EXPECT_FALSE(SpawnDebrisBurst(0, 0xFFFFFFFF, "stone_01", {0, 0, 0}, 1, 2, 0.1f, 3, true));
  EXPECT_TRUE(SpawnDebrisBurst(8, 0x80FFFFFF, "stone_01", {0, 0, 0}, 1, 2, 0.1f, 1, false));
  // An empty layer would pass this loop unchecked; the count of 8 after it shows that the pieces
  // were there.
  for (const CBillboard* piece : Held(1)) {
    const D3DXVECTOR3 at(piece->start.position[0], piece->start.position[1],
                         piece->start.position[2]);
    EXPECT_GE(D3DXVec3Length(&at), 0.2f - 1e-5f);
    EXPECT_LE(D3DXVec3Length(&at), 1 + 1e-5f);
    EXPECT_FLOAT_EQ(piece->positionTrack.data2[1], -4);
    EXPECT_LE(piece->start.color >> 24, 0xFFu);
  }
  EXPECT_EQ(HeldCount(1), 8u);
  ClearAllEffects();

  EXPECT_TRUE(SpawnExplosionSprite({0, 0, 0}, 1, 0.8, -0.1));
  ASSERT_EQ(HeldCount(1), 1u);
  ASSERT_EQ(HeldCount(3), 1u);
  const auto* sprite = dynamic_cast<const CBBSprite*>(Held(3)[0]);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sheet.frameCount, 16u);
  EXPECT_EQ(sprite->sheet.endMode, 2);
  // The last argument becomes the sprite's clock, so -0.1 leaves it 0.1 s short of zero.
  EXPECT_DOUBLE_EQ(sprite->localTime, -0.1);
  EXPECT_FALSE(SpawnExplosionSprite({0, 0, 0}, NAN, 0.8, 0));
}

}  // namespace
