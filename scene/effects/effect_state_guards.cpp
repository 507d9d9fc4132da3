// The device state savers of effect drawing.
#include "scene/effects/effect_state_guards.h"

#include "media/device/d3d_application.h"

// Saves a device state, overrides it and later puts the old value back. The slot types give
// render, sampler and texture stage states the same `Read` and `Write` shape, so one guard
// template serves all three. Render states have no unit, so their slot ignores that argument. A
// guard holds one state at a time, and `type_` also marks whether it holds any.
HRESULT RenderStateSlot::Read(IDirect3DDevice9* d, uint32_t, uint32_t type, uint32_t* value) {
  return d->GetRenderState(static_cast<D3DRENDERSTATETYPE>(type), value);
}
HRESULT RenderStateSlot::Write(IDirect3DDevice9* d, uint32_t, uint32_t type, uint32_t value) {
  return d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(type), value);
}
HRESULT SamplerStateSlot::Read(IDirect3DDevice9* d, uint32_t sampler, uint32_t type,
                               uint32_t* value) {
  return d->GetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(type), value);
}
HRESULT SamplerStateSlot::Write(IDirect3DDevice9* d, uint32_t sampler, uint32_t type,
                                uint32_t value) {
  return d->SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(type), value);
}
HRESULT TextureStageStateSlot::Read(IDirect3DDevice9* d, uint32_t stage, uint32_t type,
                                    uint32_t* value) {
  return d->GetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), value);
}
HRESULT TextureStageStateSlot::Write(IDirect3DDevice9* d, uint32_t stage, uint32_t type,
                                     uint32_t value) {
  return d->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), value);
}

template <typename Slot>
void DeviceStateGuard<Slot>::Set(uint32_t unit, uint32_t type, uint32_t value) {
  // Puts back the state held so far before taking another. Setting the same state twice would
  // otherwise save the guard's own override as the old value.
  Restore();
  // `Restore` returns early when there is no device and keeps its mark, so the guard is emptied
  // here as well.
  type_ = kEmptyStateGuard;
  IDirect3DDevice9* device = D3DDevice();
  uint32_t old = 0;
  if (device == nullptr || FAILED(Slot::Read(device, unit, type, &old))) return;
  // Recorded only after the read succeeded; if it fails, the device is left unchanged and the
  // guard stays empty, with nothing to restore.
  unit_ = unit;
  type_ = type;
  saved_ = old;
  Slot::Write(device, unit, type, value);
}

template <typename Slot>
void DeviceStateGuard<Slot>::Restore() {
  IDirect3DDevice9* device = D3DDevice();
  if (empty() || device == nullptr) return;
  Slot::Write(device, unit_, type_, saved_);
  // Marks the guard empty, so a second `Restore` writes nothing.
  type_ = kEmptyStateGuard;
}

// The member bodies are in this source file, so a new slot type needs an instantiation here too.
template class DeviceStateGuard<RenderStateSlot>;
template class DeviceStateGuard<SamplerStateSlot>;
template class DeviceStateGuard<TextureStageStateSlot>;
