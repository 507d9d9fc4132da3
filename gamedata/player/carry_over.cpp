// The hand-over into a new cycle: quests, the cycle's recipe and the oracle are dropped; a negative
// difficulty also takes everything else back to the start, keeping only how far each character grew.
#include <tuple>
#include <vector>

#include "gamedata/player/start_values.h"
#include "gamedata/player/user.h"
#include "script/script_vars.h"

namespace orvane::usual {
namespace {

constexpr item_id kCycleRecipe{30000, 0, 0};
constexpr item_id kCycleRecipeRare{30000, 1, 0};

}  // namespace

void user_t::carry_over() {
  SetScriptVar("ContinueFlag", GetScriptVar("ContinueFlag") | 4);
  quest_slots = {};
  quest_states.clear();
  cleard_quest.clear();
  mutated_quest.clear();
  for (item_id recipe : {kCycleRecipe, kCycleRecipeRare}) {
    set_recipe(recipe, false);
    items.erase(recipe);
  }
  oracle = 0;
  if (GetScriptVar("Difficulty") < 0) {
    start_anew();
  } else {
    for (auto& [race, unit] : units) unit->set_offsets(0.0f, 0.0f, 0.0f);
  }
}

void user_t::start_anew() {
  money = start_money();
  reliability = start_reliability();
  reward_money = 0;
  reward_reliability = 0;
  items.clear();
  sell_items.clear();
  titles.clear();
  mysets.clear();
  drops.clear();
  supplemental.clear();
  crops.clear();
  lacks.clear();
  battle_log = {};
  battle_totals = {};
  itemslots = {};
  material_cache_id = {};
  material_cache.clear();
  dialog_states = {};
  dialog_documents = {};
  remake_units();
}

void user_t::remake_units() {
  std::vector<std::tuple<int32_t, uint32_t, uint32_t>> noted;  // race, level, experience
  for (const auto& [race, unit] : units)
    noted.emplace_back(race, unit->level.level, unit->level.exp);
  units.clear();
  for (const auto& [race, level, exp] : noted) {
    add_player_unit(*this, race);
    unit_t& unit = *units.at(race);
    unit.set_exp(exp);
    unit.set_level(level);
  }
}

}  // namespace orvane::usual
