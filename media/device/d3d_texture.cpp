// `D3DTexture`: the record and its list, the three ways of making one, sharing by path, backup and
// restore around a device reset, loading into a rectangle and the screen-quad drawing.
#include "media/device/d3d_texture.h"

#include <algorithm>
#include <mutex>

#include "core/log.h"
#include "core/log_once.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/image_cache.h"
#include "media/device/pictures_ahead.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

// Makes, shares and draws textures, and carries their pixels across a device reset. Each record
// joins a list at construction; a load by path searches that list first and raises the count of a
// match, and otherwise fills a new record with bytes from the image cache, decoded by the memory
// overload of Create. Around a reset, Backup copies level 0 to system memory and Restore refills
// the texture, making it again if it is gone. The drawing calls all come down to one quad in
// screen pixels. Creation and drawing need a device, and the list is changed here under the
// graphics lock.
thread_local uint32_t TextureReduction = 1;
// The z given to all four corners in DrawQuad; a changed value applies to later quads until it is
// set again.
float QuadDepth = 0.0f;

std::vector<D3DTexture*>& TextureList() {
  static std::vector<D3DTexture*> list;
  return list;
}

namespace {

// The back-buffer format of the present parameters; a windowed device may leave it unknown, and
// then the back buffer itself tells.
D3DFORMAT BackBufferFormat() {
  // Both callers check the device first, so the application record exists by now.
  D3DFORMAT format = TheD3DApplication->presentParameters.BackBufferFormat;
  if (format != D3DFMT_UNKNOWN) return format;
  IDirect3DSurface9* back = nullptr;
  // GetBackBuffer adds a reference, which is given back below; if the call fails, X8R8G8B8 is
  // assumed.
  if (FAILED(D3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
    return D3DFMT_X8R8G8B8;
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  back->Release();
  return desc.Format;
}

// The next format to try when the device cannot hold `format` in a texture; false when none is left.
bool FallbackFormat(D3DFORMAT* format) {
  // A request for A8R8G8B8 goes to A4R4G4B4, then through the default case to X8R8G8B8, then to
  // R5G6B5, where the chain ends. Alpha is lost at X8R8G8B8. No case leads back, so a loop over
  // this function terminates.
  switch (*format) {
    case D3DFMT_A8R8G8B8: *format = D3DFMT_A4R4G4B4; return true;
    case D3DFMT_X8R8G8B8: *format = D3DFMT_R5G6B5; return true;
    case D3DFMT_R5G6B5: return false;
    default: *format = D3DFMT_X8R8G8B8; return true;
  }
}

// Level 0 of one texture into level 0 of another, unfiltered.
HRESULT CopyLevel0(IDirect3DTexture9* from, IDirect3DTexture9* to) {
  IDirect3DSurface9* source = nullptr;
  IDirect3DSurface9* destination = nullptr;
  HRESULT hr = from->GetSurfaceLevel(0, &source);
  if (SUCCEEDED(hr)) hr = to->GetSurfaceLevel(0, &destination);
  if (SUCCEEDED(hr)) {
    // Null rectangles mean the whole surface on both sides. Without a filter nothing is scaled, so
    // the two levels need the same size for a full copy.
    hr = D3DXLoadSurfaceFromSurface(destination, nullptr, nullptr, source, nullptr, nullptr,
                                    D3DX_FILTER_NONE, 0);
  }
  // Either pointer is still null if a GetSurfaceLevel call failed before filling it.
  if (source != nullptr) source->Release();
  if (destination != nullptr) destination->Release();
  return hr;
}

// Takes the pointer by reference so that the member itself becomes null and a second call does
// nothing.
void ReleaseTexture(IDirect3DTexture9*& texture) {
  if (texture != nullptr) texture->Release();
  texture = nullptr;
}

// The first match in list order wins. D3DFMT_UNKNOWN and D3DX_FILTER_NONE match any record, and
// usage, pool and colour key count only when exact is set.
D3DTexture* FindIn(const char* path, uint32_t options, D3DFORMAT format, uint32_t filter,
                   bool exact, uint32_t usage, D3DPOOL pool, D3DCOLOR colorKey) {
  if (path == nullptr) return nullptr;
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  for (D3DTexture* record : TextureList()) {
    // Bit 0 is set by the Create overload that takes a size instead of an image, and nothing here
    // clears it.
    if ((options & kFindSkipBlank) != 0 && (record->flags & 1) != 0) continue;
    // Records without a path, such as those made blank or from memory, cannot be found.
    if (record->path.empty() || lstrcmpiA(record->path.c_str(), path) != 0) continue;
    if (format != D3DFMT_UNKNOWN && record->format != format) continue;
    if (filter != D3DX_FILTER_NONE && record->filter != filter) continue;
    if (exact && (record->usage != usage || record->pool != pool || record->colorKey != colorKey))
      continue;
    return record;
  }
  return nullptr;
}

}  // namespace

D3DTexture::D3DTexture() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  TextureList().push_back(this);
  listed_ = true;
}

D3DTexture::~D3DTexture() { Destroy(); }

// Leaves the count alone, so other holders still have the record, now empty. The listed_ flag lets
// the destructor call this a second time without searching the list again.
void D3DTexture::Destroy() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  ReleaseTexture(texture);
  ReleaseTexture(backup);
  path.clear();
  name.clear();
  if (!listed_) return;
  auto& list = TextureList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

int32_t D3DTexture::Release() {
  // Held in a local because count is gone once the record has deleted itself.
  const int32_t left = --count;
  if (left == 0) delete this;
  return left;
}

// Makes a texture of one level. The width and height fields get the size really made, which may be
// rounded up, while the image and source sizes keep the request: if 640 is rounded to 1024, width
// is 1024 and imageWidth 640.
HRESULT D3DTexture::Create(uint32_t newWidth, uint32_t newHeight, uint32_t newUsage,
                           D3DFORMAT newFormat, D3DPOOL newPool) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return E_FAIL;
  ReleaseTexture(texture);
  flags |= 1;
  if (newFormat == D3DFMT_UNKNOWN) newFormat = BackBufferFormat();
  HRESULT hr =
      D3DXCreateTexture(device, newWidth, newHeight, 1, newUsage, newFormat, newPool, &texture);
  if (FAILED(hr)) return LogD3DFailure("D3DTexture::Create", hr);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  width = desc.Width;
  height = desc.Height;
  imageWidth = sourceWidth = newWidth;
  imageHeight = sourceHeight = newHeight;
  usage = newUsage;
  format = newFormat;
  pool = newPool;
  return D3D_OK;
}

