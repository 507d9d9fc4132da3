// The enemy controllers: the wait condition and its ranges, the decision and attack timers at the
// unit's quick rate, the quick retry, and the spawner's first action and population cap.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "battle/control/enemy_controllers.h"
#include "battle/control/enemy_manipulators.h"
#include "battle/control/generator_manipulator.h"
#include "battle/field/cell_centre.h"
#include "battle/mode/fixed_steps.h"
#include "tests/battle/control_fixture.h"

namespace control_test {
namespace {

using orvane::stageinf_t;
using orvane::battle::change_t;
using orvane::battle::default_manipulator_t;
using orvane::battle::generator_manipulator_t;

enemyinf_t EnemyRow(int32_t default_action, int32_t action = 0, float weight = 0,
                    float interval = 1) {
  enemyinf_t row{};
  row.race = 100;
  row.interval = interval;
  row.sight_range = 4;
  row.alert_range = 6;
  row.default_action = default_action;
  row.action = action;
  row.weight = weight;
  return row;
}

stageinf_t::wait_t Wait(int32_t kind, int32_t key = 0, float time = 0) {
  stageinf_t::wait_t wait{};
  wait.kind = kind;
  wait.key = key;
  wait.time = time;
  return wait;
}

class EnemyControllerTest : public ControlTest {
 protected:
  // A controller of an enemy at the cell, far from the player, that looks for it only later.
  std::unique_ptr<default_manipulator_t> Controller(const enemyinf_t& row,
                                                    const stageinf_t::wait_t& wait = {},
                                                    orvane::point_t cell = {8, 8}) {
    row_ = row;
    orvane::battle::clear_action_sets();
    enemy_ = PlaceEnemy(&row_, cell);
    auto made = std::make_unique<default_manipulator_t>(*enemy_, wait);
    made->search_time = 100;
    return made;
  }

