// `NormalMapEffect`: loading the material effect, choosing its technique and handing it the
// device's state as parameters.
#include "scene/field/normal_map_effect.h"

#include <cstring>
#include <mutex>

#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "scene/field/device_reads.h"

NormalMapEffect::~NormalMapEffect() {
  if (effect != nullptr) effect->Release();
}

namespace {

// The position in the table is the technique number that callers pass, so the order matters as
// much as the spelling, which must match the effect's technique names.
constexpr const char* kTechniques[8] = {"DefaultMap", "DefaultMap2", "NormalMap", "ParallaxMap",
                                        "ReflectMap", "WaterMap",    "UnderMap",  "WaterUnderMap"};
constexpr uint32_t kLights = 8;
// Equal to none of the point, spot and directional types, so a light that is off falls through to
// the last branch of `EffectLight`.
constexpr auto kNoLight = static_cast<D3DLIGHTTYPE>(0x7FFFFFFF);
// The reflection image is square.
constexpr float kReflectionAspect = 1.0f;

// Goes through two levels, the holder's shared wrapper and the D3DX effect inside it. The callers
// turn a null result into E_FAIL.
ID3DXEffect* EffectOf(const NormalMapEffect* holder) {
  return holder->effect != nullptr ? holder->effect->effect : nullptr;
}

float ReadFloatState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
  const uint32_t bits = ReadRenderState(device, state);
  float value;
  // Render states are 32-bit integers, and float states are stored as their bit pattern. Copying
  // the bits turns 0x3F800000 into 1.0, where a cast would give 1065353216.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

D3DXVECTOR3 Vector(const D3DVECTOR& v) { return D3DXVECTOR3{v.x, v.y, v.z}; }
D3DVECTOR Plain(const D3DXVECTOR3& v) { return D3DVECTOR{v.x, v.y, v.z}; }

// One light as the effect reads it: in object space, its kind carried in range, falloff, theta and
// phi.
D3DLIGHT9 EffectLight(IDirect3DDevice9* device, uint32_t index, uint32_t activeLights,
                      const D3DXMATRIX& toObject, bool lighting) {
  D3DLIGHT9 light{};
  device->GetLight(index, &light);
  BOOL enabled = FALSE;
  device->GetLightEnable(index, &enabled);
  if (enabled && index < activeLights) {
    D3DXVECTOR3 direction;
    D3DXVECTOR3 position;
    const D3DXVECTOR3 worldDirection = Vector(light.Direction);
    const D3DXVECTOR3 worldPosition = Vector(light.Position);
    // A direction takes only the matrix's rotation and scale, not its translation, and is
    // normalized because the scale changes its length. The position below takes the full
    // transform.
    D3DXVec3TransformNormal(&direction, &worldDirection, &toObject);
    D3DXVec3Normalize(&direction, &direction);
    D3DXVec3TransformCoord(&position, &worldPosition, &toObject);
    light.Direction = Plain(direction);
    light.Position = Plain(position);
    // With lighting off, an enabled light counts as plain white with no specular or ambient part.
    if (!lighting) {
      light.Diffuse = {1, 1, 1, 1};
      light.Specular = {0, 0, 0, 0};
      light.Ambient = {0, 0, 0, 0};
    }
  } else {
    light.Diffuse = light.Specular = light.Ambient = {0, 0, 0, 0};
    light.Type = kNoLight;
  }
  // A point light is marked by range 1 with the other three at 0. Returning here keeps its own
  // attenuation, which the lines below overwrite for the other kinds.
  if (light.Type == D3DLIGHT_POINT) {
    light.Direction = {0, 0, 0};
    light.Range = 1;
    light.Falloff = light.Theta = light.Phi = 0;
    return light;
  }
  // Attenuation 1, 0, 0 means no fading with distance. From here a spot keeps its own range,
  // falloff, theta and phi; a directional light ends with range 0 and either theta 1 (lighting on)
  // or phi 1 (off); a light that is off has all four at 0.
  light.Attenuation0 = 1;
  light.Attenuation1 = light.Attenuation2 = 0;
  if (light.Type != D3DLIGHT_SPOT) light.Range = light.Falloff = 0;
  if (light.Type == D3DLIGHT_DIRECTIONAL) {
    light.Position = {0, 0, 0};
    light.Theta = lighting ? 1.0f : 0.0f;
    light.Phi = lighting ? 0.0f : 1.0f;
  } else if (light.Type != D3DLIGHT_SPOT) {
    light.Position = light.Direction = {0, 0, 0};
    light.Theta = light.Phi = 0;
  }
  return light;
}

D3DXMATRIX TextureTransform(IDirect3DDevice9* device, uint32_t stage) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  uint32_t flags = 0;
  device->GetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, &flags);
  // Flags of 0 mean the stage's texture transform is disabled, so its stored matrix is ignored and
  // identity is used.
  if (flags != 0)
    device->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &m);
  return m;
}