HRESULT D3DTexture::Create(const void* data, uint32_t size, uint32_t newUsage, D3DFORMAT newFormat,
                           D3DPOOL newPool, uint32_t newFilter, D3DCOLOR newColorKey) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return E_FAIL;
  D3DXIMAGE_INFO info{};
  // The header check and the format search both come before the old texture is released, so a
  // failure in either leaves it in place.
  HRESULT hr = D3DXGetImageInfoFromFileInMemory(data, size, &info);
  if (FAILED(hr)) return LogD3DFailure("D3DTexture::Create(memory)", hr);
  if (newFormat == D3DFMT_UNKNOWN) newFormat = info.Format;

  const D3DFORMAT adapterFormat = BackBufferFormat();
  // Each refused format moves one step down the fallback chain; the loop leaves with a format the
  // adapter accepts for textures, or fails when the chain ends.
  for (;;) {
    hr = TheD3DApplication->direct3d->CheckDeviceFormat(
        TheD3DApplication->adapter, D3DDEVTYPE_HAL, adapterFormat, 0, D3DRTYPE_TEXTURE, newFormat);
    if (SUCCEEDED(hr)) break;
    if (!FallbackFormat(&newFormat)) return LogD3DFailure("D3DTexture::Create(memory)", hr);
  }

  // A divisor of 0 would divide by zero: it counts as 1, the resting value.
  const uint32_t reduction = std::max<uint32_t>(TextureReduction, 1);
  // Shrinking needs resampling: without a filter D3DX would crop the picture instead. The filter
  // forced here is also the one the record stores.
  if (reduction > 1) newFilter = D3DX_FILTER_LINEAR;
  ReleaseTexture(texture);
  // A picture 640 wide with a reduction of 2 asks for 320. D3DX_DEFAULT as the level count gives a
  // full mip chain, unlike the single level of a blank texture.
  hr = D3DXCreateTextureFromFileInMemoryEx(
      device, data, size, info.Width / reduction, info.Height / reduction, D3DX_DEFAULT, newUsage,
      newFormat, newPool, newFilter, D3DX_DEFAULT, newColorKey, nullptr, nullptr, &texture);
  if (FAILED(hr)) return LogD3DFailure("D3DTexture::Create(memory)", hr);

  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  width = desc.Width;
  height = desc.Height;
  // The part of the texture the picture fills. Unfiltered, a picture 640 wide in a texture rounded
  // up to 1024 fills 640. Halved to 320 and rounded up to 512, it is stretched over the whole
  // width, and min(512, 640) gives 512.
  imageWidth = std::min(width, info.Width);
  imageHeight = std::min(height, info.Height);
  // The size in the file, before any reduction.
  sourceWidth = info.Width;
  sourceHeight = info.Height;
  usage = newUsage;
  format = newFormat;
  pool = newPool;
  filter = newFilter;
  colorKey = newColorKey;
  return D3D_OK;
}

