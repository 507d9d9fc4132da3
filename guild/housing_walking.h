// Characters walking on a housing map: moves that slide along the blocked cells around them,
// pushing a point out of them, and snapping a position onto a walkable cell.
#pragma once

#include "guild/guild_object.h"
#include "guild/housing_geometry.h"
#include "guild/map_definition.h"

namespace pellix {

void MoveCharacter(const D3DXVECTOR3& move, const MapDefinition& definition, CObject& character);
void PushOut(const CObject& character, const MapDefinition& definition, D3DXVECTOR3* out);
void SnapToWalkable(const MapDefinition& definition, Cell* cell, const D3DXVECTOR3& position,
                    D3DXVECTOR3* out);

}  // namespace pellix
