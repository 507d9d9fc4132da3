// `DrawFieldMaterial` in its steps, and the plain draw of stencil-mask subsets.
#include "scene/field/draw_field_material.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/launch_settings.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "platform/d3dx/d3dx_image.h"
#include "scene/field/bind_subset_material.h"
#include "scene/field/device_reads.h"
#include "scene/field/field_pass_plan.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model.h"
#include "scene/field/normal_map_effect.h"
#include "scene/field/shadow_map.h"
#include "scene/field/subset_cull_draw.h"

namespace {

// Draws one subset with the texture, lighting, scrolling, facing and depth bias its material asks
// for. `DrawFieldMaterial` filters the subset by `FieldPassFlags`, sets the common states and then
// takes one of three ways: a shadow sub-pass, the normal-mapping effect, or the texture stages,
// which may run under a simpler technique of the same effect. Fog, lighting, depth bias, world
// turn and effect are noted in `DrawChanges` as they change, and `PutBack` undoes them after
// whichever way was taken. The shadow map and the effect are shared holders that may be absent, so
// they are tested before use.
constexpr uint32_t kReflectionPass = 0x20;
constexpr uint32_t kUnderWaterPass = 0x04000000;
constexpr uint32_t kImagePasses = kReflectionPass | kUnderWaterPass;
constexpr uint32_t kCastingPass = 0x10000000;
constexpr uint32_t kReceivingPass = 0x20000000;
constexpr uint32_t kTraceFlags = MEF_TRACE_X | MEF_TRACE_Y | MEF_TRACE_Z;
// An angle in radians, about 3.6 degrees.
constexpr float kScrollTurn = 0.06283186f;

// Which of the device's switches the draw turned off, and what it changed, to be put back.
struct DrawChanges {
  bool fogOff = false;
  bool lightingOff = false;
  bool depthBias = false;
  bool turned = false;
  // Holds a meaningful matrix only while `turned` is set.
  D3DXMATRIX keptWorld;
  bool effectBegun = false;
};

// A subset that carries either image bit is left out while either image is drawn. Of the rest, one
// with `MEF_REFLECT_CASTER` appears only in the reflection pass and one with
// `MEF_REFLECT_NO_CASTER` only outside it; a subset with both is never drawn.
bool Skipped(uint32_t flags) {
  if ((flags & kImagePasses) != 0 && (FieldPassFlags & kImagePasses) != 0) return true;
  const bool reflection = (FieldPassFlags & kReflectionPass) != 0;
  if (reflection && (flags & MEF_REFLECT_NO_CASTER) != 0) return true;
  return !reflection && (flags & MEF_REFLECT_CASTER) != 0;
}

void SwitchOff(IDirect3DDevice9* device, uint32_t flags, DrawChanges* changes) {
  // The state is read first so that only fog that was really on is noted; otherwise `PutBack`
  // would switch on fog the frame had off.
  if ((flags & MEF_FOG_DISABLE) != 0 && ReadRenderState(device, D3DRS_FOGENABLE) != 0) {
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    changes->fogOff = true;
  }
  if ((flags & MEF_LIGHT_DISABLE) != 0 && ReadRenderState(device, D3DRS_LIGHTING) != 0) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    changes->lightingOff = true;
  }
}

D3DTexture* CurrentTexture(const D3DObjMeshContainer* c, const SSubsetDraw& r, double t) {
  const SFieldMaterialExtend& e = *r.material;
  // Once a material has frames, the subset's own texture is not used, not even for a frame whose
  // slot is empty.
  if (!e.animeFrames.empty())
    return e.animeFrames[AnimationFrameAt(e.animeFrames.size(), t, e.animePeriod)].get();
  return r.index < c->textures.size() ? c->textures[r.index] : nullptr;
}

