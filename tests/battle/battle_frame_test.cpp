// The battle frame on the headless device: the time scale, the fixed-step clocks, the end test with
// exit links and a deferred clear, the ending and its timers, defeat, the event markers, revealing
// hidden links and the camera pans.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/mode/fixed_steps.h"
#include "core/settings.h"
#include "script/script_vars.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_system_fixture.h"

namespace {

using orvane::point_t;
using orvane::questinf_t;
using orvane::battle::event_t;
using orvane::battle::system_t;
using orvane::battle::unit_t;

// Also the length of one whole step of the fixed-step clocks, as the FixedSteps cases show, so a
// frame of kStep gives them one step's time.
constexpr double kStep = 1.0 / 60.0;

// An enemy controller that counts the unit steps it is given.
class counting_controller_t : public orvane::battle::manipulator_t {
 public:
  void hold(double) override {}
  void update(double) override { ++steps; }
  void delay(double) override {}
  void step(double, orvane::battle::change_t) override {}
  void release_wait(int32_t) override {}
  // Goes up by one for each update call and for nothing else, so the difference between two reads
  // is the number of unit steps in between.
  int32_t steps = 0;
};

class BattleFrameTest : public battle_test::BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    // A skip in the base SetUp returns from that function only, so without this line the code
    // below would go on to use a battle that may not exist.
    if (IsSkipped()) return;
    battle_->battle_state = system_t::state_running;
    saved_effects_ = SkillEffectsServices();
  }
  void TearDown() override {
    // saved_effects_ holds the real services only once SetUp has reached its last line. Putting
    // them back lets a test replace a service without the change reaching the tests after it.
    if (battle_ != nullptr) SkillEffectsServices() = saved_effects_;
    BattleWithPlayerTest::TearDown();
  }

  // Frames of 1/60 s until the battle asks to end; how many ran.
  int32_t FramesUntilEnd(int32_t limit) {
    // Counting from 1 makes the result the number of update_mode calls, the ending one included.
    // The request is read after the update, so a limit of 1 asks whether the very next frame ends
    // the battle.
    for (int32_t frame = 1; frame <= limit; ++frame) {
      battle_->update_mode(kStep);
      if (battle_->end_request) return frame;
    }
    return -1;
  }

  // A battle quest (kind 2) of id 7.
  static questinf_t KindTwoQuest() {
    questinf_t quest{};
    quest.id = 7;
    quest.kind_flags = questinf_t::kBattle;
    return quest;
  }

  // The end test asked for, as a defeat reports it.
  void AskEndTest() { battle_->end_check_request = 1; }

  skill_effects_services saved_effects_{};
  // Tests give the battle the address of this member, so it has to outlive the test body; a
  // temporary would leave battle_->quest dangling.
  questinf_t quest_ = KindTwoQuest();
};

TEST_F(BattleFrameTest, TimeScaleMultipliesFastForwardBySpeed) {
  struct Case {
    int32_t speed;
    bool fast;
    double scale;
  };
  // Fast-forward is a factor of 5 on top of the speed's own: speed 4 alone is 3.0, and 3.0 * 5 =
  // 15.0.
  const Case cases[] = {{4, true, 15.0}, {-1, false, 0.75}, {0, false, 1.0},
                        {2, false, 1.5}, {0, true, 5.0},    {3, false, 2.0}};
  for (const Case& c : cases) {
    Settings.BattleSpeed = c.speed;
    // Makes scale_time take up the new setting in each case; once applied, speed 0 would leave
    // time_scale as it stands, as the end of this test shows.
    battle_->speed_applied = false;
    EXPECT_DOUBLE_EQ(battle_->scale_time(kStep, c.fast), kStep * c.scale) << c.speed;
    EXPECT_DOUBLE_EQ(battle_->time_scale, c.scale) << c.speed;
    // The interval shrinks as the scale grows, so key repeat keeps its pace in unscaled time: at
    // speed 3 it is 0.2 / 2.0 = 0.1. Under fast-forward it is DBL_MAX, which never elapses.
    EXPECT_DOUBLE_EQ(battle_->input.repeat_interval, c.fast ? DBL_MAX : 0.2 / c.scale) << c.speed;
  }
  // Speed 0 once applied passes the step through; a change of fast-forward applies it again.
  Settings.BattleSpeed = 0;
  battle_->scale_time(kStep, false);
  // No case yields 7.0, so it shows up a recomputed scale: the next call must neither multiply by
  // it nor overwrite it.
  battle_->time_scale = 7.0;
  EXPECT_DOUBLE_EQ(battle_->scale_time(kStep, false), kStep);
  EXPECT_DOUBLE_EQ(battle_->time_scale, 7.0);
  EXPECT_DOUBLE_EQ(battle_->scale_time(kStep, true), kStep * 5.0);
  EXPECT_DOUBLE_EQ(battle_->time_scale, 5.0);
}

