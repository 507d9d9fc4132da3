// What effects call of the running battle when they land or run: a camera shake, and the item-box
// light's and the drain's arrival. Each looks the battle up first and logs when none runs.
#pragma once

#include <cstdint>

#include "services/battle.h"

namespace orvane::battle {

// The shake's answer; false without a running battle.
bool battle_add_directional_effect(const battle_shake_t& shake);
// Mode 0 an item-box light arrived, 1 a drain arrived; other modes do nothing. Always 0.
int32_t battle_effect_command(int32_t mode);
// The drain of that id arrived (or can no longer arrive): the battle pays it, once; false without
// a running battle or such a drain.
bool battle_pay_drain(int64_t id);

}  // namespace orvane::battle
