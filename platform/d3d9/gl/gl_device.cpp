// The device's life and its shadowed state: creation, reset (states back to their defaults, every
// resource kept), the lost-device hook, targets, viewport, transforms, lights and resource creation.
#include "platform/d3d9/gl/gl_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/d3d9/caps.h"
#include "platform/d3d9/hold_interface.h"
#include "platform/d3d9/test_hooks.h"
#include "platform/win32/scaled_client.h"

namespace {

// A value-initialized matrix is all zeros, so setting the four diagonal elements is enough. It is
// the starting value of every slot in transforms_, at construction and again in ResetStates.
D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// The light that GetLight reports and LightEnable stores for an index with no light set. Type has
// to be filled in because zero is not a D3D9 light type; the fields not named here stay zero, so
// the light adds no ambient or specular.
D3DLIGHT9 DefaultLight() {
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  return light;
}

}  // namespace

// Makes no GL objects, so Initialize has to succeed before the device can draw. The shadowed
// states take the auto depth setting because D3D9's default for the depth test depends on it.
// Registering as a listener is paired with the removal in the destructor, which keeps the listener
// list from holding a dead device.
GlDevice::GlDevice(GlContext* context, D3DDEVTYPE type, const D3DPRESENT_PARAMETERS& parameters)
    : context_(context),
      type_(type),
      parameters_(parameters),
      states_(parameters.EnableAutoDepthStencil != FALSE),
      transforms_(kTransforms, Identity()) {
  material_.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material_.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  AddImageWriteListener(this);
}

GlDevice::~GlDevice() {
  RemoveImageWriteListener(this);
  // GL deletes act on the current context, so the device's context must be current before the
  // first of them. Indices still waiting in the batch are dropped, not drawn.
  context_->MakeCurrent();
  batchIndices_.clear();
  batchStates_.Clear();
  for (auto*& texture : textures_) HoldInterface<IDirect3DBaseTexture9>(texture, nullptr);
  HoldInterface<GlVertexDeclaration>(declaration_, nullptr);
  HoldInterface<GlVertexBuffer>(stream_, nullptr);
  HoldInterface<GlIndexBuffer>(indices_, nullptr);
  HoldInterface<GlSurface>(renderTarget_, nullptr);
  HoldInterface<GlSurface>(depthStencil_, nullptr);
  HoldInterface<GlSurface>(backBuffer_, nullptr);
  HoldInterface<GlSurface>(autoDepth_, nullptr);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &streamBuffer_);
  glDeleteBuffers(1, &streamIndexBuffer_);
  glDeleteFramebuffers(1, &drawFramebuffer_);
  glDeleteFramebuffers(2, blitFramebuffers_);
  glDeleteSamplers(kTextureStages, samplers_);
  // Runs after the held interfaces are let go, so that GL names queued by their release are
  // deleted while the device's context is still current.
  DeleteQueuedGlObjects();
  // These two objects are deleted with the window's context current, not the device's: framebuffer
  // objects are not shared between contexts. The step comes last because it changes the current
  // context, and a zero texture name means there is nothing to delete.
  if (windowTexture_ != 0 && window_ != nullptr && window_->MakeCurrent()) {
    glDeleteFramebuffers(1, &windowFramebuffer_);
    glDeleteTextures(1, &windowTexture_);
  }
}

// Second half of construction. On failure the names generated so far stay in the members for the
// destructor to delete, and the caller's parameters are left as they were; on success they come
// back with the defaults filled in by MakeBackBuffer.
HRESULT GlDevice::Initialize(D3DPRESENT_PARAMETERS* parameters) {
  if (!context_->MakeCurrent()) return D3DERR_NOTAVAILABLE;
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &streamBuffer_);
  glGenBuffers(1, &streamIndexBuffer_);
  glGenFramebuffers(1, &drawFramebuffer_);
  glGenFramebuffers(2, blitFramebuffers_);
  glGenSamplers(kTextureStages, samplers_);
  // Surfaces are top-down with the origin at the upper left and depth from 0 to 1, as the game has them.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  const HRESULT hr = MakeBackBuffer();
  if (FAILED(hr)) return hr;
  *parameters = parameters_;
  return D3D_OK;
}

