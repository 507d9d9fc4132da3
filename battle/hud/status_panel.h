// `battle::status_panel_t`: the shown unit's hit points, skill gauge with its charges and bomb
// stock at the top left of the battle screen, each value moving to its new target through a tween
// and drawn again only when its whole value changes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "battle/hud/gauge_tween.h"
#include "battle/hud/hud_layout.h"
#include "menu2/image_quad.h"
#include "menu2/widget_utilities.h"

namespace orvane::battle {

class unit_t;

// The full-charge flash: a one-shot sine wave that comes to rest at 0.
using pulse_t = wave_t;

// A picture that grows or shrinks and fades until its scale tween arrives.
struct animated_icon_t {
  const imageinf_t* image = nullptr;
  screen_point_t position;
  gauge_tween_t scale;
  gauge_tween_t alpha;
  image_quad_t quad;

  // Steps alpha, then scale, and makes the quad again; false once the scale has arrived.
  bool advance(double dt, float ui_scale);
};

class status_panel_t {
 public:
  struct segment_t {
    const imageinf_t* image = nullptr;
    screen_point_t position;
    image_quad_t quad;
  };
  struct settled_bomb_t {
    screen_point_t position;
    image_quad_t quad;
  };

  explicit status_panel_t(const hud_layout_t& layout);

  void set_unit(std::shared_ptr<unit_t> shown);
  void refresh(bool at_once);
  void advance(double dt);
  void draw();
  // The point lies on the frame, the portrait, the skill frame or the charge number while shown.
  bool hit(screen_point_t point);

  float s;
  bool shown = true;
  std::shared_ptr<unit_t> unit;
  screen_point_t origin, hp_anchor, hp_number_anchor, skill_frame_anchor, charge_anchor,
      bomb_anchor, bomb_step, style_offset;
  int32_t style = 1;
  gauge_tween_t hp, skill, bombs;
  int32_t bomb_shown = 0;
  int32_t bomb_maximum = 1;
  int32_t bomb_last = 0;
  bool bomb_decreasing = true;
  bool full = false;
  pulse_t flash{false, true, 3.0, 0.0, 0.0f};
  int32_t drawn_hp = -1, drawn_hp_maximum = -1;
  float drawn_skill = -1.0f, drawn_skill_maximum = -1.0f;
  int32_t charges_shown = -1;
  int32_t segments_built = -1;
  image_quad_t frame, portrait, hp_bar, skill_frame, charge_number;
  std::vector<image_quad_t> hp_digits;
  std::vector<const imageinf_t*> hp_digit_pictures;  // what each of hp_digits was assigned
  std::vector<segment_t> segments;
  std::vector<settled_bomb_t> settled_bombs;
  std::deque<animated_icon_t> animated_bombs;

 private:
  void set_skill_slots(int32_t charges, int32_t segment_count);
  void build_segments();
  void draw_skill(float value, float maximum);
  void draw_hp(float value, float maximum);
  void draw_bombs(int32_t count, bool animate);
  void copy_values_at_once();
  void draw_segments();
};

}  // namespace orvane::battle
