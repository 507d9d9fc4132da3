// The battle's script functions: the script's handle on the battle mode, from creating the process
// and loading its stage to ending it, and the clearing of battle data and caches afterwards.
#pragma once

#include <span>

#include "script/script_binder.h"

namespace orvane::battle {

// battle_data_all_clear .. battle_cache_clear, in their registration order.
std::span<const ScriptRow> battle_function_rows();
// battle_test_, registered after every other game function.
std::span<const ScriptRow> battle_closing_function_rows();

}  // namespace orvane::battle
