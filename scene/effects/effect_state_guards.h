// Scoped savers of one device state each, filled by `Set` (read the old value, then set the new)
// and put back by their destructors; a guard whose read failed stays empty and restores nothing.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

// One kind of device state: how to read and write it at a given (unit, type) place.
struct RenderStateSlot {
  static HRESULT Read(IDirect3DDevice9* d, uint32_t, uint32_t type, uint32_t* value);
  static HRESULT Write(IDirect3DDevice9* d, uint32_t, uint32_t type, uint32_t value);
};
struct SamplerStateSlot {
  static HRESULT Read(IDirect3DDevice9* d, uint32_t sampler, uint32_t type, uint32_t* value);
  static HRESULT Write(IDirect3DDevice9* d, uint32_t sampler, uint32_t type, uint32_t value);
};
struct TextureStageStateSlot {
  static HRESULT Read(IDirect3DDevice9* d, uint32_t stage, uint32_t type, uint32_t* value);
  static HRESULT Write(IDirect3DDevice9* d, uint32_t stage, uint32_t type, uint32_t value);
};

inline constexpr uint32_t kEmptyStateGuard = 0x7FFFFFFF;

template <typename Slot>
class DeviceStateGuard {
 public:
  DeviceStateGuard() = default;
  ~DeviceStateGuard() { Restore(); }
  DeviceStateGuard(const DeviceStateGuard&) = delete;
  DeviceStateGuard& operator=(const DeviceStateGuard&) = delete;

  // Empties the guard, reads the current value and, when the read worked, keeps it and sets `value`.
  void Set(uint32_t unit, uint32_t type, uint32_t value);
  bool empty() const { return type_ == kEmptyStateGuard; }

 private:
  void Restore();
  uint32_t unit_ = 0;
  uint32_t type_ = kEmptyStateGuard;
  uint32_t saved_ = 0;
};

// A render state has no unit.
class RenderStateGuard : public DeviceStateGuard<RenderStateSlot> {
 public:
  void Set(D3DRENDERSTATETYPE state, uint32_t value) {
    DeviceStateGuard::Set(0, static_cast<uint32_t>(state), value);
  }
};
using SamplerStateGuard = DeviceStateGuard<SamplerStateSlot>;
using TextureStageStateGuard = DeviceStateGuard<TextureStageStateSlot>;

extern template class DeviceStateGuard<RenderStateSlot>;
extern template class DeviceStateGuard<SamplerStateSlot>;
extern template class DeviceStateGuard<TextureStageStateSlot>;