HRESULT D3DTexture::Create(const char* newPath, uint32_t newUsage, D3DFORMAT newFormat,
                           D3DPOOL newPool, uint32_t newFilter, D3DCOLOR newColorKey) {
  if (D3DDevice() == nullptr) return E_FAIL;
  // The lease goes back when it leaves this scope, whatever happened.
  ImageLease lease = TheImageCache().Get(newPath);
  if (lease.bytes == nullptr) {
    // A picture asked for every frame is reported once.
    if (!FirstTimeOf(std::string("missing texture: ") + newPath)) return E_FAIL;
    return LogD3DFailure("D3DTexture::Create(file)", E_FAIL, newPath);
  }
  // From here a failed decode leaves the record with the new path and no texture; a missing file
  // has returned earlier and changed nothing.
  ReleaseTexture(texture);
  path = newPath;
  const HRESULT hr =
      Create(lease.bytes, lease.size, newUsage, newFormat, newPool, newFilter, newColorKey);
  if (SUCCEEDED(hr) && name.empty()) name = platform::LastComponent(newPath);
  if (SUCCEEDED(hr) && lease.cached == nullptr) NotePictureLoad(newPath);
  return hr;
}

// Copies level 0 to system memory, which a device reset does not touch. The copy stays after a
// restore, so a later backup refills it instead of making another. The record must have a texture.
HRESULT D3DTexture::Backup() {
  HRESULT hr = D3D_OK;
  if (backup == nullptr) {
    hr = D3DXCreateTexture(D3DDevice(), width, height, 1, 0, format, D3DPOOL_SYSTEMMEM, &backup);
  }
  if (SUCCEEDED(hr)) hr = CopyLevel0(texture, backup);
  if (FAILED(hr)) {
    LogD3DFailure("D3DTexture::Backup", hr);
    LogPrintf("%s", name.empty() ? "no name" : name.c_str());
  }
  return hr;
}

// Makes the texture only where it is missing, then fills it from the backup, or with opaque black
// when none was taken.
HRESULT D3DTexture::Restore() {
  HRESULT hr = D3D_OK;
  // These are the sizes the earlier texture really had, so the new level 0 matches a backup made
  // from the same fields.
  if (texture == nullptr)
    hr = D3DXCreateTexture(D3DDevice(), width, height, 1, usage, format, pool, &texture);
  if (SUCCEEDED(hr)) {
    if (backup != nullptr) {
      hr = CopyLevel0(backup, texture);
    } else {
      return ColorFill();
    }
  }
  if (FAILED(hr)) return LogD3DFailure("D3DTexture::Restore", hr);
  return hr;
}

// Overwrites part of level 0 only; further levels of a mip chain keep their old pixels.
HRESULT D3DTexture::Load(const void* data, uint32_t size, const RECT& destination) {
  if (D3DDevice() == nullptr || texture == nullptr) return E_FAIL;
  IDirect3DSurface9* surface = nullptr;
  HRESULT hr = texture->GetSurfaceLevel(0, &surface);
  if (SUCCEEDED(hr)) {
    // No filter means no scaling, so the rectangle should have the image's own size, as LoadFileAt
    // makes it.
    hr = D3DXLoadSurfaceFromFileInMemory(surface, nullptr, &destination, data, size, nullptr,
                                         D3DX_FILTER_NONE, 0, nullptr);
    surface->Release();
  }
  if (FAILED(hr)) return LogD3DFailure("D3DTexture::Load", hr);
  return hr;
}

HRESULT D3DTexture::LoadFileAt(const char* filePath, D3DTexture* record, int32_t x, int32_t y) {
  uint32_t size = 0;
  FileBlock file = ReadWholeFile(0, filePath, &size);
  if (file == nullptr) return E_FAIL;
  D3DXIMAGE_INFO info{};
  const HRESULT hr = D3DXGetImageInfoFromFileInMemory(file.get(), size, &info);
  if (FAILED(hr)) return hr;
  // Right and bottom are exclusive: a 64 x 32 image at (10, 20) gives (10, 20, 74, 52).
  const RECT destination{x, y, x + static_cast<int32_t>(info.Width),
                         y + static_cast<int32_t>(info.Height)};
  return record->Load(file.get(), size, destination);
}

