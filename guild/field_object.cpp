// The field object: loading, advancing, the screen zoom capture and drawing through the stages.
#include "guild/field_object.h"

#include <string>

#include "guild/guild_environment.h"
#include "guild/guild_field_map.h"
#include "guild/guild_process.h"
#include "guild/object_list.h"
#include "guild/placement_cursor.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "media/graphic/render_guards.h"
#include "scene/effects/effect_table.h"
#include "scene/field/draw_field_map.h"
#include "scene/field/field_environment_apply.h"
#include "scene/field/field_map.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model.h"
#include "scene/text/material_extend.h"

namespace pellix {

namespace {

using orvane::graphic::render_state_guard_t;

void ReleaseTexture(D3DTexture* texture) { texture->Release(); }

// The field renderer's hook: the field object being drawn answers.
bool StageHook(int32_t code, uint32_t passFlags, CFieldMap* map) {
  // The context is the CFieldObj pointer that DrawField stored as an integer. With a context of 0
  // there is no object to ask, and the answer is true.
  auto* field = reinterpret_cast<CFieldObj*>(FieldDrawHookContext);
  return field == nullptr || field->DrawStage(code, passFlags, map);
}

// The size is the difference of the edges: (100, 50, 740, 530) gives 640 by 480 at (100, 50). The
// edges must be ordered and not negative, since the results are unsigned.
D3DVIEWPORT9 ViewportOf(const RECT* rect) {
  const D3DPRESENT_PARAMETERS& p = TheD3DApplication->presentParameters;
  if (rect == nullptr) return {0, 0, p.BackBufferWidth, p.BackBufferHeight, 0.0f, 1.0f};
  return {static_cast<uint32_t>(rect->left),
          static_cast<uint32_t>(rect->top),
          static_cast<uint32_t>(rect->right - rect->left),
          static_cast<uint32_t>(rect->bottom - rect->top),
          0.0f,
          1.0f};
}

void DrawEveryObject(int32_t pass) {
  for (const auto& object : GuildObjects()) object->Draw(pass, 1);
}

// One effect layer straight from the effect table, when it has tasks.
void DrawEffectLayer(int32_t layer) {
  if (g_effectLayerCount[layer] > 0 && EffectTableCount() > 0) DrawEffectTableLayer(layer);
}

}  // namespace

CFieldObj::~CFieldObj() {
  // Clears the hook only when it points at this object, so that destroying one field leaves a hook
  // set for another in place.
  if (FieldDrawHookContext == reinterpret_cast<uintptr_t>(this)) {
    FieldDrawHook = nullptr;
    FieldDrawHookContext = 0;
  }
}

// Load also calls this first, so a failed load leaves no map, and Update and DrawField then return
// early. The screen copy goes too and is made again by the next CaptureScreen.
void CFieldObj::Release() {
  map_.reset();
  capture_.reset();
}

bool CFieldObj::Load(const char* name) {
  Release();
  map_ = LoadGuildFieldMap(name, &GuildFieldEnvironment());
  return map_ != nullptr;
}

void CFieldObj::Update(double step) {
  if (!IsActive() || map_ == nullptr) return;
  RunOwnSchedule(step);
  // Only the models and effects follow timeRate; the schedule and the screen capture are handed
  // the plain step. With timeRate 0.5 and a step of 0.02 the models advance by 0.01.
  const double scaled = timeRate * step;
  UpdateSceneModels(map_.get(), scaled);
  UpdateEffects(scaled);
  if (zoom[2].amount > 0) CaptureScreen(step);
}

void CFieldObj::CaptureScreen(double step) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return;
  if (capture_ == nullptr) {
    const D3DPRESENT_PARAMETERS& p = TheD3DApplication->presentParameters;
    D3DTexture* made = nullptr;
    // StretchRect needs a render target to copy the back buffer into. When creation fails capture_
    // stays null, so the next call tries again.
    if (FAILED(D3D_CreateTexture(&made, p.BackBufferWidth, p.BackBufferHeight,
                                 D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT))) {
      captured_ = false;
      return;
    }
    capture_.reset(made, ReleaseTexture);
  }
  capturedTime_ += step;
  // Counts the multiples of the period passed in this step. Going from 0.030 to 0.040 seconds
  // takes the count from 1 to 2, so a copy is made; from 0.034 to 0.040 it stays at 2 and none is.
  // A long step that passes several still copies once.
  const auto crossings = static_cast<int64_t>(capturedTime_ / kCapturePeriod) -
                         static_cast<int64_t>((capturedTime_ - step) / kCapturePeriod);
  if (crossings <= 0) return;
  IDirect3DSurface9* backBuffer = nullptr;
  IDirect3DSurface9* target = nullptr;
  // The chain stops at the first failure. Both getters add a reference, so whichever surfaces were
  // obtained are released below, on success or not.
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) &&
      SUCCEEDED(capture_->texture->GetSurfaceLevel(0, &target)) &&
      SUCCEEDED(device->StretchRect(backBuffer, nullptr, target, nullptr, D3DTEXF_NONE))) {
    captured_ = true;
  }
  if (target != nullptr) target->Release();
  if (backBuffer != nullptr) backBuffer->Release();
}

