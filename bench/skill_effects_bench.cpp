// Skill effects: about 2,000 billboards and 50 ring models made by the hit creators and the ring
// spawners, alive at 1024 x 576, updated and drawn per frame through the effect engine, against the
// same quads as plain billboards of one manager with no tracks; both timed with glFinish in one
// alternating measure, the rasterizer drawing on the bench's own thread. Prints both times and the ratio it is judged by (effects time / plain
// time, at most 1.3 wanted).
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_device.h"
#include "bench/best_ratio.h"
#include "bench/effect_bench_parts.h"
#include "bench/glow_texture.h"
#include "bench/one_rasterizer_thread.h"
#include "efEffect/action_effects.h"
#include "efEffect/effect_spawners.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"
#include "scene/effects/vertex_manager.h"

namespace {

constexpr int32_t kEffectLayer = 3;
constexpr int32_t kPlainLayer = 5;
constexpr size_t kBillboards = 2000;
constexpr int kRingModels = 50;
constexpr double kStep = 1.0 / 60;
constexpr double kForever = 1e9;

// Hits across the screen until the effect layer holds the billboards wanted, then the rings;
// everything lives on, textured alike (the bench has no effect folder). The count of billboards.
size_t MakeEffects(D3DTexture* texture) {
  CreateActionEffect01({0, 0, 0}, 1);
  const std::vector<CBillboard*>& held = g_billboardManagers[kEffectLayer]->billboards;
  for (int i = 1; held.size() < kBillboards; ++i) {
    const D3DXVECTOR3 at(float(i % 9) * 2 - 8, float(i / 9 % 5) * 2 - 4, 0);
    switch (i % 4) {
      case 0: CreateActionEffect01(at, 1); break;
      case 1: CreateActionEffect03(at, 1); break;
      case 2: CreateActionEffect07(at, 1, 0.3f); break;
      default: CreateActionEffect11(at, 1, -0.3f); break;
    }
  }
  for (CBillboard* b : held) {
    b->duration = kForever;
    b->localTime = 0;
    ReleaseTextureHandle(&b->texture);
    texture->AddRef();
    b->texture = texture;
  }
  for (int i = 0; i < kRingModels; ++i) {
    const D3DXVECTOR3 at(float(i % 10) * 2 - 9, float(i / 10) * 2 - 4, 0);
    CEffectModel* ring = i % 2 == 0 ? SpawnRingModelFacing(at, 1.5f, 0xFFFF8040, 0x00FF8040, 1, 1)
                                    : SpawnRingModelFlat(at, 1.5f, 0xFFFF8040, 0x00FF8040, 1, 1);
    if (ring == nullptr) continue;
    ring->duration = kForever;
    ReleaseTextureHandle(&ring->texture);
    texture->AddRef();
    ring->texture = texture;
  }
  return held.size();
}

// The same quads as plain billboards, in a manager of their own outside the effect table.
CVertexMgr* PlainCopies() {
  auto* plain = new CVertexMgr(kPlainLayer);
  UnregisterEffect(plain);
  for (CBillboard* b : g_billboardManagers[kEffectLayer]->billboards) {
    if (b == nullptr) continue;
    BillboardSpawn now = b->start;
    std::copy_n(b->position, 3, now.position);
    std::copy_n(b->halfSize, 2, now.halfSize);
    now.angle = b->angle;
    now.color = b->color | 0xFF000000;
    auto* copy = new CBillboard(now, kForever, kPlainLayer);
    copy->texture = b->texture;
    copy->texture->AddRef();
    copy->zTest = b->zTest;
    plain->PlaceBillboard(copy);
  }
  return plain;
}

size_t EffectsFrame(GlDevice* device) {
  UpdateEffects(kStep);
  DrawEffects(kEffectLayer, 0xFFFFFFFF);
  device->FlushBatch();
  glFinish();
  return 1;
}

}  // namespace

int main() {
  // The effects' draws come in more batches than the plain billboards' (ring models, layers); the
  // rasterizer's own threads, woken for each, would time how soon a loaded machine wakes them.
  RasterizeOnCallingThread();
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr) return 1;
  SetFrontCamera(device, D3DBLEND_ONE);
  D3DTexture* texture = GlowTexture();
  if (texture == nullptr) return 1;
  const size_t billboards = MakeEffects(texture);
  EffectsFrame(device);  // the first steps, the programs and the buffers made
  EffectsFrame(device);
  CVertexMgr* plain = PlainCopies();
  const best_times_t best = TimeAgainstPlain(
      device, [&] { return EffectsFrame(device); }, plain, kStep);
  std::printf(
      "%zu billboards and %d ring models of the skill effects: %.3f ms a frame; the same quads as "
      "plain billboards: %.3f ms; ratio %.2f (at most 1.3 wanted)\n",
      billboards, kRingModels, best.a * 1e3, best.b * 1e3, best.ratio());
  delete plain;
  ClearAllEffects();
  texture->Release();
  D3D_DestroyApplication();
  return 0;
}
