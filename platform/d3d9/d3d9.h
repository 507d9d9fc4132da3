// The 3D device interface as the game calls it: the object that answers for the adapters and makes
// the device, and the device with its frame calls and the state the game reads back.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d9/d3d9_types.h"
#include "platform/d3dx/d3dx_math.h"  // D3DVECTOR, D3DMATRIX, D3DVIEWPORT9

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

struct D3DLIGHT9 {
  D3DLIGHTTYPE Type;
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Ambient;
  D3DVECTOR Position;
  D3DVECTOR Direction;
  float Range;
  float Falloff;
  float Attenuation0;
  float Attenuation1;
  float Attenuation2;
  float Theta;
  float Phi;
};

struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Ambient;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Emissive;
  float Power;
};

// A two-dimensional image: a texture level, a render target, a depth-stencil or an off-screen plain
// surface. Every lockable surface keeps a processor-side copy; locking a render target reads it back
// (on the main thread).
class IDirect3DSurface9 : public D3DUnknown {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // rect null locks the whole surface; the pitch is the row size in bytes of the surface's format.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public D3DUnknown {
 public:
  virtual D3DRESOURCETYPE GetType() = 0;
  virtual uint32_t GetLevelCount() = 0;
  // Makes the texture ready to draw with now rather than at its first draw.
  virtual void PreLoad() {}
};

// A texture of one or more levels at its exact size (no padding to a power of two).
class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
 public:
  virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
  // The level as a surface, with one reference the caller releases.
  virtual HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) = 0;
  virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                           uint32_t flags) = 0;
  virtual HRESULT UnlockRect(uint32_t level) = 0;

  // Fills a level's bytes from those of the level above it, both packed rows of the texture's
  // format: (above, its width, its height, level, its width, its height).
  using LevelMaker =
      std::function<void(const uint8_t*, uint32_t, uint32_t, uint8_t*, uint32_t, uint32_t)>;
  // Level 0 is filled; the levels below it are made from it by `make` when something first reads
  // them (a draw that samples them, a lock, a copy) or writes level 0. False when the texture
  // cannot wait: the caller fills them now.
  virtual bool DeferLowerLevels(LevelMaker make) {
    (void)make;
    return false;
  }
  // The level's bytes become `bytes`, moved in: packed rows of the texture's format, exactly the
  // level's size. False when the texture cannot take them (a locked level, a target, levels
  // waiting to be made, another size, or a texture that keeps no such bytes): `bytes` is left as
  // it was and the caller writes the level through a lock.
  virtual bool TakeLevelBytes(uint32_t level, std::vector<uint8_t>* bytes) {
    (void)level;
    (void)bytes;
    return false;
  }
};

class IDirect3DVertexBuffer9 : public D3DUnknown {
 public:
  // size 0 locks from offset to the end.
  virtual HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer9 : public D3DUnknown {
 public:
  virtual HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

class IDirect3DVertexDeclaration9 : public D3DUnknown {
 public:
  // count in and out: the elements including the end marker.
  virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) = 0;
};

class IDirect3D9 : public D3DUnknown {
 public:
  virtual uint32_t GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                       D3DADAPTER_IDENTIFIER9* identifier) = 0;
  virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
  virtual HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                               uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice9** device) = 0;
  // Whether a resource of the type and usage can have the format; D3D_OK or D3DERR_NOTAVAILABLE.
  virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    uint32_t usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) {
    (void)adapter, (void)type, (void)adapterFormat, (void)usage, (void)resourceType,
        (void)checkFormat;
    return D3D_OK;
  }
  virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) {
    (void)adapter, (void)type, (void)adapterFormat, (void)renderTargetFormat,
        (void)depthStencilFormat;
    return D3D_OK;
  }
  // Whether a surface of the format can have the multisample type; D3D_OK with the number of its
  // quality levels, or D3DERR_NOTAVAILABLE. Without multisampling there is always one level.
  virtual HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type,
                                             D3DFORMAT surfaceFormat, BOOL windowed,
                                             D3DMULTISAMPLE_TYPE multiSampleType,
                                             uint32_t* qualityLevels) {
    (void)adapter, (void)type, (void)surfaceFormat, (void)windowed;
    if (qualityLevels != nullptr) *qualityLevels = multiSampleType == D3DMULTISAMPLE_NONE ? 1 : 0;
    return multiSampleType == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  virtual uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) {
    (void)format;
    return adapter == 0 ? 1 : 0;
  }
  virtual HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                                   D3DDISPLAYMODE* out) {
    (void)format;
    if (adapter != 0 || mode != 0) return D3DERR_INVALIDCALL;
    return GetAdapterDisplayMode(adapter, out);
  }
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
  // Texture stages 0..7.
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t* value) const;

  // Unchecked reads for the device's own use.
  uint32_t Render(D3DRENDERSTATETYPE state) const { return render_[state]; }
  float RenderFloat(D3DRENDERSTATETYPE state) const;
  uint32_t Sampler(uint32_t sampler, D3DSAMPLERSTATETYPE type) const {
    return sampler_[sampler][type];
  }
  uint32_t Stage(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const {
    return stage_[stage][type];
  }

  static constexpr uint32_t kStages = 8;

 private:
  static constexpr uint32_t kRenderStates = 256;
  static constexpr uint32_t kSamplers = 21;
  static constexpr uint32_t kSamplerStates = 14;
  static int SamplerSlot(uint32_t sampler);

  std::array<uint32_t, kRenderStates> render_{};
  std::array<std::array<uint32_t, kSamplerStates>, kSamplers> sampler_{};
  static constexpr uint32_t kStageStates = 33;
  std::array<std::array<uint32_t, kStageStates>, kStages> stage_{};
};