// A zero width or height takes the desktop's size (there is no window size to take here); the back
// buffer starts black, as does the depth buffer at 1.
HRESULT GlDevice::MakeBackBuffer() {
  // The defaults are written into parameters_ itself, so Initialize and Reset can hand the
  // resolved values back to the caller. A failure further down leaves them changed, which is why
  // Reset keeps a copy of the old ones.
  if (parameters_.BackBufferWidth == 0) parameters_.BackBufferWidth = 1920;
  if (parameters_.BackBufferHeight == 0) parameters_.BackBufferHeight = 1080;
  if (parameters_.BackBufferFormat == D3DFMT_UNKNOWN)
    parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
  if (parameters_.BackBufferCount == 0) parameters_.BackBufferCount = 1;
  if (!BackBufferFormatSupported(context_->Limits(), parameters_.BackBufferFormat))
    return D3DERR_NOTAVAILABLE;
  const uint32_t width = parameters_.BackBufferWidth;
  const uint32_t height = parameters_.BackBufferHeight;
  // Tested after the zero sizes are replaced, so the limit applies to the size really used.
  if (width > context_->Limits().maxTextureSize || height > context_->Limits().maxTextureSize) {
    return D3DERR_NOTAVAILABLE;
  }
  auto colour =
      std::make_shared<ImageStorage>(*FindFormat(parameters_.BackBufferFormat), width, height, 1,
                                     D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DRTYPE_SURFACE);
  colour->GlName();
  // The new surfaces stay in locals until every check has passed. The members still hold the old
  // back buffer and depth surface if the depth format is refused, and a failed Reset relies on
  // that.
  GlSurface* backBuffer = new GlSurface(colour, 0);
  GlSurface* depth = nullptr;
  if (parameters_.EnableAutoDepthStencil != FALSE) {
    const D3DFORMAT format = parameters_.AutoDepthStencilFormat;
    if (FAILED(CheckFormatFromLimits(context_->Limits(), D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     format))) {
      // Gives up the creation reference, which is the one reference to the new surface at this
      // point, so the surface goes away with it.
      backBuffer->Release();
      return D3DERR_NOTAVAILABLE;
    }
    auto storage =
        std::make_shared<ImageStorage>(*FindFormat(format), width, height, 1, D3DUSAGE_DEPTHSTENCIL,
                                       D3DPOOL_DEFAULT, D3DRTYPE_SURFACE);
    storage->GlName();
    depth = new GlSurface(storage, 0);
  }
  // The members take references of their own, after which the creation references are released.
  // With no auto depth, depth is null and any earlier auto depth surface is let go.
  HoldInterface<GlSurface>(backBuffer_, backBuffer);
  HoldInterface<GlSurface>(autoDepth_, depth);
  backBuffer->Release();
  if (depth != nullptr) depth->Release();
  // The new surfaces also become the current targets, replacing whatever SetRenderTarget or
  // SetDepthStencilSurface had put there.
  HoldInterface<GlSurface>(renderTarget_, backBuffer_);
  HoldInterface<GlSurface>(depthStencil_, autoDepth_);
  // Set before BindTargets, because the surfaces behind the draw framebuffer have just been
  // replaced.
  targetsDirty_ = true;
  viewport_ = {0, 0, width, height, 0.0f, 1.0f};
  scissor_ = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  BindTargets();
  // glClear obeys the scissor test and the write masks. Anything left over from earlier drawing,
  // such as a small scissor or a depth mask that is off, would leave part of the new buffers
  // uncleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClearStencil(0);
  // The depth and stencil bits are added only when this call made a depth surface.
  glClear(GL_COLOR_BUFFER_BIT |
          (depth != nullptr ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  MarkTargetsDrawn();
  return D3D_OK;
}

// Covers the states but not the targets, viewport or scissor, which MakeBackBuffer sets. It reads
// parameters_, so Reset calls it once the new parameters are in place. Bound textures, buffers and
// the declaration are let go here, while the resources the game still holds live on.
void GlDevice::ResetStates() {
  states_ = DeviceStateShadow(parameters_.EnableAutoDepthStencil != FALSE);
  std::fill(transforms_.begin(), transforms_.end(), Identity());
  material_ = D3DMATERIAL9{};
  material_.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material_.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  lights_.clear();
  lightEnabled_.clear();
  std::memset(clipPlanes_, 0, sizeof(clipPlanes_));
  for (auto*& texture : textures_) HoldInterface<IDirect3DBaseTexture9>(texture, nullptr);
  fvf_ = 0;
  HoldInterface<GlVertexDeclaration>(declaration_, nullptr);
  HoldInterface<GlVertexBuffer>(stream_, nullptr);
  HoldInterface<GlIndexBuffer>(indices_, nullptr);
  // Set directly instead of through SetExternalProgram, since Reset has already flushed the batch
  // that was gathered under the old program.
  externalProgram_ = 0;
  external_ = {};
}

// Latches the loss: once the hook has reported D3DERR_DEVICELOST, this keeps returning true after
// the hook stops reporting it, until a successful Reset clears lost_.
bool GlDevice::Lost() {
  const HRESULT level = DeviceCooperativeLevelForTest();
  if (level == D3DERR_DEVICELOST) lost_ = true;
  return lost_;
}

// Gives the D3D9 sequence: D3DERR_DEVICELOST while the hook reports the loss, then
// D3DERR_DEVICENOTRESET once it stops, then D3D_OK after a Reset has succeeded.
HRESULT GlDevice::TestCooperativeLevel() {
  if (DeviceCooperativeLevelForTest() == D3DERR_DEVICELOST) {
    lost_ = true;
    return D3DERR_DEVICELOST;
  }
  return lost_ ? D3DERR_DEVICENOTRESET : D3D_OK;
}

// A device still lost cannot be reset; the caller has to wait until TestCooperativeLevel answers
// D3DERR_DEVICENOTRESET. The states and lost_ are touched only after the new back buffer exists,
// so a failed Reset leaves a lost device lost.
HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (parameters == nullptr) return D3DERR_INVALIDCALL;
  if (DeviceCooperativeLevelForTest() == D3DERR_DEVICELOST) {
    lost_ = true;
    return D3DERR_DEVICELOST;
  }
  if (!context_->MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  // The pending batch belongs to the old targets and states, so it is drawn before either is
  // replaced. That needs the context current, hence the order.
  FlushBatch();
  const D3DPRESENT_PARAMETERS previous = parameters_;
  parameters_ = *parameters;
  const HRESULT hr = MakeBackBuffer();
  if (FAILED(hr)) {
    // MakeBackBuffer fails before it replaces the held surfaces, so putting the old parameters
    // back keeps them in step with the back buffer that is still there.
    parameters_ = previous;
    return hr;
  }
  ResetStates();
  lost_ = false;
  *parameters = parameters_;
  // The window learns at once how the new picture shows on it: its pointer events that come
  // before the next present are read in the new picture's pixels.
  const bool fullScreen = parameters_.Windowed == FALSE;
  // A windowed device passes a size of 0 by 0, meaning there is no full-screen picture.
  SetFullScreenPicture(parameters_.hDeviceWindow,
                       fullScreen ? static_cast<int>(parameters_.BackBufferWidth) : 0,
                       fullScreen ? static_cast<int>(parameters_.BackBufferHeight) : 0);
  return D3D_OK;
}

// Scenes do not nest: a second BeginScene without an EndScene fails, and so does an EndScene with
// no scene open. The flag is all these two methods change; neither flushes the batch.
HRESULT GlDevice::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT GlDevice::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

// Accepted so that callers go on, but it has no effect.
HRESULT GlDevice::SetDialogBoxMode(BOOL) { return D3D_OK; }

// A windowed device reports a fixed desktop of 1920 by 1080 at 60 Hz. In full screen the back
// buffer's size replaces it, and the rate does too when one was asked for: 1280 by 720 with a rate
// of 0 reads back as 1280 by 720 at 60 Hz.
HRESULT GlDevice::GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) {
  if (mode == nullptr || swapChain != 0) return D3DERR_INVALIDCALL;
  *mode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
  if (!parameters_.Windowed) {
    mode->Width = parameters_.BackBufferWidth;
    mode->Height = parameters_.BackBufferHeight;
    if (parameters_.FullScreen_RefreshRateInHz != 0)
      mode->RefreshRate = parameters_.FullScreen_RefreshRateInHz;
  }
  return D3D_OK;
}

HRESULT GlDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  // The hook lets a test play a driver without vertex fog. Turning vertex fog off is still
  // accepted.
  if (state == D3DRS_FOGVERTEXMODE && value != D3DFOG_NONE && VertexFogRefusedForTest())
    return D3DERR_INVALIDCALL;
  uint32_t old = 0;
  // Reading the old value first does two jobs: it rejects a state the shadow does not know, and it
  // supplies the value that the pending batch was gathered under.
  if (FAILED(states_.GetRenderState(state, &old))) return D3DERR_INVALIDCALL;
  // Does not flush. While indices are waiting, batchStates_ is told the old and the new value
  // before the shadow changes; with an empty batch there is nothing to track. Sampler states,
  // stage states and transforms follow the same pattern.
  if (!batchIndices_.empty()) batchStates_.RenderState(state, old, value);
  return states_.SetRenderState(state, value);
}

