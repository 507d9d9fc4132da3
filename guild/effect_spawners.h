// The particle spawners the guild hall's furniture uses, reached through one table so that tests
// can record them. An entry left empty spawns nothing.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

class D3DTexture;

namespace pellix {

struct GuildEffectSpawners {
  // One smoke billboard drifting outward, along the wind when one is given.
  void (*SpawnSmokeParticle)(const D3DXVECTOR3& position, float size, uint32_t colour,
                             const D3DXVECTOR3* wind, bool zTest, float spread, int32_t layer,
                             double life, double start) = nullptr;
  // The same with no wind, zTest on, spread 2, layer 3 and start 0.
  void (*SpawnDefaultSmoke)(uint32_t colour, const D3DXVECTOR3& position, float size,
                            double life) = nullptr;
  // One smoke billboard of random size around the point.
  void (*SpawnSmokeBurstParticle)(const D3DXVECTOR3& position, float size, float spread,
                                  double life) = nullptr;
  // One ember billboard rising from the point.
  void (*SpawnHeartParticle)(const D3DXVECTOR3& position, float size, double life) = nullptr;
  // Sparkles over a harvestable fixture, paced by the scene clock and its step.
  void (*CreateSparkleBurst)(const D3DXVECTOR3& position, float size, uint32_t colour, double clock,
                             double step) = nullptr;
  // Notes over a fixture that plays music, paced the same way.
  void (*EmitMusicNotes)(const D3DXVECTOR3& position, float size, double clock,
                         double step) = nullptr;

  // The item effects of the guild's scripts; a texture is the item's icon (null without one),
  // which a spawner that keeps it takes its own reference of.
  // The icon flies from the point to the target.
  void (*SpawnItemThrow)(const D3DXVECTOR3& position, D3DTexture* texture,
                         const D3DXVECTOR3& target, float size, double life) = nullptr;
  // The icon pops up over the point; it stays until the next pop or ReleaseItemPop.
  void (*SpawnItemPop)(const D3DXVECTOR3& position, D3DTexture* texture, float height,
                       double size) = nullptr;
  void (*ReleaseItemPop)() = nullptr;
  void (*CreateSplash)(const D3DXVECTOR3& position, float scale) = nullptr;
  void (*CreateSucceed)(const D3DXVECTOR3& position) = nullptr;
  void (*CreateFailed)(const D3DXVECTOR3& position) = nullptr;
};

GuildEffectSpawners& TheGuildEffectSpawners();

}  // namespace pellix
