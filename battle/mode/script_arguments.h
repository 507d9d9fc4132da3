// The six script variables "BtlArg0" to "BtlArg5" through which the battle hands values to the
// script function it calls; each keeps its kind, integers as integers and reals as reals. A
// request queued with them sets them when the framework takes it.
#pragma once

#include <array>

#include "modes/system.h"
#include "script/script_value.h"

namespace orvane::battle {

using battle_args_t = std::array<script_value_t, 6>;

void set_battle_args(const battle_args_t& args);
// Queues the script function of the mode's module with the arguments set as it is called; those
// not given are 0.
void queue_battle_request(system::system_t& mode, const char* name, const battle_args_t& args);

}  // namespace orvane::battle
