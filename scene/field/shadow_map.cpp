// `SShadowMap`: its texture and depth surface, their release, and the light it is focused along.
#include "scene/field/shadow_map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <mutex>

#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_surface.h"
#include "media/device/d3d_texture.h"
#include "scene/field/device_reads.h"
#include "scene/field/focus_light_volume.h"
#include "scene/field/mesh_utilities.h"

// Owns the resources of a shadow texture and runs the two effect passes that fill it and lay it
// over the frame. `BeginShadowScene` saves device states, computes the light matrices and begins
// the effect; the cast pass draws casters into the texture with those matrices, the receive pass
// draws receivers with the camera's, and `EndShadowScene` puts the states back. The passes use the
// effect and the matrices without checking them, so they may follow only a `BeginShadowScene` that
// succeeded. The cast comes first, since the receive pass samples what it rendered.
SShadowMap::SShadowMap() {
  D3DXMatrixIdentity(&lightProjection);
  D3DXMatrixIdentity(&lightView);
  D3DXMatrixIdentity(&view);
  D3DXMatrixIdentity(&projection);
  D3DXMatrixIdentity(&combined);
}

SShadowMap::~SShadowMap() { ReleaseShadowMap(this); }

namespace {

// Clearing the caller's pointer makes a repeated release harmless, which the destructor needs
// after an explicit `ReleaseShadowMap`.
template <typename T>
void ReleaseAndClear(T*& resource) {
  if (resource != nullptr) resource->Release();
  resource = nullptr;
}

// R16F when the device renders into such a texture on the current adapter format, else R32F.
HRESULT ChooseShadowFormat(D3DFORMAT* format) {
  if (TheD3DApplication == nullptr || TheD3DApplication->direct3d == nullptr) return E_FAIL;
  IDirect3D9* direct3d = TheD3DApplication->direct3d;
  D3DDISPLAYMODE mode{};
  HRESULT hr = direct3d->GetAdapterDisplayMode(TheD3DApplication->adapter, &mode);
  if (FAILED(hr)) return hr;
  // The order is the preference: the 16-bit format is taken if supported, and the 32-bit one is
  // asked for only when it is not. If both are refused, the last error is returned and `format`
  // stays untouched.
  for (const D3DFORMAT candidate : {D3DFMT_R16F, D3DFMT_R32F}) {
    hr = direct3d->CheckDeviceFormat(TheD3DApplication->adapter, D3DDEVTYPE_HAL, mode.Format,
                                     D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, candidate);
    if (SUCCEEDED(hr)) {
      *format = candidate;
      return hr;
    }
  }
  return hr;
}

}  // namespace

HRESULT CreateShadowMap(SShadowMap* map, uint32_t width, uint32_t height) {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  // The format is chosen before anything is released, so a device that supports neither format
  // leaves the existing texture and depth surface in place.
  HRESULT hr = ChooseShadowFormat(&format);
  if (FAILED(hr)) return hr;
  ReleaseAndClear(map->texture);
  hr = D3D_CreateTexture(&map->texture, width, height, D3DUSAGE_RENDERTARGET, format,
                         D3DPOOL_DEFAULT);
  if (FAILED(hr)) return hr;
  map->texture->name = "SHADOWMAP";
  ReleaseAndClear(map->depth);
  return D3D_CreateDepthStencil(&map->depth, width, height);
}

void ReleaseShadowMap(SShadowMap* map) {
  ReleaseAndClear(map->texture);
  ReleaseAndClear(map->depth);
  ReleaseAndClear(map->effect);
  ReleaseAndClear(map->keptTarget);
  ReleaseAndClear(map->keptDepth);
}

// For use only when the references are already gone. Without it the destructor would release them
// a second time; used on live resources it would leak them.
void ForgetResources(SShadowMap& map) {
  map.texture = nullptr;
  map.depth = nullptr;
  map.effect = nullptr;
  map.keptTarget = nullptr;
  map.keptDepth = nullptr;
}

// The struct is copied, so the caller's light need not outlive the call. `BeginShadowScene` reads
// the copy, so a new direction takes effect at the next one.
void SetShadowMapLight(SShadowMap* map, const D3DLIGHT9& light) { map->light = light; }

