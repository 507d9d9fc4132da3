// `D3DPlane`: surfaces and their restore, vertex buffers and the transform, textures (shared, render
// target or loaded), drawing and the update callback; the plane list and the device-reset hooks.
#include "media/planes/d3d_plane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "core/log.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/device/resource_generation.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/paths.h"
#include "services/scenario.h"

// Holds the 2D quads drawn with Direct3D 9, each with an optional offscreen surface, a texture and
// a vertex buffer. Constructors and destructors keep one shared list under the graphics lock, and
// the device-reset hooks walk that list. Creating or loading a texture builds a quad, `CreateVB`
// keeps its untransformed vertices, and `Transform` writes the placed ones into the buffer. Later
// changes only raise flags, which the next `Draw` settles before drawing. Around a reset,
// default-pool surfaces are released first and afterwards rebuilt from their system-memory copies.
D3DPlane* CursorPlane = nullptr;

namespace {

template <class T>
void ReleaseInterface(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// The surface fallback chain: what to try when the device cannot hold `format`.
bool FallbackSurfaceFormat(D3DFORMAT* format) {
  // The chain ends for any start. A8R8G8B8 goes to A4R4G4B4, which falls under the default case
  // and goes to X8R8G8B8, then R5G6B5, where false stops the search.
  switch (*format) {
    case D3DFMT_A8R8G8B8: *format = D3DFMT_A4R4G4B4; return true;
    case D3DFMT_X8R8G8B8: *format = D3DFMT_R5G6B5; return true;
    case D3DFMT_R5G6B5: return false;
    default: *format = D3DFMT_X8R8G8B8; return true;
  }
}

// A windowed device may be set up with an unknown back buffer format, but the device format check
// needs a real one, so X8R8G8B8 stands in.
D3DFORMAT AdapterFormat() {
  const D3DFORMAT format = TheD3DApplication->presentParameters.BackBufferFormat;
  return format != D3DFMT_UNKNOWN ? format : D3DFMT_X8R8G8B8;
}

// On success `format` holds the first format the device accepts. On failure it is left at the end
// of the chain and the last error is returned. The caller must have checked that the Direct3D
// object exists.
HRESULT UsableSurfaceFormat(D3DFORMAT* format) {
  for (;;) {
    const HRESULT hr = TheD3DApplication->direct3d->CheckDeviceFormat(
        TheD3DApplication->adapter, D3DDEVTYPE_HAL, AdapterFormat(), 0, D3DRTYPE_SURFACE, *format);
    if (SUCCEEDED(hr) || !FallbackSurfaceFormat(format)) return hr;
  }
}

}  // namespace

// The device-reset and teardown parts that belong to the planes.
void D3D_ReleaseDefaultPlaneSurfaces() {
  // A device reset fails while default-pool resources are alive. The system-memory copy and the
  // has-surface flag stay, and the restore pass needs both.
  for (D3DPlane* plane : PlaneList()) {
    if (plane->surfacePool == D3DPOOL_DEFAULT && plane->surface != nullptr)
      ReleaseInterface(plane->surface);
  }
}

HRESULT D3D_RestorePlaneSurfaces() {
  for (D3DPlane* plane : PlaneList()) {
    // The flag is tested and not the surface pointer, because the release pass has nulled the
    // pointer of exactly those planes that need restoring.
    if ((plane->flags & kPlaneHasSurface) == 0) continue;
    const HRESULT hr = plane->RestoreSurface();
    // The first failure ends the pass, so planes later in the list stay as they were until it is
    // run again.
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

void D3D_ReleaseAllPlanes() {
  // The loop drops one reference at a time from the front plane, so a plane with three references
  // takes three turns. It ends because the destructor takes the plane off the list. References
  // held elsewhere do not keep a plane alive. The destructor takes the same lock again on this
  // thread, so the lock has to be re-entrant.
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  while (!PlaneList().empty()) PlaneList().front()->Release();
  AdvanceResourceGeneration();
}

std::vector<D3DPlane*>& PlaneList() {
  // Built on first use, so a plane constructed during static initialisation of another source file
  // already finds the list.
  static std::vector<D3DPlane*> list;
  return list;
}

D3DPlane::D3DPlane() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  PlaneList().push_back(this);
}

D3DPlane::~D3DPlane() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  ReleaseSurfaces();
  DropTexture();
  ReleaseVB();
  name.clear();
  auto& list = PlaneList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The cursor pointer holds no reference of its own, so it is cleared here and cannot outlive its
  // plane.
  if (CursorPlane == this) CursorPlane = nullptr;
}

int32_t D3DPlane::Release() {
  // The count is copied to a local because no member may be read after the delete. Planes must
  // therefore come from `new`.
  const int32_t left = --count;
  if (left == 0) delete this;
  return left;
}

// Null is handled apart because a string cannot be assigned from it. A cleared name lets the next
// load name the plane after its file.
HRESULT D3DPlane::SetName(const char* text) {
  if (text == nullptr) {
    name.clear();
    return S_OK;
  }
  name = text;
  return S_OK;
}

void D3DPlane::ReleaseSurfaces() {
  ReleaseInterface(surface);
  ReleaseInterface(surfaceCopy);
  // With the flag down, the restore pass skips this plane instead of failing on the missing copy.
  flags &= ~kPlaneHasSurface;
}

void D3DPlane::DropTexture() {
  if (texture != nullptr) texture->Release();
  texture = nullptr;
  flags &= ~kPlaneSharedTexture;
}

HRESULT D3DPlane::CreateSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool) {
  ReleaseSurfaces();
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return LogD3DFailure("D3DPlane::CreateSurface", E_FAIL);
  HRESULT hr = device->CreateOffscreenPlainSurface(width, height, format, pool, &surface, nullptr);
  if (FAILED(hr)) return LogD3DFailure("D3DPlane::CreateSurface", hr);
  // Default-pool contents are lost in a device reset, so a system-memory twin of the same size and
  // format is kept to refill the surface. If the twin cannot be made, the surface is given up too,
  // so a default-pool surface created here has its twin.
  if (pool == D3DPOOL_DEFAULT) {
    hr = device->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM, &surfaceCopy,
                                             nullptr);
    if (FAILED(hr)) {
      ReleaseSurfaces();
      return LogD3DFailure("D3DPlane::CreateSurface", hr);
    }
  }
  flags |= kPlaneHasSurface;
  size[0] = width;
  size[1] = height;
  surfacePool = pool;
  return D3D_OK;
}

