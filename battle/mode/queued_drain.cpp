// The heal a drain effect carries. Until drains are queued with their visuals, one arriving pays
// nothing: every drain is paid at once where it is made.
#include "battle/mode/battle_system.h"

namespace orvane::battle {

void system_t::apply_queued_drain() {}

}  // namespace orvane::battle
