// One unit's tick: the hit stop that freezes the unit's own clock while its timers go on, timed
// functions added while they run, effects kept by handle, a variant enemy's embers, and a knockback sliding
// back from a closed cell with its landing puffs.
#include "battle/units/unit_tick.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/mode/frame_records.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_table.h"
#include "tests/battle/recording_skill_effects.h"
#include "tests/battle/units/tick_fixture.h"

namespace {

using namespace tick_test;

// An effect that counts how often it is moved.
class anchored_effect_t : public CEffect {
 public:
  anchored_effect_t() : CEffect(kNeverDrawnLayer) {}
  bool Update(double) override { return true; }
  void SetPosition(const float*) override { ++moves; }
  int moves = 0;
};

class UnitTick : public TickTest {
 protected:
  // Ticks of 1/60 s; true when one of them ended the unit.
  static bool Ticks(unit_t& unit, int count, double dt = kStep) {
    for (int i = 0; i < count; ++i) {
      bool owe = false, walked = false;
      if (orvane::battle::tick_unit(unit, owe, walked, dt)) return true;
    }
    return false;
  }
  // A timed function on the unit that counts its runs.
  static void CountRuns(unit_t& unit, int& runs, double delay) {
    unit.add_timed_effect([&runs](unit_t&) { return ++runs, effect_handle_t{}; }, delay);
  }
};

TEST_F(UnitTick, AHitStopFreezesTheUnitsOwnClockWhileItsTimersRun) {
  const orvane::actioninf_t attack = Action(0);
  auto unit = Unit({{"ATTACK0_BEGIN", 1.0}});
  unit->skill.action = &attack;
  unit->skill.freeze_time = 0.5;
  unit->queued_actions.emplace_back().delay = 0.05;
  unit->skill.events.push_back({.delay = 0.05});
  unit->body.height = 1.0f;
  unit->forced_move = std::make_unique<unit_t::forced_move_t>(unit_t::forced_move_t{.duration = 1});
  unit->body.skin->play_animation("ATTACK0_BEGIN", false);
  int runs = 0;
  CountRuns(*unit, runs, 0.05);

  ASSERT_FALSE(Ticks(*unit, 6));
  EXPECT_NEAR(unit->skill.freeze_time, 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(unit->queued_actions.front().delay, 0.05) << "hit events";
  EXPECT_DOUBLE_EQ(unit->skill.events.front().delay, 0.05) << "skill events";
  EXPECT_FLOAT_EQ(unit->body.height, 1.0f) << "vertical motion";
  EXPECT_DOUBLE_EQ(unit->forced_move->elapsed, 0.0) << "forced move";
  EXPECT_DOUBLE_EQ(unit->body.skin->frame_time, 1.0) << "skin animation";
  EXPECT_DOUBLE_EQ(unit->skill.elapsed, 0.0) << "the skill's clock";
  EXPECT_EQ(runs, 1) << "timers run on the real step";

  unit->skill.freeze_time = 0.0;
  ASSERT_FALSE(Ticks(*unit, 6));
  EXPECT_TRUE(unit->queued_actions.empty());
  EXPECT_TRUE(unit->skill.events.empty());
  EXPECT_LT(unit->body.height, 1.0f);
  EXPECT_NEAR(unit->forced_move->elapsed, 0.1, 1e-9);
  EXPECT_NEAR(unit->body.skin->frame_time, 0.9, 1e-9);
}

TEST_F(UnitTick, TimedFunctionsAddedWhileTheyRunWaitForTheNextStep) {
  auto unit = Unit();
  int inner = 0;
  unit->add_timed_effect(
      [&inner](unit_t& self) {
        CountRuns(self, inner, 0.0);
        return effect_handle_t{};
      },
      0.0);
  ASSERT_FALSE(Ticks(*unit, 1));
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(unit->body.timers.size(), 1u) << "the finished sequence left, the new one waits";
  ASSERT_FALSE(Ticks(*unit, 1));
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(unit->body.timers.empty());
}

TEST_F(UnitTick, AttachedEffectsAreFollowedByHandleAndDroppedWhenGone) {
  auto kept = std::make_unique<anchored_effect_t>();
  auto left = std::make_unique<anchored_effect_t>();
  const effect_handle_t stale = EffectHandleOf(*left);
  auto unit = Unit();
  unit->body.attached_effects = {EffectHandleOf(*kept), stale};
  left.reset();
  auto reused = std::make_unique<anchored_effect_t>();
  ASSERT_EQ(reused->index, stale.index) << "the freed index is reused";
  ASSERT_FALSE(Ticks(*unit, 1));
  EXPECT_EQ(kept->moves, 1);
  EXPECT_EQ(reused->moves, 0) << "a stale handle moves nothing";
  EXPECT_EQ(unit->body.attached_effects, std::deque<effect_handle_t>{EffectHandleOf(*kept)});
}

// A guard break or a newer last attack lets the battle's record go; its bomb or curse goes with it,
// and a record whose effect already ended deletes nothing else.
TEST_F(UnitTick, ALastAttackRecordLetGoEndsItsEffect) {
  auto* running = new anchored_effect_t;
  const effect_handle_t handle = EffectHandleOf(*running);
  auto record = std::make_shared<orvane::battle::chomor_t>();
  record->effect = handle;
  record.reset();
  EXPECT_EQ(FindEffect(handle), nullptr);

  auto ended = std::make_unique<anchored_effect_t>();
  record = std::make_shared<orvane::battle::chomor_t>();
  record->effect = EffectHandleOf(*ended);
  ended.reset();
  auto reused = std::make_unique<anchored_effect_t>();
  record.reset();
  EXPECT_EQ(FindEffect(EffectHandleOf(*reused)), reused.get()) << "the index's new task stays";
}

TEST_F(UnitTick, AVariantEnemyThrowsAnEmberRingEveryTenthOfASecond) {
  skill_effects_test::RecordingSkillEffects effects;
  auto unit = Unit();
  unit->extra_timer = std::make_unique<double>(0.0);
  unit->body.skin->position = {1, 2, 3};
  ASSERT_FALSE(Ticks(*unit, 13));
  const auto& rings = skill_effects_test::RecordedEffects();
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].creator, "SpawnEmberRing");
  const std::vector<double> expected{1, 2.1, 3, 1.2, 0.5};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(rings[0].numbers[i], expected[i], 1e-6);
}