class IDirect3DDevice9 : public D3DUnknown {
 public:
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color,
                        float z, uint32_t stencil) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window,
                          const void* dirtyRegion) = 0;
  virtual HRESULT SetDialogBoxMode(BOOL enable) = 0;
  virtual HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) = 0;
  virtual HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) = 0;

  // The calls below answer D3DERR_INVALIDCALL on a device that does not draw (the null device).
  virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) {
    (void)caps;
    return D3DERR_INVALIDCALL;
  }
  virtual uint32_t GetAvailableTextureMem() { return 0; }
  virtual HRESULT EvictManagedResources() { return D3D_OK; }
  virtual HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface9** surface) {
    (void)swapChain, (void)index, (void)type, (void)surface;
    return D3DERR_INVALIDCALL;
  }

  // Resources. sharedHandle must be null.
  virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                void** sharedHandle) {
    (void)width, (void)height, (void)levels, (void)usage, (void)format, (void)pool, (void)texture,
        (void)sharedHandle;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** buffer, void** sharedHandle) {
    (void)length, (void)usage, (void)fvf, (void)pool, (void)buffer, (void)sharedHandle;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer9** buffer, void** sharedHandle) {
    (void)length, (void)usage, (void)format, (void)pool, (void)buffer, (void)sharedHandle;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE multiSample, uint32_t multiSampleQuality,
                                     BOOL lockable, IDirect3DSurface9** surface,
                                     void** sharedHandle) {
    (void)width, (void)height, (void)format, (void)multiSample, (void)multiSampleQuality,
        (void)lockable, (void)surface, (void)sharedHandle;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE multiSample,
                                            uint32_t multiSampleQuality, BOOL discard,
                                            IDirect3DSurface9** surface, void** sharedHandle) {
    (void)width, (void)height, (void)format, (void)multiSample, (void)multiSampleQuality,
        (void)discard, (void)surface, (void)sharedHandle;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                              D3DPOOL pool, IDirect3DSurface9** surface,
                                              void** sharedHandle) {
    (void)width, (void)height, (void)format, (void)pool, (void)surface, (void)sharedHandle;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                          IDirect3DVertexDeclaration9** decl) {
    (void)elements, (void)decl;
    return D3DERR_INVALIDCALL;
  }

  // Copies between surfaces.
  // A system-memory surface into a default-pool one, no filtering; null rect and point mean whole/origin.
  virtual HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                IDirect3DSurface9* destination, const POINT* destinationPoint) {
    (void)source, (void)sourceRect, (void)destination, (void)destinationPoint;
    return D3DERR_INVALIDCALL;
  }
  // A render target's pixels into a system-memory surface of the same size and format.
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* destination) {
    (void)renderTarget, (void)destination;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                              IDirect3DSurface9* destination, const RECT* destinationRect,
                              D3DTEXTUREFILTERTYPE filter) {
    (void)source, (void)sourceRect, (void)destination, (void)destinationRect, (void)filter;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
    (void)surface, (void)rect, (void)color;
    return D3DERR_INVALIDCALL;
  }

  // Targets and viewport.
  virtual HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) {
    (void)index, (void)surface;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) {
    (void)index, (void)surface;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) {
    (void)surface;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) {
    (void)surface;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) {
    (void)viewport;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) {
    (void)viewport;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetScissorRect(const RECT* rect) {
    (void)rect;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetScissorRect(RECT* rect) {
    (void)rect;
    return D3DERR_INVALIDCALL;
  }

  // Fixed-function state.
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    (void)state, (void)matrix;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    (void)state, (void)matrix;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetMaterial(const D3DMATERIAL9* material) {
    (void)material;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetMaterial(D3DMATERIAL9* material) {
    (void)material;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) {
    (void)index, (void)light;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetLight(uint32_t index, D3DLIGHT9* light) {
    (void)index, (void)light;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT LightEnable(uint32_t index, BOOL enable) {
    (void)index, (void)enable;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetLightEnable(uint32_t index, BOOL* enable) {
    (void)index, (void)enable;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetClipPlane(uint32_t index, const float* plane) {
    (void)index, (void)plane;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetClipPlane(uint32_t index, float* plane) {
    (void)index, (void)plane;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) {
    (void)stage, (void)texture;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture9** texture) {
    (void)stage, (void)texture;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t value) {
    (void)stage, (void)type, (void)value;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t* value) {
    (void)stage, (void)type, (void)value;
    return D3DERR_INVALIDCALL;
  }

  // Vertex input and draws.
  virtual HRESULT SetFVF(uint32_t fvf) {
    (void)fvf;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetFVF(uint32_t* fvf) {
    (void)fvf;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) {
    (void)decl;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** decl) {
    (void)decl;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                                  uint32_t stride) {
    (void)stream, (void)buffer, (void)offset, (void)stride;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** buffer,
                                  uint32_t* offset, uint32_t* stride) {
    (void)stream, (void)buffer, (void)offset, (void)stride;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) {
    (void)buffer;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) {
    (void)buffer;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex,
                                uint32_t primitiveCount) {
    (void)type, (void)startVertex, (void)primitiveCount;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, uint32_t minIndex,
                                       uint32_t numVertices, uint32_t startIndex,
                                       uint32_t primitiveCount) {
    (void)type, (void)baseVertex, (void)minIndex, (void)numVertices, (void)startIndex,
        (void)primitiveCount;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                  const void* vertices, uint32_t stride) {
    (void)type, (void)primitiveCount, (void)vertices, (void)stride;
    return D3DERR_INVALIDCALL;
  }
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex,
                                         uint32_t numVertices, uint32_t primitiveCount,
                                         const void* indices, D3DFORMAT indexFormat,
                                         const void* vertices, uint32_t stride) {
    (void)type, (void)minIndex, (void)numVertices, (void)primitiveCount, (void)indices,
        (void)indexFormat, (void)vertices, (void)stride;
    return D3DERR_INVALIDCALL;
  }
};

// Test hook for every device of the process: TestCooperativeLevel and Present answer D3DERR_DEVICELOST
// while it is that, and Reset fails with it; after the loss the GL device answers
// D3DERR_DEVICENOTRESET until it is reset (the null device answers the hook's value as it is).
void SetDeviceCooperativeLevelForTest(HRESULT result);
HRESULT DeviceCooperativeLevelForTest();

// Makes the 3D object; null for another SDK version.
IDirect3D9* Direct3DCreate9(uint32_t sdkVersion);
// Starts loading the GL driver on a thread of its own, so that the first device or caps query
// finds it loaded; nothing where the null object is chosen. For the program's start.
void PrepareDirect3D();
// True once the GL driver's loading thread is done, or when none was started: the first caps query
// then waits no longer.
bool Direct3DPrepared();
// Waits until the GL driver's loading thread is done. Before the program ends: its exit runs the
// teardown of a driver that may still be loading (a second copy ends at once).
void WaitForDirect3D();
