// The model groups of one field pass in their fixed order.
#include "scene/field/draw_model_passes.h"

#include "media/device/d3d_application.h"
#include "scene/field/field_pass_plan.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model_draw_groups.h"

namespace {

// Subsets of every kind of flags but the stencil windows: plain and see-through.
constexpr uint32_t kPlainGroups = 9;
// This bit reverses the cull mode for the pass, and it or the bit below keeps shadows out of it.
constexpr uint32_t kDrawModelPassesPassReflect = 0x20;
constexpr uint32_t kDrawModelPassesPassUnder = 0x04000000;
// These two bits are set in FieldPassFlags just while their sub-pass runs, so the hook and the
// group draws can tell which one they are in.
constexpr uint32_t kPassShadowCast = 0x10000000;
constexpr uint32_t kPassShadowReceive = 0x20000000;

// The values follow drawing order: receiving reads the map that casting has filled, so casting has
// to come first.
enum ESubPass { kNormal = 0, kShadowCast = 1, kShadowReceive = 2 };

// With no hook installed the pass goes on; a hook returning false makes the callers stop.
bool CallHook(int32_t code, CFieldMap* map) {
  return FieldDrawHook == nullptr || FieldDrawHook(code, FieldPassFlags, map);
}

// A negative highest layer counts as no subset of the kind, which lets callers skip the draw and
// its state changes.
bool KindUsed(EMDLBLEND kind) { return MaxBlendLayer(kind) >= 0; }

void Draw(CFieldMap* map, uint32_t mask, EMDLBLEND kind) {
  DrawBlendGroup(map, mask, kind, kAllLayers);
}

void Sorted(CFieldMap* map, uint32_t mask, EMDLBLEND kind) {
  DrawSortedBlendGroup(map, mask, kind, kAllLayers);
}

// Holds what one pass must remember between its steps: the cull mode and filters to return to, and
// whether shadows are still on. Draw runs the steps in order: start hook, clip window, sub-passes,
// blended groups. Make a new object for each pass. The member Draw hides the free function of that
// name, hence the `::Draw` calls inside the class.
class ModelPass {
 public:
  ModelPass(IDirect3DDevice9* device, CFieldMap* map) : device_(device), map_(map) {}

  bool Draw() {
    Set(D3DRS_CULLMODE,
        (FieldPassFlags & kDrawModelPassesPassReflect) != 0 ? D3DCULL_CW : D3DCULL_CCW);
    if (!CallHook(kHookPassStart, map_)) return false;
    ReadFilters();
    // Read back after the start hook, as the filters are, so a cull mode the hook has set is the
    // one the sub-passes return to.
    device_->GetRenderState(D3DRS_CULLMODE, &cull_);
    Set(D3DRS_ZWRITEENABLE, TRUE);
    Set(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    Set(D3DRS_ALPHABLENDENABLE, FALSE);
    Set(D3DRS_ALPHATESTENABLE, FALSE);
    // Must come before the sub-passes, because DrawPoket tests for the stencil value 1 that is
    // written here.
    if ((FieldFeatureMask & kFeatureClip) != 0) MarkClipWindow();
    if (!DrawSubPasses()) return false;
    // Tested again because a failed shadow scene clears the flag during the sub-passes, and then
    // there is no scene to end.
    if (shadowing_) EndShadowing();
    return DrawBlendedGroups();
  }

 private:
  void Set(D3DRENDERSTATETYPE state, uint32_t value) { device_->SetRenderState(state, value); }
  void Blend(D3DBLEND source, D3DBLEND destination) {
    Set(D3DRS_SRCBLEND, source);
    Set(D3DRS_DESTBLEND, destination);
  }

  // Stage 0 stands for both stages: SetFilters writes the values read here to stages 0 and 1.
  void ReadFilters() {
    device_->GetSamplerState(0, D3DSAMP_MINFILTER, &minFilter_);
    device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &magFilter_);
    device_->GetSamplerState(0, D3DSAMP_MAXANISOTROPY, &anisotropy_);
  }
  void SetFilters(uint32_t minFilter, uint32_t magFilter, uint32_t anisotropy) {
    for (uint32_t stage = 0; stage < 2; ++stage) {
      device_->SetSamplerState(stage, D3DSAMP_MINFILTER, minFilter);
      device_->SetSamplerState(stage, D3DSAMP_MAGFILTER, magFilter);
      device_->SetSamplerState(stage, D3DSAMP_MAXANISOTROPY, anisotropy);
    }
  }
  // At most linear filtering, without anisotropy.
  void ReduceFilters() {
    // The filter constants rise from none (0) through point (1) and linear (2) to anisotropic (3),
    // so the minimum turns 3 into 2 and leaves point filtering as it is.
    SetFilters(std::min<uint32_t>(minFilter_, D3DTEXF_LINEAR),
               std::min<uint32_t>(magFilter_, D3DTEXF_LINEAR), 0);
  }
  void RestoreFilters() { SetFilters(minFilter_, magFilter_, anisotropy_); }

