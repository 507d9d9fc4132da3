// Skill events on a battle over the headless device: fades kept and let go, slow motion changed in
// place, the hit stop that holds later events, camera changes given back, screen offsets by the
// skin's kind, scattered strikes, last attacks kept by the battle and values that are not numbers.
#include "battle/units/skill_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "battle/units/skin/skin.h"
#include "battle/units/unit_actions.h"
#include "battle/units/unit_tick.h"
#include "core/log.h"
#include "core/random.h"
#include "platform/win32/debug_output.h"
#include "tests/battle/battle_system_fixture.h"
#include "tests/battle/recording_skill_effects.h"

namespace {

using orvane::action2_event_t;
using orvane::action2inf_t;
using orvane::battle::carry_out_skill_event;
using orvane::battle::unit_t;
using skill_effects_test::RecordedEffects;

// The code is 65591 in all. These tests expect it to reach CreateExplode, while a bare 54 makes no
// effect for a bound unit.
constexpr int32_t kExplodeCode = 65537 + 54;

// Zero defaults let a test name just the columns its event needs. Designated initialisers have to
// follow this declaration order.
struct EventValues {
  int32_t arg = 0;
  int32_t code = 0;
  int32_t param = 0;
  float value = 0, value2 = 0, value3 = 0, value4 = 0;
};

// Builds the typed event, then copies its bytes into the raw row that the skill code takes. The
// copy length is the row's size, so the event type must be at least as large as the row.
action2inf_t EventRow(int32_t kind, const EventValues& v = {}) {
  action2_event_t event{kind, v.arg, v.code, v.param, v.value, v.value2, v.value3, v.value4, {}};
  action2inf_t row{};
  std::memcpy(&row, &event, sizeof row);
  return row;
}

// Sets up a unit in the middle of a skill: it stands at 5,5 with a null skin, faces 2 and aims at
// 6,5. The rows then act on real battle state, and the log text is gathered for the tests on held
// values.
class SkillEventsTest : public battle_test::BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    // A skip inside the base SetUp returns from that function alone, so this one has to stop too
    // before it uses the battle.
    if (IsSkipped()) return;
    // A fixed random state makes the picks of the scattered strike the same on each run.
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    RecordedEffects().clear();
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    LogEnabled = 1;
    action_.id = 40;
    unit_ = std::make_shared<unit_t>(battle_, 2);
    unit_->race = battle_test::Race(100);
    unit_->max_hp = unit_->hp = 10;
    unit_->body.skin = orvane::battle::make_null_skin(battle_, nullptr);
    unit_->move_to_field(battle_->current_field, {5, 5});
    field_->units.add(unit_);
    unit_->facing = 2;
    unit_->skill.action = &action_;
    unit_->skill.facing = 2;
    unit_->skill.start_cell = {5, 5};
    unit_->skill.cell = {6, 5};
  }
  void TearDown() override {
    // The sink captured this fixture, so it is taken out before the fixture goes away. The unit is
    // then let go before the base tears down the battle it was built on.
    SetDebugOutputSink({});
    unit_.reset();
    BattleWithPlayerTest::TearDown();
  }

  // The event holds a pointer to the row. A temporary row lives until the end of the calling
  // statement, which is long enough because the event is carried out at once.
  bool Run(const action2inf_t& row) { return carry_out_skill_event(*unit_, {0.0, &row}); }
  // There is no null check: the effects stay null until an event makes them, as the test with NaN
  // values shows. Call this after such an event has run.
  unit_t::skill_effects_t& Effects() { return *unit_->skill.effects; }

  // The unit's skill points at this action, so it has to live as long as the unit does.
  orvane::actioninf_t action_{};
  std::shared_ptr<unit_t> unit_;
  std::string log_;
};

