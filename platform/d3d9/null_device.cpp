// The null 3D object and device: fixed answers, a back buffer of the requested size, no drawing.
#include "platform/d3d9/null_device.h"

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/d3d9/formats.h"
#include "platform/d3d9/hold_interface.h"
#include "platform/d3d9/null_resources.h"

namespace {

// Answers Direct3D 9 calls with no GPU behind them. The interface object creates devices, a device
// fills in its present parameters and builds its buffers from them, and from then on setters keep
// values for the getters while draws are checked and added up. The counters, the cooperative level
// and the choice flag are globals shared by the devices of the process, so a caller can steer and
// inspect a device it has no pointer to. Interfaces a device keeps go through HoldInterface, so
// each filled slot owns one reference that teardown must give back.
NullDeviceStats stats;
// The level stays as set until a setter or ResetNullDeviceStats writes it again; a successful
// device Reset does not change it.
std::atomic<HRESULT> cooperativeLevel{D3D_OK};
std::atomic<bool> nullChosen{false};

D3DDISPLAYMODE DesktopMode() {
  // Supplies both the adapter's mode and a windowed device's mode, so the two agree: 1920 by 1080
  // at 60.
  return {kNullDesktopWidth, kNullDesktopHeight, kNullDesktopRefresh, D3DFMT_X8R8G8B8};
}

void FillCaps(D3DDEVTYPE type, uint32_t adapter, D3DCAPS9* caps) {
  // Zeroing first makes every capability not assigned below read as absent, so a newly advertised
  // one needs its own line here.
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

// A surface of a format the device holds, or D3DERR_INVALIDCALL.
HRESULT MakeSurface(const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface) {
  // The caller's pointer is cleared before the other checks, so a refused size or format leaves
  // null in it and not an old value.
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // Formats are checked here because a surface's lock needs the format's entry to work out its
  // pitch and rows.
  if (desc.Width == 0 || desc.Height == 0 || FindFormat(desc.Format) == nullptr)
    return D3DERR_INVALIDCALL;
  *surface = new NullSurface(desc);
  return D3D_OK;
}

// Hands out a kept interface with a reference added for the caller, who must release it. An empty
// slot is not an error: the caller gets null and D3D_OK.
template <typename T>
HRESULT HandOut(T* held, T** out) {
  if (out == nullptr) return D3DERR_INVALIDCALL;
  *out = held;
  if (held != nullptr) held->AddRef();
  return D3D_OK;
}

// Resources and the state the game reads back are kept; draws are counted and go nowhere.
class NullDevice final : public IDirect3DDevice9 {
 public:
  // The state shadow is told whether an automatic depth buffer was asked for, from the parameters
  // as they came in.
  explicit NullDevice(const D3DPRESENT_PARAMETERS& parameters)
      : parameters_(parameters), states_(parameters.EnableAutoDepthStencil != FALSE) {
    // Must run before MakeBuffers, which takes the sizes and format from parameters_ as they
    // stand.
    FillBackBufferSize();
    MakeBuffers();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // A transform that was never set therefore reads back as the identity.
    transforms_.assign(kTransforms, identity);
  }
  // Gives back the reference of each slot the device can fill. A resource the game still holds
  // outlives the device, since only the device's own references go.
  ~NullDevice() override {
    ReleaseBuffers();
    for (IDirect3DBaseTexture9*& texture : textures_)
      HoldInterface<IDirect3DBaseTexture9>(texture, nullptr);
    HoldInterface<IDirect3DVertexBuffer9>(stream_, nullptr);
    HoldInterface<IDirect3DIndexBuffer9>(indices_, nullptr);
    HoldInterface<IDirect3DVertexDeclaration9>(declaration_, nullptr);
  }

  HRESULT TestCooperativeLevel() override { return cooperativeLevel.load(); }
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override {
    if (parameters == nullptr) return D3DERR_INVALIDCALL;
    // Only the lost level blocks a reset. Any other level, such as D3DERR_DEVICENOTRESET, lets it
    // go ahead, and TestCooperativeLevel still reports that level afterwards.
    if (cooperativeLevel.load() == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
    parameters_ = *parameters;
    // Zeros are filled in before the buffers are rebuilt, and the completed parameters are copied
    // back to the caller: a reset asking for 0 by 0 returns 1920 by 1080.
    FillBackBufferSize();
    // The old buffers must go first, because MakeBuffers overwrites backBuffer_ without releasing
    // it.
    ReleaseBuffers();
    MakeBuffers();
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
    // The call is counted even when the device is lost, so the count is of attempts. Levels other
    // than D3DERR_DEVICELOST still answer D3D_OK here.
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
    // Full screen reports the back buffer's size as the mode. With 1280 by 720 and a refresh rate
    // of 0, the answer is 1280 by 720 at the desktop's 60, in the desktop's format.
    if (!parameters_.Windowed) {
      mode->Width = parameters_.BackBufferWidth;
      mode->Height = parameters_.BackBufferHeight;
      if (parameters_.FullScreen_RefreshRateInHz != 0)
        mode->RefreshRate = parameters_.FullScreen_RefreshRateInHz;
    }
    return D3D_OK;
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override {
    // The shadow stores the value and its result is passed on, so which states and values are
    // accepted is decided there; the sampler and stage calls below work the same way.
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

  HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE,
                        IDirect3DSurface9** surface) override {
    // One swap chain with one back buffer exists, whatever BackBufferCount asked for.
    if (swapChain != 0 || index != 0) return D3DERR_INVALIDCALL;
    return HandOut(backBuffer_, surface);
  }
  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                        void** sharedHandle) override {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // The description handed to the texture has size 0 by 0 because NullTexture writes the real
    // size into each level's copy.
    if (sharedHandle != nullptr || width == 0 || height == 0 || FindFormat(format) == nullptr)
      return D3DERR_INVALIDCALL;
    *texture = new NullTexture(width, height, levels, SurfaceDesc(0, 0, format, usage, pool));
    return D3D_OK;
  }
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, void** sharedHandle) override {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // An empty buffer is refused; otherwise the buffer allocates all its bytes at once, so
    // `length` is real memory, unlike a texture's size.
    if (sharedHandle != nullptr || length == 0) return D3DERR_INVALIDCALL;
    *buffer =
        new NullVertexBuffer({D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    return D3D_OK;
  }
  HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** buffer, void** sharedHandle) override {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (sharedHandle != nullptr || length == 0) return D3DERR_INVALIDCALL;
    // Indices are 16 or 32 bits wide; any other format is refused even if FindFormat knows it.
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    *buffer = new NullIndexBuffer({format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    return D3D_OK;
  }
  HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE,
                             uint32_t, BOOL, IDirect3DSurface9** surface,
                             void** sharedHandle) override {
    if (sharedHandle != nullptr) return D3DERR_INVALIDCALL;
    // The usage set here is what SetRenderTarget checks before it accepts a surface.
    return MakeSurface(SurfaceDesc(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT),
                       surface);
  }
  HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE, uint32_t, BOOL,
                                    IDirect3DSurface9** surface, void** sharedHandle) override {
    if (sharedHandle != nullptr) return D3DERR_INVALIDCALL;
    return MakeSurface(SurfaceDesc(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT),
                       surface);
  }
  HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DSurface9** surface,
                                      void** sharedHandle) override {
    // A plain surface cannot be in the managed pool. It gets usage 0, so SetRenderTarget will
    // refuse it.
    if (sharedHandle != nullptr || pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    return MakeSurface(SurfaceDesc(width, height, format, 0, pool), surface);
  }

  HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) override {
    // There is a single target slot and it cannot be emptied by the caller, so draws and
    // GetRenderTarget have a target between resets.
    if (index != 0 || surface == nullptr) return D3DERR_INVALIDCALL;
    // Starts zeroed, so a GetDesc that fills nothing in leaves no render target usage and the
    // surface is refused.
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    if ((desc.Usage & D3DUSAGE_RENDERTARGET) == 0) return D3DERR_INVALIDCALL;
    HoldInterface(renderTarget_, surface);
    // A new target resets the viewport to cover it: a 256 by 128 target gives 0, 0, 256, 128 with
    // depth 0 to 1. A caller that wants a smaller viewport has to set it after the target.
    viewport_ = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    return D3D_OK;
  }
  HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) override {
    if (index != 0) return D3DERR_NOTFOUND;
    return HandOut(renderTarget_, surface);
  }
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override {
    // Null is accepted and leaves the device without a depth buffer, which the getter then reports
    // as D3DERR_NOTFOUND.
    HoldInterface(depthStencil_, surface);
    return D3D_OK;
  }
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override {
    // An empty slot is an error here, unlike in HandOut. A null `surface` skips this branch so
    // that HandOut answers D3DERR_INVALIDCALL for it.
    if (surface != nullptr && depthStencil_ == nullptr) {
      *surface = nullptr;
      return D3DERR_NOTFOUND;
    }
    return HandOut(depthStencil_, surface);
  }
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override {
    // An area of zero is refused and the old viewport kept; the rectangle is not compared with the
    // target's size.
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0)
      return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    return D3D_OK;
  }
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override { return Read(viewport_, viewport); }
  HRESULT SetScissorRect(const RECT* rect) override { return Write(rect, scissor_); }
  HRESULT GetScissorRect(RECT* rect) override { return Read(scissor_, rect); }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
    // The state number is used directly as the index, so this bound is what keeps the access
    // inside the vector.
    if (state >= kTransforms) return D3DERR_INVALIDCALL;
    return Write(matrix, transforms_[state]);
  }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
    if (state >= kTransforms) return D3DERR_INVALIDCALL;
    return Read(transforms_[state], matrix);
  }
  HRESULT SetMaterial(const D3DMATERIAL9* material) override { return Write(material, material_); }
  HRESULT GetMaterial(D3DMATERIAL9* material) override { return Read(material_, material); }
  HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) override {
    // Stages 256 to 260 are accepted but not kept: no reference is taken, and GetTexture refuses
    // the same numbers. Stage 261 is an error.
    if (stage >= textures_.size())
      return stage >= 256 && stage <= 260 ? D3D_OK : D3DERR_INVALIDCALL;
    // HoldInterface adds the new reference before dropping the old one, so setting the texture
    // already in the slot cannot destroy it. Null empties the stage.
    HoldInterface(textures_[stage], texture);
    return D3D_OK;
  }
  HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture9** texture) override {
    if (stage >= textures_.size()) return D3DERR_INVALIDCALL;
    return HandOut(textures_[stage], texture);
  }

  HRESULT SetFVF(uint32_t fvf) override {
    fvf_ = fvf;
    // A vertex format code replaces the declaration, so GetVertexDeclaration answers null after
    // this. The reverse does not hold: setting a declaration leaves fvf_ as it was.
    HoldInterface<IDirect3DVertexDeclaration9>(declaration_, nullptr);
    return D3D_OK;
  }
  HRESULT GetFVF(uint32_t* fvf) override { return Read(fvf_, fvf); }
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override {
    HoldInterface(declaration_, declaration);
    return D3D_OK;
  }
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override {
    return HandOut(declaration_, declaration);
  }
  HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                          uint32_t stride) override {
    if (stream != 0) return D3DERR_INVALIDCALL;
    // Null unbinds the buffer, and later draws that read from the stream are refused.
    HoldInterface(stream_, buffer);
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
  }
  HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** buffer, uint32_t* offset,
                          uint32_t* stride) override {
    // Offset and stride are required and are the last ones set, even when the buffer handed out is
    // null.
    if (stream != 0 || offset == nullptr || stride == nullptr) return D3DERR_INVALIDCALL;
    *offset = streamOffset_;
    *stride = streamStride_;
    return HandOut(stream_, buffer);
  }
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override {
    HoldInterface(indices_, buffer);
    return D3D_OK;
  }
  HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override { return HandOut(indices_, buffer); }

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE, uint32_t, uint32_t count) override {
    // Checks that a vertex buffer is bound, not that the requested range fits in it.
    return Draw(count, stream_ != nullptr);
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, int32_t, uint32_t, uint32_t, uint32_t,
                               uint32_t count) override {
    return Draw(count, stream_ != nullptr && indices_ != nullptr);
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, uint32_t count, const void* vertices,
                          uint32_t stride) override {
    // The vertices come with the call, so the bound stream plays no part; a zero stride counts as
    // having no source.
    return Draw(count, vertices != nullptr && stride != 0);
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, uint32_t, uint32_t, uint32_t count,
                                 const void* indices, D3DFORMAT, const void* vertices,
                                 uint32_t stride) override {
    return Draw(count, indices != nullptr && vertices != nullptr && stride != 0);
  }

 private:
  // World matrices start at state 256 in Direct3D 9, so 512 entries leave room for 256 of them,
  // the last at 511.
  static constexpr uint32_t kTransforms = 512;

  // Getter half of the plain state: copies the kept value out, or fails on a null pointer.
  template <typename T>
  static HRESULT Read(const T& kept, T* out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = kept;
    return D3D_OK;
  }
  // Setter half: a null input fails and leaves the kept value untouched.
  template <typename T>
  static HRESULT Write(const T* in, T& kept) {
    if (in == nullptr) return D3DERR_INVALIDCALL;
    kept = *in;
    return D3D_OK;
  }
  static HRESULT Draw(uint32_t primitives, bool sourced) {
    // Refused draws leave the counters alone. Accepted draws of 12 and 30 primitives add 2 to
    // `draws` and 42 to `primitives`.
    if (primitives == 0 || !sourced) return D3DERR_INVALIDCALL;
    ++stats.draws;
    stats.primitives += primitives;
    return D3D_OK;
  }

  // The back buffer, the automatic depth buffer when asked for, both set as the targets.
  void MakeBuffers() {
    const uint32_t width = parameters_.BackBufferWidth;
    const uint32_t height = parameters_.BackBufferHeight;
    // backBuffer_ keeps the reference the surface was created with. It must be null on entry, or
    // the old surface would never be released.
    backBuffer_ = new NullSurface(SurfaceDesc(width, height, parameters_.BackBufferFormat,
                                              D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT));
    // A second reference for the target slot, so choosing another render target does not destroy
    // the back buffer.
    HoldInterface(renderTarget_, backBuffer_);
    if (parameters_.EnableAutoDepthStencil != FALSE) {
      auto* depth = new NullSurface(SurfaceDesc(width, height, parameters_.AutoDepthStencilFormat,
                                                D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT));
      // The cast lets the template deduce one type for both arguments, as the slot is an interface
      // pointer and `depth` is not.
      HoldInterface(depthStencil_, static_cast<IDirect3DSurface9*>(depth));
      // Creation gave one reference and the slot added another; dropping the first leaves
      // depthStencil_ as the sole owner, and replacing it frees the surface unless the game holds
      // it.
      depth->Release();
    }
    viewport_ = {0, 0, width, height, 0.0f, 1.0f};
    scissor_ = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  }
  void ReleaseBuffers() {
    // The slots may hold surfaces the game set, not just the device's own; either way only the
    // slot's reference is dropped.
    HoldInterface<IDirect3DSurface9>(renderTarget_, nullptr);
    HoldInterface<IDirect3DSurface9>(depthStencil_, nullptr);
    // There is no null check, so each call needs a MakeBuffers before it. Reset and the destructor
    // both meet that.
    backBuffer_->Release();
    backBuffer_ = nullptr;
  }

  // A zero width or height means the window's client size; the null device has no window, so it
  // takes the desktop's, and an unknown format becomes the desktop's format.
  void FillBackBufferSize() {
    // Each side is filled in separately: 800 by 0 becomes 800 by 1080.
    if (parameters_.BackBufferWidth == 0) parameters_.BackBufferWidth = kNullDesktopWidth;
    if (parameters_.BackBufferHeight == 0) parameters_.BackBufferHeight = kNullDesktopHeight;
    if (parameters_.BackBufferFormat == D3DFMT_UNKNOWN)
      parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (parameters_.BackBufferCount == 0) parameters_.BackBufferCount = 1;
  }

  // Kept with the zeros already filled in, so readers can take the sizes as real.
  D3DPRESENT_PARAMETERS parameters_;
  DeviceStateShadow states_;
  // An owning pointer of its own, apart from renderTarget_, even while both point at the same
  // surface.
  IDirect3DSurface9* backBuffer_ = nullptr;
  IDirect3DSurface9* renderTarget_ = nullptr;
  IDirect3DSurface9* depthStencil_ = nullptr;
  D3DVIEWPORT9 viewport_{};
  RECT scissor_{};
  std::vector<D3DMATRIX> transforms_;
  D3DMATERIAL9 material_{};
  std::array<IDirect3DBaseTexture9*, DeviceStateShadow::kStages> textures_{};
  uint32_t fvf_ = 0;
  // Null until a declaration is set, and again after SetFVF.
  IDirect3DVertexDeclaration9* declaration_ = nullptr;
  IDirect3DVertexBuffer9* stream_ = nullptr;
  uint32_t streamOffset_ = 0;
  uint32_t streamStride_ = 0;
  IDirect3DIndexBuffer9* indices_ = nullptr;
};

