// The guild's spawner table, pointed at the effect engine's spawners.
#include "guild/effect_spawners.h"

#include "efEffect/event_effects.h"
#include "efEffect/smoke_particles.h"

namespace pellix {

// The guild keeps none of the billboards these make: the effect engine owns and ends them.
GuildEffectSpawners& TheGuildEffectSpawners() {
  // Holds one table of effect functions through which guild code starts particles, item pictures
  // and result effects. Each entry passes its arguments to the effect engine's global function of
  // the same name, mostly unchanged; the item pop narrows its size from double to float. The
  // leading :: picks the global function. The table is built on the first call and the same one is
  // returned afterwards. Designated initializers must stay in the order in which the struct
  // declares its members, or the code does not compile.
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
      .CreateSparkleBurst =
          [](const D3DXVECTOR3& position, float size, uint32_t colour, double clock, double step) {
            ::CreateSparkleBurst(position, size, colour, clock, step);
          },
      .EmitMusicNotes = [](const D3DXVECTOR3& position, float size, double clock,
                           double step) { ::EmitMusicNotes(position, size, clock, step); },
      .SpawnItemThrow =
          [](const D3DXVECTOR3& position, D3DTexture* texture, const D3DXVECTOR3& target,
             float size, double life) { ::SpawnItemThrow(position, texture, target, size, life); },
      .SpawnItemPop =
          [](const D3DXVECTOR3& position, D3DTexture* texture, float height, double size) {
            ::SpawnItemPop(position, texture, height, static_cast<float>(size));
          },
      .ReleaseItemPop = [] { ::ReleaseItemPop(); },
      .CreateSplash = [](const D3DXVECTOR3& position,
                         float scale) { ::CreateSplash(position, scale); },
      .CreateSucceed = [](const D3DXVECTOR3& position) { ::CreateSucceed(position); },
      .CreateFailed = [](const D3DXVECTOR3& position) { ::CreateFailed(position); },
  };
  // Returned by reference and not const, so an entry assigned by a caller stays replaced for every
  // later caller. The ambient effects skip an entry that is null.
  return spawners;
}

}  // namespace pellix
