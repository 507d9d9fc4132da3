// Rewards on the headless device: the experience curve and a unit's worth by the level gap, the
// defeat counted per race, drops of the stage's entries gathered into the tallies and carried by
// item-box lights, a box opened, the last boss of a battle quest, and the settlement once, with
// only a forced win collecting what the fields still hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/mode/experience_curve.h"
#include "battle/units/hit_point_ratios.h"
#include "battle/units/unit_step_driver.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_system_fixture.h"

namespace {

using orvane::item_id;
using orvane::point_t;
using orvane::raceinf_t;
using orvane::battle::item_tally_t;
using orvane::battle::system_t;
using orvane::battle::unit_t;

constexpr item_id kHerb{31, 0, 0};
constexpr item_id kOre{32, 0, 0};

// A race whose every level is worth `worth` (cap `worth`, curve flat, no base).
raceinf_t FlatRace(float worth) {
  raceinf_t race{};
  race.race = 100;
  race.exp_cap = worth;
  race.exp_step_factor = 1.0f;
  return race;
}

// The 56 drop bytes: one item rolled `rolls` times.
orvane::battle::treasure_contents_t Contents(item_id item, float rolls) {
  orvane::drop_items_t drops{};
  drops.items[0] = item;
  drops.rates[0] = 100.0f;
  drops.smallest = drops.largest = rolls;
  orvane::battle::treasure_contents_t bytes{};
  std::memcpy(bytes.data(), &drops, bytes.size());
  return bytes;
}

class SettlementTest : public battle_test::BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped()) return;
    battle_->current_units = &field_->units;
    saved_effects_ = SkillEffectsServices();
  }
  void TearDown() override {
    SkillEffectsServices() = saved_effects_;
    BattleWithPlayerTest::TearDown();
  }

  orvane::usual::user_t& User() const { return *battle_->user; }

  // An enemy of the race at the cell whose defeat rolls `rolls` herbs from the stage's entry.
  std::shared_ptr<unit_t> DroppingEnemy(point_t cell, float rolls, int32_t race) {
    battle_->stage_drops.emplace(orvane::battle::stage_drop_key_t{0, race}, Contents(kHerb, rolls));
    auto enemy = Enemy(*field_, cell);
    enemy->race = battle_test::Race(race);
    enemy->system = battle_;
    return enemy;
  }

  // Falls to a blow and takes the first step of its death.
  static void Defeat(unit_t& unit) {
    orvane::battle::damage_by_ratio(unit, 1.0f);
    orvane::battle::update_unit(unit, 1.0 / 60);
  }

  skill_effects_services saved_effects_{};
};

TEST(ExperienceCurveTest, TheCurveWalksDownFromTheCap) {
  raceinf_t race{};
  race.exp_cap = 10.0f;
  race.exp_step_factor = 0.5f;
  race.exp_step_offset = 1.0f;
  race.exp_base = 2.0f;
  race.exp_scale = 3.0f;
  // v(99) = 10: 2 x 10 x 3 + 12; v(98) = 6: 2 x 6 x 3 + 8; v(97) = 4: 24 + 6.
  EXPECT_EQ(orvane::battle::experience_curve(99, race, false), 72);
  EXPECT_EQ(orvane::battle::experience_curve(150, race, false), 72);
  EXPECT_EQ(orvane::battle::experience_curve(98, race, false), 44);
  EXPECT_EQ(orvane::battle::experience_curve(97, race, true), 30) << "no btlConfig[11]: 1.0";
  EXPECT_EQ(orvane::battle::experience_curve(INT_MIN, race, false),
            orvane::battle::experience_curve(1, race, false));
}

