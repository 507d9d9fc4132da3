// The model skin: loading its models, showing frames as animation sets, turning, placing and
// advancing the body and its appended models, and fading them with the unit.
#include "battle/units/skin/model_skin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "battle/field/draw_list.h"
#include "battle/field/field_system.h"
#include "battle/units/skin/model_skin_cache.h"
#include "core/log.h"
#include "core/path_table.h"
#include "media/device/virtual_screen.h"
#include "scene/field/field_map.h"

namespace orvane::battle {

namespace {

// Shows a unit as an animated mesh in place of the skin handed to the constructor. The body is
// loaded first, because the reference frame, trail links and parts are all looked up inside it.
// show_frame starts an animation set, and advance_frame then turns the body, places it, advances
// its animation and hangs the appended models on the frames just composed, so the order of those
// steps matters. The skin keeps plain pointers to frames of the body, which are good only while
// the body's model lives.
constexpr double kCrossFade = 0.15;
constexpr float kSnapTurn = 0.001f;
constexpr int32_t kReferencePoint = 1;
// An appended model stays shown only while the alpha is above this.
constexpr int32_t kLeastShownAlpha = 3;

[[noreturn]] void model_not_loaded(const char* message, const std::string& name) {
  throw std::runtime_error(std::string(message) + " \"" + name + "\"");
}

// The signed shortest turn from `from` to `to`, within -pi..pi.
float shortest_turn(float from, float to) {
  // remainder takes the nearest whole number of turns off: from 3.0 to -3.0 the difference of -6.0
  // becomes about 0.283, a short turn forward across pi.
  float d = std::remainder(to - from, 2 * std::numbers::pi_v<float>);
  if (d < -std::numbers::pi_v<float>) d += 2 * std::numbers::pi_v<float>;
  return d;
}

// The skin advances its models itself: the scene's update leaves them alone, the animated bit being
// set only while the skin advances one.
void advance_model(CModel& model, double step) {
  model.flags |= CModel::kAnimated;
  CModel::Advance(&model, nullptr, step);
  model.flags &= ~CModel::kAnimated;
}

}  // namespace

// Gives back the count on the map, also when a constructor throws after the map was made, since
// the member is already complete by then.
model_skin_t::object_t::~object_t() {
  if (map != nullptr) map->Release();
}

// Null until a load has succeeded. The map keeps the model, so callers must not release it.
CModel* model_skin_t::object_t::model() const { return map != nullptr ? map->model : nullptr; }

// Takes over owner, row, position and facing through the base. The shown angle starts as NaN, so
// the first turn takes the facing at once instead of sweeping round to it.
model_skin_t::model_skin_t(skin_t& previous)
    : skin_t(previous.owner, previous.row, previous.position, previous.facing),
      field_system(previous.owner),
      world(graphic::identity_matrix()),
      shown_angle(std::nanf("")) {
  const std::string name = skin_name();
  // show_frame uses this entry without a null check, so it is set before any animation starts.
  cache_entry = model_skin_cache_entry(name);
  if (previous.list != nullptr && list == nullptr) previous.list->add(this);
  load_model(body, name + ".x", name);
  if (body.model() != nullptr) {
    const std::string reference = find_point_name(kReferencePoint);
    if (!reference.empty()) reference_frame = find_body_frame(reference);
  }
  for (const auto& link : table->trail_links)
    add_trail_link(body, {link.first, link.second, link.colour});
  // Parts come before their variants, because load_part_variants fills only slots that set_part
  // has already made.
  for (const auto& [index, file] : table->parts) set_part(index, file);
  load_part_variants();
  play_animation("STAND", true);
  motion_id = 0;
}

// The animation callback holds a plain pointer to this skin, so it is cleared before the members
// go and no later event can reach a dead skin.
model_skin_t::~model_skin_t() {
  if (CModel* model = body.model(); model != nullptr && model->object != nullptr) {
    model->object->userCallback = nullptr;
    model->object->userContext = nullptr;
  }
}

// The table's variant files lie in the folder of the model file.
void model_skin_t::load_part_variants() {
  if (table->part_variants.empty()) return;
  const std::string model_path = skin_name() + ".x";
  // With the skin name "a\b" the model path is "a\b.x" and the folder "a\", so a variant "c.dds"
  // is loaded as "a\c.dds". Without a backslash the folder is empty.
  const size_t slash = model_path.find_last_of('\\');
  const std::string folder = slash == std::string::npos ? "" : model_path.substr(0, slash + 1);
  for (const auto& [index, variants] : table->part_variants) {
    for (const auto& [variant, file] : variants) {
      // The result of the load is not looked at: a texture that cannot be loaded leaves its
      // variant absent, and selecting it falls back to variant 0.
      if (index >= 0 && static_cast<size_t>(index) < parts.size())
        load_part_variant(parts[static_cast<size_t>(index)], variant, folder + file);
    }
  }
}

// Fills the object's map from the mesh folder. Every failure found here leaves by a
// std::runtime_error that quotes `name`, so after a normal return both the model and its object
// exist, which attach_weapon relies on.
void model_skin_t::load_model(object_t& object, const std::string& path, const std::string& name) {
  char full[kPathBufferSize];
  if (!IsRelativeDataName(path)) {
    LogPrintf("error: model name refused. \"%s\"", path.c_str());
    model_not_loaded("model was not able to be loaded.", name);
  }
  if (BuildPathTo(PathKey::kMesh, full, path.c_str()) == nullptr)
    model_not_loaded("model was not able to be loaded.", name);
  // The map belongs to the object from here on, so a throw further down does not leak it.
  if (object.map == nullptr) object.map = new CFieldMap();
  const std::unique_ptr<CXFileExtend> extension = LoadModelExtension(full);
  CModel* model = CFieldMap::Load(object.map, full, extension.get(), nullptr, true);
  if (model == nullptr) model_not_loaded("model was not able to be loaded.", name);
  if (model->object == nullptr) model_not_loaded("model can not be obtained.", name);
  // Starts the first animation set without a fade; a model without a controller stays as loaded.
  if (model->object->controller != nullptr) model->object->SetAnimation(0u, 0.0);
  model->flags = (model->flags | CModel::kDrawn) & ~CModel::kAnimated;
}

// Null when the body is not loaded, the name is empty or no frame matches; callers must check.
D3DObjFrame* model_skin_t::find_body_frame(const std::string& name) const {
  const CModel* model = body.model();
  if (model == nullptr || model->object == nullptr || name.empty()) return nullptr;
  return D3DObjFrame::Find(model->object->rootFrame, name.c_str(), true);
}

// Half the row's height above the place where the body was last put. That is the model's world
// matrix and not `position`, so a move shows here only after the next place_body.
D3DXVECTOR3 model_skin_t::centre_point() const {
  const float half = row != nullptr ? row->height / 2 : 0.0f;
  const CModel* model = body.model();
  if (model == nullptr) return {position.x, position.y + half, position.z};
  return {model->world._41, model->world._42 + half, model->world._43};
}

// The point is sampled in advance_frame, so it is as old as the last advance that was not held by
// a freeze.
D3DXVECTOR3 model_skin_t::reference_position() const {
  return reference_frame != nullptr ? reference_point : position;
}

// An immediate facing only marks the shown angle as unset; the jump itself happens in the next
// turn().
void model_skin_t::set_facing(float radians, bool immediate) {
  facing = radians;
  if (immediate) shown_angle = std::nanf("");
}

// Starts the frame's animation set and, when time is passed in, plays up to one length of the set
// at once, leaving the rest in `time_left`. With 0.5 s left and a set of 0.3 s it advances 0.3 and
// leaves 0.2; with 0.2 s left it advances 0.2 and leaves 0. Returns whether the set could be
// started.
bool model_skin_t::show_frame(const skin_frame_t& frame, double* time_left, bool blend) {
  CModel* model = body.model();
  if (model == nullptr || model->object == nullptr) return false;
  D3DObject& object = *model->object;
  // Unhooked while the set is changed and advanced, so that an event raised in between cannot call
  // advance_to_next_frame from inside this call. The hook is put back at the end.
  object.userCallback = nullptr;
  double fade = blend ? kCrossFade : 0.0;
  if (blend) {
    // The table is keyed by the animation being left, so this lookup has to come before
    // model_animation takes the new name.
    const auto pairs = table->no_blend.find(model_animation);
    if (pairs != table->no_blend.end() && pairs->second.contains(frame.name)) fade = 0.0;
  }
  model_animation = frame.name;
  const bool found = SUCCEEDED(object.SetAnimation(frame.name.c_str(), fade));
  if (time_left != nullptr && *time_left > 0.0) {
    double& length = cache_entry->lengths[frame.name];
    // A name not yet in the map reads as 0 and is measured once for all skins sharing the entry.
    // DBL_MIN keeps a set without length from being stored as 0 and measured again.
    if (length == 0.0) length = std::max(object.GetAnimationPeriod(frame.name.c_str()), DBL_MIN);
    const double advance = *time_left < length ? *time_left : length;
    *time_left = *time_left < length ? 0.0 : *time_left - length;
    advance_model(*model, advance);
  }
  object.userCallback = &model_skin_t::on_animation_event;
  object.userContext = this;
  return found;
}

// Moves on to the next frame at an event without data. A frame with a positive frame_time is left
// alone here.
void model_skin_t::on_animation_event(D3DObject*, const char*, const void* data, void* context) {
  auto* skin = static_cast<model_skin_t*>(context);
  if (data != nullptr || skin == nullptr) return;
  if (skin->playing && !(skin->frame_time > 0.0)) skin->advance_to_next_frame(true, 0.0);
}

void model_skin_t::advance_frame(double step, double real_step) {
  // A freeze holds the models still, but a call with a real step of 0 still places and refreshes
  // them. The base's advance runs in either case.
  if (!(freeze_count > 0 && real_step != 0.0)) {
    turn(real_step);
    place_body();
    CModel* model = body.model();
    if (model != nullptr) {
      // Must follow place_body, which sets the world the frames are composed under, and precede
      // the reads of combined matrices for the reference point and the appended models.
      advance_model(*model, step);
      if (reference_frame != nullptr)
        reference_point = {reference_frame->combined._41, reference_frame->combined._42,
                           reference_frame->combined._43};
    }
    advance_appended(step, real_step);
    push_alpha();
  }
  skin_t::advance_frame(step, real_step);
}

// Eased: the larger the turn left, the faster it goes; a turn nearly done snaps.
void model_skin_t::turn(double dt) {
  if (std::isnan(shown_angle)) shown_angle = facing;
  if (facing == shown_angle) return;
  // `w` is pi * (|d| / pi)^1.5: a half turn gives pi, an eighth of a full turn (pi / 4) gives pi /
  // 8. It never exceeds |d|, so capping the step at `w` cannot overshoot.
  const float d = shortest_turn(shown_angle, facing);
  const float w =
      std::numbers::pi_v<float> * std::pow(std::fabs(d) / std::numbers::pi_v<float>, 1.5f);
  // Keeps the largest speed reached in this turn, so the motion does not slow with every step; the
  // snap below resets it.
  turn_speed = std::max(turn_speed, w);
  if (w <= kSnapTurn) {
    shown_angle = facing;
    turn_speed = 0.0f;
    return;
  }
  // Works out to 8 * turn_speed * dt: a half turn begins with about 0.25 radians for a step of
  // 0.01 s.
  const float amount = std::min(w, (turn_speed / std::numbers::pi_v<float>)*static_cast<float>(dt) *
                                       2 * std::numbers::pi_v<float> * 4);
  shown_angle += std::copysign(amount, d);
}

void model_skin_t::place_body() {
  D3DXMATRIX scale, rotation, translation;
  const float s = scale_factor * base_scale;
  D3DXMatrixScaling(&scale, s, s, s);
  // The shown angle runs against the rotation about Y and is offset by three quarters of a turn: 0
  // gives 3 pi / 2, and pi / 2 gives pi.
  D3DXMatrixRotationY(&rotation, 3 * std::numbers::pi_v<float> / 2 - shown_angle);
  D3DXMatrixTranslation(&translation, position.x, position.y, position.z);
  // The matrix starts as the shared identity, so the skin needs one of its own before writing, or
  // every holder of the identity would change.
  graphic::detach_matrix(world);
  *world = scale * rotation * translation;
  // The advance that follows composes the frames under the new world.
  if (CModel* model = body.model(); model != nullptr) model->world = *world;
}

void model_skin_t::advance_appended(double step, double dt) {
  for (const std::unique_ptr<append_t>& append : appended) {
    CModel* model = append->model();
    if (model == nullptr) continue;
    const D3DXMATRIX& attach = append->attach_frame->combined;
    // Comparing the pointers spares a multiplication for the shared identity. Otherwise the local
    // matrix applies first, in the space of the attach frame.
    model->world = append->local == graphic::identity_matrix() ? attach : *append->local * attach;
    advance_model(*model, step);
    step_trails(dt);
  }
}

void model_skin_t::push_alpha() {
  // The containers are walked only when the alpha changes. A weapon appended in between gets its
  // alpha from attach_weapon.
  if (alpha == applied_alpha) return;
  applied_alpha = alpha;
  const auto fade = [this](const object_t& object) {
    CModel* model = object.model();
    if (model == nullptr || model->object == nullptr) return;
    // The alpha travels by value inside the context pointer; there is no object behind it.
    D3DObject::ForEachMeshContainer(model->object, model->object->rootFrame,
                                    SetContainerAlphaCallback,
                                    reinterpret_cast<void*>(static_cast<intptr_t>(applied_alpha)));
  };
  fade(body);
  for (const std::unique_ptr<append_t>& append : appended) {
    fade(*append);
    if (CModel* model = append->model(); model != nullptr) {
      if (applied_alpha > kLeastShownAlpha)
        model->flags |= CModel::kDrawn;
      else
        model->flags &= ~CModel::kDrawn;
    }
  }
}

void model_skin_t::clear_cache() { clear_model_skin_cache(); }

}  // namespace orvane::battle
