// A field's model, loaded and released as the field mode switches fields, and the field's draw:
// the model through the field passes with the draw callback between its groups, or without one the
// draw callback once per blend kind.
#include <array>

#include "battle/field/field.h"
#include "core/log.h"
#include "media/device/d3d_application.h"
#include "media/graphic/blend_presets.h"
#include "media/graphic/render_guards.h"
#include "platform/text/cp932.h"
#include "scene/field/field_scene_state.h"

namespace orvane::field {

namespace {

// The callback of the field whose model is being drawn: the scene's draw hook hands it each pass
// between the model groups and once after the whole field.
const field_t::draw_callback_t* g_drawing_callback = nullptr;

bool forward_draw_hook(int32_t code, uint32_t pass_flags, CFieldMap*) {
  if (g_drawing_callback == nullptr || !*g_drawing_callback) return true;
  const auto* field = reinterpret_cast<const field_t*>(FieldDrawHookContext);
  return (*g_drawing_callback)(*field, static_cast<EMDLBLEND>(code), pass_flags);
}

// The blend each model blend kind is drawn with.
graphic::blend_ptr blend_of_kind(EMDLBLEND kind) {
  const auto& presets = graphic::blend_presets();
  switch (kind) {
    case MDLBLEND_ALPHA: return presets[1];
    case MDLBLEND_ADD: return presets[2];
    case MDLBLEND_SUB: return presets[3];
    case MDLBLEND_MULTI: return presets[8];
    default: {
      graphic::blend_ptr copy;
      graphic::find_blend(D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, copy);
      return copy;
    }
  }
}

struct kind_pass_t {
  EMDLBLEND kind;
  bool sets_blend;  // kind 6 is drawn with the blend that kind 1 left
};
constexpr std::array<kind_pass_t, 7> kKindPasses = {{
    {MDLBLEND_COPY, true},
    {MDLBLEND_MULTI, true},
    {MDLBLEND_SUB, true},
    {MDLBLEND_ALPHA, true},
    {MDLBLEND_ALPHA2, false},
    {MDLBLEND_ADD, true},
    {static_cast<EMDLBLEND>(5), true},  // after the whole field, with the blend of copy
}};

}  // namespace

bool field_t::load_model(field_t* previous) {
  if (!model_) {
    const std::string folder = row_folder().empty() ? name_ : row_folder();
    const std::string path = map_file_path(folder, name_, ".x");
    // One model file is one model: the field left behind lets its copy go first.
    if (previous != nullptr && lstrcmpiA(previous->model_path_.c_str(), path.c_str()) == 0)
      previous->model_.reset();
    model_ = load_field_model(path, base_environment);
    if (!model_) {
      LogPrintf("warning: field loading failure. \"%s\"", path.c_str());
      return false;
    }
    model_path_ = path;
  }
  if (!loaded_) {
    loaded_ = true;
    ++load_count_;
  }
  return true;
}

void field_t::unload_model() {
  model_.reset();
  model_path_.clear();
  loaded_ = false;
}

void field_t::draw() {
  if (!shown) return;
  if (TheD3DApplication != nullptr) D3D_UpdateScreenMatrix();
  IDirect3DDevice9* device = D3DDevice();
  if (device != nullptr) device->GetTransform(D3DTS_WORLD, &saved_world_);
  if (model_) {
    g_drawing_callback = &draw_callback_;
    FieldDrawHook = forward_draw_hook;
    FieldDrawHookContext = reinterpret_cast<uintptr_t>(this);
    draw_field_model(*model_, base_environment);
    FieldDrawHook = nullptr;
    FieldDrawHookContext = 0;
    g_drawing_callback = nullptr;
  } else if (draw_callback_) {
    draw_without_model();
  }
  if (TheD3DApplication != nullptr) TheD3DApplication->world = saved_world_;
  if (device != nullptr) device->SetTransform(D3DTS_WORLD, &saved_world_);
}

void field_t::draw_without_model() const {
  const graphic::blend_backup_t saved_blend;
  for (const kind_pass_t& pass : kKindPasses) {
    if (pass.sets_blend) {
      graphic::apply_blend(*blend_of_kind(pass.kind == 5 ? MDLBLEND_COPY : pass.kind));
    }
    draw_callback_(*this, pass.kind, 0);
  }
}

}  // namespace orvane::field