HRESULT GlDevice::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) {
  return states_.GetRenderState(state, value);
}

HRESULT GlDevice::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
  uint32_t old = 0;
  if (FAILED(states_.GetSamplerState(sampler, type, &old))) return D3DERR_INVALIDCALL;
  if (!batchIndices_.empty()) batchStates_.SamplerState(sampler, type, old, value);
  return states_.SetSamplerState(sampler, type, value);
}

HRESULT GlDevice::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) {
  return states_.GetSamplerState(sampler, type, value);
}

HRESULT GlDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t value) {
  uint32_t old = 0;
  if (FAILED(states_.GetTextureStageState(stage, type, &old))) return D3DERR_INVALIDCALL;
  if (!batchIndices_.empty()) batchStates_.StageState(stage, type, old, value);
  return states_.SetTextureStageState(stage, type, value);
}

HRESULT GlDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t* value) {
  return states_.GetTextureStageState(stage, type, value);
}

HRESULT GlDevice::GetDeviceCaps(D3DCAPS9* caps) {
  if (caps == nullptr) return D3DERR_INVALIDCALL;
  // Built from the limits of the device's own context and its device type, so the caps follow what
  // that context can do.
  FillCapsFromLimits(context_->Limits(), type_, 0, caps);
  return D3D_OK;
}