// Surfaces outside the default pool survive a reset and need nothing. Otherwise the twin supplies
// size, format and pixels. A surface that still exists is only refilled.
HRESULT D3DPlane::RestoreSurface() {
  if (surfacePool != D3DPOOL_DEFAULT) return S_OK;
  if (surfaceCopy == nullptr) return LogD3DFailure("D3DPlane::RestoreSurface", E_FAIL);
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return LogD3DFailure("D3DPlane::RestoreSurface", E_FAIL);
  HRESULT hr = D3D_OK;
  if (surface == nullptr) {
    D3DSURFACE_DESC desc{};
    surfaceCopy->GetDesc(&desc);
    hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, surfacePool,
                                             &surface, nullptr);
    if (FAILED(hr)) return LogD3DFailure("D3DPlane::RestoreSurface", hr);
  }
  const POINT origin{0, 0};
  hr = device->UpdateSurface(surfaceCopy, nullptr, surface, &origin);
  if (FAILED(hr)) return LogD3DFailure("D3DPlane::RestoreSurface", hr);
  return D3D_OK;
}

// A plane that already has a surface keeps its size and format: the file is decoded into it and
// the `format` and `pool` arguments have no effect. Only a plane without one is sized from the
// image.
HRESULT D3DPlane::LoadSurface(const char* path, D3DPOOL pool, D3DFORMAT format) {
  uint32_t bytes = 0;
  FileBlock file = path != nullptr ? ReadWholeFile(0, path, &bytes) : nullptr;
  HRESULT hr = file != nullptr ? D3D_OK : E_FAIL;
  // Offscreen plain surfaces cannot be created in the managed pool. The default pool with its twin
  // gives the same survival across resets.
  if (pool == D3DPOOL_MANAGED) pool = D3DPOOL_DEFAULT;
  if (SUCCEEDED(hr) && (D3DDevice() == nullptr || TheD3DApplication->direct3d == nullptr))
    hr = E_FAIL;
  if (SUCCEEDED(hr) && surface == nullptr) {
    D3DXIMAGE_INFO info{};
    hr = D3DXGetImageInfoFromFileInMemory(file.get(), bytes, &info);
    // An unknown format means the file's own, which may then be lowered along the fallback chain
    // to one the device can hold.
    if (format == D3DFMT_UNKNOWN) format = info.Format;
    if (SUCCEEDED(hr)) hr = UsableSurfaceFormat(&format);
    if (SUCCEEDED(hr)) hr = CreateSurface(info.Width, info.Height, format, pool);
  }
  if (SUCCEEDED(hr)) {
    // The image layer keeps no palettes: the plane's palette is not filled.
    IDirect3DSurface9* target = surfaceCopy != nullptr ? surfaceCopy : surface;
    // The picture is decoded into the twin when there is one and then copied up to the device
    // surface, so the twin already holds what `RestoreSurface` will need.
    hr = D3DXLoadSurfaceFromFileInMemory(target, nullptr, nullptr, file.get(), bytes, nullptr,
                                         D3DX_FILTER_NONE, 0, nullptr);
    if (SUCCEEDED(hr) && surfaceCopy != nullptr)
      hr = D3DDevice()->UpdateSurface(surfaceCopy, nullptr, surface, nullptr);
  }
  if (SUCCEEDED(hr) && name.empty()) name = platform::LastComponent(path);
  if (FAILED(hr)) {
    // A failed load also drops a surface that existed before the call.
    ReleaseSurfaces();
    return LogD3DFailure("D3DPlane::LoadSurface", hr, path);
  }
  return D3D_OK;
}

