// Status conditions on units in a running battle: what the action test, the movement speed and the
// invincible fade read of them, the status clock ending applications (the stronger one first), a
// defeated unit losing them, poison strengthened by the unit's own food bonus, the free and frozen
// spells of paralysis (a frozen unit running on no time but its timers) and a knockback freeing the unit, and the streams and colour rings the
// conditions show.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/manipulator.h"
#include "battle/units/status_block.h"
#include "battle/units/status_effects.h"
#include "battle/units/unit_movements.h"
#include "battle/units/unit_tick.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/battle_system_fixture.h"
#include "tests/battle/recording_skill_effects.h"
#include "tests/battle/units/tick_fixture.h"

namespace {

using orvane::item_effect_type;
using orvane::battle::status_block_t;
using orvane::battle::unit_t;
using skill_effects_test::RecordedEffects;
using tick_test::kStep;

// Counts the steps it is updated with.
class step_recorder_t : public orvane::battle::manipulator_t {
 public:
  // Keeps a reference to the caller's list, which must still exist whenever the controller is
  // updated.
  explicit step_recorder_t(std::vector<double>& steps) : steps_(steps) {}
  // A step of zero is recorded as well, which is how the paralysis test sees a frozen unit.
  void update(double step) override { steps_.push_back(step); }
  void step(double, orvane::battle::change_t) override {}

 private:
  std::vector<double>& steps_;
};

// An action row of the flag words.
orvane::actioninf_t Flags(uint32_t flags, uint32_t flags2) {
  orvane::actioninf_t action{};
  action.flags = flags;
  action.flags2 = flags2;
  return action;
}

// Bit n of the second flag word asks for status n + 1, and one missing status is enough. 0x3 asks
// for 1 and 2, so the action still counts when only 1 is on. 0x80 would be status 8, is passed
// over, and leaves the action as if no bit were set.
TEST(StatusEffects, AnActionIsEffectiveWhileItWouldStillChangeTheUnit) {
  constexpr uint32_t kHeals = 0x80000000u;
  struct Case {
    const char* what;
    uint32_t flags, flags2;
    float hp;
    int32_t active;  // a status on the unit, 0 none
    bool effective;
  };
  const Case cases[] = {
      {"a heal at full hit points", kHeals, 0, 100, 0, false},
      {"a heal on a hurt unit", kHeals, 0, 60, 0, true},
      {"status 1 missing", kHeals, 0x1, 100, 0, true},
      {"status 1 already on", kHeals, 0x1, 100, 1, false},
      {"status 2 missing beside status 1 on", 0, 0x3, 100, 1, true},
      {"neither kind of bit", 0, 0, 100, 0, true},
      {"bits beyond status 7 count for nothing", 0, 0x80, 100, 0, true},
  };
  for (const Case& c : cases) {
    unit_t unit(nullptr, 2);
    unit.max_hp = 100;
    unit.hp = c.hp;
    // Written straight into the table, so the case needs neither a clock nor a battle.
    if (c.active != 0) unit.status_entries()[c.active].active = true;
    const orvane::actioninf_t action = Flags(c.flags, c.flags2);
    EXPECT_EQ(orvane::battle::is_action_effective(&action, unit), c.effective) << c.what;
  }
}

// The speed-up counts as 1 when it is off, and the speed-down is subtracted: 1 - 0.3 = 0.7. Flat
// bonuses of both kinds add to one factor, so 1.5 * (1 + 0.2 + 0.1) = 1.95. Food multiplies both
// strengths: (1.5 - 0.3) * 1.5 = 1.8.
TEST(StatusEffects, MovementSpeedIsTheSpeedUpLessTheSpeedDownTimesTheBonuses) {
  struct Case {
    const char* what;
    float up, down;  // strengths, 0 off
    float up_flat, down_flat;
    float food_rate;  // 0 no bonus
    float speed;
  };
  const Case cases[] = {
      {"no condition", 0, 0, 0, 0, 0, 1.0f},
      {"1.5 less 0.3", 1.5f, 0.3f, 0, 0, 0, 1.2f},
      {"only slowed", 0, 0.3f, 0, 0, 0, 0.7f},
      {"bonuses add to the factor", 1.5f, 0, 0.2f, 0.1f, 0, 1.95f},
      {"food strengthens both", 1.5f, 0.3f, 0, 0, 0.5f, 1.8f},
  };
  for (const Case& c : cases) {
    unit_t unit(nullptr, 1);
    unit.player = std::make_unique<unit_t::player_t>();
    // The bonuses point into the player part's own table, so that part has to exist first.
    unit.bonuses = unit.player->bonus_table.data();
    auto& entries = unit.status_entries();
    for (const auto& [index, strength] :
         {std::pair{item_effect_type::speed, c.up}, {item_effect_type::speed_down, c.down}}) {
      entries[index].value0 = strength;
      entries[index].active = strength != 0;
    }
    // A bonus holds a flat part and then a rate; the speed bonuses use the first and food the
    // second.
    if (c.up_flat != 0) unit.bonuses[item_effect_type::speed] = {c.up_flat, 0, true};
    if (c.down_flat != 0) unit.bonuses[item_effect_type::speed_down] = {c.down_flat, 0, true};
    if (c.food_rate != 0) unit.bonuses[item_effect_type::food_up] = {0, c.food_rate, true};
    // Entries written by hand do not change the speed by themselves. Refreshing speed_down alone
    // must take the speed-up into account too.
    orvane::battle::refresh_status_value(unit, item_effect_type::speed_down);
    EXPECT_FLOAT_EQ(unit.path.move_speed, c.speed) << c.what;
  }
}

class StatusConditions : public battle_test::BattleWithPlayerTest {
 protected:
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    // Each range has equal ends, so a frozen spell lasts exactly 0.25 s and a free one exactly 0.5
    // s, with nothing left to chance.
    tick_test::WriteTickConfig({{75, 0.25f}, {76, 0.25f}, {77, 0.5f}, {78, 0.5f}});
  }
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped()) return;
    orvane::battle::reset_status_intervals();
    // The status clock does not advance in a battle that is not running.
    battle_->running = true;
  }

  // An enemy of 100 hit points in the battle with a skin standing at the origin.
  std::shared_ptr<unit_t> Fighter() {
    auto unit = Enemy(*field_, {5, 5});
    unit->system = battle_;
    unit->max_hp = unit->hp = 100;
    unit->body.skin =
        std::make_shared<tick_test::timed_skin_t>(&row_, std::map<std::string, double>{});
    return unit;
  }
  // Stops at the first tick that returns true and passes that on. A caller asserting false
  // therefore knows that all of its steps were run.
  static bool Ticks(unit_t& unit, int count, double dt = kStep) {
    for (int i = 0; i < count; ++i) {
      bool owe = false, walked = false;
      if (orvane::battle::tick_unit(unit, owe, walked, dt)) return true;
    }
    return false;
  }

  // The skins made by Fighter are given a pointer to this row, so it is kept in the fixture rather
  // than in the function.
  orvane::battle::unitinf_t row_{};
};