TEST_F(SettlementTest, TheWorthHalvesPerStartedFiveLevelsTheUnitIsOutgrown) {
  struct Case {
    float worth;
    int32_t player_level, level;
    float factor;
    int32_t value;
  } cases[] = {
      {100, 30, 20, 1.0f, 25},  // (10 + 4) / 5 = 2 halvings
      {100, 20, 20, 1.0f, 100}, {100, 21, 20, 1.0f, 50}, {100, 30, 20, 0.5f, 12},  // 12.5 to even
      {1, 99, 1, 1.0f, 1},                               // a 1-point unit at any gap
      {1, 99, 1, 0.1f, 1},      {100, 30, 20, 0.0f, 0},  // no factor, no worth
      {0, 1, 1, 1.0f, 0},
  };
  int32_t race_id = 100;  // each case a race of its own: a plain unit's worth is cached
  for (const Case& c : cases) {
    const raceinf_t race = FlatRace(c.worth);
    player_->level = c.player_level;
    EXPECT_EQ(battle_->defeat_value(false, false, c.factor, &race, ++race_id, c.level), c.value)
        << c.worth << " at " << c.player_level << " against " << c.level;
  }
  EXPECT_EQ(battle_->defeat_value(true, false, 1.0f, nullptr, 100, 1), 0) << "no race data";
  battle_->player_control.release();
  const raceinf_t race = FlatRace(100);
  EXPECT_EQ(battle_->defeat_value(false, false, 0.5f, &race, 101, 20), 100) << "no player";
}

TEST_F(SettlementTest, TheRaceWordCountsUpToItsCapAndKeepsItsBits) {
  auto& totals = User().battle_totals;
  totals.enemies[100] = 0xFFFFFE;
  totals.total_kill = UINT32_MAX - 1;
  for (int i = 0; i < 3; ++i)
    battle_->tally_defeat(100, 1, nullptr, i == 1, i == 2, 1, 1, 0, false);
  EXPECT_EQ(totals.enemies[100], 0x30FFFFFFu);
  EXPECT_EQ(totals.total_kill, UINT32_MAX);
  EXPECT_EQ(User().battle_log.latest_flags, 3u);

  battle_->tally_defeat(101, 1, nullptr, false, false, 1, 1, 0, true);
  EXPECT_FALSE(totals.enemies.contains(101)) << "no-count";
}

TEST_F(SettlementTest, ADefeatsDropsFlyToTheItemBoxWhenTheUnitLeaves) {
  std::vector<D3DXVECTOR3> lights;
  static std::vector<D3DXVECTOR3>* made;
  made = &lights;
  SkillEffectsServices().CreateItemBoxLight = [](const item_box_light_t& light) {
    made->push_back(light.start);
    return made->size() == 1;  // the second light is not made: delivered at once
  };
  auto enemy = DroppingEnemy({4, 4}, 2, 100);
  Defeat(*enemy);
  EXPECT_EQ(battle_->rewards.normal, (item_tally_t{{kHerb, 2}}));
  EXPECT_TRUE(battle_->rewards.unit_drops.empty()) << "its fall began: its lights flew";
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_EQ(User().battle_totals.enemies[100], 1u);

  // An encounter unit's drops, and any with the drop option, go to the encounter tally.
  auto encounter = DroppingEnemy({6, 6}, 1, 101);
  encounter->is_variant2 = true;
  battle_->notify_unit(*encounter, 0);
  EXPECT_EQ(battle_->rewards.encounter, (item_tally_t{{kHerb, 1}}));
  EXPECT_EQ(battle_->rewards.unit_drops.at(encounter.get()), 1);
}

TEST_F(SettlementTest, AnOpenedBoxGivesItsContentsOnce) {
  auto box = Enemy(*field_, {5, 5});
  box->race = battle_test::Race(orvane::battle::RACE_TreasureBox);
  auto contents = std::make_unique<system_t::abditory_t>();
  contents->contents = {Contents(kHerb, 1), Contents(kOre, 2)};
  box->additional = std::move(contents);
  battle_->notify_unit(*box, 0);
  EXPECT_EQ(battle_->rewards.normal, (item_tally_t{{kHerb, 1}, {kOre, 2}}));
  EXPECT_EQ(battle_->rewards.unit_drops.at(box.get()), 3);
  EXPECT_EQ(User().battle_totals.total_pick, 1u);
  EXPECT_EQ(box->additional, nullptr);
  battle_->notify_unit(*box, 0);
  EXPECT_EQ(battle_->rewards.normal, (item_tally_t{{kHerb, 1}, {kOre, 2}})) << "emptied";
}

