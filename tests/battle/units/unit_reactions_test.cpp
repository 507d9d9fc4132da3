// Hit points by ratio, reactions, staggers, the start of death, the victory pose and the action
// gates of a unit.
#include "battle/units/unit_reactions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/units/action_gates.h"
#include "battle/units/hit_point_ratios.h"
#include "battle/units/unit_death.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/units/tick_fixture.h"

namespace {

using namespace tick_test;
using orvane::item_effect_type;
using orvane::battle::damage_by_ratio;
using orvane::battle::heal_by_ratio;
using orvane::battle::kDamageReaction;
using orvane::battle::kResurrectionReaction;
using orvane::battle::start_reaction;

// Drives the hit point, reaction, stagger, death and victory functions directly on units from the
// tick fixture, without running a whole battle tick. The functions meet in the unit's flags:
// acting, stagger_pending, death_pending and victory_pose decide what may start and what has to
// wait. Reactions are moved on by hand in steps of kStep, and where the motion itself must
// progress the skin is updated before the reaction. Spoken voices gather in one list, which the
// tests read to see whether a hit or a death was heard.
constexpr int32_t kHurtVoice = 21, kDeathVoice = 7;

class UnitReactions : public TickTest {};

TEST_F(UnitReactions, DamageByRatioHurtsDefeatsOrStopsAtTheUndyingPoint) {
  struct Case {
    const char* what;
    float hp;
    bool undying;
    bool busy;
    float hp_after;
    std::vector<int32_t> voices;
    bool dying, death_pending;
  };
  // The ratio is taken of the maximum, not of what is left: 0.05 of 100 is 5, so 100 falls to 95
  // and 5 falls to 0. The undying unit would also reach 0 but is held at 1 and cries as if merely
  // hurt. The busy unit does reach 0, yet its death and its voice are put off.
  const Case cases[] = {
      {"5 of 100 taken, the unit cries", 100, false, false, 95, {kHurtVoice}, false, false},
      {"at 5 left it falls", 5, false, false, 0, {kDeathVoice}, true, false},
      {"a busy unit dies once it is free", 5, false, true, 0, {}, false, true},
      {"undying keeps 1", 5, true, false, 1, {kHurtVoice}, false, false},
  };
  for (const Case& c : cases) {
    // The voice list is shared by the cases; without this a case would also see the voices of the
    // one before.
    SpokenVoices().clear();
    auto unit = Unit();
    unit->hp = c.hp;
    unit->status.undying = c.undying;
    unit->stagger_pending = c.busy;
    damage_by_ratio(*unit, 0.05f);
    EXPECT_FLOAT_EQ(unit->hp, c.hp_after) << c.what;
    EXPECT_EQ(SpokenVoices(), c.voices) << c.what;
    EXPECT_EQ(unit->dying, c.dying) << c.what;
    EXPECT_EQ(unit->death_pending, c.death_pending) << c.what;
  }
}

TEST_F(UnitReactions, RatiosOfNothingAndDownedUnitsChangeNothing) {
  auto unit = Unit();
  unit->hp = 50;
  // Zero, negative and NaN ratios are ignored, so negative damage cannot heal and a NaN cannot
  // spread into the hit points.
  damage_by_ratio(*unit, 0.0f);
  damage_by_ratio(*unit, -0.5f);
  heal_by_ratio(*unit, NAN);
  EXPECT_FLOAT_EQ(unit->hp, 50);
  heal_by_ratio(*unit, 0.25f);
  EXPECT_FLOAT_EQ(unit->hp, 75);
  // 75 + 100 would be 175; the heal is cut at the maximum.
  heal_by_ratio(*unit, 1.0f);
  EXPECT_FLOAT_EQ(unit->hp, 100) << "held at the maximum";
  // Setting the field directly skips the start of death, so dying stays false unless one of the
  // next two calls wrongly sets it.
  unit->hp = 0;
  heal_by_ratio(*unit, 0.5f);
  damage_by_ratio(*unit, 0.5f);
  EXPECT_FLOAT_EQ(unit->hp, 0);
  EXPECT_TRUE(SpokenVoices().empty());
  EXPECT_FALSE(unit->dying);
}

TEST_F(UnitReactions, AReactionWithoutItsBeginningPlaysTheFallbackAndCompletesAtOnce) {
  auto unit = Unit({{"DAMAGE", 0.0}});
  int done = 0;
  // Without DAMAGE_BEGIN there is no end motion to wait for, so the callback runs inside
  // start_reaction, before it returns. A caller must be ready for that.
  ASSERT_TRUE(start_reaction(*unit, kDamageReaction, 0, 1.0f, 0.5, [&done] { ++done; }));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Skin(*unit).animation_name, "DAMAGE");
  EXPECT_FALSE(unit->reaction_motion_found);
  // 29 steps fall short of 0.5 s and 31 pass it, so a step is about 1/60 s. The second extra step
  // keeps rounding in the summed time from deciding the result.
  for (int i = 0; i < 29; ++i) orvane::battle::advance_reaction(*unit, kStep);
  EXPECT_TRUE(unit->acting) << "held for the whole duration";
  orvane::battle::advance_reaction(*unit, kStep);
  orvane::battle::advance_reaction(*unit, kStep);
  EXPECT_FALSE(unit->acting);
  EXPECT_EQ(Skin(*unit).animation_name, "STAND");
  // The callback must not run a second time when the unit returns to STAND.
  EXPECT_EQ(done, 1);
}