// Each application's time runs from the moment it was added, even while a stronger one hides it.
// The strengths 0.8, 0.5 and 0.2 end at 0.5, 1.0 and 2.0 s, so the marks see each of them rule in
// turn and then none.
TEST_F(StatusConditions, TheStrongerApplicationRulesUntilItEndsThenTheOtherReturns) {
  auto unit = Fighter();
  ASSERT_TRUE(unit->add_status(item_effect_type::offence, 0.5f, 0.0f, 2.0f, 1.0));
  ASSERT_TRUE(unit->add_status(item_effect_type::offence, 0.8f, 0.0f, 3.0f, 0.5));
  ASSERT_TRUE(unit->add_status(item_effect_type::offence, 0.2f, 0.0f, 1.0f, 2.0))
      << "a weaker one is queued";
  const auto& entry = unit->status_entries()[item_effect_type::offence];
  struct Mark {
    double seconds;  // since the first
    float value0, value2;
    bool active;
  };
  double elapsed = 0;
  for (const Mark m : {Mark{0.4, 0.8f, 3.0f, true},
                       {0.6, 0.5f, 2.0f, true},
                       {1.5, 0.2f, 1.0f, true},
                       {2.1, 0.0f, 1.0f, false}}) {
    // The marks lie between those ends, so rounding in the summed steps of 0.1 s does not carry a
    // mark across one.
    while (elapsed < m.seconds) {
      EXPECT_TRUE(status_block_t::advance(*unit, 0.1));
      elapsed += 0.1;
    }
    EXPECT_FLOAT_EQ(entry.value0, m.value0) << m.seconds;
    EXPECT_FLOAT_EQ(entry.value2, m.value2) << m.seconds;
    EXPECT_EQ(entry.active, m.active) << m.seconds;
  }
}

TEST_F(StatusConditions, TheClockStandsWhileTheBattleIsNotRunningAndADefeatedUnitLosesAll) {
  auto unit = Fighter();
  unit->add_status(item_effect_type::poison, 0.01f, 0, 1, 1.0);
  unit->add_status(item_effect_type::speed, 1.5f, 0, 1, 1.0);
  battle_->running = false;
  // Five seconds would outlast both conditions, yet they stay, because the clock refuses to run.
  EXPECT_FALSE(status_block_t::advance(*unit, 5.0));
  EXPECT_TRUE(unit->status_active(item_effect_type::poison));
  battle_->running = true;
  unit->hp = 0;
  // Each condition has a second left, so it is the missing hit points that end them here and not
  // the time.
  EXPECT_TRUE(status_block_t::advance(*unit, kStep));
  EXPECT_FALSE(unit->status_active(item_effect_type::poison));
  EXPECT_FALSE(unit->status_active(item_effect_type::speed));
  EXPECT_FLOAT_EQ(unit->path.move_speed, 1.0f) << "the speed follows the ended condition";
}

