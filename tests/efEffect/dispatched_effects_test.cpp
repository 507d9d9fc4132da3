// The battle's action-effect dispatcher over the installed skill effects on the headless device:
// every code of the smoke, fire, spark, combo and ice families and of the blades and blows reports
// a made effect, and the tasks it started have all ended a few seconds later.
#include <gtest/gtest.h>

#include "efEffect/install_skill_effects.h"
#include "scene/effects/effect_table.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_system_fixture.h"

namespace battle_test {
namespace {

class DispatchedEffects : public BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped()) return;
    saved_ = SkillEffectsServices();
    InstallSkillEffectServices();
  }
  void TearDown() override {
    ClearAllEffects();
    SkillEffectsServices() = saved_;
    BattleWithPlayerTest::TearDown();
  }

  skill_effects_services saved_{};
};

TEST_F(DispatchedEffects, EveryCodeOfTheFamiliesMakesItsEffectAndItsTasksEnd) {
  const orvane::field::field_location_t target{1, 6, 0, 6}, source{1, 2, 0, 2};
  for (int32_t code = 50; code <= 68; ++code) {
    if (code > 63 && code < 68) continue;  // the laser, the last attacks and the drain
    SCOPED_TRACE(code);
    ASSERT_TRUE(battle_->create_action_effect(target, source, 6, 0.5, code));
    UpdateEffects(0);
    for (int frame = 0; frame < 240 && g_effectLayerCount[kNeverDrawnLayer] > 0; ++frame)
      UpdateEffects(1.0 / 60);
    EXPECT_EQ(g_effectLayerCount[kNeverDrawnLayer], 0);
    ClearAllEffects();
  }
  for (const float broken : {NAN, INFINITY})
    EXPECT_FALSE(battle_->create_action_effect(target, source, broken, 0.5, 58));
}

TEST_F(DispatchedEffects, EveryBladeAndBlowCodeMakesItsEffectAndTheTableEmptiesInThreeSeconds) {
  const orvane::field::field_location_t target{1, 6, 0, 6}, source{1, 2, 0, 2};
  for (const int32_t code :
       {17, 18, 19, 22, 23, 24, 25, 28, 29, 30, 32, 33, 34, 37, 38, 39, 41, 43, 44, 46}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(battle_->create_action_effect(target, source, 6, 0.5, code));
    UpdateEffects(0);
    for (int frame = 0; frame < 180; ++frame) UpdateEffects(1.0 / 60);
    EXPECT_EQ(EffectTableCount() - FreeEffectIndexCount(), 0);  // no task alive
    ClearAllEffects();
  }
  for (const float broken : {NAN, INFINITY})
    EXPECT_FALSE(battle_->create_action_effect(target, source, broken, 0.5, 23));
}

}  // namespace
}  // namespace battle_test