// GL does not say how much memory is free; the figure is a fixed 512 MB, as a driver would round it.
uint32_t GlDevice::GetAvailableTextureMem() { return 512u << 20; }

HRESULT GlDevice::GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE,
                                IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // There is one swap chain and one reachable back buffer, even when BackBufferCount asks for
  // more.
  if (swapChain != 0 || index != 0) return D3DERR_INVALIDCALL;
  // The caller receives a reference of its own and must release it, as with the other getters here
  // that return an interface.
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                void** sharedHandle) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (sharedHandle != nullptr || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  const GlLimits& limits = context_->Limits();
  if (width > limits.maxTextureSize || height > limits.maxTextureSize) return D3DERR_INVALIDCALL;
  // Targets and depth textures are allowed in the default pool alone, as in D3D9.
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0 && pool != D3DPOOL_DEFAULT) {
    return D3DERR_INVALIDCALL;
  }
  // Has to pass before the storage is made, because the result of FindFormat is dereferenced
  // directly.
  if (FAILED(CheckFormatFromLimits(limits, usage, D3DRTYPE_TEXTURE, format)))
    return D3DERR_INVALIDCALL;
  const uint32_t chain = FullLevelChain(width, height);
  // Zero levels asks for the full chain, and a count beyond it is cut to it. A 256 by 64 texture
  // has 9 levels down to 1 by 1, so 0 and 12 both give 9, while 3 stays 3.
  if (levels == 0 || levels > chain) levels = chain;
  auto storage = std::make_shared<ImageStorage>(*FindFormat(format), width, height, levels, usage,
                                                pool, D3DRTYPE_TEXTURE);
  *texture = new GlTexture(std::move(storage));
  return D3D_OK;
}

