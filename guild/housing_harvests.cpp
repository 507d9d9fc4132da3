// Harvest counts and music numbers of placed objects.
#include "guild/housing_harvests.h"

#include <algorithm>

#include "guild/guild_state.h"
#include "guild/housing_maps.h"

namespace pellix {

namespace {

// Maintains two values stored in the guild's placed objects: pending harvests and music numbers.
// Each counts only while the object has the matching flag, so the getters test the flag as well as
// the value.
constexpr uint32_t kHarvestable = 0x20;
constexpr uint32_t kMusic = 0x40;

}  // namespace

void AddPendingHarvests() {
  for (MapData& map : TheGuild().maps) {
    for (ObjData& object : map.objects) {
      // The cap is applied after the increment, so a full count of 10 becomes 11 and is cut back
      // to 10.
      object.pendingHarvests = ObjectHasFlag(object, kHarvestable)
                                   ? std::min(object.pendingHarvests + 1, kMostPendingHarvests)
                                   : 0;
    }
  }
}

int32_t GetPendingHarvests(int32_t tag) {
  const ObjData* object = FindObjData(tag);
  return object != nullptr && ObjectHasFlag(*object, kHarvestable) ? object->pendingHarvests : 0;
}

void SetBgmNo(int32_t tag, int32_t number) {
  // A tag selects the map holding that object, which need not be the current one.
  MapData* map = tag != 0 ? MapOfObject(tag) : CurrentMap();
  if (map == nullptr) return;
  for (ObjData& object : map->objects) {
    if (!ObjectHasFlag(object, kMusic)) continue;
    // With tag 12, number 3 and music fixtures 12 and 15, object 12 gets 3 and object 15 gets 0.
    object.musicNo = tag == 0 || object.tag == tag ? number : 0;
  }
}

int32_t GetBgmNo(int32_t mapTag) {
  const MapData* map = mapTag != 0 ? FindMap(mapTag) : CurrentMap();
  if (map == nullptr) return 0;
  for (const ObjData& object : map->objects) {
    if (ObjectHasFlag(object, kMusic) && object.musicNo != 0) return object.musicNo;
  }
  return 0;
}

bool IsMusicFixture(int32_t tag) {
  const ObjData* object = FindObjData(tag);
  return object != nullptr && ObjectHasFlag(*object, kMusic);
}

bool IsPlayingMusicFixture(int32_t tag) {
  const ObjData* object = FindObjData(tag);
  return object != nullptr && ObjectHasFlag(*object, kMusic) && object->musicNo != 0;
}

}  // namespace pellix