// Poison takes its strength as a share of the maximum: 0.02 of 100 is 2, leaving 98. A food rate
// of 0.5 makes it 3, leaving 97.
TEST_F(StatusConditions, PoisonStrikesEveryStepStrengthenedByTheUnitsOwnFood) {
  struct Case {
    const char* what;
    float food_rate;  // 0 no bonus
    float hp_after_one;
  };
  for (const Case c : {Case{"plain", 0, 98}, Case{"with food_up 0.5", 0.5f, 97}}) {
    auto unit = Fighter();
    unit->player = std::make_unique<unit_t::player_t>();
    unit->bonuses = unit->player->bonus_table.data();
    if (c.food_rate != 0) unit->bonuses[item_effect_type::food_up] = {0, c.food_rate, true};
    unit->add_status(item_effect_type::poison, 0.02f, 0, 1, 10.0);
    ASSERT_FALSE(Ticks(*unit, 1));
    EXPECT_FLOAT_EQ(unit->hp, c.hp_after_one) << c.what;
    ASSERT_FALSE(Ticks(*unit, 1, 0.0));
    EXPECT_FLOAT_EQ(unit->hp, c.hp_after_one) << c.what << ": a zero step runs no clock";
  }
}

TEST_F(StatusConditions, ParalysisAlternatesFreeAndFrozenSpellsAndAKnockbackFreesTheUnit) {
  auto unit = Fighter();
  std::vector<double> controller_steps;
  unit->add_status(item_effect_type::paralyze, 1, 0, 1, 10.0);
  orvane::battle::reset_paralysis(*unit);
  ASSERT_TRUE(unit->status.paralysis);
  EXPECT_DOUBLE_EQ(unit->status.paralysis->interval, 0.5) << "a free spell of btlConfig 77..78";
  // Checked on both sides of the spell's end, not on it, so rounding in the summed steps cannot
  // decide the result.
  ASSERT_FALSE(Ticks(*unit, 29));
  EXPECT_FALSE(unit->is_paralysed());
  ASSERT_FALSE(Ticks(*unit, 2));
  ASSERT_TRUE(unit->is_paralysed());
  EXPECT_DOUBLE_EQ(unit->status.paralysis->interval, 0.25) << "a frozen spell of btlConfig 75..76";
  // Attached only once the unit is frozen, so the list holds none of the steps from the free
  // spell.
  unit->controller = std::make_unique<step_recorder_t>(controller_steps);
  int runs = 0;
  // Due after 0.01 s. On the frozen unit's zero steps it would never come due, so a single run
  // proves that timers are fed the real step.
  unit->add_timed_effect([&runs](unit_t&) { return ++runs, effect_handle_t{}; }, 0.01);
  ASSERT_FALSE(Ticks(*unit, 5));
  EXPECT_TRUE(unit->is_paralysed());
  EXPECT_EQ(controller_steps, std::vector<double>(5, 0.0)) << "frozen: the unit runs on no time";
  EXPECT_EQ(runs, 1) << "its timers keep the real step";

  ASSERT_TRUE(orvane::battle::knock_back(*unit, true, 0.0f, 0.0f, 0.0f, 0.3));
  EXPECT_FALSE(unit->is_paralysed()) << "knocked free at once";
  // The knockback starts a new free spell from its beginning; the rest of the frozen one is
  // dropped.
  EXPECT_DOUBLE_EQ(unit->status.paralysis->elapsed, 0.0);
  EXPECT_DOUBLE_EQ(unit->status.paralysis->interval, 0.5);

  unit->clear_status(item_effect_type::paralyze);
  // The same call that starts the record while the condition is on removes it once the condition
  // is gone.
  orvane::battle::reset_paralysis(*unit);
  EXPECT_FALSE(unit->status.paralysis) << "the record goes with the condition";
}

TEST_F(StatusConditions, TheFocusedPlayerIsNotParalysedWhileTheBattleHoldsItsDamage) {
  player_->system = battle_;
  player_->add_status(item_effect_type::paralyze, 1, 0, 1, 10.0);
  battle_->battle_state = 3;
  // The step is as long as a whole free spell. In state 3 it leaves the player free, and in state
  // 2 the same step freezes it.
  orvane::battle::update_paralysis(*player_, 0.5);
  EXPECT_FALSE(player_->is_paralysed());
  battle_->battle_state = 2;
  orvane::battle::update_paralysis(*player_, 0.5);
  EXPECT_TRUE(player_->is_paralysed());
}

