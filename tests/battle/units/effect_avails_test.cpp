// Avails of kinds 12 to 15 on a unit and the items that carry them: heals by share and amount with
// the food bonus, the gauges, conditions given against resistances and the configured enemy
// resistance, cures, the visuals each shows (made at once and attached, or queued), bad indices and
// chances from data, and an item used on a unit: the list, the protection, the defeated unit and
// the confused turn.
#include "battle/units/effect_avails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/hit_record.h"
#include "battle/units/item_use.h"
#include "battle/units/unit_tick.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/battle_units_fixture.h"
#include "tests/battle/recording_skill_effects.h"
#include "tests/battle/units/tick_fixture.h"

namespace {

using orvane::availinf_t;
using orvane::item_effect_type;
using orvane::battle::unit_t;
using skill_effects_test::RecordedEffects;

// An avail row of the kind and its numbers p1 .. p8.
availinf_t Avail(int32_t kind, std::vector<double> p) {
  // The row starts zeroed, so numbers left out of p stay 0. The list must not be longer than the
  // row's values, as the loop does not check; p[0] becomes p1.
  availinf_t avail{};
  avail.kind = kind;
  for (size_t i = 0; i < p.size(); ++i) avail.values[i] = p[i];
  return avail;
}
availinf_t Heal(double amount, double share, double chance, double variant = 3) {
  // The row wants the variant before the chance, the reverse of this helper's parameters, so that
  // tests can leave the variant out.
  return Avail(12, {amount, share, variant, chance});
}
availinf_t Give(int32_t s, double chance, double strength = 0.02, double seconds = 10) {
  // In kind 15, p1 is the strength, p5 the seconds, p6 the condition, p7 is 1 to give or 0 to
  // cure, and p8 the chance. The condition index travels as a double like the other numbers.
  return Avail(15, {strength, 0, 3, 0, seconds, static_cast<double>(s), 1, chance});
}
availinf_t Cure(int32_t s, double chance) {
  return Avail(15, {0, 0, 3, 0, 0, double(s), 0, chance});
}

// The effects made, without the streams the conditions keep up every step.
std::vector<std::string> Made() {
  std::vector<std::string> names;
  for (const auto& call : RecordedEffects())
    if (call.creator.rfind("Spawn", 0) != 0) names.push_back(call.creator);
  return names;
}

class EffectAvails : public tick_test::TickTest {
 protected:
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    // The tests below count on two of these rows: 7 is the enemies' resistance to poison, 0.2, and
    // 74 is the chance that a confused unit turns, set to 1 so that it always does.
    tick_test::WriteTickConfig({{7, 0.2f}, {74, 1.0f}, {91, 10.0f}, {92, 0.5f}});
  }

  // A unit of 300 hit points at 100 with its own bonus table and fair decks.
  std::shared_ptr<unit_t> Target(int32_t side = 1) {
    auto unit = Unit({}, {4, 4}, side);
    unit->max_hp = 300;
    unit->hp = 100;
    // Both gauges get far more room than the tests fill, so that no expected value is cut off by a
    // maximum.
    unit->fgauge_max = 1000;
    unit->gauge_max = 1000;
    unit->player = std::make_unique<unit_t::player_t>();
    // The unit reads its bonuses through a bare pointer into the player's table, so the player has
    // to be made first and must not be replaced afterwards.
    unit->bonuses = unit->player->bonus_table.data();
    unit->decks = &decks_.emplace_back();
    return unit;
  }
  // Runs the makers the unit queued with no delay.
  static void RunQueuedMakers(unit_t& unit, double seconds = 0.0) {
    bool owe = false, walked = false;
    // One tick runs the timers that are due. Without seconds it lasts a single normal step, enough
    // for makers queued with no delay; a delayed visual needs a longer step passed in.
    orvane::battle::tick_unit(unit, owe, walked, seconds > 0 ? seconds : tick_test::kStep);
  }

  skill_effects_test::RecordingSkillEffects recording_;
  // Units keep pointers to these decks. A deque leaves its elements in place when it grows at the
  // end, whereas a vector could move them and leave earlier units pointing at freed memory.
  std::deque<orvane::battle::rate_decks_t> decks_;
};

