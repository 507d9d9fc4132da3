// Drawing the scenario screen: the game mode below or the background colour, the pictures in
// priority order with their rule transitions, the scenario's effect layer and the curtain bars.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/canvas.h"
#include "core/process.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "media/device/device_helpers.h"
#include "scenario/pictures.h"
#include "scenario/scenario_state.h"
#include "scenario/sprite_draw.h"
#include "services/scene_renderer.h"
#include "services/skill_effects.h"

namespace {

// Both values go to DrawEffects in DrawScenarioEffects and choose which effects are drawn over the
// pictures.
constexpr int32_t kScenarioEffectLayer = 3;
constexpr uint32_t kScenarioEffectMask = 0x80000000u;

struct PictureDrawBackBufferSize {
  float width, height;
};

// TheD3DApplication is read without a test; DrawPictures returns early when it is null, so call
// this only from beneath that check.
PictureDrawBackBufferSize BackBuffer() {
  const D3DPRESENT_PARAMETERS& p = TheD3DApplication->presentParameters;
  return {static_cast<float>(p.BackBufferWidth), static_cast<float>(p.BackBufferHeight)};
}

void SetViewport(const RECT& box) {
  // Right and bottom are exclusive edges: a box from 240 to 1680 gives a width of 1440. The fields
  // are unsigned, so the box must not be inverted or start left of or above 0.
  D3DVIEWPORT9 viewport{};
  viewport.X = static_cast<uint32_t>(box.left);
  viewport.Y = static_cast<uint32_t>(box.top);
  viewport.Width = static_cast<uint32_t>(box.right - box.left);
  viewport.Height = static_cast<uint32_t>(box.bottom - box.top);
  viewport.MinZ = 0;
  viewport.MaxZ = 1;
  D3D_SetViewport(viewport);
}

// The first process below the scenario and the system menu draws when it is shown; otherwise the
// letterbox is cleared to the background colour.
void DrawGameModeBelow(IDirect3DDevice9* device) {
  // The walk ends at the first process that is neither of the two skipped names. If that one is
  // hidden, the processes under it are not tried and the background colour is used.
  for (size_t i = 0; CProcess* process = GetProcessFromTop(i); ++i) {
    if (process->name() == "Script" || process->name() == "SystemMenu") continue;
    if (process->shown) {
      process->Draw();
      return;
    }
    break;
  }
  // Clear without rectangles covers the current viewport, so it is narrowed first. The bars
  // outside the letterbox keep the black that DrawPictures gave them.
  SetViewport(LetterboxRect);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ScenarioBackgroundColor, 0.0f, 0);
}

void SetPictureStates(IDirect3DDevice9* device) {
  // LoadLayerImage makes texture coordinates above 1 when tiling exceeds 1; wrapping repeats the
  // image there.
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  // With depth testing and depth writes off, the drawing order alone decides which picture covers
  // which, so the list must be sorted before drawing.
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  SetTextureTimesDiffuse();
}

// The entry must hold a layer or a sprite, since the sprite is used without a test. The result is
// a reference, so assigning to it changes the picture itself.
uint32_t& ColourOf(PictureEntry& entry) {
  return entry.layer != nullptr ? entry.layer->colour : entry.sprite->colour;
}

void SetColour(PictureEntry& entry, uint32_t colour) {
  ColourOf(entry) = colour;
  // MakeLayerQuad also writes the colour into the vertices, so a layer has to be told that its
  // alpha differs. Sprites have no such flag here.
  if (entry.layer != nullptr) entry.layer->flags |= kPlaneAlphaChanged;
}

// ownBlend is false just for the alpha-test transition, which has already set blend factors of its
// own.
void DrawPicture(PictureEntry& entry, bool ownBlend) {
  if (entry.layer != nullptr)
    entry.layer->Draw(ownBlend);
  else
    DrawSprite(entry.sprite.get(), ownBlend);
}

void BeginTransitionEffect(PictureEntry& entry) {
  ID3DXEffect* effect = entry.effect->effect;
  effect->SetTechnique(entry.technique);
  entry.effect->Begin();
  effect->BeginPass(0);
  effect->SetFloat("Smooth", entry.smooth);
  // The parameter is set inside an active pass, where D3DX passes changes on to the device only
  // after CommitChanges.
  effect->CommitChanges();
}

void EndTransitionEffect(const PictureEntry& entry) {
  ID3DXEffect* effect = entry.effect->effect;
  effect->EndPass();
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // ActiveEffect is shared, so it is changed under the graphics lock, and only while it still
  // names this effect; another one made active in the meantime stays.
  if (ActiveEffect == entry.effect) ActiveEffect = nullptr;
  effect->End();
}

