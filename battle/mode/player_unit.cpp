#include "battle/mode/player_unit.h"

namespace orvane::battle {

// No battle mode places a player yet.
std::shared_ptr<unit_t> player_unit(const system_t*) { return nullptr; }

}  // namespace orvane::battle
