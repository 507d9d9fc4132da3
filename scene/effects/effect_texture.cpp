// Loading effect textures and choosing their format.
#include "scene/effects/effect_texture.h"

#include <mutex>

#include "core/launch_settings.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_tex.h"

namespace {

// `ChooseEffectTextureFormat` reads with this limit first and turns to a second read only when no
// image info comes out of that one.
constexpr uint32_t kImageInfoProbe = 2048;

// The test of name[0] for zero comes before name[1] is read, so an empty name is not read past its
// terminator. "c:\a" passes by its colon, "ab:c" does not.
bool IsAbsoluteGameName(const char* name) {
  return name[0] == '\\' || (name[0] != 0 && name[1] == ':');
}

bool ReadImageInfo(const char* path, uint32_t limit, D3DXIMAGE_INFO* info) {
  uint32_t size = 0;
  const FileBlock file = ReadWholeFile(limit, path, &size);
  return file != nullptr && size != 0 &&
         SUCCEEDED(D3DXGetImageInfoFromFileInMemory(file.get(), size, info));
}

bool IsOneOf(D3DFORMAT f, std::initializer_list<D3DFORMAT> list) {
  for (const D3DFORMAT g : list)
    if (f == g) return true;
  return false;
}

}  // namespace

EffectTextureReduction::EffectTextureReduction() {
  TextureReduction = FieldReductionDivisor(LaunchSettings.FieldReduce);
}

// Goes back to 1, not to the value found at construction, so two of these must not overlap: the
// end of the inner one would also end the reduction of the outer.
EffectTextureReduction::~EffectTextureReduction() { TextureReduction = 1; }

std::string EffectTexturePath(const char* name) {
  if (IsAbsoluteGameName(name)) return name;
  char buffer[kPathBufferSize];
  if (!IsRelativeDataName(name) || BuildPathTo(PathKey::kEffectBitmap, buffer, name) == nullptr) {
    LogD3DFailure("LoadEffectTexture", E_INVALIDARG, name);
    return {};
  }
  return buffer;
}

bool LoadEffectTexture(const char* name, D3DTexture** out) {
  *out = nullptr;
  const std::string path = EffectTexturePath(name);
  if (path.empty()) return false;
  {
    // The lock spans both the search and the `AddRef`, so no other thread that takes this lock can
    // drop the record in between. The inner block ends it before the load below.
    std::lock_guard<CriticalSection> hold(GraphicsLock());
    if (D3DTexture* found =
            D3D_FindTexture(path.c_str(), kFindSkipBlank, D3DFMT_UNKNOWN, D3DX_FILTER_NONE)) {
      // The caller gets a count of its own, to be given back through `ReleaseTextureHandle`.
      found->AddRef();
      *out = found;
      return true;
    }
  }
  // Lives until the return, so the reduction covers this load; a texture found above is handed out
  // at the size it already has.
  const EffectTextureReduction reduction;
  return SUCCEEDED(D3D_LoadTexture(path.c_str(), out, kLoadAlwaysNew, 0, D3DFMT_UNKNOWN,
                                   D3DX_DEFAULT, D3DPOOL_MANAGED, 0));
}

D3DFORMAT EffectFormatForBackBuffer(D3DFORMAT f, D3DFORMAT b) {
  if (IsOneOf(
          b, {D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8})) {
    if (IsOneOf(f, {D3DFMT_A2B10G10R10, D3DFMT_A2R10G10B10, D3DFMT_A16B16G16R16, D3DFMT_A8P8,
                    D3DFMT_P8}))
      return D3DFMT_A8R8G8B8;
    return f;
  }
  if (IsOneOf(
          b, {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4})) {
    // These sources carry no alpha, so the 16 bits all go to colour.
    if (IsOneOf(f, {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_X8B8G8R8})) return D3DFMT_R5G6B5;
    // These carry alpha or may carry it, so colour depth is given up to keep it: A8R8G8B8 on an
    // R5G6B5 buffer becomes A4R4G4B4, while X8R8G8B8 became R5G6B5 above.
    if (IsOneOf(f, {D3DFMT_A8R8G8B8, D3DFMT_A2B10G10R10, D3DFMT_A8B8G8R8, D3DFMT_A2R10G10B10,
                    D3DFMT_A16B16G16R16, D3DFMT_A8P8}))
      return D3DFMT_A4R4G4B4;
    if (f == D3DFMT_P8) return D3DFMT_A1R5G5B5;
    return f;
  }
  if (IsOneOf(f, {D3DFMT_A8P8, D3DFMT_P8})) return D3DFMT_A8R8G8B8;
  return f;
}

D3DFORMAT ChooseEffectTextureFormat(const char* path) {
  D3DXIMAGE_INFO info{};
  if (!ReadImageInfo(path, kImageInfoProbe, &info) && !ReadImageInfo(path, 0, &info))
    return D3DFMT_UNKNOWN;
  // Without an application there is no back buffer to match, so the image's own format stands.
  if (TheD3DApplication == nullptr) return info.Format;
  return EffectFormatForBackBuffer(info.Format,
                                   TheD3DApplication->presentParameters.BackBufferFormat);
}

void ReleaseTextureHandle(D3DTexture** handle) {
  if (*handle == nullptr) return;
  (*handle)->Release();
  *handle = nullptr;
}

void GetGridCellUV(int32_t n, int32_t k, float* uv) {
  if (k <= 0) {  // no grid: the whole texture rather than a division by zero
    uv[0] = uv[1] = 0;
    uv[2] = uv[3] = 1;
    return;
  }
  // Cells count along the rows from the top left. With n = 5 and k = 4 a cell is 0.25 wide, column
  // 5 % 4 = 1 and row 5 / 4 = 1, which gives 0.25, 0.25, 0.5, 0.5.
  const float cell = 1.0f / static_cast<float>(k);
  uv[0] = static_cast<float>(n % k) * cell;
  uv[1] = static_cast<float>(n / k) * cell;
  uv[2] = uv[0] + cell;
  uv[3] = uv[1] + cell;
}