void D3DPlane::ReleaseVB() {
  ReleaseInterface(vertexBuffer);
  vertexCopy.clear();
  vertexCopy.shrink_to_fit();
  flags &= ~kPlaneHasVertexBuffer;
}

// `vertices` must hold `newCount` entries, or be null for default ones. They are kept
// untransformed in `vertexCopy`, so each later transform starts from the originals and rounding
// does not build up.
HRESULT D3DPlane::CreateVB(uint32_t newFvf, const PlaneVertex* vertices, uint32_t newCount,
                           D3DPOOL pool) {
  ReleaseVB();
  if (newFvf != kPlaneFvf) {
    LogPrintf("%s: invalid fvf format.", "D3DPlane::CreateVB");
    return LogD3DFailure("D3DPlane::CreateVB", E_INVALIDARG);
  }
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return LogD3DFailure("D3DPlane::CreateVB", E_FAIL);
  vertexCopy.assign(newCount, PlaneVertex{});
  if (vertices != nullptr) std::copy(vertices, vertices + newCount, vertexCopy.begin());
  stride = sizeof(PlaneVertex);
  const HRESULT hr =
      device->CreateVertexBuffer(newCount * stride, 0, kPlaneFvf, pool, &vertexBuffer, nullptr);
  if (FAILED(hr)) {
    vertexCopy.clear();
    return LogD3DFailure("D3DPlane::CreateVB", hr);
  }
  flags |= kPlaneHasVertexBuffer;
  primitiveType = D3DPT_TRIANGLESTRIP;
  fvf = kPlaneFvf;
  vertexCount = newCount;
  // The new buffer has no contents yet, so a full pass fills in every field. If that pass fails,
  // its error is returned and the buffer stays.
  return Transform(true);
}

