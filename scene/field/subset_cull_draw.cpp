// `DrawSubsetWithCull`: a subset's z test override, cull override or blend kind's cull rule.
#include "scene/field/subset_cull_draw.h"

#include "media/device/d3d_application.h"
#include "scene/field/device_reads.h"

namespace {

// Draws one subset under the cull and depth rules of its material and blend kind.
// `DrawSubsetWithCull` sets the z test override, orders the two cull modes for the pass and then
// takes one of two ways: a cull override given by the material wins, otherwise the blend kind
// decides. An overridden subset therefore gets neither the two draws of the alpha kinds nor the
// depth draw of `copya`.
constexpr int32_t kCullFirstCwThenCcw = 12;
constexpr int32_t kCullFirstCcwThenCw = 13;

void DrawWithCull(IDirect3DDevice9* device, ID3DXMesh* mesh, uint32_t subset, uint32_t cull) {
  device->SetRenderState(D3DRS_CULLMODE, cull);
  mesh->DrawSubset(subset);
}

void DrawByOverride(IDirect3DDevice9* device, ID3DXMesh* mesh, uint32_t subset, int32_t code,
                    uint32_t a, uint32_t b) {
  const uint32_t kept = ReadRenderState(device, D3DRS_CULLMODE);
  if (code == kCullFirstCwThenCcw || code == kCullFirstCcwThenCw) {
    const bool aFirst = code == kCullFirstCwThenCcw;
    // Code 12 draws with `a` and then `b`, code 13 the other way round. In the reflection pass `a`
    // is CCW, so code 12 gives CCW and then CW there.
    DrawWithCull(device, mesh, subset, aFirst ? a : b);
    DrawWithCull(device, mesh, subset, aFirst ? b : a);
  } else {
    DrawWithCull(device, mesh, subset, static_cast<uint32_t>(code));
  }
  device->SetRenderState(D3DRS_CULLMODE, kept);
}

void DrawByBlendKind(IDirect3DDevice9* device, ID3DXMesh* mesh, uint32_t subset, EMDLBLEND kind,
                     uint32_t a, uint32_t b) {
  if (kind == MDLBLEND_ALPHA || kind == MDLBLEND_ALPHA2) {
    DrawWithCull(device, mesh, subset, a);  // back faces first
    DrawWithCull(device, mesh, subset, b);
    return;
  }
  if (kind == MDLBLEND_COPYA) {
    const uint32_t source = ReadRenderState(device, D3DRS_SRCBLEND);
    const uint32_t destination = ReadRenderState(device, D3DRS_DESTBLEND);
    // The first draw leaves the colour alone and fills the depth, so the second draw below shows
    // only the nearest surface.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);  // the depth alone
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    mesh->DrawSubset(subset);
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, destination);
  }
  mesh->DrawSubset(subset);
}

}  // namespace

void DrawSubsetWithCull(bool reflectionPass, SSubsetDraw* record, D3DObjMeshContainer* container) {
  IDirect3DDevice9* device = D3DDevice();
  ID3DXMesh* mesh = container->MeshData.pMesh;
  if (device == nullptr || mesh == nullptr || record->material == nullptr) return;
  const SFieldMaterialExtend& e = *record->material;
  // Direct3D takes clockwise faces as front faces, so culling CW leaves the back faces; a mirrored
  // camera reverses the winding.
  const uint32_t a = reflectionPass ? D3DCULL_CCW : D3DCULL_CW;
  const uint32_t b = reflectionPass ? D3DCULL_CW : D3DCULL_CCW;
  const bool zOverride = e.zEnable != kMaterialNotGiven;
  const uint32_t keptZ = ReadRenderState(device, D3DRS_ZENABLE);
  if (zOverride) device->SetRenderState(D3DRS_ZENABLE, static_cast<uint32_t>(e.zEnable));
  if (e.cullMode != kMaterialNotGiven)
    DrawByOverride(device, mesh, record->index, e.cullMode, a, b);
  else
    DrawByBlendKind(device, mesh, record->index, record->blend, a, b);
  if (zOverride) device->SetRenderState(D3DRS_ZENABLE, keptZ);
}
