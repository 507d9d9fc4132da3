// Starting, beginning and cancelling actions on units whose skin plays the motions a test gives:
// the timeline scheduled as hit and skill events, a missing motion, gauge costs, the playback
// rate, confusion's diversions and what a cancel ends or keeps.
#include "battle/units/unit_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/units/action_timelines.h"
#include "core/random.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/units/tick_fixture.h"
#include "tests/battle/units/timeline_rows.h"

namespace {

using orvane::action2inf_t;
using orvane::actioninf_t;
using orvane::point_t;
using orvane::battle::begin_approach;
using orvane::battle::cancel_action;
using orvane::battle::unit_t;

// A small timeline and one action row are set up anew for each test, then begin_approach,
// start_action and cancel_action run on units whose skin knows only the motions given to it.
// Beginning an action turns its timeline into waiting events: hits go to the unit's queued_actions
// and other entries to skill.events. Cancelling undoes this in two strengths, chosen by its second
// argument. The tests never advance time, so they see the events as they were scheduled. The
// action row is shared by pointer, so a change to its flags also reaches an action already begun.
constexpr int32_t kAction = 30;
constexpr int32_t kAttackMotion = 10;  // "ATTACK0_BEGIN"
constexpr uint32_t kMultiHit = 0x20000000;
constexpr uint32_t kKeepsEvents = 0x2000;
constexpr uint32_t kMayWander = 0x10;

action2inf_t Row(int32_t type, int32_t word = 0, float seconds = 0.0f) {
  return battle_test::TimelineRow(type, word, 0, seconds);
}

// Action 30: a closing hit at 0.1 s, counted hits at 0.2 s and 0.4 s, a sound at 0.4 s.
const std::vector<action2inf_t>& TimelineRows() {
  // A clock row with word 0 sets the time and one with word 1 adds to it: 0.1, then 0.2, then 0.2
  // + 0.2 = 0.4. Entries take the time of the last clock before them, so the final hit and the
  // sound share 0.4 s.
  static const std::vector<action2inf_t> rows = {Row(1, kAction), Row(3, 0, 0.1f), Row(5),
                                                 Row(3, 0, 0.2f), Row(4),          Row(3, 1, 0.2f),
                                                 Row(4),          Row(7)};
  return rows;
}

class UnitActions : public tick_test::TickTest {
 protected:
  // Confused units other than the party's always divert when the first draw lets them, and never
  // turn otherwise.
  static void SetUpTestSuite() {
    // This set-up hides the base suite's own, which then does not run, so the data roots must be
    // set again here before the configuration is written.
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    tick_test::WriteTickConfig({{69, 1.0f}, {71, 0.0f}});
  }
  void SetUp() override {
    TickTest::SetUp();
    // A fixed seed makes the draws repeatable; the exact number of walks in the confusion test
    // depends on it.
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    orvane::battle::set_action_timelines(orvane::battle::compile_action_timelines(TimelineRows()));
    // The id must match the begin row of the timeline, or the action would not find its entries.
    action_.id = kAction;
    action_.motion = kAttackMotion;
    action_.ability = 7;
    action_.self_ability = 8;
    action_.effect_code = -1;
    action_.voice_category = 3;
    std::strcpy(action_.sound_name, "*");
  }
  void TearDown() override {
    // The timelines are set for the whole program, so they are taken away before the next test.
    orvane::battle::clear_action_timelines();
    TickTest::TearDown();
  }

  // The skin plays the attack motion and the looping stand that Unit adds; any other motion counts
  // as missing.
  std::shared_ptr<unit_t> Attacker() { return Unit({{"ATTACK0_BEGIN", 1.0}}); }

