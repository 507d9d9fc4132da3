// `battle::item_box_panel_t`: the item-box indicator beside the command bar, lit while item
// deliveries are pending and for half a second after the last, with a burst of its picture for
// every delivery that lights it; a click on it opens the items pause panel.
#pragma once

#include <cstdint>
#include <deque>

#include "battle/hud/hud_command.h"
#include "battle/hud/hud_host.h"
#include "battle/hud/hud_layout.h"
#include "battle/hud/status_panel.h"
#include "menu2/image_quad.h"

namespace orvane::battle {

class item_box_panel_t {
 public:
  static constexpr int32_t kOpenItemsCommand = 17;

  item_box_panel_t(const hud_layout_t& layout, hud_host_t& host);

  bool hover(screen_point_t point, bool pointer_flag);
  hud_command_t map_input(const input::input_event_t& event);
  // The items pause panel opened: one more delivery pending, the lit picture shown.
  void expect_delivery();
  // One pending delivery done; lit when the item-box light arrived.
  void deliver(bool lit);
  void advance(double dt);
  void draw();
  bool hit(screen_point_t point);
  bool lit_now() const { return shown_quad == &lit_quad; }

  float s;
  bool shown = true;
  hud_host_t& host;
  screen_point_t anchor;
  const imageinf_t* lit_image;
  const imageinf_t* unlit_image;
  const imageinf_t* current_image;
  image_quad_t frame, lit_quad, unlit_quad;
  image_quad_t* shown_quad;
  int32_t pending = 0;
  double light_timer = 0.0;
  std::deque<animated_icon_t> bursts;
  screen_point_t last_pointer{-1.0f, -1.0f};
  bool last_flag = false;
  int32_t cursor_request = 0;
};

}  // namespace orvane::battle