TEST_F(UnitTick, AKnockbackOverAClosedCellSlidesBackToTheOwnCell) {
  skill_effects_test::RecordingSkillEffects effects;
  auto unit = Unit({}, {2, 4});
  // Two arcs of 0.2 s from the centre of (2, 4) west over cell 1 into the closed cell 0.
  unit->knocked = unit->knocked_airborne = true;
  unit->knock_start = {2.5f, 0.0f, 4.5f};
  unit->knock_mid = {1.25f, 0.0f, 4.5f};
  unit->knock_end = {0.5f, 0.0f, 4.5f};
  unit->knock_rise_time = unit->knock_fall_time = 0.2;
  unit->knock_half1 = unit->knock_half2 = 0.5f;
  unit->knock_coef1 = unit->knock_coef2 = -1.0f;
  unit->knock_peak1 = unit->knock_peak2 = 0.25f;
  ASSERT_FALSE(Ticks(*unit, 6));
  EXPECT_EQ(unit->cell, (orvane::point_t{1, 4})) << "the open cell on the way";
  ASSERT_FALSE(Ticks(*unit, 30));
  EXPECT_FALSE(unit->knocked);
  EXPECT_FALSE(unit->knocked_airborne) << "the closed cell turned the flight into a slide";
  EXPECT_EQ(unit->cell, (orvane::point_t{1, 4}));
  const D3DXVECTOR3 centre = orvane::battle::world_point(*unit, {1.5f, 0.0f, 4.5f});
  EXPECT_NEAR(unit->body.skin->position.x, centre.x, 1e-4);
  EXPECT_NEAR(unit->body.skin->position.z, centre.z, 1e-4);
  // A puff at each landing, the first twice the size of the second.
  const auto& puffs = skill_effects_test::RecordedEffects();
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_EQ(puffs[0].creator, "CreateSmokePuff");
  EXPECT_DOUBLE_EQ(puffs[0].numbers[3], 1.0);
  EXPECT_DOUBLE_EQ(puffs[1].numbers[3], 0.5);
}

}  // namespace
