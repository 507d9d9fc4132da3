// Placing fixtures on the current map: whether a footprint fits, finding a place in front of the
// player, filling the floor with tiles, moving and turning placed objects.
#pragma once

#include <cstdint>
#include <vector>

#include "guild/guild_object.h"
#include "guild/housing_geometry.h"
#include "guild/map_definition.h"

namespace pellix {

bool CanPlace(Cell cell, int32_t fixtureId, const MapDefinition& definition, const ObjData* moving,
              int32_t direction);

// A wall fixture faces a walkable, placeable neighbour: the given direction when its neighbour is
// one, else the first of 0, 6, 4 and 2 whose neighbour is (the given one when none is).
int32_t WallFacing(const MapDefinition& definition, Cell cell, int32_t direction);

struct PlaceInFront {
  Cell cell;
  int32_t direction = 0;
  int32_t depth = 0;
};
bool FindPlaceInFront(const CObject& character, int32_t fixtureId, const MapDefinition& definition,
                      PlaceInFront* place);

std::vector<int32_t> FillMap(int32_t fixtureId, MapDefinition& definition, int32_t facing);

bool MoveObject(int32_t tag, const MapDefinition& definition, int32_t direction);

// One turned object for the guild mode to animate: offsets from the turn's centre.
struct TurnAnimation {
  int32_t tag;
  D3DXVECTOR3 start;
  D3DXVECTOR3 end;
  float angle;
};
bool RotateObject(const MapDefinition& definition, int32_t tag, const CObject& character,
                  bool turnBack, std::vector<TurnAnimation>* animations);

}  // namespace pellix