HRESULT D3DPlane::Transform(bool full) {
  // Row vectors, each step applied after the ones before it.
  D3DXMATRIX m, step;
  // With centre (10, 10), scale (2, 1), angle 0 and position (100, 50), the corner (0, 0) moves to
  // (-10, -10), is scaled to (-20, -10) and lands at (79.5, 39.5).
  D3DXMatrixTranslation(&m, -centre[0], -centre[1], 0);
  // A negative scale mirrors by a half turn about the other axis: around Y, (3, 4) becomes (-3,
  // 4). The sign is then used up, so the scaling step takes absolute values.
  if (scale[0] < 0) D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationY(&step, 3.1415927f));
  if (scale[1] < 0) D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationX(&step, 3.1415927f));
  D3DXMatrixMultiply(&m, &m, D3DXMatrixScaling(&step, std::fabs(scale[0]), std::fabs(scale[1]), 1));
  D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&step, angle));
  D3DXMatrixMultiply(
      &m, &m, D3DXMatrixTranslation(&step, position[0] - 0.5f, position[1] - 0.5f, position[2]));

  // The bounds start inside out, so the first vertex sets all four. They stay that way when the
  // buffer is missing or cannot be locked.
  bounds[0] = bounds[1] = 3.4028235e38f;
  bounds[2] = bounds[3] = -3.4028235e38f;
  if (vertexBuffer == nullptr) return LogD3DFailure("D3DPlane::Transform", E_FAIL);
  void* data = nullptr;
  HRESULT hr = vertexBuffer->Lock(0, 0, &data, 0);
  if (FAILED(hr)) return LogD3DFailure("D3DPlane::Transform", hr);
  auto* out = static_cast<PlaneVertex*>(data);
  const size_t n = std::min<size_t>(vertexCount, vertexCopy.size());
  for (size_t i = 0; i < n; ++i) {
    const PlaneVertex& c = vertexCopy[i];
    PlaneVertex& b = out[i];
    if (full) {
      b.colour = c.colour;
      b.rhw = c.rhw;
      b.u = c.u;
      b.v = c.v;
    }
    // A partial pass rewrites only what is flagged, yet the bounds read positions back from the
    // buffer. The lock must therefore keep the old contents and not discard them.
    if (full || (flags & kPlanePositionChanged) != 0) {
      const D3DXVECTOR2 in(c.x, c.y);
      D3DXVECTOR4 moved;
      D3DXVec2Transform(&moved, &in, &m);
      b.x = moved.x;
      b.y = moved.y;
      b.z = moved.z;
    }
    if ((flags & kPlaneColourChanged) != 0) b.colour = colour;
    // This runs after the colour step and takes red, green and blue from the original vertex. With
    // an original of 0xFFFFFFFF and a colour of 0x80FF0000, the colour flag alone gives
    // 0x80FF0000, while the alpha flag, alone or with it, gives 0x80FFFFFF.
    if ((flags & kPlaneAlphaChanged) != 0)
      b.colour = (c.colour & 0x00FFFFFFu) | (colour & 0xFF000000u);
    bounds[0] = std::min(bounds[0], b.x);
    bounds[1] = std::min(bounds[1], b.y);
    bounds[2] = std::max(bounds[2], b.x);
    bounds[3] = std::max(bounds[3], b.y);
  }
  hr = vertexBuffer->Unlock();
  // A failed lock returns before this point, so the flags stay up and the next draw tries again.
  flags &= ~(kPlanePositionChanged | kPlaneColourChanged | kPlaneAlphaChanged);
  if (FAILED(hr)) return LogD3DFailure("D3DPlane::Transform", hr);
  return D3D_OK;
}