void SetLightingParameters(ID3DXEffect* effect, IDirect3DDevice9* device,
                           const D3DXMATRIX& toObject) {
  const bool lighting = ReadRenderState(device, D3DRS_LIGHTING) != 0;
  D3DXVECTOR4 ambient{0, 0, 0, 0};
  if (lighting) {
    const uint32_t colour = ReadRenderState(device, D3DRS_AMBIENT);
    // The state is packed as ARGB and its alpha is dropped: 0xFF804020 becomes about (0.502,
    // 0.251, 0.125, 0).
    ambient = D3DXVECTOR4{((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                          (colour & 0xFF) / 255.0f, 0};
  }
  effect->SetVector("AmbientColor", &ambient);
  D3DCAPS9 caps{};
  device->GetDeviceCaps(&caps);
  D3DLIGHT9 lights[kLights];
  for (uint32_t i = 0; i < kLights; ++i)
    lights[i] = EffectLight(device, i, caps.MaxActiveLights, toObject, lighting);
  // Copied as raw bytes, so the effect's light array must match the layout of `D3DLIGHT9`. All
  // eight slots are sent each time, with unused ones black, so no light from an earlier draw
  // remains.
  effect->SetValue("LightObj", lights, sizeof lights);
  D3DMATERIAL9 material{};
  device->GetMaterial(&material);
  effect->SetValue("Material", &material, sizeof material);
  D3DXVECTOR4 specular{0, 0, 0, 0};
  float power = 0;
  if (lighting) {
    specular = D3DXVECTOR4{material.Specular.r, material.Specular.g, material.Specular.b, 0};
    power = material.Power;
  }
  effect->SetVector("LightSpecular", &specular);
  effect->SetFloat("Power", power);
}

void SetFogParameter(ID3DXEffect* effect, IDirect3DDevice9* device) {
  D3DXVECTOR4 fog{0, 0, 0, 0};
  if (ReadRenderState(device, D3DRS_FOGENABLE) != 0) {
    const float start = ReadFloatState(device, D3DRS_FOGSTART);
    const float end = ReadFloatState(device, D3DRS_FOGEND);
    // The two terms of linear fog, factor = x + depth * y. Start 10 and end 110 give 1.1 and
    // -0.01: the factor is 1 at depth 10, 0.5 at 60 and 0 at 110.
    fog = D3DXVECTOR4{end / (end - start), -1 / (end - start), 0, 0};
  }
  effect->SetVector("vFog", &fog);
}

}  // namespace

// Otherwise the destructor or the next load would release the same reference again.
void ForgetResources(NormalMapEffect& holder) { holder.effect = nullptr; }

HRESULT LoadNormalMapEffect(NormalMapEffect* holder, const char* path) {
  if (holder->effect != nullptr) holder->effect->Release();
  holder->effect = D3D_FindEffect(path);
  if (holder->effect != nullptr) {
    // The holder takes a reference of its own on a shared effect, which its destructor or the next
    // load gives back.
    holder->effect->AddRef();
    return S_OK;
  }
  return D3D_LoadEffect(&holder->effect, path);
}

HRESULT BeginNormalMapTechnique(NormalMapEffect* holder, int32_t technique) {
  ID3DXEffect* effect = EffectOf(holder);
  if (effect == nullptr) return E_FAIL;
  // Remembered because `SetNormalMapParameters` decides by it which textures to hand over.
  holder->technique = technique;
  const bool known = technique >= 0 && technique < static_cast<int32_t>(std::size(kTechniques));
  HRESULT hr = effect->SetTechnique(kTechniques[known ? technique : 0]);
  // The technique has to be chosen before the effect begins, and the pass can only start inside a
  // begun effect, so each step runs only if the one before succeeded.
  if (SUCCEEDED(hr)) hr = holder->effect->Begin();
  if (SUCCEEDED(hr)) hr = effect->BeginPass(0);
  return hr;
}

HRESULT SetNormalMapParameters(NormalMapEffect* holder, D3DTexture* texture, D3DTexture* normalMap,
                               D3DTexture* reflection, D3DTexture* underWater, float waterWave,
                               float underWave, float heightScale) {
  ID3DXEffect* effect = EffectOf(holder);
  IDirect3DDevice9* device = D3DDevice();
  if (effect == nullptr || device == nullptr) return E_FAIL;
  const D3DApplication& app = *TheD3DApplication;
  const D3DXMATRIX worldView = app.world * app.view;
  effect->SetMatrix("mWV", &worldView);
  D3DXMATRIX viewToObject;
  D3DXVECTOR4 eye{0, 0, 0, 1};
  // The eye is the origin of view space, so the inverse of world x view brings it into object
  // space: a pure shift of (0,0,10) puts it at (0,0,-10). A matrix without an inverse leaves it at
  // the origin.
  if (D3DXMatrixInverse(&viewToObject, nullptr, &worldView) != nullptr)
    D3DXVec4Transform(&eye, &eye, &viewToObject);
  effect->SetVector("vEyePos", &eye);
  D3DXMATRIX toObject;
  // If the world matrix has no inverse, identity leaves the lights in world coordinates.
  if (D3DXMatrixInverse(&toObject, nullptr, &app.world) == nullptr) D3DXMatrixIdentity(&toObject);
  SetLightingParameters(effect, device, toObject);
  SetFogParameter(effect, device);
  effect->SetTexture("DecaleTex", DeviceTexture(texture));
  const D3DXMATRIX texture0 = TextureTransform(device, 0);
  const D3DXMATRIX texture1 = TextureTransform(device, 1);
  effect->SetMatrix("mTex0", &texture0);
  effect->SetMatrix("mTex1", &texture1);
  // "DefaultMap" and "DefaultMap2" (0 and 1) take none of these parameters.
  if (holder->technique > 1) {
    if (normalMap != nullptr) effect->SetTexture("NormalMap", normalMap->texture);
    if (reflection != nullptr) {
      effect->SetTexture("ReflectMap", reflection->texture);
      effect->SetFloat("Aspect", kReflectionAspect);
      effect->SetFloat("WaterWave", waterWave);
    }
    // Set even without a reflection, since effect parameters keep their values and the previous
    // material's true would otherwise stay.
    effect->SetBool("ReflectEnable", reflection != nullptr);
    if (underWater != nullptr) {
      effect->SetTexture("UnderMap", underWater->texture);
      effect->SetFloat("UnderWave", underWave);
    }
    effect->SetFloat("HeightScale", heightScale);
  }
  // Parameters changed between BeginPass and EndPass reach the device only through this call.
  return effect->CommitChanges();
}

HRESULT EndNormalMapTechnique(NormalMapEffect* holder) {
  ID3DXEffect* effect = EffectOf(holder);
  if (effect == nullptr) return E_FAIL;
  const HRESULT hr = effect->EndPass();
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // The marker is cleared only if it names this effect, so another one that is active keeps its
  // mark.
  if (ActiveEffect == holder->effect) ActiveEffect = nullptr;
  effect->End();
  return hr;
}