  enemyinf_t row_{};
  std::shared_ptr<unit_t> enemy_;
};

TEST_F(EnemyControllerTest, AWaitingEnemyIsHeldUntilItIsHurtOrItsWaitEnds) {
  struct Case {
    stageinf_t::wait_t wait;
    bool hurt;
    bool runs;
  };
  for (const Case& c : {Case{Wait(2, 5), false, false}, Case{Wait(2, 5), true, true},
                        Case{Wait(1, 0, 1.0f), false, false}, Case{Wait(1, 0, 0.01f), false, true},
                        Case{Wait(7), false, true}}) {
    auto controller = Controller(EnemyRow(kEnemyAttack), c.wait);
    if (c.hurt) enemy_->hp = 5;
    controller->decision_time = 10;
    controller->update(kInputStep);
    EXPECT_EQ(controller->decision_time < 10, c.runs) << c.wait.kind << " hurt " << c.hurt;
    EXPECT_EQ(controller->wait_condition() == nullptr, c.runs);
  }
}

TEST_F(EnemyControllerTest, AReleasedKeyLetsTheTimeOfTheWaitRun) {
  auto controller = Controller(EnemyRow(kEnemyAttack), Wait(2, 5, 0.01f));
  controller->release_wait(4);
  controller->update(kInputStep);
  EXPECT_NE(controller->wait_condition(), nullptr) << "another key";
  controller->release_wait(5);
  controller->update(kInputStep);
  EXPECT_EQ(controller->wait_condition(), nullptr);
}

TEST_F(EnemyControllerTest, AnEnemyPlacedWithAWaitPursuesAtAnyDistance) {
  struct Case {
    stageinf_t::wait_t wait;
    float range;
    bool pursues;  // the player seven cells away
  };
  for (const Case& c : {Case{Wait(1, 0, 5), FLT_MAX, true}, Case{Wait(0), 4.0f, false}}) {
    auto controller = Controller(EnemyRow(kEnemyAttack), c.wait);
    EXPECT_EQ(controller->range, c.range);
    EXPECT_EQ(controller->alert_range, c.wait.kind != 0 ? FLT_MAX : 6.0f);
    player_->set_cell({1, 8});
    controller->search_time = 0;
    controller->step(kInputStep, {});
    EXPECT_EQ(enemy_->get_target().get(), c.pursues ? player_ : nullptr) << c.wait.kind;
  }
}

// The player five cells away: beyond the sight range of 4, within the alert range of 6 while its
// last action is less than a second ago.
TEST_F(EnemyControllerTest, APlayerWhoActedWithinASecondIsSeenFromTheAlertRange) {
  struct Case {
    const char* what;
    double since_action;
    bool reacting;
    bool pursues;
  } cases[] = {{"acting now", -DBL_MAX, false, true},
               {"half a second after", 0.5, false, true},
               {"a second and a half after", 1.5, false, false},
               {"hit-reacting long after an action", 5.0, true, false}};
  int32_t row = 2;
  for (const Case& c : cases) {
    auto controller = Controller(EnemyRow(kEnemyAttack), {}, {8, row});
    player_->set_cell({3, row});
    row += 4;
    player_->time_since_action = c.since_action;
    player_->acting = c.reacting;
    controller->search_time = 0;
    controller->step(kInputStep, {});
    EXPECT_EQ(enemy_->get_target().get(), c.pursues ? player_ : nullptr) << c.what;
  }
}

// Performing an action (a reaction or a revival) speeds the timers; a skill of its own does not.
TEST_F(EnemyControllerTest, TheTimersRunByTheUnitsState) {
  struct Case {
    const char* state;
    bool performing;
    bool skill;
    double hold;
    bool walk_ended;
    double expected;  // decision and attack timers after one step of 0.1 s from 10
  };
  const Case cases[] = {
      {"idle", false, false, 0, false, 9.9},
      {"running a skill", false, true, 0, false, 9.9},
      {"performing an action", true, false, 0, false, 9.7},
      {"held", false, false, 5, false, 10.0},
      {"held while performing an action", true, false, 5, false, 9.8},
      {"held while running a skill", false, true, 5, false, 10.0},
      {"walk ended", false, false, 0, true, 0.4},
  };
  for (const Case& c : cases) {
    auto controller = Controller(EnemyRow(kEnemyAttack));
    controller->decision_time = controller->attack_time = 10;
    controller->hold_time = c.hold;
    controller->was_walking = c.walk_ended;
    enemy_->acting = c.performing;
    enemy_->skill.action = c.skill ? orvane::find_actioninf(kEnemyAttack) : nullptr;
    controller->step(0.1, {});
    EXPECT_NEAR(controller->decision_time, c.expected, 1e-6) << c.state;
    EXPECT_NEAR(controller->attack_time, c.expected, 1e-6) << c.state;
  }
}

// At an attack moment while it runs a skill of its own the enemy waits out the new interval; while
// it performs an action it decides again at the next step.
TEST_F(EnemyControllerTest, AnEnemyThatMayNotAttackDecidesAgainOnlyWhilePerformingAnAction) {
  for (const bool performing : {true, false}) {
    auto controller = Controller(EnemyRow(kEnemyAttack));
    enemy_->acting = performing;
    enemy_->skill.action = performing ? nullptr : orvane::find_actioninf(kEnemyAttack);
    controller->decision_time = 0;
    controller->step(kInputStep, {});
    EXPECT_EQ(controller->decision_time == 0.0, performing) << performing;
  }
}

TEST_F(EnemyControllerTest, AnUnusableQuickRetryActionLooksAgainWithinAFifthOfASecond) {
  struct Case {
    int32_t action;
    bool soon;
  };
  for (const Case& c : {Case{kQuickRetry, true}, Case{kEnemyAttack, false}}) {
    auto controller = Controller(EnemyRow(0, c.action, 1.0f));
    controller->decision_time = 0;
    controller->step(kInputStep, {});
    EXPECT_TRUE(started().empty()) << "the player is out of reach";
    EXPECT_EQ(controller->decision_time <= 0.2, c.soon) << c.action;
  }
}

// The quick look goes on when a later first choice without the flag fails too, and ends with the
// first action that starts.
TEST_F(EnemyControllerTest, TheQuickRetryLastsUntilAnActionStarts) {
  auto controller = Controller(EnemyRow(kEnemyAttack, kQuickRetry, 1.0f));
  controller->decision_time = 0;
  controller->step(kInputStep, {});
  ASSERT_TRUE(controller->retry);
  controller->chosen = &controller->actions->default_entry;  // a first choice without the flag
  controller->decision_time = 0;
  controller->step(kInputStep, {});
  EXPECT_TRUE(started().empty()) << "the player is out of reach";
  EXPECT_LE(controller->decision_time, 0.2);
  player_->set_cell({7, 8});
  controller->decision_time = 0;
  controller->step(kInputStep, {});
  EXPECT_EQ(started().size(), 1u);
  EXPECT_FALSE(controller->retry);
}

// A large enemy attacks only while its skin stands within 1.25 cells of its cell's centre; the
// point above its head, drawn off to the side here, does not count. An attack that finds no target
// shows as the quick look again.
TEST_F(EnemyControllerTest, ALargeEnemyAttacksOnlyWithItsSkinNearItsCellsCentre) {
  orvane::battle::unitinf_t large{};
  large.bound = 2;
  BattleUnitsServices().overlay_position = [](const unit_t& unit, float) {
    return unit.skin_position() + D3DXVECTOR3(5.0f, 4.0f, 0.0f);
  };
  struct Case {
    float skin_off;  // world units along x
    bool attempts;
  };
  for (const Case& c : {Case{0.0f, true}, Case{1.0f, true}, Case{5.0f, false}}) {
    auto controller = Controller(EnemyRow(0, kQuickRetry, 1.0f));
    enemy_->info = &large;
    enemy_->body.skin = orvane::battle::make_null_skin(battle_, nullptr);
    enemy_->body.skin->position = orvane::field::cell_centre(*field_->grid(), enemy_->cell, 0.0f) +
                                  D3DXVECTOR3(c.skin_off, 0.0f, 0.0f);
    controller->decision_time = 0;
    controller->step(kInputStep, {});
    EXPECT_EQ(controller->retry, c.attempts) << c.skin_off;
  }
}

TEST_F(EnemyControllerTest, AnEnemyNextToThePlayerUsesItsAction) {
  auto controller = Controller(EnemyRow(kEnemyAttack));
  player_->set_cell({7, 8});
  controller->decision_time = 0;
  controller->step(kInputStep, {});
  EXPECT_EQ(started(), std::vector<int32_t>{kEnemyAttack});
  EXPECT_GE(controller->attack_time, 1.5);
}

// The enemies' cells and targets after a second of play, and the actions they started.
struct placements_t {
  std::vector<int32_t> cells;
  std::vector<int32_t> actions;
};

class FastForwardTest : public EnemyControllerTest {
 protected:
  void SetUp() override {
    EnemyControllerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    battle_units_services& units = BattleUnitsServices();
    // An attack order takes the unit a cell toward its target; actions end as they start, so the
    // enemies choose again and again.
    units.order_attack = [](unit_t& unit, const std::shared_ptr<unit_t>& target,
                            const orvane::actioninf_t*, int32_t) {
      unit.path.target = target;
      const point_t next{
          unit.cell.x + (target->cell.x > unit.cell.x) - (target->cell.x < unit.cell.x),
          unit.cell.y + (target->cell.y > unit.cell.y) - (target->cell.y < unit.cell.y)};
      const auto grid = unit.grid.lock();
      if (!grid || grid->cell_state(0, &unit, next) < 2) return false;
      unit.set_cell(next);
      ++unit.path.walk_count;
      return false;
    };
    units.start_action = [](unit_t&, int32_t id, int32_t) {
      started().push_back(id);
      return true;
    };
  }