namespace {

// The length must match `savedStates` in the header, and the order ties each state to its saved
// slot. The cull mode is saved although the passes here do not set it, so draws between begin and
// end may change it.
constexpr D3DRENDERSTATETYPE kSavedStates[11] = {
    D3DRS_FOGENABLE, D3DRS_SPECULARENABLE, D3DRS_LIGHTING,        D3DRS_DITHERENABLE,
    D3DRS_ZENABLE,   D3DRS_ZWRITEENABLE,   D3DRS_ALPHATESTENABLE, D3DRS_ALPHABLENDENABLE,
    D3DRS_SRCBLEND,  D3DRS_DESTBLEND,      D3DRS_CULLMODE};

constexpr float kNearDistance = 10;

ID3DXEffect* ShadowMapEffectOf(const SShadowMap* map) {
  return map->effect != nullptr ? map->effect->effect : nullptr;
}

bool IsFinite(const D3DXMATRIX& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m(r, c))) return false;
  return true;
}

void PutStatesBack(SShadowMap* map, IDirect3DDevice9* device) {
  for (size_t i = 0; i < std::size(kSavedStates); ++i)
    device->SetRenderState(kSavedStates[i], map->savedStates[i]);
}

// The box of the points through the matrix.
void BoxThrough(const std::vector<D3DXVECTOR3>& points, const D3DXMATRIX& m, D3DXVECTOR3* minimum,
                D3DXVECTOR3* maximum) {
  *minimum = D3DXVECTOR3{FLT_MAX, FLT_MAX, FLT_MAX};
  *maximum = D3DXVECTOR3{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  // An empty list would leave the box inside out, with its minimum at FLT_MAX; `FocusLight` turns
  // that case away before it gets here.
  for (const D3DXVECTOR3& p : points) {
    D3DXVECTOR3 q;
    D3DXVec3TransformCoord(&q, &p, &m);
    IncludeInBox(q, minimum, maximum);
  }
}

// The light's view and projection focused on the points, warped so that near texels of the view
// get more of the shadow texture; false when they make no usable projection.
bool FocusLight(SShadowMap* map, const D3DXVECTOR3& eye, const D3DXVECTOR3& V, const D3DXVECTOR3& L,
                const std::vector<D3DXVECTOR3>& points) {
  const float cosine = D3DXVec3Dot(&L, &V);
  // The sine of the angle between the unit vectors `L` and `V`. The max guards the root against a
  // cosine that rounding has pushed slightly past 1.
  const float s = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
  // A light parallel to the view has sine 0, which would be divided by below and would leave no
  // direction for `U`.
  if (points.empty() || s == 0) return false;
  D3DXVECTOR3 side, U;
  D3DXVec3Cross(&side, &L, &V);
  // For unit `L` this double cross product is the part of `V` perpendicular to `L`, so y in light
  // space runs along the view as seen from the light.
  D3DXVec3Cross(&U, &side, &L);
  D3DXVec3Normalize(&U, &U);
  D3DXVECTOR3 at = eye + L;
  D3DXMatrixLookAtLH(&map->lightView, &eye, &at, &U);
  D3DXVECTOR3 low, high;
  BoxThrough(points, map->lightView, &low, &high);

  const float zNear = kNearDistance / s;
  const float d = std::fabs(high.y - low.y);
  const float zFar = zNear + d * s;
  // The near plane of the warp, measured along `U`. With sine 1 and a y extent `d` of 30, `zNear`
  // is 10, `zFar` 40, `n` 10 + 20 = 30 and `f` 60. A smaller `n` would warp more strongly.
  const float n = (zNear + std::sqrt(zFar * zNear)) / s;
  const float f = n + d;
  // The light's view is moved back along `U`, so that a point 10 in front of the eye along `U`
  // lands at y = `n`. In the example above the shift is 20, and 20 + 10 = 30.
  const D3DXVECTOR3 p = eye - U * (n - kNearDistance);
  at = p + L;
  D3DXMatrixLookAtLH(&map->lightView, &p, &at, &U);
  D3DXMATRIX warp;
  D3DXMatrixIdentity(&warp);
  // A perspective along y, with y itself becoming w. For `n` 30 and `f` 60 the factors are 3 and
  // -120: y = 30 gives -30 / 30 = -1 and y = 60 gives 60 / 60 = 1.
  warp(1, 1) = (f + n) / (f - n);
  warp(3, 1) = -2 * f * n / (f - n);
  warp(1, 3) = 1;
  warp(3, 3) = 0;
  // The points are measured again after the warp, since the orthographic box has to enclose them
  // where the warp puts them.
  BoxThrough(points, map->lightView * warp, &low, &high);
  D3DXMATRIX ortho;
  D3DXMatrixOrthoOffCenterLH(&ortho, low.x, high.x, low.y, high.y, low.z, high.z);
  map->lightProjection = warp * ortho;
  // A box without extent divides by zero above, and the infinities or NaNs that result are caught
  // here instead of reaching the effect.
  return IsFinite(map->lightView) && IsFinite(map->lightProjection);
}

// Ends the effect if it is the active one, under the graphics lock.
void EndActiveEffect(D3DEffect* effect) {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // The global is cleared only when it points at this effect, so another effect's entry stays.
  if (ActiveEffect == effect) ActiveEffect = nullptr;
  if (effect != nullptr && effect->effect != nullptr) effect->effect->End();
}

void SetCommonPassStates(IDirect3DDevice9* device, bool zWrite, D3DBLEND source,
                         D3DBLEND destination) {
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_DITHERENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, source);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
}