TEST_F(EffectAvails, HealsByShareAndAmountStrengthenedByFood) {
  struct Case {
    const char* what;
    bool food;
    float hp;
  };
  // The plain heal is 50 + 30 = 80, from 100 to 180. With food_up marked present it is 130, which
  // is 50 more, as if the amount counted twice and the share of the maximum once.
  for (const Case c : {Case{"50 + 0.1 x 300", false, 180}, Case{"with food_up", true, 230}}) {
    auto unit = Target();
    if (c.food) unit->bonuses[item_effect_type::food_up].present = true;
    EXPECT_TRUE(
        orvane::battle::apply_effect_avail(*unit, Heal(50, 0.1, 1), nullptr, false, 1, false));
    EXPECT_FLOAT_EQ(unit->hp, c.hp) << c.what;
  }
}

TEST_F(EffectAvails, AHealShowsItsVisualAtOnceWhenCertainElseLaterOrNotAtAll) {
  struct Case {
    const char* what;
    double chance;
    int32_t display;
    size_t attached, queued;
    float hp;
  };
  // The display number decides only about the visual: 0 shows none, 1 shows it on success, 2 also
  // on failure. The hit points depend on the chance alone, so the last case heals unseen and the
  // failing ones stay at 100.
  const Case cases[] = {
      {"certain: made at once and attached", 1, 1, 1, 0, 180},
      {"failing, shown on success only", 0, 1, 0, 0, 100},
      {"failing, shown anyway: after half a second", 0, 2, 0, 1, 100},
      {"not shown", 1, 0, 0, 0, 180},
  };
  // The checks after the loop read the first recorded effect, which must come from the first case
  // and not from an earlier test.
  RecordedEffects().clear();
  for (const Case& c : cases) {
    auto unit = Target();
    orvane::battle::apply_effect_avail(*unit, Heal(50, 0.1, c.chance), nullptr, false, c.display,
                                       false);
    EXPECT_EQ(unit->body.attached_effects.size(), c.attached) << c.what;
    EXPECT_EQ(unit->body.timers.size(), c.queued) << c.what;
    EXPECT_FLOAT_EQ(unit->hp, c.hp) << c.what;
  }
  ASSERT_FALSE(RecordedEffects().empty());
  EXPECT_EQ(RecordedEffects().front().creator, "CreateHealingVariant");
  EXPECT_EQ(RecordedEffects().front().numbers, (std::vector<double>{0, 0, 0, 3, 6, 3}));
}

TEST_F(EffectAvails, AHalfChanceHealsExactlyHalfTheTimesFromTheFairDeck) {
  auto unit = Target();
  // The maximum is far above anything reached here, so no heal is cut off. All 200 tries use one
  // unit and so one deck, which gives exactly 100 heals of 1 on top of the starting 1.
  unit->max_hp = 1e6;
  unit->hp = 1;
  for (int i = 0; i < 200; ++i)
    orvane::battle::apply_effect_avail(*unit, Heal(1, 0, 0.5), nullptr, false, 0, false);
  EXPECT_FLOAT_EQ(unit->hp, 101);
}

TEST_F(EffectAvails, GaugesFillAndShowTheirGlow) {
  auto unit = Target();
  RecordedEffects().clear();
  orvane::battle::apply_effect_avail(*unit, Avail(13, {1, 0.5, 2, 1}), nullptr, false, 1, false);
  orvane::battle::apply_effect_avail(*unit, Avail(14, {3.7, 0, 2, 1}), nullptr, false, 1, false);
  // A negative amount does not lower the gauge. It holds 3 from the row before, where 3.7 lost its
  // fraction, and with display 0 this row adds no third glow.
  orvane::battle::apply_effect_avail(*unit, Avail(14, {-5, 0, 2, 1}), nullptr, false, 0, false);
  EXPECT_FLOAT_EQ(unit->fgauge, 50) << "20 a unit of p1 and 60 of p2";
  EXPECT_EQ(unit->gauge, 3);
  ASSERT_EQ(Made(), (std::vector<std::string>{"CreateCureEffect", "CreateCureEffect"}));
  EXPECT_EQ(RecordedEffects()[0].numbers[4], 0xC8C86496);
  EXPECT_EQ(RecordedEffects()[0].numbers[5], 0) << "the float gauge's glow has no finish";
  EXPECT_EQ(RecordedEffects()[1].numbers[5], 1);
  EXPECT_EQ(unit->body.attached_effects.size(), 2u);
}