  // Five enemies with two weighted actions played for a second, as one frame or as sixty.
  placements_t Play(bool one_frame) {
    GetRandomState() = {88675123, 521288629, 362436069, 123456789};
    orvane::battle::clear_action_sets();
    started().clear();
    row_ = EnemyRow(kEnemyAttack, kEnemyAttack, 0.5f, 0.3f);
    row_.action2 = kEnemyAttack2;
    row_.weight2 = 0.5f;
    row_.sight_range = 20;
    player_->set_cell({5, 5});
    std::vector<std::shared_ptr<unit_t>> enemies;
    for (const point_t cell : {point_t{9, 9}, point_t{1, 9}, point_t{9, 1}, point_t{6, 2}}) {
      enemies.push_back(PlaceEnemy(&row_, cell));
      enemies.back()->controller = orvane::battle::make_default_manipulator(*enemies.back(), {});
    }
    // The battle's unit steps, cut from the frames by its fixed-step clock.
    orvane::graphic::step_clock_t clock;
    const auto frame = [&](double dt) {
      orvane::battle::run_fixed_steps(clock, dt, true, [&](double h) {
        field_->units.update(h);
        return false;
      });
    };
    frame(0.0);
    if (one_frame) {
      frame(1.0);
    } else {
      for (int i = 0; i < 60; ++i) frame(1.0 / 60.0);
    }
    placements_t seen{{}, started()};
    for (const auto& enemy : enemies) {
      for (const int32_t v : {enemy->cell.x, enemy->cell.y, enemy->has_target() ? 1 : 0})
        seen.cells.push_back(v);
      field_->units.remove(enemy.get());
      // Off the grid while it can still be told apart: a destroyed unit's entries stay behind.
      BattleUnitsServices().leave_grid(*enemy);
    }
    return seen;
  }
};

TEST_F(FastForwardTest, AFastForwardedFrameGivesThePlacementsOfOneStepAFrame) {
  const placements_t stepped = Play(false);
  EXPECT_FALSE(stepped.actions.empty());
  const placements_t forwarded = Play(true);
  EXPECT_EQ(forwarded.cells, stepped.cells);
  EXPECT_EQ(forwarded.actions, stepped.actions);
  const placements_t again = Play(false);
  EXPECT_EQ(again.cells, stepped.cells) << "the same on every run";
  EXPECT_EQ(again.actions, stepped.actions);
}

class SpawnerTest : public EnemyControllerTest {
 protected:
  std::unique_ptr<generator_manipulator_t> Spawner(float interval) {
    row_ = EnemyRow(0, kSummon, 1.0f, interval);
    enemy_ = PlaceEnemy(&row_, {8, 8});
    return std::make_unique<generator_manipulator_t>(*enemy_, stageinf_t::wait_t{});
  }
};

TEST_F(SpawnerTest, TheFirstActionComesAfterTheRestOfTheRandomPhase) {
  constexpr float kInterval = 10;
  bool early_phase = false, late_phase = false;
  for (uint32_t seed = 1; seed < 200 && !(early_phase && late_phase); ++seed) {
    GetRandomState() = {123456789, 362436069, 521288629, seed * 2654435761u};
    const RandomState before = GetRandomState();
    const double r = RandomFloat();
    GetRandomState() = before;
    const bool early = r * kInterval < 1.0;
    if ((early && early_phase) || (!early && late_phase)) continue;
    (early ? early_phase : late_phase) = true;
    auto spawner = Spawner(kInterval);
    const double expected = early ? 2 * kInterval - r * kInterval : (1 - r) * kInterval;
    started().clear();
    double elapsed = 0;
    while (started().empty() && elapsed < 3 * kInterval) {
      spawner->step(0.01, {});
      elapsed += 0.01;
    }
    EXPECT_NEAR(elapsed, expected, 0.011) << "phase " << r;
  }
  EXPECT_TRUE(early_phase && late_phase);
}

TEST_F(SpawnerTest, ABossFieldHoldsTenUnitsAndNoneOnceTheBossIsDead) {
  struct Case {
    bool boss_field;
    int32_t others;
    bool boss_alive;
    bool acts;
  };
  // The spawner and the boss count among the field's living units.
  const Case cases[] = {{true, 8, true, true},
                        {true, 9, true, false},
                        {true, 0, false, false},
                        {false, 99, false, true},
                        {false, 100, false, false}};
  for (const Case& c : cases) {
    auto spawner = Spawner(1);
    field_->boss_here = c.boss_field;
    auto boss = PlaceEnemy(&row_, {1, 10});
    boss->is_boss = true;
    if (!c.boss_alive) boss->hp = 0;
    for (int32_t i = 0; i < c.others; ++i) PlaceEnemy(&row_, {2 + i % 9, 9});
    started().clear();
    spawner->elapsed = spawner->interval;
    spawner->step(0, {});
    EXPECT_EQ(!started().empty(), c.acts) << c.boss_field << " " << c.others;
    field_->units.clear();
    field_->units.add(battle_->player_control.unit());
  }
}

}  // namespace
}  // namespace control_test