TEST_F(UnitReactions, AReactionPlaysItsEndMotionAtItsSpeedThenCompletes) {
  auto unit = Unit({{"DAMAGE_BEGIN", 0.2}, {"DAMAGE_END", 0.2}});
  int done = 0;
  ASSERT_TRUE(start_reaction(*unit, kDamageReaction, 0, 2.0f, 0.5, [&done] { ++done; }));
  EXPECT_FLOAT_EQ(unit->body.motion_rate, 2.0f);
  // Of the 0.5 s asked for, 0.25 s is kept back for the end motion, which leaves 0.5 - 0.25 = 0.25
  // s.
  EXPECT_NEAR(unit->reaction_time_left, 0.25, 1e-12) << "the end motion starts 0.25 s early";
  EXPECT_FALSE(orvane::battle::can_start_action(*unit));
  EXPECT_FALSE(start_reaction(*unit, kDamageReaction, 0, 1.0f, 0.5, nullptr)) << "a second";
  // 16 steps of about 1/60 s make some 0.27 s, just past the 0.25 s mark. By then the end motion
  // is showing, the callback has run and a new action may start, all before the unit is back at
  // STAND.
  for (int i = 0; i < 16; ++i) {
    unit->body.skin->update(kStep);
    orvane::battle::advance_reaction(*unit, kStep);
  }
  EXPECT_TRUE(orvane::battle::can_start_action(*unit)) << "0.25 s into a damage reaction";
  EXPECT_EQ(Skin(*unit).animation_name, "DAMAGE_END");
  EXPECT_EQ(done, 1);
  // The bound on the loop makes a reaction that does not finish fail the check below instead of
  // hanging the test.
  for (int i = 0; i < 16 && unit->acting; ++i) {
    unit->body.skin->update(kStep);
    orvane::battle::advance_reaction(*unit, kStep);
  }
  EXPECT_FALSE(unit->acting);
  EXPECT_EQ(Skin(*unit).animation_name, "STAND");
}

TEST_F(UnitReactions, AResurrectionReplacesADamageReactionButNotTheOtherWay) {
  auto unit = Unit({{"DAMAGE_BEGIN", 0.0}, {"RESURRECT_BEGIN", 0.0}});
  ASSERT_TRUE(start_reaction(*unit, kDamageReaction, 0, 1.0f, 1.0, nullptr));
  ASSERT_TRUE(orvane::battle::start_resurrection_motion(*unit, nullptr));
  EXPECT_EQ(unit->action_kind, kResurrectionReaction);
  EXPECT_EQ(Skin(*unit).animation_name, "RESURRECT_BEGIN");
  // The refusal holds even with 2 instead of 0 as the third argument, and the running resurrection
  // keeps its action kind.
  EXPECT_FALSE(start_reaction(*unit, kDamageReaction, 2, 1.0f, 1.0, nullptr));
  EXPECT_EQ(unit->action_kind, kResurrectionReaction);
}

TEST_F(UnitReactions, ArmourAndRankRefuseReactionsThatAreNotForced) {
  const orvane::actioninf_t locked = Action(0x40000);
  struct Case {
    const char* what;
    std::function<void(unit_t&)> make;
    bool level0, level1;
  };
  // The second argument of can_react separates two groups. A boss and super armour refuse when it
  // is false but give way when it is true; a locked skill and the victory pose refuse both times.
  const Case cases[] = {
      {"a plain unit", [](unit_t&) {}, true, true},
      {"a boss", [](unit_t& u) { u.is_boss = true; }, false, true},
      {"super armour", [](unit_t& u) { u.add_status(item_effect_type::armor, 1, 0, 1, 10); }, false,
       true},
      {"a locked skill", [&locked](unit_t& u) { u.skill.action = &locked; }, false, false},
      {"the victory pose", [](unit_t& u) { u.victory_pose = true; }, false, false},
  };
  for (const Case& c : cases) {
    auto unit = Unit();
    c.make(*unit);
    EXPECT_EQ(orvane::battle::can_react(*unit, false, false, false), c.level0) << c.what;
    EXPECT_EQ(orvane::battle::can_react(*unit, true, false, false), c.level1) << c.what;
    unit->skill.action = nullptr;
  }
}

