// The ends of the focused party unit's revivals: by its rebirth bonus, which is then spent, to full
// hit points with a healing effect and a voice; or by an item of the battle's stock, to 1 hit point.
#include <algorithm>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/revivals.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_bookkeeping.h"
#include "gamedata/item_effect_type.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

constexpr int32_t kRevivalVoice = 16;
constexpr uint32_t kMostRevivals = 0xFFFFFFFFu;

void count_revival(unit_t& unit) {
  if (unit.system != nullptr && unit.system->revival_count != kMostRevivals)
    ++unit.system->revival_count;
}

void show_revival_healing(unit_t& unit) {
  if (!unit.body.skin) return;
  attach_effect(unit, SkillEffectsServices().CreateHealing(unit.body.skin->position, 3.0f, 6.0f,
                                                           1.0f, 6, 10.8f));
}

}  // namespace

void revive_by_bonus_done(unit_t& unit) {
  if (unit.player) {  // only a player record owns its bonus table
    unit.player->rebirth_spent = true;
    unit.bonuses[item_effect_type::rebirth].present = false;
  }
  unit.has_bonuses = std::any_of(unit.bonuses, unit.bonuses + unit_t::status_count,
                                 [](const unit_t::bonus_t& entry) { return entry.present; });
  unit.set_hp(unit.max_hp);
  count_revival(unit);
  show_revival_healing(unit);
  unit.play_voice(kRevivalVoice, 1.0f);
}

void revive_by_item_done(unit_t& unit, int32_t item) {
  if (unit.system != nullptr) unit.system->player_control.decrement_slot_stock(item);
  if (unit.hp < 1.0f) unit.set_hp(std::min(1.0f, unit.max_hp));
  count_revival(unit);
}

}  // namespace orvane::battle
