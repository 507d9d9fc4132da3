// Settling a battle: the result WIN, then once per battle the rewards of a forced win (every box and
// enemy left on the loaded fields), the quest's reward raised by the equipment, and the item
// tallies handed to the player data.
#include <algorithm>

#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/player_unit.h"
#include "battle/unit.h"
#include "gamedata/player/saturated.h"

namespace orvane::battle {

namespace {

constexpr int32_t kResultWin = 1;
constexpr int32_t kBonusMoney = 32, kBonusReliability = 33;

}  // namespace

void add_to_tally(item_tally_t& tally, const item_tally_t& items) {
  for (const auto& [item, count] : items) {
    int32_t& held = tally[item];
    held = usual::saturated_i32(int64_t{held} + count);
  }
}

item_tally_t system_t::roll_treasure(const treasure_contents_t& contents, float luck) {
  item_tally_t rolled;
  roll_drops(drop_items_t::from_bytes(contents), rolled, luck, drop_roller_t{}, 1.0f);
  return rolled;
}

void system_t::settle(bool win) {
  result = kResultWin;
  hide_hud_panels(*this);
  if (!user || settled) return;
  settled = true;
  if (win) collect_every_field();
  const auto player = player_unit(this);
  const float money = 1.0f + (player ? player->bonus_rate(kBonusMoney, 0.0f) : 0.0f);
  const float reliability = 1.0f + (player ? player->bonus_rate(kBonusReliability, 0.0f) : 0.0f);
  if (quest != nullptr) user->add_quest_reward(quest_id(), quest, money, reliability);
  give_tally(rewards.normal, false);
  give_tally(rewards.encounter, true);
  rewards.normal.clear();
}

// A forced win takes what the loaded fields still hold: boxes and enemies reserved for a later
// entry, and the boxes and enemies standing there. The player's own unit, and units already
// fallen (their defeat was tallied when it came), are not tallied again.
void system_t::collect_every_field() {
  const float luck = treasure_luck();
  for (auto& [number, loaded] : fields) {
    auto* field = dynamic_cast<battle::field_t*>(loaded.get());
    if (field == nullptr) continue;
    for (const auto& [cell, contents] : field->reserved_boxes)
      give_tally(roll_treasure(contents, luck), false);
    for (const reserved_enemy_t& enemy : field->reserved_enemies) tally_spawn_record(enemy);
    units_iteration_t iteration(field->units);
    for (const auto& unit : field->units.units()) {
      if (!unit || unit->is_party || !unit->is_alive()) continue;
      if (unit->race_id() == RACE_TreasureBox) {
        give_tally(open_box(*unit, luck), false);
      } else {
        tally_unit_record(*unit);
      }
    }
  }
}

item_tally_t system_t::open_box(unit_t& box, float luck) {
  item_tally_t rolled;
  if (const auto* contents = dynamic_cast<abditory_t*>(box.additional.get())) {
    for (const treasure_contents_t& entry : contents->contents)
      add_to_tally(rolled, roll_treasure(entry, luck));
  }
  box.additional.reset();
  return rolled;
}

}  // namespace orvane::battle