TEST_F(StatusConditions, AnInvincibleEnemyFadesToHalfAndBackInHalfASecond) {
  orvane::enemyinf_t row{};
  row.flags = 0x2;
  auto unit = Fighter();
  unit->enemy = std::make_unique<unit_t::enemy_t>(unit_t::enemy_t{&row});
  unit->add_status(item_effect_type::invincibility, 1, 0, 1, 10.0);
  // Adding the condition asks for the fade at once, before any tick; the key names this enemy's
  // request among those on its body.
  ASSERT_NE(unit->enemy->fade_key, 0);
  ASSERT_FALSE(Ticks(*unit, 30));
  // Looking the key up with at throws when there is no such request, where an index could quietly
  // add one.
  EXPECT_FLOAT_EQ(unit->body.fade_requests.at(unit->enemy->fade_key), 0.5f);
  unit->clear_status(item_effect_type::invincibility);
  // One tick more than the way down. By then the fade back is over, and both the key and the
  // request have been given up.
  ASSERT_FALSE(Ticks(*unit, 31));
  EXPECT_EQ(unit->enemy->fade_key, 0);
  EXPECT_TRUE(unit->body.fade_requests.empty());

  orvane::enemyinf_t plain{};
  auto other = Fighter();
  other->enemy = std::make_unique<unit_t::enemy_t>(unit_t::enemy_t{&plain});
  other->add_status(item_effect_type::invincibility, 1, 0, 1, 10.0);
  EXPECT_EQ(other->enemy->fade_key, 0) << "only rows with the flag fade";
}

TEST_F(StatusConditions, AilmentsKeepTheirStreamsAndBuffsTheirRingsForcedOnOrNot) {
  skill_effects_test::RecordingSkillEffects recording;
  auto unit = Fighter();
  // Walks the conditions by number, so it relies on the ailments from poison to quick_down
  // following one another.
  for (int32_t condition = item_effect_type::poison; condition <= item_effect_type::quick_down;
       ++condition)
    unit->add_status(condition, 1, 0, 1.5f, 10.0);
  unit->add_status(item_effect_type::offence, 1, 0, 0.75f, 10.0);
  unit->status_visual_flags = std::make_unique<std::array<uint8_t, unit_t::status_count>>();
  (*unit->status_visual_flags)[item_effect_type::invincibility] = 1;
  // The record is shared, so anything noted before the draw is dropped and the indices below count
  // from the first visual.
  RecordedEffects().clear();
  status_block_t::draw_visuals(*unit, unit->status_visual_flags->data(), kStep);

  std::vector<std::string> made;
  for (const auto& call : RecordedEffects()) made.push_back(call.creator);
  EXPECT_EQ(made, (std::vector<std::string>{"SpawnPoisonBubbles", "SpawnConfusionMarks",
                                            "SpawnParalysisSparks", "SpawnStatusSmoke",
                                            "SpawnStatDownStreaks", "SpawnStatDownStreaks",
                                            "SpawnStatusSparkle", "SpawnStatusSparkle"}));
  // Reads the record at the moment of the call, in the order of the names above: 0 is poison, 2
  // paralysis, 5 quick down, 6 and 7 the two rings.
  const auto& numbers = [&](size_t i) { return RecordedEffects()[i].numbers; };
  EXPECT_DOUBLE_EQ(numbers(0)[3], 1.5) << "the condition's third value is its size";
  EXPECT_DOUBLE_EQ(numbers(0)[4], kStep) << "its clock after the step";
  EXPECT_DOUBLE_EQ(numbers(2)[4], kStep) << "paralysis sparks live one step";
  EXPECT_EQ(numbers(5)[4], 0xF03232C8) << "quick down's streaks";
  EXPECT_EQ(numbers(6)[0], 0x64C83232);
  // The offence ring takes its size from the condition's third value, while the forced ring has no
  // application behind it and comes out at 2.0.
  EXPECT_DOUBLE_EQ(numbers(6)[4], 0.75);
  EXPECT_EQ(numbers(7)[0], 0x64000000) << "invincibility forced on";
  EXPECT_DOUBLE_EQ(numbers(7)[4], 2.0);

  RecordedEffects().clear();
  status_block_t::draw_visuals(*unit, unit->status_visual_flags->data(), 0.025);
  EXPECT_EQ(RecordedEffects().size(), 6u) << "the rings wait 0.05 s";
  status_block_t::draw_visuals(*unit, unit->status_visual_flags->data(), 0.025);
  // The second 0.025 s completes the rings' wait. The record was not cleared in between, so it
  // holds 6 streams, then 6 more and 2 rings.
  EXPECT_EQ(RecordedEffects().size(), 14u);
}

}  // namespace
