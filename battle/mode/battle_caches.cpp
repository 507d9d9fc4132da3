// Clearing what battles keep between them: the caches of every kind, and every live game mode with
// them.
#include "battle/control/action_set.h"
#include "battle/field/bound_shape.h"
#include "battle/mode/battle_system.h"
#include "core/cache_registry.h"
#include "core/memory_pool.h"
#include "media/device/d3d_application.h"
#include "services/battle_units.h"

namespace orvane::battle {

bool clear_battle_caches() {
  PurgeAllCaches();
  TrimMemoryPool();
  BattleUnitsServices().clear_unit_cache();
  clear_action_sets();
  field::clear_bound_caches();
  if (TheD3DApplication != nullptr && TheD3DApplication->device != nullptr)
    TheD3DApplication->device->EvictManagedResources();
  return true;
}

void clear_all_battle_data() {
  auto& modes = orvane::system::live_systems();
  while (!modes.empty()) {
    const size_t before = modes.size();
    delete modes.back();
    // A mode that does not leave the list when deleted would be deleted again.
    if (modes.size() == before) modes.pop_back();
  }
  clear_battle_caches();
  BattleUnitsServices().clear_skin_caches();
  DisableMemoryPool();
}

}  // namespace orvane::battle