TEST_F(EffectAvails, APoisonMeetsTheResistanceBonusAndTheEnemysConfiguredResistance) {
  auto enemy = Target(2);
  // Only a unit outside the party meets the configured resistance. With it, the chance of 0.5 is
  // halved by the bonus and cut by another 0.2, leaving 0.2, which is 40 of 200 tries.
  enemy->is_party = false;
  enemy->bonuses[item_effect_type::unti_poison] = {0.5f, 0.0f, true};
  int took = 0;
  for (int i = 0; i < 200; ++i) {
    took += orvane::battle::apply_effect_avail(*enemy, Give(9, 0.5, 0.0, 0.0), nullptr, false, 0,
                                               false);
  }
  EXPECT_EQ(took, 40) << "0.5 x 0.5 x (1 - 0.2)";
  EXPECT_FALSE(orvane::battle::apply_effect_avail(*enemy, Give(9, 1), nullptr, true, 0, false))
      << "blocked";
}

TEST_F(EffectAvails, ConditionsGivenAndCuredWithTheirVisuals) {
  auto unit = Target();
  orvane::battle::hit_record_t record;
  RecordedEffects().clear();
  EXPECT_TRUE(orvane::battle::apply_effect_avail(*unit, Give(9, 1), &record, false, 1, false));
  EXPECT_TRUE(unit->status_active(item_effect_type::poison));
  EXPECT_FLOAT_EQ(unit->status_entries()[item_effect_type::poison].value2, 2.0f);
  EXPECT_EQ(record.voice_category, 6) << "the struck unit complains at the end";
  // The condition's visual is queued on the unit and not made inside the call, so nothing is
  // recorded until a tick runs the timer.
  RunQueuedMakers(*unit);
  EXPECT_EQ(Made(), std::vector<std::string>{"CreateBatPoisonEffect"});
  EXPECT_DOUBLE_EQ(RecordedEffects()[0].numbers[3], 1.0) << "a third of the size";

  RecordedEffects().clear();
  EXPECT_TRUE(orvane::battle::apply_effect_avail(*unit, Cure(9, 1), nullptr, false, 1, false));
  EXPECT_FALSE(unit->status_active(item_effect_type::poison));
  // The visual of a cure is not looked for at once: the tick here lasts half a second, so that its
  // timer has come due.
  RunQueuedMakers(*unit, 0.5);
  EXPECT_EQ(Made(), std::vector<std::string>{"CreateCureBadStatus"});
  EXPECT_EQ(RecordedEffects()[0].numbers[4], 0xA032C832);

  unit->add_status(item_effect_type::speed_down, 0.3f, 0, 1, 10);
  RecordedEffects().clear();
  // Display 2 asks for the visual whatever the outcome, so the empty timer list below is due to
  // the condition itself. The list can be empty only because both earlier makers have already run.
  EXPECT_TRUE(orvane::battle::apply_effect_avail(*unit, Cure(15, 1), nullptr, false, 2, false));
  EXPECT_FALSE(unit->status_active(item_effect_type::speed_down));
  EXPECT_TRUE(unit->body.timers.empty()) << "speed down's cure shows nothing";
}

TEST_F(EffectAvails, BadIndicesAndChancesFromDataChangeNothing) {
  auto unit = Target();
  const struct Case {
    const char* what;
    availinf_t avail;
  } cases[] = {
      {"condition 40", Give(40, 1)},
      {"condition not a number", Avail(15, {1, 0, 3, 0, 10, NAN, 1, 1})},
      {"chance not a number", Give(9, NAN)},
      {"strength not a number", Give(9, 1, NAN)},
      {"duration not a number", Give(9, 1, 0.02, NAN)},
  };
  for (const Case& c : cases) {
    orvane::battle::apply_effect_avail(*unit, c.avail, nullptr, false, 1, false);
    EXPECT_FALSE(unit->status_active(item_effect_type::poison)) << c.what;
  }
  const std::string lines = LogLines();
  const std::string refused = "error: status index out of range. 40";
  EXPECT_NE(lines.find(refused), std::string::npos);
  // The first and the last place of the text are the same, so it occurs exactly once.
  EXPECT_EQ(lines.find(refused), lines.rfind(refused)) << "logged once";
}

