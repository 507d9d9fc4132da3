// The cells an action strikes at random: two open cells of the field (one of them a required cell
// when one is given), each with its four diagonal neighbours, chosen once per key of the strike.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/field/point.h"

namespace orvane::field {
class field_t;
}

namespace orvane::battle {

class unit_t;

// The pattern of the key, sorted by row then column; the cells are chosen on the key's first use
// and kept in the running skill's scatter record (made when missing).
const std::vector<point_t>& random_area_cells(unit_t& unit, int32_t key,
                                              const field::field_t& field,
                                              std::optional<point_t> required);

}  // namespace orvane::battle
