// Save thumbnail capture: the request rule, the copy of the letterbox, the caption and the
// pending auto-save slots.
#include "scenario/thumbnail_capture.h"

#include <algorithm>

#include "core/canvas.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/device/resource_generation.h"
#include "media/graphic/texture_family.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/replay.h"
#include "services/game_modes.h"
#include "services/save_menus.h"

namespace {

// The 256 x 144 render target in the back-buffer format, made once and kept, and made again once
// the device's teardown has taken it; a record left without its device texture is released, to be
// made again by a later capture.
D3DTexture* ThumbnailTexture() {
  KeptResource<D3DTexture>& kept = TheCaptureState.texture;
  D3DTexture* texture = kept.Get();
  if (texture == nullptr) {
    const HRESULT hr = D3D_CreateTexture(&texture, kThumbnailWidth, kThumbnailHeight,
                                         D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT);
    if (FAILED(hr)) LogD3DFailure("CaptureThumbnail", hr);
  }
  if (texture != nullptr && texture->texture == nullptr) {
    texture->Release();
    texture = nullptr;
  }
  kept.Keep(texture);
  return texture;
}

// The letterbox within the back buffer.
RECT LetterboxWithin(IDirect3DSurface9* back) {
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  return RECT{std::max<LONG>(LetterboxRect.left, 0), std::max<LONG>(LetterboxRect.top, 0),
              std::min(LetterboxRect.right, static_cast<LONG>(desc.Width)),
              std::min(LetterboxRect.bottom, static_cast<LONG>(desc.Height))};
}

bool CopyLetterbox(IDirect3DTexture9* texture) {
  IDirect3DDevice9* device = D3DDevice();
  IDirect3DSurface9* target = nullptr;
  IDirect3DSurface9* back = nullptr;
  bool copied = false;
  if (SUCCEEDED(texture->GetSurfaceLevel(0, &target)) &&
      SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
    const RECT source = LetterboxWithin(back);
    copied = SUCCEEDED(device->StretchRect(back, &source, target, nullptr, D3DTEXF_LINEAR));
  }
  if (target != nullptr) target->Release();
  if (back != nullptr) back->Release();
  return copied;
}

}  // namespace

void RequestThumbnail() {
  if (GameModesServices().GameModeBusyCount() != 0) return;
  if (TheCaptureState.captureAllowed || TheEngineSwitches[kPositionFrozen] == 0)
    TheCaptureState.captureRequested = true;
}

bool CaptureThumbnail() {
  CaptureState& c = TheCaptureState;
  c.sharedThumbnail.reset();
  if (D3DDevice() == nullptr) return false;
  D3DTexture* texture = ThumbnailTexture();
  if (texture == nullptr || !CopyLetterbox(texture->texture)) return false;
  texture->AddRef();
  smart_ptr::wrap_texture(texture, c.sharedThumbnail);
  return true;
}

void TakeThumbnail() {
  CaptureState& c = TheCaptureState;
  c.captureRequested = false;
  c.caption = TheMessageState.pageText;
  c.pageTextReset = true;
  const bool captured = CaptureThumbnail();
  if (!c.calm) return;
  c.calm = false;
  // Without a picture the pending slots wait for the next calm capture rather than being
  // written empty.
  if (!captured) return;
  const save_menus_services& menus = SaveMenusServices();
  while (!c.pendingSlots.empty()) {
    const int32_t slot = c.pendingSlots.back();
    c.pendingSlots.pop_back();
    menus.DeleteSlotThumbnail(slot);
    menus.SaveThumbnail(slot, c.sharedThumbnail.get(), c.caption.c_str());
  }
}

bool WriteSlotThumbnail(int32_t slot) {
  const CaptureState& c = TheCaptureState;
  return SaveMenusServices().SaveThumbnail(slot, c.sharedThumbnail.get(), c.caption.c_str());
}

void QueueAutoSaveThumbnail(int32_t slot) {
  SaveMenusServices().DeleteSlotThumbnail(slot);
  if (!IsReplaying()) TheCaptureState.pendingSlots.push_back(slot);
}

void ResetThumbnailState() {
  CaptureState& c = TheCaptureState;
  c.caption.clear();
  TheMessageState.pageText.clear();
  c.sharedThumbnail.reset();
  c.pendingSlots.clear();
}
