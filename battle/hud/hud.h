// `battle::hud_t`: the battle's head-up display, every panel and marker as a member in the order
// they are built, stepped after the battle's events and drawn in the scene passes, the layer and
// the pause slot.
#pragma once

#include <memory>

#include "battle/hud/bomb_points.h"
#include "battle/hud/center_messages.h"
#include "battle/hud/command_bar.h"
#include "battle/hud/ground_marks.h"
#include "battle/hud/hud_host.h"
#include "battle/hud/hud_layout.h"
#include "battle/hud/hud_pointer.h"
#include "battle/hud/item_box_panel.h"
#include "battle/hud/notice_panel.h"
#include "battle/hud/pause_panels.h"
#include "battle/hud/status_icons.h"
#include "battle/hud/status_panel.h"
#include "battle/hud/target_markers.h"

namespace orvane::battle {

class system_t;

// What the panels ask of the battle, answered from the battle mode.
class battle_hud_host_t : public hud_host_t {
 public:
  explicit battle_hud_host_t(system_t& battle) : battle(battle) {}

  bool takes_pointer() const override;
  bool script_holds_input() const override;
  screen_point_t pointer() const override;
  int32_t selected_slot() const override;
  void select_slot(int32_t slot) override;
  void request_cursor(int32_t shape) override;
  bool items_panel_open() const override;

  system_t& battle;
};

class hud_t {
 public:
  explicit hud_t(system_t& battle);
  ~hud_t();
  hud_t(const hud_t&) = delete;
  hud_t& operator=(const hud_t&) = delete;

  // Markers, ground marks, bomb points, status panel, status icons, notices, centred messages and
  // the item box, in that order.
  void advance(double dt);
  // The screen layer: notice strip, item box, command bar, status icons, status panel, centred
  // messages.
  void draw_layer();
  // The pause panel at the fade level; a fade of 0 or less lets an items panel go.
  void draw_pause(float fade);
  // The panels the battle's end hides, and the markers and pointer it switches off.
  void hide();
  // The items pause panel over the battle's item tallies, replacing any panel.
  void open_items_panel();

  system_t& battle;
  battle_hud_host_t host;
  hud_layout_t layout;
  target_markers_t markers;
  ground_marks_t ground_marks;
  bomb_points_t bomb_points;
  status_panel_t status_panel;
  status_icons_t status_icons;
  notice_panel_t notices;
  center_messages_t center_messages;
  command_bar_t command_bar;
  item_box_panel_t item_box;
  hud_pointer_t pointer;
  std::unique_ptr<pause_panel_t> pause_panel;
};

}  // namespace orvane::battle