// Every vertex of the subset takes the reversed direction of light 0 as its normal.
void FaceTheLight(IDirect3DDevice9* device, D3DObjMeshContainer* c, const SSubsetDraw& r) {
  // This writes into the mesh itself, and `PutBack` does not undo it. The write is repeated with
  // each draw, so the normals follow a light that moves. As all the vertices share one normal, a
  // directional light shades the subset evenly.
  BOOL enabled = FALSE;
  D3DLIGHT9 light{};
  if (FAILED(device->GetLightEnable(0, &enabled)) || !enabled ||
      FAILED(device->GetLight(0, &light)))
    return;
  ID3DXMesh* mesh = c->MeshData.pMesh;
  const int32_t offset = D3D_GetMeshElementOffset(mesh, D3DDECLUSAGE_NORMAL, 0);
  uint8_t* vertices = nullptr;
  // A negative offset means the vertices carry no normal; it is tested before the lock, so that
  // way out leaves nothing to unlock.
  if (offset < 0 || FAILED(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices)))) return;
  const D3DXVECTOR3 normal{-light.Direction.x, -light.Direction.y, -light.Direction.z};
  const uint32_t stride = mesh->GetNumBytesPerVertex();
  // The copy goes straight into the locked buffer, so an index past the vertex count has to be
  // passed over.
  for (const uint32_t v : r.vertices)
    if (v < mesh->GetNumVertices())
      std::memcpy(vertices + size_t{v} * stride + static_cast<size_t>(offset), &normal,
                  sizeof normal);
  mesh->UnlockVertexBuffer();
}

// Direct3D takes float render states as the raw bits in an integer: 1.0 is passed as 0x3F800000,
// where a plain cast would pass 1.
uint32_t DrawFieldMaterialFloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The bias of 0 to 16 moves the subset that many 1/65536 of the depth range toward the viewer.
void SetDepthBias(IDirect3DDevice9* device, float bias, DrawChanges* changes) {
  if (bias == 0) return;
  // Only whole steps count: a bias of 2.7 becomes 2 and is set as -2/65536, about -0.00003.
  const float steps = std::trunc(bias);
  device->SetRenderState(D3DRS_DEPTHBIAS, DrawFieldMaterialFloatBits(-steps / 65536.0f));
  changes->depthBias = true;
}

void SetScrollStages(IDirect3DDevice9* device, const SFieldMaterialExtend& e, double t) {
  // At most three stages are set. `PutBack` walks the same range, so the two loops have to change
  // together.
  for (uint32_t stage = 0; stage < static_cast<uint32_t>(e.scrollCount) && stage < 3; ++stage) {
    const D3DXMATRIX m = ScrollTextureTransform(e, stage, t);
    device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &m);
    device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  }
}

// The subset turned to follow the camera: about y by the view's heading, about the side axis by
// its pitch. With only the z switch it stays as it is.
void FaceTheCamera(uint32_t flags, DrawChanges* changes) {
  if ((flags & kTraceFlags) == 0) return;
  const D3DApplication& app = *TheD3DApplication;
  changes->keptWorld = app.world;
  changes->turned = true;
  const D3DXVECTOR3 d = app.lookAt - app.eye;
  D3DXQUATERNION q;
  D3DXQuaternionIdentity(&q);
  if ((flags & MEF_TRACE_Y) != 0) {
    const D3DXVECTOR3 yAxis{0, 1, 0};
    // The heading is measured from the z axis: a view along +z gives 0 and no turn, one along +x
    // gives a quarter turn.
    D3DXQuaternionRotationAxis(&q, &yAxis, std::atan2(d.x, d.z));
  }
  if ((flags & MEF_TRACE_X) != 0) {
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &app.up, &d);
    const float length = D3DXVec3Length(&d);
    D3DXQUATERNION p;
    // The angle is measured from straight down, and the quarter turn taken off below makes a level
    // view 0: there the arc cosine of 0 is pi/2. Looking straight down gives -pi/2. The clamp
    // keeps rounding from pushing the ratio past 1, where the arc cosine would be no number.
    const float pitch = length > 0 ? std::acos(std::clamp(-d.y / length, -1.0f, 1.0f)) : 0;
    D3DXQuaternionRotationAxis(&p, &side, pitch - std::numbers::pi_v<float> / 2);
    // `D3DXQuaternionMultiply` applies its first operand first, so the heading comes before the
    // tilt, whose axis already lies across the view in world space.
    if ((flags & MEF_TRACE_Y) != 0)
      D3DXQuaternionMultiply(&q, &q, &p);
    else
      q = p;
  }
  D3DXMATRIX turn;
  D3DXMatrixRotationQuaternion(&turn, &q);
  // With row vectors the left matrix acts first, so the subset turns about its model's origin and
  // is then placed in the world; the other order would swing it around the world's origin.
  const D3DXMATRIX world = turn * changes->keptWorld;
  D3D_SetTransform(D3DTS_WORLD, &world);
}