// The world transform of the device with the view or combined matrix, the light's matrix when
// asked, and the texture transform of stage 0.
void SetShadowMatrices(SShadowMap* map, bool combined, bool withLight) {
  ID3DXEffect* effect = ShadowMapEffectOf(map);
  const D3DXMATRIX& world = TheD3DApplication->world;
  if (withLight) {
    const D3DXMATRIX lvp = world * map->lightView * map->lightProjection;
    // The effect holds one light matrix, so it has to be set again for each receiver with that
    // receiver's world transform.
    effect->SetMatrix("mLVP", &lvp);
  }
  const D3DXMATRIX wvp = world * (combined ? map->combined : map->view);
  effect->SetMatrix(combined ? "mWVP" : "mWV", &wvp);
  D3DXMATRIX texture;
  D3DXMatrixIdentity(&texture);
  IDirect3DDevice9* device = TheD3DApplication->device;
  uint32_t flags = 0;
  device->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &flags);
  // Zero flags mean that the stage's texture transform is disabled, so whatever matrix the device
  // still holds must not be applied; the identity is passed instead.
  if (flags != 0) device->GetTransform(D3DTS_TEXTURE0, &texture);
  effect->SetMatrix("mTex0", &texture);
}

}  // namespace

HRESULT BeginShadowScene(SShadowMap* map) {
  ID3DXEffect* effect = ShadowMapEffectOf(map);
  IDirect3DDevice9* device = D3DDevice();
  if (effect == nullptr || device == nullptr) return E_FAIL;
  for (size_t i = 0; i < std::size(kSavedStates); ++i)
    device->GetRenderState(kSavedStates[i], &map->savedStates[i]);
  HRESULT hr = effect->SetTechnique("RenderShadowScene");
  const D3DApplication& app = *TheD3DApplication;
  D3DXVECTOR3 V = app.lookAt - app.eye;
  D3DXVec3Normalize(&V, &V);
  D3DXVECTOR3 L;
  D3DXVec3Normalize(&L, reinterpret_cast<const D3DXVECTOR3*>(&map->light.Direction));
  // The eye is taken into the scene box itself, so `sceneMin` and `sceneMax` stay widened after
  // this call.
  IncludeInBox(app.eye, &map->sceneMin, &map->sceneMax);
  const std::vector<D3DXVECTOR3> points =
      FocusLightVolume(app.view * app.projection, map->sceneMin, map->sceneMax, L);
  if (SUCCEEDED(hr) && !FocusLight(map, app.eye, V, L, points)) hr = E_FAIL;
  if (SUCCEEDED(hr)) hr = map->effect->Begin();
  // The effect has not been begun on this path, so putting the states back is enough and
  // `EndShadowScene` must not follow.
  if (FAILED(hr)) PutStatesBack(map, device);
  return hr;
}

