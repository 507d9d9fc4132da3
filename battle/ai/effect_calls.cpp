/*
 * Hands what an effect reports to the running battle, answering false or 0 when none runs, and
 * holds the battle's own handling of an item-box light that has landed.
 */
#include "battle/ai/effect_calls.h"

#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "core/settings.h"
#include "script/running_battle.h"
#include "services/battle_units.h"

namespace orvane::battle {

bool battle_add_directional_effect(const battle_shake_t& shake) {
  return RunOnRunningBattle(
      false, [&shake](system_t& battle) { return effect_battle_hook_apply(shake, battle); });
}

int32_t battle_effect_command(int32_t mode) {
  return RunOnRunningBattle(
      0, [mode](system_t& battle) { return effect_battle_hook_mode(mode, battle); });
}

bool battle_pay_drain(int64_t id) {
  return RunOnRunningBattle(false, [id](system_t& battle) { return battle.pay_drain(id); });
}

void system_t::on_item_box_light() {
  // The count stops at zero, so an arrival without a light in flight still delivers, posts the
  // held notice and plays the sound.
  if (box_lights_in_flight > 0) --box_lights_in_flight;
  deliver_item_box_light(*this, 1);
  post_held_notice(*this);
  if (SeLevel > 0) BattleUnitsServices().play_voice_sample("sb200", 0, 1.0f, 0.0f);
}

}  // namespace orvane::battle