TEST_F(SkillEventsTest, AFadeIntoDarknessIsKeptAndAFadeToClearLetsItGo) {
  // The rows differ only in their value: 0.5 is expected as a target of 0.5 over 0.5 s, and 2.0 as
  // a target of 1.0 over 2 s.
  const auto darken = EventRow(9, {.value = 0.5f}), clear = EventRow(9, {.value = 2.0f});
  Run(darken);
  const int32_t id = Effects().fade_tween;
  ASSERT_NE(id, 0);
  const orvane::system::fade_tween_t* tween = battle_->fade.find_tween(id);
  ASSERT_NE(tween, nullptr);
  EXPECT_FLOAT_EQ(tween->to, 0.5f);
  EXPECT_EQ(tween->duration, 0.5);
  EXPECT_TRUE(tween->keep) << "stays dark after it ends";

  // Stopping a quarter of a second into the half-second fade leaves the tween between its ends, so
  // the check of its start below can tell a turn from the current value from a jump.
  battle_->fade.update(0.25, 0.25);
  const float halfway = battle_->fade.find_tween(id)->current;
  Run(clear);
  EXPECT_EQ(Effects().fade_tween, 0) << "no longer the skill's";
  tween = battle_->fade.find_tween(id);
  ASSERT_NE(tween, nullptr) << "the same tween turned back";
  EXPECT_FLOAT_EQ(tween->from, halfway);
  EXPECT_FLOAT_EQ(tween->to, 1.0f);
  EXPECT_EQ(tween->duration, 2.0);
  EXPECT_FALSE(tween->keep);
  // The count of id 1 is 0 or 1, so the check allows for a tween under that id beside the skill's
  // own.
  EXPECT_EQ(battle_->fade.tweens.size(), 1u + battle_->fade.tweens.count(1)) << "none added";
}

TEST_F(SkillEventsTest, ASecondSlowMotionChangesTheFactorOfTheSkillsRequest) {
  Run(EventRow(11, {.value = 0.25f}));
  const int32_t id = Effects().speed_request;
  ASSERT_NE(id, 0);
  // The id and the single request together show that the factor was changed in place; a second
  // request would make the size 2.
  Run(EventRow(11, {.value = 0.5f}));
  EXPECT_EQ(Effects().speed_request, id);
  EXPECT_EQ(battle_->speed_requests.requests.size(), 1u);
  ASSERT_NE(battle_->speed_requests.current_speed, nullptr);
  EXPECT_EQ(*battle_->speed_requests.current_speed, 0.5);

  orvane::battle::release_skill_effects(*unit_);
  EXPECT_TRUE(battle_->speed_requests.requests.empty()) << "removed with the skill's end";
}

TEST_F(SkillEventsTest, CameraChangesAreMarkedAndGoBackToTheBaseAtTheEnd) {
  ASSERT_TRUE(battle_->field_camera);
  // Copied by value, so the checks at the end compare with the camera as it was before any event.
  const orvane::graphic::raw_camera_t base = *battle_->field_camera->base;
  // The arg picks what changes: 1 is yaw, 2 is pitch and 0 is the camera's target. Yaw is added to
  // the base, while a pitch value of 3.0 would pass the right angle and is held at 1.5707964.
  Run(EventRow(8, {.arg = 1, .value = 0.5f, .value2 = 0.2f}));
  Run(EventRow(8, {.arg = 2, .value = 3.0f, .value2 = 0.2f}));
  Run(EventRow(8, {.arg = 0, .value2 = 4.0f}));
  EXPECT_TRUE(Effects().yaw_changed && Effects().pitch_changed && Effects().camera_target_changed);
  EXPECT_FALSE(Effects().distance_changed);
  EXPECT_FLOAT_EQ(battle_->field_camera->target->yaw, base.yaw + 0.5f);
  EXPECT_FLOAT_EQ(battle_->field_camera->target->pitch, 1.5707964f) << "held at a right angle";
  EXPECT_EQ(battle_->camera_target().get(),
            static_cast<const orvane::field::drawable_t*>(player_->body.skin.get()));

  orvane::battle::restore_skill_effects(*unit_);
  EXPECT_FALSE(Effects().yaw_changed || Effects().pitch_changed || Effects().camera_target_changed);
  EXPECT_FLOAT_EQ(battle_->field_camera->target->yaw, base.yaw);
  EXPECT_FLOAT_EQ(battle_->field_camera->target->pitch, base.pitch);
}

