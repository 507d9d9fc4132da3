// Hit events resolved on units standing on an open field: which targets a hit reaches and how many
// its sample rate keeps, what the damage avails and defeats do, one number for all hits of an
// action, and the reactions: knockbacks, staggers and the voice a hit leaves.
#include "battle/units/hit_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "battle/mode/frame_records.h"
#include "battle/units/hit_config.h"
#include "battle/units/hit_reactions.h"
#include "gamedata/ability_records.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/recorded_popups.h"
#include "tests/battle/units/tick_fixture.h"
#include "tests/gamedata/table_files.h"

namespace {

using namespace tick_test;
using orvane::point_t;
using popup_test::Popups;
namespace battle = orvane::battle;

// Most tests build an event with Event(), hand it to run_order and read what it did from the
// target: its hp, whether it is acting, staggering or knocked, the popups and the spoken voices.
// The event names its damage by the id of an avail row, and those rows and the hit config are
// written once for the suite, before a test looks them up. Two plain tests check the sampling and
// shake formulas without a battle. Units stay on the field until removed, so the cases within a
// test use cells of their own.
constexpr uint32_t kAreaMode = 1u << 11, kKeepsUserFromDamage = 1u << 24, kMultiHit = 1u << 29;
constexpr uint32_t kDeadStayStill = 1u << 23, kSampled = 1u << 28;
constexpr int32_t kEveryUnit = 103;

// Ids of the rows that SetUpTestSuite writes to btlAvail.dat. No row has id 0, which the tests
// pass for an event that carries no avail set.
enum avail_set : int32_t {
  kWeapon = 1,
  kNothingSkill = 2,
  kDefeatAtTenth = 3,
  kDefeatAboveTenth = 4,
  kTenPoints = 5,
  kSeventyPoints = 6,
  kPoisonsSelf = 7,
};

// Fills the front of the row's values and leaves the rest at zero. The loop takes its bound from p
// alone, so p must not be longer than row.values.
orvane::availinf_t Avail(int32_t id, int32_t kind, std::vector<double> p) {
  orvane::availinf_t row{};
  row.id = id;
  row.kind = kind;
  for (size_t i = 0; i < p.size(); ++i) row.values[i] = p[i];
  return row;
}

class HitResolution : public TickTest {
 protected:
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    // Criticals x 1.5 and x 2, knocks of 3 + 2r cells, drains x 0.6, no damage variation.
    WriteTickConfig({{54, 1.5f}, {55, 2.0f}, {63, 3.0f}, {64, 2.0f}, {65, 1.0f}, {81, 0.6f}});
    battle_test::WriteGameFile(
        "data\\btlAvail.dat",
        gamedata_test::Fld1Of(
            std::vector{Avail(kWeapon, 1, {1.0}), Avail(kNothingSkill, 2, {0.0, 0.0}),
                        Avail(kDefeatAtTenth, 5, {0.1}), Avail(kDefeatAboveTenth, 5, {0.11}),
                        Avail(kTenPoints, 2, {0.0, 10.0}), Avail(kSeventyPoints, 2, {0.0, 70.0}),
                        Avail(kPoisonsSelf, 15, {0.02, 0, 3, 0, 10, 9, 1, 1})}));
  }
  void SetUp() override {
    TickTest::SetUp();
    // The config is dropped before each test so that values kept from an earlier suite do not
    // stand in for the ones written above.
    battle::reset_hit_config();
    Popups().clear();
    row_.bound = 1;  // units stand on one cell
  }

  // A counted hit row of a timeline with the flags, sample rate and reaction rate.
  static orvane::action2inf_t HitRow(uint32_t flags, float sample, float reaction) {
    // The hit is filled through its typed form and copied byte by byte into the general row, which
    // keeps clear of an aliasing cast. The two types must have the same layout; fields not set
    // here are zero.
    orvane::action2_hit_t hit{};
    hit.type = orvane::action2inf_t::kCountedHit;
    hit.flags = flags;
    hit.sample_rate = sample;
    hit.reaction_rate = reaction;
    orvane::action2inf_t row;
    std::memcpy(&row, &hit, sizeof row);
    return row;
  }