void CFieldObj::DrawField(const RECT* rect) {
  IDirect3DDevice9* device = D3DDevice();
  if (!IsShown() || map_ == nullptr || device == nullptr) return;
  const D3DVIEWPORT9 viewport = ViewportOf(rect);
  D3D_SetViewport(viewport);
  SFieldEnv& environment = GuildFieldEnvironment();
  // The aspect must be written before the environment is applied, and the screen matrix is updated
  // only after that.
  environment.aspect = static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
  ApplyFieldEnvironment(environment);
  D3D_UpdateScreenMatrix();
  // Clear without rectangles covers the current viewport, so only the part being drawn into is
  // wiped.
  if (rect != nullptr && (rect->left != 0 || rect->top != 0)) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  }
  if (FieldMapList.empty()) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  } else {
    // The hook is set only around this one call, so that fields drawn elsewhere do not come back
    // to this object.
    FieldDrawHook = StageHook;
    FieldDrawHookContext = reinterpret_cast<uintptr_t>(this);
    DrawFieldMap(&environment, rect, map_.get());
    FieldDrawHook = nullptr;
    FieldDrawHookContext = 0;
  }
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  if (zoom[2].amount > 0 && capture_ != nullptr) DrawZoom();
}

void CFieldObj::DrawZoom() const {
  const D3DPRESENT_PARAMETERS& p = TheD3DApplication->presentParameters;
  const auto width = static_cast<float>(p.BackBufferWidth);
  const auto height = static_cast<float>(p.BackBufferHeight);
  const ScreenZoom& z = zoom[2];
  // The point at the zoom's centre stays where it is and the rest grows around it. With factor
  // 1.02, a width of 1000 and centre 0.5, growX is 20 and the copy spans -10 to 1010; with centre
  // 0 it spans 0 to 1020.
  const float growX = (z.factor - 1) * width;
  const float growY = (z.factor - 1) * height;
  const float destination[4] = {-growX * z.centerX, -growY * z.centerY,
                                width + growX * (1 - z.centerX), height + growY * (1 - z.centerY)};
  D3DTexture::DrawRect(destination, nullptr, capture_.get(), 0xFFFFFFFF);
}

// True is returned on every path. A false from OnDrawStage skips only what this object would draw
// in the stage.
bool CFieldObj::DrawStage(int32_t stage, uint32_t passFlags, CFieldMap* map) {
  // Either of the two bits is enough to pass the stage through.
  if ((passFlags & kPassedThroughFlags) != 0) return true;
  if (!OnDrawStage(stage, passFlags, map)) return true;
  switch (stage) {
    case MDLBLEND_ALPHA: {
      {
        // The inner block ends these guards before pass 1, so they hold for pass 0 alone.
        const render_state_guard_t test(D3DRS_ALPHATESTENABLE, true);
        const render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, false);
        const render_state_guard_t depth(D3DRS_ZWRITEENABLE, true);
        DrawEveryObject(0);
      }
      DrawEveryObject(1);
      DrawEffectLayer(1);
      DrawEffectLayer(2);
      break;
    }
    case MDLBLEND_ADD: DrawEveryObject(2); break;
    case MDLBLEND_SUB:
      D3D_UpdateScreenMatrix();  // the shadows' corners go through this pass's camera
      // Each object's shadow follows its own pass 3 directly, before the next object is drawn.
      for (const auto& object : GuildObjects()) {
        object->Draw(3, 1);
        object->DrawShadow();
      }
      DrawEffectLayer(4);
      break;
    case kHookFieldDone: {
      // The guard lasts until the effect layer is drawn. The case needs its braces, because a
      // later label may not jump past an initialised variable.
      const orvane::graphic::sprite_state_guard_t blending;
      DrawEffectLayer(6);
      break;
    }
    default: break;
  }
  return true;
}

bool CGldFieldObj::OnDrawStage(int32_t stage, uint32_t, CFieldMap*) {
  // DrawStage asks this before its own switch, so the cursor is drawn ahead of the objects' pass
  // 2.
  if (stage != MDLBLEND_ADD) return true;
  CGuild* scene = LiveGuildScene();
  if (scene == nullptr) return true;
  const render_state_guard_t fog(D3DRS_FOGENABLE, false);
  DrawPlacementCursor(*scene);
  return true;
}

bool LoadFieldEnvText(const char* modelName) {
  SFieldEnv& environment = GuildFieldEnvironment();
  environment = SFieldEnv();
  std::string name = modelName != nullptr ? modelName : "";
  // A dot counts only after the last backslash: "hall.x" gives "hall_env.txt", while in
  // "room.v2\hall" the backslash is found last and nothing is cut.
  const size_t dot = name.find_last_of(".\\");
  if (dot != std::string::npos && name[dot] == '.') name.erase(dot);
  const std::string path = GuildMeshPath((name + "_env.txt").c_str());
  if (!path.empty() && LoadFieldEnvironment(path.c_str(), &environment)) return true;
  // Drops whatever a failed read left in the shared record.
  environment = SFieldEnv();
  return false;
}

}  // namespace pellix
