// `orvane::battle::skin_t`: the body that shows a battle unit. The unit moves, turns and times
// itself; its skin plays the race's named animations frame by frame (named frames through the
// sprite or model, wait frames on its own clock), fires the frames' hold and camera events, and
// draws itself in the field's passes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/field/drawable.h"
#include "battle/units/skin/skin_table.h"
#include "gamedata/race_records.h"

namespace orvane::field {
class system_t;
}

namespace orvane::battle {

class skin_t : public field::drawable_t {
 public:
  // The base from the placement of the skin it replaces: the race's table is read by the first
  // skin of the race (a bad record throws std::domain_error).
  skin_t(field::system_t* owner, const unitinf_t* row, const D3DXVECTOR3& position, float facing);
  // Gives back every camera component its animation changed.
  ~skin_t() override;

  using field::drawable_t::update;

  // The position raised by half the unit's height.
  virtual D3DXVECTOR3 centre_point() const;
  // Advances the animation by dt seconds; whether it still plays.
  virtual bool update(double dt);
  // Before each drawn frame.
  virtual void sync_sprite() = 0;
  virtual void set_facing(float radians, bool immediate);
  // Texture parts and variants: only model skins have them.
  virtual bool set_part(int32_t part, const std::string& file);
  virtual bool set_part_texture(int32_t part, int32_t variant, const std::string& file);
  virtual bool select_part_variant(int32_t part, int32_t variant);
  // Whether the screen point (x, y) lies on the shown skin.
  virtual bool hit_test(const float* point);
  // The frame named `name` is about to start.
  virtual void on_frame_changed(const std::string& name);
  // Starts a named frame, `time_left` seconds already into it (what remains is written back);
  // false when the frame cannot be shown.
  virtual bool show_frame(const skin_frame_t& frame, double* time_left, bool blend) = 0;
  // The kind's own per-step work, then the frame events.
  virtual void advance_frame(double step, double real_step);

  // The scene draw of the field's list: the sprite's placement for this frame.
  void draw() override { sync_sprite(); }

  // True while it plays, false when no frame of the animation can show; a looping animation asked
  // for again with `loop` goes on untouched.
  bool play_animation(const std::string& name, bool loop);
  // The next frame (or, with `step` false, the current one again) `overshoot` seconds in.
  bool advance_to_next_frame(bool step, double overshoot);
  // Camera components changed by this animation go back to the base camera over 1 s.
  void restore_camera();
  // The name kept under a point key of the table; empty when absent.
  std::string find_point_name(int32_t key) const;
  // Opacity as given, clamped to 0..1, and the alpha byte it makes.
  void set_opacity(float value);
  // The unit row's skin file name (its sprite or model), empty without a row.
  std::string skin_name() const;

  const unitinf_t* row;
  field::system_t* owner;
  skin_table_t* table;
  std::string animation_name;
  int32_t motion_id = -1;
  bool playing = false;
  double hold_time = 0.0;
  double frame_time = 0.0;
  bool loop = false;
  uint32_t frame_index = 0;
  uint32_t events_fired = 0;
  uint32_t event_index = 0;
  double event_clock = 0.0;
  skin_animation_t private_animation;
  const skin_animation_t* current_animation = nullptr;
  const skin_frame_t* current_frame = nullptr;
  int32_t freeze_count = 0;
  float facing;
  // Yaw, pitch and distance at 1, 2 and 3; made by the animation's first camera event.
  std::unique_ptr<std::array<bool, 4>> camera_changes;

 protected:
  // Stops playing, giving back the camera first.
  void stop();

 private:
  void fire_event(const skin_record_t& event);
  void change_camera(const skin_record_t& event);
};

}  // namespace orvane::battle
