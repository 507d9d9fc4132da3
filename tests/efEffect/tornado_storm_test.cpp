// The tornado and the fire storm by what they make: sheet totals and end times by power, the capped
// totals of huge powers, the fire bursts before the storm ends, and the sheets' orbit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "efEffect/effect_task.h"
#include "efEffect/tornado.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Storms = SkillEffects;

// Steps of 1/60 s until the task ends; the local time of its last update.
// It ends only once every sheet is out.
template <typename Task>
double RunToTheEnd(Task* task) {
  const effect_handle_t handle = EffectHandleOf(*task);
  UpdateEffects(0);
  double last = 0;
  for (int frame = 0; frame < 600; ++frame) {
    last = task->localTime;
    UpdateEffects(1.0 / 60);
    if (FindEffect(handle) == nullptr) return last + 1.0 / 60;
  }
  return -1;
}

TEST_F(Storms, TornadoSheetsAndEndByPower) {
  struct Case {
    float power;
    float width, height;
    uint32_t total;
    double end;  // first frame time at which it is gone
  };
  const Case cases[] = {
      {12, 18, 60, 360, 1.45}, {1, 1.5f, 5, 30, 1.0167}, {1e20f, 1.5e20f, 5e20f, 360, 1.45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateTornado({0, 0, 0}, c.power));
    auto* tornado = TasksSince<efEffect::CTornado>(mark).at(0);
    EXPECT_FLOAT_EQ(tornado->width, c.width);
    EXPECT_FLOAT_EQ(tornado->height, c.height);
    EXPECT_EQ(tornado->total, c.total);
    EXPECT_NEAR(RunToTheEnd(tornado), c.end, 0.02);
    ClearAllEffects();
  }
  EXPECT_FALSE(CreateTornado({0, 0, 0}, NAN));
  EXPECT_FALSE(CreateTornado({0, 0, 0}, -INFINITY));
}

TEST_F(Storms, FireStormOfPowerOneEndsAfterFiveBurstsAndHugePowersAreCapped) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateFireStorm({0, 0, 0}, 1));
  auto* storm = TasksSince<efEffect::CFireStorm>(mark).at(0);
  EXPECT_EQ(storm->total, 36u);
  EXPECT_TRUE(Played("ef072"));
  EXPECT_EQ(TasksSince<CEffectModel>(mark).size(), 3u);
  const effect_handle_t handle = EffectHandleOf(*storm);
  UpdateEffects(0);
  UpdateEffects(0.16);  // every sheet triple
  EXPECT_EQ(storm->emitted, 36u);
  size_t sheets = 0;
  for (const CBillboard* b : Held(3)) sheets += dynamic_cast<const CPrimitive*>(b) != nullptr;
  EXPECT_EQ(sheets, 108u);
  uint32_t bursts = 0;
  double last = 0;
  for (int frame = 0; frame < 60 && Alive(handle); ++frame) {
    bursts = storm->bursts;
    last = storm->localTime;
    UpdateEffects(0.01);
  }
  EXPECT_FALSE(Alive(handle));
  EXPECT_NEAR(last + 0.01, 0.544, 0.011);  // ends at total x 0.004 + 0.4
  EXPECT_EQ(bursts, 5u);
  ClearAllEffects();

  const uint32_t huge = Mark();
  ASSERT_TRUE(CreateFireStorm({0, 0, 0}, 1e30f));
  EXPECT_EQ(TasksSince<efEffect::CFireStorm>(huge).at(0)->total, 360u);
  EXPECT_FALSE(CreateFireStorm({0, 0, 0}, NAN));
}

TEST_F(Storms, SheetOrbitsHalfATurnASecondAndStartsClear) {
  CPrimitive* sheet = SpawnTornadoSheet({1, 2, 3}, 1, 2, 0xA0FFFFFF, 4, 0.5f, 1, 2);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->color >> 24, 0u);
  EXPECT_FLOAT_EQ(sheet->positionTrack.data1[0], 0.5f);
  EXPECT_FLOAT_EQ(sheet->positionTrack.data1[2], 4);
  EXPECT_FLOAT_EQ(sheet->positionTrack.data2[0], 0.5f + 2 * std::numbers::pi_v<float>);
  EXPECT_TRUE(SpawnFireBurst({0, 0, 0}, 1, 2, 1));
  EXPECT_EQ(HeldCount(3), 9u);  // the column and eight sparks
}

}  // namespace