  actioninf_t action_{};
};

TEST_F(UnitActions, AnActionBeginsWithItsTimelineAsHitAndSkillEvents) {
  const auto unit = Attacker();
  unit->facing = 2;
  ASSERT_TRUE(begin_approach(*unit, &action_, {6, 4}, -1));

  const unit_t::skill_state_t& skill = unit->skill;
  EXPECT_EQ(skill.action, &action_);
  EXPECT_EQ(skill.chain_action, &action_);
  EXPECT_EQ(skill.serial, 1);
  EXPECT_EQ(skill.start_cell, (point_t{4, 4}));
  EXPECT_EQ(skill.cell, (point_t{6, 4}));
  EXPECT_EQ(skill.direction, 2) << "the unit's facing for -1";
  EXPECT_EQ(unit->body.motion_index, kAttackMotion);
  EXPECT_EQ(tick_test::SpokenVoices(), std::vector<int32_t>{3});

  struct Expected {
    double delay, rest;
    int32_t index, type;
    bool carries_avails;
  };
  // The rest is the time left until the last counted hit: 0.4 - 0.2 = 0.2, then 0. The closing hit
  // keeps index 1 from its place at 0.1 s, yet waits with an infinite delay behind the others. It
  // is not counted, so the hit count is 2.
  const Expected expected[] = {
      {0.2, 0.2, 2, 4, false}, {0.4, 0.0, 3, 4, false}, {INFINITY, NAN, 1, 5, true}};
  ASSERT_EQ(unit->queued_actions.size(), 3u) << "closing hits queue behind the counted ones";
  for (size_t i = 0; i < 3; ++i) {
    const unit_t::action_event_t& event = unit->queued_actions[i];
    const Expected& e = expected[i];
    // Infinity less infinity is not a number, and a NaN is not even equal to itself, so neither
    // can be checked by a difference.
    if (std::isinf(e.delay)) {
      EXPECT_TRUE(std::isinf(event.delay)) << i;
    } else {
      EXPECT_NEAR(event.delay, e.delay, 1e-6) << i;
    }
    if (std::isnan(e.rest)) {
      EXPECT_TRUE(std::isnan(event.rest_time)) << i;
    } else {
      EXPECT_NEAR(event.rest_time, e.rest, 1e-6) << i;
    }
    EXPECT_EQ(event.hit_index, e.index) << i;
    EXPECT_EQ(event.hit_count, 2) << i;
    EXPECT_EQ(event.row->type, e.type) << i;
    // Unless the action is multi-hit, only the closing hit carries the ability numbers, so they
    // are not applied once per counted hit.
    EXPECT_EQ(event.target_avails, e.carries_avails ? 7 : 0) << i;
    EXPECT_EQ(event.self_avails, e.carries_avails ? 8 : 0) << i;
    EXPECT_EQ(event.serial, 1);
    EXPECT_EQ(event.effect_code, 0) << "no default code without a head-up display record";
    EXPECT_EQ(event.sound, "");
    EXPECT_EQ(event.aim_cell, (point_t{6, 4}));
    EXPECT_EQ(event.post_actions, skill.post_actions) << "one record map for the action";
  }
  // The sound entry is no hit, so it waits in the skill's own list and not among the queued hits.
  ASSERT_EQ(skill.events.size(), 1u);
  EXPECT_NEAR(skill.events[0].delay, 0.4, 1e-6);
  EXPECT_EQ(skill.events[0].row->type, 7);

  // The flag is set before a second unit begins, because the numbers a hit carries are settled
  // when it is queued.
  action_.flags = kMultiHit;
  const auto multi = Attacker();
  ASSERT_TRUE(begin_approach(*multi, &action_, {6, 4}, -1));
  for (const unit_t::action_event_t& event : multi->queued_actions)
    EXPECT_EQ(event.target_avails, 7) << "every hit of a multi-hit action";
}

TEST_F(UnitActions, AnActionWhoseMotionIsMissingDoesNotBegin) {
  const auto unit = Unit();
  unit->fgauge_max = unit->fgauge = 100;
  // These flags would cost gauge, so the full 100 afterwards shows that nothing is paid before the
  // motion is known to play.
  action_.flags = 0x3;
  EXPECT_FALSE(begin_approach(*unit, &action_, {6, 4}, -1));
  EXPECT_EQ(unit->skill.action, nullptr);
  EXPECT_EQ(unit->skill.serial, 0);
  EXPECT_TRUE(unit->queued_actions.empty());
  EXPECT_TRUE(unit->skill.events.empty());
  EXPECT_FLOAT_EQ(unit->fgauge, 100) << "nothing spent";
  EXPECT_TRUE(tick_test::SpokenVoices().empty());

  // This attacker's skin does have the attack motion, so the refusal comes from the index of -1
  // itself.
  action_.motion = -1;
  EXPECT_FALSE(begin_approach(*Attacker(), &action_, {6, 4}, -1)) << "an unplayable action";
}

TEST_F(UnitActions, GaugeCostsAreSpentAndNeverLeaveTheGaugeNegative) {
  struct Case {
    uint32_t flags;
    float fgauge;
    int32_t gauge;
    float fgauge_after;
    int32_t gauge_after;
  };
  // Flags of 0x3 take 60, so 100 leaves 40, while 50 would leave -10 and stops at 0; the action
  // begins all the same. 0x1 takes 20, and 0x4 takes one from the other gauge and leaves this one
  // alone.
  for (const Case c : {Case{0x3, 50, 2, 0, 2},
                       {0x3, 100, 2, 40, 2},
                       {0x1, 30, 2, 10, 2},
                       {0x4, 30, 2, 30, 1},
                       {0x0, 30, 2, 30, 2}}) {
    const auto unit = Attacker();
    unit->fgauge_max = 100;
    unit->fgauge = c.fgauge;
    unit->gauge_max = 3;
    unit->gauge = c.gauge;
    action_.flags = c.flags;
    ASSERT_TRUE(begin_approach(*unit, &action_, {6, 4}, -1)) << c.flags;
    EXPECT_FLOAT_EQ(unit->fgauge, c.fgauge_after) << c.flags;
    EXPECT_EQ(unit->gauge, c.gauge_after) << c.flags;
  }
}

TEST_F(UnitActions, QuickAndQuickDownScaleThePlaybackUntilTheCancel) {
  const auto unit = Attacker();
  // The entries are written directly, so the test controls the exact values without going through
  // add_status.
  auto& entries = unit->status_entries();
  entries[orvane::item_effect_type::quick].active = true;
  entries[orvane::item_effect_type::quick].value0 = 1.5f;
  entries[orvane::item_effect_type::quick_down].active = true;
  entries[orvane::item_effect_type::quick_down].value0 = 0.2f;
  ASSERT_TRUE(begin_approach(*unit, &action_, {6, 4}, -1));
  // The slowdown is subtracted, not multiplied in: 1.5 - 0.2 = 1.3, where scaling by 0.8 would
  // give 1.2.
  EXPECT_FLOAT_EQ(unit->body.rate_scale, 1.3f);
  EXPECT_FLOAT_EQ(unit->body.motion_rate, 1.3f) << "the motion's base rate is 1";
  ASSERT_TRUE(unit->skill.effects) << "a changed rate is given back at the end";

  cancel_action(*unit, true);
  EXPECT_FLOAT_EQ(unit->body.rate_scale, 1.0f);
  EXPECT_FLOAT_EQ(unit->body.motion_rate, 1.0f);
  EXPECT_FALSE(unit->skill.effects);
}

TEST_F(UnitActions, AFullCancelEndsTheActionAndItsWaitingEventsUnlessItKeepsThem) {
  for (const uint32_t flags : {0u, kKeepsEvents}) {
    const auto unit = Attacker();
    ASSERT_TRUE(begin_approach(*unit, &action_, {6, 4}, -1));
    unit->knocked = true;
    unit->acting = true;
    unit->skill.combo_requests = 2;
    unit->path.walking = true;
    unit->path.sliding = true;
    const int32_t walks = unit->path.walk_count;
    // Set after the action began, so it is the cancel that reads the flag, through the pointer the
    // unit holds.
    action_.flags = flags;

    // The plain cancel comes first because the full one drops the action. It ends the walk and the
    // combo requests but leaves a slide running.
    cancel_action(*unit, false);
    EXPECT_EQ(unit->skill.action, &action_) << "a plain cancel keeps the action";
    EXPECT_EQ(unit->skill.combo_requests, 0);
    EXPECT_FALSE(unit->path.walking);
    EXPECT_EQ(unit->path.walk_count, walks + 1);
    EXPECT_TRUE(unit->path.sliding);

    cancel_action(*unit, true);
    EXPECT_EQ(unit->skill.action, nullptr);
    EXPECT_EQ(unit->skill.chain_action, nullptr);
    EXPECT_EQ(unit->skill.serial, 0);
    EXPECT_FALSE(unit->knocked) << "the flight ends at once";
    EXPECT_FALSE(unit->acting);
    EXPECT_FALSE(unit->path.sliding);
    EXPECT_TRUE(unit->skill.events.empty());
    // The flag spares only the three queued hits; the skill's own events are dropped in both
    // cases.
    EXPECT_EQ(unit->queued_actions.size(), flags == kKeepsEvents ? 3u : 0u) << flags;
  }
}

TEST_F(UnitActions, AConfusedUnitMayWalkToAFreeNeighbourInsteadOfActing) {
  const auto unit = Attacker();
  auto& confuse = unit->status_entries()[orvane::item_effect_type::confuse];
  confuse.active = true;
  action_.flags = kMayWander;
  // One neighbour is taken, which leaves seven that a walk may choose.
  Place(field_, {4, 3});
  int32_t walks = 0;
  for (int call = 0; call < 20; ++call) {
    // The order of the round before is dropped, so an active path can only come from this call.
    unit->clear_order();
    // The answer is false whether the unit walks or not, so the path is what tells the two apart.
    EXPECT_FALSE(orvane::battle::start_action(*unit, &action_, 0));
    if (!unit->path.active) continue;
    ++walks;
    const point_t to = unit->path.cell;
    EXPECT_TRUE(std::abs(to.x - 4) <= 1 && std::abs(to.y - 4) <= 1 && to != (point_t{4, 4}) &&
                to != (point_t{4, 3}))
        << "a free neighbour: " << to.x << "," << to.y;
    EXPECT_EQ(unit->skill.action, nullptr);
  }
  // Ten of twenty holds for this seed and this sequence of draws; a draw added or removed on the
  // way can change the number.
  EXPECT_EQ(walks, 10) << "the first draw at 0.5 lets half of them divert";

  // The same call with only the confusion switched off shows that the walks came from it and not
  // from the action's flag.
  confuse.active = false;
  unit->clear_order();
  orvane::battle::start_action(*unit, &action_, 0);
  EXPECT_FALSE(unit->path.active) << "no confusion, no walk";
}

}  // namespace
