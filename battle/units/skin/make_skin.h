// The skin factory: a unit's first (null) skin, and the skin its unit row asks for in its place.
#pragma once

#include <memory>

#include "gamedata/race_records.h"

namespace orvane::field {
class system_t;
}

namespace orvane::battle {

class model_skin_t;
class skin_t;
class unit_t;

// The null skin at (0, 0, 0) facing 0. A failure (a bad skin table) throws std::runtime_error
// "skin <message> race:<race key>".
std::shared_ptr<skin_t> make_null_skin(field::system_t* owner, const unitinf_t* row);

// Replaces the unit's skin by the kind its row names (0 a sprite, 1 a model), carrying over owner, row,
// position, facing and draw-list registration, and sets the unit's sprite-skin flag. Throws
// std::runtime_error "unknown skin_type." for a kind it does not know, and "skin <message>
// race:<race key>" when the new skin cannot be made. A unit without a row keeps its skin.
void make_skin(unit_t& unit);

// The model skin behind the pointer; empty for every other skin.
std::shared_ptr<model_skin_t> skin_cast_to_model(const std::shared_ptr<skin_t>& skin);

}  // namespace orvane::battle
