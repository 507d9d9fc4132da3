// The null 3D object and device: fixed answers, a back buffer of the requested size, no drawing.
#include "platform/d3d9/null_device.h"

#include <atomic>
#include <cstring>

namespace {

NullDeviceStats stats;
std::atomic<HRESULT> cooperativeLevel{D3D_OK};
std::atomic<bool> nullChosen{false};

D3DDISPLAYMODE DesktopMode() {
  return {kNullDesktopWidth, kNullDesktopHeight, kNullDesktopRefresh, D3DFMT_X8R8G8B8};
}

void FillCaps(D3DDEVTYPE type, uint32_t adapter, D3DCAPS9* caps) {
  std::memset(caps, 0, sizeof(*caps));
  caps->DeviceType = type;
  caps->AdapterOrdinal = adapter;
  caps->Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps->TextureFilterCaps = 0x07070700;  // point, linear and anisotropic, for min, mag and mip
  caps->MaxTextureWidth = 4096;
  caps->MaxTextureHeight = 4096;
  caps->MaxTextureAspectRatio = 4096;
  caps->MaxAnisotropy = 16;
  caps->MaxTextureBlendStages = 8;
  caps->MaxSimultaneousTextures = 8;
  caps->MaxActiveLights = 8;
  caps->MaxVertexBlendMatrices = 4;
  caps->MaxPrimitiveCount = 0xFFFFF;
  caps->MaxVertexIndex = 0xFFFFFF;
  caps->MaxStreams = 16;
  caps->MaxStreamStride = 255;
  caps->VertexShaderVersion = D3DVS_VERSION(3, 0);
  caps->MaxVertexShaderConst = 256;
  caps->PixelShaderVersion = D3DPS_VERSION(3, 0);
  caps->NumSimultaneousRTs = 1;
  caps->NumberOfAdaptersInGroup = 1;
}

class NullDevice final : public IDirect3DDevice9 {
 public:
  explicit NullDevice(const D3DPRESENT_PARAMETERS& parameters)
      : parameters_(parameters), states_(parameters.EnableAutoDepthStencil != FALSE) {
    FillBackBufferSize();
  }

  HRESULT TestCooperativeLevel() override { return cooperativeLevel.load(); }
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override {
    if (parameters == nullptr) return D3DERR_INVALIDCALL;
    if (cooperativeLevel.load() == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
    parameters_ = *parameters;
    FillBackBufferSize();
    *parameters = parameters_;
    ++stats.resets;
    return D3D_OK;
  }
  HRESULT BeginScene() override {
    ++stats.beginScenes;
    return D3D_OK;
  }
  HRESULT EndScene() override {
    ++stats.endScenes;
    return D3D_OK;
  }
  HRESULT Clear(uint32_t, const D3DRECT*, uint32_t, D3DCOLOR color, float, uint32_t) override {
    ++stats.clears;
    stats.lastClearColor = color;
    return D3D_OK;
  }
  HRESULT Present(const RECT*, const RECT*, HWND, const void*) override {
    ++stats.presents;
    return cooperativeLevel.load() == D3DERR_DEVICELOST ? D3DERR_DEVICELOST : D3D_OK;
  }
  HRESULT SetDialogBoxMode(BOOL enable) override {
    stats.dialogBoxMode = enable;
    return D3D_OK;
  }
  HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) override {
    if (mode == nullptr || swapChain != 0) return D3DERR_INVALIDCALL;
    *mode = DesktopMode();
    if (!parameters_.Windowed) {
      mode->Width = parameters_.BackBufferWidth;
      mode->Height = parameters_.BackBufferHeight;
      if (parameters_.FullScreen_RefreshRateInHz != 0)
        mode->RefreshRate = parameters_.FullScreen_RefreshRateInHz;
    }
    return D3D_OK;
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override {
    return states_.SetRenderState(state, value);
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override {
    return states_.GetRenderState(state, value);
  }
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override {
    return states_.SetSamplerState(sampler, type, value);
  }
  HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) override {
    return states_.GetSamplerState(sampler, type, value);
  }
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t value) override {
    return states_.SetTextureStageState(stage, type, value);
  }
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t* value) override {
    return states_.GetTextureStageState(stage, type, value);
  }

 private:
  // A zero width or height means the window's client size; the null device has no window, so it
  // takes the desktop's, and an unknown format becomes the desktop's format.
  void FillBackBufferSize() {
    if (parameters_.BackBufferWidth == 0) parameters_.BackBufferWidth = kNullDesktopWidth;
    if (parameters_.BackBufferHeight == 0) parameters_.BackBufferHeight = kNullDesktopHeight;
    if (parameters_.BackBufferFormat == D3DFMT_UNKNOWN)
      parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (parameters_.BackBufferCount == 0) parameters_.BackBufferCount = 1;
  }

  D3DPRESENT_PARAMETERS parameters_;
  DeviceStateShadow states_;
};

class NullDirect3D final : public IDirect3D9 {
 public:
  uint32_t GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t,
                               D3DADAPTER_IDENTIFIER9* identifier) override {
    if (adapter != 0 || identifier == nullptr) return D3DERR_INVALIDCALL;
    std::memset(identifier, 0, sizeof(*identifier));
    std::strcpy(identifier->Driver, "null");
    std::strcpy(identifier->Description, "Null Device");
    std::strcpy(identifier->DeviceName, "\\\\.\\DISPLAY1");
    identifier->DriverVersion = (int64_t{1} << 48) | (int64_t{0} << 32);
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
    *mode = DesktopMode();
    return D3D_OK;
  }
  HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (adapter != 0 || caps == nullptr) return D3DERR_INVALIDCALL;
    FillCaps(type, adapter, caps);
    return D3D_OK;
  }
  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override {
    return adapter == 0 ? D3D_OK : D3DERR_INVALIDCALL;
  }
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE, HWND, uint32_t,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || parameters == nullptr) return D3DERR_INVALIDCALL;
    auto* made = new NullDevice(*parameters);
    ++stats.devicesCreated;
    *device = made;
    return D3D_OK;
  }
};

}  // namespace

IDirect3D9* CreateNullDirect3D() { return new NullDirect3D(); }

NullDeviceStats& GetNullDeviceStats() { return stats; }

void ResetNullDeviceStats() {
  stats = NullDeviceStats{};
  cooperativeLevel = D3D_OK;
  nullChosen = true;
}

void SetNullDeviceCooperativeLevel(HRESULT result) { cooperativeLevel = result; }

void SetDeviceCooperativeLevelForTest(HRESULT result) { cooperativeLevel = result; }

HRESULT DeviceCooperativeLevelForTest() { return cooperativeLevel.load(); }

void ChooseNullDirect3D(bool chosen) { nullChosen = chosen; }

bool NullDirect3DChosen() { return nullChosen.load(); }
