// The screen fade.
#include "efEffect/screen_fade.h"

#include <new>

#include "efEffect/motion_tracks.h"
#include "media/device/d3d_application.h"
#include "scene/effects/effect_state_guards.h"

namespace efEffect {

namespace {

// Covers the screen with one colour for a set life, its alpha shaped by a track. The creator
// installs the track after construction, the update only watches the clock, and each draw works
// out the colour afresh and fills with it under temporary render states.
constexpr int32_t kFadeLayer = 6;

// Integer scaling that rounds down: 200 at alpha 128 gives 100.
uint32_t Scaled(uint32_t channel, uint32_t alpha) { return channel * alpha / 255; }

}  // namespace

CScreenFade::CScreenFade(uint32_t colour, int32_t blendMode, double life)
    : CEffect(kFadeLayer), life(life), colour(colour), alpha(colour >> 24), blendMode(blendMode) {}

bool CScreenFade::Update(double) { return life > localTime; }

uint32_t CScreenFade::DrawColour() const {
  const float one = 1;
  float a = 1;
  alphaTrack(&a, &one, localTime, life);
  const auto drawnAlpha = static_cast<uint32_t>(static_cast<float>(alpha) * a) & 0xFF;
  uint32_t rgb = colour & 0x00FFFFFF;
  // The darken blend ignores source alpha, so the fade has to be carried by the colour channels
  // themselves.
  if (blendMode == kFadeDarken) {
    rgb = Scaled((colour >> 16) & 0xFF, drawnAlpha) << 16 |
          Scaled((colour >> 8) & 0xFF, drawnAlpha) << 8 | Scaled(colour & 0xFF, drawnAlpha);
  }
  return drawnAlpha << 24 | rgb;
}

bool CScreenFade::Draw() {
  TextureStageStateGuard colourOp;
  RenderStateGuard sourceBlend, destinationBlend, depth, depthWrite;
  colourOp.Set(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  sourceBlend.Set(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  destinationBlend.Set(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  depth.Set(D3DRS_ZENABLE, FALSE);
  depthWrite.Set(D3DRS_ZWRITEENABLE, FALSE);
  // The guards above keep the states to put back; these only change the blend for this mode.
  IDirect3DDevice9* device = D3DDevice();
  // The blend is changed only when its guard holds a state, so nothing is altered that could not
  // be put back.
  if (blendMode == kFadeAdditive && !destinationBlend.empty()) {
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  } else if (blendMode == kFadeDarken && !sourceBlend.empty() && !destinationBlend.empty()) {
    // Leaves the screen times one minus the colour: white at alpha 128 roughly halves it, and pure
    // red takes away only red.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
  }
  D3D_ColorFill(nullptr, DrawColour());
  return true;
}

}  // namespace efEffect

efEffect::CScreenFade* CreateScreenFlash(uint32_t colour, int32_t blendMode, double life,
                                         double fadeInEnd, double fadeOutStart) {
  // A failed allocation gives null here instead of an exception, so callers must check the result.
  auto* fade = new (std::nothrow) efEffect::CScreenFade(colour, blendMode, life);
  if (fade == nullptr) return nullptr;
  // The edges are fractions of the life: with a life of 2 s, 0.25 and 0.5 hold full strength from
  // 0.5 s to 1 s.
  fade->alphaTrack = MotionTrack(EnvelopeFloat, t_lerp, {static_cast<float>(fadeInEnd)},
                                 {static_cast<float>(fadeOutStart)});
  return fade;
}
