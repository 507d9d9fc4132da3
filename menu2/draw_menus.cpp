#include "menu2/draw_menus.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "media/device/d3d_texture.h"
#include "media/graphic/graphic_records.h"
#include "menu2/menu_render_state.h"

namespace menu2 {

using orvane::graphic::current_device;
using orvane::graphic::render_state_guard_t;

namespace {

// The largest stencil value of the depth buffer's format; nothing without a stencil part.
std::optional<int32_t> ProbeStencil(IDirect3DDevice9* device) {
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->GetDepthStencilSurface(&surface)) || surface == nullptr) return std::nullopt;
  D3DSURFACE_DESC desc{};
  const HRESULT hr = surface->GetDesc(&desc);
  surface->Release();
  if (FAILED(hr)) return std::nullopt;
  switch (desc.Format) {
    case D3DFMT_D15S1: return 1;
    case D3DFMT_D24S8: return 255;
    case D3DFMT_D24X4S4: return 15;
    default: return std::nullopt;
  }
}

// Distinct drawable groups: the order is sorted by group, so changes along it count them.
int32_t CountDrawableGroups(CWidgets* root) {
  int32_t count = 0;
  std::optional<uint32_t> last;
  root->Walk(false, [&](CWidget* w) {
    if (!root->Drawable(*w)) return false;
    if (last != w->group) ++count;
    last = w->group;
    return false;
  });
  return count;
}

void DrawWidget(CWidgets* root, CWidget* w) {
  w->drawFrame = root->currentDrawFrame;
  w->Draw();
}

// Calls `each` (widget, layer value) back to front; the value rises by one at each new group.
template <typename Each>
void WalkLayers(CWidgets* root, const StencilLayers& layers, Each&& each) {
  int32_t value = layers.start;
  std::optional<uint32_t> last;
  root->Walk(false, [&](CWidget* w) {
    if (!root->Drawable(*w)) return false;
    if (last != w->group) {
      last = w->group;
      value = std::min(layers.limit, value + 1);
    }
    each(w, value);
    return false;
  });
}

class StencilStates {
 public:
  StencilStates()
      : alphaTest_(D3DRS_ALPHATESTENABLE, true),
        alphaFunc_(D3DRS_ALPHAFUNC, DeviceValue(D3DCMP_GREATER)),
        alphaRef_(D3DRS_ALPHAREF, 0u),
        z_(D3DRS_ZENABLE, true),
        zWrite_(D3DRS_ZWRITEENABLE, false),
        zFunc_(D3DRS_ZFUNC, DeviceValue(D3DCMP_NEVER)),
        stencil_(D3DRS_STENCILENABLE, true),
        ref_(D3DRS_STENCILREF),
        mask_(D3DRS_STENCILMASK, 0xFFFFFFFFu),
        writeMask_(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu),
        func_(D3DRS_STENCILFUNC, DeviceValue(D3DCMP_ALWAYS)),
        fail_(D3DRS_STENCILFAIL, DeviceValue(D3DSTENCILOP_KEEP)),
        zFail_(D3DRS_STENCILZFAIL, DeviceValue(D3DSTENCILOP_REPLACE)),
        pass_(D3DRS_STENCILPASS, DeviceValue(D3DSTENCILOP_KEEP)),
        colourWrite_(D3DRS_COLORWRITEENABLE, 0u) {}

 private:
  render_state_guard_t alphaTest_, alphaFunc_, alphaRef_, z_, zWrite_, zFunc_, stencil_, ref_,
      mask_, writeMask_, func_, fail_, zFail_, pass_, colourWrite_;
};

void ClearStencil(IDirect3DDevice9* device) {
  device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

void DrawBalloon(CWidgets* root) {
  if (root->shownBalloon == nullptr) return;
  const render_state_guard_t z(D3DRS_ZENABLE, false);
  const render_state_guard_t zWrite(D3DRS_ZWRITEENABLE, false);
  const render_state_guard_t zFunc(D3DRS_ZFUNC, DeviceValue(D3DCMP_LESSEQUAL));
  const render_state_guard_t alphaTest(D3DRS_ALPHATESTENABLE, true);
  const render_state_guard_t alphaFunc(D3DRS_ALPHAFUNC, DeviceValue(D3DCMP_GREATEREQUAL));
  const render_state_guard_t alphaRef(D3DRS_ALPHAREF, 0x60u);
  const FilterGuard filter(DeviceValue(D3DTEXF_POINT));
  const float depth = QuadDepth;
  QuadDepth = 0.0f;
  CBalloon::Draw(root->shownBalloon.get());
  QuadDepth = depth;
}

// The mask pass writes each group's layer into the stencil wherever its pixels are not fully
// transparent (the depth test never passes, so no colour is written); the colour pass then draws
// each group only where no higher layer was marked.
void DrawLayered(CWidgets* root, IDirect3DDevice9* device, int32_t groupCount) {
  ClearStencil(device);
  // The mask pass writes no colour channel: its depth test never passes, so none would be written,
  // and a software rasteriser then also skips the blending it would still run for every pixel.
  // The colour pass writes the channels written before.
  DWORD colourWrite = 0xF;
  device->GetRenderState(D3DRS_COLORWRITEENABLE, &colourWrite);
  {
    const StencilStates states;
    const StencilLayers layers = LayersFor(root->stencilMax, groupCount);
    WalkLayers(root, layers, [&](CWidget* w, int32_t value) {
      device->SetRenderState(D3DRS_STENCILREF,
                             static_cast<uint32_t>(w->inTopGroup != 0 ? root->stencilMax : value));
      const uint32_t generation = root->generation;
      DrawWidget(root, w);
      // Still drawable for the colour pass, unless drawing it took it out of the tree.
      if (root->generation == generation || root->Find(w) >= 0) --w->drawFrame;
    });
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, colourWrite);
    device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    WalkLayers(root, layers, [&](CWidget* w, int32_t value) {
      if (w->inTopGroup != 0) {
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
      } else {
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_STENCILREF, static_cast<uint32_t>(value));
      }
      DrawWidget(root, w);
    });
    ClearStencil(device);
    DrawBalloon(root);
  }
}

void DrawPlain(CWidgets* root) {
  root->Walk(false, [root](CWidget* w) {
    if (root->Drawable(*w)) DrawWidget(root, w);
    return false;
  });
}

}  // namespace

StencilLayers LayersFor(int32_t stencilMax, int32_t groupCount) {
  return StencilLayers{std::max(1, stencilMax - groupCount), std::max(stencilMax - 1, 0)};
}

void DrawMenus(CWidgets* root) {
  IDirect3DDevice9* device = current_device();
  if (!root->empty() && device != nullptr) {
    std::unique_lock lock(GetMenuLock());
    const MenuRenderStateGuard state;
    if (root->stencilAvailable == 0) {
      const std::optional<int32_t> stencilMax = ProbeStencil(device);
      root->stencilAvailable = stencilMax ? 1 : -1;
      root->stencilMax = stencilMax.value_or(0);
    }
    const int32_t groups = root->stencilAvailable == 1 ? CountDrawableGroups(root) : 0;
    if (groups >= 2) {
      DrawLayered(root, device, groups);
      return;
    }
    DrawPlain(root);
  }
  if (device != nullptr) DrawBalloon(root);
}

uint32_t StepMenuFrameCounter(CWidgets* root) { return root->EndDrawFrame(); }

}  // namespace menu2
