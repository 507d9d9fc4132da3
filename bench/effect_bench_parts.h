// What the effect benches share: a billboard copied as a plain quad with no tracks, and one frame
// of a manager of such quads drawn as the effect layers draw.
#pragma once

#include <epoxy/gl.h>

#include <algorithm>

#include "bench/best_ratio.h"
#include "media/device/d3d_texture.h"
#include "platform/d3d9/gl/gl_device.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/vertex_manager.h"

// The billboard where it stands now, as a quad of `layer` with no tracks sharing its texture.
inline CBillboard* PlainCopy(const CBillboard& b, int32_t layer, double life) {
  BillboardSpawn now = b.start;
  std::copy_n(b.position, 3, now.position);
  std::copy_n(b.halfSize, 2, now.halfSize);
  now.angle = b.angle;
  now.color = b.color;
  auto* copy = new CBillboard(now, life, layer);
  copy->texture = b.texture;
  if (copy->texture != nullptr) copy->texture->AddRef();
  copy->zTest = b.zTest;
  return copy;
}

// One step of the plain quads drawn as the effect layers draw them, finished on the device.
inline size_t PlainFrame(GlDevice* device, CVertexMgr* plain, double step) {
  plain->Update(step);
  TextureStageStateGuard colour;
  colour.Set(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  plain->Draw();
  device->FlushBatch();
  glFinish();
  return 1;
}

// The best times of the effects' frame and of the plain quads' frame, measured alternately after a
// first plain frame.
template <class EffectsFrame>
best_times_t TimeAgainstPlain(GlDevice* device, EffectsFrame effects, CVertexMgr* plain,
                              double step) {
  PlainFrame(device, plain, step);
  return BestTimes(
      effects, [&] { return PlainFrame(device, plain, step); }, 60);
}