TEST(FixedSteps, CutAFrameIntoWholeStepsAndARemainderOnlyOutsideFixedMode) {
  struct Case {
    // On a clock's first run one whole step is made even when dt is 0, and no debt is left in the
    // accumulator.
    bool first;
    bool fixed;
    double accumulator, dt;
    // The callback's return value. True ends the run after that step and the time not yet run
    // stays in the accumulator: of 3 steps' time one is run and 2 are left.
    bool stop_after_first;
    std::vector<double> steps;
    double left;
  };
  // In fixed mode the remainder waits in the accumulator for the next frame: 0.5 left over plus
  // 0.6 new makes 1.1 steps, so one runs and 0.1 stays. Outside it the remainder runs at once as a
  // shorter last step, so 2.5 gives 1, 1 and 0.5.
  const Case cases[] = {
      {true, true, 0, 0, false, {kStep}, 0},
      {false, true, 0, 0, false, {}, 0},
      {false, true, 0, 2.5 * kStep, false, {kStep, kStep}, 0.5 * kStep},
      {false, false, 0, 2.5 * kStep, false, {kStep, kStep, 0.5 * kStep}, 0},
      // Below 1/48 s outside fixed mode: one short step.
      {false, false, 0, 1.2 * kStep, false, {1.2 * kStep}, 0},
      {false, true, 0.5 * kStep, 0.6 * kStep, false, {kStep}, 0.1 * kStep},
      {false, true, 0, 3 * kStep, true, {kStep}, 2 * kStep},
  };
  for (const Case& c : cases) {
    orvane::graphic::step_clock_t clock;
    clock.first = c.first;
    clock.accumulator = c.accumulator;
    std::vector<double> steps;
    orvane::battle::run_fixed_steps(clock, c.dt, c.fixed, [&](double h) {
      steps.push_back(h);
      return c.stop_after_first;
    });
    // Has to be an ASSERT, since the loop below indexes c.steps by the size of steps.
    ASSERT_EQ(steps.size(), c.steps.size()) << c.dt;
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], c.steps[i], 1e-12);
    EXPECT_NEAR(clock.accumulator, c.left, 1e-12);
    EXPECT_FALSE(clock.first);
  }
}

TEST_F(BattleFrameTest, AZeroStepRunsOneInputStepAndNoUnitStepAfterTheFirst) {
  auto enemy = Enemy(*field_, {5, 5});
  auto counter = std::make_unique<counting_controller_t>();
  // Taken before the move below; it stays valid as long as the enemy keeps its controller.
  counting_controller_t& counted = *counter;
  enemy->controller = std::move(counter);
  // An event still queued after the frame would mean the input step was skipped; it has to run
  // even when no time passes and the units stand still.
  battle_->input.events.push_back({1, false});
  battle_->update_mode(0.0);
  EXPECT_TRUE(battle_->input.events.empty());
  EXPECT_EQ(counted.steps, 1);  // the first update's whole step
  battle_->input.events.push_back({1, false});
  battle_->update_mode(0.0);
  EXPECT_TRUE(battle_->input.events.empty());
  EXPECT_EQ(counted.steps, 1);
  battle_->update_mode(2 * kStep);
  EXPECT_EQ(counted.steps, 3);
}

TEST_F(BattleFrameTest, AnExitLinkKeepsAClearedStageRunning) {
  event_t exit_link;
  exit_link.type = orvane::battle::event_link;
  exit_link.data1 = INT_MIN;
  field_->events.push_back(exit_link);
  AskEndTest();
  battle_->update_mode(kStep);
  // The request is used up although the clear was held back, so the battle is not tested again
  // until asked, which is why the second half asks anew.
  EXPECT_EQ(battle_->end_check_request, 0);
  EXPECT_EQ(battle_->ending, nullptr);
  EXPECT_EQ(battle_->battle_state, system_t::state_running);

  // In a quest of kind 2 the exit link does not hold the clear back.
  battle_->quest = &quest_;
  AskEndTest();
  battle_->update_mode(kStep);
  EXPECT_NE(battle_->ending, nullptr);
  EXPECT_EQ(battle_->battle_state, system_t::state_won);
}

TEST_F(BattleFrameTest, AClearDuringAScriptCallWaitsForItsReturn) {
  battle_->script_requests.pending = true;
  AskEndTest();
  battle_->update_mode(kStep);
  EXPECT_TRUE(battle_->clear_deferred);
  EXPECT_EQ(battle_->ending, nullptr);
  // Nobody asks for the end test again here: clear_deferred alone carries the clear from frame to
  // frame until the call returns.
  battle_->update_mode(kStep);
  EXPECT_EQ(battle_->ending, nullptr);
  battle_->script_requests.pending = false;
  battle_->update_mode(kStep);
  EXPECT_FALSE(battle_->clear_deferred);
  EXPECT_NE(battle_->ending, nullptr);
  EXPECT_FALSE(battle_->may_run(nullptr));
}