HRESULT GlDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** buffer, void** sharedHandle) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (sharedHandle != nullptr || length == 0) return D3DERR_INVALIDCALL;
  *buffer = new GlVertexBuffer(length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT GlDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer9** buffer, void** sharedHandle) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (sharedHandle != nullptr || length == 0) return D3DERR_INVALIDCALL;
  // The format fixes the index size, 16 or 32 bits, so no other format makes sense for an index
  // buffer.
  if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  *buffer = new GlIndexBuffer(length, usage, format, pool);
  return D3D_OK;
}

namespace {

// Shared by the three surface creators, which differ in the usage and pool they pass. The usage is
// stored with the image, and SetRenderTarget and SetDepthStencilSurface later test it to decide
// whether the surface may be bound.
HRESULT MakeSurface(const GlLimits& limits, uint32_t width, uint32_t height, D3DFORMAT format,
                    uint32_t usage, D3DPOOL pool, IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (width == 0 || height == 0 || width > limits.maxTextureSize ||
      height > limits.maxTextureSize) {
    return D3DERR_INVALIDCALL;
  }
  if (FAILED(CheckFormatFromLimits(limits, usage, D3DRTYPE_SURFACE, format)))
    return D3DERR_INVALIDCALL;
  auto storage = std::make_shared<ImageStorage>(*FindFormat(format), width, height, 1, usage, pool,
                                                D3DRTYPE_SURFACE);
  *surface = new GlSurface(std::move(storage), 0);
  return D3D_OK;
}

}  // namespace

// The unnamed multisample type, quality and lockable arguments do not affect the surface made.
HRESULT GlDevice::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE, uint32_t, BOOL,
                                     IDirect3DSurface9** surface, void** sharedHandle) {
  if (sharedHandle != nullptr) return D3DERR_INVALIDCALL;
  return MakeSurface(context_->Limits(), width, height, format, D3DUSAGE_RENDERTARGET,
                     D3DPOOL_DEFAULT, surface);
}

HRESULT GlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE, uint32_t, BOOL,
                                            IDirect3DSurface9** surface, void** sharedHandle) {
  if (sharedHandle != nullptr) return D3DERR_INVALIDCALL;
  return MakeSurface(context_->Limits(), width, height, format, D3DUSAGE_DEPTHSTENCIL,
                     D3DPOOL_DEFAULT, surface);
}

HRESULT GlDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                              D3DPOOL pool, IDirect3DSurface9** surface,
                                              void** sharedHandle) {
  // D3D9 does not offer off-screen plain surfaces in the managed pool. The usage passed below is
  // 0, so such a surface is refused as a render target and as a depth surface.
  if (sharedHandle != nullptr || pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  return MakeSurface(context_->Limits(), width, height, format, 0, pool, surface);
}

HRESULT GlDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                          IDirect3DVertexDeclaration9** decl) {
  if (decl == nullptr) return D3DERR_INVALIDCALL;
  *decl = nullptr;
  VertexLayout layout;
  // Decoding comes first, so a declaration that cannot be decoded makes no object and leaves the
  // result null.
  if (!DecodeDeclaration(elements, &layout)) return D3DERR_INVALIDCALL;
  std::vector<D3DVERTEXELEMENT9> copy;
  // Copies the elements up to and including the end marker, whose stream is 0xFF, so the copy is
  // terminated like the original. Two elements and the marker give three entries. The bound stops
  // the loop if no marker turns up.
  for (uint32_t i = 0; i < MAXD3DDECLLENGTH; ++i) {
    copy.push_back(elements[i]);
    if (elements[i].Stream == 0xFF) break;
  }
  *decl = new GlVertexDeclaration(std::move(copy), std::move(layout));
  return D3D_OK;
}