// True means that this is a shadow pass and the caller must draw nothing more, even when the
// subset neither casts nor receives. Casting wins if both pass bits are set.
bool DrawShadowSubPass(D3DObjMeshContainer* c, SSubsetDraw* r, D3DTexture* texture) {
  const bool casting = (FieldPassFlags & kCastingPass) != 0;
  if (!casting && (FieldPassFlags & kReceivingPass) == 0) return false;
  SShadowMap* map = TheShadowMap.Get();
  const uint32_t needed = casting ? MEF_CASTER : MEF_RECEIVER;
  if (map == nullptr || (r->flags & needed) == 0) return true;
  if (casting)
    DrawShadowCaster(map, texture);
  else
    DrawShadowReceiver(map, texture, r->material->fade);
  DrawSubsetWithCull((FieldPassFlags & kReflectionPass) != 0, r, c);
  return true;
}

// The holder can exist without a loaded effect; both cases come back as null, so callers need one
// test.
NormalMapEffect* MaterialEffect() {
  NormalMapEffect* holder = TheNormalMapEffect.Get();
  return holder != nullptr && holder->effect != nullptr ? holder : nullptr;
}

// The subset's normal map while normal mapping is on for it, loaded at the field's reduction; a
// map that does not load turns normal mapping off for the subset. Otherwise the slot is emptied.
D3DTexture* NormalMapOf(D3DObjMeshContainer* c, SSubsetDraw* r, D3DTexture* texture) {
  if (r->index >= c->normalMaps.size()) return nullptr;
  D3DTexture*& slot = c->normalMaps[r->index];
  const bool active =
      Settings.BumpEnable != 0 && (r->flags & MEF_NORMALMAP) != 0 && MaterialEffect() != nullptr;
  if (!active) {
    // The slot owns a reference, so switching `BumpEnable` off frees the map at the subset's next
    // draw, and switching it on again loads it anew.
    if (slot != nullptr) slot->Release();
    slot = nullptr;
    return nullptr;
  }
  if (slot != nullptr) return slot;
  // The reduction is global and changed for this one load; it is put back after success and
  // failure alike, so other textures keep theirs.
  const uint32_t resting = TextureReduction;
  TextureReduction = FieldReductionDivisor(LaunchSettings.FieldReduce);
  const std::string path = SubsetSiblingPath(c, texture, r->material->normalMapTexture);
  if (FAILED(D3D_LoadTexture(path.c_str(), &slot, 0, 0, D3DFMT_UNKNOWN, D3DX_FILTER_NONE,
                             D3DPOOL_MANAGED, 0))) {
    slot = nullptr;
    // With the flag gone the subset counts as inactive from the next draw on, so a missing file is
    // not tried again every frame.
    r->flags &= ~MEF_NORMALMAP;
  }
  TextureReduction = resting;
  return slot;
}

// Normal mapping with the reflection and under-water images where the subset and the frame have
// them.
void DrawNormalMapped(D3DObjMeshContainer* c, SSubsetDraw* r, D3DTexture* texture,
                      D3DTexture* normalMap, DrawChanges* changes) {
  const SFieldMaterialExtend& e = *r->material;
  D3DTexture* reflection = FieldTargets[FIELD_TARGET_REFLECT].Get();
  D3DTexture* underWater = FieldTargets[FIELD_TARGET_UNDER].Get();
  const bool reflect = (r->flags & MEF_REFLECT) != 0 && reflection != nullptr;
  const bool under = e.water[1] != 0 && underWater != nullptr;
  // Without water the choice is 2 or 3 by strength, or 4 with a reflection. Water takes 7 with
  // both images, 6 with the under-water image alone and otherwise 5, even when a reflection image
  // exists; the strength then plays no part in the choice.
  int32_t technique = e.normalMapStrength != 0 ? 3 : 2;
  if ((r->flags & MEF_WATER) != 0)
    technique = under && reflect ? 7 : under ? 6 : 5;
  else if (reflect)
    technique = 4;
  NormalMapEffect* effect = MaterialEffect();
  // The result is kept so that `PutBack` ends only a technique that did begin.
  changes->effectBegun = SUCCEEDED(BeginNormalMapTechnique(effect, technique));
  SetNormalMapParameters(effect, texture, normalMap, reflect ? reflection : nullptr,
                         under ? underWater : nullptr, e.water[0], e.water[1], e.normalMapStrength);
  DrawSubsetWithCull(reflect, r, c);
}