TEST_F(SettlementTest, TheLastBossOfABattleQuestCallsTheScriptOnce) {
  orvane::questinf_t quest{};
  quest.id = 9;
  quest.kind_flags = orvane::questinf_t::kBattle;
  battle_->quest = &quest;
  battle_->boss_on_current = true;
  field_->boss_here = true;
  for (const point_t cell : {point_t{4, 4}, point_t{6, 6}}) {
    auto boss = Enemy(*field_, cell);
    boss->is_boss = true;
    boss->system = battle_;
    Defeat(*boss);
  }
  ASSERT_EQ(battle_->script_requests.labels.size(), 1u);
  EXPECT_EQ(battle_->script_requests.labels[0].name, "battle_all_boss_kill");
  EXPECT_TRUE(battle_->script_requests.hold);
  battle_->quest = nullptr;
}

TEST_F(SettlementTest, SettlingGivesTheTalliesAndTheQuestRewardOnce) {
  orvane::questinf_t quest{};
  quest.id = 7;
  quest.kind_flags = orvane::questinf_t::kDelivery;
  quest.reward_money = 300;
  quest.reward_reliability = 5;
  battle_->quest = &quest;
  battle_->rewards.normal = {{kHerb, 2}};
  battle_->rewards.encounter = {{kOre, 1}};
  battle_->settle(false);
  EXPECT_EQ(battle_->result, 1);
  EXPECT_EQ(User().reward_money, 300);
  EXPECT_EQ(User().reward_reliability, 5);
  EXPECT_EQ(User().drops.at(orvane::resolve_item(kHerb)), 2);
  EXPECT_EQ(User().supplemental.at(orvane::resolve_item(kOre)), 1);
  EXPECT_TRUE(battle_->rewards.normal.empty());

  battle_->rewards.normal = {{kHerb, 2}};
  battle_->settle(true);
  EXPECT_EQ(User().reward_money, 300) << "settled once";
  EXPECT_EQ(User().drops.at(orvane::resolve_item(kHerb)), 2);
}

TEST_F(SettlementTest, OnlyAForcedWinCollectsWhatTheFieldsStillHold) {
  for (const bool win : {false, true}) {
    SCOPED_TRACE(win);
    delete battle_;
    orvane::usual::users().back() = std::make_shared<orvane::usual::user_t>();
    battle_ = new system_t("battle_test");
    field_ = &AddField(*battle_, 1);
    auto& other = AddField(*battle_, 2);
    other.reserved_boxes.emplace(point_t{3, 3}, Contents(kOre, 2));
    orvane::battle::reserved_enemy_t reserved;
    reserved.race_key = 100 | 1u << 25;  // an encounter's key
    other.reserved_enemies.push_back(reserved);
    auto enemy = Enemy(*field_, {4, 4});
    auto box = Enemy(*field_, {5, 5});
    box->race = battle_test::Race(orvane::battle::RACE_TreasureBox);
    auto contents = std::make_unique<system_t::abditory_t>();
    contents->contents = {Contents(kHerb, 1)};
    box->additional = std::move(contents);

    battle_->settle(win);
    const auto& user = User();
    EXPECT_EQ(user.battle_totals.total_kill, win ? 2u : 0u);
    EXPECT_EQ(user.drops.size(), win ? 2u : 0u);
    if (!win) continue;
    EXPECT_EQ(user.drops.at(orvane::resolve_item(kOre)), 2);
    EXPECT_EQ(user.drops.at(orvane::resolve_item(kHerb)), 1);
    EXPECT_EQ(user.battle_totals.enemies.at(100), 0x20000002u);
    EXPECT_EQ(box->additional, nullptr);
  }
}

}  // namespace
