// `orvane::field::system_t`: the game mode that shows field maps. It keeps the loaded fields by
// number and one current field, steers the field camera (follow, hold, shake, the developer's free
// camera), picks ground points under the mouse, and draws the scene: the composed view, the field
// environment, dimming with a compensating spotlight, the field pass by pass with the drawables and
// effect layers of each pass. The battle derives from it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "battle/field/camera_shake.h"
#include "battle/field/draw_list.h"
#include "battle/field/field.h"
#include "battle/field/free_camera_keys.h"
#include "battle/field/graphic_camera.h"
#include "media/graphic/scene_defaults.h"
#include "modes/system.h"

namespace orvane::field {

// A point picked on the ground plane y = 0.
struct ground_pick_t {
  D3DXVECTOR3 point;
  bool hit = false;
};

class system_t : public orvane::system::system_t {
 public:
  using fields_t = std::map<int32_t, std::shared_ptr<field_t>>;

  // The arguments of the game-mode base; the battle passes "battle", "BtlResult" and its module.
  system_t(const char* name, const char* result_variable, const char* module);
  ~system_t() override;

  bool update_mode(double dt) override;
  // The developer's free camera, while the developer display is on.
  void debug_update(double dt, bool enabled) override;
  void draw_scene() override;
  void draw_layer() override;

  // The field to store under a number; the battle makes its own kind.
  virtual std::shared_ptr<field_t> create_field(system::debug_draw_registry_t* registry,
                                                int32_t number, const std::string& name,
                                                field_t::draw_callback_t draw_callback,
                                                bool load_now);
  // Whether a new field of this number may have a grid of this many cells; asked as its way file's
  // extent is known, before its cells are built. Every grid is taken here.
  virtual bool admits_grid(int32_t number, int64_t cells) const;
  // Makes the entry's field current and loaded and every other one inactive and unloaded; false
  // for the map's end.
  virtual bool switch_field(fields_t::iterator entry);
  virtual void sort_drawables();
  // Called by the field's draw at fixed points of each model pass (code 32 at its start, a blend
  // kind after its group, 5 after the whole field); passes with flags are left alone.
  virtual bool draw_pass_hook(const field_t& field, EMDLBLEND code, uint32_t flags);
  // The world transform of the scene; a derived mode draws its world-space markers after it.
  virtual void draw_world();
  virtual void draw_overlays() {}

  // The entry of the number and whether a field was added; the first field added becomes current
  // and sets up the camera, later ones stay inactive. A field that cannot be built throws.
  std::pair<fields_t::iterator, bool> add_field(int32_t number, const std::string& name);
  std::shared_ptr<field_t> find_field(int32_t number) const;

  // Follows the object's position in x and z; a speed of FLT_MAX or more jumps there at once.
  void set_camera_target(const std::shared_ptr<const drawable_t>& object, float speed);
  std::shared_ptr<const drawable_t> camera_target() const { return follow_target.lock(); }
  void set_camera_height(float height, float speed);
  // While held, another owner sets the device view; releasing the last hold glides back from there.
  void hold_camera() { ++hold_count; }
  void release_camera_hold();
  // (amplitude, decay, vertical weight, horizontal weight, seconds); false when refused.
  bool shake_camera(float amplitude, float decay, float first, float second, double duration);

  // The ground under a screen point, through the view captured at the last scene draw.
  ground_pick_t pick_ground(float x, float y) const;
  // The same under the mouse cursor (client position + 0.5); the cursor position too.
  ground_pick_t pick_cursor(POINT* cursor = nullptr) const;
  D3DXVECTOR3 project_point(const D3DXVECTOR3& world_point) const;
  // The world point shown at the screen point and depth (x, y, z), through the same view; none
  // when the view cannot be inverted.
  std::optional<D3DXVECTOR3> unproject_point(const D3DXVECTOR3& screen_point) const;

  // The developer display's camera line, under its key among the registry's text lines.
  std::string camera_status_text();
  static constexpr uint64_t camera_text_line = 0x63616d;

  fields_t fields;
  std::shared_ptr<field_t> current_field;
  D3DXMATRIX saved_world;
  std::optional<graphic::camera_t> field_camera;
  graphic::camera_ptr debug_offset;
  graphic::camera_ptr home_camera;
  graphic::camera_ptr view_camera;
  graphic::camera_ptr last_camera;
  std::weak_ptr<const drawable_t> follow_target;
  float follow_speed = 0;
  float camera_yaw = 0;  // the yaw the frame was drawn with
  int32_t hold_count = 0;
  bool saved_camera = false;
  D3DXVECTOR3 saved_eye, saved_at, saved_up;
  camera_shake_t shake;
  bool effects_begun = false;
  bool layer5_drawn = false;
  double accumulated_time = 0.0;  // what the next effect step advances by
  D3DVIEWPORT9 captured_viewport{};
  D3DXMATRIX captured_projection;
  D3DXMATRIX captured_view;
  graphic::matrix_ptr world;
  D3DXPLANE ground;
  draw_list_t drawables;
  bool camera_changed = false;
  // Device lights that dimming leaves alone.
  std::set<uint32_t> undimmed_lights;

 protected:
  void begin_frame_effects();
  void draw_pass_effects(EMDLBLEND code);

 private:
  void register_debug_draws(const field_t& field, bool replace);
  void set_up_camera(const field_t& field);
  void compose_view_camera();
  void apply_environment();
  void capture_view();
  void draw_field_guarded();
  void record_saved_camera();
  void follow();

  // The camera line as last built, and the view camera it was built from.
  struct debug_text_camera_t {
    std::string text;
    graphic::camera_ptr camera = graphic::null_camera();
  };

  free_camera_keys_t free_camera_keys;
  debug_text_camera_t camera_text;
};

}  // namespace orvane::field