// No texture unbinds the stage, so the texture of an earlier subset does not show on this one.
void BindTexture(D3DTexture* texture, uint32_t stage) {
  if (texture != nullptr)
    D3D_SetTexture(texture, stage);  // a failure is logged
  else
    D3DDevice()->SetTexture(stage, nullptr);
}

void DrawFixedFunctionStages(IDirect3DDevice9* device, D3DObjMeshContainer* c, SSubsetDraw* r,
                             D3DTexture* texture) {
  const bool reflection = (FieldPassFlags & kReflectionPass) != 0;
  const SFieldMaterialExtend& e = *r->material;
  D3DTexture* second = r->index < c->secondTextures.size() ? c->secondTextures[r->index] : nullptr;
  // A second layer takes precedence over double scrolling: a subset with both is drawn here and
  // returns.
  if (second != nullptr && (r->flags & MEF_MULTI) != 0) {
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    BindTexture(texture, 0);
    BindTexture(second, 1);
    DrawSubsetWithCull(reflection, r, c);
    // Stage 1 goes back to disabled, as the frame's base states have it; a following subset with
    // one texture would otherwise be multiplied by this layer.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTexture(1, nullptr);
    if (e.scrollCount > 0)
      device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    return;
  }
  if (e.scrollCount == 2) {
    // Both stages read the first coordinate set, so the mesh needs no second one; the two copies
    // differ only through the transforms from `SetScrollStages`.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // Doubling at both stages makes up for multiplying the texture's alpha by itself. With a
    // vertex alpha of 1 and 0.4 in both samples, stage 0 gives 0.8 and stage 1 gives 0.64, where
    // plain modulation would give 0.16.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    BindTexture(texture, 0);
    BindTexture(texture, 1);
    DrawSubsetWithCull(reflection, r, c);
    // Stage 1 returns to its own coordinate set, which two-layer subsets rely on without setting
    // it.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTexture(1, nullptr);
    return;
  }
  BindTexture(texture, 0);
  DrawSubsetWithCull(reflection, r, c);
}

void PutBack(IDirect3DDevice9* device, const SFieldMaterialExtend& e, const DrawChanges& changes) {
  for (uint32_t stage = 0; stage < static_cast<uint32_t>(e.scrollCount) && stage < 3; ++stage)
    device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  // An integer 0 has the same bits as the float 0, so no conversion is needed here.
  if (changes.depthBias) device->SetRenderState(D3DRS_DEPTHBIAS, 0);
  if (changes.turned) D3D_SetTransform(D3DTS_WORLD, &changes.keptWorld);
  if (changes.fogOff) device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  if (changes.lightingOff) device->SetRenderState(D3DRS_LIGHTING, TRUE);
  // The effect is looked up again and compared with `ActiveEffect`, so the technique is not ended
  // on an effect that is gone or no longer the active one.
  NormalMapEffect* effect = MaterialEffect();
  if (changes.effectBegun && effect != nullptr && ActiveEffect == effect->effect)
    EndNormalMapTechnique(effect);
}

}  // namespace

// The frames are spread evenly over the period and then repeat: with 4 frames, a period of 2 and a
// time of 2.5, the position is 5 and the frame is 1. An empty list also gives 0, which is no valid
// index, so callers have to test for that first.
size_t AnimationFrameAt(size_t frames, double t, float period) {
  // Written as a negation so that a period that is not a number is caught along with zero and
  // negative ones.
  if (frames == 0 || !(period > 0)) return 0;
  const double at = static_cast<double>(frames) * t / period;
  // Catches negative and undefined positions, and keeps the value below 2^64, about 1.84e19, past
  // which the conversion to an integer is undefined.
  if (!(at >= 0) || at >= 1.8e19) return 0;
  return static_cast<size_t>(static_cast<uint64_t>(at) % frames);
}

