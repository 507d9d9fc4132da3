/*
 * Narrows device drawing to a rectangle and puts the earlier state back through the guard. The
 * guard must exist before clipping, since its constructor records the values that BeginClip
 * requires before it tries either method. A second BeginClip on the same guard replaces the first
 * clip, and the destructor ends both kinds. The canvas functions only compute rectangles and touch
 * no device.
 */
#include "menu2/clip_guard.h"

#include <algorithm>

#include "core/launch_settings.h"
#include "media/graphic/graphic_records.h"

namespace menu2 {

using orvane::graphic::current_device;

namespace {

bool ScissorOffered(IDirect3DDevice9* device) {
  D3DCAPS9 caps{};
  return SUCCEEDED(device->GetDeviceCaps(&caps)) &&
         (caps.RasterCaps & D3DPRASTERCAPS_SCISSORTEST) != 0;
}

// The whole back buffer: the settings' screen, which the menus' own centring uses too.
RECT CanvasRect() {
  return RECT{0, 0, static_cast<LONG>(LaunchSettings.ScreenWidth),
              static_cast<LONG>(LaunchSettings.ScreenHeight)};
}

}  // namespace

ClipGuard::ClipGuard() {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return;
  // Without scissor support the scissor flags stay false, which sends BeginClip to the viewport.
  if (ScissorOffered(device)) {
    scissorTestSaved =
        SUCCEEDED(device->GetRenderState(D3DRS_SCISSORTESTENABLE, &savedScissorTest));
    scissorSaved = SUCCEEDED(device->GetScissorRect(&savedScissor));
  }
  viewportSaved = SUCCEEDED(device->GetViewport(&savedViewport));
}

ClipGuard::~ClipGuard() {
  EndScissorClip(this);
  EndViewportClip(this);
}

bool BeginClip(ClipGuard* guard, const RECT& rect) {
  IDirect3DDevice9* device = current_device();
  if (device == nullptr) return false;
  if (guard->scissorSaved && SUCCEEDED(device->SetScissorRect(&rect)) &&
      SUCCEEDED(device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE))) {
    guard->scissorActive = true;
    // A viewport left from an earlier call would still cut the new rectangle, so only one method
    // stays in force.
    if (guard->viewportActive) EndViewportClip(guard);
    return true;
  }
  if (!guard->viewportSaved) return false;
  D3DVIEWPORT9 viewport{};
  viewport.X = static_cast<uint32_t>(rect.left);
  viewport.Y = static_cast<uint32_t>(rect.top);
  // A viewport takes a size, not a far edge: left 100 and right 300 give a width of 200.
  viewport.Width = static_cast<uint32_t>(rect.right - rect.left);
  viewport.Height = static_cast<uint32_t>(rect.bottom - rect.top);
  viewport.MinZ = 0.0f;
  viewport.MaxZ = 1000.0f;
  if (FAILED(device->SetViewport(&viewport))) return false;
  guard->viewportActive = true;
  if (guard->scissorActive) EndScissorClip(guard);
  return true;
}

void EndScissorClip(ClipGuard* guard) {
  IDirect3DDevice9* device = current_device();
  // Tests the saved flag, not scissorActive, so a call without a clip merely writes the saved
  // values again.
  if (device != nullptr && guard->scissorSaved) device->SetScissorRect(&guard->savedScissor);
  if (device != nullptr && guard->scissorTestSaved)
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, guard->savedScissorTest);
  guard->scissorActive = false;
}

void EndViewportClip(ClipGuard* guard) {
  IDirect3DDevice9* device = current_device();
  if (device != nullptr && guard->viewportSaved) device->SetViewport(&guard->savedViewport);
  guard->viewportActive = false;
}

void ResetCanvasRects(RECT* rects) { std::fill(rects, rects + 4, CanvasRect()); }

// The array must already be filled, as ResetCanvasRects does, because the second and third
// rectangles are only partly written and the fourth is left alone. On an 800 x 600 canvas, (50,
// 20, 900, 500) gives (50, 20, 800, 500), then (0, 20, 800, 500) and (50, 0, 800, 600).
void ClampToCanvas(RECT* rects, int32_t l, int32_t t, int32_t r, int32_t b) {
  const RECT canvas = CanvasRect();
  rects[0] =
      RECT{std::max(l, 0), std::max(t, 0), std::min(r, canvas.right), std::min(b, canvas.bottom)};
  rects[1].top = rects[0].top;
  rects[1].bottom = rects[0].bottom;
  rects[2].left = rects[0].left;
  rects[2].right = rects[0].right;
}

}  // namespace menu2