TEST_F(SkillEventsTest, AHitStopHoldsLaterEventsWhileEventsDueInItsStepStillRun) {
  const auto stop = EventRow(15, {.value = 0.1f});
  const auto same_step = EventRow(23, {.value = 7.0f});
  const auto later = EventRow(23, {.value = 9.0f});
  // The queue keeps pointers to the rows, so they are named locals that outlive the ticks. One
  // step is about 0.0167 s, so the delays 0.01 and 0.015 both fall due in the first tick and 0.05
  // does not.
  unit_->skill.events = {{0.01, &stop}, {0.015, &same_step}, {0.05, &later}};
  bool owe = false, walked = false;
  const double step = 1.0 / 60.0;
  orvane::battle::tick_unit(*unit_, owe, walked, step);
  EXPECT_EQ(unit_->skill.lock_time, 7.0) << "due in the stop's step";
  EXPECT_EQ(unit_->skill.events.size(), 1u);
  // What is left of the third event's delay after the first tick. It must stay the same for as
  // long as the freeze time is above 0.
  const double waiting = unit_->skill.events.front().delay;
  int ticks = 1;
  // The cap of 60 ticks, one second, ends the loop if the event never runs, and the last check
  // then fails.
  while (unit_->skill.lock_time != 9.0 && ticks < 60) {
    orvane::battle::tick_unit(*unit_, owe, walked, step);
    ++ticks;
    if (unit_->skill.freeze_time > 0.0) {
      EXPECT_EQ(unit_->skill.events.front().delay, waiting) << "held during the stop";
    }
  }
  EXPECT_GE(ticks * step, 0.1 + waiting) << "ran only after the stop and its own wait";
  EXPECT_LT(ticks, 60);
}

TEST_F(SkillEventsTest, AScreenOffsetShowsOnlyForTheKindOfSkinItNames) {
  battle_->captured_viewport = {0, 0, 640, 480, 0.0f, 1.0f};
  D3DXMatrixIdentity(&battle_->captured_projection);
  D3DXMatrixIdentity(&battle_->captured_view);
  skill_effects_test::RecordingSkillEffects recording;
  // With the unit's null skin, 0x800 alone makes nothing, while 0x400, both bits or neither bit
  // make one effect. The case with both shows that 0x800 does not rule out a skin that 0x400
  // admits.
  struct Case {
    int32_t arg;
    size_t effects;
  } cases[] = {{0x800 | 0x2, 0}, {0x400 | 0x2, 1}, {0xC00 | 0x2, 1}, {0x2, 1}};
  for (const Case& c : cases) {
    RecordedEffects().clear();
    Run(EventRow(6, {.arg = c.arg, .code = kExplodeCode, .value3 = 10, .value4 = 20}));
    EXPECT_EQ(RecordedEffects().size(), c.effects) << std::hex << c.arg;
  }
}

TEST_F(SkillEventsTest, AScatteredStrikeMakesOneEffectPerPickedCellAndNoneAtTheTarget) {
  skill_effects_test::RecordingSkillEffects recording;
  Run(EventRow(6, {.arg = 0x2000, .code = kExplodeCode, .value = 1.0f}));
  const std::vector<orvane::point_t>& cells = unit_->skill.scatter_cells->patterns.at(1);
  ASSERT_FALSE(cells.empty());
  ASSERT_EQ(RecordedEffects().size(), cells.size());
  const orvane::field::field_grid& grid = *field_->grid();
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::vector<double>& at = RecordedEffects()[i].numbers;
    EXPECT_EQ(RecordedEffects()[i].creator, "CreateExplode");
    // Half a cell is added to reach the cell's centre: with a cell size of 2 and an origin of 0,
    // cell 5 lies at 11. The number between the two checked ones is left out.
    EXPECT_FLOAT_EQ(at[0], grid.cell_x * (cells[i].x + 0.5f) + grid.origin_x);
    EXPECT_FLOAT_EQ(at[2], grid.cell_z * (cells[i].y + 0.5f) + grid.origin_z);
  }
  EXPECT_EQ(unit_->skill.scatter_cells->counter, 1);

  RecordedEffects().clear();
  // The counter still goes from 1 to 2, so it counts strikes carried out and not effects made.
  Run(EventRow(6, {.arg = 0x2000, .code = 65537 + 79}));
  EXPECT_TRUE(RecordedEffects().empty()) << "a code past the dispatcher's is skipped";
  EXPECT_EQ(unit_->skill.scatter_cells->counter, 2);
}

