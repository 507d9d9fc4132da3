// Harvesting a placed plant.
#include "guild/harvest_item.h"

#include "gamedata/guild_tables.h"
#include "gamedata/player/saturated.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "guild/guild_random.h"
#include "guild/housing_maps.h"
#include "guild/visit_guard.h"

namespace pellix {
namespace {

// Turns a plant's pending harvests into crops for the current user. HarvestItem seeds the shared
// random state from the object's id, empties the object's counter, rolls a number of crops per
// stage and then an item per crop, and finally puts the random state back so that other rolls are
// not disturbed.
constexpr uint32_t kHarvestableFlag = 0x20;

const orvane::gldharvestinf_t* HarvestRowOf(int32_t fixtureId) {
  for (const orvane::gldharvestinf_t& row : orvane::guild_harvests.rows) {
    if (row.item.bits() == static_cast<uint32_t>(fixtureId)) return &row;
  }
  return nullptr;
}

int32_t CandidateCount(const orvane::gldharvestinf_t& row) {
  // The list ends at its first empty id or after 20 entries.
  int32_t count = 0;
  while (count < 20 && row.candidates[count].bits() != 0) ++count;
  return count;
}

// The grown stages, taken from the object.
int32_t TakeGrownStages(ObjData& object) {
  const int32_t stages = ObjectHasFlag(object, kHarvestableFlag) ? object.pendingHarvests : 0;
  // Cleared whether or not a harvest row exists, so a second call finds no stages left.
  object.pendingHarvests = 0;
  return stages;
}

void RollCrops(const orvane::gldharvestinf_t& row, int32_t stages) {
  const int32_t candidates = CandidateCount(row);
  int64_t crops = 0;
  // All stage counts are rolled before the first item; mixing the two loops would change what a
  // given seed yields.
  for (int32_t stage = 0; stage < stages; ++stage)
    crops += RandomRange(row.bounds[1], row.bounds[0]);
  orvane::usual::user_t& user = *orvane::usual::current_user();
  for (int64_t crop = 0; crop < crops && candidates > 0; ++crop) {
    const orvane::item_id item = row.candidates[(NextRandom() >> 1) % candidates];
    if (item.is_none()) continue;
    int32_t& pending = user.crops[orvane::resolve_item(item)];
    // Added in 64 bits, so a full counter saturates instead of overflowing.
    pending = orvane::usual::saturated_i32(int64_t{pending} + 1);
  }
}

}  // namespace

void HarvestItem(int32_t id) {
  // The crops would be the visited room's, given to the visitor's stock.
  if (RefusedWhileVisiting("GLD_HarvestItem")) return;
  const RandomState saved = SeedObjectRandom(id);
  ObjData* object = FindObjData(id);
  if (object != nullptr) {
    const int32_t stages = TakeGrownStages(*object);
    if (const orvane::gldharvestinf_t* row = HarvestRowOf(object->fixtureId))
      RollCrops(*row, stages);
  }
  GetRandomState() = saved;
}

}  // namespace pellix
