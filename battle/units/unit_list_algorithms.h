// Small algorithms over vectors of units that the action runner uses: keeping only treasure boxes,
// leaving out special races, putting units whose enemy row sets flag bit 3 last, and shuffling.
#pragma once

#include <memory>
#include <vector>

namespace orvane::battle {

class unit_t;

using unit_vector_t = std::vector<std::shared_ptr<unit_t>>;

// Removes every unit that is not a treasure box (empty entries stay), keeping the order of the
// rest; the new end.
unit_vector_t::iterator remove_non_boxes(unit_vector_t& units);
// Removes every unit of a special race, keeping the order of the rest; the new end.
unit_vector_t::iterator remove_special(unit_vector_t& units);
// Units whose enemy row has flag bit 3 come last; neither group keeps its order.
void partition_by_enemy_flag(unit_vector_t& units);
// In place, with the program's one generator.
void shuffle_units(unit_vector_t& units);

}  // namespace orvane::battle