HRESULT BeginShadowCast(SShadowMap* map) {
  if (map->texture == nullptr) return E_FAIL;
  // Closes a cast that was left open, so its kept surfaces are neither lost nor overwritten. With
  // none open it fails at once without touching the device, and that result is ignored.
  EndShadowCast(map);
  IDirect3DDevice9* device = D3DDevice();
  HRESULT hr = device->GetViewport(&map->keptViewport);
  // The device adds a reference to each surface it hands out; `EndShadowCast` or the failure
  // branch below gives them back.
  if (SUCCEEDED(hr)) hr = device->GetRenderTarget(0, &map->keptTarget);
  if (SUCCEEDED(hr)) hr = device->GetDepthStencilSurface(&map->keptDepth);
  if (FAILED(hr)) {
    ReleaseAndClear(map->keptTarget);
    ReleaseAndClear(map->keptDepth);
    return hr;
  }
  D3D_SetRenderTarget(map->texture);
  device->SetDepthStencilSurface(map->depth != nullptr ? map->depth->surface : nullptr);
  // Setting a render target resets the viewport to the whole target, so the viewport has to come
  // after it, here and in `EndShadowCast`.
  D3D_SetViewport(D3DVIEWPORT9{0, 0, map->texture->width, map->texture->height, 0, 1});
  // The clear colour puts red at 1, the value texels keep where no caster is drawn.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFF, 1.0f, 0);
  SetCommonPassStates(device, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  map->projection = map->lightProjection;
  ID3DXEffect* effect = ShadowMapEffectOf(map);
  effect->SetMatrix("mP", &map->lightProjection);
  map->view = map->lightView;
  map->combined = map->view * map->projection;
  return effect->BeginPass(0);
}

HRESULT EndShadowCast(SShadowMap* map) {
  // The kept depth surface doubles as the mark of an open cast.
  if (map->keptDepth == nullptr) return E_FAIL;
  IDirect3DDevice9* device = D3DDevice();
  device->SetRenderTarget(0, map->keptTarget);
  device->SetDepthStencilSurface(map->keptDepth);
  D3D_SetViewport(map->keptViewport);
  ReleaseAndClear(map->keptTarget);
  ReleaseAndClear(map->keptDepth);
  return ShadowMapEffectOf(map)->EndPass();
}

HRESULT DrawShadowCaster(SShadowMap* map, D3DTexture* texture) {
  ID3DXEffect* effect = ShadowMapEffectOf(map);
  effect->SetTexture("SceneTex", DeviceTexture(texture));
  SetShadowMatrices(map, true, false);
  // Parameters changed between `BeginPass` and `EndPass` reach the device only through
  // `CommitChanges`, so each caster and receiver needs this before its mesh is drawn.
  return effect->CommitChanges();
}

HRESULT BeginShadowReceive(SShadowMap* map) {
  if (map->texture == nullptr) return E_FAIL;
  IDirect3DDevice9* device = D3DDevice();
  // Zero and source colour multiply the frame by the pass's output, so white leaves it unchanged.
  // Depth is tested but not written, as the receivers only darken what is there.
  SetCommonPassStates(device, false, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
  ID3DXEffect* effect = ShadowMapEffectOf(map);
  effect->SetTexture("ShadowTex", map->texture->texture);
  effect->SetFloat("TexSize", static_cast<float>(map->texture->width));
  const D3DApplication& app = *TheD3DApplication;
  map->view = app.view;
  const D3DXMATRIX lightMatrix = map->lightView * map->lightProjection;
  effect->SetMatrix("mLVP", &lightMatrix);
  map->projection = app.projection;
  effect->SetMatrix("mP", &map->projection);
  map->combined = map->view * map->projection;
  effect->SetFloat("Bias", map->bias);
  return effect->BeginPass(1);
}

HRESULT EndShadowReceive(SShadowMap* map) { return ShadowMapEffectOf(map)->EndPass(); }

HRESULT DrawShadowReceiver(SShadowMap* map, D3DTexture* texture, float fade) {
  ID3DXEffect* effect = ShadowMapEffectOf(map);
  effect->SetTexture("SceneTex", DeviceTexture(texture));
  SetShadowMatrices(map, false, true);
  // At the default strength 0.7 a fade of 1 gives 0.3, a fade of 0.5 gives 0.65, and a fade of 0
  // gives 1.
  effect->SetFloat("LightAmbient", 1 - map->strength * fade);
  return effect->CommitChanges();
}

HRESULT EndShadowScene(SShadowMap* map) {
  IDirect3DDevice9* device = D3DDevice();
  if (device != nullptr) PutStatesBack(map, device);
  EndActiveEffect(map->effect);
  return S_OK;
}
