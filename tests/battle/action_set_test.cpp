// The enemy's action sets: the best entry from the running product of the weights, the passes of
// the choice with their decks, the conditions an action is turned down for, the population limit
// with its one restart, and the same choices on every run of a seeded generator.
#include <gtest/gtest.h>

#include "battle/control/action_set.h"
#include "battle/control/enemy_manipulators.h"
#include "tests/battle/control_fixture.h"

namespace control_test {
namespace {

using orvane::battle::action_entry_t;
using orvane::battle::action_set_t;

// Fills the row's action and weight slots in the order of the pairs; slots without a pair keep the
// zero that `row{}` gave them. The row has four slots, so a caller passes at most four pairs: a
// fifth would index past both pointer arrays.
enemyinf_t ChoiceRow(int32_t default_action, std::vector<std::pair<int32_t, float>> pairs) {
  enemyinf_t row{};
  row.race = 100;
  row.default_action = default_action;
  int32_t* ids[] = {&row.action, &row.action2, &row.action3, &row.action4};
  float* weights[] = {&row.weight, &row.weight2, &row.weight3, &row.weight4};
  for (size_t i = 0; i < pairs.size(); ++i) {
    *ids[i] = pairs[i].first;
    *weights[i] = pairs[i].second;
  }
  return row;
}

class ActionSetTest : public ControlTest {
 protected:
  // Stores the row in the fixture before placing the unit, because PlaceEnemy is handed its
  // address and the row has to outlive this call. With max_hp fixed at 10, the hp argument reads
  // as tenths: 3.9 is 39 percent. Each call puts another unit on (8, 8) and points unit_ at the
  // newest.
  std::shared_ptr<action_set_t> Build(const enemyinf_t& row, float hp = 10) {
    row_ = row;
    unit_ = PlaceEnemy(&row_, {8, 8});
    unit_->max_hp = 10;
    unit_->hp = hp;
    return action_set_t::build(*unit_, 1.0);
  }
  // Every draw of the entry's decks hits.
  static void AlwaysHit(orvane::battle::weighted_action_t& entry) {
    // A deck of one card that is a hit leaves nothing to chance. Both decks get it, so the result
    // does not depend on which pass draws.
    entry.deck.flags.assign(1, 1);
    entry.double_deck.flags.assign(1, 1);
    entry.deck.cursor = entry.double_deck.cursor = 0;
  }
  // An entry without an action reads as 0, the same value a row without a default action holds.
  // The entry pointer itself must not be null.
  static int32_t ActionOf(const action_entry_t* entry) {
    return entry->action != nullptr ? entry->action->id : 0;
  }

