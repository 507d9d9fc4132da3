// The six script variables "BtlArg0" to "BtlArg5" through which the battle hands values to the
// script function it calls; each keeps its kind, integers as integers and reals as reals.
#pragma once

#include <array>

#include "script/script_value.h"

namespace orvane::battle {

using battle_args_t = std::array<script_value_t, 6>;

void set_battle_args(const battle_args_t& args);

}  // namespace orvane::battle
