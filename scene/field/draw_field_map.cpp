// One field frame: its passes in order, each into its own target, and the glare composition.
#include "scene/field/draw_field_map.h"

#include <algorithm>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/field/draw_model_passes.h"
#include "scene/field/field_background.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/glare_composition.h"
#include "scene/field/mesh_utilities.h"
#include "scene/field/mirror_camera.h"
#include "scene/field/prepare_field_passes.h"

namespace {

// Draws the frame as a run of passes that walk the same models through `DrawModelPasses` and
// differ in target, camera, clip plane and `FieldPassFlags`. The reflection and under-water images
// come first, because the scene pass samples them; each is drawn only when its target exists.
// `FieldPassFlags` is the shared word that tells the material callbacks which pass is running, so
// it has to be set before the models are drawn. Each pass that changes the camera or the clip
// plane puts it back before the next begins.
constexpr uint32_t kAlphaReference = 0x60;
// This bit and the next must stay equal to `kReflectionPass` and `kUnderWaterPass` in the material
// drawing, which chooses by them what to skip.
constexpr uint32_t kPassReflect = 0x20;
constexpr uint32_t kPassUnder = 0x04000000;
constexpr D3DCOLOR kUnderClear = 0xFFFFFFFF;

void SetBaseStates(IDirect3DDevice9* device) {
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  // The test itself is off, but its function and reference are set ready: a draw that switches it
  // on keeps pixels with an alpha of at least 0x60, that is 96 of 255.
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // Stage 1 gets its arguments although it is disabled, so a two-texture draw has to switch on
  // only the operations.
  for (uint32_t stage = 0; stage < 2; ++stage) {
    device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
}

// Adding a half rounds to the nearest step: 0.5 gives 128, and a light brighter than 1 is held at
// 255.
uint32_t Channel(float value) {
  return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Light 0's diffuse colour when lighting is on and it is enabled, else white.
D3DCOLOR LightColour(IDirect3DDevice9* device) {
  // Both values start as off, so a read that fails and leaves them alone ends in white.
  uint32_t lighting = 0;
  device->GetRenderState(D3DRS_LIGHTING, &lighting);
  BOOL enabled = FALSE;
  device->GetLightEnable(0, &enabled);
  if (lighting == 0 || !enabled) return 0xFFFFFFFF;
  D3DLIGHT9 light{};
  device->GetLight(0, &light);
  // Packed with full alpha: a light of 1, 0.5, 0 becomes 0xFFFF8000.
  return 0xFF000000 | Channel(light.Diffuse.r) << 16 | Channel(light.Diffuse.g) << 8 |
         Channel(light.Diffuse.b);
}

RECT FrameRect(const RECT* given) {
  if (given != nullptr) return *given;
  if (const D3DTexture* scene = FieldTarget(FIELD_TARGET_SCENE))
    return RECT{0, 0, static_cast<LONG>(scene->width), static_cast<LONG>(scene->height)};
  const D3DPRESENT_PARAMETERS& buffer = TheD3DApplication->presentParameters;
  return RECT{0, 0, static_cast<LONG>(buffer.BackBufferWidth),
              static_cast<LONG>(buffer.BackBufferHeight)};
}

// Renders into the whole target and clears it with its depth and stencil. The device record keeps
// the frame's viewport: the models' on-screen test measures against it.
void BeginTargetPass(IDirect3DDevice9* device, D3DTexture* target, D3DCOLOR clear) {
  D3D_SetRenderTarget(target);
  const D3DVIEWPORT9 whole{0, 0, target->width, target->height, 0, 1};
  device->SetViewport(&whole);
  // `Clear` reaches only the current viewport, so the viewport has to cover the target before
  // this.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | DepthClearFlags(), clear, 1.0f, 0);
}

void SetClipPlane(IDirect3DDevice9* device, const D3DXPLANE& plane) {
  device->SetClipPlane(0, &plane.a);
  // The value is a mask with one bit per plane, and 1 enables plane 0. Points for which the plane
  // equation gives zero or more are kept.
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
}

// The camera of the device record, kept while a pass draws with another.
struct SKeptCamera {
  D3DXVECTOR3 eye, lookAt, up;
  D3DXMATRIX view, projection;

  static SKeptCamera Read() {
    const D3DApplication& app = *TheD3DApplication;
    return SKeptCamera{app.eye, app.lookAt, app.up, app.view, app.projection};
  }
  // Writes both the record and the device: the device draws with the transforms, while code such
  // as `FaceTheCamera` reads eye and look-at point from the record.
  void Restore() const {
    D3DApplication& app = *TheD3DApplication;
    app.eye = eye;
    app.lookAt = lookAt;
    app.up = up;
    app.view = view;
    app.projection = projection;
    app.device->SetTransform(D3DTS_VIEW, &view);
    app.device->SetTransform(D3DTS_PROJECTION, &projection);
  }
};

// Looks through the camera mirrored in the water, upside down on the image.
void UseMirrorCamera(const SMirrorCamera& mirror) {
  D3D_SetView(mirror.eye, mirror.lookAt, mirror.up);
  D3DApplication& app = *TheD3DApplication;
  // Negating this element turns the image upside down and with it reverses the winding of the
  // triangles, so the culling has to know about the reflection pass; the material draws hand that
  // on to `DrawSubsetWithCull`.
  app.projection._22 = -app.projection._22;
  app.device->SetTransform(D3DTS_PROJECTION, &app.projection);
}

void DrawReflectionPass(IDirect3DDevice9* device, const SFieldEnv& environment, CFieldMap* map,
                        D3DCOLOR lightColour) {
  BeginTargetPass(device, FieldTarget(FIELD_TARGET_REFLECT), FieldClearColour(device, environment));
  // Has to be read before `UseMirrorCamera` overwrites the record; the mirrored camera is also
  // computed from these kept values.
  const SKeptCamera kept = SKeptCamera::Read();
  const SMirrorCamera mirror =
      MirrorCamera(MirrorState.plane, MirrorState.normal, kept.eye, kept.lookAt);
  UseMirrorCamera(mirror);
  // The sky quad is drawn before the clip plane is switched on, so the plane does not cut it.
  if (D3DTexture* sky = FieldTarget(FIELD_TARGET_SKY)) {
    const double time = map != nullptr && map->model != nullptr ? map->model->time : 0;
    DrawSkyQuad(environment, mirror, sky, lightColour, time);
  }
  SetClipPlane(device, MirrorState.plane);
  FieldPassFlags = kPassReflect;
  DrawModelPasses(map);
  kept.Restore();
  // Left on, the plane would go on cutting the geometry of the passes that follow.
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}

// What lies below the water's top, seen by the camera itself.
void DrawUnderWaterPass(IDirect3DDevice9* device, CFieldMap* map) {
  BeginTargetPass(device, FieldTarget(FIELD_TARGET_UNDER), kUnderClear);
  const D3DXVECTOR3& n = MirrorState.normal;
  const D3DXVECTOR3& top = MirrorState.top;
  // The plane faces down, keeping what lies below the top. With the normal 0, 1, 0 and the top at
  // height 3 it is 0, -1, 0, 3: a point at height 1 gives 2 and stays, one at height 5 gives -2
  // and is cut.
  SetClipPlane(device, D3DXPLANE{-n.x, -n.y, -n.z, D3DXVec3Dot(&n, &top)});
  FieldPassFlags = kPassUnder;
  DrawModelPasses(map);
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}

void DrawScenePass(const SFieldEnv& environment, const RECT& rect, CFieldMap* map) {
  D3D_SetRenderTarget(FieldTarget(FIELD_TARGET_SCENE));
  SetDeviceViewport(&rect, 0, 1);
  DrawFieldBackground(environment, rect);
  // Neither image bit is set, so subsets held back from the image passes are drawn here.
  FieldPassFlags = 0;
  DrawModelPasses(map);
}

}  // namespace

int32_t DrawFieldMap(const SFieldEnv* environment, const RECT* rect, CFieldMap* map) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return 0;
  if (map == nullptr && !FieldMapList.empty()) map = FieldMapList.front();
  // A default environment serves the draws when none is given; the passes then use the targets and
  // mirror state as they stand.
  const SFieldEnv fallback;
  const SFieldEnv& env = environment != nullptr ? *environment : fallback;
  if (environment != nullptr) PrepareFieldPasses(env, map);
  IDirect3DSurface9* keptTarget = nullptr;
  // Kept before the first pass switches targets. `GetRenderTarget` adds a reference, which is
  // released once the target has been set again.
  device->GetRenderTarget(0, &keptTarget);

  SetBaseStates(device);
  const D3DCOLOR lightColour = LightColour(device);
  const RECT frame = FrameRect(rect);
  if (FieldTarget(FIELD_TARGET_REFLECT) != nullptr)
    DrawReflectionPass(device, env, map, lightColour);
  if (FieldTarget(FIELD_TARGET_UNDER) != nullptr) DrawUnderWaterPass(device, map);
  DrawScenePass(env, frame, map);
  if (D3DTexture* scene = FieldTarget(FIELD_TARGET_SCENE))
    ComposeGlare(env, frame, scene, FieldTarget(FIELD_TARGET_GLARE));
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  FieldPassFlags = 0;
  // The hook runs before the caller's render target is back, so its drawing goes to the target the
  // steps above left set.
  if (FieldDrawHook != nullptr) FieldDrawHook(kHookFieldDone, 0, nullptr);
  device->SetRenderTarget(0, keptTarget);
  if (keptTarget != nullptr) keptTarget->Release();
  return 0;
}
