// The carry-over into a new cycle, with a difficulty of 0 and below 0.
#include <gtest/gtest.h>

#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

class CarryOverTest : public PlayerTables {
 protected:
  static constexpr item_id kCycleRecipe{30000, 0, 0};
  static constexpr item_id kCycleRecipeRare{30000, 1, 0};

  void SetUp() override {
    PlayerTables::SetUp();
    user = current_user();
    SetScriptVar("ContinueFlag", 1);
    user->set_money(77777);
    user->set_reliability(333);
    user->reward_money = 9;
    user->oracle = 4;
    user->add_item_count(kPotion, 12);
    user->set_recipe(kCycleRecipe, true);
    user->set_recipe(kCycleRecipeRare, true);
    user->titles = {5};
    user->quest_slots = {1, 2, 3};
    user->quest_states[1] = 3;
    user->cleard_quest = {1};
    user->mutated_quest = {8};
    user->drops[resolve_item(kPotion)] = 1;
    user->dialog_states[MENUTYPE_Shop].open = true;
    unit_t& first = *user->find_unit(RACE_Player1);
    first.level.load(60, first.level.total(60) + 1);  // above the cap, as a save may hold
    first.set_offsets(1, 2, 3);
    unit_t& second = *user->find_unit(RACE_Player2);
    second.set_exp(second.level.total(12) + 3);
    second.titles = {1, 2, 3, 4};
  }

  void ExpectCycleDataGone() {
    EXPECT_EQ(GetScriptVar("ContinueFlag"), 5);
    EXPECT_EQ(user->quest_slots, (std::array<int32_t, 3>{}));
    EXPECT_TRUE(user->quest_states.empty() && user->cleard_quest.empty() &&
                user->mutated_quest.empty());
    EXPECT_EQ(user->items.count(kCycleRecipe), 0u);
    EXPECT_EQ(user->items.count(kCycleRecipeRare), 0u);
    EXPECT_EQ(user->oracle, 0);
  }

  std::shared_ptr<user_t> user;
};

TEST_F(CarryOverTest, DifficultyZeroKeepsTheStockAndDropsTheOffsets) {
  SetScriptVar("Difficulty", 0);
  user->carry_over();
  ExpectCycleDataGone();
  EXPECT_EQ(user->money, 77777);
  EXPECT_EQ(user->stock(kPotion).total, 12);
  EXPECT_EQ(user->titles, std::vector<uint32_t>{5});
  EXPECT_EQ(user->drops.size(), 1u);
  const unit_t& first = *user->find_unit(RACE_Player1);
  EXPECT_EQ(first.level.level, 60u);
  EXPECT_EQ(first.offset_hp, 0.0f);
  EXPECT_EQ(first.offset_power, 0.0f);
  EXPECT_EQ(first.offset_critical, 0.0f);
  EXPECT_EQ(user->find_unit(RACE_Player2)->titles[0], 1u);
}

TEST_F(CarryOverTest, ANegativeDifficultyStartsAnewKeepingHowFarTheCharactersGrew) {
  SetScriptVar("Difficulty", -1);
  const std::shared_ptr<unit_t> old_second = user->find_unit(RACE_Player2);
  user->carry_over();
  ExpectCycleDataGone();
  EXPECT_EQ(user->money, kStartMoney);
  EXPECT_EQ(user->reliability, kStartReliability);
  EXPECT_EQ(user->reward_money, 0);
  EXPECT_TRUE(user->titles.empty() && user->drops.empty());
  EXPECT_FALSE(user->dialog_states[MENUTYPE_Shop].open);
  EXPECT_EQ(user->items.count(kPotion), 0u);
  EXPECT_EQ(user->stock(kSword).rentals[BTLRENTAL_EQUIP], 1) << "the new characters' equipment";

  const unit_t& first = *user->find_unit(RACE_Player1);
  EXPECT_EQ(first.level.level, kLevelCap) << "as far as the level cap allows";
  EXPECT_EQ(first.level.exp, first.level.last_exp_of(kLevelCap));
  EXPECT_EQ(first.offset_hp, 0.0f);
  const std::shared_ptr<unit_t> second = user->find_unit(RACE_Player2);
  EXPECT_NE(second, old_second);
  EXPECT_EQ(second->level.level, 12u);
  EXPECT_EQ(second->level.exp, second->level.total(12) + 3);
  EXPECT_EQ(second->titles[0], 0u);
}

}  // namespace
}  // namespace gamedata_test
