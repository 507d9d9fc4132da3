// The field mode: construction and teardown, fields by number, the field camera's steering and the
// mode update.
#include "battle/field/field_system.h"

#include <cfloat>

#include "core/log.h"
#include "media/graphic/render_guards.h"
#include "media/graphic/scene_defaults.h"
#include "modes/field_debug_draws.h"
#include "modes/occupancy_debug_draw.h"
#include "scene/effects/effect_table.h"
#include "scene/field/field_environment_apply.h"

namespace orvane::field {

namespace {

// Runs the field mode between draws: it owns the fields by number, keeps one of them current and
// steers the camera that the scene draw reads. The first field added becomes current and supplies
// the starting camera; switch_field later changes the field but leaves the camera where it stands.
// Camera requests only move the target record, and update_mode brings the current record towards
// it after the drawables have moved. Camera records are shared until written, so code that changes
// one must detach it or build a new one.
graphic::camera_ptr debug_offset_record() {
  auto record = std::make_shared<graphic::raw_camera_t>();
  record->up = {0, 1, 0};
  return record;
}

// The three points give (b - a) x (c - a) = (-2, 0, 0) x (0, 0, -2) = (0, -4, 0), normalized to a
// normal of (0, -1, 0) with d = 0. It points down, which makes no difference to the line
// intersection in pick_ground.
D3DXPLANE ground_plane() {
  const D3DXVECTOR3 a(1, 0, 1), b(-1, 0, 1), c(1, 0, -1);
  D3DXPLANE plane;
  D3DXPlaneFromPoints(&plane, &a, &b, &c);
  return plane;
}

graphic::matrix_ptr identity_world() {
  auto matrix = std::make_shared<D3DXMATRIXA16>();
  D3DXMatrixIdentity(matrix.get());
  return matrix;
}

// Wider fields of view on canvases narrower than 16:9.
void fit_field_of_view(SFieldEnv& environment) {
  // A canvas ratio of 4/3 gives 1.778 / 1.333 = 1.333, so a field of view of 0.6 becomes 0.8. At
  // 16:9 or wider the factor is at most 1 and the field keeps its own angle.
  const float factor = (16.0f / 9.0f) / (kFieldCanvasWidth / kFieldCanvasHeight);
  if (factor > 1.0f) environment.fov *= factor;
}

// A projection that makes no matrix would leave the scene undrawable: the default takes its place,
// said once for the field.
void keep_projection_usable(SFieldEnv& environment, const std::string& name) {
  if (FieldProjectionUsable(environment)) return;
  const SFieldEnv defaults;
  GetLogStream() << "warning: field perspective unusable, default used. \"" << name << "\""
                 << std::endl;
  environment.fov = defaults.fov;
  environment.aspect = defaults.aspect;
  environment.nearZ = defaults.nearZ;
  environment.farZ = defaults.farZ;
}

}  // namespace

system_t::system_t(const char* name, const char* result_variable, const char* module)
    : orvane::system::system_t(name, result_variable, module),
      field_camera(std::in_place),
      debug_offset(debug_offset_record()),
      home_camera(graphic::null_camera()),
      view_camera(graphic::null_camera()),
      last_camera(graphic::null_camera()),
      world(identity_world()),
      ground(ground_plane()) {
  // D3DXMATRIX leaves its elements unset by default, and picking may read the captured matrices
  // before the first draw fills them.
  D3DXMatrixIdentity(&saved_world);
  D3DXMatrixIdentity(&captured_projection);
  D3DXMatrixIdentity(&captured_view);
}

// The fields go first, while the camera and the draw list their drawables refer to still stand.
system_t::~system_t() {
  ClearAllEffects();
  // Members are destroyed in reverse order of declaration, which would take the draw list and the
  // cameras before the fields; clearing both references here turns that round.
  current_field.reset();
  fields.clear();
}

bool system_t::admits_grid(int32_t, int64_t) const { return true; }

std::shared_ptr<field_t> system_t::create_field(system::debug_draw_registry_t* registry,
                                                int32_t number, const std::string& name,
                                                field_t::draw_callback_t draw_callback,
                                                bool load_now) {
  return std::make_shared<field_t>(this, registry, number, name, std::move(draw_callback),
                                   load_now);
}

std::pair<system_t::fields_t::iterator, bool> system_t::add_field(int32_t number,
                                                                  const std::string& name) {
  const auto found = fields.find(number);
  // A number already present returns its existing field; the new name is ignored and nothing is
  // rebuilt.
  if (found != fields.end()) return {found, false};
  // The hook keeps a plain pointer to this mode, so a field held elsewhere must not be drawn after
  // the mode is gone.
  auto hook = [this](const field_t& field, EMDLBLEND code, uint32_t flags) {
    return draw_pass_hook(field, code, flags);
  };
  // Built before the map is touched, so a field that throws leaves no entry behind. It is created
  // with load_now false; load_model is called by switch_field.
  std::shared_ptr<field_t> field = create_field(&debug_draws, number, name, hook, false);
  const auto entry = fields.emplace(number, field).first;
  fit_field_of_view(field->environment);
  // Checked after the widening, so an angle that became unusable through it is caught too. The
  // default angle put in its place is not widened.
  keep_projection_usable(field->environment, field->name());
  if (current_field) {
    field->shown = false;
    return {entry, true};
  }
  current_field = field;
  field->shown = true;
  set_up_camera(*field);
  register_debug_draws(*field, false);
  return {entry, true};
}

void system_t::set_up_camera(const field_t& field) {
  if (const mapinf_t* row = field.map_row())
    debug_draws.camera_offset = {0, static_cast<float>(row->value68), 0};
  const SFieldCamera& c = field.environment.camera;
  auto record = std::make_shared<graphic::raw_camera_t>();
  record->at = {c.x, c.y, c.z};
  record->yaw = c.yaw;
  record->pitch = c.pitch;
  record->distance = c.distance;
  record->up = {0, 1, 0};
  // A new camera starts with current, target and base on this one record, so it stands at the
  // field's starting view at once, with no glide and with fresh clocks and rates.
  field_camera.emplace(record);
  home_camera = record;
  view_camera = record;
}

// 'g' the grid lines, 'c' the walk mesh (only with one), 'e' the entry grid, 'o' its occupants.
void system_t::register_debug_draws(const field_t& field, bool replace) {
  const auto put = [&](char key, std::function<void()> callback) {
    // The first field adds the keys; a later switch only swaps the callbacks behind them, since
    // these are built from one field's grids.
    if (replace) {
      debug_draws.set_callback(key, std::move(callback));
    } else {
      debug_draws.add(key, std::move(callback), true);
    }
  };
  put('g', system::debug_draw_callback(grid_debug_draw_t(field.grid())));
  if (field.walk_mesh())
    put('c', system::debug_draw_callback(walk_mesh_debug_draw_t(field.walk_mesh()->mesh())));
  put('e', system::debug_draw_callback(enter_debug_draw_t(field.entry_grid()->grid())));
  put('o', debug_draw_functor_t(field.grid(), field.entry_grid()->grid()));
}

bool system_t::switch_field(fields_t::iterator entry) {
  if (entry == fields.end()) return false;
  const std::shared_ptr<field_t> previous = current_field;
  current_field = entry->second;
  // The new field loads while the previous one is still loaded, because load_model is handed that
  // field; the loop below unloads it only afterwards. The previous field may be null or this same
  // field.
  current_field->load_model(previous.get());
  for (auto& [number, field] : fields) {
    field->shown = field == current_field;
    if (!field->shown) field->unload_model();
  }
  register_debug_draws(*current_field, true);
  return true;
}

std::shared_ptr<field_t> system_t::find_field(int32_t number) const {
  const auto found = fields.find(number);
  return found != fields.end() ? found->second : nullptr;
}

void system_t::set_camera_target(const std::shared_ptr<const drawable_t>& object, float speed) {
  follow_target = object;
  follow_speed = speed;
  // At lower speeds nothing moves here: follow() passes the target on at each update. A null
  // object ends the following and leaves the camera at its last target point.
  if (speed < FLT_MAX || !object || !field_camera) return;
  const D3DXVECTOR3& p = object->position;
  // Height comes from the camera's target, not the object, so a height set by set_camera_height
  // survives the jump.
  field_camera->set_at({p.x, field_camera->target->at.y, p.z}, FLT_MAX);
}

void system_t::set_camera_height(float height, float speed) {
  if (!field_camera) return;
  const D3DXVECTOR3& at = field_camera->target->at;
  // The look-at point has a single rate for all three axes, so with a live follow target the next
  // follow() replaces this speed with follow_speed while the height stays.
  field_camera->set_at({at.x, height, at.z}, speed);
}

// The camera glides back from where the holder left the view: the saved eye as an orbit around the
// saved look-at point, less the developer's offset.
void system_t::release_camera_hold() {
  if (hold_count > 0) --hold_count;
  // Holds nest: with two holders the first release only lowers the count to 1, and the view stays
  // with the other holder.
  if (hold_count > 0 || !saved_camera || !field_camera) return;
  auto record = std::make_shared<graphic::raw_camera_t>();
  record->at = saved_at;
  graphic::camera_record_update_side(*record, saved_eye);
  const graphic::raw_camera_t& o = *debug_offset;
  // compose_view_camera adds the offset again, so it is taken out here: a saved distance of 30
  // with an offset of 5 is stored as 25 and drawn as 30. Otherwise the view would jump at release.
  record->at -= o.at;
  record->yaw -= o.yaw;
  record->pitch -= o.pitch;
  record->distance -= o.distance;
  record->up = saved_up;
  // Only the current record is replaced. The target keeps its place, and the changed flag makes
  // camera_t::update step towards it instead of resting.
  field_camera->current = record;
  field_camera->changed = true;
  last_camera = graphic::scene_defaults().camera;
  camera_changed = true;
}

bool system_t::shake_camera(float amplitude, float decay, float first, float second,
                            double duration) {
  return shake.add(amplitude, decay, first, second, duration);
}

void system_t::follow() {
  const std::shared_ptr<const drawable_t> target = follow_target.lock();
  if (!target || !field_camera) return;
  field_camera->set_at({target->position.x, field_camera->target->at.y, target->position.z},
                       follow_speed);
}

// The field model's animation runs on the unscaled step; speed requests slow only the units.
bool system_t::update_mode(double dt) {
  if (current_field && current_field->shown && current_field->model())
    advance_field_model(*current_field->model(), dt);
  accumulated_time += dt;
  // The index and the size read anew on each pass let an update append drawables without breaking
  // the loop; the added ones are updated in the same pass.
  for (size_t i = 0; i < drawables.entries.size(); ++i) {
    drawable_t* drawable = drawables.entries[i].drawable;
    if (drawable->shown) drawable->update(*this, dt);
  }
  // Runs after the drawables have moved and before the camera steps, so the camera heads for this
  // frame's position and not the last one's.
  follow();
  shake.advance(dt);
  if (field_camera) field_camera->update(dt);
  return true;
}

void system_t::sort_drawables() { drawables.sort_and_draw(); }

// unproject_point and project_point use this same matrix, which keeps picking in line with the
// scene.
void system_t::draw_world() { D3D_SetTransform(D3DTS_WORLD, world.get()); }

}  // namespace orvane::field