HRESULT D3DTexture::ColorFill() {
  IDirect3DSurface9* surface = nullptr;
  // A record without a texture takes the same logged exit as a failed device call.
  HRESULT hr = texture != nullptr ? texture->GetSurfaceLevel(0, &surface) : E_FAIL;
  if (SUCCEEDED(hr)) {
    const RECT whole{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    hr = D3DDevice()->ColorFill(surface, &whole, 0xFF000000);
    surface->Release();
  }
  if (FAILED(hr)) return LogD3DFailure("D3DTexture::ColorFill", hr);
  return hr;
}

// Draws two triangles as a strip, so vertices must hold four entries of stride bytes, laid out as
// fvf says. A failed SetTexture is logged and the draw goes on, whereas a failed SetFVF stops it.
HRESULT D3DTexture::DrawPrimitive(D3DTexture* record, uint32_t fvf, const void* vertices,
                                  uint32_t stride) {
  IDirect3DDevice9* device = D3DDevice();
  HRESULT hr = device->SetTexture(0, record != nullptr ? record->texture : nullptr);
  if (FAILED(hr)) LogD3DFailure("D3D_SetTexture", hr);
  hr = device->SetFVF(fvf);
  if (SUCCEEDED(hr)) hr = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, stride);
  if (FAILED(hr)) return LogD3DFailure("D3DTexture::DrawPrimitive", hr);
  return hr;
}

namespace {
// Positions are already in screen pixels: XYZRHW vertices skip the transforms, and an rhw of 1
// means no perspective.
struct QuadVertex {  // D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
// Sixteen bytes of position, four of colour and eight of texture coordinates; padding between them
// would move fields away from where the vertex format expects them.
static_assert(sizeof(QuadVertex) == 28);
}  // namespace

HRESULT D3DTexture::DrawQuad(D3DCOLOR colour, const float* source, D3DTexture* record,
                             const float* destination) {
  // Without a source rectangle or a texture to measure, the coordinates span the whole texture.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (source != nullptr && record != nullptr && record->texture != nullptr) {
    D3DSURFACE_DESC desc{};
    // Source edges are divided by the texture's real size, not the picture's: a right edge of 640
    // in a texture 1024 wide gives u1 = 0.625, which leaves the padding out.
    record->texture->GetLevelDesc(0, &desc);
    u0 = source[0] / static_cast<float>(desc.Width);
    v0 = source[1] / static_cast<float>(desc.Height);
    u1 = source[2] / static_cast<float>(desc.Width);
    v1 = source[3] / static_cast<float>(desc.Height);
  }
  // Direct3D 9 puts pixel centres on whole coordinates, so the edges move back half a pixel to
  // line texels up with pixels: 0 to 640 becomes -0.5 to 639.5.
  const float left = destination[0] - 0.5f, top = destination[1] - 0.5f;
  const float right = destination[2] - 0.5f, bottom = destination[3] - 0.5f;
  // Strip order: the two triangles share the diagonal from top right to bottom left.
  const QuadVertex quad[4] = {{left, top, QuadDepth, 1.0f, colour, u0, v0},
                              {right, top, QuadDepth, 1.0f, colour, u1, v0},
                              {left, bottom, QuadDepth, 1.0f, colour, u0, v1},
                              {right, bottom, QuadDepth, 1.0f, colour, u1, v1}};
  const HRESULT hr = D3DDevice()->SetTexture(0, record != nullptr ? record->texture : nullptr);
  if (FAILED(hr)) return LogD3DFailure("D3D_SetTexture", hr);
  // 0x144 joins D3DFVF_XYZRHW (0x004), D3DFVF_DIFFUSE (0x040) and D3DFVF_TEX1 (0x100), the layout
  // of QuadVertex.
  return DrawPrimitive(record, 0x144, quad, sizeof(QuadVertex));
}

HRESULT D3DTexture::DrawRect(const float* destination, const float* source, D3DTexture* record,
                             D3DCOLOR colour) {
  float image[4] = {0, 0, 0, 0};
  // A null source would make DrawQuad show the padding as well, so the picture's own area is
  // passed instead. With no record the source stays null and the quad is plain colour.
  if (source == nullptr && record != nullptr) {
    image[2] = static_cast<float>(record->imageWidth);
    image[3] = static_cast<float>(record->imageHeight);
    source = image;
  }
  return DrawQuad(colour, source, record, destination);
}

