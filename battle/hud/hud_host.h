// `battle::hud_host_t`: what the head-up display's panels ask of the battle that owns them: whether
// it takes pointer input now, where the pointer is, the command selection, the cursor shape and the
// pause panel.
#pragma once

#include <cstdint>

#include "menu2/image_source.h"

namespace orvane::battle {

class hud_host_t {
 public:
  virtual ~hud_host_t() = default;

  // The battle is the top process and no field change is pending.
  virtual bool takes_pointer() const = 0;
  // The battle's running flag is clear while the scenario process is on top.
  virtual bool script_holds_input() const = 0;
  virtual screen_point_t pointer() const = 0;
  virtual int32_t selected_slot() const = 0;
  // Wraps modulo 7; a change refreshes the command bar's selection frame.
  virtual void select_slot(int32_t slot) = 0;
  virtual void request_cursor(int32_t shape) = 0;
  // The battle is paused with the items pause panel open.
  virtual bool items_panel_open() const = 0;
};

}  // namespace orvane::battle
