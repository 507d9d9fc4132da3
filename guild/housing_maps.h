// The guild's map list: the shared tag space of maps and placed objects, finding them, making
// maps and objects, removing them with their items given back, house changes and the list-wide
// counts.
#pragma once

#include <cstdint>
#include <vector>

#include "guild/housing_records.h"
#include "guild/map_definition.h"

namespace pellix {

// The smallest tag from 1 up that no map or object of the list holds, other than `skip`.
int32_t NewTag(const MapList& maps, int32_t skip = 0);
bool TagExists(int32_t tag);

MapData* FindMap(MapList& maps, int32_t tag);
MapData* FindMap(int32_t tag);
MapData* CurrentMap();
// The object of that tag on any map, and the map that holds it.
ObjData* FindObjData(int32_t tag);
MapData* MapOfObject(int32_t tag);
// The fixture kind of the object, 0 when it or its fixture row is missing.
int32_t KindOfObject(const ObjData& object);
bool ObjectHasFlag(const ObjData& object, uint32_t flag);

// The definition named by the gldMap row of that map's id.
bool LoadMapDefinitionOfMap(int32_t mapTag, MapDefinition& definition);

// Drops, with a log line naming it, every object whose footprint leaves the grid of its map's
// definition, and the links to it; maps whose definition cannot be had keep their objects. The
// copy a dropped object held goes back to the stock when the list's items are rented from it.
void DropObjectsOffGrid(MapList& maps, RentedItems items);

int32_t CreateMapData(int32_t tag, MapDefinition& definition, int32_t mapId, int32_t entranceValue,
                      int32_t linkTag);
int32_t CreateObjData(MapDefinition& definition, int32_t fixtureId, int32_t col, int32_t row,
                      int32_t direction);

// Tags of the map's objects (0: the current map) in order.
std::vector<int32_t> GetMapObjects(int32_t mapTag);
// The object and, recursively, the objects standing on it and those of maps linked to them;
// 0 takes every object of the current map with their chains.
void CollectObjects(int32_t tag, std::vector<int32_t>& tags);
std::vector<int32_t> GetChildren(int32_t tag);
std::vector<int32_t> GetTiles();
// Objects of that fixture on the map (0: all maps); a floor tile counts once when any exists.
int32_t CountFixture(int32_t mapTag, int32_t fixtureId);
bool IsKindNot2(int32_t tag);  // and not 4
bool IsTile(int32_t tag);

// Gives the object's item back to the player's stock: one copy from the fixture rental to the
// free count, never below a rental of 0.
void ReturnItem(const ObjData& object);

bool RemoveObjOrMap(int32_t tag);
bool RemovePlacedObject(int32_t tag, bool refuseTiles);
bool ClearMap(std::vector<int32_t>& tags);
bool ChangeHouse(int32_t mapTag, int32_t houseId);

}  // namespace pellix
