// The guild's spawner table, pointed at the effect engine's spawners that exist.
#include "guild/effect_spawners.h"

namespace pellix {

GuildEffectSpawners& TheGuildEffectSpawners() {
  static GuildEffectSpawners spawners;
  return spawners;
}

}  // namespace pellix
