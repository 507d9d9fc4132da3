// The guild hall's ambient effects: each placed fixture's emitter from the gldEffect table, the
// sparkle of pending harvests, the notes of music fixtures, and the alchemy pot's fountain.
#pragma once

#include <cstdint>
#include <optional>

#include "guild/guild_object.h"
#include "guild/housing_geometry.h"
#include "guild/map_definition.h"

namespace pellix {

// How many multiples of `period` the scene clock passed in its last step (from clock - step to
// clock).
int32_t CrossedMultiples(double clock, double step, double period);

// The object's effects after its update; nothing for an object without a placed record or
// without a gldEffect row.
void RunAmbientEffects(const CObject& object, double clock, double step);

// The pot's fountain, once for every 0.1 s the step crossed; nothing on a map without a pot.
void RunPotFountain(const MapDefinition& definition, double clock, double step);

// The rectangle that the cells of a unit span; none when the map has no such cell.
std::optional<Footprint> UnitFootprint(const MapDefinition& definition, int32_t unit);

// The centre of the cells of a unit (the middle of the rectangle they span) at the map's base
// height; false when the map has no such cell.
bool UnitCentre(const MapDefinition& definition, int32_t unit, D3DXVECTOR3* centre);

}  // namespace pellix