TEST_F(SkillEventsTest, AnEffectBoundToAUnitIsOneHitEffectAndOnlyForHitCodes) {
  skill_effects_test::RecordingSkillEffects recording;
  Run(EventRow(6, {.arg = 0x10, .code = kExplodeCode, .value = 1.0f}));
  ASSERT_EQ(RecordedEffects().size(), 1u);
  EXPECT_EQ(RecordedEffects()[0].creator, "CreateExplode");
  RecordedEffects().clear();
  Run(EventRow(6, {.arg = 0x10, .code = 54, .value = 1.0f}));
  EXPECT_TRUE(RecordedEffects().empty()) << "below the hit codes";
}

TEST_F(SkillEventsTest, ALastAttackIsGuardedByItsUnitAndKeptByTheBattle) {
  skill_effects_test::RecordingSkillEffects recording;
  const auto bomb = EventRow(6, {.arg = 0x1000 | 0x2, .code = 65602, .value = 2, .value2 = 3});
  // This switch is shared by the recording creators. The check before it is set back is an EXPECT,
  // which goes on after a failure, so the switch cannot stay off.
  skill_effects_test::CreatorsMake() = false;
  Run(bomb);
  EXPECT_EQ(battle_->last_attack, nullptr) << "no effect, no record";
  skill_effects_test::CreatorsMake() = true;
  Run(bomb);
  ASSERT_NE(battle_->last_attack, nullptr);
  EXPECT_EQ(RecordedEffects().back().creator, "CreateLastBomb");
  EXPECT_EQ(battle_->last_attack->time, 3.0);
  EXPECT_EQ(battle_->last_attack->effect, (effect_handle_t{1, 1}));
  // The unit's guard has to be locked to reach the record, so it does not own it; the battle's
  // pointer keeps the record alive.
  EXPECT_EQ(unit_->guard.lock(), battle_->last_attack);
}

TEST_F(SkillEventsTest, AnEventWithAValueThatIsNotANumberDoesNothing) {
  const float nan = std::nanf("");
  Run(EventRow(11, {.value = nan}));
  Run(EventRow(15, {.value = nan}));
  // Here the value itself is good and only value4 is NaN, yet the whole row is dropped. The
  // effects stay null, so the refusal comes before anything is made.
  Run(EventRow(9, {.value = 0.5f, .value4 = nan}));
  EXPECT_TRUE(battle_->speed_requests.requests.empty());
  EXPECT_EQ(unit_->skill.freeze_time, 0.0);
  EXPECT_EQ(unit_->skill.effects, nullptr);
  EXPECT_NE(log_.find("has a value that is not finite"), std::string::npos);
}

// Values that once left the camera's distance NaN for the battle, ran a million ticks a frame or
// stopped every other unit are held where the event reads them.
TEST_F(SkillEventsTest, TimeScaleFactorsAndCameraDistanceFactorsAreHeld) {
  struct Case {
    float factor, speed;
  };
  // The factor is held between 0 and 8: 1e6 becomes 8, -1 becomes 0, and 0.5 passes unchanged.
  for (const Case& c : {Case{1e6f, 8.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}}) {
    Run(EventRow(11, {.value = c.factor}));
    ASSERT_NE(battle_->speed_requests.current_speed, nullptr);
    EXPECT_EQ(*battle_->speed_requests.current_speed, c.speed) << c.factor;
  }
  Run(EventRow(8, {.arg = 3, .value = -4.0f, .value2 = 0.0f}));
  for (int frame = 0; frame < 5; ++frame) battle_->field_camera->update(1.0 / 60);
  EXPECT_EQ(battle_->field_camera->current->distance, 0.0f) << "a distance factor below 0 is 0";
  EXPECT_NE(log_.find("warning: btlAction2: time scale factor 1e+06 is held to 8."),
            std::string::npos)
      << log_;
}

