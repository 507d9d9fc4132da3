// Questions asked of the current map's grid: what stands on a cell, units and doors, walkability,
// entrances, picking a cell with a ray, and what lies ahead of or under a character.
#pragma once

#include <cstdint>
#include <vector>

#include "guild/guild_object.h"
#include "guild/housing_geometry.h"
#include "guild/housing_records.h"
#include "guild/map_definition.h"

namespace pellix {

// The object's footprint; empty when its fixture row is missing.
Footprint ObjectFootprint(const ObjData& object);
// The object's world position: its footprint's centre at base height, raised by the fixture it
// stands on and the gldObject row's lift; a wall fixture raised by its own height and moved half a
// cell toward its facing.
D3DXVECTOR3 ObjectPosition(const MapDefinition& definition, const ObjData& object);

int32_t GetObjectAtCell(int32_t col, int32_t row);
int32_t GetCellUnit(const MapDefinition& definition, int32_t col, int32_t row, int32_t* out);
int32_t AreaCells(int32_t tag, std::vector<Cell>& cells);
bool IsWalkable(const MapDefinition& definition, int32_t col, int32_t row);
int32_t EntranceLink(int32_t entrance);
int32_t EntrancePosition(const MapDefinition& definition, D3DXVECTOR3* out, int32_t a);
bool PickCell(int32_t tag, const MapDefinition& definition, Cell cell, const D3DXVECTOR3& origin,
              const D3DXVECTOR3& direction);
bool LookAhead(const MapDefinition& definition, const CObject& character,
               std::vector<int32_t>& tags, std::vector<int32_t>& directions);
int32_t UnitUnder(const MapDefinition& definition, const CObject& character, int32_t* out);
int32_t FirstAhead(const MapDefinition& definition, const CObject& character);
void CellEdgePoint(int32_t direction, const MapDefinition& definition, D3DXVECTOR3* out,
                   const CObject& character);
int32_t ObjectInFront(const MapDefinition& definition, const CObject& character);
int32_t TileUnder(const CObject& character, const MapDefinition& definition, int32_t* direction);
// Whether each of the n cells ahead (4-way facing) can be walked, or holds the allowed object.
bool CanStepForward(const CObject& character, const MapDefinition& definition,
                    int32_t allowedObject, int32_t n);

}  // namespace pellix
