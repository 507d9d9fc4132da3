// The unit's small bookkeeping: effects kept at its skin, the base point of its position offsets,
// and the battle's slot for the running skill's linked object.
#pragma once

#include <memory>

#include "platform/d3dx/d3dx_math.h"
#include "services/scene_renderer.h"

namespace orvane::battle {

class system_t;
class unit_t;
struct chomor_t;

// Keeps the effect at the unit's skin; a handle of serial 0 names no effect and is not kept (index 0
// is a slot like any other).
void attach_effect(unit_t& unit, effect_handle_t effect);

// Clears the offsets and sets the base point.
void reset_offsets(unit_t& unit, const D3DXVECTOR3& point);
// Moves the skin and the base point, marking the offsets changed when it moved.
void place_skin(unit_t& unit, const D3DXVECTOR3& point);

void set_system_linked_object(system_t& battle, std::shared_ptr<chomor_t> object);
void release_system_linked_object(system_t& battle);

}  // namespace orvane::battle
