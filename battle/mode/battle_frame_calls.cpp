// What field changes ask of the battle frame, which comes with its own work: until then no field
// reveals hidden links.
#include "battle/mode/battle_system.h"

namespace orvane::battle {

bool system_t::field_cleared(bool) { return false; }

}  // namespace orvane::battle