  enemyinf_t row_{};
  std::shared_ptr<unit_t> unit_;
};

TEST_F(ActionSetTest, TheBestEntryNeedsAProductOrSumOfThreeTenths) {
  struct Case {
    float first, second;
    int32_t best;
  };
  // In the third case the first action is expected although the second weighs more: the second
  // weight lifts the total, but the entry that comes first is the one kept.
  for (const Case& c : {Case{0.5f, 0.5f, kEnemyAttack}, Case{0.2f, 0.2f, kMainAttack},
                        Case{0.2f, 0.9f, kEnemyAttack}}) {
    const auto set =
        Build(ChoiceRow(kMainAttack, {{kEnemyAttack, c.first}, {kEnemyAttack2, c.second}}));
    EXPECT_EQ(ActionOf(&set->best_entry), c.best) << c.first << " " << c.second;
  }
}

TEST_F(ActionSetTest, WithoutADefaultActionASecondPassDrawsFromTheDoubledDecks) {
  struct Case {
    int32_t default_action;
    int32_t chosen;
  };
  for (const Case& c : {Case{kMainAttack, kMainAttack}, Case{0, kEnemyAttack}}) {
    const auto set = Build(ChoiceRow(c.default_action, {{kEnemyAttack, 0.5f}}));
    auto& entry = set->weighted.front();
    // The entry's own deck can only miss and its doubled deck can only hit. With a default action
    // the miss ends in kMainAttack; with default 0, kEnemyAttack can only have come from the
    // doubled deck.
    entry.deck.flags.assign(1, 0);
    entry.deck.cursor = 0;
    entry.double_deck.flags.assign(1, 1);
    entry.double_deck.cursor = 0;
    EXPECT_EQ(ActionOf(set->choose(*unit_, nullptr, nullptr)), c.chosen) << c.default_action;
  }
}

TEST_F(ActionSetTest, AnActionIsTurnedDownUnlessItsConditionsHold) {
  struct Case {
    const char* what;
    int32_t action;
    float hp;
    int32_t difficulty;
    bool chosen;
  };
  const Case cases[] = {
      {"support under the easiest difficulty", kOwnSideSupport, 10, -2, false},
      {"support allowed under it", kEasySupport, 10, -2, true},
      {"support otherwise", kEasySupport, 10, 0, true},
      {"low hit points at 40 of 100", kLowHpOnly, 4.0f, 0, false},
      {"low hit points at 39 of 100", kLowHpOnly, 3.9f, 0, true},
      {"self heal at full hit points", kSelfHeal, 10, 0, false},
      {"self heal while hurt", kSelfHeal, 9, 0, true},
      {"hurt only at full hit points", kHurtOnly, 10, 0, false},
  };
  for (const Case& c : cases) {
    // Set for each case, so that the -2 of the first two does not carry over into the later ones.
    battle_->difficulty = c.difficulty;
    const auto set = Build(ChoiceRow(kMainAttack, {{c.action, 1.0f}}), c.hp);
    // With the draw certain to hit, only a failed condition can keep the action from being chosen.
    AlwaysHit(set->weighted.front());
    bool report = false;
    const int32_t chosen = ActionOf(set->choose(*unit_, nullptr, &report));
    // Compares two truth values: a case that is turned down passes with whatever other action was
    // chosen, not just with the default.
    EXPECT_EQ(chosen == c.action, c.chosen) << c.what;
    // The flag starts false for each case; choose must set it when it turns the action down and
    // leave it alone when the action is taken.
    EXPECT_EQ(report, !c.chosen) << c.what;
  }
}

// The healer at (8, 8) looks within its reach; the units placed stay on the field, so the ones
// placed later stand where the earlier ones change nothing.
TEST_F(ActionSetTest, AnOwnSideHealNeedsAHurtAllyWithinItsReach) {
  struct Case {
    const char* what;
    point_t ally;
    float ally_hp;
    bool chosen;
  } cases[] = {{"an ally at full hit points next to it", {7, 8}, 10, false},
               {"a hurt ally six cells away", {2, 8}, 5, false},
               {"a hurt ally next to it", {8, 7}, 5, true}};
  for (const Case& c : cases) {
    // The set is built before the ally is placed, so the last case passes only if the field is
    // searched when choosing, not when building.
    const auto set = Build(ChoiceRow(kMainAttack, {{kOwnSideHeal, 1.0f}}));
    PlaceEnemy(&row_, c.ally, 10)->hp = c.ally_hp;
    AlwaysHit(set->weighted.front());
    bool report = false;
    EXPECT_EQ(ActionOf(set->choose(*unit_, nullptr, &report)) == kOwnSideHeal, c.chosen) << c.what;
    EXPECT_EQ(report, !c.chosen) << c.what;
  }
}

TEST_F(ActionSetTest, ASummonOnACrowdedBossFieldRestartsTheScanOnceThenIsTurnedDown) {
  field_->boss_here = true;
  const auto set = Build(ChoiceRow(kMainAttack, {{kSummon, 1.0f}}));
  auto boss = PlaceEnemy(&row_, {1, 10});
  boss->is_boss = true;
  // Nine enemies on row 9, columns 2 to 10. With the summoner and the boss that makes eleven on
  // the field.
  for (int32_t i = 0; i < 9; ++i) PlaceEnemy(&row_, {2 + i, 9});
  auto& entry = set->weighted.front();
  // Four hits for two expected draws: the deck does not run out, so its cursor, moving from 0 to
  // 2, counts the draws.
  entry.deck.flags.assign(4, 1);
  entry.deck.cursor = 0;
  EXPECT_EQ(ActionOf(set->choose(*unit_, nullptr, nullptr)), kMainAttack);
  EXPECT_EQ(entry.deck.cursor, 2u) << "drawn once, and once more after the restart";
}

TEST_F(ActionSetTest, ASeededGeneratorGivesTheSameChoicesOnEveryRun) {
  // Both the kept sets and the generator are put back before the set is fetched, so anything drawn
  // while making its decks also comes from the seeded state. Decks left over from the first run
  // would start the second one part way through.
  const auto choices = [this] {
    orvane::battle::clear_action_sets();
    GetRandomState() = {2463534242u, 362436069, 521288629, 88675123};
    row_ = ChoiceRow(kMainAttack, {{kEnemyAttack, 0.5f}, {kEnemyAttack2, 0.5f}});
    auto unit = PlaceEnemy(&row_, {8, 8});
    const auto set = action_set_t::get(*unit, 1.0);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 40; ++i) ids.push_back(ActionOf(set->choose(*unit, nullptr, nullptr)));
    return ids;
  };
  const std::vector<int32_t> first = choices();
  EXPECT_EQ(choices(), first);
  // Guards the comparison above: two runs that picked one and the same action 40 times would also
  // be equal.
  EXPECT_NE(std::count(first.begin(), first.end(), kEnemyAttack2), 0) << "both are chosen";
  EXPECT_NE(std::count(first.begin(), first.end(), kEnemyAttack), 0);
}

}  // namespace
}  // namespace control_test
