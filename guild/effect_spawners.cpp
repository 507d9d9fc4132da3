// The guild's spawner table, pointed at the effect engine's spawners that exist.
#include "guild/effect_spawners.h"

#include "efEffect/smoke_particles.h"

namespace pellix {

// The guild keeps none of the billboards these make: the effect engine owns and ends them.
GuildEffectSpawners& TheGuildEffectSpawners() {
  static GuildEffectSpawners spawners{
      .SpawnSmokeParticle =
          [](const D3DXVECTOR3& position, float size, uint32_t colour, const D3DXVECTOR3* wind,
             bool zTest, float spread, int32_t layer, double life, double start) {
            ::SpawnSmokeParticle(position, size, colour, wind, zTest, spread, layer, life, start);
          },
      .SpawnDefaultSmoke = [](uint32_t colour, const D3DXVECTOR3& position, float size,
                              double life) { ::SpawnDefaultSmoke(colour, position, size, life); },
      .SpawnSmokeBurstParticle =
          [](const D3DXVECTOR3& position, float size, float spread, double life) {
            ::SpawnSmokeBurstParticle(position, size, spread, life);
          },
      .SpawnHeartParticle = [](const D3DXVECTOR3& position, float size,
                               double life) { ::SpawnHeartParticle(position, size, life); },
  };
  return spawners;
}

}  // namespace pellix