TEST_F(BattleFrameTest, TheEndingEndsTwoAndAHalfSecondsAfterTheWinMotion) {
  battle_->quest = &quest_;
  battle_->boss_on_current = true;
  battle_->begin_clear();
  ASSERT_NE(battle_->ending, nullptr);
  battle_->update_mode(kStep);  // the win motion starts; nothing else this frame
  EXPECT_TRUE(player_->victory_pose);
  // The frame that starts the motion adds nothing to the timer, so the times below count from the
  // next frame.
  EXPECT_EQ(battle_->ending->request_timer, 0.0);

  // At 1.0 s the boss clear of a kind-2 quest is requested with the quest id.
  for (int i = 0; i < 60; ++i) battle_->update_mode(kStep);
  ASSERT_EQ(battle_->script_requests.labels.size(), 1u);
  EXPECT_EQ(battle_->script_requests.labels.front().name, "battle_clear");
  // The arguments are written to the script variables by this call, not when the label is queued,
  // so the test makes it before reading BtlArg0.
  battle_->script_requests.labels.front().set_arguments();
  EXPECT_EQ(GetScriptVar("BtlArg0"), 7);

  // A script call running at 2.5 s holds the end until it returns.
  battle_->script_requests.pending = true;
  // With the 60 frames before, this makes 180, or 3.0 s, well past 2.5 s, so only the pending call
  // can be holding the end back.
  for (int i = 0; i < 120; ++i) battle_->update_mode(kStep);
  EXPECT_FALSE(battle_->end_request);
  battle_->script_requests.pending = false;
  EXPECT_EQ(FramesUntilEnd(10), 1);
  EXPECT_EQ(battle_->result, 1);
  EXPECT_EQ(battle_->battle_state, system_t::state_won);
  EXPECT_EQ(battle_->ending, nullptr);
}

TEST_F(BattleFrameTest, EndingTimeIsCountedFromTheWinMotion) {
  battle_->begin_clear();
  // 1 frame starts the motion, then 2.5 s of frames (the last within rounding of the sum).
  const int32_t frames = FramesUntilEnd(400);
  // 2.5 s is 150 frames, and the motion's own frame makes 151; the bounds allow one frame either
  // way.
  EXPECT_GE(frames, 150);
  EXPECT_LE(frames, 152);
  EXPECT_TRUE(battle_->script_requests.labels.empty());  // no boss: no request
}

TEST_F(BattleFrameTest, ThePlayerDyingDuringTheEndingStillWins) {
  battle_->begin_clear();
  battle_->update_mode(kStep);
  // The ending is already under way, so the death cannot turn the win into a loss; it only cuts
  // the wait short, and the next frame ends the battle.
  player_->hp = 0;
  EXPECT_EQ(FramesUntilEnd(1), 1);
  EXPECT_EQ(battle_->result, 1);
  EXPECT_EQ(battle_->battle_state, system_t::state_won);
}

TEST_F(BattleFrameTest, ADeadPartyLoses) {
  // With an enemy on the field the end test cannot find the stage cleared, so the player's death
  // is what decides.
  Enemy(*field_, {5, 5});
  player_->hp = 0;
  AskEndTest();
  EXPECT_EQ(FramesUntilEnd(1), 1);
  EXPECT_EQ(battle_->result, -1);
  EXPECT_EQ(battle_->battle_state, system_t::state_lost);
  EXPECT_FALSE(battle_->running);
}

TEST_F(BattleFrameTest, AnEnemyLeftKeepsTheBattleGoing) {
  Enemy(*field_, {5, 5});
  AskEndTest();
  battle_->update_mode(kStep);
  EXPECT_EQ(battle_->ending, nullptr);
  EXPECT_FALSE(battle_->end_request);
}

TEST_F(BattleFrameTest, AModalMenuStopsTheBattleFromAdvancing) {
  // Compared with its earlier value and not with true, since the menu need not be the only thing
  // may_advance depends on.
  const bool before = battle_->may_advance();
  // A pointer that lives as long as its owner stands for the prompt menu.
  auto owner = std::make_shared<int>(0);
  // The aliasing constructor shares the owner's count but points to null, so no real menu has to
  // be built. The battle can tell that the menu exists only by its lifetime, not by the pointer it
  // would get from it.
  std::shared_ptr<menu2::CMenu2> menu(owner, nullptr);
  battle_->modal_menu = menu;
  EXPECT_FALSE(battle_->may_advance());
  menu.reset();
  owner.reset();
  EXPECT_EQ(battle_->may_advance(), before);
}