// Setting a target makes the viewport cover it, as the interface does.
HRESULT GlDevice::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) {
  auto* target = static_cast<GlSurface*>(surface);
  // Only target 0 exists, and it cannot be unbound: a null surface is refused, so renderTarget_
  // stays usable for SetViewport and GetRenderTarget.
  if (index != 0 || target == nullptr) return D3DERR_INVALIDCALL;
  if ((target->Storage()->usage & D3DUSAGE_RENDERTARGET) == 0) return D3DERR_INVALIDCALL;
  // Everything gathered so far was meant for the old target, so it is drawn there before the
  // switch.
  FlushBatch();
  HoldInterface<GlSurface>(renderTarget_, target);
  targetsDirty_ = true;
  // The size comes from the surface's own level, not from the whole texture: level 1 of a 512 by
  // 256 texture gives a viewport of 256 by 128. The scissor rectangle is left alone.
  const auto& level = target->Storage()->levels[target->Level()];
  viewport_ = {0, 0, level.width, level.height, 0.0f, 1.0f};
  return D3D_OK;
}

HRESULT GlDevice::GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (index != 0) return D3DERR_NOTFOUND;
  renderTarget_->AddRef();
  *surface = renderTarget_;
  return D3D_OK;
}

HRESULT GlDevice::SetDepthStencilSurface(IDirect3DSurface9* surface) {
  auto* depth = static_cast<GlSurface*>(surface);
  // Null is allowed and means drawing without a depth buffer; any other surface must have been
  // created for depth use.
  if (depth != nullptr && (depth->Storage()->usage & D3DUSAGE_DEPTHSTENCIL) == 0)
    return D3DERR_INVALIDCALL;
  FlushBatch();
  HoldInterface<GlSurface>(depthStencil_, depth);
  targetsDirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // The hook lets a test make the device look as if no depth surface were bound, without unbinding
  // it.
  if (depthStencil_ == nullptr || !DepthStencilPresentForTest()) return D3DERR_NOTFOUND;
  depthStencil_->AddRef();
  *surface = depthStencil_;
  return D3D_OK;
}

HRESULT GlDevice::SetViewport(const D3DVIEWPORT9* viewport) {
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  const auto& level = renderTarget_->Storage()->levels[renderTarget_->Level()];
  // The viewport must be non-empty and lie within the bound level. On a target 640 wide, X 600
  // with width 100 ends at 700 and is refused. Since the check uses the current target, callers
  // set the target first.
  if (viewport->Width == 0 || viewport->Height == 0 ||
      viewport->X + viewport->Width > level.width ||
      viewport->Y + viewport->Height > level.height) {
    return D3DERR_INVALIDCALL;
  }
  FlushBatch();
  // Kept as set, so that a reader gets back what it wrote; drawing holds the depth to 0..1.
  viewport_ = *viewport;
  return D3D_OK;
}

HRESULT GlDevice::GetViewport(D3DVIEWPORT9* viewport) {
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

HRESULT GlDevice::SetScissorRect(const RECT* rect) {
  if (rect == nullptr) return D3DERR_INVALIDCALL;
  // The scissor has no entry in batchStates_, so the pending batch is drawn under the old
  // rectangle before it changes.
  FlushBatch();
  scissor_ = *rect;
  return D3D_OK;
}

HRESULT GlDevice::GetScissorRect(RECT* rect) {
  if (rect == nullptr) return D3DERR_INVALIDCALL;
  *rect = scissor_;
  return D3D_OK;
}

HRESULT GlDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  // The state number is used directly as the index into transforms_, so the range check is what
  // keeps the access inside the vector.
  if (matrix == nullptr || state >= kTransforms) return D3DERR_INVALIDCALL;
  if (!batchIndices_.empty()) batchStates_.Transform(state, transforms_[state], *matrix);
  transforms_[state] = *matrix;
  return D3D_OK;
}