  // The event of hit `index` of `count` aimed at the cell, taking the avail set.
  unit_t::action_event_t Event(const orvane::actioninf_t& action, int32_t avails, point_t aim,
                               uint32_t flags = 0, int32_t index = 1, int32_t count = 1) {
    // The event points to this member, so the row outlives the call, but the next call overwrites
    // it: run an event before making another. The action is held by pointer too and must outlive
    // the event. The reaction rate is left as NaN.
    row_hit_ = HitRow(flags, sample_, NAN);
    unit_t::action_event_t event;
    event.action = &action;
    event.row = &row_hit_;
    event.flags = flags;
    event.target_avails = avails;
    event.aim_cell = aim;
    event.hit_index = index;
    event.hit_count = count;
    event.effect_code = 0;
    return event;
  }

  // A unit that can react: its damage motion lasts a second.
  std::shared_ptr<unit_t> Fighter(point_t cell, int32_t side = 2) {
    return Unit({{"DAMAGE_BEGIN", 1.0}, {"DAMAGE", 1.0}}, cell, side);
  }

  // Read when Event() builds the row, so a test has to set it before that call.
  float sample_ = 0.0f;
  orvane::action2inf_t row_hit_{};

 private:
  popup_test::PopupRecorder popups_;
};

// The product is rounded half up and then kept between one and all but one: 5 x 0.5 = 2.5 keeps 3,
// 3 x 0.1 = 0.3 is raised to 1, and 2 x 0.9 = 1.8 would round to 2 but keeps 1. A lone target is
// kept, so the lower limit wins over the upper one. Only a rate of 1 keeps all of several targets;
// zero, negative and NaN rates keep none.
TEST(SampleRate, KeepsHalfUpWithinOneAndAllButOne) {
  struct Case {
    size_t targets;
    float rate;
    size_t kept;
  } cases[] = {{5, 0.5f, 3}, {1, 0.5f, 1}, {5, 0.0f, 0}, {5, -1.0f, 0}, {5, 1.0f, 5},
               {4, 0.5f, 2}, {2, 0.9f, 1}, {3, 0.1f, 1}, {0, 0.5f, 0},  {5, NAN, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(battle::sampled_target_count(c.targets, c.rate), c.kept)
        << c.targets << " " << c.rate;
}

// The amplitudes fit the square of (1 + index / count) / 2: hit 2 of 4 gives 0.75 squared, 0.5625.
// The duration equals the amplitude and doubles once the index reaches the count. A count of 0
// divides as 1, so 0 of 0 gives 0.25 and, being the last, lasts 0.5.
TEST(HitShake, GrowsWithTheHitAndLastsTwiceOnTheLast) {
  struct Case {
    int32_t index, count;
    float amplitude;
    double duration;
  } cases[] = {{2, 4, 0.5625f, 0.5625}, {4, 4, 1.0f, 2.0}, {0, 0, 0.25f, 0.5}, {1, 0, 1.0f, 2.0}};
  for (const Case& c : cases) {
    const battle::hit_shake_t shake = battle::hit_shake(c.index, c.count);
    EXPECT_FLOAT_EQ(shake.amplitude, c.amplitude) << c.index << "/" << c.count;
    EXPECT_DOUBLE_EQ(shake.duration, c.duration) << c.index << "/" << c.count;
  }
}

TEST_F(HitResolution, FourHitsOfAMultiHitActionShowOneSummedNumber) {
  const orvane::actioninf_t action = Action(kMultiHit);
  auto attacker = Fighter({4, 4}, 1);
  auto target = Fighter({5, 4});
  // All four events share these post actions and so one record. The test's own reference keeps
  // that record open between hits; with separate post actions each hit would show a number of its
  // own.
  auto post_actions = std::make_shared<unit_t::post_actions_t>();
  for (int32_t hit = 1; hit <= 4; ++hit) {
    unit_t::action_event_t event = Event(action, kTenPoints, {5, 4}, 0, hit, 4);
    event.post_actions = post_actions;
    battle::run_order(*attacker, event);
    // The set's 10 points are split over the hit count, 2.5 a hit, so hp goes 97.5, 95, 92.5 and
    // 90.
    EXPECT_FLOAT_EQ(target->hp, 100.0f - 2.5f * static_cast<float>(hit)) << "a quarter each";
  }
  EXPECT_TRUE(Popups().empty()) << "shown when the action lets its records go";
  post_actions.reset();
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Popups()[0].amount, 10.0);
}

TEST_F(HitResolution, AnActionThatKeepsItsUserFromDamageStillGivesItsUserItsOwnConditions) {
  const orvane::actioninf_t action = Action(kKeepsUserFromDamage);
  struct Case {
    bool invincible, poisoned;
  } cases[] = {{false, true}, {true, false}};
  int32_t y = 2;
  for (const Case& c : cases) {
    auto attacker = Fighter({4, y++}, 1);
    // The pause comes from the skill the unit is running, not from the event, so the action must
    // be set on the attacker as well.
    attacker->skill.action = &action;
    ASSERT_TRUE(attacker->is_damage_paused());
    if (c.invincible)
      attacker->add_status(orvane::item_effect_type::invincibility, 1.0f, 0.0f, 1.0f, 10.0);
    // The increment above has already moved y on, so the aim falls on an empty cell and only the
    // event's own self avails act.
    unit_t::action_event_t event = Event(action, 0, {5, y});
    event.self_avails = kPoisonsSelf;
    battle::run_order(*attacker, event);
    EXPECT_EQ(attacker->status_active(orvane::item_effect_type::poison), c.poisoned)
        << (c.invincible ? "invincibility still protects" : "the pause does not");
    // The set is cleared on the event itself, even when invincibility kept the poison off, so
    // further hits of the same event do not apply it again.
    EXPECT_EQ(event.self_avails, 0) << "used once";
  }
}

TEST_F(HitResolution, DamageFormulasAndDefeats) {
  auto attacker = Fighter({1, 1}, 1);
  // High enough that any share of the power in the damage would show: ten flat points must leave
  // exactly 90, while the weapon row takes 1 x 1000 and hp stops at 0.
  attacker->power = 1000.0f;
  const orvane::actioninf_t action = Action(0);
  struct Case {
    int32_t avails;
    bool undying;
    float hp_after;
  } cases[] = {
      {kNothingSkill, false, 100.0f},   // p1 = p2 = 0 deals nothing, whatever the power
      {kDefeatAtTenth, true, 100.0f},   // 0.1 is not above the threshold
      {kDefeatAboveTenth, true, 0.0f},  // 0.11 defeats even an undying enemy
      {kTenPoints, false, 90.0f},      {kWeapon, false, 0.0f},  // the power's 1000 points
  };
  int32_t x = 2;
  for (const Case& c : cases) {
    auto target = Fighter({x, 6});
    target->status.undying = c.undying;
    // The aim uses the target's cell and then steps x, so the next case stands on a fresh column,
    // out of reach of the units already hit.
    unit_t::action_event_t event = Event(action, c.avails, {x++, 6});
    battle::run_order(*attacker, event);
    EXPECT_FLOAT_EQ(target->hp, c.hp_after) << c.avails;
  }
}

TEST_F(HitResolution, TheSampleRateDecidesWhoIsHitInAreaMode) {
  const orvane::actioninf_t action = [] {
    orvane::actioninf_t row = Action(kAreaMode);
    // With this bound the area reaches from the aimed cell at x = 3 to the target at x = 7, so
    // without sampling all five are hit.
    row.area_bound = kEveryUnit;
    return row;
  }();
  struct Case {
    float rate;
    int hit;
  } cases[] = {{0.5f, 3}, {0.0f, 0}, {1.0f, 5}};
  int32_t y = 1;
  for (const Case& c : cases) {
    auto attacker = Fighter({1, y}, 1);
    std::vector<std::shared_ptr<unit_t>> targets;
    for (int32_t x = 3; x < 8; ++x) targets.push_back(Fighter({x, y}));
    sample_ = c.rate;
    unit_t::action_event_t event = Event(action, 0, {3, y}, kSampled);
    battle::run_order(*attacker, event);
    int hit = 0, staggered = 0;
    for (const auto& target : targets) {
      // The set is 0 and deals no damage, so who was hit is read from the reaction: kept targets
      // act, the others only have a stagger pending.
      hit += target->acting ? 1 : 0;
      staggered += target->stagger_pending ? 1 : 0;
    }
    EXPECT_EQ(hit, c.hit) << c.rate;
    EXPECT_EQ(staggered, 5 - c.hit) << "the others only stagger";
    // The area would reach the units of this case in the next one too and spoil its count of five.
    for (const auto& target : targets) field_->units.remove_shared(target);
    field_->units.remove_shared(attacker);
    ++y;
  }
}

// The damage lands without area mode, which shows that the reactions hang on the action's mode and
// not on whether the target was hit.
TEST_F(HitResolution, WithoutAreaModeAHitNeitherKnocksNorStaggers) {
  auto attacker = Fighter({4, 4}, 1);
  auto target = Fighter({5, 4});
  const orvane::actioninf_t action = Action(0);
  unit_t::action_event_t event = Event(action, kTenPoints, {5, 4});
  battle::run_order(*attacker, event);
  EXPECT_FLOAT_EQ(target->hp, 90.0f);
  EXPECT_FALSE(target->acting);
  EXPECT_FALSE(target->stagger_pending);
  EXPECT_FALSE(target->knocked);
  EXPECT_TRUE(SpokenVoices().empty()) << "its record brought no voice";
}

TEST_F(HitResolution, AFallenTargetIsThrownUnlessTheEventKeepsItStill) {
  // Area mode is needed here: without it even a defeated target would stay where it is, and the
  // second half would prove nothing.
  const orvane::actioninf_t action = Action(kAreaMode);
  auto attacker = Fighter({4, 4}, 1);
  auto thrown = Fighter({5, 4});
  unit_t::action_event_t event = Event(action, kDefeatAboveTenth, {5, 4});
  battle::run_order(*attacker, event);
  EXPECT_TRUE(thrown->knocked) << "a defeated target flies";

  auto still = Fighter({4, 6});
  // Made only after the first event has run, since both use the fixture's one hit row.
  unit_t::action_event_t quiet = Event(action, kDefeatAboveTenth, {4, 6}, kDeadStayStill);
  battle::run_order(*attacker, quiet);
  EXPECT_FALSE(still->knocked);
}

// Crossing the line of a fifth of max hp brings voice 6: 75 of 100 falls to 5. A target that
// starts below the line, 90 of 1000, only hurts with voice 4, though it loses hp as well. Both are
// spoken by the time run_order returns.
TEST_F(HitResolution, AHitIntoPinchCriesOnceAndAPinchedTargetOnlyHurts) {
  const orvane::actioninf_t action = Action(kAreaMode);
  auto attacker = Fighter({2, 2}, 1);
  auto healthy = Fighter({3, 2});
  healthy->hp = 75.0f;  // 70 points leave 5 of 100: into pinch
  unit_t::action_event_t into_pinch = Event(action, kSeventyPoints, {3, 2});
  battle::run_order(*attacker, into_pinch);
  auto pinched = Fighter({6, 6});
  pinched->hp = 90.0f;
  pinched->max_hp = 1000.0f;  // already below a fifth
  unit_t::action_event_t in_pinch = Event(action, kTenPoints, {6, 6});
  battle::run_order(*attacker, in_pinch);
  EXPECT_EQ(SpokenVoices(), (std::vector<int32_t>{6, 4}));
}

TEST_F(HitResolution, AGuardBreaksAtItsHitLimitOrItsShareAndThrowsTheUnit) {
  const orvane::actioninf_t action = Action(0);  // no area mode: only a broken guard throws
  // Each row leaves one cause open. A share of 1 is out of reach of three 10-point hits, so the
  // limit of 2 breaks the first guard. A limit of 9 leaves it to the damage gathered: 10 of 100 is
  // under 0.15 and 20 is over it, so the second hit breaks that guard, while 0.05 is passed by the
  // first. With no time left nothing breaks, although one hit would meet the limit.
  struct Case {
    double time;
    int32_t hit_limit;
    float share;
    int broken_at;  // the hit that breaks it, 0 for none of three
  } cases[] = {{5.0, 2, 1.0f, 2}, {5.0, 9, 0.15f, 2}, {5.0, 9, 0.05f, 1}, {0.0, 1, 0.0f, 0}};
  int32_t y = 1;
  for (const Case& c : cases) {
    auto attacker = Fighter({1, y}, 1);
    auto target = Fighter({2, y});
    auto guard = std::make_shared<battle::chomor_t>();
    guard->time = c.time;
    guard->hit_limit = c.hit_limit;
    guard->damage_share = c.share;
    target->guard = guard;
    int broken_at = 0;
    for (int hit = 1; hit <= 3 && broken_at == 0; ++hit) {
      unit_t::action_event_t event = Event(action, kTenPoints, {2, y});
      battle::run_order(*attacker, event);
      if (target->knocked) broken_at = hit;
    }
    EXPECT_EQ(broken_at, c.broken_at) << c.hit_limit << " " << c.share;
    if (c.time <= 0.0) {
      // The local pointer still owns the record here, so an expired reference means that the unit
      // let go of it, not that the record died.
      EXPECT_TRUE(target->guard.expired()) << "a spent record is dropped";
    }
    ++y;
  }
}

}  // namespace