// Describes one adapter, number 0, and creates devices that keep no link back to it.
class NullDirect3D final : public IDirect3D9 {
 public:
  uint32_t GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t,
                               D3DADAPTER_IDENTIFIER9* identifier) override {
    if (adapter != 0 || identifier == nullptr) return D3DERR_INVALIDCALL;
    // Clears the remaining fields and pads the strings written below with zeros.
    std::memset(identifier, 0, sizeof(*identifier));
    std::strcpy(identifier->Driver, "null");
    std::strcpy(identifier->Description, "Null Device");
    std::strcpy(identifier->DeviceName, "\\\\.\\DISPLAY1");
    // The version is four 16-bit parts packed into 64 bits; a 1 in the top part reads as 1.0.0.0.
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
    // The requested device type is echoed back, with the same capabilities for each type.
    FillCaps(type, adapter, caps);
    return D3D_OK;
  }
  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override {
    // Every device type and format pair is accepted; only the adapter number can fail.
    return adapter == 0 ? D3D_OK : D3DERR_INVALIDCALL;
  }
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE, HWND, uint32_t,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || parameters == nullptr) return D3DERR_INVALIDCALL;
    // The device copies the parameters, so the caller's struct need not outlive the call. The new
    // device's first reference belongs to the caller.
    auto* made = new NullDevice(*parameters);
    ++stats.devicesCreated;
    *device = made;
    return D3D_OK;
  }
};

}  // namespace

IDirect3D9* CreateNullDirect3D() { return new NullDirect3D(); }

// Returns the live record. ResetNullDeviceStats assigns into it in place, so a reference taken
// earlier stays valid and sees the zeroed counters.
NullDeviceStats& GetNullDeviceStats() { return stats; }

void ResetNullDeviceStats() {
  stats = NullDeviceStats{};
  // Puts back the normal level too, so a device left lost by an earlier test does not affect the
  // next one.
  cooperativeLevel = D3D_OK;
  nullChosen = true;
}

void SetNullDeviceCooperativeLevel(HRESULT result) { cooperativeLevel = result; }

// Writes the same value as SetNullDeviceCooperativeLevel, so the last call of either wins.
void SetDeviceCooperativeLevelForTest(HRESULT result) { cooperativeLevel = result; }

HRESULT DeviceCooperativeLevelForTest() { return cooperativeLevel.load(); }

void ChooseNullDirect3D(bool chosen) { nullChosen = chosen; }

bool NullDirect3DChosen() { return nullChosen.load(); }
