// The billboard managers: owning, stepping and batching the billboards of a layer.
#include "scene/effects/vertex_manager.h"

#include <algorithm>

#include "media/device/d3d_application.h"
#include "media/graphic/render_guards.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_batch.h"

// Keeps one manager for each billboard layer in use, made when the layer's first billboard is
// added, and steps, draws and deletes the billboards it owns. A billboard's index is its slot in
// the manager's list. Removal leaves null in the slot and puts its number on the free list, so
// other indices stay valid and every walk has to skip nulls. Drawing gathers neighbours with equal
// keys into the shared batch. Update and Draw both return whether any billboard is left.
CVertexMgr* g_billboardManagers[kBillboardLayers] = {};
CBillboard* g_markerBillboard = nullptr;

namespace {

constexpr int32_t kAppendedLayer = 1;

BatchKey KeyOf(const CBillboard& b) { return {b.GetFVF(), b.GetStride(), b.zTest, b.texture}; }

}  // namespace

CVertexMgr::CVertexMgr(int32_t layer)
    : CEffect(layer,
              layer == kAppendedLayer ? EffectPlacement::kAppend : EffectPlacement::kRegister) {
  groupMask = 0xFFFFFFFF;
  drawMask = 0xFFFFFFFF;
}

CVertexMgr::~CVertexMgr() {
  for (CBillboard* b : billboards) delete b;
  // The array entry is cleared only if it is this manager, after the layer is known to be a valid
  // index.
  if (layer >= 0 && layer < kBillboardLayers && g_billboardManagers[layer] == this)
    g_billboardManagers[layer] = nullptr;
}

// Takes ownership even when it refuses the layer, so the caller must go on with the returned
// pointer and not the one passed in.
CBillboard* CVertexMgr::AddBillboard(CBillboard* billboard) {
  if (billboard == nullptr) return nullptr;
  if (billboard->layer < 0 || billboard->layer >= kBillboardLayers) {
    delete billboard;  // no layer of that number has a manager
    return nullptr;
  }
  CVertexMgr*& manager = g_billboardManagers[billboard->layer];
  if (manager == nullptr) manager = new CVertexMgr(billboard->layer);
  // A billboard that already has a slot is not placed again; two slots would lead to deleting it
  // twice.
  if ((billboard->flags & kBillboardHeld) != 0) return billboard;
  manager->PlaceBillboard(billboard);
  return billboard;
}

void CVertexMgr::PlaceBillboard(CBillboard* billboard) {
  if (freeIndices.empty()) {
    billboard->index = static_cast<int32_t>(billboards.size());
    billboards.push_back(billboard);
  } else {
    // The slot freed last is filled first: after slots 2 and 4 are freed in that order, the next
    // billboard takes 4. Slots are drawn in order, so a re-used slot also decides what the
    // billboard is drawn over.
    billboard->index = freeIndices.back();
    freeIndices.pop_back();
    billboards[static_cast<size_t>(billboard->index)] = billboard;
  }
  billboard->flags |= kBillboardHeld;
}

void CVertexMgr::RemoveBillboard(CVertexMgr* manager, CBillboard* billboard) {
  if (billboard == nullptr) return;
  // A billboard that was never placed has no slot to clear and is only deleted.
  if (manager != nullptr && (billboard->flags & kBillboardHeld) != 0) {
    billboard->flags &= ~kBillboardHeld;
    manager->billboards[static_cast<size_t>(billboard->index)] = nullptr;
    manager->freeIndices.push_back(billboard->index);
  }
  delete billboard;
}

void CVertexMgr::Drop(size_t i) {
  CBillboard* b = billboards[i];
  b->flags &= ~kBillboardHeld;
  billboards[i] = nullptr;
  freeIndices.push_back(static_cast<int32_t>(i));
  delete b;
}

bool CVertexMgr::HasLiveBillboards() const {
  // Each free index stands for one null slot, so 5 slots with 2 free hold 3 billboards.
  return !billboards.empty() && billboards.size() != freeIndices.size();
}

bool CVertexMgr::Update(double step) {
  // Billboards added during the pass (after-images) get their first step next frame.
  const size_t count = billboards.size();
  for (size_t i = 0; i < count; ++i) {
    CBillboard* b = billboards[i];
    if (b == nullptr) continue;
    const double scaled = step * b->timeScale;
    // A negative localTime is a start delay. It runs down whatever the pause mask says, and the
    // billboard is neither updated nor drawn until it reaches 0.
    if (b->localTime < 0) {
      b->localTime += scaled;
      if (b->localTime < 0) continue;
    }
    const bool running =
        (b->flags & kBillboardRunning) != 0 && (b->groupMask & g_effectPauseMask) != 0;
    // A paused billboard, or one not yet marked running, is still updated but with a step of 0, so
    // its time stands still.
    const double own = running ? scaled : 0;
    b->localTime += own;
    if (b->Update(own))
      b->flags |= kBillboardRunning;
    else
      Drop(i);
  }
  return HasLiveBillboards();
}

void CVertexMgr::Batch(CBillboard* billboard) {
  VertexBatch& batch = g_vertexBatch;
  const BatchKey key = KeyOf(*billboard);
  if (!(key == batch.key) || batch.full()) {
    // The flush reads the old key, so it must come before the new key is stored.
    if (batch.count != 0) FlushVertexBatch();
    batch.key = key;
  }
  // The write position depends on the key's stride, so the key has to be in place first.
  batch.count += billboard->BuildVertices(batch.end());
}

bool CVertexMgr::Draw() {
  if (!HasLiveBillboards()) return false;
  SamplerStateGuard addressU, addressV;
  RenderStateGuard depth, lighting;
  addressU.Set(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  addressV.Set(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  depth.Set(D3DRS_ZENABLE, FALSE);
  lighting.Set(D3DRS_LIGHTING, FALSE);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  D3D_SetTransform(D3DTS_WORLD, &identity);
  g_vertexBatch.count = 0;
  const auto first = std::find_if(billboards.begin(), billboards.end(), [](CBillboard* b) {
    return b != nullptr && (b->drawMask & g_effectDrawMask) != 0;
  });
  if (first != billboards.end()) g_vertexBatch.key = KeyOf(**first);
  for (size_t i = 0; i < billboards.size(); ++i) {
    CBillboard* b = billboards[i];
    if (b == nullptr || b->localTime < 0 || (b->drawMask & g_effectDrawMask) == 0) continue;
    // Added after this frame's step: a first step of 0 now, marked running by the next step.
    if ((b->flags & kBillboardRunning) == 0 && !b->Update(0)) {
      Drop(i);
      continue;
    }
    Batch(b);
  }
  // Draws the last, partly filled batch, which no key change or full buffer has sent out.
  if (g_vertexBatch.count != 0) FlushVertexBatch();
  return HasLiveBillboards();
}

bool IsMarkerBillboardAlive() {
  // Empty slots are null, so a null marker would match one of them and count as alive.
  if (g_markerBillboard == nullptr) return false;
  for (const CVertexMgr* manager : g_billboardManagers) {
    // The marker is only compared by address and never followed, so one that has been deleted is
    // not touched.
    if (manager != nullptr && std::find(manager->billboards.begin(), manager->billboards.end(),
                                        g_markerBillboard) != manager->billboards.end())
      return true;
  }
  return false;
}