TEST_F(EffectAvails, EachConditionShowsItsMakerAndOnlyTheBandsAndQuickDownFollowTheUnit) {
  auto unit = Target();
  // The makers are only queued here, so the recorder can be cleared afterwards without losing
  // them. The one tick below then runs them all.
  for (int32_t s = 0; s <= 15; ++s) orvane::battle::show_condition(s, 3, *unit, 0);
  orvane::battle::show_condition(1, 0, *unit, 0);
  RecordedEffects().clear();
  RunQueuedMakers(*unit);
  std::vector<std::string> expected(8, "CreateUpper");
  for (const char* name : {"CreateBatPoisonEffect", "CreateRisingSparks", "CreateThunderBall",
                           "CreateBatFailItemEffect", "CreateDownerEffect", "CreateDownerEffect"})
    expected.push_back(name);
  // Seventeen calls leave fourteen makers, so three of the calls show nothing. The comparison
  // includes the order, which the fixed places 7 and 13 below rely on: the last of the bands and
  // the last effect of all.
  EXPECT_EQ(Made(), expected);
  EXPECT_EQ(RecordedEffects()[7].numbers[4], 0xC8000000);
  EXPECT_EQ(RecordedEffects()[13].numbers[4], 0xC83232C8);
  // Nine effects follow the unit: the eight bands and the one for quick down. The other five are
  // made without being attached.
  EXPECT_EQ(unit->body.attached_effects.size(), 9u);
}

TEST_F(EffectAvails, AnItemRunsItsWholeListAndProtectsTheInvincible) {
  const availinf_t fails = Heal(10, 0, 0), heals = Heal(10, 0, 1), poisons = Give(9, 1);
  auto unit = Target();
  // The null entry is passed over and does not end the list: the heal behind it still runs, 100 +
  // 10 = 110, and so does the poison in front of it.
  EXPECT_TRUE(orvane::battle::use_item(*unit, {&poisons, nullptr, &heals}, false));
  EXPECT_FLOAT_EQ(unit->hp, 110);
  EXPECT_TRUE(unit->status_active(item_effect_type::poison));
  // An empty list applies nothing, so the use reports false. The call after it reports true
  // because one success in the list is enough.
  EXPECT_FALSE(orvane::battle::use_item(*unit, {}, false));
  EXPECT_TRUE(orvane::battle::apply_avails(*unit, {&fails, &heals}, nullptr, false, 0, 0))
      << "one that fails, one that applies";

  auto invincible = Target();
  invincible->add_status(item_effect_type::invincibility, 1, 0, 1, 10);
  // The poison has a chance of 1, so only the invincibility can be what stops it.
  EXPECT_FALSE(orvane::battle::apply_avails(*invincible, {&poisons}, nullptr, false, 0, 0));
  EXPECT_FALSE(invincible->status_active(item_effect_type::poison));
}

TEST_F(EffectAvails, ADefeatedUnitTakesAnItemOnlyWhenForcedAndThenDoesNotTurn) {
  const availinf_t heals = Heal(10, 0, 1);
  for (const bool alive : {true, false}) {
    auto unit = Target();
    unit->add_status(item_effect_type::confuse, 1, 0, 1, 10);
    // Facing starts at a known 0, so that any turn shows as a different value.
    unit->facing = 0;
    unit->hp = alive ? 100 : 0;
    // The last argument forces the use. Without it a defeated unit refuses the item and a living
    // one takes it, so the expected result is simply whether the unit is alive; with it both
    // accept.
    EXPECT_EQ(orvane::battle::use_item(*unit, {&heals}, false), alive);
    EXPECT_TRUE(orvane::battle::use_item(*unit, {&heals}, true));
    if (alive)
      EXPECT_NE(unit->facing, 0) << "btlConfig 74 of 1: a confused unit always turns";
    else
      EXPECT_EQ(unit->facing, 0);
  }
}

}  // namespace