TEST_F(UnitReactions, StaggersKeepTheLongerWaitAndCountDown) {
  auto unit = Unit();
  EXPECT_FALSE(orvane::battle::request_stagger(*unit, 0.0));
  EXPECT_TRUE(orvane::battle::request_stagger(*unit, 0.3));
  // A shorter request is accepted but does not shorten or extend the wait: the result is the
  // larger of 0.3 and 0.2, not their sum.
  EXPECT_TRUE(orvane::battle::request_stagger(*unit, 0.2));
  EXPECT_DOUBLE_EQ(unit->stagger_time, 0.3);
  orvane::battle::advance_stagger(*unit, 0.2);
  EXPECT_TRUE(unit->stagger_pending);
  // The steps of 0.2 and 0.1 use up the whole 0.3 s, and reaching the end clears the flag.
  orvane::battle::advance_stagger(*unit, 0.1);
  EXPECT_FALSE(unit->stagger_pending);
}

TEST_F(UnitReactions, DeathWaitsWhileTheUnitIsBusy) {
  auto unit = Unit();
  unit->acting = true;
  // True means that the death was accepted, not that it has begun: a busy unit gets only
  // death_pending.
  EXPECT_TRUE(orvane::battle::start_dying(*unit));
  EXPECT_TRUE(unit->death_pending);
  EXPECT_FALSE(unit->dying);
  orvane::battle::start_pending_death(*unit);
  EXPECT_FALSE(unit->dying) << "still acting";
  unit->acting = false;
  // The first call changed nothing while the unit was acting, so start_pending_death has to be
  // called again once it is free. The single voice checked below shows that the wait itself was
  // silent.
  orvane::battle::start_pending_death(*unit);
  EXPECT_TRUE(unit->dying);
  EXPECT_FALSE(unit->death_pending);
  EXPECT_EQ(SpokenVoices(), std::vector<int32_t>{kDeathVoice});
}

TEST_F(UnitReactions, TheVictoryPoseNeedsTheWinMotionAndAFreeLivingUnit) {
  auto without = Unit();
  EXPECT_FALSE(orvane::battle::play_win_motion(*without));
  EXPECT_FALSE(without->victory_pose);
  auto unit = Unit({{"WIN", 1.0}});
  unit->acting = true;
  EXPECT_FALSE(orvane::battle::play_win_motion(*unit));
  unit->acting = false;
  EXPECT_TRUE(orvane::battle::play_win_motion(*unit));
  EXPECT_TRUE(unit->victory_pose);
  // 2 is the index of WIN in the motion table, and the pose is played once rather than looped.
  EXPECT_EQ(unit->body.skin->motion_id, 2);
  EXPECT_FALSE(unit->body.skin->loop);
}

TEST_F(UnitReactions, ChainsAndInterruptionsFollowTheComboWindows) {
  const orvane::actioninf_t combo = Action(0x10000, 7);
  auto unit = Unit();
  EXPECT_FALSE(orvane::battle::can_chain(*unit)) << "no skill";
  unit->skill.action = unit->skill.chain_action = &combo;
  // Held the same for the whole table, so that just the elapsed time and the two counts vary.
  unit->skill.lock_time = 0.0;
  struct Case {
    double elapsed;
    int32_t requests, done;
    bool chain, interrupt;
  };
  // The windows of the suite's configuration: 0.4 s for a first follow-up, 0.6 s for a second.
  for (const Case& c :
       {Case{0.3, 0, 0, true, false}, Case{0.5, 0, 0, false, true}, Case{0.5, 1, 0, true, false},
        Case{0.7, 1, 1, false, true}, Case{0.1, 2, 0, false, false}}) {
    unit->skill.elapsed = c.elapsed;
    unit->skill.combo_requests = c.requests;
    unit->skill.combo_done = c.done;
    EXPECT_EQ(orvane::battle::can_chain(*unit), c.chain) << c.elapsed << " " << c.requests;
    EXPECT_EQ(orvane::battle::can_interrupt(*unit), c.interrupt) << c.elapsed << " " << c.requests;
  }
}

}  // namespace
