// The guild's housing maps as the program keeps and stores them: the 172-byte map record, the
// 128-byte record of one placed fixture, and a map with its objects in placement order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellix {

inline constexpr int32_t kStudioTag = 1;
inline constexpr int32_t kGardenTag = 2;
inline constexpr int kEntranceLinks = 16;
inline constexpr int kChildSlots = 16;
inline constexpr int32_t kMostPendingHarvests = 10;

#pragma pack(push, 4)

struct MapLink {
  int32_t entrance;  // the unit number 1..9 of the map's definition; 0 for an unused slot
  int32_t mapTag;    // the map reached through it
};

struct MapRecord {
  int32_t attachedMapTag;  // made together with this map, removed together with it; 0 for none
  int32_t mapTag;
  int32_t mapId;  // the gldMap row: the house
  MapLink links[kEntranceLinks];
  uint8_t reserved[32];
};

struct ObjData {
  int32_t parentTag;  // the object this one stands on; 0 on the floor
  int32_t childTags[kChildSlots];
  int32_t tag;
  int32_t fixtureId;  // the gldFixture row, the item taken from the stock and the gldObject row
  int32_t col;        // the footprint's top-left cell
  int32_t row;
  int32_t direction;     // 0, 2, 4 or 6; 2 and 6 lay the width along the rows
  int32_t linkedMapTag;  // the map belonging to a building or door; 0 for none
  int32_t pendingHarvests;
  int32_t musicNo;
  uint8_t reserved[28];
};

#pragma pack(pop)

static_assert(sizeof(MapRecord) == 172 && offsetof(MapRecord, links) == 12 &&
              offsetof(MapRecord, reserved) == 140);
static_assert(sizeof(ObjData) == 128 && offsetof(ObjData, tag) == 68 &&
              offsetof(ObjData, musicNo) == 96);

struct MapData {
  MapRecord record{};
  std::vector<ObjData> objects;
};

using MapList = std::vector<MapData>;

// Whether the objects of a map list hold copies rented from the player's stock: the guild's own
// maps do; a layout slot or file and another player's room do not.
enum class RentedItems { kFromStock, kNone };

}  // namespace pellix