D3DXMATRIX ScrollTextureTransform(const SCommonMaterialExtend& e, uint32_t stage, double t) {
  // Without a period the offset grows steadily with time. With one it swings: for a period of 4
  // the factor is 1 at time 0, 0 at 1 and -1 at 2, so a `scrollU` of 0.25 moves the texture
  // between 0.25 and -0.25.
  const double w =
      e.scrollPeriod == 0
          ? t
          : std::cos(2 * std::numbers::pi * std::fmod(t, e.scrollPeriod) / e.scrollPeriod);
  // Whole repeats make no difference to a wrapped texture, so only the fraction is kept, with its
  // sign: 2.5 becomes 0.5. Taking it in double keeps the scrolling smooth after a long running
  // time.
  const auto frac = [](double x) { return static_cast<float>(x - std::trunc(x)); };
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  // Stages after the first are scaled and slightly turned, so that two copies of the same texture
  // do not coincide; animated materials stay close to full size.
  if (stage != 0) {
    const bool animated = !e.animeFrames.empty();
    D3DXMATRIX scaling, turn;
    D3DXMatrixScaling(&scaling, animated ? 0.98f : 0.6f, animated ? 0.98f : 0.5f, 1);
    D3DXMatrixRotationZ(&turn, kScrollTurn);
    m = scaling * turn;
  }
  // Two-dimensional coordinates enter the texture transform with 1 as their third component, so
  // the offset belongs in the third row, not the fourth.
  m(2, 0) = frac(e.scrollU * w);
  m(2, 1) = frac(e.scrollV * w);
  return m;
}

int32_t DrawFieldMaterial(CModel* model, D3DObjFrame*, D3DObjMeshContainer* c, SSubsetDraw* r) {
  IDirect3DDevice9* device = D3DDevice();
  // Leaves before any state is touched, so nothing has to be put back; the result is 1 whether or
  // not the subset was drawn.
  if (device == nullptr || r->material == nullptr || Skipped(r->flags)) return 1;
  const SFieldMaterialExtend& e = *r->material;
  const double t = model != nullptr ? model->time : 0;
  DrawChanges changes;
  SwitchOff(device, r->flags, &changes);
  D3DTexture* texture = CurrentTexture(c, *r, t);
  if ((r->flags & MEF_NORMAL_LIGHT) != 0) FaceTheLight(device, c, *r);
  if (r->index < c->materials.size()) device->SetMaterial(&c->materials[r->index].MatD3D);
  SetDepthBias(device, e.zBias, &changes);
  SetScrollStages(device, e, t);
  FaceTheCamera(r->flags, &changes);
  if (!DrawShadowSubPass(c, r, texture)) {
    // Asked in the image passes too, so the slot is loaded or emptied whichever pass reaches the
    // subset first.
    D3DTexture* normalMap = NormalMapOf(c, r, texture);
    NormalMapEffect* effect = MaterialEffect();
    // The reflection and under-water images are drawn without normal mapping, which would itself
    // sample those images.
    if ((FieldPassFlags & kImagePasses) == 0 && normalMap != nullptr) {
      DrawNormalMapped(c, r, texture, normalMap, &changes);
    } else {
      // Without the effect or a texture, the fixed-function stages do the work alone; with both,
      // technique 1 goes with double scrolling and 0 with everything else.
      if (effect != nullptr && texture != nullptr) {
        changes.effectBegun =
            SUCCEEDED(BeginNormalMapTechnique(effect, e.scrollCount == 2 ? 1 : 0));
        D3DTexture* second =
            r->index < c->secondTextures.size() ? c->secondTextures[r->index] : nullptr;
        SetNormalMapParameters(effect, texture, second, nullptr, nullptr, 0.06f, 0.02f, 0.03f);
      }
      DrawFixedFunctionStages(device, c, r, texture);
    }
  }
  // Reached by all three ways of drawing, so each change noted since `SwitchOff` is undone before
  // the next subset.
  PutBack(device, e, changes);
  return 1;
}

int32_t DrawSubsetPlain(CModel*, D3DObjFrame*, D3DObjMeshContainer* c, SSubsetDraw* r) {
  // Sets no state and looks at no pass flag: the subset is drawn with whatever the device holds at
  // the time.
  c->MeshData.pMesh->DrawSubset(r->index);
  return 1;
}