// A dash of 30,000,000 cells once tried every cell back from its far end.
TEST_F(SkillEventsTest, AFarDashEndsOnTheGrid) {
  // The unit is not put back between the two dashes, so the second starts from the cell where the
  // first one ended.
  for (const int32_t facing : {2, 6}) {
    unit_->skill.facing = facing;
    Run(EventRow(20, {.arg = 30000000}));
    EXPECT_TRUE(battle_->current_field->entry_grid()->is_open(unit_->cell))
        << unit_->cell.x << "," << unit_->cell.y;
  }
  EXPECT_NE(log_.find("dash cells 3e+07 is held to 1024."), std::string::npos) << log_;
}

// Two yaw rows more than FLT_MAX apart once hung the battle or left its yaw NaN; hit stops, skill
// locks and ground marks of 1e30 s and a jump of 3e38 stayed for the battle.
TEST_F(SkillEventsTest, AbsurdTimelineValuesAreHeld) {
  // Both yaws are finite floats, so a check for NaN or infinity alone lets them through, but their
  // difference of 5.9e38 is beyond FLT_MAX. Held to four times pi either way, they stay close
  // enough to subtract.
  Run(EventRow(8, {.arg = 1, .value = -3e38f, .value2 = 0.0f}));
  battle_->field_camera->update(1.0 / 60);
  Run(EventRow(8, {.arg = 1, .value = 2.9e38f, .value2 = 0.0f}));
  for (int frame = 0; frame < 3; ++frame) battle_->field_camera->update(1.0 / 60);
  EXPECT_TRUE(std::isfinite(battle_->field_camera->current->yaw));
  // The bound is the held yaw offset of four times pi, with 1e-3 for rounding.
  EXPECT_LE(std::fabs(battle_->field_camera->current->yaw - battle_->field_camera->base->yaw),
            4 * std::numbers::pi_v<float> + 1e-3f);

  EXPECT_TRUE(Run(EventRow(15, {.value = 1e30f})));
  EXPECT_EQ(unit_->skill.freeze_time, 3600.0);
  Run(EventRow(23, {.value = 1e30f}));
  EXPECT_EQ(unit_->skill.lock_time, 3600.0);
  // The speed is held from above at 1000 and the gravity from below at 1, so even the fastest jump
  // comes down.
  Run(EventRow(13, {.value = 3e38f, .value2 = -5.0f}));
  EXPECT_EQ(unit_->body.rise_speed, 1000.0f);
  EXPECT_EQ(unit_->body.gravity, 1.0f);
  for (const char* line : {"camera yaw -3e+38 is held to -12.5664.", "hit stop time 1e+30 is held",
                           "skill lock time 1e+30 is held", "jump speed 3e+38 is held to 1000."})
    EXPECT_NE(log_.find(line), std::string::npos) << line << "\n" << log_;
}

// A jump row without gravity once left its unit airborne for the battle: never knocked back again,
// and with a rise speed climbing out of the fight.
TEST_F(SkillEventsTest, AJumpWithoutGravityLands) {
  Run(EventRow(13, {.value = 10.0f, .value2 = 0.0f}));
  ASSERT_GT(unit_->body.height, 0.0f);
  EXPECT_EQ(unit_->body.gravity, 1.0f) << "the least gravity";
  int frames = 0;
  // The limit is 3600 ticks, one minute of battle, so a unit that never lands fails the check
  // below and does not hang the test.
  for (bool owe = false, walked = false; unit_->body.height > 0.0f && frames < 60 * 60; ++frames)
    orvane::battle::tick_unit(*unit_, owe, walked, 1.0 / 60);
  EXPECT_EQ(unit_->body.height, 0.0f) << "airborne after a minute";
  // A rise speed of 10 against a gravity of 1 takes 10 s up and 10 s down. The 21 s leave one
  // second for the start height and the stepping.
  EXPECT_LE(frames, 60 * 21) << "up and down at the least gravity";
}

}  // namespace
