// `UpdateFade` and `DrawFadingMaterial` of see-through subsets.
#include "scene/field/see_through_fade.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/field/draw_field_material.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model.h"
#include "scene/field/normal_map_effect.h"
#include "scene/field/subset_vertex_format.h"

namespace {

// Fades a subset that stands in the camera's way and draws it while it is translucent.
// `UpdateFade` moves the material's fade value by the answer of a ray test, switches the record's
// blend kind and writes the resulting alpha into the vertices. `DrawFadingMaterial` reads that
// same fade value: at exactly 1 it hands over to the ordinary material draw, below 1 it draws in
// two passes so that depth and blended colour are settled separately.
constexpr uint32_t kSeeThroughFadeImagePasses = 0x04000020;
constexpr uint32_t kShadowPasses = 0x30000000;
constexpr float kFadeRate = 2;

// Whether the ray from the look-at point (or the set ray start) toward the eye crosses the subset,
// both brought into the subset's model space.
bool Hides(D3DObjMeshContainer* c, const SSubsetDraw& r) {
  const D3DApplication& app = *TheD3DApplication;
  D3DXMATRIX toModel;
  if (D3DXMatrixInverse(&toModel, nullptr, &app.world) == nullptr) return false;
  // FLT_MAX in x marks `FadeRayStart` as not set; the look-at point is used then.
  const bool rayStartSet = FadeRayStart.x != FLT_MAX;
  D3DXVECTOR3 start, eye;
  D3DXVec3TransformCoord(&start, rayStartSet ? &FadeRayStart : &app.lookAt, &toModel);
  D3DXVec3TransformCoord(&eye, &app.eye, &toModel);
  const D3DXVECTOR3 direction = eye - start;
  const SFieldMaterialExtend& e = *r.material;
  const D3DXVECTOR3 low{e.transBoxMin[0], e.transBoxMin[1], e.transBoxMin[2]};
  const D3DXVECTOR3 high{e.transBoxMax[0], e.transBoxMax[1], e.transBoxMax[2]};
  // The stored box is tried first because it costs far less than the triangle test below. It has
  // to be in model space, like the ray.
  if (!D3DXBoxBoundProbe(&low, &high, &start, &direction)) return false;
  BOOL hit = FALSE;
  D3DXIntersectSubset(c->MeshData.pMesh, r.index, &start, &direction, &hit, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
  return hit != FALSE;
}

// The subset itself into the depth buffer, through the material effect where the pass allows it.
void FillDepth(IDirect3DDevice9* device, D3DObjMeshContainer* c, SSubsetDraw* r) {
  D3DTexture* texture = r->index < c->textures.size() ? c->textures[r->index] : nullptr;
  if (r->index < c->materials.size()) device->SetMaterial(&c->materials[r->index].MatD3D);
  if (texture != nullptr)
    D3D_SetTexture(texture, 0);
  else
    device->SetTexture(0, nullptr);
  NormalMapEffect* effect = TheNormalMapEffect.Get();
  // The technique is begun last, only when the other conditions hold, so `throughEffect` also
  // tells whether it must be ended after the draw.
  const bool throughEffect = effect != nullptr && effect->effect != nullptr &&
                             (FieldPassFlags & kSeeThroughFadeImagePasses) == 0 &&
                             SUCCEEDED(BeginNormalMapTechnique(effect, 0));
  if (throughEffect)
    SetNormalMapParameters(effect, texture, nullptr, nullptr, nullptr, 0.06f, 0.02f, 0.03f);
  c->MeshData.pMesh->DrawSubset(r->index);
  if (throughEffect) EndNormalMapTechnique(effect);
}

}  // namespace

int32_t UpdateFade(CModel*, D3DObjFrame*, D3DObjMeshContainer* c, SSubsetDraw* r, CFieldMap*,
                   double step) {
  if (TheD3DApplication == nullptr || r->material == nullptr || c->MeshData.pMesh == nullptr)
    return 0;
  SFieldMaterialExtend& e = *r->material;
  const float before = e.fade;
  const float change = static_cast<float>(kFadeRate * step);
  // With a minimum alpha of 0.3 and steps of 0.1 the change is 0.2, so a hiding subset goes 1,
  // 0.8, 0.6, 0.4, 0.3, the last step clipped. On the way back the clip lands on exactly 1, which
  // the comparisons with 1 rely on.
  e.fade = Hides(c, *r) ? std::max(e.minAlpha, e.fade - change) : std::min(1.0f, e.fade + change);
  const EMDLBLEND kind = e.fade != 1 ? MDLBLEND_ALPHA : e.originalBlend;
  if (kind != r->blend) {
    r->blend = kind;
    RebuildBlendLayers();  // the faded subset joins the alpha groups
  }
  if (e.fade != before) {
    // An opaque alpha of 1 at fade 0.5 gives 127.5, which the cast cuts to 127; the clamp keeps
    // the value within a byte.
    const float alpha = std::clamp(e.opaqueAlpha * e.fade * 255, 0.0f, 255.0f);
    SetVertexAlpha(c, r->vertices, static_cast<uint8_t>(alpha));
  }
  return 0;
}

int32_t DrawFadingMaterial(CModel* model, D3DObjFrame* frame, D3DObjMeshContainer* c,
                           SSubsetDraw* r) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr || r->material == nullptr || (FieldPassFlags & kShadowPasses) != 0 ||
      r->material->fade == 1)
    return DrawFieldMaterial(model, frame, c, r);
  uint32_t cull = 0;
  device->GetRenderState(D3DRS_CULLMODE, &cull);
  if (r->material->originalBlend != MDLBLEND_COPY) {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    DrawFieldMaterial(model, frame, c, r);
    // The texels that are below the alpha reference are blended in this second draw without
    // writing depth, so they cannot block what lies behind them.
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    DrawFieldMaterial(model, frame, c, r);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  } else {
    // Zero source and one destination leave the colour as it is, so this draw only fills the depth
    // buffer; the blended draw after it then shows the nearest surface and not the subset's own
    // layers behind it.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    FillDepth(device, c, r);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    DrawFieldMaterial(model, frame, c, r);
  }
  device->SetRenderState(D3DRS_CULLMODE, cull);
  return 1;
}
