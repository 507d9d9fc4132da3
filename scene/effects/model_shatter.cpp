// A procedural model burst into one flying, spinning, fading triangle billboard per triangle.
#include <numbers>
#include <vector>

#include "core/random.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/procedural_model.h"
#include "scene/effects/vertex_manager.h"

namespace {

// One vertex as the burst sees it: placed in the world, its UV mapped.
struct ShardCorner {
  D3DXVECTOR3 position;
  float u, v;
  uint32_t colour;
};

ShardCorner PlaceCorner(const ModelVertex& v, const D3DXMATRIX* world, const D3DXMATRIX* uv) {
  ShardCorner corner{{v.x, v.y, v.z}, v.u, v.v, v.diffuse};
  if (world != nullptr) D3DXVec3TransformCoord(&corner.position, &corner.position, world);
  if (uv != nullptr) {  // two-component coordinates: the translation sits in the third row
    // Both lines read the source vertex, not `corner`, so the new u does not leak into the sum for
    // v.
    corner.u = v.u * uv->_11 + v.v * uv->_21 + uv->_31;
    corner.v = v.u * uv->_12 + v.v * uv->_22 + uv->_32;
  }
  return corner;
}

void LaunchShard(const ShardCorner* corners, const D3DXVECTOR3& modelCentre,
                 const char* textureName, float speed, int32_t layer, double lifetime) {
  // The mean of the three corners becomes the billboard's position, the point from which the
  // corner offsets below are measured.
  const D3DXVECTOR3 centre =
      (corners[0].position + corners[1].position + corners[2].position) * 0.33333334f;
  BillboardSpawn spawn;
  spawn.position[0] = centre.x, spawn.position[1] = centre.y, spawn.position[2] = centre.z;
  spawn.halfSize[0] = spawn.halfSize[1] = 1;
  // Spreads the lifetimes so that the shards do not vanish together: for random numbers from 0 to
  // 1, a lifetime of 2 becomes 1.4 to 2.6.
  auto* shard = new CTriangle(spawn, lifetime * (0.7 + 0.6 * RandomFloatClosed()), layer);
  D3DXVECTOR3 axis;
  RandomDirection(axis);
  shard->axis[0] = axis.x, shard->axis[1] = axis.y, shard->axis[2] = axis.z;
  shard->alignToAxis = 0;
  // After a null result the shard is not touched again, and no texture is loaded for it.
  if (CVertexMgr::AddBillboard(shard) == nullptr) return;
  if (textureName != nullptr && *textureName != 0) LoadEffectTexture(textureName, &shard->texture);
  for (int i = 0; i < 3; ++i) {
    // Offsets from the centroid, because the position already holds the centroid; world
    // coordinates here would count it twice.
    const D3DXVECTOR3 offset = corners[i].position - centre;
    shard->corners[i][0] = offset.x, shard->corners[i][1] = offset.y;
    shard->corners[i][2] = offset.z;
    shard->cornerUV[i][0] = corners[i].u, shard->cornerUV[i][1] = corners[i].v;
    shard->cornerColors[i] = corners[i].colour;
  }
  D3DXVECTOR3 outward;
  // Shards fly away from the mean of the model's vertices, so a model with more vertices on one
  // side has its burst centre drawn toward that side.
  const D3DXVECTOR3 away = centre - modelCentre;
  D3DXVec3Normalize(&outward, &away);
  const D3DXVECTOR3 velocity = outward * (speed * (0.7f + 0.6f * RandomFloatClosed()));
  // `DriftVec3` adds this velocity times the curved local time to the start position; the lifetime
  // has no part in it.
  shard->positionTrack = {DriftVec3, {t_sqrt}, {velocity.x, velocity.y, velocity.z}, {}};
  shard->angleTrack = {
      DriftFloat,
      {t_none},
      {2 * std::numbers::pi_v<float> * RandomFloatClosed() - std::numbers::pi_v<float>},
      {}};
  // Data 1 of 0 leaves out the rise and data 2 of 0.7 starts the fade: the envelope is 1 up to 70
  // % of the shard's own lifetime, 0.5 at 85 % and 0 at the end.
  shard->alphaTrack = {EnvelopeFloat, {t_none}, {0}, {0.7f}};
}

}  // namespace

// Places every vertex once, then launches one shard per index triple. True means that both buffers
// could be read, not that each shard was accepted.
bool C3DModel::Shatter(const char* textureName, float speed, int32_t layer, const D3DXMATRIX* world,
                       const D3DXMATRIX* uv, double lifetime) {
  if (buffers == nullptr) return false;
  const auto* vertex = static_cast<const ModelVertex*>(buffers->vertices.Lock());
  if (vertex == nullptr) return false;
  const auto* index = static_cast<const uint16_t*>(buffers->indices.Lock());
  if (index == nullptr) {
    // The vertex lock is already held here and must be given back before leaving.
    buffers->vertices.Unlock();
    return false;
  }
  std::vector<ShardCorner> corners;
  D3DXVECTOR3 modelCentre(0, 0, 0);
  for (uint32_t i = 0; i < buffers->vertices.count; ++i) {
    corners.push_back(PlaceCorner(vertex[i], world, uv));
    modelCentre += corners.back().position;
  }
  // Turns the sum into the mean; a model without vertices skips the division by zero.
  if (!corners.empty()) modelCentre *= 1.0f / static_cast<float>(corners.size());
  // Stops before an incomplete triple: 7 indices give two triangles and the last index is ignored.
  // Each index selects an entry of `corners`, which has one per vertex, so it must be below the
  // vertex count.
  for (uint32_t t = 0; t + 2 < buffers->indices.count; t += 3) {
    const ShardCorner shard[3] = {corners[index[t]], corners[index[t + 1]], corners[index[t + 2]]};
    LaunchShard(shard, modelCentre, textureName, speed, layer, lifetime);
  }
  // Both locks last through the loop because the launches still read `index`.
  buffers->indices.Unlock();
  buffers->vertices.Unlock();
  return true;
}
