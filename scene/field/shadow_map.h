// `SShadowMap`: the shadow texture rendered from the light and its depth surface, the shadow
// effect, and the light view and projection focused on what the camera sees; the casting and
// receiving passes with their effect parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"

class D3DEffect;
class D3DSurface;
class D3DTexture;

struct SShadowMap {
  // Strength 0.7, bias 0.01, no resources, identity matrices.
  SShadowMap();
  ~SShadowMap();
  SShadowMap(const SShadowMap&) = delete;
  SShadowMap& operator=(const SShadowMap&) = delete;

  D3DTexture* texture = nullptr;  // the render target "SHADOWMAP"
  D3DSurface* depth = nullptr;
  D3DEffect* effect = nullptr;  // "ShadowMap"
  float strength = 0.7f;
  float bias = 0.01f;
  D3DLIGHT9 light{};  // only its direction is used
  D3DXVECTOR3 sceneMin{0, 0, 0};
  D3DXVECTOR3 sceneMax{0, 0, 0};
  D3DXMATRIX lightProjection;
  D3DXMATRIX lightView;
  D3DXMATRIX view;
  D3DXMATRIX projection;
  D3DXMATRIX combined;
  // The render states `BeginShadowScene` saved, put back by `EndShadowScene`.
  uint32_t savedStates[11] = {};
  // What the casting pass replaced, given back by `EndShadowCast`.
  IDirect3DSurface9* keptTarget = nullptr;
  IDirect3DSurface9* keptDepth = nullptr;
  D3DVIEWPORT9 keptViewport{};
};

// The texture (R16F when the device renders to it, else R32F) and depth surface of the size.
HRESULT CreateShadowMap(SShadowMap* map, uint32_t width, uint32_t height);
// Texture, depth surface and effect released.
void ReleaseShadowMap(SShadowMap* map);
// Their pointers emptied without a release: the device's wholesale release took them.
void ForgetResources(SShadowMap& map);
void SetShadowMapLight(SShadowMap* map, const D3DLIGHT9& light);

// Saves the states the passes change, focuses the light on the camera's view of the scene box and
// begins the effect. Fails, with the states put back and the effect not begun, when the focus gives
// no usable projection (nothing of the scene in view, or the light along the view): that frame is
// then drawn without shadows.
HRESULT BeginShadowScene(SShadowMap* map);
// Renders into the shadow texture with the light's matrices (pass 0).
HRESULT BeginShadowCast(SShadowMap* map);
// Gives back the render target, depth surface and viewport the cast replaced.
HRESULT EndShadowCast(SShadowMap* map);
HRESULT DrawShadowCaster(SShadowMap* map, D3DTexture* texture);
// Multiplies the frame by the shadow (pass 1).
HRESULT BeginShadowReceive(SShadowMap* map);
HRESULT EndShadowReceive(SShadowMap* map);
HRESULT DrawShadowReceiver(SShadowMap* map, D3DTexture* texture, float fade);
// Puts the saved states back and ends the effect.
HRESULT EndShadowScene(SShadowMap* map);
