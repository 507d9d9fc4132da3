// The layer's background: one device-side stretch when the layer opens, one quad a frame after.
#include "saveload/menu_layer_background.h"

#include "core/launch_settings.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"

namespace {

using orvane::graphic::render_state_guard_t;
using orvane::graphic::sampler_state_guard_t;

constexpr D3DCOLOR kHalfBrightness = 0xFF808080;

// One state of texture stage 0, set when it could be read and put back at scope end.
class StageStateGuard {
 public:
  StageStateGuard(D3DTEXTURESTAGESTATETYPE type, uint32_t value) : type_(type) {
    IDirect3DDevice9* device = D3DDevice();
    saved_ = device != nullptr && SUCCEEDED(device->GetTextureStageState(0, type, &value_));
    if (saved_) device->SetTextureStageState(0, type, value);
  }
  ~StageStateGuard() {
    if (IDirect3DDevice9* device = D3DDevice(); saved_ && device != nullptr)
      device->SetTextureStageState(0, type_, value_);
  }
  StageStateGuard(const StageStateGuard&) = delete;
  StageStateGuard& operator=(const StageStateGuard&) = delete;

 private:
  D3DTEXTURESTAGESTATETYPE type_;
  DWORD value_ = 0;
  bool saved_ = false;
};

// The whole back buffer onto the whole of level 0 of the texture.
bool CopyBackBuffer(D3DTexture* texture) {
  IDirect3DDevice9* device = D3DDevice();
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* level = nullptr;
  D3DSURFACE_DESC backDesc{}, levelDesc{};
  const bool copied = device != nullptr && texture != nullptr && texture->texture != nullptr &&
                      SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
                      SUCCEEDED(texture->texture->GetSurfaceLevel(0, &level)) &&
                      SUCCEEDED(back->GetDesc(&backDesc)) &&
                      SUCCEEDED(level->GetDesc(&levelDesc)) &&
                      SUCCEEDED(device->StretchRect(back, nullptr, level, nullptr, D3DTEXF_POINT));
  if (level != nullptr) level->Release();
  if (back != nullptr) back->Release();
  return copied;
}

// The texture's requested size shown at (0, 0), dimmed by the vertices' colour.
HRESULT MakeDimmedQuad(D3DPlane& plane, uint32_t width, uint32_t height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float u = w / static_cast<float>(plane.texture->width);
  const float v = h / static_cast<float>(plane.texture->height);
  const PlaneVertex quad[4] = {{0, 0, 0, 1, kHalfBrightness, 0, 0},
                               {w, 0, 0, 1, kHalfBrightness, u, 0},
                               {0, h, 0, 1, kHalfBrightness, 0, v},
                               {w, h, 0, 1, kHalfBrightness, u, v}};
  plane.ReleaseVB();
  return plane.CreateVB(kPlaneFvf, quad, 4, D3DPOOL_SYSTEMMEM);
}

// Every state the drawing sets, read first and put back in reverse order.
struct BackgroundStates {
  render_state_guard_t lighting{D3DRS_LIGHTING, false}, alphaRef{D3DRS_ALPHAREF, 0u},
      srcBlend{D3DRS_SRCBLEND, uint32_t{D3DBLEND_SRCALPHA}},
      destBlend{D3DRS_DESTBLEND, uint32_t{D3DBLEND_INVSRCALPHA}}, fog{D3DRS_FOGENABLE, false},
      cull{D3DRS_CULLMODE, uint32_t{D3DCULL_CCW}}, specular{D3DRS_SPECULARENABLE, false},
      stencil{D3DRS_STENCILENABLE, false}, z{D3DRS_ZENABLE, uint32_t{D3DZB_TRUE}},
      zWrite{D3DRS_ZWRITEENABLE, false}, zFunc{D3DRS_ZFUNC, uint32_t{D3DCMP_ALWAYS}},
      separateAlpha{D3DRS_SEPARATEALPHABLENDENABLE, false},
      alphaBlend{D3DRS_ALPHABLENDENABLE, true}, alphaTest{D3DRS_ALPHATESTENABLE, false},
      alphaFunc{D3DRS_ALPHAFUNC, uint32_t{D3DCMP_GREATEREQUAL}};
  sampler_state_guard_t addressU{0, D3DSAMP_ADDRESSU, uint32_t{D3DTADDRESS_WRAP}},
      addressV{0, D3DSAMP_ADDRESSV, uint32_t{D3DTADDRESS_WRAP}},
      minFilter{0, D3DSAMP_MINFILTER, uint32_t{D3DTEXF_POINT}},
      magFilter{0, D3DSAMP_MAGFILTER, uint32_t{D3DTEXF_POINT}};
  StageStateGuard colourOp{D3DTSS_COLOROP, D3DTOP_MODULATE},
      colourArg1{D3DTSS_COLORARG1, D3DTA_TEXTURE}, colourArg2{D3DTSS_COLORARG2, D3DTA_DIFFUSE},
      alphaOp{D3DTSS_ALPHAOP, D3DTOP_MODULATE}, alphaArg1{D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
      alphaArg2{D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}, texCoordIndex{D3DTSS_TEXCOORDINDEX, 0},
      textureTransform{D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE};
};

}  // namespace

menu_background_t capture_menu_background() {
  const auto width = static_cast<uint32_t>(LaunchSettings.ScreenWidth);
  const auto height = static_cast<uint32_t>(LaunchSettings.ScreenHeight);
  menu_background_t plane(new D3DPlane());
  if (FAILED(plane->CreateTexture(width, height)) || !CopyBackBuffer(plane->texture) ||
      FAILED(plane->SetName("System menu BG")) || FAILED(MakeDimmedQuad(*plane, width, height)))
    return nullptr;
  plane->texture->name = "System menu BG";
  return plane;
}

void draw_menu_background(D3DPlane* background) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  const BackgroundStates states;
  D3D_SetRenderTarget(nullptr);
  if (background != nullptr)
    background->Draw(false);
  else
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000,
                  1.0f, 0);
}