HRESULT GlDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (matrix == nullptr || state >= kTransforms) return D3DERR_INVALIDCALL;
  *matrix = transforms_[state];
  return D3D_OK;
}

HRESULT GlDevice::SetMaterial(const D3DMATERIAL9* material) {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  // Unlike transforms, material, light and clip plane changes are not tracked by batchStates_;
  // each of them draws the pending batch first.
  FlushBatch();
  material_ = *material;
  return D3D_OK;
}

HRESULT GlDevice::GetMaterial(D3DMATERIAL9* material) {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  *material = material_;
  return D3D_OK;
}

HRESULT GlDevice::SetLight(uint32_t index, const D3DLIGHT9* light) {
  if (light == nullptr) return D3DERR_INVALIDCALL;
  // The D3D9 light types run from point through spot to directional, so the two comparisons reject
  // every other value. Setting a light does not enable it; that is kept separately in
  // lightEnabled_.
  if (light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
  FlushBatch();
  lights_[index] = *light;
  return D3D_OK;
}

// A light never set reads back as the default light, disabled.
HRESULT GlDevice::GetLight(uint32_t index, D3DLIGHT9* light) {
  if (light == nullptr) return D3DERR_INVALIDCALL;
  // Looked up with find, not with the index operator, so that reading an unknown light does not
  // add an entry.
  auto found = lights_.find(index);
  *light = found != lights_.end() ? found->second : DefaultLight();
  return D3D_OK;
}

// Enabling a light that was never set enables the default white directional light.
HRESULT GlDevice::LightEnable(uint32_t index, BOOL enable) {
  FlushBatch();
  // Stores the default even when the call disables the light, so the index has an entry in both
  // maps from then on. A later SetLight replaces the values and keeps the enabled flag.
  if (lights_.find(index) == lights_.end()) lights_[index] = DefaultLight();
  lightEnabled_[index] = enable != FALSE;
  return D3D_OK;
}

HRESULT GlDevice::GetLightEnable(uint32_t index, BOOL* enable) {
  if (enable == nullptr) return D3DERR_INVALIDCALL;
  // An index that LightEnable has not seen reads as FALSE, not as an error.
  auto on = lightEnabled_.find(index);
  *enable = on != lightEnabled_.end() && on->second ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT GlDevice::SetClipPlane(uint32_t index, const float* plane) {
  if (plane == nullptr || index >= 6) return D3DERR_INVALIDCALL;
  FlushBatch();
  // Copies one whole row of clipPlanes_, so the caller's array must hold a full plane equation.
  std::memcpy(clipPlanes_[index], plane, sizeof(clipPlanes_[index]));
  return D3D_OK;
}

HRESULT GlDevice::GetClipPlane(uint32_t index, float* plane) {
  if (plane == nullptr || index >= 6) return D3DERR_INVALIDCALL;
  std::memcpy(plane, clipPlanes_[index], sizeof(clipPlanes_[index]));
  return D3D_OK;
}

HRESULT GlDevice::SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) {
  // Stage numbers 256 to 260 are accepted and dropped, so a caller that clears them sees no error.
  // Other numbers past the supported stages fail.
  if (stage >= kTextureStages) return stage >= 256 && stage <= 260 ? D3D_OK : D3DERR_INVALIDCALL;
  if (batchIndices_.empty()) {
    HoldInterface<IDirect3DBaseTexture9>(textures_[stage], texture);
  } else {
    // With a batch pending the binding goes through batchStates_, which receives the current slot
    // together with the new texture, instead of being replaced here directly.
    batchStates_.Texture(stage, textures_[stage], texture);
  }
  return D3D_OK;
}

HRESULT GlDevice::GetTexture(uint32_t stage, IDirect3DBaseTexture9** texture) {
  if (texture == nullptr || stage >= kTextureStages) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  // An empty stage returns D3D_OK with a null texture, so there may be nothing to add a reference
  // to.
  if (*texture != nullptr) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT GlDevice::SetFVF(uint32_t fvf) {
  // Decoded once here; a pending batch keeps the layout it was gathered with.
  if (fvf == fvf_ && declaration_ == nullptr) return D3D_OK;
  // Decoded into a local, so a code that cannot be decoded leaves the current layout and
  // declaration as they were. Code 0 skips decoding and leaves an empty layout.
  VertexLayout layout;
  if (fvf != 0 && !DecodeFvf(fvf, &layout)) return D3DERR_INVALIDCALL;
  fvf_ = fvf;
  fvfLayout_ = std::move(layout);
  // The vertex code and the declaration exclude each other, and the last one set wins. This is
  // also why the early return above tests declaration_: after a declaration fvf_ is 0, yet
  // SetFVF(0) still has to drop the declaration.
  HoldInterface<GlVertexDeclaration>(declaration_, nullptr);
  return D3D_OK;
}

HRESULT GlDevice::GetFVF(uint32_t* fvf) {
  if (fvf == nullptr) return D3DERR_INVALIDCALL;
  *fvf = fvf_;
  return D3D_OK;
}

HRESULT GlDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) {
  // Passing null while no declaration is bound returns here, so it does not wipe out a vertex code
  // set by SetFVF. A real change clears the code below.
  if (decl == declaration_) return D3D_OK;
  HoldInterface<GlVertexDeclaration>(declaration_, static_cast<GlVertexDeclaration*>(decl));
  fvf_ = 0;
  return D3D_OK;
}

HRESULT GlDevice::GetVertexDeclaration(IDirect3DVertexDeclaration9** decl) {
  if (decl == nullptr) return D3DERR_INVALIDCALL;
  *decl = declaration_;
  if (declaration_ != nullptr) declaration_->AddRef();
  return D3D_OK;
}

HRESULT GlDevice::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                                  uint32_t stride) {
  // Vertices come from stream 0 alone. A null buffer is accepted and unbinds it.
  if (stream != 0) return D3DERR_INVALIDCALL;
  FlushBatch();
  HoldInterface<GlVertexBuffer>(stream_, static_cast<GlVertexBuffer*>(buffer));
  streamOffset_ = offset;
  streamStride_ = stride;
  return D3D_OK;
}