void D3DPlane::SetTexture(D3DTexture* newTexture) {
  ReleaseSurfaces();
  if (newTexture == nullptr) {
    DropTexture();
    return;
  }
  // The new reference is taken before the old one is dropped; otherwise setting the texture the
  // plane already holds could destroy it.
  newTexture->AddRef();
  DropTexture();
  texture = newTexture;
  flags |= kPlaneSharedTexture;
}

// Four vertices in strip order (top-left, top-right, bottom-left, bottom-right), white, texels from
// (0, 0) to (u, v).
HRESULT D3DPlane::MakeQuad(float left, float top, float right, float bottom, float u, float v,
                           D3DPOOL pool) {
  const PlaneVertex quad[4] = {{left, top, 0, 1, 0xFFFFFFFF, 0, 0},
                               {right, top, 0, 1, 0xFFFFFFFF, u, 0},
                               {left, bottom, 0, 1, 0xFFFFFFFF, 0, v},
                               {right, bottom, 0, 1, 0xFFFFFFFF, u, v}};
  return CreateVB(kPlaneFvf, quad, 4, pool);
}

HRESULT D3DPlane::CreateTexture(uint32_t width, uint32_t height) {
  DropTexture();
  ReleaseVB();
  if (D3DDevice() == nullptr) return LogD3DFailure("D3DPlane::CreateTexture", E_FAIL);
  // Direct3D 9 allows render-target textures only in the default pool.
  HRESULT hr = D3D_CreateTexture(&texture, width, height, D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN,
                                 D3DPOOL_DEFAULT);
  if (FAILED(hr)) {
    texture = nullptr;
    return LogD3DFailure("D3DPlane::CreateTexture", hr);
  }
  flags |= kPlaneRenderTarget;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The texture may be larger than asked for, so the texel range covers the requested part only:
  // 640 by 480 inside 1024 by 512 gives u = 0.625 and v = 0.9375.
  hr = MakeQuad(0, 0, w, h, w / static_cast<float>(texture->width),
                h / static_cast<float>(texture->height), D3DPOOL_SYSTEMMEM);
  if (FAILED(hr)) return LogD3DFailure("D3DPlane::CreateTexture", hr);
  return D3D_OK;
}

HRESULT D3DPlane::LoadTexture(const char* path, uint32_t options, D3DFORMAT format, D3DPOOL pool) {
  DropTexture();
  ReleaseVB();
  HRESULT hr = path != nullptr
                   ? D3D_LoadTexture(path, &texture, options, 0, format, D3DX_FILTER_NONE, pool, 0)
                   : E_FAIL;
  if (FAILED(hr)) {
    texture = nullptr;
    return LogD3DFailure("D3DPlane::LoadTexture", hr, path);
  }
  if (name.empty()) name = platform::LastComponent(path);
  const float w = static_cast<float>(texture->imageWidth),
              h = static_cast<float>(texture->imageHeight);
  // The image size, not the texture size, sets the quad. A 100 by 60 image in a 128 by 64 texture
  // spans -0.5 to 99.5 across, with u = 0.78125, so the padding is not drawn.
  hr = MakeQuad(-0.5f, -0.5f, w - 0.5f, h - 0.5f, w / static_cast<float>(texture->width),
                h / static_cast<float>(texture->height), D3DPOOL_SYSTEMMEM);
  if (FAILED(hr)) {
    DropTexture();
    return LogD3DFailure("D3DPlane::LoadTexture", hr, path);
  }
  size[0] = texture->imageWidth;
  size[1] = texture->imageHeight;
  surfacePool = pool;
  return D3D_OK;
}

