// The smoke, flame and heart particles the fire, the breath, the smoke columns and the guild hall
// share: drifting smoke that brakes and rises, breath puffs, smoke clouds and puffs, rising bursts
// and hearts. Each is one swelling, fading billboard handed to the effect engine; each returns it
// (or, for the cloud, whether any was made), none when no manager could take it or a size or
// spread is not finite.
#pragma once

#include <cstdint>

#include "platform/d3dx/d3dx_math.h"

class CBillboard;

// A "smoke_00" puff of about `size` pushed out by up to `spread` sizes and braked, rising, swelling
// to 2.4 times its size; the wind (when given) pushes it and is then braked. Its clock starts at
// `start` seconds.
CBillboard* SpawnSmokeParticle(const D3DXVECTOR3& position, float size, uint32_t colour,
                               const D3DXVECTOR3* wind, bool depthTest, float spread, int32_t layer,
                               double life, double start);
// The guild hall's smoke: no wind, depth-tested, spread 2, on layer 3.
CBillboard* SpawnDefaultSmoke(uint32_t colour, const D3DXVECTOR3& position, float size,
                              double life);
// A "smoke" puff of the fire breath: unturned, pushed out by up to two sizes, rising slowly.
CBillboard* SpawnBreathPuff(const D3DXVECTOR3& position, float size, uint32_t colour, int32_t layer,
                            double life);
// A "heart_01" rising out of the position in a random upward direction.
CBillboard* SpawnHeartParticle(const D3DXVECTOR3& position, float size, double life);
// A faint "smoke_00" puff within `spread` of the position on the ground, rising by about a size.
CBillboard* SpawnSmokeBurstParticle(const D3DXVECTOR3& position, float size, float spread,
                                    double life);
// Three "smoke_00" puffs of size `size` pushed out at even angles (plus `extraVelocity` when given)
// and rising, their life divided by `lifeDivisor`, starting at `startAge` (negative: later);
// whether any was made.
bool SpawnSmokeCloud(const D3DXVECTOR3& position, float size, uint32_t colour,
                     const D3DXVECTOR3* extraVelocity, bool depthTest, double startAge,
                     double lifeDivisor);
// One "smoke" puff of size `size` swelling to twice its size.
CBillboard* SpawnSmokePuff(const D3DXVECTOR3& position, float size);
