// The field mode's part of each model pass: its drawables, and the effect layers that belong after
// the pass; effects are stepped at the first pass of a drawn frame.
#include "battle/field/field_system.h"
#include "media/device/d3d_application.h"
#include "media/graphic/render_guards.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_batch.h"
#include "services/skill_effects.h"

namespace orvane::field {

namespace {

constexpr uint32_t kAllGroups = 0xFFFFFFFF;
constexpr int32_t kAfterField = 5;  // the hook's code once the whole field is drawn

bool layer_live(int32_t layer) { return g_effectLayerCount[layer] > 0 && EffectTableCount() > 0; }

}  // namespace

bool system_t::draw_pass_hook(const field_t&, EMDLBLEND code, uint32_t flags) {
  if (flags != 0) return true;
  IDirect3DDevice9* device = D3DDevice();
  uint32_t alpha_ref = 0;
  if (SUCCEEDED(device->GetRenderState(D3DRS_ALPHAREF, &alpha_ref)) && alpha_ref > 1)
    device->SetRenderState(D3DRS_ALPHAREF, 1);
  if (code == MDLBLEND_ALPHA2) {
    const graphic::transform_guard_t field_world(D3DTS_WORLD, saved_world);
    draw_overlays();
  }
  const bool result = drawables.draw_pass(code);
  draw_pass_effects(code);
  return result;
}

void system_t::begin_frame_effects() {
  if (!effects_begun) {
    effects_begun = true;
    CaptureEffectView();
    SkillEffectsServices().ApplyEffectLights();
    if (accumulated_time > 0.0) {
      UpdateEffects(accumulated_time);
      accumulated_time = 0.0;
    }
  }
  if (layer5_drawn) return;
  layer5_drawn = true;
  if (!layer_live(5)) return;
  g_effectDrawMask = kAllGroups;
  const graphic::render_state_guard_t specular(D3DRS_SPECULARENABLE, false);
  const graphic::render_state_guard_t fog(D3DRS_FOGENABLE, false);
  const graphic::render_state_guard_t lighting(D3DRS_LIGHTING, false);
  DrawEffectTableLayer(5);
}

// Layer 0 is drawn by its own pass, with its own alpha test; the layers drawn straight from the
// table after the alpha2 groups are held at LESS.
void system_t::draw_pass_effects(EMDLBLEND code) {
  begin_frame_effects();
  switch (static_cast<int32_t>(code)) {
    case MDLBLEND_ALPHA: DrawEffects(0, kAllGroups); break;
    case MDLBLEND_ADD: DrawEffects(3, kAllGroups); break;
    case MDLBLEND_SUB:
      if (layer_live(4)) DrawEffectTableLayer(4);
      break;
    case kAfterField:
      if (layer_live(6)) {
        const graphic::sprite_state_guard_t sprite_states;
        DrawEffectTableLayer(6);
      }
      break;
    case MDLBLEND_ALPHA2:
      if (layer_live(1) || layer_live(2)) {
        const graphic::render_state_guard_t alpha_func(D3DRS_ALPHAFUNC,
                                                       static_cast<uint32_t>(D3DCMP_LESS));
        DrawEffectTableLayer(1);
        DrawEffectTableLayer(2);
        g_effectDrawLayer = 1;
      }
      break;
    default: break;
  }
}

void system_t::draw_layer() {
  layer5_drawn = false;
  if (effects_begun) {
    effects_begun = false;
    ResetVertexBatch();
  }
  orvane::system::system_t::draw_layer();
}

}  // namespace orvane::field