HRESULT D3DPlane::Draw(bool applyBlend) {
  // A strip needs three vertices: fewer would ask the device for a negative primitive count.
  if (vertexBuffer == nullptr || vertexCount < 3) return S_OK;
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return LogD3DFailure("D3DPlane::Draw", E_FAIL);
  // The result is not read: if the transform fails, the strip is drawn with the vertices already
  // in the buffer.
  if ((flags & (kPlanePositionChanged | kPlaneColourChanged | kPlaneAlphaChanged)) != 0)
    Transform(false);
  // A zero filter leaves the device's current sampler filters in force. Filters and blend factors
  // set here are not put back, so they carry over to later draws.
  if (filter != 0) {
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  }
  if (applyBlend) {
    device->SetRenderState(D3DRS_SRCBLEND, sourceBlend);
    device->SetRenderState(D3DRS_DESTBLEND, destinationBlend);
  }
  HRESULT hr = device->SetStreamSource(0, vertexBuffer, 0, stride);
  if (SUCCEEDED(hr)) hr = device->SetFVF(fvf);
  if (SUCCEEDED(hr)) hr = D3D_SetTexture(texture, 0);
  // In a strip each vertex after the second adds a triangle, so four vertices make two.
  if (SUCCEEDED(hr)) hr = device->DrawPrimitive(primitiveType, 0, vertexCount - 2);
  if (FAILED(hr)) return LogD3DFailure("D3DPlane::Draw", hr);
  return D3D_OK;
}

HRESULT D3DPlane::Update(double step) {
  if (updateCallback == nullptr) return S_OK;
  // A callback that returns false is reported as a failure; a plane without one succeeds.
  if (!updateCallback(this, step, userValue)) return LogD3DFailure("D3DPlane::Update", E_FAIL);
  return S_OK;
}

HRESULT D3D_LoadPlane(const char* path, D3DPlane** out, bool asTexture, D3DFORMAT format,
                      D3DPOOL pool) {
  *out = new (std::nothrow) D3DPlane();
  if (*out == nullptr) return E_OUTOFMEMORY;
  // If loading fails, the plane is still in `out` and on the list, so the caller has to release
  // it.
  if (asTexture) return (*out)->LoadTexture(path, 0, format, pool);
  return (*out)->LoadSurface(path, pool, format);
}

HRESULT D3D_CreatePlaneFromRect(const RECT* rect, D3DPlane** out) {
  *out = nullptr;
  D3DTexture* message = ScenarioServices().MessageWindowTexture();
  if (message == nullptr || message->texture == nullptr)
    return LogD3DFailure("D3D_CreatePlaneFromRect", E_FAIL);
  D3DSURFACE_DESC desc{};
  message->texture->GetLevelDesc(0, &desc);
  const RECT whole{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  const RECT& area = rect != nullptr ? *rect : whole;
  *out = new (std::nothrow) D3DPlane();
  if (*out == nullptr) return E_OUTOFMEMORY;
  const float w = static_cast<float>(area.right - area.left),
              h = static_cast<float>(area.bottom - area.top);
  const float tw = static_cast<float>(desc.Width), th = static_cast<float>(desc.Height);
  // Texel coordinates are fractions of the real texture size: a rectangle from 64 to 128 in a
  // texture 256 wide gives u from 0.25 to 0.5 on a quad 64 wide.
  const float u0 = area.left / tw, u1 = area.right / tw, v0 = area.top / th, v1 = area.bottom / th;
  const PlaneVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, u0, v0},
                               {w - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, u1, v0},
                               {-0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, u0, v1},
                               {w - 0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, u1, v1}};
  const HRESULT hr = (*out)->CreateVB(kPlaneFvf, quad, 4, D3DPOOL_MANAGED);
  // As with loading, the plane stays in `out` on this failure, for the caller to release.
  if (FAILED(hr)) return hr;
  (*out)->SetTexture(message);
  return D3D_OK;
}

HRESULT D3D_CreateCursorPlane(uint32_t width, uint32_t height, D3DFORMAT format) {
  CursorPlane = new (std::nothrow) D3DPlane();
  if (CursorPlane == nullptr) return E_OUTOFMEMORY;
  // After a reset the cursor surface is refilled from its twin, so pixels written only to the
  // device surface are lost. If creation fails, `CursorPlane` still points to a plane, one without
  // a surface.
  return CursorPlane->CreateSurface(width, height, format, D3DPOOL_DEFAULT);
}
