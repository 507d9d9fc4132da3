// `battle::command_bar_t`: the player's seven commands at the bottom right of the battle screen
// (five item slots, the skill and the bomb) with the selection frame, item counts, covers over slots
// that cannot be used, help balloons, and the commands its input events become.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "battle/hud/hud_command.h"
#include "battle/hud/hud_host.h"
#include "battle/hud/hud_layout.h"
#include "battle/mode/player_control.h"
#include "menu2/image_quad.h"
#include "menu2/item_icons.h"

namespace orvane::battle {

class unit_t;

class command_bar_t {
 public:
  static constexpr int32_t kSlots = 7;
  static constexpr int32_t kItemSlots = 5;
  static constexpr int32_t kSkillSlot = 5;
  static constexpr int32_t kBombSlot = 6;
  static constexpr int32_t kBlockingStatus = 12;

  struct slot_t {
    std::unique_ptr<item_icon_t> icon;
    player_control_t::slot_entry_t entry;
  };

  command_bar_t(const hud_layout_t& layout, hud_host_t& host, player_control_t& control);

  void set_unit(std::shared_ptr<unit_t> shown);
  void refresh_selection();
  void refresh_count(int32_t slot);
  void set_slot_enabled(int32_t slot, bool enabled);
  void refresh_blocked(int32_t status);
  hud_command_t map_input(const input::input_event_t& event);
  // The slot 0-6 under the point, or -1.
  int32_t slot_at(screen_point_t point) const;
  bool in_bar(screen_point_t point) const;
  uint32_t show_balloon(int32_t slot) const;
  // The cursor request once the selected command is taken into account.
  int32_t cursor_for_slot(int32_t request) const;
  void draw();

  float s;
  bool shown = true;
  hud_host_t& host;
  player_control_t& control;
  std::shared_ptr<unit_t> unit;
  screen_point_t corner;
  float x0, y0;
  float bar_left, bar_top, bar_right, bar_bottom;
  int32_t selected_shown = -1;
  image_quad_t background, selection;
  std::map<int32_t, slot_t> slots;
  std::array<bool, kItemSlots> enabled{true, true, true, true, true};
  std::array<bool, kItemSlots> usable{true, true, true, true, true};
  std::unique_ptr<std::array<image_quad_t, kItemSlots>> covers;

 private:
  screen_point_t slot_centre(int32_t slot) const;
  int32_t stock_count(int32_t slot) const;
  hud_command_t slot_command(int32_t slot, bool flag) const;
  void set_cover(int32_t slot, bool covered);
  bool blocked() const;
};

}  // namespace orvane::battle
