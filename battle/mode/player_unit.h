// The battle's player unit, for code below the battle mode that pursues or protects it.
#pragma once

#include <memory>

namespace orvane::battle {

class system_t;
class unit_t;

// Empty without a battle or before the player is placed.
std::shared_ptr<unit_t> player_unit(const system_t* battle);

}  // namespace orvane::battle