HRESULT GlDevice::GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** buffer,
                                  uint32_t* offset, uint32_t* stride) {
  if (stream != 0 || buffer == nullptr || offset == nullptr || stride == nullptr)
    return D3DERR_INVALIDCALL;
  *buffer = stream_;
  if (stream_ != nullptr) stream_->AddRef();
  *offset = streamOffset_;
  *stride = streamStride_;
  return D3D_OK;
}

HRESULT GlDevice::SetIndices(IDirect3DIndexBuffer9* buffer) {
  // Drawn before the index buffer changes, as SetStreamSource does for the vertex buffer.
  FlushBatch();
  HoldInterface<GlIndexBuffer>(indices_, static_cast<GlIndexBuffer*>(buffer));
  return D3D_OK;
}

HRESULT GlDevice::GetIndices(IDirect3DIndexBuffer9** buffer) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = indices_;
  if (indices_ != nullptr) indices_->AddRef();
  return D3D_OK;
}

// Puts a GL program from outside in use, or ends its use with 0. Setting the same program again
// costs nothing. The lookups below need the context current and a linked program.
void GlDevice::SetExternalProgram(uint32_t program) {
  if (program == externalProgram_) return;
  FlushBatch();
  externalProgram_ = program;
  // Cleared so that no uniform location of the previous program is carried over to the next one or
  // to the time after it.
  external_ = {};
  if (program == 0) return;
  // A program need not declare all five uniforms. GL answers -1 for a missing one, and setting a
  // uniform at location -1 is silently ignored.
  external_.clipPlane = glGetUniformLocation(program, "u_clipPlane");
  external_.projection = glGetUniformLocation(program, "u_projection");
  external_.fogColor = glGetUniformLocation(program, "u_fogColor");
  external_.alphaTest = glGetUniformLocation(program, "u_alphaTest");
  external_.fixedStages = glGetUniformLocation(program, "u_fixedStages");
}