TEST_F(BattleFrameTest, MarkersPulseEachFrameAndCellEventsFlash) {
  // Static because the replacement service below captures nothing; it is cleared since it would
  // keep its entries if the test ran twice in one process.
  static std::vector<std::pair<float, double>> pulses;
  pulses.clear();
  SkillEffectsServices().CreateRingPulse = [](const D3DXVECTOR3&, float size, double time, double) {
    pulses.emplace_back(size, time);
    return false;
  };
  event_t link;
  link.type = orvane::battle::event_link;
  link.marker_size = 3.0f;
  event_t hidden_marker = link;
  hidden_marker.marker_size = 0;
  event_t cell;
  cell.type = orvane::battle::event_cell;
  // 0.69 + 0.02 runs past the end of the flash, so the timer must start over near zero instead of
  // reading 0.71.
  cell.marker_timer = 0.69;
  field_->events = {link, hidden_marker, cell};
  battle_->current_events = &field_->events;
  battle_->update_mode(0.02);
  ASSERT_EQ(pulses.size(), 1u);
  EXPECT_FLOAT_EQ(pulses[0].first, 3.0f);
  EXPECT_DOUBLE_EQ(pulses[0].second, 0.02);
  EXPECT_EQ(field_->events[1].marker_timer, 0.0);
  EXPECT_GE(field_->events[2].marker_timer, 0.0);
  EXPECT_LE(field_->events[2].marker_timer, 0.05);
}

TEST_F(BattleFrameTest, RevealingPansToOneNewLinkAndKeepsTheRestQueued) {
  field_->exits.emplace(5, orvane::battle::cell_rect_t{4, 4, 6, 6});
  field_->exits.emplace(6, orvane::battle::cell_rect_t{10, 10, 10, 10});
  field_->hidden_links.push_back({5, 2, 1});
  field_->hidden_links.push_back({6, 2, 1});
  auto enemy = Enemy(*field_, {20, 20});
  enemy->on_active_field = true;
  // A living enemy stops the check before any hidden link is made, so both stay queued.
  EXPECT_FALSE(battle_->field_cleared(true));
  EXPECT_EQ(field_->hidden_links.size(), 2u);

  enemy->hp = 0;
  EXPECT_TRUE(battle_->field_cleared(true));
  EXPECT_EQ(field_->hidden_links.size(), 1u);
  EXPECT_EQ(battle_->current_events, &field_->events);
  ASSERT_NE(battle_->camera_pan, nullptr);
  EXPECT_EQ(battle_->camera_pan->kind, orvane::battle::camera_pan_t::to_point);
  const auto& grid = *battle_->current_field->grid();
  // The exit spans cells 4 to 6, so its middle is cell 5, and that cell's centre lies 5.5 cells
  // from the origin.
  EXPECT_FLOAT_EQ(battle_->camera_pan->point.x, grid.origin_x + 5.5f * grid.cell_x);
  EXPECT_FLOAT_EQ(battle_->camera_pan->point.z, grid.origin_z + 5.5f * grid.cell_z);
  EXPECT_FALSE(battle_->may_run(nullptr));

  // Without reveal the rest is made at once, with no pan.
  battle_->camera_pan.reset();
  EXPECT_TRUE(battle_->reveal_links(false));
  EXPECT_TRUE(field_->hidden_links.empty());
  EXPECT_EQ(battle_->camera_pan, nullptr);
  // One event comes from the reveal with the pan and one from the call without it.
  EXPECT_EQ(field_->events.size(), 2u);
}

TEST_F(BattleFrameTest, APanHoldsThenReturnsToThePlayerAndEnds) {
  battle_->pan_to_cell({8, 8}, 0.0f, false);
  ASSERT_NE(battle_->camera_pan, nullptr);
  bool returned = false;
  // The limit, about 33 s of frames, turns a pan that never finishes into a failed check below
  // instead of a hang.
  for (int frame = 0; frame < 2000 && battle_->camera_pan; ++frame) {
    battle_->update_mode(kStep);
    // The update may have just ended the pan, so the pointer is tested again before its kind is
    // read.
    if (battle_->camera_pan && battle_->camera_pan->kind == orvane::battle::camera_pan_t::to_player)
      returned = true;
  }
  EXPECT_TRUE(returned);
  EXPECT_EQ(battle_->camera_pan, nullptr);
  const auto& grid = *battle_->current_field->grid();
  EXPECT_NEAR(battle_->field_camera->current->at.x, grid.origin_x + 1.5f * grid.cell_x, 1e-3);
}

TEST_F(BattleFrameTest, APanWithoutACameraIsAnError) {
  battle_->pan_to_cell({8, 8}, 0.0f, false);
  // Removed only after the pan has been set up, so that the error comes from the frame that has to
  // move the camera.
  battle_->field_camera.reset();
  try {
    battle_->update_mode(kStep);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "empty.");
  }
}

}  // namespace