  // `@clip` subsets raise the stencil to 1 where they cover, changing nothing else.
  void MarkClipWindow() {
    Set(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    // With the depth test off, parts of the window hidden behind other geometry are marked too.
    Set(D3DRS_ZENABLE, FALSE);
    Set(D3DRS_ZWRITEENABLE, FALSE);
    Set(D3DRS_STENCILENABLE, TRUE);
    Set(D3DRS_STENCILREF, 0);
    Set(D3DRS_STENCILMASK, 0xFFFFFFFF);
    Set(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    // Only a pixel still at 0 passes and is raised to 1. Where a second subset overlaps, 1 no
    // longer equals 0 and the value is kept, so the mark does not climb to 2. This needs a stencil
    // cleared to 0 beforehand.
    Set(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    Set(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    Set(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    Set(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    ReduceFilters();
    Set(D3DRS_ALPHABLENDENABLE, TRUE);
    // The result is source times 0 plus target times 1, which leaves the colour as it was.
    Blend(D3DBLEND_ZERO, D3DBLEND_ONE);
    ::Draw(map_, kFeatureClip, MDLBLEND_COPY);
    Set(D3DRS_ALPHABLENDENABLE, FALSE);
    RestoreFilters();
    Set(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    Set(D3DRS_ZENABLE, TRUE);
    Set(D3DRS_ZWRITEENABLE, TRUE);
    Set(D3DRS_STENCILENABLE, FALSE);
  }

  // The normal sub-pass, and with a shadow map the casting and receiving ones. A shadow focus that
  // gives no projection leaves the frame without shadows.
  bool DrawSubPasses() {
    // Reflecting and under passes run the normal sub-pass alone, even when a shadow map exists.
    shadow_ = TheShadowMap.Get();
    shadowing_ = shadow_ != nullptr &&
                 (FieldFeatureMask & (kFeatureShadowCast | kFeatureShadowReceive)) != 0 &&
                 (FieldPassFlags & (kDrawModelPassesPassReflect | kDrawModelPassesPassUnder)) == 0;
    if (shadowing_) {
      D3DLIGHT9 light{};
      // Shadows follow device light 0, so that light has to be set before the pass is drawn.
      device_->GetLight(0, &light);
      SetShadowMapLight(shadow_, light);
    }
    for (const ESubPass s : {kNormal, kShadowCast, kShadowReceive}) {
      if (s != kNormal && !shadowing_) break;
      if (!DrawSubPass(s)) return false;
    }
    return true;
  }

  // Puts back the states the sub-pass before has changed, then opens the shadow work. False means
  // that the shadow scene did not start, not that the pass should stop.
  bool BeginSubPass(ESubPass s) {
    Set(D3DRS_CULLMODE, cull_);
    Set(D3DRS_ALPHABLENDENABLE, FALSE);
    Set(D3DRS_ALPHATESTENABLE, FALSE);
    Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
    if (s == kShadowCast) {
      // The filters stay reduced from here through the receiving sub-pass and the blended groups;
      // DrawBlendedGroups restores them at its end.
      ReduceFilters();
      // The scene opened here stays open across casting and receiving. EndShadowing closes it, or
      // DrawSubPass when the hook stops the pass.
      if (FAILED(BeginShadowScene(shadow_))) {
        // Clearing the flag ends the loop in DrawSubPasses, skips EndShadowing and limits
        // DrawFadedSubsets to its first round.
        shadowing_ = false;
        return false;
      }
      BeginShadowCast(shadow_);
      FieldPassFlags |= kPassShadowCast;
    } else if (s == kShadowReceive) {
      BeginShadowReceive(shadow_);
      FieldPassFlags |= kPassShadowReceive;
    }
    return true;
  }

  // The casting sub-pass gives the frame's target back, and each shadow sub-pass its effect pass,
  // even when the hook stops the pass inside it: what follows must not draw into the shadow map.
  void EndSubPass(ESubPass s) {
    if (s == kShadowCast) {
      FieldPassFlags &= ~kPassShadowCast;
      EndShadowCast(shadow_);
    } else if (s == kShadowReceive) {
      FieldPassFlags &= ~kPassShadowReceive;
      EndShadowReceive(shadow_);
    }
  }

  // Draws solid kinds first, then alpha-tested ones, then blended ones over them. False comes from
  // the hook alone; a sub-pass that could not begin counts as done.
  bool DrawSubPass(ESubPass s) {
    if (!BeginSubPass(s)) return true;
    DrawPoket(s);
    ::Draw(map_, kPlainGroups, MDLBLEND_COPY);
    // The alpha-tested kinds show both faces, so culling is off until they are drawn.
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Set(D3DRS_ALPHATESTENABLE, TRUE);
    if (KindUsed(MDLBLEND_MASK)) DrawReduced(s, MDLBLEND_MASK);
    ::Draw(map_, kPlainGroups, MDLBLEND_ANTI);
    Set(D3DRS_CULLMODE, cull_);
    // Called once per sub-pass, so up to three times in a pass with the same code; the shadow bits
    // in FieldPassFlags tell the calls apart.
    if (!CallHook(MDLBLEND_COPY, map_)) {
      EndSubPass(s);
      // Stopping here bypasses EndShadowing, so the open shadow scene has to be closed on the
      // spot.
      if (s != kNormal) EndShadowScene(shadow_);
      return false;
    }
    if (s == kNormal) Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // Blending is left on when the sub-pass ends, and DrawBlendedGroups relies on that, since it
    // does not switch it on itself.
    Set(D3DRS_ALPHABLENDENABLE, TRUE);
    Set(D3DRS_ALPHATESTENABLE, FALSE);
    Sorted(map_, kPlainGroups, MDLBLEND_COPYA);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (KindUsed(MDLBLEND_COPYM)) {
      Set(D3DRS_ALPHATESTENABLE, TRUE);
      DrawReduced(s, MDLBLEND_COPYM);
      Set(D3DRS_ALPHATESTENABLE, FALSE);
    }
    // Faded subsets cast here with the alpha test on, but their visible draw and their received
    // shadow wait for DrawFadedSubsets, after the other blended groups.
    if (s == kShadowCast && (FieldFeatureMask & kFeatureTrans) != 0) {
      Set(D3DRS_CULLMODE, cull_);
      Set(D3DRS_ALPHATESTENABLE, TRUE);
      Sorted(map_, kFeatureTrans, MDLBLEND_ALPHA);
      Set(D3DRS_ALPHATESTENABLE, FALSE);
    }
    EndSubPass(s);
    return true;
  }

  // `@poket` subsets: cast whole, else only inside the `@clip` window, blended in the normal
  // sub-pass.
  void DrawPoket(ESubPass s) {
    if ((FieldFeatureMask & kFeaturePoket) == 0) return;
    if (s == kShadowCast) {
      ::Draw(map_, kFeaturePoket, MDLBLEND_COPY);
      return;
    }
    Set(D3DRS_STENCILENABLE, TRUE);
    // Matches the mark left by MarkClipWindow. Passing pixels keep their value, so the window is
    // still there for the receiving sub-pass.
    Set(D3DRS_STENCILREF, 1);
    Set(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    Set(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    if (s == kShadowReceive) {
      ::Draw(map_, kFeaturePoket, MDLBLEND_COPY);
    } else {
      Set(D3DRS_ALPHABLENDENABLE, TRUE);
      Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      ::Draw(map_, kFeaturePoket, MDLBLEND_COPY);
      Set(D3DRS_ALPHABLENDENABLE, FALSE);
      Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
    }
    Set(D3DRS_STENCILENABLE, FALSE);
  }

  // The plain group of the kind, with reduced filters in the normal sub-pass.
  void DrawReduced(ESubPass s, EMDLBLEND kind) {
    // The shadow sub-passes already run with reduced filters, and restoring here would undo that.
    if (s == kNormal) ReduceFilters();
    ::Draw(map_, kPlainGroups, kind);
    if (s == kNormal) RestoreFilters();
  }

  // Leaves the states a normal sub-pass would have left, so the blended groups start alike with
  // and without shadows.
  void EndShadowing() {
    EndShadowScene(shadow_);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Set(D3DRS_ALPHABLENDENABLE, TRUE);
    Set(D3DRS_ALPHATESTENABLE, FALSE);
    Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  }

  // Fog, specular and lighting off (the fog colour black) around a group, back on after its hook.
  class UnlitGroup {
   public:
    // The states change on construction, but there is no destructor to undo it: Restore has to be
    // called, and after the hook, so that what the hook draws is unlit too.
    UnlitGroup(IDirect3DDevice9* device, bool blackFog) : device_(device) {
      for (size_t i = 0; i < 3; ++i) {
        device_->GetRenderState(kStates[i], &kept_[i]);
        device_->SetRenderState(kStates[i], FALSE);
      }
      // Entry 0 is the fog switch, so the order of kStates matters; the fog colour is touched only
      // if fog was on.
      blackFog_ = blackFog && kept_[0] != 0;
      if (!blackFog_) return;
      device_->GetRenderState(D3DRS_FOGCOLOR, &fogColour_);
      device_->SetRenderState(D3DRS_FOGCOLOR, 0x00000000);
    }
    void Restore() {
      if (blackFog_) device_->SetRenderState(D3DRS_FOGCOLOR, fogColour_);
      for (size_t i = 0; i < 3; ++i) device_->SetRenderState(kStates[i], kept_[i]);
    }

   private:
    static constexpr D3DRENDERSTATETYPE kStates[3] = {D3DRS_FOGENABLE, D3DRS_SPECULARENABLE,
                                                      D3DRS_LIGHTING};
    IDirect3DDevice9* device_;
    uint32_t kept_[3] = {};
    bool blackFog_ = false;
    uint32_t fogColour_ = 0;
  };

  // Multiplied, subtracted, blended, soft-edged and added groups, and the faded see-through ones.
  bool DrawBlendedGroups() {
    // Depth is still tested but no longer written, so these groups are hidden by solid ones
    // without hiding each other.
    ReduceFilters();
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Set(D3DRS_ZWRITEENABLE, FALSE);
    // The target is multiplied by the source: a source of 0.5 halves it and white leaves it
    // unchanged.
    Blend(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
    if (KindUsed(MDLBLEND_MULTI)) ::Draw(map_, kPlainGroups, MDLBLEND_MULTI);
    if (!CallHook(MDLBLEND_MULTI, map_)) return false;

    UnlitGroup subtracted(device_, true);
    // The target is multiplied by one minus the source: 0.25 leaves three quarters of it and black
    // changes nothing.
    Blend(D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR);
    ::Draw(map_, kPlainGroups, MDLBLEND_SUB);
    if (!CallHook(MDLBLEND_SUB, map_)) return false;
    subtracted.Restore();

    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    Set(D3DRS_ZWRITEENABLE, FALSE);
    Sorted(map_, MEF_PLAIN, MDLBLEND_ALPHA);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (!CallHook(MDLBLEND_ALPHA, map_)) return false;

    if (KindUsed(MDLBLEND_ANTI)) DrawSoftEdges();
    Sorted(map_, kPlainGroups, MDLBLEND_ALPHA2);
    Set(D3DRS_CULLMODE, D3DCULL_NONE);
    if (!CallHook(MDLBLEND_ALPHA2, map_)) return false;

    UnlitGroup added(device_, false);
    // The source, weighted by its alpha, is added to the target, so it can only brighten.
    Blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    ::Draw(map_, kPlainGroups, MDLBLEND_ADD);
    if (!CallHook(MDLBLEND_ADD, map_)) return false;
    added.Restore();

    if ((FieldFeatureMask & kFeatureTrans) != 0) DrawFadedSubsets();
    RestoreFilters();
    return true;
  }

  // `anti` subsets again, blended where their alpha test failed before.
  void DrawSoftEdges() {
    Set(D3DRS_ALPHATESTENABLE, TRUE);
    // The exact complement of GREATEREQUAL: with a reference of 128, alpha 128 was drawn solid
    // before and 127 is blended now. The usual function is put back because the other alpha-tested
    // draws count on it.
    Set(D3DRS_ALPHAFUNC, D3DCMP_LESS);
    ::Draw(map_, kPlainGroups, MDLBLEND_ANTI);
    Set(D3DRS_ALPHATESTENABLE, FALSE);
    Set(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  }

  // Faded see-through subsets, and with shadows their receiving sub-pass.
  void DrawFadedSubsets() {
    for (int32_t j = 0; j < (shadowing_ ? 2 : 1); ++j) {
      if (j == 1) {
        // EndShadowing has closed the earlier scene, so receiving needs a new one. If it fails,
        // the subsets from the first round stay, just without shadows.
        if (FAILED(BeginShadowScene(shadow_))) return;
        BeginShadowReceive(shadow_);
        FieldPassFlags |= kPassShadowReceive;
      }
      Set(D3DRS_CULLMODE, cull_);
      if (j == 0) Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      Sorted(map_, kFeatureTrans, MDLBLEND_ALPHA);
      Set(D3DRS_ALPHATESTENABLE, FALSE);
      if (j == 1) {
        FieldPassFlags &= ~kPassShadowReceive;
        EndShadowReceive(shadow_);
        EndShadowScene(shadow_);
      }
    }
  }

  IDirect3DDevice9* device_;
  CFieldMap* map_;
  // The cull mode as the start hook left it, not as Draw first set it.
  uint32_t cull_ = D3DCULL_CCW;
  uint32_t minFilter_ = 0, magFilter_ = 0, anisotropy_ = 0;
  SShadowMap* shadow_ = nullptr;
  bool shadowing_ = false;
};

}  // namespace

bool DrawModelPasses(CFieldMap* map) {
  IDirect3DDevice9* device = D3DDevice();
  // Without a device nothing is drawn and the caller may go on, since false is kept for a stop by
  // the hook.
  if (device == nullptr) return true;
  return ModelPass(device, map).Draw();
}
