// The plane passes: each callback once per frame however the list changes under it, and the
// automatic drawing in creation order.
#include "media/planes/planes.h"

#include <mutex>

#include "core/log.h"
#include "media/device/d3d_application.h"

namespace {

// The first marked plane from the head of the list; null when none is left.
D3DPlane* FirstMarked() {
  for (D3DPlane* plane : PlaneList()) {
    if ((plane->flags & kPlaneUpdateMarked) != 0) return plane;
  }
  return nullptr;
}

}  // namespace

void D3D_UpdatePlanes(double step) {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  for (D3DPlane* plane : PlaneList()) {
    if (plane->updateCallback != nullptr) plane->flags |= kPlaneUpdateMarked;
  }
  // The search restarts from the head after every call: a callback may add or destroy planes.
  while (D3DPlane* plane = FirstMarked()) {
    plane->flags &= ~kPlaneUpdateMarked;
    if (plane->updateCallback == nullptr) continue;
    if (!plane->updateCallback(plane, step, plane->userValue)) {
      LogPrintf("%s: %s", "D3DPlane::Update", D3DErrorText(E_FAIL));
    }
  }
}

void D3D_DrawPlanes() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr) return;
  IDirect3DDevice9* device = TheD3DApplication->device;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // A failed draw is logged by the plane and leaves the others to draw.
  for (D3DPlane* plane : PlaneList()) {
    if ((plane->flags & kPlaneAutoDraw) != 0) plane->Draw(true);
  }
}
