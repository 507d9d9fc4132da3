// One effect layer pass: the layer's render states around the table's draw, the layer that follows
// layers 1 and 3, and the world transform and view capture put back afterwards.
#include "media/device/d3d_application.h"
#include "media/graphic/render_guards.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_batch.h"

namespace {

constexpr int32_t kFollowingLayer = 2;

bool LayerHasTasks(int32_t layer) {
  if (layer < 0 || layer >= kEffectLayers) return false;
  if (g_effectLayerCount[layer] != 0) return true;
  return (layer == 1 || layer == 3) && g_effectLayerCount[kFollowingLayer] != 0;
}

bool TableHasTasks() {
  const int32_t count = EffectTableCount();
  return count != 0 && count != FreeEffectIndexCount();
}

// Layer 2 follows layers 1 and 3 with their states; the pass is back on the first layer after it.
void DrawFollowingLayer(int32_t layer) {
  g_effectDrawLayer = kFollowingLayer;
  DrawEffectTable(EffectTableCount());
  g_effectDrawLayer = layer;
}

void DrawAlphaTestedLayer() {
  RenderStateGuard reference, function, test, blend, source, destination;
  reference.Set(D3DRS_ALPHAREF, 8);
  function.Set(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  test.Set(D3DRS_ALPHATESTENABLE, TRUE);
  blend.Set(D3DRS_ALPHABLENDENABLE, TRUE);
  source.Set(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  destination.Set(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  DrawEffectTable(EffectTableCount());
}

// Layer 3 doubles its texture colours; layer 2 after it draws with the stage as it was.
void DrawMainLayer() {
  {
    TextureStageStateGuard colour;
    colour.Set(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    DrawEffectTable(EffectTableCount());
  }
  DrawFollowingLayer(3);
}

void DrawUnlitLayer() {
  RenderStateGuard specular, fog, lighting;
  specular.Set(D3DRS_SPECULARENABLE, FALSE);
  fog.Set(D3DRS_FOGENABLE, FALSE);
  lighting.Set(D3DRS_LIGHTING, FALSE);
  DrawEffectTable(EffectTableCount());
}

}  // namespace

bool DrawEffects(int32_t layer, uint32_t drawMask) {
  if (!LayerHasTasks(layer) || !TableHasTasks()) return true;
  CaptureEffectView();
  D3DXMATRIX world;
  D3DDevice()->GetTransform(D3DTS_WORLD, &world);
  g_effectDrawLayer = layer;
  g_effectDrawMask = drawMask;
  switch (layer) {
    case 0: DrawAlphaTestedLayer(); break;
    case 1:
      DrawEffectTable(EffectTableCount());
      DrawFollowingLayer(1);
      break;
    case 3: DrawMainLayer(); break;
    case 5: DrawUnlitLayer(); break;
    default: DrawEffectTable(EffectTableCount()); break;
  }
  D3D_SetTransform(D3DTS_WORLD, &world);
  ClearEffectViewCapture();
  return true;
}

void DrawEffectTableLayer(int32_t layer) {
  CaptureEffectView();
  D3DXMATRIX world;
  D3DDevice()->GetTransform(D3DTS_WORLD, &world);
  g_effectDrawLayer = layer;
  DrawEffectTable(EffectTableCount());
  D3D_SetTransform(D3DTS_WORLD, &world);
  ResetVertexBatch();
}
