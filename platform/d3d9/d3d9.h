// The 3D device interface as the game calls it: the object that answers for the adapters and makes
// the device, and the device with its frame calls and the state the game reads back.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/d3d9/d3d9_types.h"

// The reference count every interface object carries: created at 1, the last Release deletes it.
class D3DUnknown {
 public:
  virtual ~D3DUnknown() = default;
  uint32_t AddRef() { return ++refs_; }
  uint32_t Release() {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  D3DUnknown() = default;

 private:
  std::atomic<uint32_t> refs_{1};
};

class IDirect3DDevice9;

class IDirect3D9 : public D3DUnknown {
 public:
  virtual uint32_t GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
  virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
  virtual HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviorFlags,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

// The render and sampler states a device keeps, starting from the interface's documented defaults;
// reads are answered from here and always succeed.
class DeviceStateShadow {
 public:
  // Depth test starts on exactly when the device was made with an automatic depth buffer.
  explicit DeviceStateShadow(bool autoDepthStencil = false);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const;
  // Samplers 0..15 and the displacement and vertex samplers 256..260.
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value);
  HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) const;

 private:
  static constexpr uint32_t kRenderStates = 256;
  static constexpr uint32_t kSamplers = 21;
  static constexpr uint32_t kSamplerStates = 14;
  static int SamplerSlot(uint32_t sampler);

  std::array<uint32_t, kRenderStates> render_{};
  std::array<std::array<uint32_t, kSamplerStates>, kSamplers> sampler_{};
};

class IDirect3DDevice9 : public D3DUnknown {
 public:
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                        uint32_t stencil) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion) = 0;
  virtual HRESULT SetDialogBoxMode(BOOL enable) = 0;
  virtual HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) = 0;
  virtual HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) = 0;
};

// Makes the 3D object; null for another SDK version.
IDirect3D9* Direct3DCreate9(uint32_t sdkVersion);