HRESULT D3DTexture::DrawAt(const float* source, D3DTexture* record, float x, float y,
                           D3DCOLOR colour) {
  float image[4] = {0, 0, 0, 0};
  if (source == nullptr && record != nullptr) {
    image[2] = static_cast<float>(record->imageWidth);
    image[3] = static_cast<float>(record->imageHeight);
    source = image;
  }
  // With neither source nor record the edges are all 0 and the destination is empty.
  const float* edges = source != nullptr ? source : image;
  // The size comes from the source, so nothing is scaled: source (16, 8, 80, 40) drawn at x 100, y
  // 50 covers (100, 50, 164, 82).
  const float destination[4] = {x, y, x + edges[2] - edges[0], y + edges[3] - edges[1]};
  return DrawQuad(colour, source, record, destination);
}

D3DTexture* D3D_FindTexture(const char* path, uint32_t options, D3DFORMAT format, uint32_t filter) {
  // With exact false, the three arguments after it are not looked at.
  return FindIn(path, options, format, filter, false, 0, D3DPOOL_DEFAULT, 0);
}

D3DTexture* D3D_FindTexture(const char* path, uint32_t options, D3DFORMAT format, uint32_t filter,
                            uint32_t usage, D3DPOOL pool, D3DCOLOR colorKey) {
  return FindIn(path, options, format, filter, true, usage, pool, colorKey);
}

HRESULT D3D_LoadTexture(const char* path, D3DTexture** out, uint32_t options, uint32_t usage,
                        D3DFORMAT format, uint32_t filter, D3DPOOL pool, D3DCOLOR colorKey) {
  *out = nullptr;
  if (D3DDevice() == nullptr) return E_FAIL;
  if ((options & kLoadAlwaysNew) == 0) {
    // The search and the AddRef share one hold of the lock, so the list cannot change between
    // them. The search takes the lock again, which relies on a critical section being re-entrant
    // for its own thread.
    std::lock_guard<CriticalSection> hold(GraphicsLock());
    // Shared only with a load of the same usage, pool and colour key: a record made for another
    // pool or key holds other pixels or dies at another time.
    if (D3DTexture* found =
            D3D_FindTexture(path, kFindSkipBlank, format, filter, usage, pool, colorKey)) {
      found->AddRef();
      *out = found;
      return S_OK;
    }
  }
  auto* record = new D3DTexture();
  const HRESULT hr = record->Create(path, usage, format, pool, filter, colorKey);
  if (FAILED(hr)) {
    record->Release();
    return hr;
  }
  *out = record;
  return hr;
}

HRESULT D3D_CreateTexture(D3DTexture** out, uint32_t width, uint32_t height, uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool) {
  *out = nullptr;
  if (D3DDevice() == nullptr) return E_FAIL;
  auto* record = new D3DTexture();
  const HRESULT hr = record->Create(width, height, usage, format, pool);
  if (FAILED(hr)) {
    record->Release();
    return hr;
  }
  *out = record;
  return hr;
}

HRESULT D3D_LoadTextureFromMemory(const void* data, uint32_t size, D3DTexture** out) {
  *out = nullptr;
  if (D3DDevice() == nullptr) return E_FAIL;
  auto* record = new D3DTexture();
  // Direct3D itself brings managed textures back after a reset. D3DFMT_UNKNOWN keeps the image's
  // own format if the device can hold it.
  const HRESULT hr =
      record->Create(data, size, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, 0);
  if (FAILED(hr)) {
    record->Release();
    return hr;
  }
  *out = record;
  return hr;
}

HRESULT D3D_SetRenderTarget(D3DTexture* texture) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return E_FAIL;
  IDirect3DSurface9* surface = nullptr;
  HRESULT hr;
  if (texture == nullptr) {
    // Null selects the back buffer, which is how drawing returns to the screen after a texture was
    // the target.
    hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface);
  } else {
    // A record whose device texture was lost with a failed restore has nothing to render to.
    hr = texture->texture != nullptr ? texture->texture->GetSurfaceLevel(0, &surface) : E_FAIL;
  }
  if (SUCCEEDED(hr)) hr = device->SetRenderTarget(0, surface);
  // Direct3D 9 resets the viewport to the full target whenever a render target is set, so the
  // record's own viewport is put back.
  device->SetViewport(&TheD3DApplication->viewport);
  // The device holds its own reference to the target, so this one can go.
  if (surface != nullptr) surface->Release();
  if (FAILED(hr)) return LogD3DFailure("D3D_SetRenderTarget", hr);
  return hr;
}

// Null, or a record without a device texture, leaves the stage with no texture.
HRESULT D3D_SetTexture(D3DTexture* texture, uint32_t stage) {
  const HRESULT hr =
      TheD3DApplication->device->SetTexture(stage, texture != nullptr ? texture->texture : nullptr);
  if (FAILED(hr)) return LogD3DFailure("D3D_SetTexture", hr);
  return hr;
}