// Without shaders: opaque pixels where rule alpha x picture alpha reaches the picture's opacity.
void BeginAlphaTestTransition(IDirect3DDevice9* device, uint32_t alpha) {
  // Alpha 255 gives reference 0, so each pixel passes. Alpha 128 gives about 127.5, cut to 127, so
  // pixels pass where the rule is at about half strength or more.
  const auto reference = static_cast<uint32_t>(std::trunc((1.0f - alpha / 255.0f) * 256.0f));
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHAREF, reference);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  // Pixels that pass replace the screen outright instead of being mixed with it.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  // The rule is sampled with the picture's own texture coordinates. Stage 1 then passes the colour
  // through unchanged and multiplies the two alphas, which is the value the test compares.
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

// Puts stage 1 back to its Direct3D defaults. The alpha reference and function stay as set, but
// have no effect while the test is off.
void EndAlphaTestTransition(IDirect3DDevice9* device) {
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void DrawEntry(IDirect3DDevice9* device, PictureEntry& entry) {
  if (entry.rule == nullptr) {
    DrawPicture(entry, true);
    return;
  }
  // Kept because the alpha-test path overwrites the colour for the draw and has to restore it
  // afterwards.
  const uint32_t colour = ColourOf(entry);
  const bool byEffect = entry.effect != nullptr && entry.effect->effect != nullptr;
  if (byEffect) {
    BeginTransitionEffect(entry);
  } else {
    BeginAlphaTestTransition(device, colour >> 24);
    // The opacity is already in the test reference. Leaving it in the colour as well would count
    // it twice, because the tested alpha includes the picture's.
    SetColour(entry, colour | 0xFF000000u);
  }
  D3D_SetTexture(entry.rule, 1);  // logs its own failure
  DrawPicture(entry, byEffect);
  if (byEffect) {
    EndTransitionEffect(entry);
  } else {
    EndAlphaTestTransition(device);
    SetColour(entry, colour);
  }
  D3D_SetTexture(nullptr, 1);
}

void DrawScenarioEffects(IDirect3DDevice9* device) {
  SceneRendererServices().CaptureEffectView();
  SkillEffectsServices().ApplyEffectLights();
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  // Additive blending: effects brighten what is beneath them, and black adds nothing.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  SceneRendererServices().DrawEffects(kScenarioEffectLayer, kScenarioEffectMask);
  SceneRendererServices().ClearEffectViewCapture();
}

// Bars closing in from the letterbox's edges while the curtain runs.
void DrawCurtain(IDirect3DDevice9* device) {
  const ScenarioState& s = TheScenarioState;
  if (s.waitSeconds == 0 && s.curtainMode == 0) return;
  // At 0.25 seconds v is 0.5: k is 1, so the bars have their full width, with alpha 127. Full
  // opacity comes at 0.5 seconds. A nonzero curtainMode runs this backwards, from full bars at 0
  // to none at 0.5.
  float v = static_cast<float>(2 * s.waitSeconds);
  if (s.curtainMode != 0) v = 1 - v;
  const auto alpha = static_cast<uint32_t>(std::clamp(std::trunc(v * 255), 0.0f, 255.0f));
  const D3DCOLOR colour = alpha << 24;
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  const float k = std::clamp(2 * v, 0.0f, 1.0f);
  const auto [width, height] = BackBuffer();
  const RECT& box = LetterboxRect;
  // Bars grow from the screen's edge to the letterbox's edge. Side bars take precedence over top
  // and bottom ones, and a letterbox touching the left and top edges gets none.
  if (box.left > 0) {
    const float left[4] = {0, 0, static_cast<float>(box.left) * k, height};
    const float right[4] = {width - (width - static_cast<float>(box.right)) * k, 0, width, height};
    D3D_ColorFill(left, colour);
    D3D_ColorFill(right, colour);
  } else if (box.top > 0) {
    const float top[4] = {0, 0, width, static_cast<float>(box.top) * k};
    const float bottom[4] = {0, height - (height - static_cast<float>(box.bottom)) * k, width,
                             height};
    D3D_ColorFill(top, colour);
    D3D_ColorFill(bottom, colour);
  }
}

}  // namespace

void DrawPictures(float) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr || TheD3DApplication == nullptr) return;
  const auto [width, height] = BackBuffer();
  SetViewport(RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)});
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.0f, 0);
  // Replaces the depth of 0 from the clear above with 1, and leaves the colour alone, before the
  // game mode below draws.
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  DrawGameModeBelow(device);
  // Set after the game mode below has drawn, because its drawing may leave other device states
  // behind.
  SetPictureStates(device);
  // Entries appended since the last UpdatePictures are still at the end of the list, and
  // CrossFadeScreen draws outside the update, so the order is made again here.
  SortPictures();
  for (PictureEntry& entry : Pictures()) DrawEntry(device, entry);
  DrawScenarioEffects(device);
  DrawCurtain(device);
}
