// Making units on the btlUnit row their creator looked up by styled race id: the player's unit from
// its character and the oracle taken for the battle, an enemy or treasure box from its rows. Each
// raises the unit serial counter first.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/unit.h"

namespace orvane::battle {

std::shared_ptr<unit_t> make_player_unit(system_t* battle, const unitinf_t* info,
                                         const std::shared_ptr<usual::unit_t>& record,
                                         int32_t oracle);
// Null without a race or enemy row: the creators check the rows and report them missing.
std::shared_ptr<unit_t> make_enemy_unit(system_t* battle, const unitinf_t* info,
                                        const raceinf_t* race, const enemyinf_t* enemy,
                                        int32_t level, bool boss, bool variant2,
                                        bool tally_variant);

// The serial of the unit made last.
int32_t unit_serial_counter();

}  // namespace orvane::battle
