// `battle::hud_pointer_t`: follows the pointer over the command bar and the status icons: selects
// the hovered command slot, shows the help balloon of what is under it, and asks for the pointing
// cursor where a command can be used.
#pragma once

#include <cstdint>

#include "battle/hud/command_bar.h"
#include "battle/hud/hud_host.h"
#include "battle/hud/status_icons.h"

namespace orvane::battle {

class hud_pointer_t {
 public:
  enum kind_t : int32_t { none = 0, command_slot = 1, status_icon = 2 };

  hud_pointer_t(hud_host_t& host, command_bar_t& bar, status_icons_t& icons);
  ~hud_pointer_t();
  hud_pointer_t(const hud_pointer_t&) = delete;
  hud_pointer_t& operator=(const hud_pointer_t&) = delete;

  // Whether the point is over the command bar or the status icons.
  bool hover(screen_point_t point, bool pointer_flag);
  void clear();

  hud_host_t& host;
  command_bar_t& bar;
  status_icons_t& icons;
  bool enabled = true;
  bool last_flag = false;
  screen_point_t last_point{-2147483648.0f, -2147483648.0f};
  int32_t cursor_request = 0;
  int32_t kind = none;
  int32_t index = -1;
  uint32_t balloon = 0;

 private:
  void follow(screen_point_t point, bool in_bar, bool in_icons);
};

}  // namespace orvane::battle
